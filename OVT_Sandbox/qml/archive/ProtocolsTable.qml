import QtQuick

// The examination protocols (`protocolsFilter`), by name and description, first in the order they were
// made (the hidden id); its cells carry no accessible names.
RecordTable {
    model: protocolsFilter
    columnRoles: ["name", "description", "id"]
    columnTitles: [qsTr("Name:"), qsTr("Description:")]
    defaultSortColumn: 2
    tableName: qsTr("PROTOCOLS TABLE")
    cellNames: false
}
