import QtQuick

// The tags (`tagsFilter`), by name and description, first in the order they were made (the hidden id).
RecordTable {
    model: tagsFilter
    columnRoles: ["name", "description", "id"]
    columnTitles: [qsTr("Name:"), qsTr("Description:")]
    defaultSortColumn: 2
    tableName: qsTr("TAGS TABLE")
}
