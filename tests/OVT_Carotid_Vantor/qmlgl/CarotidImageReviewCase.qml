import QtQuick
import QtTest
import "../qml"

// What the reviews of the single-image documents share: a still image as the study's media file, IMT
// and Plaque documents stored on it and read anew from the archive as the study views read one, and
// the view loaded in the stand-in review host as the host loads it. On the real player, whose render
// loop runs on real time.
CarotidViewCase {
    id: imageCase

    holdClock: false

    readonly property string imtUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Review_IMT.qml"
    readonly property string plaqueUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Review_Plaque.qml"
    property Component hostComponent: Qt.createComponent("../qml/StandInReviewHost.qml")
    // Written once per test file.
    property string imagePath: ""
    readonly property real nullValue: 3.4028234663852886e+38

    property Component pictureComponent: Component {
        // 400 x 240: the vessel between y = 100 and y = 140.
        Rectangle {
            width: 400
            height: 240
            color: "#404040"
            Rectangle { y: 100; width: 400; height: 40; color: "#101010" }
        }
    }

    function image() {
        if (imagePath !== "")
            return imagePath
        const picture = createTemporaryObject(pictureComponent, parent)
        const file = viewFixtures.fileUrl("review.png").replace("file://", "")
        let saved = false
        picture.grabToImage(function(result) { saved = result.saveToFile(file) })
        tryVerify(() => saved, 30000, "the picture is written")
        imagePath = file
        return file
    }

    function patientStudy(withPatient) {
        const patient = withPatient ? archiveTest.addPatient("Ada", "Vance", "", "1960-05-01", "F") : -1
        if (withPatient)
            verify(patient > 0, "the patient is stored")
        return currentStudy([image()], 0, patient)
    }

    // The document saved with its values, then read anew from the archive.
    function readBack(study, doc) {
        verify(doc.save(), "the document is stored")
        const loaded = archiveTest.loadStudy(study.id)
        verify(loaded)
        const stored = loaded.documents.find(d => d.id === doc.id)
        verify(stored, "the stored document is listed")
        verify(stored.load(stored.id), "the stored document reads")
        return stored
    }

    function storedImt(options) {
        const o = Object.assign({ doppler: false, patient: false, meanDiameter: 6.5, meanIMT: 0.6, maxIMT: 0.72,
                                  minIMT: 0.51, stdDevIMT: 0.04 }, options || {})
        const study = patientStudy(o.patient)
        const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidIMT(), 0)
        verify(doc, "the document is made")
        doc.meanDiameter = o.meanDiameter
        doc.meanIMT = o.meanIMT
        doc.maxIMT = o.maxIMT
        doc.minIMT = o.minIMT
        doc.stdDevIMT = o.stdDevIMT
        doc.meanPosVel = 41.234
        doc.meanNegVel = -9.5
        doc.maxVel = 80
        doc.minVel = -20.25
        doc.edVel = 15.125
        doc.dopplerEnabled = o.doppler
        doc.roiDiameter = carotidFixture.rectExt(200, 120, 160, 100)
        doc.roiDoppler = carotidFixture.rectExt(100, 60, 80, 40)
        doc.setDiameterCalibrationLine(Qt.point(380, 20), Qt.point(380, 120))
        doc.diameter_CalibrationLogicalLength = 10
        doc.diameter_CalibrationValue = 10
        doc.dopplerX_CalibrationLineP0 = Qt.point(20, 220)
        doc.dopplerX_CalibrationLineP1 = Qt.point(120, 220)
        doc.dopplerX_CalibrationLogicalLength = 1
        doc.dopplerX_CalibrationValue = 100
        doc.dopplerY_CalibrationLineP0 = Qt.point(390, 130)
        doc.dopplerY_CalibrationLineP1 = Qt.point(390, 230)
        doc.dopplerY_CalibrationLogicalLength = 50
        doc.dopplerY_CalibrationValue = 2
        return readBack(study, doc)
    }

    // Walls along y = 100 and y = 140 from x = 50 to x = 350; each plaque a bump into the lumen.
    function plaqueOn(border, x0, x1, measures) {
        const y = border === "border_0" ? 100 : 140
        const depth = border === "border_0" ? 110 : 130
        return carotidFixture.plaque(border, x0 - 50, x1 - 50,
                                     [Qt.point(x0, y), Qt.point((x0 + x1) / 2, depth), Qt.point(x1, y)], measures)
    }

    function storedPlaque(options) {
        const o = Object.assign({ plaques: 2, stenosi: 12.34, stenosiCirc: 23.45, black: 12, white: 200,
                                  patient: false }, options || {})
        const study = patientStudy(o.patient)
        const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidPlaque(), 0)
        verify(doc, "the document is made")
        doc.setCalibrationLine(Qt.point(20, 20), Qt.point(20, 120))
        doc.calibrationLogicalLength = 10
        doc.calibrationValue = 10
        doc.border0 = carotidFixture.polygon([Qt.point(50, 100), Qt.point(200, 100), Qt.point(350, 100)])
        doc.border1 = carotidFixture.polygon([Qt.point(50, 140), Qt.point(200, 140), Qt.point(350, 140)])
        doc.centerLine = carotidFixture.polygon([Qt.point(50, 120), Qt.point(200, 120), Qt.point(350, 120)])
        const plaques = [plaqueOn("border_0", 80, 140, { area: 1.25, perimeter: 13.5, mean: 101.25, stddev: 7.75,
                                                          skewness: 0.125, kurtosis: 2.5 }),
                         plaqueOn("border_1", 220, 300, { area: 2.5, perimeter: 17.25, mean: 88.5, stddev: 4.5,
                                                           skewness: -0.5, kurtosis: 3.25 })]
        doc.plaques = plaques.slice(0, o.plaques)
        doc.minDiam = 3.456
        doc.maxDiam = 4.004
        doc.stenosi = o.stenosi
        doc.stenosiCirc = o.stenosiCirc
        doc.blackValue = o.black
        doc.whiteValue = o.white
        return readBack(study, doc)
    }

    function openReview(url, doc, hostProperties) {
        const host = createTemporaryObject(hostComponent, parent,
                                           Object.assign({ width: 1200, height: 800 }, hostProperties || {}))
        verify(host, hostComponent.errorString())
        CAR.currentReviewDocId = doc.id
        const view = host.load(url, doc, doc.study)
        verify(view, "the review is made: " + host.reviewLoader.status)
        waitForRendering(view)
        return { host: host, view: view }
    }

    // The review once its image is shown and the document loaded into it.
    function openLoaded(url, doc, hostProperties) {
        const review = openReview(url, doc, hostProperties)
        tryVerify(() => review.view.bLoadedDocument, 20000, "the document is loaded into the view")
        return review
    }

    function child(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function press(item) {
        mouseMove(item, item.width / 2, item.height / 2)
        mouseClick(item, item.width / 2, item.height / 2)
    }

    // A condition that waits on popup transitions.
    function settle(condition, message) {
        tryVerify(condition, 10000, message)
    }

    function cleanup() {
        CAR.currentReviewDocId = -1
    }
}
