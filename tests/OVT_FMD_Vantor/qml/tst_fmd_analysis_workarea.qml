import QtQuick
import QtTest
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD work area over the real player's frame: the pointer layer that gives presses to the region
// under the pointer, the B-mode region winning where both lie, the clicks that reach the player where
// none lies, and the limits of the regions and calibration lines.
TestMainWindow {
    id: window

    property var addDocumentWindowComponent: null

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    FmdViewCase {
        id: testCase
        name: "FMD_Analysis_WorkArea"

        // B-mode region 50..110 x 40..80, Doppler region 80..140 x 40..80 in frame pixels, both drawn.
        // A region at rest also answers in its rotation band, 20 to 50 screen pixels (some 4 to 10
        // frame pixels here) around it: the points alone lie farther from the other region.
        function twoRegions() {
            const view = videoView()
            setUpBMode(view)
            view.diameterRoi.visible = true
            view.dopplerEnabled = true
            view.dopplerRoi.setData(Qt.point(110, 60), Qt.point(60, 40), 0)
            view.dopplerRoi.testValidity()
            view.diameterRoi.state = AbstractROI.NORMAL
            view.dopplerRoi.state = AbstractROI.NORMAL
            verify(view.dopplerRoi.visible)
            return view
        }

        // Into the point from beside it: the layer sees a move within itself.
        function hover(area, x, y) {
            mouseMove(area, x + 3, y + 3)
            mouseMove(area, x, y)
        }

        function workAreaOf(view) {
            const area = view.mediaPanel.aWorkAreaVP
            verify(area, "the work area registered itself")
            return area
        }

        function test_handsItsObjectsOver() {
            const view = videoView()
            const area = workAreaOf(view)
            compare(area.rois, [view.diameterRoi, view.dopplerRoi])
            compare(view.mediaPanel.aROI_rectangleVP, view.diameterRoi)
            compare(view.mediaPanel.aROI_rectangleVP_doppler, view.dopplerRoi)
            compare(area.width, 160)
            compare(area.height, 120)
            fuzzyCompare(area.scaleFactor, 1 / (view.mediaPanel.areaScale.xScale * view.mediaPanel.areaZoom.xScale), 1e-9)
            for (const item of [view.diameterRoi, view.dopplerRoi, view.diameterCalibrationLine,
                                view.dopplerXCalibrationLine, view.dopplerYCalibrationLine])
                compare(item.scaleFactor, area.scaleFactor)
        }

        function test_noRegionUnderThePointer() {
            const view = twoRegions()
            const area = workAreaOf(view)
            const clicks = spy(view.player, "leftClicked")
            const bmode = spy(view.diameterRoi, "leftClicked")
            hover(area, 20, 100)
            verify(!view.diameterRoi.enabled)
            verify(!view.dopplerRoi.enabled)
            mouseClick(area, 20, 100)
            compare(clicks.count, 1, "the click reaches the player")
            compare(bmode.count, 0)
        }

        function test_regionUnderThePointerTakesThePress_data() {
            return [
                { tag: "both: the B-mode region", x: 95, y: 60, bmode: true },
                { tag: "the B-mode region alone", x: 55, y: 60, bmode: true },
                { tag: "the Doppler region alone", x: 135, y: 60, bmode: false },
            ]
        }

        function test_regionUnderThePointerTakesThePress(data) {
            const view = twoRegions()
            const area = workAreaOf(view)
            const selected = data.bmode ? view.diameterRoi : view.dopplerRoi
            const other = data.bmode ? view.dopplerRoi : view.diameterRoi
            const clicks = spy(view.player, "leftClicked")
            const selectedClicks = spy(selected, "leftClicked")
            const otherClicks = spy(other, "leftClicked")
            hover(area, data.x, data.y)
            verify(selected.enabled)
            verify(!other.enabled)
            compare(selected.z, 1)
            compare(other.z, 0)
            mouseClick(area, data.x, data.y)
            compare(selectedClicks.count, 1)
            compare(otherClicks.count, 0)
            compare(clicks.count, 0, "the player does not get it")
        }

        // A region being drawn claims every point; the B-mode region at rest still wins over it.
        function test_drawingTheDopplerRegion() {
            const view = twoRegions()
            const area = workAreaOf(view)
            view.dopplerRoi.startCreation()
            hover(area, 20, 100)
            verify(view.dopplerRoi.enabled, "being drawn: selected wherever the pointer is")
            hover(area, 55, 60)
            verify(view.diameterRoi.enabled)
            verify(!view.dopplerRoi.enabled)
        }

        function test_calibrationLimits_data() {
            return [
                { tag: "B-mode 2.9", line: "diameterCalibrationLine", value: 2.9, valid: false },
                { tag: "B-mode 3", line: "diameterCalibrationLine", value: 3, valid: true },
                { tag: "B-mode 100", line: "diameterCalibrationLine", value: 100, valid: true },
                { tag: "B-mode 100.1", line: "diameterCalibrationLine", value: 100.1, valid: false },
                { tag: "Doppler X 30", line: "dopplerXCalibrationLine", value: 30, valid: true },
                { tag: "Doppler X 500.5", line: "dopplerXCalibrationLine", value: 500.5, valid: false },
                { tag: "Doppler Y 0.1", line: "dopplerYCalibrationLine", value: 0.1, valid: true },
                { tag: "Doppler Y 0.09", line: "dopplerYCalibrationLine", value: 0.09, valid: false },
                { tag: "Doppler Y 5", line: "dopplerYCalibrationLine", value: 5, valid: true },
            ]
        }

        function test_calibrationLimits(data) {
            const view = videoView()
            const line = view[data.line]
            line.value = data.value
            compare(line.valid, data.valid)
        }

        function test_linesOfTheWorkArea() {
            const view = videoView()
            const lines = [[view.diameterCalibrationLine, "mm", Qt.Vertical, Qt.AlignRight, "#3399ff"],
                           [view.dopplerXCalibrationLine, "sec", Qt.Horizontal, Qt.AlignBottom, "#00cc66"],
                           [view.dopplerYCalibrationLine, "cm/sec", Qt.Vertical, Qt.AlignBottom | Qt.AlignRight,
                            "#00cc66"]]
            for (const entry of lines) {
                const line = entry[0]
                compare(line.unitString, entry[1])
                compare(line.orientation, entry[2])
                compare(line.linePosition, entry[3])
                compare(String(line.activeColor), entry[4])
                verify(line.showLogicalValue)
            }
            view.dopplerXCalibrationLine.value = 100
            view.dopplerYCalibrationLine.value = 2
            verify(!view.dopplerXCalibrationLine.visible, "with Doppler off no Doppler line is drawn")
            verify(!view.dopplerYCalibrationLine.visible)
            view.dopplerEnabled = true
            verify(view.dopplerXCalibrationLine.visible)
            verify(view.dopplerYCalibrationLine.visible)
        }

        function test_regionSizeLimits() {
            const view = videoView()
            const roi = view.diameterRoi
            compare([roi.minWidth, roi.minHeight, roi.maxWidth, roi.maxHeight], [40, 30, 400, 400])
            const doppler = view.dopplerRoi
            compare([doppler.minWidth, doppler.minHeight, doppler.maxWidth, doppler.maxHeight], [40, 30, 1100, 500])
        }
    }
}
