import QtQuick
import OVTCommon 1.0

// The patients of the archive (`patientFilter`), by ID, names, sex and birth date. Its cells take the
// keys only with keyboard navigation on and accessibility off, and step from the focused cell's row.
RecordTable {
    model: patientFilter
    sortPrefix: "patients."
    columnRoles: ["id_ovt", "first_name", "last_name", "sex", "birthdate", "id"]
    columnTitles: [qsTr("ID:"), qsTr("First Name:"), qsTr("Last Name:"), qsTr("Sex:"), qsTr("Birth Date:")]
    tableName: qsTr("PATIENTS TABLE")
    cellKeysOn: enableKeyboardNavigation && !enableAccessibility
    stepFromCell: true
    cellText: function(column, fields) {
        switch (column) {
        case 3:
            return fields.sex === "M" ? qsTr("M") : (fields.sex === "F" ? qsTr("F") : "-")
        case 4:
            return birthDateText(fields.birthdate)
        default:
            return fieldText(fields[columnRoles[column]])
        }
    }

    // A year-month-day date, read as local midnight; empty without one.
    function birthDateText(value) {
        if (value === undefined || value === null || value === "")
            return ""
        const day = value instanceof Date ? value.toISOString().substring(0, 10) : String(value)
        return DateUtils.toShortDate(new Date(day + "T00:00:00"))
    }
}
