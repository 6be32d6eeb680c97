import QtQuick

// The "DOPPLER X CALIBRATION" page: pixels per second of the view's Doppler time line. The value
// shows only while it lies in the line's range.
CAR_Analysis_SetupPanel_DopplerCalibration {
    id: container
    objectName: "dopplerCalibrationXPage"

    property alias calibXBeforeEdit: container.calibBeforeEdit
    readonly property bool x_calibValid: calibValid

    line: dopplerXCalibrationLine
    title: qsTr("DOPPLER X CALIBRATION")
    traceIcon: "qrc:/OVT_Common/images/edit2-x.png"
    traceTooltip: qsTr("Trace the Line [sec]")
    lengthLabel: qsTr("X Line Length")
    lengthTooltip: qsTr("Set the length [sec]")
    lengthModel: dopplerCalibrationXValues
    lengthIndex: dopplerCalibrationXIndex
    valueLabel: qsTr("X Value")
    valueTooltip: qsTr("Edit the value [px/sec]")
    popupTitle: qsTr("Doppler X Calibration Edit")
    fieldLabel: qsTr("X Value:")
    valueText: (value) => x_calibValid ? Number(value).toFixed(1) : "---"
    traceName: "xCalibrationButton"
    lengthName: "comboXIndex"
    valueName: "xCalibration"
    fieldName: "dopplerCalibXTextInput"
    onLengthChosen: (index) => dopplerCalibrationXIndex = index
}
