import QtQuick

// A form label: red while a mandatory field holds no valid value, black once it does.
TextNormalElided {
    width: 110

    property bool required: false
    property bool valid: false
    property color textColorRequired: valid ? "black" : "red"

    textColorOn: required ? textColorRequired : ovtGS.textLabelColor
    textPixelSize: ovtGS.textLabelSize
    fontWeight: Font.DemiBold
}
