import QtQuick
import OVTCommon 1.0

// The frame the FMD setup pages share: a header with the title, a content bar whose row the page
// fills, the hovered look while the pointer is over it or the host lights it, corner marks, the focus
// outline, and the keyboard model (Tab and Backtab move between groups, Space, Enter or Return enter
// the page's own groups, Escape leaves them).
Item {
    id: element

    property string title: ""
    property bool externalHovered: false
    // How far the hover area reaches below the content, for a strip shown under it.
    property int hoverExtension: 0
    readonly property bool elementHovered: hoverArea.containsMouse || externalHovered
    property bool focused: false
    property var focusGroups: []
    // A line under the header, and the content bar filled by hover; a page may draw its own instead.
    property color headerLineColor: "transparent"
    property bool contentFilled: true
    // While a page's popup is open its keys wait: an Escape would leave the page under the popup.
    property bool keysHeld: false
    default property alias content: contentRow.data
    readonly property alias contentRow: contentRow

    anchors.fill: parent
    enabled: false

    // The main window's keyboard switches, reached through the QML scope.
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

    function isActivationKey(event) {
        return event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
    }

    function enterKeyboardMode() {
        if (!keyboardActive)
            keyboardActive = true
    }

    function tabKey(event, forward) {
        if (navigationOn) {
            if (forward)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            enterKeyboardMode()
        }
        event.accepted = true
    }

    Keys.onTabPressed: (event) => tabKey(event, true)
    Keys.onBacktabPressed: (event) => tabKey(event, false)
    Keys.onPressed: (event) => {
        if (keysHeld) {
            event.accepted = event.key === Qt.Key_Escape
            return
        }
        if (!navigationOn)
            return
        if (isActivationKey(event)) {
            if (!focused) {
                focused = true
                focusManager.pushGroups(focusGroups)
            }
            enterKeyboardMode()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            leave()
            enterKeyboardMode()
            event.accepted = true
        }
    }

    function leave() {
        if (!focused)
            return
        focusManager.popGroups()
        focused = false
    }

    MouseArea {
        id: hoverArea
        objectName: "hoverArea"
        width: parent.width
        height: parent.height + (containsMouse ? element.hoverExtension : 0)
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: element.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor

        Text {
            anchors.centerIn: parent
            text: element.title
            font.pixelSize: 12
            color: element.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: element.headerLineColor
        }
    }

    Rectangle {
        id: contentBar
        y: header.height
        width: parent.width
        height: ovtGS.spcContentHeight
        color: !element.contentFilled ? "transparent"
                                      : (element.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor)

        Row {
            id: contentRow
            anchors.fill: parent
            anchors.margins: ovtGS.spcContentMargin
            spacing: ovtGS.spcContentMargin
        }
    }

    Corners {
        anchors.fill: parent
        dim: 10
        colorOff: "transparent"
        colorTrigger: element.elementHovered
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ovtGS.focusOutlineColor
        visible: element.outlineShown
    }
}
