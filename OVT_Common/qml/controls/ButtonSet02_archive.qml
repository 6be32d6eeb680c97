import QtQuick

// The image button of the light grey panels: grey icon, grey border, accent colour under the mouse.
ButtonSet02 {
    width: 40
    height: 40
    radius: 2
    colorNormal: "#606060"
    colorHovered: colorOn
    colorDisarmed: colorNormal
    backLightDisabledColor: "#999999"
    // Drawn in every state, whatever `borderOn` says.
    borderEnabledColor: standardHovered ? colorOn : borderDisabledColor
    borderDisabledColor: backLightDisabledColor
    darkBackground: false
    visible: true
    enabled: true
}
