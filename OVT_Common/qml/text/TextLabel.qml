import QtQuick

// Label text in the style object's label text style; red while not `valid`, grey while disabled.
Text {
    property bool valid: true

    font.family: ovtGS.textLabelFontFamily
    font.pixelSize: ovtGS.textLabelSize
    color: !enabled ? ovtGS.disabledTextColor : (valid ? ovtGS.textLabelColor : ovtGS.textWrongColor)
}
