import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: elementComponent
        GraphicalElement {}
    }

    CarotidViewCase {
        name: "CAR_Analysis_MediaPanel"

        function workAreaOf(view) {
            const area = view.mediaPanel.aWorkAreaVP
            verify(area, "the work area registered itself")
            return area
        }

        function test_limitsComeFromTheEngine() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            const area = workAreaOf(view)
            compare(area.width, 240)
            compare(area.height, 240)
            compare(view.mediaPanel.aROI_rectangleVP, view.diameterRoi)
            compare(view.mediaPanel.aROI_rectangleVP_doppler, view.dopplerRoi)
            compare(area.rois, [view.diameterRoi, view.dopplerRoi])
            const checks = [
                [view.diameterRoi.minWidth, CAR.diameterRoiMinWidth, 40], [view.diameterRoi.minHeight, CAR.diameterRoiMinHeight, 30],
                [view.diameterRoi.maxWidth, CAR.diameterRoiMaxWidth, 400], [view.diameterRoi.maxHeight, CAR.diameterRoiMaxHeight, 400],
                [view.dopplerRoi.minWidth, CAR.dopplerRoiMinWidth, 40], [view.dopplerRoi.minHeight, CAR.dopplerRoiMinHeight, 30],
                [view.dopplerRoi.maxWidth, CAR.dopplerRoiMaxWidth, 1100], [view.dopplerRoi.maxHeight, CAR.dopplerRoiMaxHeight, 500],
                [view.diameterCalibrationLine.minValue, CAR.diameterCalibrationMin, 1],
                [view.diameterCalibrationLine.maxValue, CAR.diameterCalibrationMax, 100],
                [view.dopplerXCalibrationLine.minValue, CAR.dopplerCalibrationXMin, 30],
                [view.dopplerXCalibrationLine.maxValue, CAR.dopplerCalibrationXMax, 500],
                [view.dopplerYCalibrationLine.minValue, CAR.dopplerCalibrationYMin, 0.1],
                [view.dopplerYCalibrationLine.maxValue, CAR.dopplerCalibrationYMax, 5],
            ]
            for (let i = 0; i < checks.length; ++i) {
                compare(checks[i][0], checks[i][1], "limit " + i)
                compare(checks[i][0], checks[i][2], "limit " + i)
            }
            compare(view.dopplerRoi.rotationEnabled, false)
            compare(view.diameterRoi.rotationEnabled, true)
            compare(view.diameterCalibrationLine.unitString, "mm")
            compare(view.dopplerXCalibrationLine.unitString, "sec")
            compare(view.dopplerYCalibrationLine.unitString, "cm/sec")
            compareColor(view.diameterRoi.modificationColor, "#00FFFF")
            compareColor(view.dopplerRoi.defaultColor, "#008000")
            verify(!view.dopplerXCalibrationLine.enabled, "the Doppler lines follow the Doppler switch")
            view.dopplerEnabled = true
            verify(view.dopplerXCalibrationLine.enabled && view.dopplerYCalibrationLine.enabled)
        }

        function test_hoverRouting_data() {
            return [
                { tag: "over both: the diameter region", x: 100, y: 100, diameter: true, doppler: false },
                { tag: "over the Doppler region only", x: 205, y: 205, diameter: false, doppler: true },
                { tag: "over neither", x: 10, y: 230, diameter: false, doppler: false },
            ]
        }

        function test_hoverRouting(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            view.dopplerEnabled = true
            view.diameterRoi.setData(Qt.point(100, 100), Qt.point(100, 100), 0)
            view.dopplerRoi.setData(Qt.point(150, 150), Qt.point(120, 120), 0)
            view.diameterRoi.state = AbstractROI.NORMAL
            view.dopplerRoi.state = AbstractROI.NORMAL
            const area = workAreaOf(view)
            mouseMove(area, data.x + 3, data.y + 3)
            mouseMove(area, data.x, data.y)
            compare(view.diameterRoi.enabled, data.diameter)
            compare(view.dopplerRoi.enabled, data.doppler)
            compare(view.diameterRoi.z, data.diameter ? 1 : 0)
            compare(view.dopplerRoi.z, data.doppler ? 1 : 0)
        }

        function test_aPressLeavesKeyboardModeOutsidePlaque_data() {
            return [ { tag: "Stiffness and IMT", mode: 0, keyboardAfter: false },
                     { tag: "Plaque: the canvas takes the mouse", mode: 2, keyboardAfter: true } ]
        }

        function test_aPressLeavesKeyboardModeOutsidePlaque(data) {
            currentStudy([], data.mode)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            const area = workAreaOf(view)
            const router = findChild(area, "hoverRouter")
            compare(router.hoverEnabled, data.mode !== 2)
            window.keyboardActive = true
            mousePress(area, 50, 50)
            mouseRelease(area, 50, 50)
            compare(window.keyboardActive, data.keyboardAfter)
        }

        function test_abortPlaqueCreationDropsThePlaqueBeingTraced() {
            currentStudy([], 2)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            const canvas = view.mediaPanel.canvas
            verify(canvas.visible)
            const names = ["border_0", "border_1", "plaque_0", "plaque_1", "plaque_2"]
            for (let i = 0; i < names.length; ++i)
                canvas.addElement(elementComponent.createObject(null, { name: names[i] }))
            canvas.numPlacche = 2
            canvas.drawingPlaque = true
            verify(view.plaque_plaqueCreation && view.objectCreationMode)
            canvas.abortPlaqueCreation()
            const left = []
            for (let j = 0; j < canvas.numElements; ++j)
                left.push(canvas.getGraphicalElement(j).name)
            compare(left, ["border_0", "border_1", "plaque_0", "plaque_1"])
            compare(canvas.drawingPlaque, false)
            verify(!view.objectCreationMode)
            canvas.reset()
            compare(canvas.numElements, 0)
            compare(canvas.numPlacche, 0)
        }

        function test_theDiameterLineMarksTheRegionModified() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            makeReady(view)
            view.diameterRoi.modified = false
            view.diameterCalibrationLine.logicalLength = 7
            compare(view.diameterRoi.modified, true)
        }

        function test_theLabelShowsWhileTheRegionIsEdited() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            makeReady(view)
            verify(view.roi_text)
            const area = workAreaOf(view)
            mouseMove(area, 2, 238)
            mouseMove(area, 3, 238)
            compare(view.roi_text.visible, false)
            mouseMove(area, 120, 120)
            mouseMove(area, 121, 121)
            compare(view.roi_text.visible, true, "hovered")
        }
    }
}
