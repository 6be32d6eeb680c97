import QtQuick
import OVTCommon 1.0

// The wizard's patient step: the patients table, from which a double click (or Space, Enter, Return
// on a cell) chooses the study's patient, and the button that adds a new one.
StudyStepFrame {
    id: patientView
    objectName: "patientView"
    title: qsTr("Select the patient")
    backButton.objectName: "patientBackButton"
    infoButton.objectName: "infoPatientSelector"
    cancelButton.objectName: "patientCancelButton"
    property var focusGroups: [backButton, infoButton, cancelButton, patientsTable.table, patientAddButton]
    signal chosen(var id)
    onInfoRequested: patientInfo.open()

    function select(id) {
        chosen(id)
    }

    PatientsTable {
        id: patientsTable
        objectName: "patientsTable"
        anchors.fill: parent
        focus: true
        onDoubleClicked: row => patientView.select(model.get(row).id)
    }

    AddButton {
        id: patientAddButton
        objectName: "patientAddButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        tooltipText: qsTr("Add New Patient")
        onClicked: {
            patientModule.moduleSource = "PatientModule.qml"
            patientModule.add()
        }
    }

    // Its form is loaded at the first add: most visits of the step only choose a patient. A new
    // patient is the first, selected row; it is not chosen until the operator chooses it.
    ModuleManager {
        id: patientModule
        objectName: "patientModule"
        onSaveEvent: {
            close()
            patientFilter.refresh()
            patientsTable.headerView.sortColumn = patientsTable.columnRoles.length - 1
            patientsTable.headerView.sortOrder = Qt.DescendingOrder
            patientsTable.table.selectRow(0)
        }
    }

    WarningMessagePopup {
        id: patientInfo
        accentColor: ovtGS.menuItemColorOn
        info: true
        message: "INFO"
        content: qsTr("Select a patient in the table and go back.") + "<br>"
                 + qsTr("If you want to create a new patient, click the Add New Patient button.")
    }
}
