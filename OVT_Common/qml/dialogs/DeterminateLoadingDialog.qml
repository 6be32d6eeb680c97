import QtQuick
import QtQuick.Controls
import QtQuick.Window

// A frameless window, modal to its window, with a text and a determinate bar that the host drives.
Window {
    id: root

    function setMaximum(max) {
        pb1.to = max
    }

    function setValue(value) {
        pb1.value = value
    }

    function setLabelText(textForLabel) {
        label.text = textForLabel
    }

    flags: Qt.Dialog | Qt.FramelessWindowHint
    modality: Qt.WindowModal
    width: 400
    height: 120
    // Not resizable.
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 120
    maximumHeight: 120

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
            objectName: "text"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30
            text: ""
            color: "blue"
            font.pixelSize: 12
        }

        ProgressBar {
            id: pb1
            objectName: "pb1"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: label.bottom
            anchors.topMargin: 10
            from: 0
            to: 1
            value: 0
        }
    }
}
