import QtQuick
import OVTCommon 1.0
import "records.js" as RecordRows

// The tags tab of the archive screen: the search box over the tags table, the record popup
// with the tag editor and the add button; a tag's linked documents are handed to the Studies
// tab. The list follows the search box a second after it signalled its own delayed change.
Item {
    id: tagsPanel
    objectName: "tagsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1
    property var focusGroups: [searchField, tableEntities.table, addButton]

    onVisibleChanged: {
        if (visible) {
            // Another view may have changed the model's conditions: the system tags stay out.
            tableEntities.model.conditions = filterObject.currentConditions
            tableEntities.model.refresh()
        }
    }

    function filterDocuments(item) {
        studiesTab.tagSelected = item
        studiesTab.tagIdFilter = item.id
        studiesTab.tableFilter = "documents"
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
        filterObject.currentConditions = [filterObject.customTagsOnly,
                                          { "data_type": "custom", "pattern": searchField.text }]
    }

    QtObject {
        id: filterObject
        objectName: "filterObject"
        property string textSearchField: ""
        // The system tags have negative ids.
        readonly property var customTagsOnly: ({ "table": "tags", "data_type": "single_value", "table_column": "id",
                                                 "comparison_type": "greater", "value": "-1" })
        property var currentConditions: [customTagsOnly, { "data_type": "custom", "pattern": "" }]
        onCurrentConditionsChanged: tableEntities.model.conditions = currentConditions
    }

    Timer {
        id: searchTimer
        objectName: "searchTimer"
        interval: 1000
        onTriggered: tagsPanel.search()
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

        TagsTable {
            id: tableEntities
            objectName: "tableEntities"
            width: parent.width
            height: parent.height - y
            onDoubleClicked: (row) => {
                tagsPanel.currentIndex = row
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
        tooltipText: qsTr("Add New Tag")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "TagModule.qml"
        modelCount: tableEntities.model.count
        idx: tagsPanel.currentIndex

        // The record just stored comes first: the newest id at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 2
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.showRow(0)
            tableEntities.table.selectRow(0)
            tagsPanel.currentIndex = 0
        }
        onPreviousEvent: tagsPanel.showRow(tagsPanel.currentIndex - 1)
        onNextEvent: tagsPanel.showRow(tagsPanel.currentIndex + 1)
    }
}
