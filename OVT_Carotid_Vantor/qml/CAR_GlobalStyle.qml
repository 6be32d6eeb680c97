import QtQuick

// The colour table of the carotid views: each view that draws regions, calibration lines or graph
// labels makes one as `carGS`, and what it hosts reads that one.
QtObject {
    property color graphLabelsColor: "#CCCCCC"
    property color diameterROIstillColor: "#0000FF"
    property color diameterROInactiveColor: "#4000A0"
    property color diameterROIresizeColor: "#00FFFF"
    property color dopplerROIstillColor: "#008000"
    property color dopplerROInactiveColor: "#006000"
    property color dopplerROIresizeColor: "#00FF00"
    property color diameterCalibrationLineColor: "#3399FF"
    property color diameterCalibrationActiveLineColor: "#3399FF"
    property color diameterCalibrationInactiveLineColor: "#800080"
    property color dopplerCalibrationLineColor: "#00CC66"
    property color graphLabelsColorOn: "#CCCCCC"
    property color graphLabelsColorOff: "gray"
}
