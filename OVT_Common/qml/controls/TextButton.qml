import QtQuick
import OVTCommon.Text

// A value shown as rich text in a thin accent frame that reports clicks: plain, as a split label row
// (label, unit, colon, value) or as a stacked tile (label line on top, large value bottom right).
Rectangle {
    id: root

    width: 100
    height: 22
    radius: 4
    color: "transparent"

    property string textButton: "not set"
    property string text: textButton
    property int fontPixelSize: 14
    property bool valid: true
    property bool hoveredSensitive: false
    property color textColorEnabled: valid ? "white" : ovtGS.textWrongColor
    property color textColor: hoveredSensitive && hovered ? "white" : textColorEnabled
    property color textColorDisabled: "gray"
    property color textValueColor: enabled ? textColor : textColorDisabled
    property string label: "My Label"
    property color labelColor: ovtGS.colorOff
    property int labelPixelSize: 14
    property string unit_measure: "[ .. ]"
    property bool split: false
    property int valueWidth: 70
    property bool splitH: false
    property int leftSpace: 0
    property color borderOn: ovtGS.colorOn
    property color borderOff: ovtGS.colorOff
    property color borderDisabled: "transparent"
    property int borderWidth: 1
    // While the keyboard drives the interface only the focus counts as hover, not the pointer.
    property bool hovered: keyboardActive ? activeFocus : mouseArea.containsMouse
    property string tooltipText: "---"
    property bool tooltipEnabled: true
    // The tooltip, made at the first hover or here.
    function tooltipItem() {
        return tips.item()
    }

    signal clicked()

    readonly property real splitX: width - valueWidth
    // What the split row needs to show its value, and its label and unit, whole: a holder that sizes
    // the row by the font at hand reads them.
    readonly property real valueImplicitWidth: valueText.implicitWidth
    readonly property real splitImplicitWidth: leftSpace + splitLabel.fullTextWidth + 2 + unit.implicitWidth + 7
                                               + valueWidth

    border.width: keys.outlineShown ? 2 : borderWidth
    border.color: keys.outlineShown ? ovtGS.focusOutlineColor
                                    : (!enabled ? borderDisabled : (hovered ? borderOn : borderOff))

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        root.clicked()
        focusManager.ensureValidFocus(root)
        keys.enterKeyboardMode()
        event.accepted = true
    }

    // The value of the plain and split layouts.
    Text {
        id: valueText
        objectName: "value"
        visible: !root.splitH
        x: root.split ? root.splitX + 4 : 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.RichText
        color: root.textValueColor
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: root.fontPixelSize
    }

    Text {
        id: colon
        objectName: "colon"
        visible: root.split
        x: root.splitX - width
        anchors.verticalCenter: parent.verticalCenter
        text: ":"
        color: root.labelColor
        font.pixelSize: root.labelPixelSize
    }

    // Apart from the label, since rich text cannot be elided.
    Text {
        id: unit
        objectName: "unit"
        visible: root.split
        x: root.splitX - 7 - width
        anchors.verticalCenter: parent.verticalCenter
        text: root.unit_measure
        // Rich text costs a document per item: only for the layouts that show it.
        textFormat: root.split ? Text.RichText : Text.PlainText
        color: root.labelColor
        font.family: ovtGS.textNormalFontFamily
        font.pixelSize: root.labelPixelSize
    }

    TextNormalElided {
        id: splitLabel
        objectName: "splitLabel"
        visible: root.split
        x: root.leftSpace
        width: Math.max(0, unit.x - 2 - root.leftSpace)
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideMiddle
        textColorOn: root.labelColor
    }

    Text {
        objectName: "stackedLabel"
        visible: root.splitH
        x: 6
        y: 3
        text: root.label + " " + root.unit_measure
        textFormat: root.splitH ? Text.RichText : Text.PlainText
        color: root.labelColor
        font.family: ovtGS.textNormalFontFamily
        font.pixelSize: root.labelPixelSize
    }

    Text {
        objectName: "stackedValue"
        visible: root.splitH
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        text: root.text
        textFormat: root.splitH ? Text.RichText : Text.PlainText
        color: root.enabled ? root.textColorEnabled : root.textColorDisabled
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: root.fontPixelSize
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        // Disabled items still get hover events; a disabled button takes none.
        hoverEnabled: root.enabled
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
        }
        onEntered: tips.show(root.tooltipEnabled)
        onExited: tips.hide()
    }

    ToolTipOnUse {
        id: tips
        owner: root
        text: root.tooltipText
    }
}
