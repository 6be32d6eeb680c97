import QtQuick
import OVTCommon 1.0
import "records.js" as RecordRows

// The patients tab of the archive screen: the patients table, its list read again whenever the tab is
// shown, the record popup with the patient editor and the add button; a patient's linked studies are
// handed to the Studies tab by the patient's id code. The list follows the search box a second after it
// signalled its own delayed change. The table is not scrolled to the row the popup shows, only the row
// selected.
Item {
    id: patientsPanel
    objectName: "patientsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [searchField, tableEntities.table, addButton]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    function filterStudies(item) {
        studiesTab.patientSelected = item
        studiesTab.patientIdFilter = item.id_ovt
        studiesTab.tableFilter = "studies"
        archiveTabs.setCurrentIndex(0)
    }

    function showRow(row) {
        currentIndex = row
        mm.view(RecordRows.fetchedRow(tableEntities.model, row).id)
        tableEntities.table.selectRow(row)
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    function search() {
        if (searchField.text === filterObject.textSearchField)
            return
        filterObject.textSearchField = searchField.text
        const conditions = filterObject.currentConditions.slice()
        conditions[0] = { "data_type": "custom", "pattern": searchField.text }
        filterObject.currentConditions = conditions
    }

    QtObject {
        id: filterObject
        objectName: "filterObject"
        property string textSearchField: ""
        property var currentConditions: [{ "data_type": "custom", "pattern": "" }]
        onCurrentConditionsChanged: tableEntities.model.conditions = currentConditions
    }

    Timer {
        id: searchTimer
        objectName: "searchTimer"
        interval: 1000
        onTriggered: patientsPanel.search()
    }

    Column {
        anchors.fill: parent
        anchors.margins: windowPadding
        spacing: 10

        Rectangle {
            id: filterArea
            objectName: "filterArea"
            width: parent.width
            height: filterRow.height + 20
            radius: 2
            color: filterAreaBackground

            Row {
                id: filterRow
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 20

                Item {
                    width: parent.width - parent.spacing - searchField.width
                    height: 1
                }

                SearchField {
                    id: searchField
                    objectName: "searchField"
                    onChanged: {
                        if (!searchTimer.running)
                            searchTimer.start()
                    }
                }
            }
        }

        PatientsTable {
            id: tableEntities
            objectName: "tableEntities"
            width: parent.width
            height: parent.height - y
            onDoubleClicked: (row) => {
                patientsPanel.currentIndex = row
                mm.view(tableEntities.model.get(row).id)
            }
        }
    }

    AddButton {
        id: addButton
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: windowPadding + 20
        // The login does not change while the archive is shown.
        visible: authenticationManager.canWriteArchives()
        tooltipText: qsTr("Add New Patient")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "PatientModule.qml"
        modelCount: tableEntities.model.count
        idx: patientsPanel.currentIndex

        // The record just stored comes first: the newest id at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 5
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.selectRow(0)
            patientsPanel.currentIndex = 0
        }
        onPreviousEvent: patientsPanel.showRow(patientsPanel.currentIndex - 1)
        onNextEvent: patientsPanel.showRow(patientsPanel.currentIndex + 1)
    }
}
