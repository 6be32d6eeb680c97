import QtQuick
import Nuvrel 1.0

// The operator accounts (`userModel`), by user name, names, class, status and id code; after a save
// its hosts list the one modified last first.
RecordTable {
    model: userModel
    sortPrefix: "operators."
    columnRoles: ["username", "first_name", "last_name", "permissions", "active", "id_ovt", "modification_date"]
    columnTitles: [qsTr("username:"), qsTr("First Name:"), qsTr("Last Name:"), qsTr("Class:"), qsTr("Status:"),
                   qsTr("id_ovt:")]
    tableName: qsTr("OPERATORS TABLE")
    cellText: function(column, fields) {
        switch (column) {
        case 3:
            return operatorClass(fields.permissions)
        case 4:
            return fields.active == true ? qsTr("ACTIVE") : qsTr("DISABLED")
        default:
            return fieldText(fields[columnRoles[column]])
        }
    }

    // The class the permission bits name; none for an account without bits.
    function operatorClass(permissions) {
        const bits = Number(permissions)
        if (!bits)
            return ""
        if (bits & User.IS_ADMIN)
            return qsTr("ADMIN")
        if (bits & User.CAN_WRITE_ARCHIVES)
            return qsTr("USER")
        return qsTr("READ-ONLY USER")
    }
}
