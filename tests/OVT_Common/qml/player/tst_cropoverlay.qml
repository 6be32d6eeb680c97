import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The overlay over a fixed 640 x 480 frame fitted 1:1 into a player of that size, with the state a
    // crop view keeps for it and the host's rectangle. Pointer positions are frame pixels.
    Component {
        id: hostComponent
        Item {
            x: 50
            y: 40
            width: 640
            height: 480
            property rect cropRect: Qt.rect(0, 0, 0, 0)
            readonly property alias overlay: overlay
            readonly property alias dialog: cropDialog
            readonly property alias player: mediaPlayer

            QtObject {
                id: cropDialog
                property bool bCropDefined: false
                property point cropStart: Qt.point(0, 0)
                property point cropEnd: Qt.point(0, 0)
                property string text: "LABEL:"
                function updateCropText(x, y, w, h) {
                    text = [x, y, w, h].join(" ")
                }
            }

            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
            }

            FixedFramePlayer {
                id: mediaPlayer
                anchors.fill: parent
                videoResolution: Qt.size(0, 0)

                CropOverlay {
                    id: overlay
                }
            }
        }
    }

    OVTTestCase {
        name: "CropOverlay"

        property Item host: null
        property var overlay: null
        property var dialog: null

        function init() {
            prepare()
            host = createTemporaryObject(hostComponent, window)
            overlay = host.overlay
            dialog = host.dialog
            host.player.videoResolution = Qt.size(640, 480)
        }

        function crop() {
            const r = findChild(overlay, "cropRectangle")
            return [r.x, r.y, r.width, r.height]
        }

        function draw(x0, y0, x1, y1) {
            mousePress(overlay, x0, y0)
            mouseMove(overlay, (x0 + x1) / 2, (y0 + y1) / 2)
            mouseMove(overlay, x1, y1)
            mouseRelease(overlay, x1, y1)
        }

        // Drags a handle by its centre.
        function dragHandle(name, dx, dy) {
            const handle = findChild(overlay, name)
            const cx = handle.width / 2
            const cy = handle.height / 2
            mousePress(handle, cx, cy)
            mouseMove(handle, cx + dx / 2, cy + dy / 2)
            const moved = findChild(overlay, name)
            mouseMove(moved, cx + dx - (moved.x - handle.x), cy + dy - (moved.y - handle.y))
            mouseRelease(moved, cx + dx - (moved.x - handle.x), cy + dy - (moved.y - handle.y))
        }

        function handlesShown() {
            return findChild(overlay, "topLeftHandle").visible && findChild(overlay, "bottomRightHandle").visible
        }

        function test_frame() {
            compare([overlay.width, overlay.height], [640, 480])
            compareColor(overlay.color, "#22FFFFFF")
            compare(overlay.transform.length, 3)
            compare(crop(), [0, 0, 0, 0])
            verify(!handlesShown())
            compare(dialog.text, "LABEL:")
            // 20 screen pixels at the fitted scale.
            compare(overlay.handleSize, 20)
            host.width = 320
            host.height = 240
            compare(overlay.handleSize, 40)
        }

        function test_drawing_data() {
            return [
                { tag: "inside", from: [100, 80], to: [300, 200], crop: [100, 80, 200, 120] },
                { tag: "past the right and bottom edges", from: [500, 400], to: [700, 560], crop: [500, 400, 140, 80] },
                { tag: "towards the top left", from: [300, 200], to: [100, 50], crop: [300, 200, 1, 1] }
            ]
        }

        function test_drawing(row) {
            draw(row.from[0], row.from[1], row.to[0], row.to[1])
            compare(crop(), row.crop)
            verify(dialog.bCropDefined)
            verify(handlesShown())
            compare(dialog.cropStart, Qt.point(row.crop[0], row.crop[1]))
            compare(dialog.cropEnd, Qt.point(row.crop[0] + row.crop[2], row.crop[1] + row.crop[3]))
            compare(dialog.text, row.crop.join(" "))
        }

        // The shades cover the frame outside the rectangle, the rectangle itself left clear.
        function test_shades() {
            draw(100, 80, 300, 200)
            const cells = []
            for (let i = 0; i < 9; ++i) {
                const shade = findChild(overlay, "shade" + i)
                cells.push([shade.x, shade.y, shade.width, shade.height, shade.visible])
            }
            compare(cells, [[0, 0, 100, 80, true], [100, 0, 200, 80, true], [300, 0, 340, 80, true],
                            [0, 80, 100, 120, true], [100, 80, 200, 120, false], [300, 80, 340, 120, true],
                            [0, 200, 100, 280, true], [100, 200, 200, 280, true], [300, 200, 340, 280, true]])
            compareColor(findChild(overlay, "shade0").color, "#AA000000")
        }

        function test_clickLeavesNoRectangle() {
            draw(100, 80, 300, 200)
            mouseClick(overlay, 400, 300)
            verify(!dialog.bCropDefined)
            verify(!handlesShown())
            compare(crop(), [400, 300, 0, 0])
            compare(dialog.text, "400 300 0 0")
        }

        function test_moving_data() {
            return [
                { tag: "inside the frame", crop: [100, 80, 200, 120], by: [50, 30], to: [150, 110] },
                { tag: "against the left and top edges", crop: [100, 80, 200, 120], by: [-300, -200], to: [0, 0] },
                { tag: "against the right and bottom edges", crop: [100, 80, 200, 120], by: [500, 400], to: [440, 360] },
                { tag: "as wide as the frame", crop: [0, 80, 640, 120], by: [60, 20], to: [0, 100] }
            ]
        }

        function test_moving(row) {
            const c = row.crop
            draw(c[0], c[1], c[0] + c[2], c[1] + c[3])
            compare(crop(), c)
            const gx = c[0] + c[2] / 2
            const gy = c[1] + c[3] / 2
            mousePress(overlay, gx, gy)
            mouseMove(overlay, gx + row.by[0] / 2, gy + row.by[1] / 2)
            mouseMove(overlay, gx + row.by[0], gy + row.by[1])
            mouseRelease(overlay, gx + row.by[0], gy + row.by[1])
            compare(crop(), [row.to[0], row.to[1], c[2], c[3]])
            verify(dialog.bCropDefined)
        }

        // The far corner stops one pixel inside the frame, where drawing reaches its edge.
        function test_bottomRightHandle() {
            draw(100, 80, 300, 200)
            dragHandle("bottomRightHandle", 500, 400)
            compare(crop(), [100, 80, 639 - 100, 479 - 80])
            dragHandle("bottomRightHandle", -700, -700)
            compare(crop(), [100, 80, 1, 1])
            verify(dialog.bCropDefined)
        }

        // Only the top-left handle shrinks the rectangle to nothing, which stays defined.
        function test_topLeftHandle() {
            draw(100, 80, 300, 200)
            dragHandle("topLeftHandle", -300, -300)
            compare(crop(), [0, 0, 300, 200])
            dragHandle("topLeftHandle", 500, 500)
            compare(crop(), [300, 200, 0, 0])
            verify(dialog.bCropDefined)
            verify(handlesShown())
            compare(dialog.cropStart, dialog.cropEnd)
        }

        function test_frameSizeShowsTheHostsRectangle_data() {
            return [
                { tag: "a rectangle", rect: Qt.rect(10, 20, 300, 200), defined: true, crop: [10, 20, 300, 200] },
                { tag: "none", rect: Qt.rect(0, 0, 0, 0), defined: false, crop: [100, 80, 200, 120] },
                { tag: "no height", rect: Qt.rect(10, 20, 300, 0), defined: false, crop: [100, 80, 200, 120] }
            ]
        }

        function test_frameSizeShowsTheHostsRectangle(row) {
            draw(100, 80, 300, 200)
            host.cropRect = row.rect
            const spy = signalSpy.createObject(window, { target: overlay, signalName: "frameSizeTaken" })
            host.player.videoResolution = Qt.size(320, 240)
            compare([overlay.width, overlay.height], [320, 240])
            compare(dialog.bCropDefined, row.defined)
            compare(crop(), row.crop)
            verify(spy.count >= 1)
            spy.destroy()
        }

        property Component signalSpy: Component {
            SignalSpy {}
        }
    }
}
