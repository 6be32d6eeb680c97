import QtQuick

// The institutes (`instituteModel`), by name, city, telephone and street.
RecordTable {
    model: instituteModel
    sortPrefix: "institutes."
    columnRoles: ["name", "address_city", "telephone_number", "address_street", "id"]
    columnTitles: [qsTr("Name:"), qsTr("City:"), qsTr("Telephone:"), qsTr("Street:")]
    tableName: qsTr("INSTITUTES TABLE")
}
