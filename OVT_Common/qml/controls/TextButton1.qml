import QtQuick.Layouts

// A borderless label-and-value row of the analysis and review views.
TextButton {
    property string value: ""

    Layout.fillWidth: true
    height: 18
    textButton: value
    split: true
    valueWidth: 50
    borderOn: "transparent"
    borderOff: "transparent"
    labelColor: "#AAA"
    unit_measure: ""
    fontPixelSize: 16
    tooltipEnabled: false
}
