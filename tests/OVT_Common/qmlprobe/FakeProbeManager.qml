import QtQuick

// A probe manager as the panel reaches it, without a probe: the test sets the probe's answers, hands
// in images with deliver(), and reads the operations the panel asked for in `calls`.
QtObject {
    id: fake

    property string probeName: ""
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
    function getProbeName() { return probeName }
    function getProbeInfos() { return probeInfos }
    function getRealDepthValue() { return realDepth }
    function getRealCalibrationValue() { return realCalibration }
    function isPWMode() { return pwMode }
    function getDepthValue() { return depthSetting }
    function setDepthValue(value) { record("setDepthValue " + value); return true }
    function getGainRange() { return gainRange }
    function getGainValue() { return gain }
    function getPowerRange() { return powerRange }
    function getPowerValue() { return power }
    function getFrequencyValue() { return frequency }
    function getDynamicValue() { return dynamic }
    function getFocusValues() { return focusValues }
    function getFocusPointIndex() { return focusIndex }
    function getZeroOfYScale() { return zeroOfYScale }
    function toPixel(x, y) { record("toPixel " + x + " " + y); return pixelOfDepth }
    function getNumFocusPoints() { return focalZones.length }
    function getFocalZoneInfo(i) { return { focusPoint: focalZones[i], start: 0, end: 0 } }
    function getNumActiveFocusPoints() { return activeFocusPoints }
}
