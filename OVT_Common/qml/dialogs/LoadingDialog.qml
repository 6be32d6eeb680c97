import QtQuick
import QtQuick.Controls
import QtQuick.Window
import "progressTime.js" as ProgressTime

// Progress in a window of its own, modal to its window: a text, a bar that starts busy and turns into
// a percentage with the remaining time, and an optional Cancel. The host shows it with show().
Window {
    id: root

    property string displayedText: ""
    property alias indeterminate: progressBar.indeterminate
    property alias value: progressBar.value
    property bool canBeAborted: false
    property string timestring: ""

    // Hosts attach to it with connect(): a handler attribute would be named onOnAbort.
    signal onAbort()

    function setProgress(percentage, estimation) {
        indeterminate = false
        value = percentage
        timestring = ProgressTime.remainingText(estimation)
    }

    function init() {
        elapsedTimeTimer.restart()
        value = 0
        timestring = ""
        updateRemainingString()
    }

    function closeProgressDialog() {
        elapsedTimeTimer.stop()
        value = 0
        timestring = ""
        estimationTimeText.text = ""
        close()
    }

    function updateRemainingString() {
        estimationTimeText.text = timestring !== "" ? "- " + timestring : ""
    }

    flags: Qt.Dialog
    modality: Qt.WindowModal
    // Not resizable: the limits are the size itself.
    readonly property int fixedHeight: canBeAborted ? 150 : 120
    width: 400
    height: fixedHeight
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: fixedHeight
    maximumHeight: fixedHeight

    Timer {
        id: elapsedTimeTimer
        objectName: "elapsedTimeTimer"
        interval: 1000
        repeat: true
        onTriggered: root.updateRemainingString()
    }

    Rectangle {
        objectName: "panel"
        anchors.fill: parent
        anchors.margins: 10
        radius: 3
        color: "white"

        Image {
            objectName: "programIcon"
            width: 30
            height: 30
            // Twice the shown size, for a sharp icon.
            sourceSize: Qt.size(60, 60)
            source: "qrc:/OVT_Common/images/ovt-icon.png"
        }

        Text {
            id: label
            objectName: "text"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30
            text: root.displayedText
            color: "blue"
        }

        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            anchors.top: label.bottom
            anchors.topMargin: 10
            width: parent.width
            from: 0
            to: 100
            value: 0
            indeterminate: true
        }

        Text {
            id: estimationTimeText
            objectName: "estimationTimeText"
            visible: root.canBeAborted
            anchors.right: progressBar.right
            anchors.top: progressBar.bottom
            color: "#555555"
        }

        Button {
            objectName: "abortButton"
            visible: root.canBeAborted
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: qsTr("Cancel")
            onClicked: root.onAbort()
        }
    }
}
