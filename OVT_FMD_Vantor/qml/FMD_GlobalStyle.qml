import QtQuick

// The colours of the FMD views' regions, calibration lines and charts.
QtObject {
    readonly property color diameterROIstillColor: "#0000FF"
    readonly property color diameterROIresizeColor: "#00FFFF"
    readonly property color dopplerROIstillColor: "#008000"
    readonly property color dopplerROIresizeColor: "#00FF00"
    readonly property color diameterCalibrationLineColor: "#3399FF"
    readonly property color dopplerCalibrationLineColor: "#00CC66"
    readonly property color istantDiameterLineColor: "cyan"
    readonly property color meanDiameterLineColor: "cyan"
    readonly property color shearLineColor: "#00FF00"
    readonly property color velocityLineColor: "orange"
    readonly property color graphLabelsColorOn: "#CCCCCC"
    readonly property color graphLabelsColorOff: "gray"
    readonly property color timeLabelsColorOn: "#CCCCCC"
    readonly property color timeLabelsColorOff: "transparent"
}
