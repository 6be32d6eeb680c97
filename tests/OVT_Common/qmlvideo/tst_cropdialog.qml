import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The crop view on a page stack of its host, playing a 160 x 120 test video on the real player, with
// the last crop read from the archive of the tests' own.
TestMainWindow {
    id: window

    property string video: ""

    // The host: its page stack, its rectangles and the content margins the view reads.
    Component {
        id: hostComponent
        Item {
            x: 10
            y: 10
            width: 900
            height: 700
            property rect cropRect: Qt.rect(0, 0, 0, 0)
            property rect cropRect_n: Qt.rect(0, 0, 0, 0)
            property size image_size: Qt.size(0, 0)
            property int cTopMargin: 20
            property int cBottomMargin: 20
            readonly property alias stack: stack

            function openCrop(source) {
                return stack.push(cropComponent, { fileUrl: source }, StackView.Immediate)
            }

            StackView {
                id: stack
                anchors.fill: parent
                initialItem: Item {
                    objectName: "hostPage"
                }
            }

            Component {
                id: cropComponent
                CropDialog {}
            }
        }
    }

    OVTTestCase {
        name: "CropDialog"

        function initTestCase() {
            video = viewFixtures.makeTestVideo("crop.mp4", 2)
            verify(video !== "")
        }

        function init() {
            prepare()
            settingsManager.deleteLastImageCropInfos()
        }

        function open(host) {
            const view = host.openCrop(video)
            verify(view)
            tryCompare(view.player, "videoResolution", Qt.size(160, 120), 30000)
            return view
        }

        function part(view, name) {
            return findChild(view, name)
        }

        function crop(view) {
            const r = findChild(view.overlay, "cropRectangle")
            return [r.x, r.y, r.width, r.height]
        }

        // Pointer positions are whole screen pixels: in frame pixels they land within a screen pixel.
        function compareNear(actual, expected, message) {
            for (let i = 0; i < expected.length; ++i)
                verify(Math.abs(actual[i] - expected[i]) < 0.5, (message || "") + " got " + actual + ", expected " + expected)
        }

        function test_layout() {
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            compare(part(view, "topRow").height, ovtGS.scTopHeight)
            compareColor(part(view, "topRow").color, ovtGS.scTopColor)
            compare(part(view, "bottomRow").height, ovtGS.scBottomHeight)
            compareColor(part(view, "content").color, ovtGS.scContentColor)
            const panel = part(view, "mediaPanel")
            const origin = panel.mapToItem(view, 0, 0)
            compare(origin.x, 50)
            compare(origin.y, ovtGS.scTopHeight + host.cTopMargin)
            compare(view.width - origin.x - panel.width, 50)
            compare(part(view, "title").text, "Crop Source")
            const back = part(view, "backButton")
            compare([back.width, back.height, back.margin], [30, 30, 2])
            compare(back.imageSource, "qrc:/OVT_Common/images/previous.png")
            compareColor(back.colorNormal, "#777")
            compare(part(view, "imageSizeText").text, "160x120")
            compare(part(view, "cropText").text, "LABEL:")
            verify(!view.player.zoomable)
            compare(part(view, "cancelButton").tooltipText, "Cancel")
            compare(part(view, "selectButton").tooltipText, "Select crop area")
            compare(part(view, "selectButton").imageSource, "qrc:/OVT_Common/images/ok.png")
            compare([view.overlay.width, view.overlay.height], [160, 120])
        }

        function test_cropText_data() {
            return [
                { tag: "whole", values: [12, 40, 600, 420], text: "Crop area: (12, 40, 600, 420)" },
                { tag: "halves up", values: [1.5, 2.5, 3.49, 0.5], text: "Crop area: (2, 3, 3, 1)" }
            ]
        }

        function test_cropText(row) {
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            view.updateCropText(row.values[0], row.values[1], row.values[2], row.values[3])
            compare(part(view, "cropText").text, row.text)
        }

        // Drawn on the frame by the mouse, in frame pixels whatever the frame's scale on screen.
        function test_selectStoresTheRectangle() {
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            const overlay = view.overlay
            mousePress(overlay, 20, 10)
            mouseMove(overlay, 60, 50)
            mouseMove(overlay, 100, 70.5)
            mouseRelease(overlay, 100, 70.5)
            verify(view.bCropDefined)
            const c = crop(view)
            compareNear(c, [20, 10, 80, 60.5])
            compare(part(view, "cropText").text, "Crop area: (" + c.map((v) => Math.round(v)).join(", ") + ")")
            mouseClick(part(view, "selectButton"))
            compare(host.stack.depth, 1)
            compare(host.cropRect, Qt.rect(c[0], c[1], c[2], c[3]), "in frame pixels, fractions kept")
            compare(host.cropRect_n, Qt.rect(c[0] / 160, c[1] / 120, c[2] / 160, c[3] / 120))
            compare(host.image_size, Qt.size(160, 120))
        }

        // The top-left handle may shrink the rectangle to nothing, and Select keeps that.
        function test_selectKeepsAnEmptyRectangle() {
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            const overlay = view.overlay
            mousePress(overlay, 20, 10)
            mouseMove(overlay, 60, 40)
            mouseRelease(overlay, 60, 40)
            const handle = findChild(overlay, "topLeftHandle")
            mousePress(handle, handle.width / 2, handle.height / 2)
            mouseMove(overlay, 90, 90)
            mouseMove(overlay, 150, 110)
            mouseRelease(overlay, 150, 110)
            const c = crop(view)
            compareNear(c, [60, 40, 0, 0])
            compare([c[2], c[3]], [0, 0])
            verify(view.bCropDefined)
            mouseClick(part(view, "selectButton"))
            compare(host.cropRect, Qt.rect(c[0], c[1], 0, 0))
            compare(host.image_size, Qt.size(160, 120))
        }

        function test_selectWithoutRectangleKeepsTheHosts() {
            const host = createTemporaryObject(hostComponent, window)
            host.cropRect_n = Qt.rect(0.5, 0.5, 0.1, 0.1)
            const view = open(host)
            verify(!view.bCropDefined)
            mouseClick(part(view, "selectButton"))
            compare(host.stack.depth, 1)
            compare(host.cropRect, Qt.rect(0, 0, 0, 0))
            compare(host.cropRect_n, Qt.rect(0.5, 0.5, 0.1, 0.1))
            compare(host.image_size, Qt.size(0, 0))
        }

        function test_cancelEmptiesTheHostsRectangles() {
            const host = createTemporaryObject(hostComponent, window)
            host.cropRect = Qt.rect(1, 2, 30, 40)
            host.cropRect_n = Qt.rect(0.1, 0.1, 0.2, 0.2)
            const view = open(host)
            mouseClick(part(view, "cancelButton"))
            compare(host.stack.depth, 1)
            compare(host.cropRect, Qt.rect(0, 0, 0, 0))
            compare(host.cropRect_n, Qt.rect(0, 0, 0, 0))
        }

        function test_backKeepsTheHostsRectangles() {
            const host = createTemporaryObject(hostComponent, window)
            host.cropRect = Qt.rect(1, 2, 30, 40)
            const view = open(host)
            mouseClick(part(view, "backButton"))
            compare(host.stack.depth, 1)
            compare(host.cropRect, Qt.rect(1, 2, 30, 40))
        }

        function test_hostsRectangleIsShown() {
            settingsManager.saveLastImageCropInfos(Qt.size(160, 120), Qt.rect(5, 5, 10, 10))
            const host = createTemporaryObject(hostComponent, window)
            host.cropRect = Qt.rect(12, 14, 100, 80)
            const view = open(host)
            tryCompare(view, "bCropDefined", true)
            compare(crop(view), [12, 14, 100, 80])
            compare(part(view, "cropText").text, "Crop area: (12, 14, 100, 80)")
        }

        // The archive's last crop only for a frame of its size.
        function test_lastCropRestored_data() {
            return [
                { tag: "same size", size: Qt.size(160, 120), crop: [10, 20, 50, 40], defined: true },
                { tag: "another size", size: Qt.size(320, 240), crop: [0, 0, 0, 0], defined: false },
                { tag: "nothing stored", size: null, crop: [0, 0, 0, 0], defined: false }
            ]
        }

        function test_lastCropRestored(row) {
            if (row.size)
                settingsManager.saveLastImageCropInfos(row.size, Qt.rect(10, 20, 50, 40))
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            compare(crop(view), row.crop)
            compare(view.bCropDefined, row.defined)
            compare(view.cropStart, Qt.point(row.crop[0], row.crop[1]))
            compare(view.cropEnd, Qt.point(row.crop[0] + row.crop[2], row.crop[1] + row.crop[3]))
            compare(host.cropRect, Qt.rect(0, 0, 0, 0), "the view stores nothing itself")
        }

        // The overlay's reaction to the new frame size may come after the restore: it then asks for it
        // again, so the restored crop stays defined in either order.
        function test_restoredCropStaysDefinedInEitherOrder() {
            settingsManager.saveLastImageCropInfos(Qt.size(160, 120), Qt.rect(10, 20, 50, 40))
            const host = createTemporaryObject(hostComponent, window)
            const view = open(host)
            verify(view.bCropDefined)
            view.restoreLastCrop()
            view.overlay.takeFrameSize()
            verify(view.bCropDefined)
            compare(crop(view), [10, 20, 50, 40])
            view.overlay.takeFrameSize()
            view.restoreLastCrop()
            verify(view.bCropDefined)
        }
    }
}
