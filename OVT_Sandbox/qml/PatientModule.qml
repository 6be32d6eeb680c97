import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The record editor of one patient in the record popup: the patient's ID, names, sex, birth date,
// address and contacts. It proposes an ID for a new patient; the ID must not be empty.
Item {
    id: root

    property string moduleName: qsTr("Patient")
    property Patient patient: Patient {}
    readonly property Patient item: patient
    readonly property int id: patient ? patient.id : -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    readonly property bool erasable: relatedStudies === 0
    property var errorList: []
    property bool hasPassword: false
    property var focusGroups: [idField, firstNameField, middleNameField, lastNameField, sexBox]
                              .concat(birthDate.focusGroups)
                              .concat([streetField, numberField, zipField, cityField, regionField, countryField,
                                       telephoneField, emailField])

    readonly property var sexValues: ["U", "M", "F"]
    readonly property var textFields: [idField, firstNameField, middleNameField, lastNameField, streetField,
                                       numberField, zipField, cityField, regionField, countryField,
                                       telephoneField, emailField]
    readonly property var textProperties: ["id_ovt", "first_name", "middle_name", "last_name", "address_street",
                                           "address_number", "address_zip", "address_city", "address_region",
                                           "address_country", "telephone_number", "email"]

    function load(targetID) {
        patient.load(targetID)
        relatedStudies = patient.countStudies()
        for (let i = 0; i < textFields.length; ++i)
            textFields[i].text = patient[textProperties[i]]
        sexBox.currentIndex = Math.max(0, sexValues.indexOf(patient.sex))
        setDate(patient.birthdate)
    }

    function newId() {
        idField.text = settingsManager.generateId_data(new Date(), "P")
    }

    function validate() {
        errorList = []
        if (idField.text === "") {
            const message = qsTr("Please enter the ID").toUpperCase()
            errorList = [message]
            idField.error_text = message
            idField.errorFlag = true
        }
        return errorList.length === 0
    }

    function save() {
        for (let i = 0; i < textFields.length; ++i)
            patient[textProperties[i]] = textFields[i].text.trim()
        patient.sex = sexValues[sexBox.currentIndex]
        patient.birthdate = DateUtils.isValidDate(birthDate.dateVal) ? birthDate.dateVal : patient.getInvalidDate()
        if (!patient.save()) {
            const message = moduleName + " module > ERROR while saving patient data"
            errorList = errorList.concat([message])
            console.log(message)
        }
        return errorList.length === 0
    }

    function clear() {
        patient = patientComponent.createObject(root)
        relatedStudies = -1
        for (const field of textFields)
            field.text = ""
        sexBox.currentIndex = 0
        setDate(patient.getInvalidDate())
        clearFlags()
    }

    function clearFlags() {
        idField.errorFlag = false
    }

    // A refused deletion is told to the popup, which keeps the record shown.
    function remove() {
        if (patient.remove())
            return true
        console.log(">>> ERROR removing record <<<")
        errorList = [qsTr("The patient was not deleted").toUpperCase()]
        return false
    }

    function openPasswordPopup() {
    }

    // The controls' first values are no edits.
    Component.onCompleted: modified = false

    // The control counts only the user's dates as its changes.
    function setDate(date) {
        birthDate.dateVal = DateUtils.isValidDate(date) ? date : birthDate.invalidDate
    }

    Component {
        id: patientComponent
        Patient {}
    }

    Row {
        x: ovtGS.scLeftMargin
        y: ovtGS.scTopMargin
        width: parent.width - ovtGS.scLeftMargin - ovtGS.scRightMargin
        height: parent.height - ovtGS.scTopMargin - ovtGS.scBottomMargin
        spacing: 50

        Column {
            id: leftColumn
            width: (parent.width - parent.spacing) / 2
            spacing: 10

            Field {
                id: idField
                objectName: "idField"
                label: qsTr("ID")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
                star: !isViewMode()
            }

            Field {
                id: firstNameField
                objectName: "firstNameField"
                label: qsTr("FIRST NAME")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: middleNameField
                objectName: "middleNameField"
                label: qsTr("MIDDLE NAME")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: lastNameField
                objectName: "lastNameField"
                label: qsTr("LAST NAME")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Caption {
                text: "SEX"
            }

            ComboBox1 {
                id: sexBox
                objectName: "sexBox"
                width: parent.width
                height: 40
                enabled: root.fieldEnabled
                textRole: "text"
                valueRole: "value"
                model: [
                    { text: qsTr("-"), value: "U" },
                    { text: qsTr("M"), value: "M" },
                    { text: qsTr("F"), value: "F" }
                ]
                fieldEnabledColor: ovtGS.tfColorEnabled
                fieldDisabledColor: ovtGS.tfColorDisabled
                borderEnabledColor: ovtGS.tfBorderColorEnabled
                borderDisabledColor: ovtGS.tfBorderColorDisabled
                onCurrentIndexChanged: root.modified = true
            }

            Caption {
                text: "BIRTHDATE"
            }

            DateInputBlock {
                id: birthDate
                objectName: "birthDate"
                myHeight: 40
                height: 40
                enabled: root.fieldEnabled
                pTitle: qsTr("ENTER PATIENT BIRTHDATE")
                centered: true
                dateVal: new Date(NaN)
                onSelectedDateChanged: root.modified = true
            }
        }

        Column {
            width: leftColumn.width
            spacing: 10

            Row {
                width: parent.width
                spacing: 10

                Field {
                    id: streetField
                    objectName: "streetField"
                    width: parent.width - parent.spacing - numberField.width
                    label: qsTr("STREET")
                    enabled: root.fieldEnabled
                    onChanged: root.modified = true
                }

                Field {
                    id: numberField
                    objectName: "numberField"
                    width: 70
                    label: qsTr("NR")
                    enabled: root.fieldEnabled
                    onChanged: root.modified = true
                }
            }

            Row {
                width: parent.width
                spacing: 10

                Field {
                    id: zipField
                    objectName: "zipField"
                    width: 70
                    label: qsTr("ZIP")
                    enabled: root.fieldEnabled
                    onChanged: root.modified = true
                }

                Field {
                    id: cityField
                    objectName: "cityField"
                    width: parent.width - parent.spacing - zipField.width
                    label: qsTr("CITY")
                    enabled: root.fieldEnabled
                    onChanged: root.modified = true
                }
            }

            Field {
                id: regionField
                objectName: "regionField"
                label: qsTr("REGION")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: countryField
                objectName: "countryField"
                label: qsTr("COUNTRY")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: telephoneField
                objectName: "telephoneField"
                label: qsTr("TEL")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: emailField
                objectName: "emailField"
                label: qsTr("EMAIL")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }
        }
    }

    component Field: RecordTextField {
        width: parent.width
    }

    component Caption: Text {
        font.pixelSize: 10
        color: "#555"
    }
}
