import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // An overlay over the player's image the way the views lay one: a work area in frame pixels with a
    // marker on one frame pixel.
    Component {
        id: hostComponent
        Item {
            x: 40
            y: 30
            width: 800
            height: 500
            property alias panel: mediaPanel
            property alias player: player
            property alias workArea: workArea
            property alias marker: marker
            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
                FixedFramePlayer {
                    id: player
                    anchors.fill: parent
                    WorkArea {
                        id: workArea
                        targetPlayer: player
                        Item {
                            id: marker
                            x: 100
                            y: 60
                        }
                    }
                }
            }
        }
    }

    Component {
        id: bareComponent
        Item {
            x: 40
            y: 30
            width: 300
            height: 200
            property alias panel: mediaPanel
            property alias workArea: workArea
            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
                WorkArea {
                    id: workArea
                    width: 100
                    height: 80
                }
            }
        }
    }

    OVTTestCase {
        name: "MediaPanel"

        readonly property real fit: 500 / 480

        function compareNear(actual, expected, message) {
            // The scene graph maps through single-precision matrices.
            verify(Math.abs(actual - expected) < 1e-3, message + ": got " + actual + ", expected " + expected)
        }

        function test_identitiesAndEmptySlotsBeforeAFit() {
            const host = createTemporaryObject(bareComponent, window)
            const panel = host.panel
            compareColor(panel.color, "transparent")
            compare([panel.areaZoom.xScale, panel.areaZoom.yScale, panel.areaScale.xScale, panel.areaScale.yScale],
                    [1, 1, 1, 1])
            compare([panel.areaTranslate.x, panel.areaTranslate.y], [0, 0])
            compare([panel.areaZoom.origin.x, panel.areaZoom.origin.y, panel.areaScale.origin.x, panel.areaScale.origin.y],
                    [0, 0, 0, 0])
            compare(panel.aROI_rectangleVP, null)
            compare(panel.aROI_ellipseVP, null)
            compare(panel.aROI_polygonVP, null)
            compare(panel.aWorkAreaVP, null)
            compare(panel.canvas, null)
            // One unit per screen pixel from the image area's corner.
            const p = host.workArea.mapToItem(host, 25, 35)
            compare([p.x, p.y], [25, 35])
        }

        // p -> p * z * s + t, with the frame point zoomCenter at the centre of the area.
        function test_anOverlayPointStaysOnItsFramePixel_data() {
            return [
                { tag: "fitted", zoom: 1, centre: null },
                { tag: "zoom 2 about the frame centre", zoom: 2, centre: [320, 240] },
                { tag: "zoom 3 off centre", zoom: 3, centre: [120, 400] },
                { tag: "zoom 10 at a corner", zoom: 10, centre: [0, 0] },
                { tag: "zoom 2.5 beyond the frame", zoom: 2.5, centre: [700, -50] }
            ]
        }

        function test_anOverlayPointStaysOnItsFramePixel(row) {
            const host = createTemporaryObject(hostComponent, window)
            const player = host.player
            player.maxZoomFactor = 10
            player.zoomable = true
            player.zoom(row.zoom - 1)
            if (row.centre) {
                player.zoomCenter = Qt.point(row.centre[0], row.centre[1])
                player.updateZoom()
            }
            const c = row.centre || [320, 240]
            const f = fit * row.zoom
            const frame = [[100, 60], [0, 0], [640, 480], [c[0], c[1]]]
            for (let i = 0; i < frame.length; ++i) {
                const p = host.workArea.mapToItem(player.mediaContainerArea, frame[i][0], frame[i][1])
                compareNear(p.x, 400 + (frame[i][0] - c[0]) * f, "x of " + frame[i])
                compareNear(p.y, 250 + (frame[i][1] - c[1]) * f, "y of " + frame[i])
            }
            // The marker, a child in frame pixels, lands on the same screen point.
            const m = host.marker.mapToItem(player.mediaContainerArea, 0, 0)
            compareNear(m.x, 400 + (100 - c[0]) * f, "marker x")
            compareNear(m.y, 250 + (60 - c[1]) * f, "marker y")
            // The display item got the same state.
            compareNear(player.lastUpdate.zoomFactor, row.zoom, "zoom handed on")
            compareNear(player.lastUpdate.scaleFactor, fit, "scale handed on")
            compare(player.lastUpdate.zoomCenter, Qt.point(c[0], c[1]))
        }

        // Under the wheel the frame pixel under the pointer keeps its place on the screen.
        function test_theFramePixelUnderTheWheelStays_data() {
            return [
                { tag: "in", at: [600, 120], wheel: 120 },
                { tag: "in near the left", at: [90, 400], wheel: 360 }
            ]
        }

        function test_theFramePixelUnderTheWheelStays(row) {
            const host = createTemporaryObject(hostComponent, window)
            const player = host.player
            player.maxZoomFactor = 10
            player.zoomable = true
            const under = host.workArea.mapFromItem(player.mediaContainerArea, row.at[0], row.at[1])
            mouseWheel(player, row.at[0], row.at[1], 0, row.wheel)
            verify(host.panel.areaZoom.xScale > 1)
            const p = host.workArea.mapToItem(player.mediaContainerArea, under.x, under.y)
            compareNear(p.x, row.at[0], "x")
            compareNear(p.y, row.at[1], "y")
        }
    }

    OVTTestCase {
        name: "WorkArea"

        function test_theFrameSizeInFramePixels() {
            const host = createTemporaryObject(hostComponent, window)
            const workArea = host.workArea
            compare([workArea.width, workArea.height], [640, 480])
            compare([workArea.pw, workArea.ph], [640, 480])
            compareColor(workArea.color, "transparent")
            compare(workArea.transformOrigin, Item.TopLeft)
            host.player.videoResolution = Qt.size(320, 200)
            compare([workArea.width, workArea.height], [320, 200])
        }

        function test_theDisplayedSizeOfTheTargetMedia() {
            const host = createTemporaryObject(hostComponent, window)
            const workArea = host.workArea
            workArea.targetMedia = host.player.mediaContainerArea
            compare([workArea.pw, workArea.ph], [800, 500])
            host.height = 300
            compare([workArea.pw, workArea.ph], [800, 300])
        }

        function test_withoutATargetMediaItsOwnSize() {
            const host = createTemporaryObject(bareComponent, window)
            compare(host.workArea.targetMedia, null)
            compare([host.workArea.pw, host.workArea.ph], [100, 80])
        }

        // One screen pixel in frame pixels, so that strokes keep their screen width.
        function test_scaleFactorFollowsFitAndZoom() {
            const host = createTemporaryObject(hostComponent, window)
            const player = host.player
            verify(Math.abs(host.workArea.scaleFactor - 480 / 500) < 1e-9)
            player.maxZoomFactor = 10
            player.zoomable = true
            player.zoom(3)
            verify(Math.abs(host.workArea.scaleFactor - 480 / 500 / 4) < 1e-9)
        }
    }
}
