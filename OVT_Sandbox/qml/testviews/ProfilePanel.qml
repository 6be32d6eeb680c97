import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// The logged operator's profile as a stack of pages in a modal window of its own; no page exists yet,
// so it shows only its close button. Closing destroys the window.
Window {
    id: root

    readonly property alias stack: stack

    minimumWidth: 400
    minimumHeight: 600
    width: minimumWidth
    height: minimumHeight
    color: "#E0E0E0"
    modality: Qt.WindowModal
    flags: Qt.Dialog

    function closePanel() {
        root.close()
        stack.pop()
        root.destroy()
    }

    Shortcut {
        sequence: "Escape"
        onActivated: root.closePanel()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 0

        StackView {
            id: stack
            objectName: "stack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 400

            // Pages cross-fade; the page that left is back at full opacity once a change ends.
            pushEnter: fadeIn
            popEnter: fadeIn
            replaceEnter: fadeIn
            pushExit: fadeOut
            popExit: fadeOut
            replaceExit: fadeOut

            Transition {
                id: fadeIn
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            }
            Transition {
                id: fadeOut
                SequentialAnimation {
                    NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
                    PropertyAction { property: "opacity"; value: 1 }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ButtonSet02_archive {
            id: closeButton
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight | Qt.AlignBottom
            imageSource: "qrc:/OVT_Common/images/close.png"
            tooltipText: qsTr("Close")
            onClicked: root.closePanel()
        }
    }
}
