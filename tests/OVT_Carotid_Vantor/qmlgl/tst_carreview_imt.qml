import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window
    width: 1400
    height: 900

    CarotidImageReviewCase {
        id: imtCase
        name: "CAR_Review_IMT"

        function shown(view, name) {
            return child(view, name).value
        }

        function test_storedValuesInFixedPoint() {
            const view = openLoaded(imtUrl, storedImt({ meanDiameter: 6.5, meanIMT: 0.6, maxIMT: 0.7254 })).view
            compare(view.diameterDisplay, "6.50")
            compare(child(view, "diameterDisplay").text, "6.50")
            compare(view.imtDisplay, "0.600")
            compare(child(view, "imtDisplay").text, "0.600")
            compare(shown(view, "imtMaxDisplay"), "0.725")
            compare(shown(view, "imtMinDisplay"), "0.510")
            compare(shown(view, "imtStdDisplay"), "0.040")
        }

        function test_missingValuesShowDashes() {
            const view = openLoaded(imtUrl, storedImt({ doppler: true, minIMT: nullValue, meanDiameter: nullValue })).view
            compare(view.diameterDisplay, "-.--")
            compare(shown(view, "imtMinDisplay"), "-.---")
            compare(shown(view, "imtMaxDisplay"), "0.720", "the others show numbers")
            compare(view.imtDisplay, "0.600")
        }

        function test_dopplerOffShowsTheDiameterPartsOnly() {
            const view = openLoaded(imtUrl, storedImt({ doppler: false })).view
            verify(child(view, "diameterSection").visible)
            verify(child(view, "imtSection").visible)
            verify(!child(view, "dopplerSection").visible)
            compare(view.velocityPosDisplay, "-.--", "nothing is loaded for the Doppler section")
            verify(view.guiDiameterRoi.visible)
            verify(view.guiDiameterCalibrationLine.visible)
            verify(!view.guiDopplerRoi.visible)
            verify(!view.guiDopplerXCalibrationLine.visible)
            verify(!view.guiDopplerYCalibrationLine.visible)
        }

        function test_dopplerOnAddsTheVelocitiesAndItsLines() {
            const view = openLoaded(imtUrl, storedImt({ doppler: true })).view
            const section = child(view, "dopplerSection")
            verify(section.visible)
            compare(findChild(section, "sectionTitle").text, "DOPPLER VELOCITY [cm/sec]")
            const values = { velocityPosDisplay: "41.23", velocityNegDisplay: "-9.50", maxVelocityDisplay: "80.00",
                             minVelocityDisplay: "-20.25", edVelocityDisplay: "15.13" }
            for (const name in values)
                compare(shown(view, name), values[name], name)
            verify(view.guiDopplerRoi.visible)
            const x = view.guiDopplerXCalibrationLine
            const y = view.guiDopplerYCalibrationLine
            verify(x.visible && y.visible)
            compare(x.unitString, "sec")
            compare(x.logicalLength, 1)
            compare(x.value, 100)
            compare(y.unitString, "cm/sec")
            compare(y.logicalLength, 50)
            compare(y.value, 2)
            verify(!x.enabled && !y.enabled, "the stored lines are not editable")
        }

        function test_storedRegionsAndLineTakeTheirPlace() {
            const view = openLoaded(imtUrl, storedImt({ doppler: true })).view
            const roi = view.guiDiameterRoi
            compare(roi.roiPosition, Qt.point(200, 120))
            compare(roi.roiWidth, 160)
            const line = view.guiDiameterCalibrationLine
            compare(line.logicalLength, 10)
            compare(line.value, 10, "the stored value, not one from the ends")
            compare(line.unitString, "mm")
            compare(view.guiDopplerRoi.roiPosition, Qt.point(100, 60))
        }

        function test_loadedOnceWhateverTheResizes() {
            const review = openLoaded(imtUrl, storedImt())
            const view = review.view
            view.diameterDisplay = "seen"
            for (let i = 0; i < 3; ++i) {
                review.host.width = 1000 + 50 * i
                review.host.height = 700 + 30 * i
                waitForRendering(view)
                view.pageReady()
            }
            compare(view.diameterDisplay, "seen", "nothing is loaded again")
            verify(!view.modifiedDocument, "loading changes nothing")
        }

        function test_theImageGoesThroughThePlugin() {
            const view = openLoaded(imtUrl, storedImt()).view
            compare(view.player.plugin, CAR)
            compare(String(view.player.source), String(view.currentDocument.files[0].fileUrl()))
            compare(view.workArea.width, 400, "the work area is in frame pixels")
            compare(view.workArea.height, 240)
        }
    }
}
