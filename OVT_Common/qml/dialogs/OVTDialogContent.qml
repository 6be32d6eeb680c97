import QtQuick
import QtQuick.Layouts
import OVTCommon.Controls

// The body of an OVTDialog: icon and message, the row of standard buttons, the detailed text.
Column {
    objectName: "content"
    // The dialog whose values and signals the content shows and sends.
    required property QtObject dialog
    spacing: 10
    readonly property var buttons: [discardButton, moreButton, addNewButton, cancelButton, okButton, saveButton]

    Row {
        width: parent.width
        spacing: 20

        ButtonSet02 {
            objectName: "icon"
            width: 50
            height: 50
            margin: 0
            radius: 0
            borderOn: false
            colorNormal: "#888"
            colorHovered: "#888"
            tooltipEnabled: false
            imageSource: dialog.iconSource
        }

        Text {
            objectName: "message"
            width: parent.width - 50 - parent.spacing
            text: dialog.text
            wrapMode: Text.WordWrap
            font.family: "Arial"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "black"
        }
    }

    RowLayout {
        objectName: "buttonRow"
        width: parent.width
        spacing: 10

        // Lines the Discard button up under the message text.
        Item {
            objectName: "discardSpacer"
            visible: dialog.hasButton(ovtGS.buttonDiscard)
            Layout.preferredWidth: 50 + 20 - 10
            Layout.preferredHeight: 25
        }
        DialogButton {
            id: discardButton
            objectName: "discardButton"
            visible: dialog.hasButton(ovtGS.buttonDiscard)
            imageSource: "qrc:/OVT_Common/images/discard.png"
            tooltipText: qsTr("Discard")
            onClicked: {
                dialog.buttonPressed()
                dialog.discard()
            }
        }
        Item {
            Layout.fillWidth: true
        }
        DialogButton {
            id: moreButton
            objectName: "moreButton"
            visible: dialog.detailedText !== ""
            imageSource: dialog.detailedTextVisible ? "qrc:/OVT_Common/images/MD-Up.png"
                                                  : "qrc:/OVT_Common/images/MD-Down.png"
            tooltipText: dialog.detailedTextVisible ? qsTr("Less info") : qsTr("More info")
            onClicked: dialog.detailedTextVisible = !dialog.detailedTextVisible
        }
        DialogButton {
            id: addNewButton
            objectName: "addNewButton"
            visible: dialog.hasButton(ovtGS.buttonAddNew)
            imageSource: "qrc:/OVT_Common/images/new.png"
            tooltipText: qsTr("Add new")
            onClicked: {
                dialog.buttonPressed()
                dialog.addnew()
            }
        }
        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            visible: dialog.hasButton(ovtGS.buttonNo)
            imageSource: "qrc:/OVT_Common/images/cancel.png"
            tooltipText: qsTr("Cancel")
            onClicked: {
                dialog.buttonPressed()
                dialog.cancel()
                dialog.no()
                dialog.rejected()
            }
        }
        DialogButton {
            id: okButton
            objectName: "okButton"
            visible: dialog.standardButtons === 0 || dialog.hasButton(ovtGS.buttonYes)
            imageSource: "qrc:/OVT_Common/images/ok.png"
            tooltipText: qsTr("OK")
            onClicked: {
                dialog.buttonPressed()
                dialog.ok()
                dialog.yes()
                dialog.accepted()
            }
        }
        DialogButton {
            id: saveButton
            objectName: "saveButton"
            visible: dialog.hasButton(ovtGS.buttonSave)
            imageSource: "qrc:/OVT_Common/images/save.png"
            tooltipText: qsTr("Save")
            onClicked: {
                dialog.buttonPressed()
                dialog.save()
            }
        }
    }

    Rectangle {
        objectName: "detailedLine"
        visible: dialog.detailedTextVisible
        width: parent.width
        height: 1
        color: dialog.borderColor
    }

    Rectangle {
        objectName: "detailedArea"
        visible: dialog.detailedTextVisible
        width: parent.width
        height: detailed.implicitHeight + 20
        radius: 4
        color: "white"

        Text {
            id: detailed
            objectName: "detailedText"
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.detailedText
            wrapMode: Text.WordWrap
            font.family: "Arial"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "black"
        }
    }

    component DialogButton: ButtonSet02 {
        width: 25
        height: 25
        Layout.preferredWidth: 25
        Layout.preferredHeight: 25
        colorNormal: "#888"
        colorHovered: "#444"
        darkBackground: false
    }
}
