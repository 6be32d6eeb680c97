import QtQuick
import Nuvrel 1.0

// The phase durations of one examination in seconds, [baseline, ischemia, vasodilation], with their
// limits in the current mode, their validity and alert flags, and the ways the timeline page, the
// phase guides and the analysis view change them. In a mode other than "FMD" the ischemia is held at 0
// and index 2 stays the vasodilation. The arithmetic is the plug-in's (FMDPhaseIntervals); this item
// holds the state and publishes every change through `values`.
Item {
    id: root

    property string analysisMode: "FMD"
    readonly property bool flowMediated: analysisMode === "FMD"

    property int baselineTimeMin: flowMediated ? FMD.baselineTimeMinFMD : FMD.baselineTimeMinGTN
    property int baselineTimeDefault: flowMediated ? FMD.baselineTimeDefaultFMD : FMD.baselineTimeDefaultGTN
    property int baselineTimeMax: flowMediated ? FMD.baselineTimeMaxFMD : FMD.baselineTimeMaxGTN
    property int baselineTimeAlert: flowMediated ? FMD.baselineTimeAlertFMD : FMD.baselineTimeAlertGTN
    property int ischemiaTimeMin: flowMediated ? FMD.ischemiaTimeMinFMD : 0
    property int ischemiaTimeDefault: flowMediated ? FMD.ischemiaTimeDefaultFMD : 0
    property int ischemiaTimeMax: flowMediated ? FMD.ischemiaTimeMaxFMD : 0
    property int ischemiaTimeAlert: flowMediated ? FMD.ischemiaTimeAlertFMD : 0
    property int vasodilationTimeMin: flowMediated ? FMD.vasodilationTimeMinFMD : FMD.vasodilationTimeMinGTN
    property int vasodilationTimeDefault: flowMediated ? FMD.vasodilationTimeDefaultFMD
                                                       : FMD.vasodilationTimeDefaultGTN
    property int vasodilationTimeMax: flowMediated ? FMD.vasodilationTimeMaxFMD : FMD.vasodilationTimeMaxGTN
    property int vasodilationTimeAlert: flowMediated ? FMD.vasodilationTimeAlertFMD
                                                     : FMD.vasodilationTimeAlertGTN

    // Follows the mode's defaults until it is first assigned.
    property var values: [baselineTimeDefault, ischemiaTimeDefault, vasodilationTimeDefault]
    property var originalValues: [0, 0, 0]
    readonly property var minValues: [baselineTimeMin, ischemiaTimeMin, vasodilationTimeMin]
    readonly property var maxValues: [baselineTimeMax, ischemiaTimeMax, vasodilationTimeMax]
    readonly property var minAlerts: [baselineTimeAlert, ischemiaTimeAlert, vasodilationTimeAlert]
    // Seconds the video leaves for the phases; 0 when no video bounds them. Set by the host.
    property real videoLength: 0
    property bool videoLengthRescale: false
    property bool valid: true
    readonly property real total: values[0] + values[1] + values[2]
    readonly property bool baselineValid: within(0)
    readonly property bool ischemiaValid: within(1)
    readonly property bool vasodilationValid: within(2)
    readonly property bool intervalsValid: baselineValid && ischemiaValid && vasodilationValid
    readonly property bool totalValid: total <= videoLength
    property var valuesBeforeEdit: []
    readonly property bool baselineLengthAlert: values[0] < minAlerts[0] && values[0] >= minValues[0]
    readonly property bool vasodilationLengthAlert: values[2] < minAlerts[2] && values[2] >= minValues[2]

    signal update(var new_values)

    function within(index) {
        return values[index] >= minValues[index] && values[index] <= maxValues[index]
    }

    function publish(newValues) {
        values = newValues
        update(values)
    }

    function updateValue(index, val) {
        const result = rules.updateValue(values, index, val, minValues, maxValues, videoLength)
        if (result.rescaled)
            valid = result.valid
        publish(result.values)
    }

    function updateValueFromPro(index, val) {
        publish(rules.fromText(values, index, val))
    }

    function updateValueFromGuide(index, val) {
        publish(rules.fromGuide(values, index, val, minValues, maxValues, videoLength, flowMediated))
    }

    // `v` takes the fitted durations too.
    function rescaleIntervals(v) {
        const result = rules.rescale(v, minValues, maxValues, videoLength)
        copyInto(v, result.values)
        valid = result.valid
        publish(result.values)
    }

    function saveValuesBeforeEdit() {
        valuesBeforeEdit = values.slice()
    }

    function restoreValuesBeforeEdit() {
        values = valuesBeforeEdit.slice()
    }

    function restoreOriginalTimeIntervals() {
        values = originalValues.slice()
    }

    function copyInto(array, from) {
        for (let i = 0; i < array.length && i < from.length; ++i)
            array[i] = from[i]
    }

    function clampArray(array) {
        copyInto(array, rules.clamped(array, minValues, maxValues))
    }

    function floorArray(array) {
        copyInto(array, rules.floored(array))
    }

    // Halves upward, as Math.round does.
    function roundArray(array) {
        for (let i = 0; i < array.length; ++i)
            array[i] = Math.round(array[i])
    }

    function sumArray(array) {
        return rules.sum(array)
    }

    function clamp(val, min, max) {
        return Math.max(min, Math.min(max, val))
    }

    onVideoLengthChanged: {
        console.debug("video length changed to", videoLength)
        if (videoLengthRescale && videoLength !== 0)
            rescaleIntervals(values)
    }

    FMDPhaseIntervals {
        id: rules
    }
}
