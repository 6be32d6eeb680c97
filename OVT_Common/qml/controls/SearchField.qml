import QtQuick
import QtQuick.Controls

// The search box of the archive lists: magnifier, text field and a clear button shown while there is
// text. `text` changes at once; `changed` follows a second after the first change of a quiet spell,
// so a holder that filters on it does so at most about once a second while the user types.
Rectangle {
    id: root

    width: 250
    height: 40
    color: "#eeeeee"
    border.width: keys.outlineShown ? 3 : 1
    border.color: field.focus ? accentColor : "#bbbbbb"

    property alias text: field.text
    property string placeHolderText: qsTr("search...")
    property color accentColor: "#327fdf"
    property Item defaultFocusItem: field
    property alias tf_focus: field.focus

    signal changed()

    FocusKeys {
        id: keys
        target: field
    }

    Timer {
        id: delay
        interval: 1000
        onTriggered: root.changed()
    }

    ButtonSet02_archive {
        id: magnifier
        objectName: "magnifier"
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        imageSource: "qrc:/OVT_Common/images/zoom.png"
        tooltipText: qsTr("Search")
        enabled: false
        borderEnabledColor: "transparent"
        borderDisabledColor: borderEnabledColor
    }

    TextField {
        id: field
        objectName: "textField"
        anchors.left: magnifier.right
        anchors.leftMargin: 5
        anchors.right: clearButton.left
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        color: "#333"
        placeholderText: root.placeHolderText
        placeholderTextColor: "#888"
        selectionColor: "cyan"

        background: Item {
            implicitWidth: 100
            implicitHeight: ovtGS.textNormalSize + 8
        }

        // Changes while the delay runs are covered by it.
        onTextChanged: {
            if (!delay.running)
                delay.start()
        }
        onPressed: keys.leaveKeyboardMode()

        Keys.onBacktabPressed: (event) => keys.previousGroup(event)
        // With text, Tab stops on the clear button; the button's own Tab then steps on past this group.
        Keys.onTabPressed: (event) => {
            if (keys.navigationOn && root.text !== "") {
                focusManager.focusPreviousGroup()
                clearButton.forceActiveFocus()
                keys.enterKeyboardMode()
                event.accepted = true
                return
            }
            keys.nextGroup(event)
        }
    }

    ButtonSet02_archive {
        id: clearButton
        objectName: "clearButton"
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        radius: 8
        imageSource: "qrc:/OVT_Common/images/close.png"
        tooltipText: qsTr("Clear")
        visible: root.text !== ""

        onClicked: {
            root.text = ""
            field.forceActiveFocus()
        }

        // After the button's own handling of the same key.
        Keys.onTabPressed: (event) => keys.nextGroup(event)
        Keys.onBacktabPressed: (event) => {
            if (keys.navigationOn) {
                field.forceActiveFocus()
                keys.enterKeyboardMode()
            }
            event.accepted = true
        }
    }
}
