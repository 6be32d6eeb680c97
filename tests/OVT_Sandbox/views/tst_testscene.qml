import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

TestMainWindow {
    id: window

    Component {
        id: sceneComponent
        TestScene { x: 10; y: 10 }
    }

    OVTTestCase {
        name: "TestScene"

        function rectOf(r) {
            return [r.x, r.y, r.width, r.height]
        }

        function test_oneRegionAtTheTopLeftOfTheFrame() {
            const scene = createTemporaryObject(sceneComponent, window)
            compare([scene.width, scene.height], [1000, 800])
            const frame = findChild(scene, "frame")
            compare(rectOf(frame), [100, 100, 800, 600])
            compare(frame.border.width, 1)
            compareColor(frame.border.color, "black")
            compare(frame.children.length, 1)
            const roi = frame.children[0]
            compare(roi, findChild(scene, "roi"))
            compare(roi.container, frame)
            compare(rectOf(roi.getRect()), [0, 0, 200, 200])
            verify(roi.visible)
            verify(roi.valid)
        }

        // The pointer positions are in the frame's coordinates; the region starts at (0, 0, 200, 200).
        function test_theRegionNeverLeavesTheFrame_data() {
            return [
                { tag: "moved past the bottom-right", px: 100, py: 100, dx: 900, dy: 900, rect: [600, 400, 200, 200] },
                { tag: "moved past the top-left", px: 100, py: 100, dx: -300, dy: -300, rect: [0, 0, 200, 200] },
                { tag: "corner pulled past the frame", px: 201, py: 201, dx: 900, dy: 900, rect: [0, 0, 400, 300] },
                { tag: "top edge pulled above the frame", px: 100, py: -1, dx: 0, dy: -100, rect: [0, 0, 200, 200] }
            ]
        }

        function test_theRegionNeverLeavesTheFrame(row) {
            const scene = createTemporaryObject(sceneComponent, window)
            const frame = findChild(scene, "frame")
            const roi = findChild(scene, "roi")
            mousePress(frame, row.px, row.py)
            for (let i = 1; i <= 3; ++i)
                mouseMove(frame, row.px + row.dx * i / 3, row.py + row.dy * i / 3, -1, Qt.LeftButton)
            mouseRelease(frame, row.px + row.dx, row.py + row.dy)
            compare(rectOf(roi.getRect()), row.rect)
        }
    }
}
