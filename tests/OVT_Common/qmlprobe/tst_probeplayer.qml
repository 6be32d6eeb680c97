import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    // The player in an 800 x 500 media panel: a 640 x 480 frame fits at 500 / 480.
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
                ProbePlayer {
                    id: player
                    anchors.fill: parent
                }
            }
        }
    }

    Component {
        id: pluginComponent
        CountingPlugin {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ProbePlayer"

        readonly property real fit: 500 / 480
        property Item host: null
        property var player: null
        property var panel: null
        property int clock: 0

        function init() {
            prepare()
            host = createTemporaryObject(hostComponent, window)
            player = host.player
            panel = host.panel
            clock = 0
        }

        function part(name) {
            return findChild(player, name)
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function present(width, height, index) {
            player.setAndProcessImage(probeTest.frame(width, height, index))
        }

        // A frame one period of 25 frames per second after the last, on the processor's held clock.
        function presentOnTime() {
            clock += 40
            probeTest.setClock(clock)
            present(64, 48, clock)
        }

        function framePointAt(ax, ay) {
            const f = panel.areaScale.xScale * panel.areaZoom.xScale
            return Qt.point((ax - panel.areaTranslate.x) / f, (ay - panel.areaTranslate.y) / f)
        }

        function compareNear(actual, expected, message) {
            verify(Math.abs(actual - expected) < 1e-6, message + ": got " + actual + ", expected " + expected)
        }

        function test_defaults() {
            compareColor(player.color, "#22AAAA")
            compare(player.maxZoomFactor, 10)
            verify(!player.zoomable)
            compare(part("process").kbitRate, 1200)
            compare(player.processor, part("process"))
            compare(player.buttonDim, 20)
            compare(player.zoomDim, 28)
            verify(player.borderOnButton)
            compareColor(player.colorOn, ovtGS.menuItemColorOn)
            compareColor(player.colorOff, ovtGS.menuItemColorOff)
            compare(player.focusGroups, [part("videoSettings_Button")])
            compare(player.mediaContainerArea, part("imageContainer"))
            compare(player.imageAreaLoader, part("utilityLoader"))
            compare(player.effect, part("imagePlayer"))
            compare([player.videoResolution.width, player.videoResolution.height], [-1, -1])
            compare(player.realPosition, 0)
            compare(player.durationSeconds, 10)
            verify(!player.recording)
            compare(player.visibleArea, undefined)
            compare(player.scaleImageButton, 1.2)
            verify(player.showZoomControl)
            verify(!player.mouseAreaEnabled)
            compareColor(part("imageContainer").color, "#111111")
            compare(part("controls").height, 20)
        }

        // Each image goes once through the processor to the plug-in, which draws into it; the drawn
        // image is shown, full size and as a preview. An image without pixels reaches nothing.
        function test_everyImageOnceThroughTheProcessorToThePlugin() {
            const plugin = createTemporaryObject(pluginComponent, window)
            player.plugin = plugin
            compare(player.plugin, plugin)
            const times = spy(part("process"), "frameTimeChanged")
            for (let i = 1; i <= 3; ++i) {
                present(320, 240, i)
                compare(plugin.frames, i, "synchronously, before the call returns")
                compare(times.count, i)
            }
            compare(plugin.lastSize, Qt.size(320, 240))
            const shown = player.getImage()
            compare(probeTest.imageSize(shown), Qt.size(320, 240))
            compare(probeTest.pixel(shown, 1, 1), "#ff0000")
            compare(probeTest.pixel(shown, 10, 10), probeTest.pixel(probeTest.frame(320, 240, 3), 10, 10))
            compare(probeTest.imageSize(player.getImagePreview()), Qt.size(100, 75))

            player.setAndProcessImage(probeTest.frame(0, 0, 4))
            compare(plugin.frames, 3)
            compare(probeTest.imageSize(player.getImage()), Qt.size(0, 0))
        }

        // Every size the shown frame takes is announced, the first included (the probe's start-up
        // picture may have the live frames' size); the overlay loader and the fit follow it.
        function test_overlayLoaderFollowsTheFrameSize() {
            const loader = part("utilityLoader")
            const sizes = spy(player, "videoResolutionChanged")
            present(640, 480, 0)
            compare(sizes.count, 1)
            compare([loader.width, loader.height], [640, 480])
            compare([loader.x, loader.y], [0, 0])
            compareNear(panel.areaScale.xScale, fit, "the fit")
            compareNear(panel.areaTranslate.x, (800 - 640 * fit) / 2, "centred")
            const image = part("imagePlayer")
            compare(image.zoomFactor, 1)
            compareNear(image.scaleFactor, fit, "the image item's fit")
            compare([image.zoomCenter.x, image.zoomCenter.y], [320, 240])
            present(640, 480, 1)
            compare(sizes.count, 1, "the same size again")
            present(640, 608, 2)
            compare(sizes.count, 2)
            compare([loader.width, loader.height], [640, 608])
            compareNear(panel.areaScale.xScale, 500 / 608, "fitted again")
        }

        function test_mouse_data() {
            return [
                { tag: "wheel notch", zoomable: true, start: 1, action: "wheel", zoom: 1.15, left: 0, right: 0 },
                { tag: "wheel back", zoomable: true, start: 2, action: "wheelBack", zoom: 1.85, left: 0, right: 0 },
                { tag: "control click", zoomable: true, start: 1, action: "control", zoom: 1.5, left: 0, right: 0 },
                { tag: "control click above 3", zoomable: true, start: 3, action: "control", zoom: 4, left: 0, right: 0 },
                { tag: "control and alt click", zoomable: true, start: 2, action: "controlAlt", zoom: 1.5, left: 0, right: 0 },
                { tag: "control and shift click", zoomable: true, start: 2, action: "controlShift", zoom: 2, left: 1, right: 0 },
                { tag: "plain click", zoomable: true, start: 1, action: "left", zoom: 1, left: 1, right: 0 },
                { tag: "right click", zoomable: true, start: 2, action: "right", zoom: 2, left: 0, right: 1 },
                { tag: "middle click", zoomable: true, start: 2, action: "middle", zoom: 2, left: 0, right: 0 },
                { tag: "frozen: wheel", zoomable: false, start: 1, action: "wheel", zoom: 1, left: 0, right: 0 },
                { tag: "frozen: control click", zoomable: false, start: 1, action: "control", zoom: 1, left: 0, right: 0 },
                { tag: "frozen: control and alt click", zoomable: false, start: 1, action: "controlAlt", zoom: 1, left: 0, right: 0 },
                { tag: "frozen: right click", zoomable: false, start: 1, action: "right", zoom: 1, left: 0, right: 1 }
            ]
        }

        // Clicks and the wheel about the pointer at (600, 300) of the area: the frame point under it
        // stays in place while the zoom changes.
        function test_mouse(row) {
            present(640, 480, 0)
            player.zoomable = true
            player.zoom(row.start - 1)
            player.zoomable = row.zoomable
            const area = part("mediaPlayerMouseArea")
            const lefts = spy(player, "leftClicked")
            const rights = spy(player, "rightClicked")
            const before = framePointAt(600, 300)
            switch (row.action) {
            case "wheel": mouseWheel(area, 600, 300, 0, 120); break
            case "wheelBack": mouseWheel(area, 600, 300, 0, -120); break
            case "control": mouseClick(area, 600, 300, Qt.LeftButton, Qt.ControlModifier); break
            case "controlAlt": mouseClick(area, 600, 300, Qt.LeftButton, Qt.ControlModifier | Qt.AltModifier); break
            case "controlShift": mouseClick(area, 600, 300, Qt.LeftButton, Qt.ControlModifier | Qt.ShiftModifier); break
            case "left": mouseClick(area, 600, 300, Qt.LeftButton); break
            case "right": mouseClick(area, 600, 300, Qt.RightButton); break
            case "middle": mouseClick(area, 600, 300, Qt.MiddleButton); break
            }
            compareNear(panel.areaZoom.xScale, row.zoom, "zoom")
            compare(lefts.count, row.left)
            compare(rights.count, row.right)
            const after = framePointAt(600, 300)
            if (row.zoom >= 1.05) {
                compareNear(after.x, before.x, "frame point x under the pointer")
                compareNear(after.y, before.y, "frame point y under the pointer")
            }
            compare(player.dragPos.x, -1, "a click ends its drag")
        }

        // A right-button drag moves the frame with the pointer; the vertical part waits for the next
        // horizontal move. Frozen, it moves nothing.
        function test_rightDragPans_data() {
            return [
                { tag: "scanning", zoomable: true },
                { tag: "frozen", zoomable: false }
            ]
        }

        function test_rightDragPans(row) {
            present(640, 480, 0)
            player.zoomable = true
            player.zoom(1)
            player.zoomable = row.zoomable
            const area = part("mediaPlayerMouseArea")
            const start = Qt.point(player.zoomCenter.x, player.zoomCenter.y)
            const f = fit * 2
            mousePress(area, 400, 250, Qt.RightButton)
            mouseMove(area, 400, 280, -1, Qt.RightButton)
            compare([player.zoomCenter.x, player.zoomCenter.y], [start.x, start.y], "only a horizontal move drags")
            mouseMove(area, 430, 280, -1, Qt.RightButton)
            mouseRelease(area, 430, 280, Qt.RightButton)
            if (row.zoomable) {
                compareNear(player.zoomCenter.x, start.x - 30 / f, "x follows the pointer")
                compareNear(player.zoomCenter.y, start.y - 30 / f, "y with it")
            } else {
                compare([player.zoomCenter.x, player.zoomCenter.y], [start.x, start.y])
            }
            compare(player.dragPos.x, -1)
            // After the release a hovering pointer moves nothing.
            const held = Qt.point(player.zoomCenter.x, player.zoomCenter.y)
            mouseMove(area, 500, 300)
            compare([player.zoomCenter.x, player.zoomCenter.y], [held.x, held.y])
        }

        function test_settingsButtonOnlyShowsThePanel() {
            const button = part("videoSettings_Button")
            compare([button.width, button.height], [20, 20])
            mouseClick(button)
            verify(player.settingPanelVisible)
            mouseClick(button)
            verify(player.settingPanelVisible, "a second click leaves it open")
        }

        function test_frameRateReachesTheProcessor() {
            const process = part("process")
            player.videoFps = 30
            compare(process.frameRate, 30)
            player.videoFps = undefined
            compare(process.frameRate, 0)
        }

        // The frame as the window shows it (the tests draw with the software renderer, where a shader
        // effect draws nothing), and brightness and contrast change that picture only: the plug-in's
        // frame and getImage() keep the pixels. Grey 114 moved by 0.5 and stretched by 0.7 about the
        // middle shows as 246.
        function test_brightnessAndContrastOnlyChangeTheShownPicture() {
            // The middle of the player in the window (an item's own grab is cut at its place in its parent).
            const middle = player.mapToItem(null, player.width / 2, player.height / 2)
            const shown = () => grabImage(window).pixel(middle.x, middle.y)
            present(64, 48, 2)
            tryVerify(() => Qt.colorEqual(shown(), "#727272"), 5000, "the frame shown")
            player.effect.brightness = 0.5
            player.effect.contrast = -0.3
            tryVerify(() => Qt.colorEqual(shown(), "#f6f6f6"), 5000, "the frame adjusted")
            compare(probeTest.pixel(player.getImage(), 10, 10), probeTest.pixel(probeTest.frame(64, 48, 2), 10, 10))
            player.effect.brightness = 0
            player.effect.contrast = 0
            tryVerify(() => Qt.colorEqual(shown(), "#727272"), 5000, "the frame as it is")
        }

        function test_pauseChangesNothing() {
            present(64, 48, 0)
            const shown = player.getImage()
            player.pause()
            compare(probeTest.pixel(player.getImage(), 10, 10), probeTest.pixel(shown, 10, 10))
            verify(!player.recording)
        }

        // Ready after completion, recording, paused (the time holds), recording again, stopped (the file
        // closed): every frame recorded is in the file. After the stop nothing is recorded until
        // initialize() makes the player ready again.
        function test_recordingStates() {
            const plugin = createTemporaryObject(pluginComponent, window)
            player.plugin = plugin
            player.videoFps = 25
            probeTest.setClock(0)
            probeTest.holdClock(player.processor)
            const file = viewFixtures.fileUrl("states.mp4")
            player.outputFile = file

            for (let i = 0; i < 5; ++i)
                presentOnTime()
            compare(player.realPosition, 0, "ready: nothing recorded")
            verify(!viewFixtures.fileExists(file))

            player.recording = true
            for (let i = 0; i < 10; ++i)
                presentOnTime()
            compareNear(player.realPosition, 0.4, "recording")

            player.recording = false
            for (let i = 0; i < 5; ++i)
                presentOnTime()
            compareNear(player.realPosition, 0.4, "paused: the time holds")

            player.recording = true
            for (let i = 0; i < 5; ++i)
                presentOnTime()
            compareNear(player.realPosition, 0.6, "recording again")

            player.stopRecording()
            verify(!player.recording)
            verify(!part("process").recording)
            compare(viewFixtures.videoFrames(file), 15)
            compare(plugin.frames, 25, "the plug-in got every frame")

            player.recording = true
            presentOnTime()
            const held = player.realPosition
            presentOnTime()
            presentOnTime()
            compare(player.realPosition, held, "stopped: the clock of a recording stands")
            player.recording = false
            compare(viewFixtures.videoFrames(file), 15)

            player.initialize()
            const second = viewFixtures.fileUrl("states-again.mp4")
            player.outputFile = second
            player.recording = true
            for (let i = 0; i < 4; ++i)
                presentOnTime()
            player.stopRecording()
            compare(viewFixtures.videoFrames(second), 4)
            compare(viewFixtures.videoFrames(file), 15)
        }

        // A recorder that cannot write ends its recording and the player says so once; `recording`
        // stays the host's, and the plug-in keeps getting frames.
        function test_recorderFailureIsSignalled() {
            const plugin = createTemporaryObject(pluginComponent, window)
            player.plugin = plugin
            player.videoFps = 25
            probeTest.setClock(0)
            probeTest.holdClock(player.processor)
            const failures = spy(player, "recordingFailed")
            const file = viewFixtures.fileUrl("no-such-folder/failed.mp4")
            player.outputFile = file
            player.recording = true
            ignoreWarning(new RegExp("ProbeProcessor: the recording to .*no-such-folder/failed.mp4\" failed and has ended"))
            presentOnTime()
            presentOnTime()
            compare(failures.count, 1)
            verify(failures.signalArguments[0][0].endsWith("/no-such-folder/failed.mp4"), failures.signalArguments[0][0])
            verify(player.recording, "the host's switch")
            verify(!part("process").recording)
            compare(plugin.frames, 2)
        }
    }
}
