import QtQuick
import QtQuick.Controls

// The tooltip look of the common controls, from the style object.
ToolTip {
    id: tip

    delay: ovtGS.tooltipDelay
    timeout: ovtGS.tooltipTimeout

    background: Rectangle {
        color: ovtGS.tooltipBackgroundColor
        radius: ovtGS.tooltipRadius
        border.width: ovtGS.tooltipBorderWidth
        border.color: ovtGS.tooltipBorderColor
    }
    contentItem: Text {
        text: tip.text
    }
}
