import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    // The probe preset popup as the live probe panel owns it, over the real preset store.
    Component {
        id: panelComponent
        ProbePanel {
            property string kind: "TELEMED"
            x: 10
            y: 10
            width: 1200
            height: 700
            Component.onCompleted: initialize(kind)
        }
    }

    Component {
        id: managerComponent
        FakeProbeManager {
            probeName: "TELEMED"
            probeModel: "MPRO-L40S"
        }
    }

    Component {
        id: wifiComponent
        FakeWifiManager {}
    }

    Component {
        id: pluginComponent
        CountingPlugin {
            studyExtension: "car"
        }
    }

    OVTTestCase {
        name: "ProbePresetInterface"

        readonly property string key: "MPRO-L40S.car"
        property var manager: null
        property var panel: null
        property var popup: null

        function init() {
            prepare()
            verify(probeTest.clearPresets())
            presetManager.refresh()
            manager = createTemporaryObject(managerComponent, window)
        }

        // A Telemed panel with its default preset loaded, and its popup.
        function makePanel(model) {
            if (model !== undefined)
                manager.probeModel = model
            const wifi = createTemporaryObject(wifiComponent, window)
            const plugin = createTemporaryObject(pluginComponent, window)
            panel = createTemporaryObject(panelComponent, window, { probeManager: manager, wifiManager: wifi, plugin: plugin })
            verify(panel)
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            popup = panel.presetInterface
            if (model === undefined)
                tryCompare(popup, "currentPreset", "default")
            manager.calls = []
            return panel
        }

        function part(item, name) {
            return findChild(item, name)
        }

        function openPopup() {
            mouseClick(part(panel, "presetsButton"))
            tryCompare(popup, "opened", true)
            // The content is laid out once the popup shows.
            tryVerify(function() { return part(popup, "nameField").width > 0 })
        }

        function field() {
            return part(popup, "nameField")
        }

        function saveButton() {
            return part(popup, "savePresetButton")
        }

        function typeName(text) {
            mouseClick(field())
            for (const c of text)
                keyClick(c)
            compare(field().text, text)
        }

        function listed() {
            const model = popup.presetView.model
            const names = []
            for (let i = 0; i < (model ? model.length : 0); ++i)
                names.push(model[i])
            return names
        }

        // A row once the list has placed it at its full width.
        function row(index) {
            tryVerify(function() {
                const item = part(popup.presetView, "preset_" + index)
                return !!item && item.width === popup.presetView.width
            })
            return part(popup.presetView, "preset_" + index)
        }

        function saveByKeys(name) {
            typeName(name)
            keyClick(Qt.Key_Return)
        }

        function answer(dialog, button) {
            tryCompare(dialog, "opened", true)
            const target = part(dialog, button)
            tryVerify(function() { return target.visible && target.width > 0 })
            mouseClick(target)
            tryCompare(dialog, "visible", false)
        }

        function test_layout() {
            makePanel()
            openPopup()
            compare(popup.width, 440)
            compare(popup.height, 700 - ovtGS.popup_window_vertical_padding)
            compare(popup.x, (1200 - 440) / 2, "centred in the panel")
            compareColor(popup.accentColor, ovtGS.colorOn)
            compare(popup.presets, panel.presets)
            compare(popup.modality, key)
            compareColor(part(popup, "presetBackground").color, "#000")
            compareColor(part(popup, "presetBackground").border.color, ovtGS.colorOn)
            const newSection = part(popup, "newSection")
            const defaultSection = part(popup, "defaultSection")
            compare([newSection.height, defaultSection.height], [65, 65])
            verify(defaultSection.y > newSection.y)
            compare(part(newSection, "sectionTitle").text, "NEW PRESET")
            compare(part(defaultSection, "sectionTitle").text, "DEFAULT PRESET")
            compare(part(part(popup, "listSection"), "sectionTitle").text, "PROBE PRESET LIST")
            compare(part(popup, "defaultRow").text, "default")
            verify(!part(popup, "defaultRow").b2Visible)
            verify(!part(popup, "listSection").visible, "no preset of the key")
            verify(part(popup, "emptyFiller").visible)
            compare(field().placeholderText, "new preset name...")
            verify(!saveButton().visible, "nothing typed")
            compare([saveButton().width, saveButton().height, saveButton().margin], [40, 40, 8])
            compare(saveButton().tooltipText, "Save new preset")
            compare(saveButton().imageSource, "qrc:/OVT_Common/images/save.png")
        }

        // Saved trimmed and in lower case, listed and marked as the preset in force; the field empties.
        function test_savedTrimmedAndLowerCase() {
            makePanel()
            openPopup()
            typeName("  My Preset ")
            verify(saveButton().visible)
            mouseClick(saveButton())
            compare(probeTest.presetFiles(), ["probes/default." + key, "probes/my preset." + key])
            compare(listed(), ["my preset"])
            compare(popup.currentPreset, "my preset")
            verify(row(0).selected)
            verify(!part(popup, "defaultRow").selected)
            compare(field().text, "")
            verify(!field().activeFocus)
            verify(part(popup, "listSection").visible)
            compare(presetManager.getLastUsedPreset(key), "my preset")
            saveByKeys("Second")
            compare(listed(), ["my preset", "second"])
        }

        // The same name in capitals asks before overwriting the stored lower-case preset.
        function test_sameNameInCapitalsAsksToOverwrite() {
            makePanel()
            openPopup()
            manager.depthSetting = 40
            saveByKeys("deep")
            manager.depthSetting = 70
            typeName("DEEP")
            mouseClick(saveButton())
            const dialog = part(panel, "presetOverwriteDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Overwrite confirmation")
            compare(dialog.text, "Preset already exists! Overwrite?")
            compare(dialog.icon, ovtGS.iconQuestion)
            compare(dialog.standardButtons, ovtGS.buttonYes | ovtGS.buttonNo)
            compare(dialog.newPresetName, "deep")
            compare(field().text, "")
            answer(dialog, "cancelButton")
            presetManager.refresh()
            compare(presetManager.getModalityPreset(key, "deep").depth, 40, "No keeps the stored preset")

            saveByKeys(" Deep")
            answer(dialog, "okButton")
            compare(presetManager.getModalityPreset(key, "deep").depth, 70)
            compare(listed(), ["deep"])
            compare(popup.currentPreset, "deep")
        }

        function test_refusedNames_data() {
            return [
                { tag: "default", name: "default" },
                { tag: "default in capitals with blanks", name: "  DeFault " },
                { tag: "blanks only", name: "   " },
                { tag: "a slash", name: "a/b" },
                { tag: "a backslash", name: "a\\b" },
                { tag: "a leading slash", name: "/deep" }
            ]
        }

        // Names the popup refuses: no Save button, and Enter does nothing; the name stays typed.
        function test_refusedNames(row) {
            makePanel()
            openPopup()
            typeName(row.name)
            verify(!saveButton().visible)
            keyClick(Qt.Key_Return)
            compare(probeTest.presetFiles(), ["probes/default." + key])
            compare(popup.currentPreset, "default")
            verify(!part(panel, "presetOverwriteDialog").visible)
            compare(field().text, row.name)
        }

        function test_nameTheStoreRefuses_data() {
            return [
                { tag: "two points", name: "..", shown: ".." },
                { tag: "a leading point", name: ".hidden", shown: ".hidden" },
                { tag: "a colon", name: "Left:Right", shown: "left:right" }
            ]
        }

        // A name the store refuses is told as a failure, never shown as a stored preset.
        function test_nameTheStoreRefuses(row) {
            makePanel()
            openPopup()
            typeName(row.name)
            verify(saveButton().visible)
            mouseClick(saveButton())
            const dialog = part(popup, "presetNotSavedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The preset \"" + row.shown + "\" could not be saved.")
            compare(dialog.icon, ovtGS.iconWarning)
            compare(probeTest.presetFiles(), ["probes/default." + key])
            compare(popup.currentPreset, "default")
            compare(presetManager.getLastUsedPreset(key), "default")
            compare(listed(), [])
            compare(field().text, row.name, "kept to be mended")
            answer(dialog, "okButton")
        }

        // Deletion asks first; the preset in force stays current when its row goes.
        function test_deletionAsks() {
            makePanel()
            openPopup()
            saveByKeys("one")
            saveByKeys("two")
            compare(popup.currentPreset, "two")
            const second = row(1)
            mouseMove(second, second.width / 2, second.height / 2)
            tryVerify(function() { return part(second, "b2").visible })
            mouseClick(part(second, "b2"))
            const dialog = part(panel, "confirmPresetDeletion")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Preset deletion confirmation")
            compare(dialog.text, "Are you sure you want to delete the preset \"two\"?")
            compare(dialog.icon, ovtGS.iconQuestion)
            answer(dialog, "cancelButton")
            compare(listed(), ["one", "two"])
            mouseMove(second, second.width / 2, second.height / 2)
            tryVerify(function() { return part(second, "b2").visible })
            mouseClick(part(second, "b2"))
            answer(dialog, "okButton")
            compare(listed(), ["one"])
            compare(probeTest.presetFiles(), ["probes/default." + key, "probes/one." + key])
            compare(popup.currentPreset, "two")
        }

        // A row applies its preset and the popup stays open; the default row loads the default unless
        // it is in force.
        function test_applyingPresets() {
            makePanel()
            manager.depthSetting = 60
            openPopup()
            saveByKeys("deep")
            verify(part(popup, "defaultRow").selected === false)
            mouseClick(part(popup, "defaultRow"))
            compare(popup.currentPreset, "default")
            verify(part(popup, "defaultRow").selected)
            verify(!row(0).selected)
            manager.calls = []
            mouseClick(part(popup, "defaultRow"))
            compare(manager.calls.filter(c => c.startsWith("setDepthValue 40")), [], "the default in force is not loaded again")
            mouseClick(row(0))
            verify(popup.opened, "the popup stays open")
            compare(popup.currentPreset, "deep")
            verify(row(0).selected)
            compare(manager.calls[0], "setNumActiveFocusPoints 1")
            verify(manager.calls.indexOf("setDepthValue 60") >= 0)
            compare(presetManager.getLastUsedPreset(key), "deep")
        }

        // A model without a default of its own: the default row offers the reference model's.
        function test_defaultRowWithoutADefault() {
            makePanel("MPRO-L50")
            const offer = part(panel, "defaultPresetNotPresent")
            answer(offer, "cancelButton")
            openPopup()
            verify(!part(popup, "defaultRow").selected)
            mouseClick(part(popup, "defaultRow"))
            tryCompare(offer, "opened", true)
            verify(offer.text.indexOf("MPRO-L40S") > 0)
        }

        // The store's "default" of the key is never listed, whatever else is stored.
        function test_defaultNeverListed() {
            makePanel()
            verify(presetManager.savePreset({ modalityType: key, preset_name: "Default", depth: 1 }, "Default", "PROBES"))
            openPopup()
            saveByKeys("a")
            compare(listed(), ["a", "Default"])
            compare(listed().indexOf("default"), -1)
        }

        function test_focusGroups_data() {
            return [
                { tag: "navigation", nav: true, acc: false, pushed: true },
                { tag: "accessibility", nav: false, acc: true, pushed: true },
                { tag: "neither", nav: false, acc: false, pushed: false }
            ]
        }

        // Pushed when the popup shows and popped when it hides, under the keyboard model; the field
        // is emptied on any close.
        function test_focusGroups(row) {
            makePanel()
            const button = part(panel, "presetsButton")
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [button]
            compare(popup.focusGroups, [part(popup, "defaultRow"), popup.presetView, field(), saveButton()])
            openPopup()
            compare(focusManager.groups, row.pushed ? popup.focusGroups : [button])
            typeName("half")
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(focusManager.groups, [button])
            compare(focusManager.groupStack.length, 0)
            compare(field().text, "")
            compare(probeTest.presetFiles(), ["probes/default." + key])
        }

        // With keyboard navigation Tab walks the default row, the list, the field and the Save button,
        // which Space presses.
        function test_keyboardWalk() {
            makePanel()
            openPopup()
            saveByKeys("x")
            popup.close()
            tryCompare(popup, "visible", false)
            enableKeyboardNavigation = true
            openPopup()
            keyboardActive = true
            tryVerify(function() { return part(popup, "defaultRow").activeFocus })
            keyClick(Qt.Key_Tab)
            verify(row(0).activeFocus, "the list hands the focus to its current row")
            keyClick(Qt.Key_Tab)
            verify(field().activeFocus)
            for (const c of "y")
                keyClick(c)
            keyClick(Qt.Key_Tab)
            verify(saveButton().activeFocus)
            keyClick(Qt.Key_Space)
            compare(listed(), ["x", "y"])
        }
    }
}
