import QtQuick
import QtQuick.Controls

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
    // loader gives the column its width. The content is a file of its own, so that what it needs
    // (the layouts among it) loads with the first dialog shown.
    Loader {
        id: body
        width: parent.width
        active: root.built
        Component.onCompleted: setSource(Qt.resolvedUrl("OVTDialogContent.qml"), { dialog: root })
    }
}
