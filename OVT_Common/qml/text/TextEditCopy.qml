import QtQuick
import OVTCommon.Controls

// A read-only text that copies itself to the clipboard on a click, or on Space, Enter or Return under
// keyboard navigation, and confirms it with a fading "copied" overlay.
Item {
    id: root

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    property string textToCopy: "NOT SET"
    property string text: textToCopy
    property color color: ovtGS.textNormalColor
    property int fontPixelSize: ovtGS.textNormalSize
    property color bgOff: "transparent"
    property color bgOn: "#55ffffff"
    property bool borderOn: false
    property color borderColor: "#aaaaaa"

    FocusKeys {
        id: keys
        target: root
    }

    QtObject {
        id: copier
        function copy() {
            inner.selectAll()
            inner.copy()
            inner.deselect()
            overlay.opacity = 1
            fade.start()
        }
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        copier.copy()
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: (!keyboardActive && clickSurface.containsMouse) || (keyboardActive && root.activeFocus) ? root.bgOn
                                                                                                       : root.bgOff
        border.width: root.borderOn ? 1 : 0
        border.color: root.borderColor
    }

    TextEdit {
        id: inner
        objectName: "innerText"
        anchors.centerIn: parent
        readOnly: true
        selectByMouse: true
        text: root.text
        font.family: ovtGS.textNormalFontFamily
        font.pixelSize: root.fontPixelSize
        color: keys.outlineShown ? ovtGS.focusOutlineColor : root.color
    }

    // Above the text, so that a click copies instead of starting a selection.
    MouseArea {
        id: clickSurface
        anchors.centerIn: inner
        width: root.width
        height: root.height
        hoverEnabled: true
        onClicked: {
            keys.leaveKeyboardMode()
            console.log("Width: " + root.width + " iWidth: " + inner.width)
            copier.copy()
        }
    }

    Rectangle {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        color: "#F0FFFFFF"
        radius: 2
        opacity: 0

        TextLabel {
            anchors.centerIn: parent
            text: qsTr("copied")
        }
    }

    NumberAnimation {
        id: fade
        target: overlay
        property: "opacity"
        to: 0
        duration: 1000
        easing.type: Easing.InExpo
    }
}
