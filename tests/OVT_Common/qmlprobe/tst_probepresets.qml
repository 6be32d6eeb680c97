import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    // The panel as an analysis view embeds it, with the carotid plug-in's study extension.
    Component {
        id: panelComponent
        ProbePanel {
            property string kind: ""
            x: 10
            y: 10
            width: 1200
            height: 700
            Component.onCompleted: initialize(kind)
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
        CountingPlugin {
            studyExtension: "car"
        }
    }

    OVTTestCase {
        name: "ProbePresets"

        property var manager: null
        property var wifi: null
        property var plugin: null

        function init() {
            prepare()
            verify(probeTest.clearPresets())
            presetManager.refresh()
            manager = createTemporaryObject(managerComponent, window)
            wifi = createTemporaryObject(wifiComponent, window)
            plugin = createTemporaryObject(pluginComponent, window)
        }

        // A panel of the kind; with `withPlugin` false, as the probe test view makes it.
        function makePanel(kind, model, withPlugin) {
            manager.probeName = kind
            manager.probeModel = model
            const initial = { probeManager: manager, wifiManager: wifi, kind: kind }
            if (withPlugin !== false)
                initial.plugin = plugin
            const panel = createTemporaryObject(panelComponent, window, initial)
            verify(panel)
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            return panel
        }

        // A Telemed panel that has loaded its probe's default preset, its calls forgotten.
        function telemedPanel() {
            tgcPoints(6)
            const panel = makePanel("TELEMED", "MPRO-L40S")
            tryCompare(panel.presetInterface, "currentPreset", "default")
            manager.calls = []
            return panel
        }

        function part(panel, name) {
            return findChild(panel, name)
        }

        function setCalls() {
            return manager.calls.filter(c => c.startsWith("set") || c.startsWith("preset"))
        }

        // The settings a preset load sent once the pages were filled: after them the pages read the
        // probe again and send their lists' selections, as a refill alone does now.
        function presetCalls(panel) {
            const load = setCalls()
            manager.calls = []
            part(panel, "pagesContainer").reinitAllControls()
            const refill = setCalls()
            compare(load.slice(load.length - refill.length), refill, "the pages' refill ends the load")
            return load.slice(0, load.length - refill.length)
        }

        function store(modality, name, preset) {
            verify(presetManager.savePreset(Object.assign({ modalityType: modality, preset_name: name }, preset), name,
                                            "PROBES"))
            presetManager.refresh()
        }

        // The probe's TGC points, each with its value and depth.
        function tgcPoints(n) {
            const values = []
            const depths = []
            for (let i = 0; i < n; ++i) {
                values.push(31 + i)
                depths.push(10 * (i + 1))
            }
            manager.tgcValues = values
            manager.tgcDepths = depths
        }

        function sortedKeys(map) {
            return Object.keys(map).sort()
        }

        function test_firstStartCreatesAndLoadsTheDefault_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", model: "Clarius", tgc: 0, key: "Clarius.car",
                  values: { pw_mode: true, pw_baseline: 50, depth: 10 },
                  keys: ["depth", "modalityType", "preset_name", "pw_baseline", "pw_mode"],
                  calls: ["setDepthValue 10", "setBaseline 50", "setBPWDMode"] },
                { tag: "Telemed", kind: "TELEMED", model: "MPRO-L40S", tgc: 3, key: "MPRO-L40S.car",
                  values: { pw_mode: false, pw_baseline: 128, depth: 40, tgc_0: 50, tgc_2: 50, lines_density: "Medium",
                            speckle_reduction: "Pure View 1", pw_prf: 2200 },
                  keys: ["active_points", "angle", "correction_angle", "depth", "dynamic", "focus", "frame_averaging",
                         "frequency", "gain", "image_enhancement", "image_enhancement_enable", "image_resolution",
                         "invert", "line_selector_pos", "lines_density", "modalityType", "power", "preset_name",
                         "pw_baseline", "pw_dynamic", "pw_gain", "pw_mode", "pw_prf", "rejection", "scale",
                         "sound_volume", "speckle_reduction", "speckle_reduction_enable", "steering_angle",
                         "sweep_speed", "tgc_0", "tgc_1", "tgc_2", "view_area", "wall_filter"],
                  calls: ["setNumActiveFocusPoints 1", "setAngleValue 0", "setCorrectionAngle 0", "setDepthValue 40",
                          "setDynamicValue 72", "setFocusPointIndex 0", "setFrameAveragingValue 5", "setFrequencyValue 12",
                          "setGainValue 100", "setImageEnhancement 1", "setImageEnhancementEnabled true",
                          "setImageResolution 0", "setInvertState false", "presetLineSelectorPosition 127 50 5",
                          "setLinesDensity Medium", "setPowerValue 100", "setBaseline 128", "setPwDynamicValue 40",
                          "setPwGain 100", "setPwPrf 2200", "setRejection 64", "setScaleValue 4", "setSoundVolume 10",
                          "setSpeckleReduction Pure View 1", "setSpeckleReductionEnabled true", "setPwAngle 0",
                          "setSweepSpeed 2", "setTgcValue 0 50", "setTgcValue 1 50", "setTgcValue 2 50",
                          "setViewArea 100", "setWallFilter 2"] },
                { tag: "Interson", kind: "INTERSON", model: "Curve5.0MHz", tgc: 2, key: "Curve5.0MHz.car",
                  values: { depth: 120, power: 50, gain: 127, dynamic: 65, frequency: 5, frame_averaging: 4, focus: 40,
                            angle: 0, image_resolution: 0, tgc_1: 50 },
                  keys: ["angle", "depth", "dynamic", "focus", "frame_averaging", "frequency", "gain", "image_resolution",
                         "modalityType", "power", "preset_name", "tgc_0", "tgc_1"],
                  calls: ["setAngleValue 0", "setDepthValue 120", "setDynamicValue 65", "setFocusPointIndex 40",
                          "setFrameAveragingValue 4", "setFrequencyValue 5", "setGainValue 127", "setImageResolution 0",
                          "setPowerValue 50", "setTgcValue 0 50", "setTgcValue 1 50"] }
            ]
        }

        // The reference model's default preset is made as the built-in table says, applied in key
        // order (the mode change after the baseline) and recorded as the key's last used preset. A
        // Clarius probe has its preset once connected; the other kinds once the panel is complete.
        function test_firstStartCreatesAndLoadsTheDefault(row) {
            tgcPoints(row.tgc)
            const panel = makePanel(row.kind, row.model)
            if (row.kind === "CLARIUS") {
                compare(probeTest.presetFiles(), [], "not before the probe is connected")
                manager.probeLoaded()
            }
            tryCompare(panel.presetInterface, "currentPreset", "default")
            compare(panel.presetInterface.modality, row.key)
            compare(probeTest.presetFiles(), ["probes/default." + row.key])
            const stored = presetManager.getModalityPreset(row.key, "default")
            compare(sortedKeys(stored), row.keys)
            compare(stored.modalityType, row.key)
            compare(stored.preset_name, "default")
            for (const key in row.values)
                compare(stored[key], row.values[key], key)
            // The pages are filled for the first time after them, sending nothing of their own.
            compare(setCalls().slice(0, row.calls.length), row.calls)
            compare(presetManager.getLastUsedPreset(row.key), "default")
            compare(presetManager.getModalityPresets(row.key), [], "the default is never listed")
            if (row.kind === "CLARIUS") {
                manager.calls = []
                manager.probeLoaded()
                compare(setCalls(), [], "loaded once per panel")
            }
        }

        function test_withoutAPluginNothingIsLoadedOrSaved_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", model: "Clarius" },
                { tag: "Telemed", kind: "TELEMED", model: "MPRO-L40S" },
                { tag: "no probe", kind: "", model: "" }
            ]
        }

        // The probe test view: no preset key can be formed.
        function test_withoutAPluginNothingIsLoadedOrSaved(row) {
            const panel = makePanel(row.kind, row.model, false)
            // A Clarius probe would have its preset once connected, the others at the completion.
            if (row.kind === "CLARIUS")
                manager.probeLoaded()
            wait(0)
            compare(probeTest.presetFiles(), [])
            compare(setCalls(), [])
            compare(panel.presetInterface.currentPreset, "")
            verify(!part(panel, "defaultPresetNotPresent").visible)
            verify(!panel.presets.savePresetByName("mine"))
            compare(probeTest.presetFiles(), [])
        }

        // The key's last used preset is loaded in place of the default, which is made all the same.
        function test_lastUsedPresetLoaded() {
            store("MPRO-L40S.car", "deep", { depth: 70 })
            presetManager.updateLastUsedPreset("MPRO-L40S.car", "deep")
            tgcPoints(2)
            const panel = makePanel("TELEMED", "MPRO-L40S")
            compare(panel.presetInterface.currentPreset, "deep")
            compare(setCalls()[0], "setDepthValue 70")
            compare(setCalls().filter(c => c.startsWith("setDepthValue")).length, 2, "and the first page's own depth")
            compare(probeTest.presetFiles(), ["probes/deep.MPRO-L40S.car", "probes/default.MPRO-L40S.car"])
            wait(0)
            compare(panel.presetInterface.currentPreset, "deep", "the default is not loaded after it")
        }

        // Keys in ascending order whatever order they were written in; keys outside the table, TGC
        // points from 5 on, and empty values are passed over.
        function test_presetAppliedInKeyOrder() {
            const panel = telemedPanel()
            store("MPRO-L40S.car", "order", {
                wall_filter: 3, tgc_6: 1, pw_mode: true, tgc_0: 11, zoom: 2, depth: 50, pw_baseline: 100, gain: null,
                tgc_5: 1, tgc_4: 44, active_points: 2, unknown_key: "x", power: undefined, line_selector_pos: { x: 1, y: 2, size: 3 }
            })
            const stored = presetManager.getModalityPreset("MPRO-L40S.car", "order")
            verify("gain" in stored && "power" in stored, "empty values are stored as such")
            compare([stored.gain, stored.power], [null, undefined])
            panel.presets.loadPresetbyName("MPRO-L40S.car", "order")
            compare(presetCalls(panel), ["setNumActiveFocusPoints 2", "setDepthValue 50", "presetLineSelectorPosition 1 2 3",
                                 "setBaseline 100", "setBPWDMode", "setTgcValue 0 11", "setTgcValue 4 44",
                                 "setWallFilter 3"])
            compare(panel.presetInterface.currentPreset, "order")
            compare(presetManager.getLastUsedPreset("MPRO-L40S.car"), "order")
        }

        function test_pwModeApplied_data() {
            return [
                { tag: "Doppler asked in B mode", preset: true, doppler: false, calls: ["setBPWDMode"] },
                { tag: "Doppler asked in Doppler mode", preset: true, doppler: true, calls: [] },
                { tag: "B mode asked in Doppler mode", preset: false, doppler: true, calls: ["setBMode"] },
                { tag: "B mode asked in B mode", preset: false, doppler: false, calls: [] }
            ]
        }

        function test_pwModeApplied(row) {
            const panel = telemedPanel()
            manager.pwMode = row.doppler
            store("MPRO-L40S.car", "mode", { pw_mode: row.preset })
            panel.presets.loadPresetbyName("MPRO-L40S.car", "mode")
            compare(manager.calls.filter(c => c.endsWith("Mode")), row.calls)
        }

        // A refused setter leaves the rest to be applied; a preset that does not exist sets nothing but
        // becomes the current and last used one.
        function test_refusedSettersAndMissingPresets() {
            const panel = telemedPanel()
            manager.refused = ["setDepthValue"]
            store("MPRO-L40S.car", "some", { depth: 50, gain: 30 })
            panel.presets.loadPresetbyName("MPRO-L40S.car", "some")
            compare(presetCalls(panel), ["setDepthValue 50", "setGainValue 30"])
            compare(manager.gain, 30)
            manager.calls = []
            panel.presets.loadPresetbyName("MPRO-L40S.car", "missing")
            compare(presetCalls(panel), [])
            compare(panel.presetInterface.currentPreset, "missing")
        }

        // After a preset every page of the kind reads the probe again, shown or not.
        function test_pagesReadTheProbeAgain() {
            const panel = telemedPanel()
            const names = ["controlsPage1", "controlsPage2", "telemedControlsPage1", "telemedControlsPage2", "controlsPage3"]
            for (const name of names)
                verify(part(panel, name).initialized, name)
            manager.reads = []
            panel.presets.loadPresetbyName("MPRO-L40S.car", "default")
            for (const read of ["getDepthValues", "getImageEnhancementValues", "getSweepSpeedValues", "getNumTgcPoints"])
                verify(manager.reads.indexOf(read) >= 0, read)
        }

        function test_savedMapByKind_data() {
            return [
                { tag: "Clarius", kind: "CLARIUS", model: "Clarius", enhancement: true, speckle: true,
                  keys: ["depth", "modalityType", "preset_name", "pw_baseline", "pw_mode"] },
                { tag: "Interson", kind: "INTERSON", model: "Curve5.0MHz", enhancement: true, speckle: true,
                  keys: ["angle", "depth", "dynamic", "focus", "frame_averaging", "frequency", "gain", "image_resolution",
                         "modalityType", "power", "preset_name", "tgc_0", "tgc_1", "tgc_2", "tgc_3", "tgc_4", "tgc_5"] },
                { tag: "Telemed, enhancement off", kind: "TELEMED", model: "MPRO-L40S", enhancement: false, speckle: true,
                  keys: ["active_points", "angle", "correction_angle", "depth", "dynamic", "focus", "frame_averaging",
                         "frequency", "gain", "image_enhancement_enable", "image_resolution", "invert",
                         "line_selector_pos", "lines_density", "modalityType", "power", "preset_name", "pw_baseline",
                         "pw_dynamic", "pw_gain", "pw_mode", "pw_prf", "rejection", "scale", "sound_volume",
                         "speckle_reduction", "speckle_reduction_enable", "steering_angle", "sweep_speed", "tgc_0",
                         "tgc_1", "tgc_2", "tgc_3", "tgc_4", "tgc_5", "view_area", "wall_filter"] },
                { tag: "Telemed, speckle reduction off", kind: "TELEMED", model: "MPRO-L40S", enhancement: true, speckle: false,
                  keys: ["active_points", "angle", "correction_angle", "depth", "dynamic", "focus", "frame_averaging",
                         "frequency", "gain", "image_enhancement", "image_enhancement_enable", "image_resolution", "invert",
                         "line_selector_pos", "lines_density", "modalityType", "power", "preset_name", "pw_baseline",
                         "pw_dynamic", "pw_gain", "pw_mode", "pw_prf", "rejection", "scale", "sound_volume",
                         "speckle_reduction_enable", "steering_angle", "sweep_speed", "tgc_0",
                         "tgc_1", "tgc_2", "tgc_3", "tgc_4", "tgc_5", "view_area", "wall_filter"] },
                { tag: "another kind", kind: "", model: "Other", enhancement: true, speckle: true,
                  keys: ["modalityType", "preset_name"] }
            ]
        }

        // The probe's values of the kind's keys, saved under the name, which becomes the current and
        // last used preset; a Telemed preset of six TGC points restores the first five.
        function test_savedMapByKind(row) {
            const panel = makePanel(row.kind, row.model)
            manager.probeLoaded()
            // The probe's settings after its default preset.
            tgcPoints(6)
            manager.imageEnhancementEnabled = row.enhancement
            manager.speckleReductionEnabled = row.speckle
            manager.depthSetting = 30
            const key = row.model + ".car"
            verify(panel.presets.savePresetByName("mine"))
            compare(panel.presetInterface.currentPreset, "mine")
            presetManager.refresh()
            compare(presetManager.getLastUsedPreset(key), "mine")
            const stored = presetManager.getModalityPreset(key, "mine")
            compare(sortedKeys(stored), row.keys)
            compare([stored.modalityType, stored.preset_name], [key, "mine"])
            if (row.keys.indexOf("depth") >= 0)
                compare(stored.depth, 30)
            if (row.kind === "TELEMED")
                compare([stored.image_enhancement_enable, stored.speckle_reduction_enable], [row.enhancement, row.speckle])
            if (row.keys.indexOf("tgc_5") >= 0) {
                compare(stored.tgc_5, 36)
                manager.calls = []
                panel.presets.loadPresetbyName(key, "mine")
                // The pages send no TGC value of their own.
                compare(setCalls().filter(c => c.startsWith("setTgcValue")),
                        ["setTgcValue 0 31", "setTgcValue 1 32", "setTgcValue 2 33", "setTgcValue 3 34", "setTgcValue 4 35"])
            }
        }

        function test_missingDefault_data() {
            return [
                { tag: "Telemed", kind: "TELEMED", model: "MPRO-L50", reference: "MPRO-L40S", baseline: 128 },
                { tag: "Interson", kind: "INTERSON", model: "Linear7", reference: "Curve5.0MHz", baseline: undefined }
            ]
        }

        // A model without a built-in default: the kind's reference model's default is made and offered;
        // No loads nothing and asks again, Yes loads it and from then on it is used without asking.
        function test_missingDefault(row) {
            tgcPoints(1)
            const panel = makePanel(row.kind, row.model)
            const dialog = part(panel, "defaultPresetNotPresent")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Default preset for probe model " + row.model + " does not exist.<br><br>"
                    + "Do you want to use default preset for a probe model " + row.reference + "?")
            compare(dialog.title, "")
            compare(dialog.icon, ovtGS.iconWarning)
            compare(dialog.standardButtons, ovtGS.buttonYes | ovtGS.buttonNo)
            compare(probeTest.presetFiles(), ["probes/default." + row.reference + ".car"])
            compare(setCalls(), [])
            mouseClick(findChild(dialog, "cancelButton"))
            tryCompare(dialog, "visible", false)
            compare(setCalls(), [])
            compare(panel.presetInterface.currentPreset, "")

            panel.presets.loadDefaultPreset()
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog, "okButton"))
            tryCompare(dialog, "visible", false)
            verify(!dialog.askAgain)
            compare(panel.presetInterface.currentPreset, "default")
            compare(setCalls().filter(c => c.startsWith("setDepthValue"))[0],
                    "setDepthValue " + (row.kind === "TELEMED" ? 40 : 120))
            compare(presetManager.getLastUsedPreset(row.reference + ".car"), "default")

            manager.calls = []
            panel.presetInterface.currentPreset = ""
            panel.presets.loadDefaultPreset()
            verify(!dialog.visible, "not asked again")
            compare(panel.presetInterface.currentPreset, "default")
            verify(setCalls().length > 0)
        }

        // A panel whose manager holds no probe: no model, no reference; the operator is only told.
        function test_missingDefaultOfAnotherKind() {
            const panel = makePanel("", "")
            const dialog = part(panel, "defaultPresetNotPresent")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Default preset for probe model  does not exist.")
            compare(dialog.standardButtons, ovtGS.buttonYes)
            compare(panel.presetInterface.modality, ".car")
            mouseClick(findChild(dialog, "okButton"))
            tryCompare(dialog, "visible", false)
            compare(setCalls(), [])
            compare(panel.presetInterface.currentPreset, "")
            verify(dialog.askAgain)
            compare(probeTest.presetFiles(), [])
        }

        function test_pageNavigation_data() {
            return [
                { tag: "Telemed", kind: "TELEMED", model: "MPRO-L40S", last: 4 },
                { tag: "Interson", kind: "INTERSON", model: "Curve5.0MHz", last: 2 }
            ]
        }

        function test_pageNavigation(row) {
            tgcPoints(2)
            const panel = makePanel(row.kind, row.model)
            manager.probeLoaded()
            const container = part(panel, "pagesContainer")
            const next = part(panel, "nextPageButton")
            for (let i = 0; i < row.last; ++i) {
                verify(next.enabled)
                mouseClick(next)
            }
            compare(container.currentIndex, row.last)
            verify(!next.enabled)
            if (row.kind === "TELEMED") {
                mouseClick(part(panel, "previousPageButton"))
                mouseClick(part(panel, "previousPageButton"))
                verify(part(panel, "telemedControlsPage1").visible)
                compare(panel.currentControlPageFocusGroups, part(panel, "telemedControlsPage1").focusGroups)
            }
        }
    }
}
