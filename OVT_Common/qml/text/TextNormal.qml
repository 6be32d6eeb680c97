import QtQuick

// Normal text in the style object's normal text style; red while not `valid`, grey while disabled.
Text {
    property bool valid: true

    font.family: ovtGS.textNormalFontFamily
    font.pixelSize: ovtGS.textNormalSize
    color: !enabled ? ovtGS.disabledTextColor : (valid ? ovtGS.textNormalColor : ovtGS.textWrongColor)
}
