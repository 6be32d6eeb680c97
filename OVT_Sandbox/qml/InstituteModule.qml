import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The record editor of one institute in the record popup: its name, picture, address and contacts.
// The name must not be empty; the texts are stored as typed. The picture chosen in the picture box is
// stored with the record, also with a new institute once its first store gave it a row.
Item {
    id: root

    property string moduleName: qsTr("Institute")
    property Institute institute: Institute {}
    readonly property Institute item: institute
    readonly property int id: institute ? institute.id : -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    readonly property bool erasable: relatedStudies === 0
    property var errorList: []
    property bool hasPassword: false
    property var focusGroups: [nameField, pictureBox, telephoneField, faxField, emailField, streetField, numberField,
                               zipField, cityField, regionField, countryField]

    readonly property var textFields: [nameField, telephoneField, faxField, emailField, streetField, numberField,
                                       zipField, cityField, regionField, countryField]
    readonly property var textProperties: ["name", "telephone_number", "fax_number", "email", "address_street",
                                           "address_number", "address_zip", "address_city", "address_region",
                                           "address_country"]

    function load(targetID) {
        institute.load(targetID)
        relatedStudies = institute.countStudies()
        for (let i = 0; i < textFields.length; ++i)
            textFields[i].text = institute[textProperties[i]]
        pictureBox.reset()
    }

    // The archive gives a new institute its id code when it is first stored.
    function newId() {
    }

    function validate() {
        errorList = []
        if (nameField.text === "") {
            const message = qsTr("Please enter institute name").toUpperCase()
            errorList = [message]
            nameField.error_text = message
            nameField.errorFlag = true
        }
        return errorList.length === 0
    }

    function storePicture() {
        if (!pictureBox.pictureStep(url => institute.saveImage(url)))
            errorList = errorList.concat([moduleName + " Unable to change institute image"])
    }

    function save() {
        for (let i = 0; i < textFields.length; ++i)
            institute[textProperties[i]] = textFields[i].text
        // A new institute has no row the picture could go to before its first store.
        const stored = institute.id !== -1
        if (stored)
            storePicture()
        if (institute.save()) {
            console.log("institute data saved")
            if (!stored)
                storePicture()
        } else {
            const message = moduleName + " ERROR while savind institute data"
            errorList = errorList.concat([message])
            console.log(message)
        }
        return errorList.length === 0
    }

    function clear() {
        institute = instituteComponent.createObject(root)
        relatedStudies = -1
        for (const field of textFields)
            field.text = ""
        pictureBox.reset()
        clearFlags()
    }

    function clearFlags() {
        nameField.errorFlag = false
    }

    // A refused deletion is told to the popup, which keeps the record shown.
    function remove() {
        if (institute.remove())
            return true
        const message = moduleName + " ERROR while removing institute"
        console.log(message)
        errorList = [message]
        return false
    }

    function openPasswordPopup() {
    }

    // The controls' first values are no edits.
    Component.onCompleted: modified = false

    Component {
        id: instituteComponent
        Institute {}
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
            spacing: 12

            Field {
                id: nameField
                objectName: "nameField"
                label: qsTr("NAME")
                star: !isViewMode()
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Column {
                width: parent.width

                Text {
                    objectName: "imageCaption"
                    text: qsTr("IMAGE")
                    font.pixelSize: 10
                    color: "#555"
                }

                Item {
                    objectName: "pictureArea"
                    width: parent.width
                    height: 140

                    PictureBox {
                        id: pictureBox
                        objectName: "pictureBox"
                        enabled: root.fieldEnabled
                        imageProviderUrl: root.institute ? "image://provider/institutes/" : ""
                        imageId: root.institute ? root.institute.id : -1
                        onImageSourceChanged: root.modified = true
                    }
                }
            }

            Field {
                id: telephoneField
                objectName: "telephoneField"
                label: qsTr("TELEPHONE")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: faxField
                objectName: "faxField"
                label: qsTr("FAX")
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

        Column {
            width: leftColumn.width
            spacing: 12

            Row {
                width: parent.width
                spacing: 12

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
                spacing: 12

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
        }
    }

    component Field: RecordTextField {
        width: parent.width
    }
}
