import QtQuick
import QtTest
import OVTTest 1.0

// The carotid settings view over the real plug-in: typed and chosen values, what a save writes to the
// settings file (read back through the plug-in), restoring the defaults, and the analysis view's answer
// to a save that changed nothing.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Settings"

        readonly property string settingsUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Settings.qml"
        property var settingsComponent: null

        function init() {
            prepare()
            CAR.currentStudyFile = null
            CAR.currentStudy = null
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
            CAR.resetPluginSettings()
        }

        function cleanup() {
            CAR.resetPluginSettings()
        }

        function settingsView(darkStyle) {
            if (!settingsComponent)
                settingsComponent = Qt.createComponent(settingsUrl)
            compare(settingsComponent.status, Component.Ready, settingsComponent.errorString())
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
            return CAR.getPluginSettings()
        }

        function test_theStoredValuesAreShown() {
            const settings = stored()
            settings["bmodeRoiWidth"] = 12.5
            settings["grayLevelNormalization"] = false
            settings["recordingTime"] = 15
            verify(CAR.setPluginSettings(settings))
            const view = settingsView(false)
            compare(textField(view, "roiWidthInput").text, "12.5")
            compare(textField(view, "roiHeightInput").text, "10")
            verify(!findChild(view, "greyLevelsCheckBox").checked)
            compare(findChild(view, "recordingTimeCombobox").currentIndex, 2)
            compare(findChild(view, "recordingTimeCombobox").label, "15")
            verify(findChild(view, "restoreButton").visible, "the light style's button")
            verify(!findChild(view, "restoreButtonDark").visible)
        }

        function test_typedSizes_data() {
            return [
                { tag: "in range", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "7.25", text: "7.25",
                  valid: true, saved: 7.25 },
                { tag: "below the range: red, not stored", field: "roiWidthInput", key: "bmodeRoiWidth", typed: "4",
                  text: "4", valid: false, saved: 10 },
                { tag: "no third digit before the point", field: "roiHeightInput", key: "bmodeRoiHeight",
                  typed: "123", text: "12", valid: true, saved: 12 },
                { tag: "no third decimal", field: "roiHeightInput", key: "bmodeRoiHeight", typed: "8.125",
                  text: "8.12", valid: true, saved: 8.12 },
                { tag: "the top of the range", field: "roiHeightInput", key: "bmodeRoiHeight", typed: "20",
                  text: "20", valid: true, saved: 20 },
            ]
        }

        function test_typedSizes(data) {
            const view = settingsView()
            const field = typeInto(view, data.field, data.typed)
            compare(field.text, data.text)
            compare(findChild(view, data.field).valid, data.valid)
            compare(findChild(field, "fieldBackground").border.color, data.valid ? field.parent.borderColorValid
                                                                              : Qt.color("red"))
            compare(stored()[data.key], 10, "nothing reaches the file before a save")
            verify(view.saveCurrentSettings())
            compare(stored()[data.key], data.saved)
        }

        function test_theCheckBoxTogglesTheNormalisation() {
            const view = settingsView()
            const box = findChild(view, "greyLevelsCheckBox")
            verify(box.checked)
            mouseClick(box, 8, box.height / 2)
            verify(!box.checked)
            verify(view.saveCurrentSettings())
            compare(stored()["grayLevelNormalization"], false)
            mouseClick(box, 8, box.height / 2)
            verify(view.saveCurrentSettings())
            compare(stored()["grayLevelNormalization"], true)
        }

        function test_aChosenDurationIsStored() {
            const view = settingsView()
            const box = findChild(view, "recordingTimeCombobox")
            compare(box.label, "10")
            mouseClick(box)
            verify(box.popup.visible)
            let entry = null
            tryVerify(() => (entry = findChild(box.popup.contentItem, "entry3")) !== null)
            mouseClick(entry)
            tryCompare(box.popup, "visible", false)
            compare(box.label, "20")
            compare(view.currentSettings["recordingTime"], 20)
            verify(view.saveCurrentSettings())
            compare(stored()["recordingTime"], 20)
        }

        function test_anUnlistedDurationKeepsTheEntry() {
            const settings = stored()
            settings["recordingTime"] = 7
            verify(CAR.setPluginSettings(settings))
            const view = settingsView()
            compare(view.durationIndex, 1)
            compare(findChild(view, "recordingTimeCombobox").label, "10")
            verify(view.saveCurrentSettings())
            compare(stored()["recordingTime"], 7, "kept until the operator chooses")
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
            settings["grayLevelNormalization"] = false
            settings["recordingTime"] = 5
            verify(CAR.setPluginSettings(settings))
            verify(carotidFixture.fileExists(carotidFixture.settingsPath()))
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
            compare(textField(view, "roiHeightInput").text, data.restored ? "10" : "7.5")
            compare(findChild(view, "greyLevelsCheckBox").checked, data.restored)
            compare(findChild(view, "recordingTimeCombobox").label, data.restored ? "10" : "5")
            compare(carotidFixture.fileExists(carotidFixture.settingsPath()), !data.restored,
                    "the file is removed until the next save")
            verify(view.saveCurrentSettings())
            verify(carotidFixture.fileExists(carotidFixture.settingsPath()))
            compare(stored()["bmodeRoiWidth"], data.restored ? 10 : 6)
        }

        function test_aFailedSaveIsShown() {
            const view = settingsView()
            typeInto(view, "roiWidthInput", "9")
            archiveTest.logOut()
            ignoreWarning("CAR_Settings: the carotid settings could not be saved")
            verify(!view.saveCurrentSettings(), "an operator who may not edit settings")
            verify(view.lastSaveFailed)
            tryCompare(findChild(view, "saveFailedDialog"), "visible", true)
            compare(stored()["bmodeRoiWidth"], 10)
        }

        // A save of the same map keeps the analysis view's recording; a changed one clears it.
        function test_anUnchangedSaveKeepsTheRecording() {
            currentStudy([])
            const analysis = makeView({ sourceOrigin: "VIDEOFILE" })
            makeReady(analysis)
            analysis.startAcquisition()
            CAR.diameterReady(diameterResult(0.2))
            compare(analysis.dataVoid, false)
            const recorded = analysis.instantDiameterData.datasize()
            verify(recorded > 0)
            const view = settingsView()
            verify(view.saveCurrentSettings())
            compare(analysis.dataVoid, false, "nothing changed: the recording stays")
            compare(analysis.instantDiameterData.datasize(), recorded)
            typeInto(view, "roiWidthInput", "8")
            verify(view.saveCurrentSettings())
            compare(analysis.dataVoid, true)
            compare(analysis.currentSettings["bmodeRoiWidth"], 8)
        }
    }
}
