import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// The plaques page of the carotid setup panel over the work area's real plaque canvas and data
// processor: borders, centre line and plaques restored from a stored plaque document, then the
// page's buttons clicked.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_PlaquesPage"

        function plaqueDocument(plaqueCount, withCentreLine) {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 5)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidPlaque(), 0)
            verify(doc)
            doc.border0 = carotidFixture.polygon([Qt.point(20, 60), Qt.point(120, 60), Qt.point(220, 60)])
            doc.border1 = carotidFixture.polygon([Qt.point(20, 180), Qt.point(120, 180), Qt.point(220, 180)])
            if (withCentreLine !== false)
                doc.centerLine = carotidFixture.polygon([Qt.point(20, 120), Qt.point(220, 120)])
            const plaques = []
            for (let i = 0; i < plaqueCount; ++i) {
                const x = 40 + 60 * i
                plaques.push(carotidFixture.plaque("border_0", 0, 1,
                                                   [Qt.point(x, 60), Qt.point(x + 10, 80), Qt.point(x + 20, 60)],
                                                   { area: 1 + i }))
            }
            doc.plaques = plaques
            doc.calibrationLogicalLength = 10
            doc.setCalibrationLine(Qt.point(10, 10), Qt.point(10, 110))
            doc.calibrationValue = 10
            return doc
        }

        function plaqueView(plaqueCount, withCentreLine) {
            const doc = plaqueDocument(plaqueCount, withCentreLine)
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100, reAnalizeMode: true,
                                    docToReAnalize: doc, docToReAnalizeID: doc.id })
            testClock.advance(60)
            view.player.currentImage = carotidFixture.vesselImage(240, 240, 60, 180)
            view.player.playerInitialized()
            verify(view.isPlaqueAnalysis())
            tryVerify(() => !!findChild(view, "plaquesPage"), 2000, "the plaques page is made")
            const page = findChild(view, "plaquesPage")
            compare(view.singleImagePlaquesControls, page)
            testClock.advance(500)
            waitForItemPolished(page)
            return { view: view, page: page, canvas: view.plaqueCanvas }
        }

        function names(canvas) {
            const found = []
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i) {
                if (String(elements[i].name).startsWith("plaque_"))
                    found.push(elements[i].name)
            }
            return found.sort()
        }

        function plaqueNamed(canvas, name) {
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i) {
                if (elements[i].name === name)
                    return elements[i]
            }
            return null
        }

        function test_threePlaquesDisarmTheButton() {
            const made = plaqueView(3)
            const button = findChild(made.page, "buttonPlaques")
            verify(button.disarmed)
            const count = made.canvas.numElements
            mouseClick(button)
            verify(!made.canvas.drawingPlaque, "nothing starts")
            compare(made.canvas.numElements, count)
        }

        function test_withFewerPlaquesOneStarts() {
            const made = plaqueView(1)
            const button = findChild(made.page, "buttonPlaques")
            verify(!button.disarmed)
            mouseClick(button)
            verify(made.canvas.drawingPlaque)
            verify(plaqueNamed(made.canvas, "plaque_1"), "named after the finished plaques")
        }

        function test_withoutCentreLineNoPlaque() {
            const made = plaqueView(0, false)
            verify(findChild(made.page, "buttonPlaques").disarmed)
        }

        function test_deletingPlaqueZeroRenumbersTheOthers() {
            const made = plaqueView(3)
            const canvas = made.canvas
            const third = plaqueNamed(canvas, "plaque_2")
            canvas.selectedElement = plaqueNamed(canvas, "plaque_0")
            canvas.plaqueSelected = true
            const clear = findChild(made.page, "buttonClearPlaque")
            verify(clear.enabled)
            made.view.plaqueMinDiameter = "stale"
            mouseClick(clear)
            compare(names(canvas), ["plaque_0", "plaque_1"])
            compare(third.name, "plaque_1", "the last moved down one index")
            compare(canvas.numPlacche, 2)
            verify(made.view.plaqueMinDiameter !== "stale", "recomputed")
        }

        function test_bordersAskFirstWhenPlaquesExist_data() {
            return [
                { tag: "No keeps them", button: "cancelButton", plaques: 2 },
                { tag: "Yes starts again", button: "okButton", plaques: 0 },
            ]
        }

        function test_bordersAskFirstWhenPlaquesExist(data) {
            const made = plaqueView(2)
            mouseClick(findChild(made.page, "buttonBorders"))
            const dialog = findChild(made.page, "cancelBorderDialog")
            tryCompare(dialog, "visible", true)
            compare(dialog.title, "Delete the borders")
            compare(dialog.text, "Redrawing the borders will result in deleting also the plaques.<br>"
                                 + "Are you sure you want to proceed?")
            const button = findChild(dialog.contentItem, data.button)
            tryVerify(() => button && button.visible)
            mouseClick(button)
            tryCompare(dialog, "visible", false)
            compare(made.canvas.numPlacche, data.plaques)
            compare(made.canvas.drawingBorder0, data.plaques === 0)
            if (data.plaques === 0) {
                compare(made.canvas.centerLine, null)
                compare(made.canvas.bordo0.name, "border_0", "the first border in tracing")
            }
        }

        function test_bordersWithoutPlaquesStartAtOnce() {
            const made = plaqueView(0)
            mouseClick(findChild(made.page, "buttonBorders"))
            verify(!findChild(made.page, "cancelBorderDialog").visible)
            verify(made.canvas.drawingBorder0)
            compare(made.canvas.centerLine, null)
        }

        function test_noResultsWithOneBorder() {
            const made = plaqueView(0, false)
            made.canvas.reset()
            made.canvas.bordo0 = made.canvas.createSpline()
            made.view.plaqueMinDiameter = "kept"
            made.page.performComputation()
            compare(made.view.plaqueMinDiameter, "kept")
        }

        // The diameters are in mm: a new length recomputes them, a line moved whole keeps them.
        function test_aCalibrationChangeRecomputesTheDiameters() {
            const made = plaqueView(1)
            const view = made.view
            const before = view.plaqueMinDiameter
            verify(before !== "-.--", "computed on the restored elements")
            const line = view.diameterCalibrationLine
            view.plaqueMinDiameter = "moved"
            line.setFromPoints(Qt.point(30, 10), Qt.point(30, 110))
            compare(view.plaqueMinDiameter, "moved", "moving the whole line computes nothing")
            verify(findChild(view, "vantorSetupPanel").setCalibrationLength(20))
            compare(line.logicalLength, 20)
            verify(view.plaqueMinDiameter !== "moved")
            fuzzyCompare(Number(view.plaqueMinDiameter), Number(before) * 2, 0.02)
        }

        // Without a plaque the engine's linear stenosis is negative.
        function test_aNegativeStenosisShowsNoValue() {
            const made = plaqueView(0)
            made.view.plaqueLinearStenosis = "12.0"
            made.view.plaqueAreaStenosis = "20.0"
            made.page.performComputation()
            compare(made.view.plaqueLinearStenosis, "-.-")
            compare(made.view.plaqueAreaStenosis, "-.-")
            verify(made.view.plaqueMinDiameter !== "-.--", "the diameters are still given")
        }

        function test_selectingABorderBlanksThePlaqueValues() {
            const made = plaqueView(1)
            const canvas = made.canvas
            canvas.selectedElement = plaqueNamed(canvas, "plaque_0")
            compare(made.view.plaqueNumber, "0")
            canvas.selectedElement = canvas.bordo0
            compare(made.view.plaqueNumber, "")
            compare(made.view.plaqueArea, "-.-")
            compare(made.view.plaqueSkewness, "-.--")
        }
    }
}
