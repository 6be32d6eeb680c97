import QtQuick

// Message text in the style object's information text style, not dimmed when disabled.
Text {
    font.family: ovtGS.textInfoFontFamily
    font.pixelSize: ovtGS.textInfoSize
    color: ovtGS.textInfoColor
}
