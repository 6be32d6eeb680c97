import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    // The panel as an analysis view embeds it: initialize() from the host's completion handler.
    Component {
        id: panelComponent
        ProbePanel {
            property string kind: ""
            property bool initializeAtCompletion: true
            x: 10
            y: 10
            width: 1200
            height: 700
            Component.onCompleted: {
                if (initializeAtCompletion)
                    initialize(kind)
            }
        }
    }

    Component {
        id: managerComponent
        FakeProbeManager {}
    }

    Component {
        id: wifiComponent
        FakeWifiManager {
            connectedToProbe: true
        }
    }

    Component {
        id: pluginComponent
        CountingPlugin {}
    }

    // A control page as the panel reaches one.
    Component {
        id: pageComponent
        Item {
            property int spinBoxDepthValue: -1
            property string depthValue: ""
            property bool initialized: false
            property int initCalls: 0
            property var focusGroups: []
            function initControls() {
                ++initCalls
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ProbePanel"

        property var manager: null
        property var wifi: null

        function init() {
            prepare()
            manager = createTemporaryObject(managerComponent, window)
            wifi = createTemporaryObject(wifiComponent, window)
        }

        function makePanel(kind, properties) {
            manager.probeName = kind
            const initial = Object.assign({ probeManager: manager, wifiManager: wifi, kind: kind }, properties || {})
            const panel = createTemporaryObject(panelComponent, window, initial)
            verify(panel)
            // The columns are placed at the next frame: clicks wait for them.
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            return panel
        }

        function part(panel, name) {
            return findChild(panel, name)
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function test_defaults() {
            const panel = makePanel("")
            verify(panel.bInitialized)
            compare(manager.calls, ["initialize "])
            verify(!panel.isScan)
            verify(!panel.isPWMode)
            verify(!panel.isPWTelemed)
            compare(panel.pwGraphHeight, 0)
            compare(panel.depthValue, 0)
            compare(panel.calibrationValue, 0)
            compare(panel.availableProbeModels, ["Clarius", "MPRO-L40S", "Curve5.0MHz"])
            compare(panel.mediaPanel, part(panel, "mediaPanel"))
            compare(panel.mediaController, part(panel, "mediaPlayer"))
            compare(panel.areaLoader, part(panel, "utilityLoader"))
            compare(panel.mediaPanel.aROI_rectangleVP_doppler, null)
            verify(panel.mediaController.clip)
            compare(part(panel, "probeInfos").text, "NO PROBE CONNECTED")
            for (const label of ["labelPower", "labelDepth", "labelGain", "labelFrequency", "labelDynamic", "labelFocus"])
                compare(part(panel, label).text, "--", label)
            verify(!part(panel, "leftColumn").enabled, "until a probe is loaded")
            compare(part(panel, "leftColumn").width, 200)
            compare(part(panel, "rightColumn").width, 200)
            compare(panel.mediaPanel.width, 1200 - 400 - 20)
            compareColor(part(panel, "mainItem").color, "#000")
            verify(part(panel, "presetsButton").enabled)
            compare(panel.presetInterface, part(panel, "presetInterface"))
            verify(!panel.presetInterface.visible)
        }

        function test_kindFromTheProbeName_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", clarius: true, telemed: false, interson: false, button: "Connect" },
                { tag: "Telemed", kind: "TELEMED", clarius: false, telemed: true, interson: false, button: "Scan" },
                { tag: "Interson", kind: "INTERSON", clarius: false, telemed: false, interson: true, button: "Scan" },
                { tag: "no name", kind: "", clarius: false, telemed: false, interson: false, button: "Scan" },
                { tag: "lower case", kind: "clarius", clarius: false, telemed: false, interson: false, button: "Scan" }
            ]
        }

        // initialize() from the host's completion handler runs before the panel's own detection.
        function test_kindFromTheProbeName(row) {
            const panel = makePanel(row.kind)
            compare(manager.calls, ["initialize " + row.kind])
            compare(panel.isClarius, row.clarius)
            compare(panel.isTelemed, row.telemed)
            compare(panel.isInterson, row.interson)
            compare(part(panel, "scanButton").text, row.button)
            compare(part(panel, "ipBox").visible, row.clarius)
            compare(part(panel, "portBox").visible, row.clarius)
            compare(part(panel, "parameterGrid").visible, !row.clarius)
            compare(part(panel, "pageNavigation").visible, !row.clarius)
            compare(wifi.count("isConnectedToProbe"), row.clarius ? 1 : 0)
        }

        // The probe test view initializes the panel once it is complete: the kind is found then.
        function test_initializeAfterCompletionFindsTheKind() {
            const panel = makePanel("CLARIUS", { initializeAtCompletion: false })
            verify(!panel.isClarius)
            compare(manager.calls, [])
            panel.initialize("")
            verify(panel.isClarius)
            compare(part(panel, "scanButton").text, "Connect")
            compare(wifi.count("isConnectedToProbe"), 1)
        }

        function test_initializeOnceUntilReleased() {
            const panel = makePanel("")
            panel.initialize("CLARIUS")
            compare(manager.calls, ["initialize "])
            panel.release()
            verify(!panel.bInitialized)
            compare(manager.calls, ["initialize ", "release"])
            panel.initialize("")
            verify(panel.bInitialized)
            compare(manager.calls, ["initialize ", "release", "initialize "])
        }

        function test_destroyingThePanelReleasesTheProbe() {
            const panel = makePanel("")
            panel.destroy()
            tryVerify(function() { return manager.count("release") === 1 })
        }

        // Every image change goes once, synchronously, through the player and its processor to the
        // plug-in; refreshFrame() while frozen hands the image on show on again.
        function test_everyImageChangeOnceToThePlugin() {
            const panel = makePanel("")
            const plugin = createTemporaryObject(pluginComponent, window)
            panel.plugin = plugin
            compare(panel.mediaController.plugin, plugin)
            for (let i = 1; i <= 5; ++i) {
                manager.deliver(probeTest.frame(640, 480, i))
                compare(plugin.frames, i, "frame " + i)
            }
            verify(!manager.isScanOn)
            panel.refreshFrame()
            compare(plugin.frames, 6)
            compare(plugin.lastSize, Qt.size(640, 480))
            const stored = panel.storeImage()
            compare(probeTest.imageSize(stored), Qt.size(640, 480))
            compare(probeTest.pixel(stored, 1, 1), "#ff0000", "the plug-in's overlay")
            compare(probeTest.pixel(stored, 100, 100), probeTest.pixel(probeTest.frame(640, 480, 5), 100, 100))
        }

        function test_startAndStopProbe() {
            const panel = makePanel("")
            const player = panel.mediaController
            const button = part(panel, "scanButton")
            panel.startProbe()
            compare(manager.calls, ["initialize ", "scan"])
            compare(button.text, "Freeze")
            verify(panel.isScan)
            verify(player.zoomable)
            verify(player.isPlaying())
            panel.startProbe()
            compare(manager.count("scan"), 1, "scanning already")
            panel.stopProbe()
            compare(manager.calls, ["initialize ", "scan", "freeze"])
            compare(button.text, "Scan")
            verify(!panel.isScan)
            verify(!player.zoomable)
            verify(!player.isPlaying())
            panel.stopProbe()
            compare(manager.count("freeze"), 1, "frozen already")
        }

        function test_scanButtonSendsOnlyAChosenDepth_data() {
            return [
                { tag: "no control page", page: false, depth: -1, calls: ["scan"] },
                { tag: "no depth chosen", page: true, depth: -1, calls: ["scan"] },
                { tag: "depth chosen", page: true, depth: 40, calls: ["scan", "setDepthValue 40"] }
            ]
        }

        // Scan with no depth chosen on control page 1 leaves the probe its depth.
        function test_scanButtonSendsOnlyAChosenDepth(row) {
            const panel = makePanel("")
            if (row.page) {
                const page = createTemporaryObject(pageComponent, window, { spinBoxDepthValue: row.depth })
                part(panel, "pagesContainer").pages = [page]
            }
            manager.calls = []
            const button = part(panel, "scanButton")
            mouseClick(button)
            compare(manager.calls, row.calls)
            compare(button.text, "Freeze")
            verify(panel.mediaController.zoomable)
            mouseClick(button)
            compare(manager.calls, row.calls.concat(["freeze"]))
            compare(button.text, "Scan")
            verify(!panel.mediaController.zoomable)
        }

        function test_scanStateFromTheProbe() {
            const panel = makePanel("")
            const button = part(panel, "scanButton")
            manager.reportScanning(true)
            compare(button.text, "Freeze")
            verify(panel.mediaController.zoomable)
            manager.reportScanning(false)
            compare(button.text, "Scan")
            verify(!panel.mediaController.zoomable)
        }

        function test_scanButtonDisabledWhileRecordingAndScanning() {
            const panel = makePanel("")
            const button = part(panel, "scanButton")
            panel.recording = true
            verify(button.enabled, "recording while frozen")
            panel.startProbe()
            verify(!button.enabled)
            panel.stopProbe()
            verify(button.enabled)
            panel.startProbe()
            panel.recording = false
            verify(button.enabled)
        }

        function test_modeChanged_data() {
            return [
                { tag: "Clarius, Doppler", kind: "CLARIUS", pw: true, before: 0, height: 128 },
                { tag: "Clarius, B mode", kind: "CLARIUS", pw: false, before: 128, height: 0 },
                { tag: "Telemed, Doppler", kind: "TELEMED", pw: true, before: 0, height: 512 },
                { tag: "Telemed, B mode", kind: "TELEMED", pw: false, before: 512, height: 0 },
                { tag: "other kind, Doppler", kind: "INTERSON", pw: true, before: 7, height: 7 },
                { tag: "other kind, B mode", kind: "INTERSON", pw: false, before: 7, height: 0 }
            ]
        }

        function test_modeChanged(row) {
            const panel = makePanel(row.kind)
            panel.depthValue = 33
            panel.pwGraphHeight = row.before
            manager.pwMode = row.pw
            manager.modeChanged()
            compare(panel.depthValue, 0)
            compare(panel.isPWMode, row.pw)
            compare(panel.isPWTelemed, row.pw && row.kind === "TELEMED")
            compare(panel.pwGraphHeight, row.height)
        }

        // A mode change shows 0 first, then the depth the probe reports.
        function test_depthChangedWritesThreeDecimals() {
            const panel = makePanel("")
            const page = createTemporaryObject(pageComponent, window)
            part(panel, "pagesContainer").pages = [page]
            panel.depthValue = 5
            const depths = []
            panel.depthValueChanged.connect(function() { depths.push(panel.depthValue) })
            manager.modeChanged()
            manager.realDepth = 38.12345
            manager.depthChanged()
            compare(depths, [0, 38.12345])
            compare(part(panel, "labelDepth").text, "38.123")
            compare(page.depthValue, "38.123")
            manager.realDepth = 40
            manager.depthChanged()
            compare(part(panel, "labelDepth").text, "40.000")
        }

        function test_calibrationChanged() {
            const panel = makePanel("")
            manager.calibrationChanged()
            compare(panel.calibrationValue, 12.5)
        }

        function test_parameterLabels() {
            const panel = makePanel("")
            manager.probeSettingChanged()
            compare(part(panel, "labelDepth").text, "40")
            compare(part(panel, "labelGain").text, "25")
            compare(part(panel, "labelPower").text, "75")
            compare(part(panel, "labelFrequency").text, "7.5")
            compare(part(panel, "labelDynamic").text, "60")
            compare(part(panel, "labelFocus").text, "20")
            // A focus index outside the values and a range without extent keep their labels.
            manager.focusIndex = 3
            manager.gainRange = ({})
            manager.gain = 80
            manager.power = 0
            manager.probeSettingChanged()
            compare(part(panel, "labelFocus").text, "20")
            compare(part(panel, "labelGain").text, "25")
            compare(part(panel, "labelPower").text, "100")
        }

        function test_probeLoaded() {
            const panel = makePanel("")
            const page = createTemporaryObject(pageComponent, window)
            part(panel, "pagesContainer").pages = [page]
            manager.videoFps = 0
            panel.mediaController.videoFps = 12
            manager.videoFps = 30
            manager.probeLoaded()
            compare(panel.mediaController.videoFps, 30)
            compare(panel.videoFps, 30)
            verify(part(panel, "leftColumn").enabled)
            compare(page.initCalls, 1)
            compare(part(panel, "depthScale").startY, 48, "the raw zero of the Y scale")
            compare(part(panel, "probeInfos").text, manager.probeInfos)
        }

        function test_frameRateReachesThePlayer() {
            const panel = makePanel("")
            manager.videoFps = 30
            compare(panel.mediaController.videoFps, 30)
            compare(panel.mediaController.processor.frameRate, 30)
            compare(part(panel, "probeInfos").text, manager.probeInfos)
        }

        // The ruler's start at once; its end and focus marks 500 ms after the last of several calls,
        // once.
        function test_depthRulerSettlesOnceAfterHalfASecond() {
            testClock.take()
            const panel = makePanel("")
            const ruler = part(panel, "depthScale")
            manager.deliver(probeTest.frame(640, 480, 0))
            manager.deliver(probeTest.frame(640, 480, 1))
            manager.calls = []
            for (let i = 0; i < 3; ++i) {
                panel.updateDepthScale()
                testClock.advance(200)
            }
            compare(manager.count("toPixel 0 40"), 0)
            compare(ruler.startY, Math.floor(48 / 480 * ruler.height))
            compare([ruler.min, ruler.max], [0, 40])
            testClock.advance(320)
            compare(manager.count("toPixel 0 40"), 1)
            compare(ruler.endY, Math.floor(ruler.startY + 384 / 480 * ruler.height))
            testClock.advance(1000)
            compare(manager.count("toPixel 0 40"), 1)
        }

        function test_focusGroupsInOrder() {
            const panel = makePanel("")
            const tail = [part(panel, "previousPageButton"), part(panel, "nextPageButton"),
                          part(panel, "videoSettings_Button"), part(panel, "presetsButton"),
                          part(panel, "clariusIpAddress"), part(panel, "clariusPort"), part(panel, "scanButton")]
            compare(panel.focusGroups, part(panel, "controlsPage1").focusGroups.concat(tail))
            const first = createTemporaryObject(pageComponent, window)
            const second = createTemporaryObject(pageComponent, window)
            first.focusGroups = [first]
            second.focusGroups = [second]
            const pages = part(panel, "pagesContainer")
            pages.pages = [first, second]
            manager.probeLoaded()
            compare(first.initCalls, 1)
            compare(panel.currentControlPageFocusGroups, [first])
            compare(panel.focusGroups, [first].concat(tail))
            mouseClick(part(panel, "nextPageButton"))
            compare(pages.currentIndex, 1)
            compare(second.initCalls, 1)
            compare(panel.focusGroups, [second].concat(tail))
            verify(!part(panel, "nextPageButton").enabled)
            verify(part(panel, "previousPageButton").enabled)
        }

        function test_findIdx_data() {
            return [
                { tag: "a text", values: ["10", "20", "40"], value: "40", index: 2 },
                { tag: "a number among texts", values: ["10", "20", "40"], value: 40, index: -1 },
                { tag: "a number", values: [-10, 0, 10], value: 0, index: 1 },
                { tag: "the first of two", values: ["a", "b", "a"], value: "a", index: 0 },
                { tag: "missing", values: ["10"], value: "11", index: -1 },
                { tag: "an empty list", values: [], value: "10", index: -1 }
            ]
        }

        // The lookup the panel adds to its own probe manager: strictly equal, same type and value.
        function test_findIdx(row) {
            const panel = createTemporaryObject(panelComponent, window, { wifiManager: wifi, initializeAtCompletion: false })
            verify(panel)
            compare(panel.probeManager.findIdx(row.values, row.value), row.index)
            compare(manager.findIdx(row.values, row.value), row.index, "the stand-in's answers the same")
        }

        function test_pagesByKind_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", pages: ["clariusControlsPage"] },
                { tag: "Telemed", kind: "TELEMED", pages: ["controlsPage1", "controlsPage2", "telemedControlsPage1", "telemedControlsPage2", "controlsPage3"] },
                { tag: "other kind", kind: "INTERSON", pages: ["controlsPage1", "controlsPage2", "controlsPage3"] },
                { tag: "no probe", kind: "", pages: ["controlsPage1", "controlsPage2", "controlsPage3"] }
            ]
        }

        // The pages of the probe kind, one shown at a time; the page buttons walk them and fill the
        // page they show.
        function test_pagesByKind(row) {
            const panel = makePanel(row.kind)
            const container = part(panel, "pagesContainer")
            compare(container.pages.map(page => page.objectName), row.pages)
            const all = ["controlsPage1", "controlsPage2", "telemedControlsPage1", "telemedControlsPage2", "controlsPage3",
                         "clariusControlsPage"]
            manager.probeLoaded()
            for (let index = 0; index < row.pages.length; ++index) {
                compare(container.currentIndex, index)
                for (const name of all)
                    compare(part(panel, name).visible, name === row.pages[index], name + " at page " + index)
                verify(part(panel, row.pages[index]).initialized, "filled when shown")
                compare(panel.currentControlPageFocusGroups, part(panel, row.pages[index]).focusGroups)
                if (index < row.pages.length - 1) {
                    verify(!part(panel, row.pages[index + 1]).initialized, "not filled before it shows")
                    mouseClick(part(panel, "nextPageButton"))
                }
            }
            if (row.pages.length > 1) {
                verify(!part(panel, "nextPageButton").enabled)
                mouseClick(part(panel, "previousPageButton"))
                compare(container.currentIndex, row.pages.length - 2)
            }
        }

        function test_pageInputsFollowThePanel_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", pw: ["clariusControlsPage"], recording: ["clariusControlsPage"] },
                { tag: "Telemed", kind: "TELEMED", pw: ["controlsPage1", "telemedControlsPage1", "telemedControlsPage2"], recording: ["controlsPage1", "controlsPage2"] }
            ]
        }

        function test_pageInputsFollowThePanel(row) {
            const panel = makePanel(row.kind)
            manager.pwMode = true
            manager.modeChanged()
            for (const name of row.pw)
                verify(part(panel, name).isPWMode, name)
            panel.recording = true
            for (const name of row.recording)
                verify(part(panel, name).recording, name)
            manager.pwMode = false
            manager.modeChanged()
            panel.recording = false
            for (const name of row.pw)
                verify(!part(panel, name).isPWMode, name)
            for (const name of row.recording)
                verify(!part(panel, name).recording, name)
        }

        // Page 1 of another kind: filled once the probe is loaded, its depth title from the probe's
        // reports, and its chosen depth sent when a scan starts.
        function test_firstPageOfAnotherKind() {
            const panel = makePanel("")
            const page = part(panel, "controlsPage1")
            manager.probeLoaded()
            verify(page.initialized)
            compare(page.spinBoxDepthValue, 40)
            manager.realDepth = 38.5
            manager.depthChanged()
            compare(part(page, "spinComboDepth").title, "Depth (mm): 38.500")
            mouseClick(findChild(part(page, "spinComboDepth"), "plusButton"))
            compare(page.spinBoxDepthValue, 50)
            manager.calls = []
            mouseClick(part(panel, "scanButton"))
            compare(manager.calls, ["scan", "setDepthValue 50"])
        }

        // The Clarius page: filled when the probe is loaded, the probe's depth selected from its
        // reports, emptied when the connection is lost and filled again at the next load.
        function test_clariusPage() {
            const panel = makePanel("CLARIUS")
            const page = part(panel, "clariusControlsPage")
            const depth = part(page, "spinComboDepth")
            manager.depthValues = ["10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110"]
            manager.probeLoaded()
            verify(page.initialized)
            verify(depth.enabled)
            compare(depth.currentIndex, 3)
            manager.realDepth = 51.2
            manager.depthChanged()
            compare(depth.title, "Depth (mm): 51.200")
            compare(depth.currentIndex, 4)
            manager.connectionLost()
            verify(!page.initialized)
            verify(!depth.enabled)
            verify(!part(page, "baselineSlider").enabled)
            manager.probeLoaded()
            verify(page.initialized)
            verify(depth.enabled)
            compare(manager.calls.filter(c => c.startsWith("setDepthValue")), [], "no depth sent")
        }

        // A recording that cannot be written is told to the operator and to the host, whose switch
        // stays on.
        function test_recordingFailureIsTold() {
            const panel = makePanel("")
            const failures = spy(panel, "recordingFailed")
            probeTest.setClock(0)
            probeTest.holdClock(panel.mediaController.processor)
            panel.outputFile = viewFixtures.fileUrl("no-such-folder/live.mp4")
            panel.recording = true
            ignoreWarning(new RegExp("ProbeProcessor: the recording to .*no-such-folder/live.mp4\" failed and has ended"))
            probeTest.setClock(40)
            manager.deliver(probeTest.frame(64, 48, 0))
            compare(failures.count, 1)
            const dialog = part(panel, "recordingFailedWarning")
            tryCompare(dialog, "opened", true)
            compare(dialog.parent, panel)
            verify(dialog.text.startsWith("The recording could not be written and has stopped."))
            verify(panel.recording)
        }
    }
}
