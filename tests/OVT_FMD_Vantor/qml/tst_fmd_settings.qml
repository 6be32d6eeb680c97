import QtQuick
import QtTest
import OVTTest 1.0

// The FMD settings view over the real plug-in: typed sizes, what a save writes to the settings file
// (read back through the plug-in), restoring the defaults, and a file of another plug-in that the view
// never overwrites.
TestMainWindow {
    id: window

    OVTTestCase {
        id: settingsCase
        name: "FMD_Settings"

        readonly property var settingsComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Settings.qml")

        SignalSpy {
            id: changes
            target: FMD
            signalName: "settingsChanged"
        }

        function initTestCase() {
            compare(settingsComponent.status, Component.Ready, settingsComponent.errorString())
        }

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            FMD.resetPluginSettings()
        }

        function cleanup() {
            FMD.resetPluginSettings()
        }

        function settingsView(darkStyle) {
            const view = createTemporaryObject(settingsComponent, window,
                                               { width: 800, height: 600, darkStyle: darkStyle !== false })
            verify(view)
            waitForItemPolished(view)
            return view
        }

        function textField(view, name) {
            return findChild(findChild(view, name), "field")
        }

        // Replaces the field's text key by key, as the operator types it.
        function typeInto(view, name, text) {
            const field = textField(view, name)
            mouseClick(field)
            verify(field.activeFocus)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c === "." ? Qt.Key_Period : Qt.Key_0 + Number(c))
            return field
        }

        function stored() {
            return FMD.getPluginSettings()
        }

        function settingsSpy() {
            changes.clear()
            return changes
        }

        function test_theStoredValuesAreShown_data() {
            return [
                { tag: "dark", dark: true, restore: "restoreButtonDark", other: "restoreButton",
                  header: "DEFAULT ROI SIZE" },
                { tag: "light", dark: false, restore: "restoreButton", other: "restoreButtonDark",
                  header: "Default ROI size" },
            ]
        }

        function test_theStoredValuesAreShown(data) {
            const settings = stored()
            settings["bmodeRoiWidth"] = 12.5
            verify(FMD.setPluginSettings(settings))
            const view = settingsView(data.dark)
            compare(findChild(view, "settingsTitle").text, "FMD Vantor Settings")
            compare(textField(view, "roiWidthInput").text, "12.5")
            compare(textField(view, "roiHeightInput").text, "8")
            verify(findChild(view, data.restore).visible)
            verify(!findChild(view, data.other).visible)
            compare(findChild(view, data.restore).tooltipText, "Restore default settings")
            compare(findChild(view, "pluginIcon").visible, !data.dark)
            const title = findChild(view, data.dark ? "roiSizeTitleDark" : "roiSizeTitle")
            compare(title.text, data.header)
            verify(title.visible)
            verify(!findChild(view, data.dark ? "roiSizeTitle" : "roiSizeTitleDark").visible)
        }

        function test_typedSizes_data() {
            return [
                { tag: "12.5 in the height", field: "roiHeightInput", key: "bmodeRoiHeight", typed: "12.5",
                  text: "12.5", valid: true, saved: 12.5 },
                { tag: "21: red, not stored", field: "roiHeightInput", key: "bmodeRoiHeight", typed: "21",
                  text: "21", valid: false, saved: 8 },
                { tag: "below the range", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "4.99",
                  text: "4.99", valid: false, saved: 10 },
                { tag: "the bottom of the range", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "5",
                  text: "5", valid: true, saved: 5 },
                { tag: "no third decimal", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "7.125",
                  text: "7.12", valid: true, saved: 7.12 },
                { tag: "empty", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "", text: "", valid: false,
                  saved: 10 },
            ]
        }

        function test_typedSizes(data) {
            const view = settingsView()
            const field = typeInto(view, data.field, data.typed)
            compare(field.text, data.text)
            compare(findChild(view, data.field).valid, data.valid)
            compare(findChild(field, "fieldBackground").border.color,
                    data.valid ? field.parent.borderColorValid : Qt.color("red"))
            const before = data.key === "bmodeRoiWidth" ? 10 : 8
            compare(stored()[data.key], before, "nothing reaches the file before a save")
            verify(view.saveCurrentSettings())
            compare(stored()[data.key], data.saved)
        }

        function test_saveWritesEveryTime() {
            const view = settingsView()
            const spy = settingsSpy()
            verify(!archiveTest.fileExists(fmdTest.settingsPath()))
            verify(view.saveCurrentSettings(), "no change")
            compare(spy.count, 1)
            verify(archiveTest.fileExists(fmdTest.settingsPath()))
            compare(stored()["plugin"], "FMD_Vantor_5")
            compare(stored()["version"], "5.0")
        }

        function test_restoreAsksThenShowsTheDefaults_data() {
            return [
                { tag: "Yes", button: "okButton", restored: true },
                { tag: "No", button: "cancelButton", restored: false },
            ]
        }

        function test_restoreAsksThenShowsTheDefaults(data) {
            const settings = stored()
            settings["bmodeRoiWidth"] = 6
            settings["bmodeRoiHeight"] = 7.5
            verify(FMD.setPluginSettings(settings))
            verify(archiveTest.fileExists(fmdTest.settingsPath()))
            const view = settingsView(true)
            mouseClick(findChild(view, "restoreButtonDark"))
            const dialog = findChild(view, "confirmDeleteDialog")
            tryCompare(dialog, "visible", true)
            compare(dialog.title, "Restore default setting?")
            compare(dialog.text, "Are you sure you want to restore the default settings?")
            const button = findChild(dialog.contentItem, data.button)
            tryVerify(() => button && button.visible)
            mouseClick(button)
            tryCompare(dialog, "visible", false)
            compare(textField(view, "roiWidthInput").text, data.restored ? "10" : "6")
            compare(textField(view, "roiHeightInput").text, data.restored ? "8" : "7.5")
            compare(archiveTest.fileExists(fmdTest.settingsPath()), !data.restored,
                    "the file is removed until the next save")
            verify(view.saveCurrentSettings())
            verify(archiveTest.fileExists(fmdTest.settingsPath()))
            compare(stored()["bmodeRoiWidth"], data.restored ? 10 : 6)
            compare(stored()["bmodeRoiHeight"], data.restored ? 8 : 7.5)
        }

        // The view passes the map it read, which carries the file's own plug-in code: refused, shown.
        function test_aFileOfAnotherPluginIsNeverOverwritten() {
            verify(fmdTest.writeSettingsFile({ version: "5.0", plugin: "Other_Vantor_5", bmodeRoiWidth: 12,
                                               bmodeRoiHeight: 9 }))
            const bytes = fmdTest.fileBytes(fmdTest.settingsPath())
            verify(bytes !== "")
            const view = settingsView()
            compare(textField(view, "roiWidthInput").text, "12")
            typeInto(view, "roiWidthInput", "15")
            compare(view.currentSettings["bmodeRoiWidth"], 15)
            const spy = settingsSpy()
            ignoreWarning("FMD_Settings: the FMD settings were not saved")
            verify(!view.saveCurrentSettings())
            verify(view.lastSaveFailed)
            tryCompare(findChild(view, "saveFailedDialog"), "visible", true)
            compare(spy.count, 0, "no settingsChanged")
            compare(fmdTest.fileBytes(fmdTest.settingsPath()), bytes, "the file is unchanged")
            compare(stored()["bmodeRoiWidth"], 12)
        }

        function test_anOperatorWhoMayNotEditSettingsIsShownTheRefusal() {
            const view = settingsView()
            typeInto(view, "roiWidthInput", "9")
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4 | 8) > 0)
            ignoreWarning("FMD_Settings: the FMD settings were not saved")
            verify(!view.saveCurrentSettings())
            tryCompare(findChild(view, "saveFailedDialog"), "visible", true)
            compare(stored()["bmodeRoiWidth"], 10)
            verify(!archiveTest.fileExists(fmdTest.settingsPath()))
        }

        // A refused save leaves a later good one free to write.
        function test_aGoodSaveAfterARefusalClearsTheFailure() {
            const view = settingsView()
            archiveTest.logOut()
            ignoreWarning("FMD_Settings: the FMD settings were not saved")
            verify(!view.saveCurrentSettings())
            verify(archiveTest.logInOperator(15) > 0)
            verify(view.saveCurrentSettings())
            verify(!view.lastSaveFailed)
        }
    }
}
