import QtQuick

// The setup frame of the FMD analysis view: for now only the members the view reads, with no page
// shown; its timeline, B-mode, Doppler and blood pressure pages come later. The calibration lengths
// offered for each line, which the set-up restore and the presets select by value.
Item {
    id: setupPanel

    property int idxItem: -1
    property var activeSelector: null
    property var focusGroups: []
    readonly property color textElementColorOn: "#cccccc"

    readonly property var diameterCalibrationLengths: [5, 10, 15, 20, 25, 30, 35, 40].map(
        length => ({ text: String(length), length: length }))
    readonly property alias calibrationLengthModel: setupPanel.diameterCalibrationLengths
    readonly property var dopplerCalibrationXLengths: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
    readonly property var dopplerCalibrationYLengths: [100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 220,
                                                       250, 300]
    property int diameterCalibrationIndex: 5
    property int dopplerCalibrationXIndex: 0
    property int dopplerCalibrationYIndex: 0

    onDiameterCalibrationIndexChanged: {
        if (diameterCalibrationLine)
            diameterCalibrationLine.logicalLength = diameterCalibrationLengths[diameterCalibrationIndex].length
    }

    function goNext(idx) {
    }

    function goBack(idx) {
    }

    // Each selects the entry equal to `value` and gives the line that length; false, changing
    // nothing, when no entry is equal.
    function setDiameterCalibrationLength(value) {
        const index = diameterCalibrationLengths.findIndex(row => row.length === Number(value))
        if (index < 0)
            return false
        diameterCalibrationIndex = index
        if (diameterCalibrationLine)
            diameterCalibrationLine.logicalLength = diameterCalibrationLengths[index].length
        return true
    }

    function setDopplerCalibrationX(value) {
        const index = dopplerCalibrationXLengths.indexOf(Number(value))
        if (index < 0)
            return false
        dopplerCalibrationXIndex = index
        if (dopplerXCalibrationLine)
            dopplerXCalibrationLine.logicalLength = dopplerCalibrationXLengths[index]
        return true
    }

    function setDopplerCalibrationY(value) {
        const index = dopplerCalibrationYLengths.indexOf(Number(value))
        if (index < 0)
            return false
        dopplerCalibrationYIndex = index
        if (dopplerYCalibrationLine)
            dopplerYCalibrationLine.logicalLength = dopplerCalibrationYLengths[index]
        return true
    }
}
