import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Dialogs
import "../dateUtils.js" as DateUtils

// The patient of a new study whose DICOM source carries patient data: the known patient (the one
// selected in the wizard, or the stored one with the DICOM patient ID) beside the DICOM patient, to
// keep the known one or create a new archive patient from the DICOM data. A DICOM patient ID the
// archive does not hold, with no patient selected, becomes a new patient without the popup showing.
// The host's `study` gets the chosen patient's row id.
Popup {
    id: root

    property var newPatientData: null
    property bool dicomPatient_DB: false
    property var patientID_DB: -1
    property var patientNames: ["", ""]
    property var patientBirthDate: ["", ""]
    property var patientSex: ["", ""]
    property var patientTitle: dicomPatient_DB ? [qsTr("From DB"), qsTr("From DICOM file")]
                                               : [qsTr("Selected patient"), qsTr("From DICOM file")]
    property string description: qsTr("Patient Selection")
    property string text: description
    property string detailedText: dicomPatient_DB
        ? qsTr("Patient ID already exists in DB, please choose if you want to use the patient stored in DB or use the one retrieved from the DICOM file.")
        : qsTr("Patient was already selected, please choose if you want to use the previously selected patient or use the one retrieved from the DICOM file.")
    property int icon: 0
    property var iconPath: [
        "qrc:/OVT_Common/images/settings-64.png",
        "qrc:/OVT_Common/images/info.png",
        "qrc:/OVT_Common/images/warning.png",
        "qrc:/OVT_Common/images/cancel.png",
        "qrc:/OVT_Common/images/question.png"
    ]
    property string iconSource: iconPath[icon]
    property color bgColor: Qt.rgba(.92, .92, .92, 1)
    property color borderColor: Qt.rgba(.56, .56, .56, 1)
    property var focusGroups: [firstButton, secondButton, cancelButton]

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    // The three names joined by single spaces, empty ones included.
    function joinedNames(first, middle, last) {
        return [first, middle, last].map(name => name === undefined || name === null ? "" : String(name)).join(" ")
    }

    // A DICOM birth date as the comparison shows it: the text when it reads as year, month and day and
    // the year is not "0000", else empty.
    function dicomBirthDateText(text) {
        const parts = text === undefined || text === null ? [] : String(text).split("-")
        return parts.length === 3 && parts[0] !== "0000" ? String(text) : ""
    }

    // The date of a DICOM birth date that the comparison shows; an invalid date for any other text.
    function dicomBirthDate(text) {
        const shown = dicomBirthDateText(text)
        if (shown === "")
            return new Date(NaN)
        const parts = shown.split("-").map(part => Number(part))
        const date = new Date(2000, 0, 1)
        // Set as a whole: the constructor would take the years 0 to 99 as 1900 to 1999.
        date.setFullYear(parts[0], parts[1] - 1, parts[2])
        const real = parts.every(part => Number.isInteger(part)) && date.getFullYear() === parts[0]
                     && date.getMonth() === parts[1] - 1 && date.getDate() === parts[2]
        return real ? date : new Date(NaN)
    }

    function dicomNames() {
        return joinedNames(newPatientData.PatientFirstName, newPatientData.PatientMiddleName,
                           newPatientData.PatientLastName)
    }

    // The wizard's step for a patient it has selected: the selected patient beside the DICOM patient of
    // `dicomData`. When names, birth date and sex all match, nothing more happens and the study keeps
    // the selected patient (false); otherwise the popup opens in selected-patient mode (true).
    function compareSelectedPatient(patient, dicomData) {
        const birth = DateUtils.isValidDate(patient.birthdate) ? Qt.formatDate(patient.birthdate, "yyyy-MM-dd") : ""
        patientNames = [joinedNames(patient.first_name, patient.middle_name, patient.last_name),
                        joinedNames(dicomData.PatientFirstName, dicomData.PatientMiddleName, dicomData.PatientLastName)]
        patientBirthDate = [birth, dicomBirthDateText(dicomData.PatientBirthDate)]
        patientSex = [patient.sex, dicomData.PatientSex === undefined ? "" : dicomData.PatientSex]
        const same = patientNames[0] === patientNames[1] && patientBirthDate[0] === patientBirthDate[1]
                     && patientSex[0] === patientSex[1]
        if (same)
            return false
        patientID_DB = patient.id
        newPatientData = dicomData
        dicomPatient_DB = false
        refresh()
        open()
        return true
    }

    function isDicomPatientPresentInDatabase() {
        const stored = patientFilter.getSinglePatient(String(newPatientData.PatientID))
        if (Number(stored.id) === -1) {
            dicomPatient_DB = false
            createPatientFromDicomInfo()
            return
        }
        console.debug("patient id already in DB!", stored.id)
        dicomPatient_DB = true
        open()
        patientNames = [joinedNames(stored.first_name, stored.middle_name, stored.last_name), dicomNames()]
        patientBirthDate = [stored.birthdate, dicomBirthDateText(newPatientData.PatientBirthDate)]
        patientSex = [stored.sex, newPatientData.PatientSex === undefined ? "" : newPatientData.PatientSex]
        patientID_DB = stored.id
        refresh()
    }

    // A refused save changes nothing of the study; the operator is told.
    function createPatientFromDicomInfo() {
        const birth = dicomBirthDate(newPatientData.PatientBirthDate)
        const patient = patientComponent.createObject(patientHolder, {
            id: -1,
            id_ovt: dicomPatient_DB ? "" : String(newPatientData.PatientID),
            first_name: newPatientData.PatientFirstName || "",
            middle_name: newPatientData.PatientMiddleName || "",
            last_name: newPatientData.PatientLastName || "",
            sex: newPatientData.PatientSex || ""
        })
        if (DateUtils.isValidDate(birth))
            patient.birthdate = birth
        if (patient.save()) {
            console.debug("new patient id = ", patient.id)
            study.patient_id = patient.id
        } else {
            patientNotStoredDialog.open()
        }
        close()
    }

    function refresh() {
        comparison.model = [0, 1].map(i => ({ title: patientTitle[i], name: patientNames[i],
                                              birthDate: patientBirthDate[i], sex: patientSex[i] }))
    }

    onAboutToShow: {
        modal = true
        enabled = true
    }
    onAboutToHide: {
        modal = false
        enabled = false
    }
    onClosed: {
        modal = false
        enabled = false
    }

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    modal: true
    closePolicy: Popup.NoAutoClose
    width: 420
    height: topPadding + bottomPadding + content.implicitHeight
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: 0
    padding: 15
    leftPadding: 30
    rightPadding: 30

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    // The frame first, then what it holds.
    enter: Transition {
        SequentialAnimation {
            PropertyAction { target: content; property: "opacity"; value: 0 }
            NumberAnimation { target: frame; property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 200 }
        }
    }

    exit: Transition {
        SequentialAnimation {
            NumberAnimation { target: content; property: "opacity"; from: 1; to: 0; duration: 200 }
            NumberAnimation { target: frame; property: "opacity"; from: 1; to: 0; duration: 200 }
        }
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: root
    }

    background: Rectangle {
        id: frame
        radius: 4
        color: root.bgColor
        border.width: 1
        border.color: root.borderColor
    }

    Component {
        id: patientComponent
        Patient {}
    }

    // The new patients' parent.
    Item {
        id: patientHolder
        visible: false
    }

    OVTDialog {
        id: patientNotStoredDialog
        objectName: "patientNotStoredDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Patient not stored")
        text: qsTr("The patient of the DICOM file could not be stored in the archive; the study's patient is unchanged.")
    }

    Column {
        id: content
        objectName: "content"
        width: parent.width
        spacing: 10

        Row {
            width: parent.width
            spacing: 20

            ButtonSet02 {
                objectName: "icon"
                width: 50
                height: 50
                margin: 0
                radius: invertMask ? 15 : 0
                borderOn: false
                colorNormal: "#888"
                colorHovered: "#888"
                tooltipEnabled: false
                imageSource: root.iconSource
            }

            Text {
                objectName: "message"
                width: parent.width - 50 - cancelButton.width - 2 * parent.spacing
                text: root.text
                wrapMode: Text.WordWrap
                font.family: "Arial"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "black"
            }

            ButtonSet02 {
                id: cancelButton
                objectName: "cancelButton"
                width: 25
                height: 25
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                colorNormal: "#888"
                colorHovered: "#444"
                darkBackground: false
                tooltipText: qsTr("Cancel")
                onClicked: root.close()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: root.borderColor
        }

        Rectangle {
            width: parent.width
            height: detailed.implicitHeight + 20
            radius: 4
            color: "transparent"

            Text {
                id: detailed
                objectName: "detailedText"
                x: 10
                y: 10
                width: parent.width - 20
                text: root.detailedText
                wrapMode: Text.WordWrap
                font.family: "Arial"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "black"
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: root.borderColor
        }

        ListView {
            id: comparison
            objectName: "comparison"
            width: parent.width
            height: 150
            orientation: ListView.Horizontal
            spacing: 5
            interactive: false

            delegate: Rectangle {
                objectName: "column" + index
                width: (comparison.width - 5) / 2
                height: comparison.height
                color: "#AAA"
                border.width: 1
                border.color: root.borderColor

                Rectangle {
                    id: columnHeader
                    width: parent.width
                    height: 50
                    color: "#555"

                    Text {
                        objectName: "columnTitle"
                        anchors.centerIn: parent
                        text: modelData.title
                        color: "white"
                    }
                }

                Column {
                    x: 10
                    y: columnHeader.height + 10
                    width: parent.width - 20
                    spacing: 8

                    Repeater {
                        model: [
                            { label: qsTr("Name:"), value: modelData.name, name: "nameValue" },
                            { label: qsTr("Birth date:"), value: modelData.birthDate, name: "birthDateValue" },
                            { label: qsTr("Sex:"), value: modelData.sex, name: "sexValue" }
                        ]

                        Row {
                            spacing: 5

                            Text {
                                text: modelData.label
                                font.pixelSize: 12
                                color: "black"
                            }

                            Text {
                                objectName: modelData.name
                                text: modelData.value
                                font.pixelSize: 12
                                color: "white"
                            }
                        }
                    }
                }
            }
        }

        Row {
            spacing: 5

            KeyboardButton {
                id: firstButton
                objectName: "firstButton"
                width: (comparison.width - 5) / 2
                text: root.dicomPatient_DB ? qsTr("Use existing from DB") : qsTr("Use selected patient")
                onClicked: {
                    study.patient_id = root.patientID_DB
                    root.close()
                }
            }

            KeyboardButton {
                id: secondButton
                objectName: "secondButton"
                width: (comparison.width - 5) / 2
                text: qsTr("Create new from DICOM")
                onClicked: {
                    if (root.dicomPatient_DB)
                        root.createPatientFromDicomInfo()
                    else
                        root.isDicomPatientPresentInDatabase()
                }
            }
        }
    }
}
