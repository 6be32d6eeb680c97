import QtQuick
import OVTCommon 1.0
import "records.js" as RecordRows

// The protocols tab of the archive screen: the search box over the protocols table, the record popup
// with the protocol editor and the add button; a protocol's linked studies are handed to the Studies
// tab. The list follows the search box a second after it signalled its own delayed change.
Item {
    id: protocolsPanel
    objectName: "protocolsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [searchField, tableEntities.table, addButton]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    function filterStudies(item) {
        studiesTab.protocolSelected = item
        studiesTab.protocolIdFilter = item.id
        studiesTab.tableFilter = "studies"
        archiveTabs.setCurrentIndex(0)
    }

    function showRow(row) {
        currentIndex = row
        mm.view(RecordRows.fetchedRow(tableEntities.model, row).id)
        tableEntities.table.showRow(row)
        tableEntities.table.selectRow(row)
    }

    function search() {
        if (searchField.text === filterObject.textSearchField)
            return
        filterObject.textSearchField = searchField.text
        filterObject.currentConditions = [{ "data_type": "custom", "pattern": searchField.text }]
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
        onTriggered: protocolsPanel.search()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    Column {
        anchors.fill: parent
        anchors.margins: windowPadding
        spacing: 10

        Rectangle {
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

        ProtocolsTable {
            id: tableEntities
            objectName: "tableEntities"
            width: parent.width
            height: parent.height - y
            onDoubleClicked: (row) => {
                protocolsPanel.currentIndex = row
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
        tooltipText: qsTr("Add New Protocol")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "ProtocolModule.qml"
        modelCount: tableEntities.model.count
        idx: protocolsPanel.currentIndex

        // The record just stored comes first: the newest id at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 2
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.showRow(0)
            tableEntities.table.selectRow(0)
            protocolsPanel.currentIndex = 0
        }
        onPreviousEvent: protocolsPanel.showRow(protocolsPanel.currentIndex - 1)
        onNextEvent: protocolsPanel.showRow(protocolsPanel.currentIndex + 1)
    }
}
