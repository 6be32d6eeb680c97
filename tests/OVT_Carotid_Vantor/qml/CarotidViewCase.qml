import QtQuick
import QtTest
import OVTTest 1.0

// What the carotid view tests share: a fresh archive with an operator who reads and writes it, a
// stored carotid study made current on the plug-in, and the analysis view made as the host makes it,
// with the stand-in file player unless a case asks for the real one.
OVTTestCase {
    id: viewCase

    readonly property string carotid: CAR.getPluginUUID().toString()
    readonly property string viewUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis.qml"
    property var viewComponent: null
    // QML timers on the test clock; the cases on the real player, whose render loop drives the
    // animations itself, run on real time.
    property bool holdClock: true

    function init() {
        prepare()
        CAR.currentStudyFile = null
        CAR.currentStudy = null
        verify(archiveTest.freshArchive())
        verify(archiveTest.logInOperator(15) > 0)
        if (holdClock)
            testClock.take()
    }

    // A stored study with these media files, current on the plug-in with its first file.
    function currentStudy(files, measurements, patientId) {
        const study = archiveTest.addStudy(carotid, "Carotid_Vantor", patientId === undefined ? -1 : patientId,
                                           files || [])
        verify(study)
        if (measurements !== undefined)
            study.measurements = measurements
        CAR.currentStudy = study
        CAR.currentStudyFile = study.files.length > 0 ? study.files[0] : null
        return study
    }

    function makeView(properties, realPlayer) {
        if (!viewComponent)
            viewComponent = Qt.createComponent(viewUrl)
        compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        const initial = Object.assign({ width: 900, height: 600, processingMode: "ANALYSIS_MODE" }, properties)
        if (!realPlayer)
            initial.filePlayerSource = Qt.resolvedUrl("StandInFilePlayer.qml")
        const view = createTemporaryObject(viewComponent, parent, initial)
        verify(view, "the view is made")
        return view
    }

    // A diameter region and calibration that make the view ready to record.
    function makeReady(view, centre, size) {
        verify(view.diameterRoi, "the work area registered its regions")
        view.diameterCalibrationLine.value = 10
        view.diameterRoi.setData(centre || Qt.point(120, 120), size || Qt.point(120, 160), 0)
        view.diameterRoi.state = 1
        view.diameterRoi.testValidity()
        tryVerify(() => view.recReady, 1000, "the view is ready to record")
    }

    function diameterResult(t, values) {
        return Object.assign({ timestamp: t, diameter: 6.0, unfilteredDiameter: 6.1, imt: 0.6, imtMax: 0.7,
                               imtMin: 0.5, imtStd: 0.05, contourLI: [Qt.point(1, 2), Qt.point(3, 4)],
                               contourMA: [Qt.point(1, 3)], fwCentral: Qt.point(120, 170),
                               nwCentral: Qt.point(120, 70), distensibilityAvailable: false,
                               timeLocalMin: -1, timeLocalMax: -1 }, values || {})
    }

    function dopplerResult(t, values) {
        return Object.assign({ timestamp: t, meanVelPos: 40, meanVelNeg: -10, maxVel: 80, minVel: -20, edVel: 15,
                               pwdContour: [Qt.point(5, 5)], peakPos: [Qt.point(6, 6)], peakNeg: [],
                               peakED: [Qt.point(7, 7)], zeroLine: [Qt.point(0, 50), Qt.point(100, 50)],
                               updateLine: [Qt.point(30, 0), Qt.point(30, 100)], pwdBuffer: [1, 2],
                               pwdExtraBuffer: [3] }, values || {})
    }
}
