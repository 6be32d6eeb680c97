import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The standard modal message dialog: icon, message, optional detailed text and the standard buttons
// chosen by flags, always in one order. Only a button or close() closes it; every button closes it
// before emitting its own signals.
Popup {
    id: root

    property string title: ""
    property string description: "description/text not set"
    property string text: description
    property string detailedText: ""
    property bool detailedTextVisible: false
    property int icon: 0
    property int standardButtons: 0
    property var iconPath: [
        "qrc:/OVT_Common/images/settings-64.png",
        "qrc:/OVT_Common/images/info.png",
        "qrc:/OVT_Common/images/warning.png",
        "qrc:/OVT_Common/images/cancel.png",
        "qrc:/OVT_Common/images/question.png"
    ]
    property string iconSource: iconPath[icon]
    property color bgColor: Qt.rgba(0.92, 0.92, 0.92, 1)
    property color borderColor: Qt.rgba(0.56, 0.56, 0.56, 1)
    // The content is built when the dialog first shows (most dialogs of a screen never do) and then kept.
    property bool built: false
    property var focusGroups: body.item ? body.item.buttons : []

    signal buttonPressed()
    signal ok()
    signal cancel()
    signal addnew()
    signal discard()
    signal save()
    signal no()
    signal yes()
    signal rejected()
    signal accepted()

    function setIcon(newIcon) {
        icon = newIcon
    }

    function setText(newText) {
        text = newText
    }

    function hasButton(flag) {
        return (standardButtons & flag) !== 0
    }

    onButtonPressed: close()

    modal: true
    closePolicy: Popup.NoAutoClose
    focus: true
    width: 420
    height: topPadding + bottomPadding + body.implicitHeight
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: 0
    padding: 15
    leftPadding: 30
    rightPadding: 30

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: root.bgColor
        border.width: 1
        border.color: root.borderColor
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    onAboutToShow: {
        built = true
        if (mainItem.enableClose !== undefined)
            mainItem.enableClose = false
    }
    onAboutToHide: {
        if (mainItem.enableClose !== undefined)
            mainItem.enableClose = true
    }
    onVisibleChanged: {
        if (!(enableKeyboardNavigation || enableAccessibility))
            return
        if (visible)
            focusManager.pushGroups(focusGroups)
        else
            focusManager.popGroups()
    }

    // The popup's content item takes this loader as its only child, sized to the inner width; the
    // loader gives the column its width.
    Loader {
        id: body
        width: parent.width
        active: root.built
        sourceComponent: content
    }

    Component {
        id: content

        Column {
            objectName: "content"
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
                    imageSource: root.iconSource
                }

                Text {
                    objectName: "message"
                    width: parent.width - 50 - parent.spacing
                    text: root.text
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
                    visible: root.hasButton(ovtGS.buttonDiscard)
                    Layout.preferredWidth: 50 + 20 - 10
                    Layout.preferredHeight: 25
                }
                DialogButton {
                    id: discardButton
                    objectName: "discardButton"
                    visible: root.hasButton(ovtGS.buttonDiscard)
                    imageSource: "qrc:/OVT_Common/images/discard.png"
                    tooltipText: qsTr("Discard")
                    onClicked: {
                        root.buttonPressed()
                        root.discard()
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                DialogButton {
                    id: moreButton
                    objectName: "moreButton"
                    visible: root.detailedText !== ""
                    imageSource: root.detailedTextVisible ? "qrc:/OVT_Common/images/MD-Up.png"
                                                          : "qrc:/OVT_Common/images/MD-Down.png"
                    tooltipText: root.detailedTextVisible ? qsTr("Less info") : qsTr("More info")
                    onClicked: root.detailedTextVisible = !root.detailedTextVisible
                }
                DialogButton {
                    id: addNewButton
                    objectName: "addNewButton"
                    visible: root.hasButton(ovtGS.buttonAddNew)
                    imageSource: "qrc:/OVT_Common/images/new.png"
                    tooltipText: qsTr("Add new")
                    onClicked: {
                        root.buttonPressed()
                        root.addnew()
                    }
                }
                DialogButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    visible: root.hasButton(ovtGS.buttonNo)
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        root.buttonPressed()
                        root.cancel()
                        root.no()
                        root.rejected()
                    }
                }
                DialogButton {
                    id: okButton
                    objectName: "okButton"
                    visible: root.standardButtons === 0 || root.hasButton(ovtGS.buttonYes)
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("OK")
                    onClicked: {
                        root.buttonPressed()
                        root.ok()
                        root.yes()
                        root.accepted()
                    }
                }
                DialogButton {
                    id: saveButton
                    objectName: "saveButton"
                    visible: root.hasButton(ovtGS.buttonSave)
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save")
                    onClicked: {
                        root.buttonPressed()
                        root.save()
                    }
                }
            }

            Rectangle {
                objectName: "detailedLine"
                visible: root.detailedTextVisible
                width: parent.width
                height: 1
                color: root.borderColor
            }

            Rectangle {
                objectName: "detailedArea"
                visible: root.detailedTextVisible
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
                    text: root.detailedText
                    wrapMode: Text.WordWrap
                    font.family: "Arial"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "black"
                }
            }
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
