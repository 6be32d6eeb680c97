import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    // The panel with its own probe manager, a Clarius probe, on a computer already on a probe network.
    Component {
        id: panelComponent
        ProbePanel {
            x: 10
            y: 10
            width: 1200
            height: 700
            Component.onCompleted: initialize("CLARIUS")
        }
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

    OVTTestCase {
        name: "ProbePanelOnTheSimulator"

        function part(panel, name) {
            return findChild(panel, name)
        }

        function typeInto(field, text) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }

        function init() {
            prepare()
            verify(probeTest.clearPresets())
            presetManager.refresh()
        }

        function connect(panel) {
            typeInto(part(panel, "clariusIpAddress"), "127.0.0.1")
            typeInto(part(panel, "clariusPort"), viewFixtures.simulatorPort)
            mouseClick(part(panel, "scanButton"))
            tryVerify(function() { return part(panel, "leftColumn").enabled }, 10000, "the probe is loaded")
        }

        // Connect, scan (the probe's first images mark it scanning) and freeze through the panel's
        // buttons, the frames reaching the plug-in through the player. The operator's last preset of
        // this probe and plug-in keeps the probe in B mode at its depth of 4 cm.
        function test_connectScanAndFreeze() {
            verify(presetManager.savePreset({ modalityType: "Clarius.tst", preset_name: "b mode", depth: 40, pw_mode: false },
                                            "b mode", "PROBES"))
            presetManager.refresh()
            presetManager.updateLastUsedPreset("Clarius.tst", "b mode")
            verify(viewFixtures.startProbeSimulator())
            const wifi = createTemporaryObject(wifiComponent, window)
            const plugin = createTemporaryObject(pluginComponent, window)
            const panel = createTemporaryObject(panelComponent, window, { wifiManager: wifi, plugin: plugin })
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            verify(panel.isClarius)
            verify(!part(panel, "networkPopup").visible)
            const button = part(panel, "scanButton")
            compare(button.text, "Connect")

            connect(panel)
            compare(panel.presetInterface.currentPreset, "b mode")
            tryCompare(button, "text", "Freeze", 10000)
            tryVerify(function() { return plugin.frames >= 5 }, 10000)
            compare(plugin.lastSize, Qt.size(640, 480))
            tryCompare(panel, "videoResolutionWidth", 640, 10000)
            compare(panel.videoResolutionHeight, 480)
            verify(panel.videoFps > 0)
            verify(panel.mediaController.zoomable)
            verify(part(panel, "probeInfos").text.startsWith("Version: "))

            // The Clarius page shows the simulator's depth of 4 cm, and a step of its depth row moves it.
            const page = part(panel, "clariusControlsPage")
            verify(page.visible)
            verify(page.initialized)
            const depth = findChild(page, "spinComboDepth")
            tryCompare(depth, "title", "Depth (mm): 40.000", 10000)
            compare(depth.currentIndex, 3)
            compare(depth.combo.displayText, "40")
            mouseClick(findChild(depth, "plusButton"))
            tryCompare(depth, "title", "Depth (mm): 50.000", 10000)
            compare(depth.currentIndex, 4)
            compare(viewFixtures.simulatorSaid("user function 21 5 -> 0"), 1)

            mouseClick(button)
            tryCompare(button, "text", "Scan", 10000)
            tryVerify(function() { return viewFixtures.simulatorSaid("frozen") === 1 }, 10000)
            verify(!panel.mediaController.zoomable)
            // Frozen, the image on show goes to the plug-in again on request.
            const frames = plugin.frames
            panel.refreshFrame()
            compare(plugin.frames, frames + 1)

            viewFixtures.stopProbeSimulator()
        }
    
        // The first start of the probe with this plug-in: the built-in default preset of the key
        // Clarius.tst is made, and the real probe goes to Doppler mode at a depth of 1 cm.
        function test_firstStartLoadsTheDefaultPreset() {
            verify(viewFixtures.startProbeSimulator())
            const wifi = createTemporaryObject(wifiComponent, window)
            const plugin = createTemporaryObject(pluginComponent, window)
            const panel = createTemporaryObject(panelComponent, window, { wifiManager: wifi, plugin: plugin })
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            compare(probeTest.presetFiles(), [], "nothing before the probe is connected")
            connect(panel)
            compare(probeTest.presetFiles(), ["probes/default.Clarius.tst"])
            const stored = presetManager.getModalityPreset("Clarius.tst", "default")
            compare([stored.pw_mode, stored.pw_baseline, stored.depth], [true, 50, 10])
            tryVerify(function() { return panel.presetInterface.currentPreset === "default" }, 10000)
            compare(presetManager.getLastUsedPreset("Clarius.tst"), "default")
            tryVerify(function() { return viewFixtures.simulatorSaid("user function 21 1 -> 0") === 1 }, 10000)
            tryVerify(function() { return viewFixtures.simulatorSaid("user function 16 0 -> 0") === 1 }, 10000)
            tryVerify(function() { return panel.isPWMode }, 10000, "the probe reports Doppler mode")
            viewFixtures.stopProbeSimulator()
        }
    }
}
