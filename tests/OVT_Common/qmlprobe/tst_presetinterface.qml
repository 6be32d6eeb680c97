import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The owner as an analysis view is one: its preset functions over the real store (owner "CAR",
    // modality "car") and its two dialogs, in the popup's scope.
    QtObject {
        id: owner

        property var popup: null
        property var loaded: []
        property int level: 1

        function loadPresetbyName(name) {
            loaded = loaded.concat([name])
        }

        function savePresetByName(name) {
            return presetManager.savePreset({ modalityType: "car", preset_name: name, level: level }, name, "CAR")
        }

        function updatePresetsList() {
            presetManager.refresh()
            popup.presetView.model = presetManager.getModalityPresets("car")
            popup.presetView.update()
        }
    }

    OVTDialog {
        id: presetOverwriteDialog
        objectName: "presetOverwriteDialog"
        property string newPresetName: ""
        parent: window
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Overwrite confirmation")
        text: qsTr("Preset already exists! Overwrite?")
        onYes: owner.popup.savePreset(newPresetName)
    }

    OVTDialog {
        id: confirmPresetDeletion
        objectName: "confirmPresetDeletion"
        property string presetName: ""
        parent: window
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Preset deletion confirmation")
        text: qsTr("Are you sure you want to delete the preset") + " \"" + presetName + "\"?"
        onYes: {
            presetManager.deletePreset("CAR", "car", presetName)
            owner.updatePresetsList()
        }
    }

    Item {
        id: host
        x: 20
        y: 20
        width: 900
        height: 700
    }

    Component {
        id: popupComponent
        PresetInterface {
            study_modality: "car"
            presets: owner
        }
    }

    OVTTestCase {
        name: "PresetInterface"

        property var popup: null

        function init() {
            prepare()
            verify(probeTest.clearPresets())
            presetManager.refresh()
            owner.loaded = []
            owner.level = 1
        }

        function cleanup() {
            for (const dialog of [presetOverwriteDialog, confirmPresetDeletion]) {
                dialog.close()
                tryCompare(dialog, "visible", false)
            }
        }

        function store(name) {
            verify(presetManager.savePreset({ modalityType: "car", preset_name: name, level: 0 }, name, "CAR"))
            presetManager.refresh()
        }

        function makePopup() {
            popup = createTemporaryObject(popupComponent, host)
            verify(popup)
            owner.popup = popup
            return popup
        }

        function openPopup() {
            popup.open()
            tryCompare(popup, "opened", true)
            tryVerify(function() { return field().width > 0 })
        }

        function part(item, name) {
            return findChild(item, name)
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

        function saveByKeys(name) {
            typeName(name)
            keyClick(Qt.Key_Return)
        }

        function listed() {
            const model = popup.presetView.model
            const names = []
            for (let i = 0; i < (model ? model.length : 0); ++i)
                names.push(model[i])
            return names
        }

        function row(index) {
            tryVerify(function() {
                const item = part(popup.presetView, "preset_" + index)
                return !!item && item.width === popup.presetView.width
            })
            return part(popup.presetView, "preset_" + index)
        }

        function answer(dialog, button) {
            tryCompare(dialog, "opened", true)
            const target = part(dialog, button)
            tryVerify(function() { return target.visible && target.width > 0 })
            mouseClick(target)
            tryCompare(dialog, "visible", false)
        }

        function test_layout() {
            store("left")
            makePopup()
            openPopup()
            compare(popup.width, 440)
            compare(popup.height, 700 - ovtGS.popup_window_vertical_padding)
            compare([popup.x, popup.y], [(900 - 440) / 2, ovtGS.popup_window_vertical_padding / 2], "centred")
            compareColor(popup.accentColor, "orange")
            compareColor(part(popup, "presetBackground").color, "#000")
            compare(part(part(popup, "listSection"), "sectionTitle").text, "PRESET LIST")
            compare(part(part(popup, "newSection"), "sectionTitle").text, "NEW PRESET")
            compare(listed(), ["left"], "the modality's presets when the popup is made")
            verify(saveButton().visible)
            verify(!saveButton().enabled, "nothing typed")
            compare([saveButton().width, saveButton().height], [ovtGS.archiveTopButtonDim, ovtGS.archiveTopButtonDim])
            verify(saveButton().borderOn)
            compare(part(popup, "closeButton").tooltipText, "Close")
            mouseClick(part(popup, "closeButton"))
            tryCompare(popup, "visible", false)
        }

        // Without a preset of the modality only the title row and the new-preset section show.
        function test_emptyList() {
            store("other")
            verify(presetManager.savePreset({ modalityType: "fmd", preset_name: "x" }, "x", "FMD"))
            presetManager.refresh()
            makePopup()
            popup.study_modality = "fmd"
            compare(listed(), ["x"], "the list follows the modality until the owner replaces it")
            popup.study_modality = "vascular"
            openPopup()
            verify(!part(popup, "listSection").visible)
            verify(part(popup, "emptyFiller").visible)
        }

        // A row applies its preset through the owner and closes the popup.
        function test_rowAppliesAndCloses() {
            store("alpha")
            store("beta")
            makePopup()
            openPopup()
            mouseClick(row(1))
            compare(owner.loaded, ["beta"])
            tryCompare(popup, "visible", false)
        }

        // Saved trimmed and in lower case; the same name in capitals asks before overwriting.
        function test_saveAndOverwrite() {
            makePopup()
            openPopup()
            typeName("  Carotid Left ")
            verify(saveButton().enabled)
            mouseClick(saveButton())
            compare(probeTest.presetFiles(), ["car/carotid left.car"])
            compare(listed(), ["carotid left"])
            compare(field().text, "")
            owner.level = 2
            saveByKeys("CAROTID LEFT")
            tryCompare(presetOverwriteDialog, "opened", true)
            compare(presetOverwriteDialog.newPresetName, "carotid left")
            compare(field().text, "")
            answer(presetOverwriteDialog, "okButton")
            compare(presetManager.getModalityPreset("car", "carotid left").level, 2)
            compare(listed(), ["carotid left"])
        }

        function test_refusedNames_data() {
            return [
                { tag: "default", name: "default" },
                { tag: "default in capitals with blanks", name: " DEFAULT  " },
                { tag: "blanks only", name: "  " },
                { tag: "a slash", name: "left/right" },
                { tag: "a backslash", name: "left\\right" }
            ]
        }

        // "default" would be stored but never listed, and a later save of it would overwrite it
        // unasked: refused, as slashes and backslashes are.
        function test_refusedNames(row) {
            makePopup()
            openPopup()
            typeName(row.name)
            verify(saveButton().visible)
            verify(!saveButton().enabled)
            keyClick(Qt.Key_Return)
            mouseClick(saveButton())
            compare(probeTest.presetFiles(), [])
            verify(!presetOverwriteDialog.visible)
            compare(field().text, row.name)
        }

        // A name the store refuses is told as a failure and stays typed; nothing is listed.
        function test_nameTheStoreRefuses() {
            makePopup()
            openPopup()
            typeName("..")
            verify(saveButton().enabled)
            mouseClick(saveButton())
            const dialog = part(popup, "presetNotSavedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The preset \"..\" could not be saved.")
            compare(probeTest.presetFiles(), [])
            compare(listed(), [])
            compare(field().text, "..")
            answer(dialog, "okButton")
        }

        // Delete on the focused row asks first; Yes deletes and lists anew.
        function test_deletionAsks() {
            store("alpha")
            store("beta")
            makePopup()
            enableKeyboardNavigation = true
            openPopup()
            keyboardActive = true
            tryVerify(function() { return row(0).activeFocus })
            keyClick(Qt.Key_Down)
            tryVerify(function() { return row(1).activeFocus })
            keyClick(Qt.Key_Delete)
            tryCompare(confirmPresetDeletion, "opened", true)
            compare(confirmPresetDeletion.presetName, "beta")
            compare(confirmPresetDeletion.text, "Are you sure you want to delete the preset \"beta\"?")
            answer(confirmPresetDeletion, "okButton")
            compare(listed(), ["alpha"])
            compare(probeTest.presetFiles(), ["car/alpha.car"])
        }

        // With keyboard navigation Tab walks the list, the field, the Save button (passed over while
        // disabled) and Close; the groups go back to the owner's when the popup closes.
        function test_keyboard() {
            store("alpha")
            makePopup()
            enableKeyboardNavigation = true
            focusManager.groups = [host]
            openPopup()
            compare(focusManager.groups, popup.focusGroups)
            compare(popup.focusGroups, [popup.presetView, field(), saveButton(), part(popup, "closeButton")])
            keyboardActive = true
            tryVerify(function() { return row(0).activeFocus })
            keyClick(Qt.Key_Tab)
            verify(field().activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(popup, "closeButton").activeFocus, "Save is disabled")
            keyClick(Qt.Key_Tab)
            verify(row(0).activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(part(popup, "closeButton").activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(focusManager.groups, [host])
        }

        // Escape closes the popup and empties the field.
        function test_escapeEmptiesTheField() {
            makePopup()
            openPopup()
            typeName("half")
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(field().text, "")
            compare(probeTest.presetFiles(), [])
        }
    }
}
