import QtQuick

// A probe manager as the panel and its control pages reach it, without a probe: the test sets the
// probe's answers, hands in images with deliver(), and reads the operations the panel and the pages
// asked for in `calls` (what they read apart, in `reads`). A setter named in `refused` answers false
// and changes nothing; one in `adjusted` stores what its function makes of the value, as a probe that
// clamps.
QtObject {
    id: fake

    property string probeName: ""
    property string probeModel: ""
    property bool isScanOn: false
    property int videoFps: 25
    property var currentImage: undefined
    property var calls: []
    // The probe's answers.
    property string probeInfos: "Version: \n1.0\nProbe ID = 7\n"
    property real realDepth: 40
    property real realCalibration: 12.5
    property bool pwMode: false
    property int depthSetting: 40
    property var gainRange: ({ min: 0, max: 80, step: 1 })
    property int gain: 20
    property var powerRange: ({ min: -20, max: 0, step: 1 })
    property int power: -5
    property int frequency: 7500000
    property int dynamic: 60
    property var focusValues: ["10", "20", "30"]
    property int focusIndex: 1
    property int zeroOfYScale: 48
    property var pixelOfDepth: ({ x: 0, y: 384 })
    property var focalZones: [0.25, 0.5]
    property int activeFocusPoints: 1
    property var reads: []
    property var refused: []
    property var adjusted: ({})
    // The control pages' settings.
    property var depthValues: ["10", "20", "30", "40", "50"]
    property var dynamicValues: ["50", "60", "70"]
    property var frequencyValues: ["5000000", "7500000"]
    property int frameAveraging: 2
    property var frameAveragingValues: ["1", "2", "4"]
    property int baseline: 50
    property int maxActiveFocusPoints: 3
    property string linesDensity: "Medium"
    property var linesDensityValues: ["Low", "Medium", "High"]
    property int viewArea: 100
    property var viewAreaValues: [50, 75, 100]
    property int angle: 0
    property var angleRange: ({ min: -10, max: 10, step: 5 })
    // What a steering angle other than 0 makes of the lines density.
    property string linesDensityAtAngle: "Low"
    property var imageResolutions: ["Normal", "High"]
    property int imageResolutionIdx: 0
    property var tgcValues: []
    property var tgcDepths: []
    property var tgcRange: ({ min: 0, max: 100, step: 1 })
    property bool cfm: false
    property bool cfmEnabled: false
    property var cfmPowerRange: ({ min: 0, max: 255, step: 1 })
    property int cfmPower: 255
    property var cfmGainRange: ({ min: 0, max: 40, step: 2 })
    property int cfmGain: 10
    property var pwGainRange: ({ min: 0, max: 100, step: 1 })
    property int pwGain: 60
    property var pwPrfRange: ({ min: 1000, max: 10000, step: 100 })
    property real pwPrf: 2200
    property var pwDynamicRange: ({ min: 10, max: 60, step: 1 })
    property int pwDynamic: 40
    property var baselineRange: ({ min: 0, max: 255, step: 1 })
    property var sweepSpeedValues: [1, 2, 4]
    property int sweepSpeed: 2
    property var pwAngleValues: [-20, -10, 0, 10, 20]
    property int pwAngle: 0
    property var correctionAngleRange: ({ min: -80, max: 80, step: 1 })
    property int correctionAngle: 0
    property bool invert: false
    // Telemed control page 1.
    property var imageEnhancementValues: [0, 1, 2, 3]
    property int imageEnhancement: 1
    property bool imageEnhancementEnabled: true
    property var speckleReductionValues: ["Pure View 1", "Pure View 2", "Pure View 3"]
    property string speckleReduction: "Pure View 1"
    property bool speckleReductionEnabled: true
    property var rejectionRange: ({ min: 0, max: 255, step: 1 })
    property int rejection: 64
    property var soundVolumeRange: ({ min: 0, max: 100, step: 1 })
    property int soundVolume: 10
    property var wallFilterRange: ({ min: 0, max: 10, step: 1 })
    property int wallFilter: 2
    property var scaleValues: [1, 2, 4, 8]
    property int scale: 4
    property var lineSelectorPosition: ({ x: 127, y: 50, size: 5 })

    signal imageChanged()
    signal probeLoaded()
    signal probeSettingChanged()
    signal depthChanged()
    signal calibrationChanged()
    signal scanStateChanged()
    signal connectionStatusChanged(bool connection)
    signal connectionLost()
    signal checkFirewallSettings()
    signal modeChanged()

    function record(call) {
        calls = calls.concat([call])
    }

    function count(call) {
        return calls.filter(c => c === call).length
    }

    function read(name) {
        reads = reads.concat([name])
    }

    // A setter: recorded; unless refused, `store` keeps what the probe makes of the value.
    function take(name, value, store) {
        record(name + " " + value)
        if (refused.indexOf(name) >= 0)
            return false
        store(adjusted[name] ? adjusted[name](value) : value)
        return true
    }

    // The panel's own lookup, which this stand-in replaces: the first element strictly equal to `value`.
    function findIdx(values, value) {
        for (let i = 0; i < values.length; ++i) {
            if (values[i] === value)
                return i
        }
        return -1
    }

    // The probe posts an image: the current image changes, then the signal.
    function deliver(image) {
        currentImage = image
        imageChanged()
    }

    // The kit reports the scan state.
    function reportScanning(on) {
        isScanOn = on
        scanStateChanged()
    }

    function initialize(name) { record("initialize " + name) }
    function release() { record("release") }
    function scan() { record("scan"); isScanOn = true }
    function freeze() { record("freeze"); isScanOn = false }
    function connectProbe(address, port) { record("connectProbe " + address + " " + port) }
    function getCurrentImage() { return currentImage }
    function getProbeName() { read("getProbeName"); return probeName }
    function getProbeModel() { read("getProbeModel"); return probeModel }
    function getProbeInfos() { return probeInfos }
    function getRealDepthValue() { read("getRealDepthValue"); return realDepth }
    function getRealCalibrationValue() { return realCalibration }
    function isPWMode() { read("isPWMode"); return pwMode }
    function getDepthValue() { read("getDepthValue"); return depthSetting }
    // The depth the probe took arrives later, with its images.
    function setDepthValue(value) { return take("setDepthValue", value, v => {}) }
    function getGainRange() { read("getGainRange"); return gainRange }
    function getGainValue() { read("getGainValue"); return gain }
    function getPowerRange() { read("getPowerRange"); return powerRange }
    function getPowerValue() { read("getPowerValue"); return power }
    function getFrequencyValue() { read("getFrequencyValue"); return frequency }
    function getDynamicValue() { read("getDynamicValue"); return dynamic }
    function getFocusValues() { read("getFocusValues"); return focusValues }
    function getFocusPointIndex() { read("getFocusPointIndex"); return focusIndex }
    function getZeroOfYScale() { return zeroOfYScale }
    function toPixel(x, y) { record("toPixel " + x + " " + y); return pixelOfDepth }
    function getNumFocusPoints() { return focalZones.length }
    function getFocalZoneInfo(i) { return { focusPoint: focalZones[i], start: 0, end: 0 } }
    function getNumActiveFocusPoints() { read("getNumActiveFocusPoints"); return activeFocusPoints }

    function setBMode() { record("setBMode") }
    function setBPWDMode() { record("setBPWDMode") }
    function setGainValue(value) { return take("setGainValue", value, v => gain = v) }
    function setPowerValue(value) { return take("setPowerValue", value, v => power = v) }
    function getDepthValues() { read("getDepthValues"); return depthValues }
    function setDynamicValue(value) { return take("setDynamicValue", value, v => dynamic = v) }
    function getDynamicValues() { read("getDynamicValues"); return dynamicValues }
    function setFrequencyValue(value) { return take("setFrequencyValue", value, v => frequency = v) }
    function getFrequencyValues() { read("getFrequencyValues"); return frequencyValues }
    function getFrameAveragingValue() { read("getFrameAveragingValue"); return frameAveraging }
    function getFrameAveragingValues() { read("getFrameAveragingValues"); return frameAveragingValues }
    function setFrameAveragingValue(value) { return take("setFrameAveragingValue", value, v => frameAveraging = v) }
    function getBaseline() { read("getBaseline"); return baseline }
    function setBaseline(value) { return take("setBaseline", value, v => baseline = v) }
    function setFocusPointIndex(value) { return take("setFocusPointIndex", value, v => focusIndex = v) }
    function getMaxActiveFocusPoints() { read("getMaxActiveFocusPoints"); return maxActiveFocusPoints }
    function setNumActiveFocusPoints(value) { return take("setNumActiveFocusPoints", value, v => activeFocusPoints = v) }
    function getLinesDensity() { read("getLinesDensity"); return linesDensity }
    function getLinesDensityValues() { read("getLinesDensityValues"); return linesDensityValues }
    function setLinesDensity(value) { return take("setLinesDensity", value, v => linesDensity = v) }
    function getViewArea() { read("getViewArea"); return viewArea }
    function getViewAreaValues() { read("getViewAreaValues"); return viewAreaValues }
    function setViewArea(value) { return take("setViewArea", value, v => viewArea = v) }
    function getAngleValue() { read("getAngleValue"); return angle }
    function getAngleRange() { read("getAngleRange"); return angleRange }
    // The probe picks its own lines density for a steering angle.
    function setAngleValue(value) {
        return take("setAngleValue", value, function(v) {
            angle = v
            if (v !== 0)
                linesDensity = linesDensityAtAngle
        })
    }
    function getImageResolutionIdx() { read("getImageResolutionIdx"); return imageResolutionIdx }
    function getImageResolutions() { read("getImageResolutions"); return imageResolutions }
    function setImageResolution(value) { return take("setImageResolution", value, v => imageResolutionIdx = v) }
    function getNumTgcPoints() { read("getNumTgcPoints"); return tgcValues.length }
    function getTgcRange() { read("getTgcRange"); return tgcRange }
    function getTgcValue(i) { read("getTgcValue " + i); return tgcValues[i] }
    function getTgcPointDepth(i) { read("getTgcPointDepth " + i); return tgcDepths[i] }
    function setTgcValue(i, value) {
        record("setTgcValue " + i + " " + value)
        if (refused.indexOf("setTgcValue") >= 0)
            return false
        const values = tgcValues.slice()
        values[i] = value
        tgcValues = values
        return true
    }
    function hasCFM() { read("hasCFM"); return cfm }
    function isCFMEnabled() { read("isCFMEnabled"); return cfmEnabled }
    function enableCFM(on) { return take("enableCFM", on, v => cfmEnabled = v) }
    function getCfmPowerRange() { read("getCfmPowerRange"); return cfmPowerRange }
    function getCfmPowerValue() { read("getCfmPowerValue"); return cfmPower }
    function setCfmPowerValue(value) { return take("setCfmPowerValue", value, v => cfmPower = v) }
    function getCfmGainRange() { read("getCfmGainRange"); return cfmGainRange }
    function getCfmGainValue() { read("getCfmGainValue"); return cfmGain }
    function setCfmGainValue(value) { return take("setCfmGainValue", value, v => cfmGain = v) }
    function changePwLinePosition(step) { record("changePwLinePosition " + step); return true }
    function changeSamleVolumePosition(step) { record("changeSamleVolumePosition " + step); return true }
    function changeSampleVolumeSize(step) { record("changeSampleVolumeSize " + step); return true }
    function getPwGainRange() { read("getPwGainRange"); return pwGainRange }
    function getPwGain() { read("getPwGain"); return pwGain }
    function setPwGain(value) { return take("setPwGain", value, v => pwGain = v) }
    function getPwPrfRange() { read("getPwPrfRange"); return pwPrfRange }
    function getPwPrf() { read("getPwPrf"); return pwPrf }
    function setPwPrf(value) { return take("setPwPrf", value, v => pwPrf = v) }
    function getPwDynamicRange() { read("getPwDynamicRange"); return pwDynamicRange }
    function getPwDynamicValue() { read("getPwDynamicValue"); return pwDynamic }
    function setPwDynamicValue(value) { return take("setPwDynamicValue", value, v => pwDynamic = v) }
    function getBaselineRange() { read("getBaselineRange"); return baselineRange }
    function getSweepSpeedValues() { read("getSweepSpeedValues"); return sweepSpeedValues }
    function getSweepSpeed() { read("getSweepSpeed"); return sweepSpeed }
    function setSweepSpeed(value) { return take("setSweepSpeed", value, v => sweepSpeed = v) }
    function getPwAngleValues() { read("getPwAngleValues"); return pwAngleValues }
    function getPwAngle() { read("getPwAngle"); return pwAngle }
    function setPwAngle(value) { return take("setPwAngle", value, v => pwAngle = v) }
    function getCorrectionAngleRange() { read("getCorrectionAngleRange"); return correctionAngleRange }
    function getCorrectionAngle() { read("getCorrectionAngle"); return correctionAngle }
    function setCorrectionAngle(value) { return take("setCorrectionAngle", value, v => correctionAngle = v) }
    function getInvertState() { read("getInvertState"); return invert }
    function setInvertState(on) { return take("setInvertState", on, v => invert = v) }
    function getImageEnhancementValues() { read("getImageEnhancementValues"); return imageEnhancementValues }
    function getImageEnhancement() { read("getImageEnhancement"); return imageEnhancement }
    function setImageEnhancement(value) { return take("setImageEnhancement", value, v => imageEnhancement = v) }
    function getImageEnhancementEnabled() { read("getImageEnhancementEnabled"); return imageEnhancementEnabled }
    function setImageEnhancementEnabled(on) { return take("setImageEnhancementEnabled", on, v => imageEnhancementEnabled = v) }
    function getSpeckleReductionValues() { read("getSpeckleReductionValues"); return speckleReductionValues }
    function getSpeckleReduction() { read("getSpeckleReduction"); return speckleReduction }
    function setSpeckleReduction(value) { return take("setSpeckleReduction", value, v => speckleReduction = v) }
    function getSpeckleReductionEnabled() { read("getSpeckleReductionEnabled"); return speckleReductionEnabled }
    function setSpeckleReductionEnabled(on) { return take("setSpeckleReductionEnabled", on, v => speckleReductionEnabled = v) }
    function getRejectionRange() { read("getRejectionRange"); return rejectionRange }
    function getRejection() { read("getRejection"); return rejection }
    function setRejection(value) { return take("setRejection", value, v => rejection = v) }
    function getSoundVolumeRange() { read("getSoundVolumeRange"); return soundVolumeRange }
    function getSoundVolume() { read("getSoundVolume"); return soundVolume }
    function setSoundVolume(value) { return take("setSoundVolume", value, v => soundVolume = v) }
    function getWallFilterRange() { read("getWallFilterRange"); return wallFilterRange }
    function getWallFilter() { read("getWallFilter"); return wallFilter }
    function setWallFilter(value) { return take("setWallFilter", value, v => wallFilter = v) }
    function getScaleValues() { read("getScaleValues"); return scaleValues }
    function getScaleValue() { read("getScaleValue"); return scale }
    function setScaleValue(value) { return take("setScaleValue", value, v => scale = v) }
    function getLineSelectorPosition() { read("getLineSelectorPosition"); return lineSelectorPosition }
    function presetLineSelectorPosition(x, y, size) {
        return take("presetLineSelectorPosition", x + " " + y + " " + size,
                    v => lineSelectorPosition = ({ x: x, y: y, size: size }))
    }
}
