import QtQuick
import OVTCommon.Controls

// One line of text that elides when it does not fit, and then shows the whole text in a tooltip
// while the pointer rests on it.
Rectangle {
    id: root

    width: 50
    height: 22
    color: "transparent"

    property string text: ""
    property bool tooltipEnabled: true
    property alias horizontalAlignment: controlText.horizontalAlignment
    property int textPixelSize: 14
    property bool textBold: false
    // The weight of the visible text; bold (`textBold`) wins over it.
    property int fontWeight: Font.Normal
    property color textColorOn: "#cccccc"
    property color textColorOff: "gray"
    property color textColor: enabled ? textColorOn : textColorOff
    // The width of the whole text, and whether it is wider than the item, whatever the elide mode.
    readonly property real fullTextWidth: metricsText.contentWidth
    readonly property bool eliding: fullTextWidth > width
    property bool elideTest: false
    property alias elide: controlText.elide

    // The tooltip, made at the first hover or here.
    function tooltipItem() {
        return tips.item()
    }

    // The whole text while the pointer rests on an elided one, made at the first hover.
    ToolTipOnUse {
        id: tips
        owner: root
        text: root.text
        follows: true
        shown: root.tooltipEnabled && root.eliding && hoverHandler.hovered
    }

    HoverHandler {
        id: hoverHandler
        onHoveredChanged: {
            if (hovered)
                tips.item()
        }
    }

    Text {
        id: controlText
        objectName: "controlText"
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignLeft
        text: root.text
        color: root.textColor
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: root.textPixelSize
        font.weight: root.textBold ? Font.Bold : root.fontWeight
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }

    // Measures the whole text at the item's font (its weight apart).
    Text {
        id: metricsText
        visible: false
        text: root.text
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: root.textPixelSize
        font.bold: root.textBold
    }

    // The test overlay, 50 px below the item.
    Text {
        id: elideWord
        objectName: "elideTestWord"
        visible: root.elideTest
        y: root.height + 50
        text: "ELIDE"
        color: root.eliding ? "red" : "#555555"
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: 14
    }
    Text {
        objectName: "elideTestSizes"
        visible: root.elideTest
        x: elideWord.width + 5
        y: root.height + 50
        text: "cW:" + root.width + " mT:" + metricsText.contentWidth
        color: root.textColor
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: 14
    }
}
