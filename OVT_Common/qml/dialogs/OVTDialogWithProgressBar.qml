import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import "progressTime.js" as ProgressTime

// The modal progress dialog of a long operation: busy, counting or percentage with the remaining
// time and a Cancel button. Only the holder closes it, also after Cancel.
Popup {
    id: root

    property string displayedText: ""
    property bool indeterminateProgressBar: true
    property bool canBeAborted: false
    property real value: 0
    property real to: 100
    property string labelText: displayedText
    property string remainingText: ""
    property string timestring: ""
    property color bgColor: Qt.rgba(0.92, 0.92, 0.92, 1)
    property color borderColor: Qt.rgba(0.56, 0.56, 0.56, 1)
    // The panel is made when the dialog first shows (a screen holds many that never do) and then kept.
    property bool built: false
    property var focusGroups: body.item ? [body.item.cancelButton] : []

    // Views attach to it with connect(): a handler attribute would be named onOnAbort.
    signal onAbort()

    // The value kept within from (0) and to, as the bar keeps it.
    function setTo(max) {
        to = max
        value = Math.min(value, to)
    }

    function setValue(newValue) {
        value = Math.max(0, Math.min(newValue, to))
    }

    function setLabelText(textForLabel) {
        labelText = textForLabel
    }

    function setProgress(percentage, estimation) {
        indeterminateProgressBar = false
        setValue(percentage)
        timestring = ProgressTime.remainingText(estimation)
    }

    function init() {
        refreshTimer.restart()
        value = 0
        timestring = ""
        updateRemainingString()
    }

    function closeProgressDialog() {
        refreshTimer.stop()
        value = 0
        timestring = ""
        remainingText = ""
        close()
    }

    function updateRemainingString() {
        remainingText = timestring !== "" ? "- " + timestring : ""
    }

    parent: overlayOVTDialog
    modal: true
    closePolicy: Popup.NoAutoClose
    focus: true
    width: 420
    height: canBeAborted ? 180 : 120
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: 0
    padding: 15
    leftPadding: 30
    rightPadding: 30

    background: Rectangle {
        objectName: "frame"
        radius: 4
        color: root.bgColor
        border.width: 1
        border.color: root.borderColor
    }

    enter: Transition {
        SequentialAnimation {
            NumberAnimation { target: root.background; property: "opacity"; from: 0; to: 1; duration: 200 }
            NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 200 }
        }
    }
    exit: Transition {
        SequentialAnimation {
            NumberAnimation { target: content; property: "opacity"; from: 1; to: 0; duration: 200 }
            NumberAnimation { target: root.background; property: "opacity"; from: 1; to: 0; duration: 200 }
        }
    }

    onAboutToShow: {
        built = true
        mainItem.enableClose = false
        if (enableKeyboardNavigation || enableAccessibility)
            focusManager.pushGroups(focusGroups)
    }
    onAboutToHide: {
        mainItem.enableClose = true
        if (enableKeyboardNavigation || enableAccessibility)
            focusManager.popGroups()
    }

    // Its 0.4 s exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: root
    }

    Timer {
        id: refreshTimer
        interval: 1000
        repeat: true
        onTriggered: root.updateRemainingString()
    }

    // Starts transparent: the enter transition shows it after the frame.
    Item {
        id: content
        objectName: "content"
        anchors.fill: parent
        opacity: 0

        Loader {
            id: body
            anchors.fill: parent
            active: root.built

            sourceComponent: Item {
                readonly property alias cancelButton: cancelButton

                Rectangle {
                    objectName: "panel"
                    anchors.fill: parent
                    anchors.margins: 10
                    radius: 3
                    color: "white"

                    Image {
                        objectName: "programIcon"
                        width: 60
                        height: 60
                        // Twice the shown size, for a sharp icon.
                        sourceSize: Qt.size(120, 120)
                        source: "qrc:/OVT_Common/images/ovt-icon.png"
                    }

                    Text {
                        id: label
                        objectName: "label"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 30
                        text: root.labelText
                        color: "blue"
                        font.family: Qt.application.font.family
                        font.pixelSize: 12
                    }

                    ProgressBar {
                        id: bar
                        objectName: "bar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: label.bottom
                        anchors.topMargin: 10
                        from: 0
                        to: root.to
                        value: root.value
                        indeterminate: root.indeterminateProgressBar
                    }

                    Text {
                        id: remaining
                        objectName: "remaining"
                        visible: root.canBeAborted
                        anchors.right: bar.right
                        anchors.top: bar.bottom
                        text: root.remainingText
                        color: "#555555"
                    }

                    KeyboardButton {
                        id: cancelButton
                        objectName: "cancelButton"
                        visible: root.canBeAborted
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        text: qsTr("Cancel")
                        onClicked: root.onAbort()
                    }
                }
            }
        }
    }
}
