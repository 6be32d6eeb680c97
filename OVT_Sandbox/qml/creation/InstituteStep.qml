import QtQuick
import OVTCommon 1.0

// The wizard's institute step: the institutes table, from which a double click (or Space, Enter, Return
// on a cell) chooses the study's institute, and the button that adds a new one.
StudyStepFrame {
    id: instituteView
    objectName: "instituteView"
    title: qsTr("Select the institute")
    backButton.objectName: "instituteBackButton"
    infoButton.objectName: "infoInstituteSelector"
    cancelButton.objectName: "instituteCancelButton"
    property var focusGroups: [backButton, infoButton, cancelButton, institutesTable.table, instituteAddButton]
    signal chosen(var id)
    onInfoRequested: instituteInfo.open()

    function select(id) {
        chosen(id)
    }

    InstitutesTable {
        id: institutesTable
        objectName: "institutesTable"
        anchors.fill: parent
        focus: true
        onDoubleClicked: row => instituteView.select(model.get(row).id)
    }

    AddButton {
        id: instituteAddButton
        objectName: "instituteAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        tooltipText: qsTr("Add New Institute")
        onClicked: {
            instituteModule.moduleSource = "InstituteModule.qml"
            instituteModule.add()
        }
    }

    // Its form is loaded at the first add, as the patient step's. A new institute is the first,
    // selected row; it is not chosen until the operator chooses it.
    ModuleManager {
        id: instituteModule
        objectName: "instituteModule"
        onSaveEvent: {
            close()
            institutesTable.model.refresh()
            institutesTable.headerView.sortColumn = institutesTable.columnRoles.length - 1
            institutesTable.headerView.sortOrder = Qt.DescendingOrder
            institutesTable.table.selectRow(0)
        }
    }

    WarningMessagePopup {
        id: instituteInfo
        accentColor: ovtGS.menuItemColorOn
        info: true
        message: "INFO"
        content: qsTr("Select an institute in the table and go back.") + "<br>"
                 + qsTr("If you want to create a new institute, click the Add New Institute button.")
    }
}
