import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The region and its selector share the 600 x 450 container; pointer positions are in its
    // coordinates.
    Component {
        id: frameComponent
        Item {
            x: 100
            y: 50
            width: 600
            height: 450
            property alias roi: roi
            property alias selector: selector
            OVT_ROI { id: roi }
            ROISelector {
                id: selector
                targetRoi: roi
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ROISelector"

        property Item frame: null

        function init() {
            prepare()
            frame = createTemporaryObject(frameComponent, window)
        }

        function rectOf(r) {
            return [r.x, r.y, r.width, r.height]
        }

        function draw(bx, by, ex, ey) {
            mousePress(frame, bx, by)
            mouseMove(frame, (bx + ex) / 2, (by + ey) / 2, -1, Qt.LeftButton)
            mouseMove(frame, ex, ey, -1, Qt.LeftButton)
            mouseRelease(frame, ex, ey)
        }

        function test_startsEnabledOverTheWholeContainer() {
            const selector = frame.selector
            verify(selector.enabled)
            verify(selector.visible)
            compare([selector.width, selector.height], [600, 450])
        }

        function test_drawingEndsWithinTheLimits_data() {
            return [
                { tag: "too small", begin: [100, 100], end: [110, 110], rect: [100, 100, 40, 30] },
                { tag: "too large", begin: [20, 20], end: [520, 420], rect: [20, 20, 400, 300] },
                { tag: "within the limits", begin: [300, 250], end: [200, 150], rect: [200, 150, 100, 100] },
                { tag: "small near the corner", begin: [585, 435], end: [595, 445], rect: [560, 420, 40, 30] },
                { tag: "pointer beyond the container", begin: [100, 100], end: [-50, -60], rect: [0, 0, 100, 100] },
                { tag: "pointer beyond the far corner", begin: [500, 400], end: [700, 600], rect: [500, 400, 100, 50] }
            ]
        }

        function test_drawingEndsWithinTheLimits(row) {
            const roi = frame.roi
            draw(row.begin[0], row.begin[1], row.end[0], row.end[1])
            compare(rectOf(roi.getRect()), row.rect)
            verify(roi.valid)
            verify(roi.visible)
            verify(!frame.selector.enabled)
            verify(!frame.selector.visible)
        }

        function test_theRegionFollowsThePointerWhileDrawing() {
            const roi = frame.roi
            const changed = createTemporaryObject(spyComponent, window, { target: roi, signalName: "roiChanged" })
            mousePress(frame, 100, 100)
            // A zero-size rect at the pointer: the region hides.
            compare(changed.count, 1)
            compare(rectOf(roi.getRect()), [100, 100, 0, 0])
            verify(!roi.visible)
            mouseMove(frame, 105, 108, -1, Qt.LeftButton)
            compare(rectOf(roi.getRect()), [100, 100, 5, 8])
            verify(roi.visible)
            mouseMove(frame, 90, 95, -1, Qt.LeftButton)
            compare(rectOf(roi.getRect()), [90, 95, 10, 5])
            mouseRelease(frame, 90, 95)
            compare(rectOf(roi.getRect()), [90, 95, 40, 30])
            compare(rectOf(changed.signalArguments[changed.count - 1][0]), [90, 95, 40, 30])
        }

        function test_aClickGivesTheSmallestRegion_data() {
            return [
                { tag: "in the middle", at: [300, 200], rect: [300, 200, 40, 30] },
                { tag: "at the far corner", at: [590, 440], rect: [560, 420, 40, 30] }
            ]
        }

        function test_aClickGivesTheSmallestRegion(row) {
            mouseClick(frame, row.at[0], row.at[1])
            compare(rectOf(frame.roi.getRect()), row.rect)
            verify(!frame.selector.enabled)
        }

        function test_afterDrawingThePointerReachesTheRegion() {
            draw(100, 100, 300, 250)
            compare(rectOf(frame.roi.getRect()), [100, 100, 200, 150])
            // The inside of the region now takes the press and moves it.
            mousePress(frame, 200, 175)
            mouseMove(frame, 230, 195, -1, Qt.LeftButton)
            mouseRelease(frame, 230, 195)
            compare(rectOf(frame.roi.getRect()), [130, 120, 200, 150])
            // Outside the region a press draws nothing.
            mouseClick(frame, 500, 400)
            compare(rectOf(frame.roi.getRect()), [130, 120, 200, 150])
        }

        function test_theHostStartsANewDrawing() {
            draw(100, 100, 300, 250)
            frame.selector.enabled = true
            verify(frame.selector.visible)
            draw(400, 300, 500, 380)
            compare(rectOf(frame.roi.getRect()), [400, 300, 100, 80])
            verify(!frame.selector.enabled)
        }

        function test_finishWithoutADrawingAdjustsTheRegion() {
            frame.roi.setRect(Qt.rect(10, 10, 5, 5))
            frame.selector.finish()
            compare(rectOf(frame.roi.getRect()), [10, 10, 40, 30])
            verify(!frame.selector.enabled)
        }
    }
}
