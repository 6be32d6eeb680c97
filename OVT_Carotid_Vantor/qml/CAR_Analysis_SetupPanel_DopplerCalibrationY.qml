import QtQuick

// The "DOPPLER Y CALIBRATION" page: pixels per cm/s of the view's Doppler velocity line. Any value
// but 0 shows, also one out of range (with a red trace icon).
CAR_Analysis_SetupPanel_DopplerCalibration {
    id: container
    objectName: "dopplerCalibrationYPage"

    property alias calibYBeforeEdit: container.calibBeforeEdit
    readonly property bool y_calibValid: calibValid

    line: dopplerYCalibrationLine
    title: qsTr("DOPPLER Y CALIBRATION")
    traceIcon: "qrc:/OVT_Common/images/edit2-y.png"
    traceTooltip: qsTr("Trace the Line [cm/sec]")
    lengthLabel: qsTr("Y Line Length")
    lengthTooltip: qsTr("Set the length [cm/sec]")
    lengthModel: dopplerCalibrationYValues
    lengthIndex: dopplerCalibrationYIndex
    valueLabel: qsTr("Y Value")
    valueTooltip: qsTr("Edit the value [px/cm/sec]")
    popupTitle: qsTr("Doppler Y Calibration Edit")
    fieldLabel: qsTr("Y Value:")
    valueText: (value) => value !== 0 ? Number(value).toFixed(3) : "---"
    traceName: "yCalibrationButton"
    lengthName: "comboYIndex"
    valueName: "yCalibration"
    fieldName: "dopplerCalibYTextInput"
    onLengthChosen: (index) => dopplerCalibrationYIndex = index
}
