import QtQuick
import "../dateUtils.js" as DateUtils
import "../infoPanel.js" as InfoPanel

// The study and patient panel of the information popup: ids (a click copies them), dates, creator,
// patient, age and institute; "---" where there is nothing to show.
InfoPanelFrame {
    id: root

    property var study
    readonly property var patient: study ? study.patient : null
    readonly property bool created: study ? DateUtils.isValidDate(study.creation_date) : false
    readonly property bool bornKnown: patient ? DateUtils.isValidDate(patient.birthdate) : false

    titleText: qsTr("Study")

    InfoRow {
        label: qsTr("Study ID:")
        copyable: root.created
        value: root.created ? root.study.getIdDate() : InfoPanel.none
        valueName: "studyId"
    }

    InfoRow {
        label: qsTr("Created on:")
        value: root.created ? InfoPanel.dateAndTime(root.study.creation_date) : InfoPanel.none
        valueName: "studyCreated"
        byLabel: qsTr(" by:")
        byName: root.study ? InfoPanel.userName(root.study.creator) : ""
    }

    Rectangle {
        width: parent.width
        height: 1
        color: "white"
    }

    InfoRow {
        readonly property string code: root.patient ? root.patient.id_ovt : ""
        label: qsTr("Patient ID:")
        copyable: code !== ""
        value: code !== "" ? code : InfoPanel.none
        valueName: "patientId"
    }

    InfoRow {
        label: qsTr("Patient name:")
        value: root.study ? InfoPanel.patientName(root.patient) : ""
        valueName: "patientName"
        valueWidth: 350
        valueElide: Text.ElideMiddle
    }

    InfoRow {
        label: qsTr("Patient birthdate:")
        value: root.bornKnown ? DateUtils.toShortDate(root.patient.birthdate) : InfoPanel.none
        valueName: "patientBirthdate"
    }

    InfoRow {
        label: qsTr("Patient age at study time:")
        value: root.bornKnown ? root.study.patientAgeAtStudyTime() + " " + qsTr("years") : InfoPanel.none
        valueName: "patientAge"
    }

    Rectangle {
        width: parent.width
        height: 1
        color: "white"
    }

    InfoRow {
        label: qsTr("Institute: ")
        value: root.study && root.study.institute ? root.study.institute.name : InfoPanel.none
        valueName: "institute"
    }
}
