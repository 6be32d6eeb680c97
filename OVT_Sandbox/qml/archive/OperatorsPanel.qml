import QtQuick
import OVTCommon 1.0
import "records.js" as RecordRows

// The operators tab of the archive screen: the operators table under a search box that stays disabled,
// the record popup with the operator editor and the add button for administrators; an operator's
// studies and documents are handed to the Studies tab.
Item {
    id: operatorsPanel
    objectName: "operatorsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [searchField, tableEntities.table, addButton]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    function filterStudies(item) {
        studiesTab.operatorSelected = item
        studiesTab.operatorIdFilter = item.id
        studiesTab.tableFilter = "studies"
        archiveTabs.setCurrentIndex(0)
    }

    function filterDocuments(item) {
        studiesTab.operatorSelected = item
        studiesTab.operatorIdFilter = item.id
        studiesTab.tableFilter = "documents"
        archiveTabs.setCurrentIndex(0)
    }

    function showRow(row) {
        currentIndex = row
        mm.view(RecordRows.fetchedRow(tableEntities.model, row).id)
        tableEntities.table.showRow(row)
        tableEntities.table.selectRow(row)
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
                    enabled: false
                    placeHolderText: ""
                }
            }
        }

        OperatorsTable {
            id: tableEntities
            objectName: "tableEntities"
            width: parent.width
            height: parent.height - y
            onDoubleClicked: (row) => {
                operatorsPanel.currentIndex = row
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
        visible: authenticationManager.isAdmin()
        tooltipText: qsTr("Add New Operator")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "OperatorModule.qml"
        modelCount: tableEntities.model.count
        idx: operatorsPanel.currentIndex

        // The record just stored comes first: the latest modification at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 6
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.showRow(0)
            tableEntities.table.selectRow(0)
            operatorsPanel.currentIndex = 0
        }
        onPreviousEvent: operatorsPanel.showRow(operatorsPanel.currentIndex - 1)
        onNextEvent: operatorsPanel.showRow(operatorsPanel.currentIndex + 1)
    }
}
