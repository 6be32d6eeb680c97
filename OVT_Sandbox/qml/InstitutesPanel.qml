import QtQuick
import OVTCommon 1.0

// The institutes tab of the archive screen: the institutes table, its list read again whenever the tab
// is shown, the record popup with the institute editor and the add button; a record's linked studies
// are handed to the Studies tab. The search comes with the record panels.
Item {
    id: institutesPanel
    objectName: "institutesPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [tableEntities.table, addButton]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    function filterStudies(item) {
        studiesTab.instituteSelected = item
        studiesTab.instituteIdFilter = item.id
        studiesTab.tableFilter = "studies"
        archiveTabs.setCurrentIndex(0)
    }

    function showRow(row) {
        currentIndex = row
        mm.view(tableEntities.model.get(row).id)
        tableEntities.table.showRow(row)
        tableEntities.table.selectRow(row)
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    InstitutesTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
        onDoubleClicked: (row) => {
            institutesPanel.currentIndex = row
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
        tooltipText: qsTr("Add New Institute")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "InstituteModule.qml"
        modelCount: tableEntities.model.count
        idx: institutesPanel.currentIndex

        // The record just stored comes first: the newest id at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 4
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.showRow(0)
            tableEntities.table.selectRow(0)
            institutesPanel.currentIndex = 0
        }
        onPreviousEvent: institutesPanel.showRow(institutesPanel.currentIndex - 1)
        onNextEvent: institutesPanel.showRow(institutesPanel.currentIndex + 1)
    }
}
