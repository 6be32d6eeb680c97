import QtQuick
import QtTest
import OVTTest 1.0

// What the FMD screen tests share: a fresh archive with an operator who reads and writes it, an FMD
// study of a ten-second test video made current on the plug-in, and the analysis view made as the main
// window makes it, on a stored video or a lavfi grabber, with a calibrated B-mode set-up.
OVTTestCase {
    id: viewCase

    property string tenSeconds: ""
    property var study: null
    // The device of the last grabber announcement.
    property var device: null
    readonly property var viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")

    // At the end of each init(), for what a test file resets of its own.
    signal prepared()

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            viewCase.device = devices.length > 0 ? devices[devices.length - 1] : null
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Stands in for the alert sound.
    Component {
        id: soundComponent
        QtObject {
            function play() {
            }
        }
    }

    function initTestCase() {
        compare(viewComponent.status, Component.Ready, viewComponent.errorString())
    }

    function init() {
        prepare()
        verify(archiveTest.freshArchive())
        verify(archiveTest.logInOperator(15) > 0)
        FMD.enableDoppler = false
        if (tenSeconds === "")
            tenSeconds = archiveTest.writeVideo("ten.mp4", 250)
        verify(tenSeconds !== "", "the test video is written")
        prepared()
    }

    function cleanup() {
        if (testClock.taken)
            testClock.release()
        FMD.currentStudyFile = null
        FMD.currentStudy = null
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, viewCase, { target: target, signalName: signalName })
    }

    function useStudy(mediaFile) {
        study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [mediaFile || tenSeconds])
        verify(study, "the study is stored")
        FMD.currentStudy = study
        FMD.currentStudyFile = study.files[0]
        return study
    }

    // The view as the main window loads it, its start-up timer fired; with keepClock the test clock
    // stays taken.
    function makeView(properties, keepClock) {
        if (!testClock.taken)
            testClock.take()
        const view = createTemporaryObject(viewComponent, viewCase.parent,
                                           Object.assign({ width: 1300, height: 760 }, properties))
        verify(view, "the view is made")
        testClock.advance(60)
        if (!keepClock)
            testClock.release()
        return view
    }

    function videoView(properties) {
        useStudy()
        const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" },
                                            properties || {}))
        // The start-up load ends with a seek to the start, which may come after the pause.
        const seeks = spy(view.player, "seeked")
        tryCompare(view.player, "durationSeconds", 10, 30000)
        tryCompare(view.player, "isPaused", true, 30000)
        tryCompare(seeks, "count", 1, 30000)
        tryVerify(function() { return view.player.videoResolution.width === 160 }, 30000)
        return view
    }

    function grabberView() {
        useStudy()
        GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source",
                                        graph: "testsrc=size=160x120:rate=25", fps: 25 }])
        verify(device, "the grabber is announced")
        const view = makeView({ sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE", grabberDevice: device })
        view.alertSound = createTemporaryObject(soundComponent, viewCase)
        tryVerify(function() { return view.player.isLiveSource && view.player.videoFps > 0 }, 30000,
                  "the grabber's frames come")
        return view
    }

    // A calibrated line and a region inside the 160 x 120 frame.
    function setUpBMode(view) {
        tryVerify(function() { return view.diameterCalibrationLine && view.diameterRoi })
        view.diameterCalibrationLine.setValue(10)
        view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
        view.diameterRoi.testValidity()
        verify(view.bmodeValid)
    }

    function diameterResult(t, diameter) {
        return { "timestamp": t, "currDiameter": diameter, "meanDiameter": diameter,
                 "contour1": [Qt.point(10, 20), Qt.point(11, 21)], "contour2": [Qt.point(10, 60), Qt.point(11, 61)],
                 "nwCentral": 0, "fwCentral": 0 }
    }

    // Scripted frames of a stored video from 5 s on.
    function recordFrames(view, count) {
        view.dataCollecting = true
        for (let i = 0; i < count; ++i)
            FMD.diameterReady(diameterResult(5 + i * 0.04, 4 + i * 0.01))
        view.dataCollecting = false
    }

    function part(view, name) {
        const item = findChild(view, name)
        verify(item, name)
        return item
    }

    // A dialog's Yes ("okButton") or No ("cancelButton"), once shown.
    function dialogButton(dialog, name) {
        const item = findChild(dialog.contentItem, name)
        tryVerify(function() { return item && item.visible })
        return item
    }

    function answer(dialog, yes) {
        tryCompare(dialog, "opened", true)
        mouseClick(dialogButton(dialog, yes ? "okButton" : "cancelButton"))
        tryCompare(dialog, "visible", false)
    }
}
