import QtQuick
import QtQuick.Layouts

// A one-line form value in the normal text style, as wide as its layout cell.
Text {
    property bool valid: true

    Layout.fillWidth: true
    wrapMode: Text.Wrap
    maximumLineCount: 1
    elide: Text.ElideRight
    font.family: ovtGS.textNormalFontFamily
    font.pixelSize: ovtGS.textNormalSize
    color: !enabled ? ovtGS.disabledTextColor : (valid ? ovtGS.textNormalColor : ovtGS.textWrongColor)
}
