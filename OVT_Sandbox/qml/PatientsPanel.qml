import QtQuick
import OVTCommon 1.0

// The patients tab of the archive screen: the patients table, its list read again whenever the tab is
// shown, the record popup with the patient editor and the add button; a patient's linked studies are
// handed to the Studies tab by the patient's id code. The search and the filters come with the record
// panels. The table is not scrolled to the row the popup shows, only the row selected.
Item {
    id: patientsPanel
    objectName: "patientsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [tableEntities.table, addButton]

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
        mm.view(tableEntities.model.get(row).id)
        tableEntities.table.selectRow(row)
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    PatientsTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
        onDoubleClicked: (row) => {
            patientsPanel.currentIndex = row
            mm.view(tableEntities.model.get(row).id)
        }
    }

    AddButton {
        id: addButton
        objectName: "addButton"
        anchors.right: tableEntities.right
        anchors.bottom: tableEntities.bottom
        anchors.margins: 20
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
