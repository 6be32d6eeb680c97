import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A 640 x 480 frame in an 800 x 500 image area: the fit scale is 500 / 480 and the frame is
    // letterboxed left and right by (800 - 640 * 500 / 480) / 2.
    Component {
        id: hostComponent
        Item {
            x: 40
            y: 30
            width: 800
            height: 500
            property alias panel: mediaPanel
            property alias player: player
            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
                FixedFramePlayer {
                    id: player
                    anchors.fill: parent
                }
            }
        }
    }

    OVTTestCase {
        name: "BaseMediaPlayer"

        readonly property real fit: 500 / 480
        property Item host: null
        property var player: null
        property var panel: null

        function init() {
            prepare()
            host = createTemporaryObject(hostComponent, window)
            player = host.player
            panel = host.panel
        }

        function zoomFactor() {
            return panel.areaZoom.xScale
        }

        function centre() {
            return [player.zoomCenter.x, player.zoomCenter.y]
        }

        function compareNear(actual, expected, message) {
            verify(Math.abs(actual - expected) < 1e-9, message + ": got " + actual + ", expected " + expected)
        }

        // The frame point under an area point, by the published transforms.
        function framePointAt(ax, ay) {
            const f = panel.areaScale.xScale * panel.areaZoom.xScale
            return Qt.point((ax - panel.areaTranslate.x) / f, (ay - panel.areaTranslate.y) / f)
        }

        function zoomable(max) {
            player.maxZoomFactor = max
            player.zoomable = true
        }

        function test_defaults() {
            compare([player.width, player.height], [800, 500])
            verify(!player.zoomable)
            compare(player.maxZoomFactor, -1)
            compare([player.dragPos.x, player.dragPos.y], [-1, -1])
            verify(!player.settingPanelVisible)
            verify(player.initialized)
        }

        function test_noFitBeforeTheFirstFrame() {
            player.videoResolution = Qt.size(0, 0)
            player.resetZoom()
            const updates = player.updates
            player.updateZoom()
            verify(!player.initialized)
            compare(player.updates, updates)
            // The first frame size fits the frame, centred.
            player.videoResolution = Qt.size(640, 480)
            verify(player.initialized)
            compare(centre(), [320, 240])
            compareNear(panel.areaScale.xScale, fit, "fit scale")
            compareNear(panel.areaScale.yScale, fit, "fit scale y")
            compareNear(panel.areaTranslate.x, (800 - 640 * fit) / 2, "letterbox")
            compareNear(panel.areaTranslate.y, 0, "top")
            compare(player.updates, updates + 1)
            compare(player.lastUpdate.zoomFactor, 1)
            compareNear(player.lastUpdate.scaleFactor, fit, "scale handed on")
        }

        // The frame leaving (a reload) keeps the geometry instead of dividing by nothing.
        function test_aFrameOfNoSizeKeepsTheGeometry() {
            zoomable(10)
            player.zoom(1)
            player.videoResolution = Qt.size(0, 0)
            compareNear(panel.areaScale.xScale, fit, "fit scale")
            verify(isFinite(panel.areaTranslate.x) && isFinite(panel.areaTranslate.y))
            compare(zoomFactor(), 2)
        }

        function test_zoomInSteps_data() {
            return [
                { tag: "maximum 10", max: 10, steps: [1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 10] },
                { tag: "maximum 4", max: 4, steps: [1.1666666666666667, 1.3333333333333335, 1.5, 1.6666666666666667,
                                                    2, 2.3333333333333335, 2.666666666666667, 3, 3.3333333333333335,
                                                    3.666666666666667, 4, 4] }
            ]
        }

        function test_zoomInSteps(row) {
            zoomable(row.max)
            const seen = []
            for (let i = 0; i < row.steps.length; ++i) {
                player.zoomIn()
                seen.push(zoomFactor())
            }
            for (let i = 0; i < row.steps.length; ++i)
                compareNear(seen[i], row.steps[i], "step " + i)
            compare(panel.areaZoom.yScale, zoomFactor())
        }

        function test_zoomOutSteps() {
            zoomable(10)
            player.zoom(3)
            compare(zoomFactor(), 4)
            const seen = []
            for (let i = 0; i < 6; ++i) {
                player.zoomOut()
                seen.push(zoomFactor())
            }
            compare(seen, [3, 2.5, 2, 1.5, 1, 1])
        }

        function test_theWheelSnapsBelowOnePointOhFive_data() {
            return [
                { tag: "1.04 snaps", delta: 32, zoom: 1, snapped: true },
                { tag: "1.06 stays", delta: 48, zoom: 1.06, snapped: false },
                { tag: "out below 1 stays at 1", delta: -120, zoom: 1, snapped: true }
            ]
        }

        function test_theWheelSnapsBelowOnePointOhFive(row) {
            zoomable(10)
            mouseWheel(player, 600, 100, 0, row.delta)
            compareNear(zoomFactor(), row.zoom, "zoom")
            if (row.snapped)
                compare(centre(), [320, 240])
            else
                verify(player.zoomCenter.x > 320 && player.zoomCenter.y < 240)
        }

        // The frame point under the pointer stays there through the wheel and Ctrl+click steps.
        function test_zoomKeepsTheFramePointUnderThePointer_data() {
            return [
                { tag: "wheel in at zoom 1", start: 1, at: [600, 100], wheel: 120 },
                { tag: "wheel in twice as far", start: 2, at: [150, 420], wheel: 240 },
                { tag: "wheel out at zoom 3", start: 3, at: [500, 300], wheel: -120 },
                { tag: "Ctrl+click in", start: 1, at: [200, 120], modifiers: Qt.ControlModifier },
                { tag: "Ctrl+Alt+click out", start: 4, at: [650, 380], modifiers: Qt.ControlModifier | Qt.AltModifier }
            ]
        }

        function test_zoomKeepsTheFramePointUnderThePointer(row) {
            zoomable(10)
            player.zoom(row.start - 1)
            const before = framePointAt(row.at[0], row.at[1])
            const zoomBefore = zoomFactor()
            if (row.wheel)
                mouseWheel(player, row.at[0], row.at[1], 0, row.wheel)
            else
                mouseClick(player, row.at[0], row.at[1], Qt.LeftButton, row.modifiers)
            verify(zoomFactor() !== zoomBefore, "the zoom changed")
            const after = framePointAt(row.at[0], row.at[1])
            compareNear(after.x, before.x, "frame x under the pointer")
            compareNear(after.y, before.y, "frame y under the pointer")
        }

        function test_panAddsTheAreaOffsetOverTheScale_data() {
            return [
                { tag: "right and up", zoom: 2, pan: [30, -20] },
                { tag: "left and down at 5", zoom: 5, pan: [-50, 50] }
            ]
        }

        function test_panAddsTheAreaOffsetOverTheScale(row) {
            zoomable(10)
            player.zoom(row.zoom - 1)
            const c = centre()
            player.pan(row.pan[0], row.pan[1])
            compareNear(player.zoomCenter.x, c[0] + row.pan[0] / (fit * row.zoom), "x")
            compareNear(player.zoomCenter.y, c[1] + row.pan[1] / (fit * row.zoom), "y")
            compare(player.lastUpdate.zoomCenter, player.zoomCenter)
        }

        function test_aRightDragMovesTheFrameWithThePointer() {
            zoomable(10)
            player.zoom(2)
            const grabbed = framePointAt(400, 250)
            mousePress(player, 400, 250, Qt.RightButton)
            compare([player.dragPos.x, player.dragPos.y], [400, 250])
            mouseMove(player, 430, 260, -1, Qt.RightButton)
            mouseMove(player, 450, 280, -1, Qt.RightButton)
            mouseRelease(player, 450, 280, Qt.RightButton)
            compare([player.dragPos.x, player.dragPos.y], [-1, -1])
            const now = framePointAt(450, 280)
            compareNear(now.x, grabbed.x, "frame x under the pointer")
            compareNear(now.y, grabbed.y, "frame y under the pointer")
            // Without a drag the pointer moves nothing.
            const c = centre()
            mouseMove(player, 300, 200)
            compare(centre(), c)
        }

        function test_aPlayerThatIsNotZoomableIgnoresZoomAndDrags() {
            player.maxZoomFactor = 10
            player.zoomIn()
            player.zoom(2)
            player.zoomIn2(100, 100)
            mouseWheel(player, 600, 100, 0, 240)
            mouseClick(player, 600, 100, Qt.LeftButton, Qt.ControlModifier)
            compare(zoomFactor(), 1)
            mousePress(player, 400, 250, Qt.RightButton)
            compare([player.dragPos.x, player.dragPos.y], [-1, -1])
            mouseMove(player, 450, 280, -1, Qt.RightButton)
            mouseRelease(player, 450, 280, Qt.RightButton)
            compare(centre(), [320, 240])
            // A pan moves the centre, and the snap at zoom 1 takes it back.
            player.pan(50, 0)
            compare(centre(), [320, 240])
        }

        function test_theZoomStaysWithinOneAndTheMaximum() {
            zoomable(10)
            player.zoom(-3)
            compare(zoomFactor(), 1)
            player.zoom(40)
            compare(zoomFactor(), 10)
            player.zoomIn()
            compare(zoomFactor(), 10)
        }

        // A maximum below 1 (a player that never set it) leaves the zoom at 1: the snap takes it back.
        function test_aMaximumBelowOneKeepsTheZoomAtOne_data() {
            return [ { tag: "unset", max: -1 }, { tag: "zero", max: 0 } ]
        }

        function test_aMaximumBelowOneKeepsTheZoomAtOne(row) {
            zoomable(row.max)
            player.zoomIn()
            compare(zoomFactor(), 1)
            player.zoom(2)
            compare(zoomFactor(), 1)
            mouseWheel(player, 600, 100, 0, 240)
            compare(zoomFactor(), 1)
        }

        function test_resetZoomFitsAgainAtTheNextUpdate() {
            zoomable(10)
            player.zoom(2)
            player.pan(40, 40)
            player.resetZoom()
            verify(!player.initialized)
            compare(zoomFactor(), 1)
            player.updateZoom()
            verify(player.initialized)
            compare(centre(), [320, 240])
            compareNear(panel.areaTranslate.x, (800 - 640 * fit) / 2, "letterbox")
            compare(player.getOriginalZoomCenter(), Qt.point(320, 240))
        }

        function test_aSizeChangeFitsAgain() {
            zoomable(10)
            player.zoom(1)
            const updates = player.updates
            host.height = 240
            compareNear(panel.areaScale.xScale, 0.5, "fit scale")
            compareNear(panel.areaTranslate.x, (800 - 640 * 0.5 * 2) / 2, "x at zoom 2")
            compareNear(panel.areaTranslate.y, (240 - 480 * 0.5 * 2) / 2, "y at zoom 2")
            verify(player.updates > updates)
        }
    }
}
