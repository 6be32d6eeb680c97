import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// The carotid analysis view's presets on the real preset store in the test's own data folder: the
// stored keys read back from the files, applying them, and the popup's dialogs.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Presets"

        function init() {
            prepare()
            CAR.currentStudyFile = null
            CAR.currentStudy = null
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
            verify(carotidFixture.clearPresets())
            presetManager.refresh()
            CAR.dopplerThreshold = 50
        }

        function videoView() {
            const video = archiveTest.writeVideo("presets.mp4", 25)
            currentStudy([video], 1)
            return makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
        }

        function panelOf(view) {
            return findChild(view, "vantorSetupPanel")
        }

        // A 15 mm line and a valid diameter region.
        function setUpBMode(view) {
            verify(panelOf(view).setCalibrationLength(15))
            view.diameterCalibrationLine.setFromPoints(Qt.point(30, 40), Qt.point(30, 190))
            verify(view.diameterCalibrationLine.value > 0)
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(120, 160), 0)
            view.diameterRoi.state = AbstractROI.NORMAL
            view.diameterRoi.testValidity()
            verify(view.diameterRoi.valid)
        }

        function setUpDoppler(view) {
            view.dopplerEnabled = true
            verify(panelOf(view).setDopplerCalibrationX(2))
            verify(panelOf(view).setDopplerCalibrationY(100))
            view.dopplerXCalibrationLine.setFromPoints(Qt.point(20, 200), Qt.point(120, 200))
            view.dopplerYCalibrationLine.setFromPoints(Qt.point(20, 150), Qt.point(20, 230))
            view.dopplerRoi.setData(Qt.point(120, 180), Qt.point(100, 60), 0)
            view.dopplerRoi.state = AbstractROI.NORMAL
            view.dopplerRoi.testValidity()
            verify(view.dopplerRoi.valid)
        }

        function storedPreset(name) {
            presetManager.refresh()
            return presetManager.getModalityPreset("car", name)
        }

        function isEmpty(value) {
            return value === undefined || value === null
        }

        function test_presetKeys_data() {
            const calibration = ["diameterCalibrationLength", "diameterCalibrationP0", "diameterCalibrationP1"]
            const name = ["analysisMode", "modalityType", "preset_name"]
            const doppler = ["computeNegative", "dopplerEnabled", "dopplerRoi", "dopplerSensivity",
                             "dopplerXCalibrationLength", "dopplerXCalibrationP0", "dopplerXCalibrationP1",
                             "dopplerYCalibrationLength", "dopplerYCalibrationP0", "dopplerYCalibrationP1",
                             "dopplerZeroline"]
            const imt = ["diameterRoi", "sensivity"].concat(doppler)
            return [
                { tag: "Stiffness and IMT", mode: 0, name: "Stiffness and IMT",
                  keys: name.concat(calibration, imt, ["examDuration"]).sort() },
                { tag: "IMT", mode: 1, name: "IMT", keys: name.concat(calibration, imt).sort() },
                { tag: "Plaque: only its group", mode: 2, name: "Plaque", keys: name.concat(calibration).sort() },
            ]
        }

        function test_presetKeys(data) {
            const view = videoView()
            view.currentAnalysisMode = data.mode
            setUpBMode(view)
            view.imtThreshold = 37
            verify(view.presets.savePresetByName("alpha"))
            compare(carotidFixture.presetFiles(), ["car/alpha.car"])
            const preset = storedPreset("alpha")
            compare(Object.keys(preset), data.keys)
            compare(preset["preset_name"], "alpha")
            compare(preset["modalityType"], "car")
            compare(preset["analysisMode"], data.name)
            compare(preset["diameterCalibrationLength"], 15)
            compare(preset["diameterCalibrationP0"], Qt.point(30, 40))
            if (data.mode !== 2) {
                compare(preset["sensivity"], 37)
                verify(isEmpty(preset["dopplerEnabled"]), "Doppler off is written without a value")
                verify(isEmpty(preset["dopplerRoi"]))
            }
            if (data.mode === 0)
                compare(preset["examDuration"], view.studyDuration)
        }

        function test_withoutCalibrationTheGroupHasNoValues() {
            const view = videoView()
            view.setPlaqueAnalysis()
            verify(view.presets.savePresetByName("bare"))
            const preset = storedPreset("bare")
            verify("diameterCalibrationLength" in preset)
            verify(isEmpty(preset["diameterCalibrationLength"]))
            verify(isEmpty(preset["diameterCalibrationP1"]))
        }

        // Applying a Plaque preset in the Stiffness and IMT mode switches mode, drops both regions and
        // Doppler and sets the line.
        function test_aPlaquePresetSwitchesAndClears() {
            const view = videoView()
            view.setPlaqueAnalysis()
            verify(panelOf(view).setCalibrationLength(20))
            view.diameterCalibrationLine.setFromPoints(Qt.point(40, 20), Qt.point(40, 220))
            const value = view.diameterCalibrationLine.value
            verify(view.presets.savePresetByName("plaque"))
            presetManager.refresh()
            view.setStiffnessAnalysis()
            setUpBMode(view)
            setUpDoppler(view)
            view.presets.loadPresetbyName("plaque")
            verify(view.isPlaqueAnalysis())
            verify(!view.dopplerEnabled)
            compare(view.diameterRoi.roiHeight, 0, "the region is cleared")
            compare(view.dopplerRoi.roiHeight, 0)
            compare(view.diameterCalibrationLine.logicalLength, 20)
            compare(view.diameterCalibrationLine.value, value)
        }

        function test_aLengthNotAmongTheChoicesRestoresNoLine() {
            const view = videoView()
            view.setImtAnalysis()
            setUpBMode(view)
            verify(view.presets.savePresetByName("odd"))
            const preset = storedPreset("odd")
            preset["diameterCalibrationLength"] = 12
            verify(presetManager.savePreset(preset, "odd", "CAR"))
            presetManager.refresh()
            view.presets.loadPresetbyName("odd")
            compare(view.diameterCalibrationLine.value, 0)
            verify(view.diameterRoi.valid, "the region still comes back")
            compare(view.diameterRoi.center(), Qt.point(120, 120))
        }

        function test_sensitivityIsClamped_data() {
            return [
                { tag: "above", stored: 150, applied: 100 },
                { tag: "below", stored: -3, applied: 0 },
                { tag: "inside", stored: 42, applied: 42 },
                // Clamped first, then taken to a whole number as the threshold properties take one.
                { tag: "a fraction inside", stored: 42.7, applied: 42 },
                { tag: "a fraction above", stored: 100.6, applied: 100 },
                { tag: "a fraction below", stored: -0.7, applied: 0 },
            ]
        }

        function test_sensitivityIsClamped(data) {
            const view = videoView()
            view.setImtAnalysis()
            setUpBMode(view)
            setUpDoppler(view)
            verify(view.presets.savePresetByName("sens"))
            const preset = storedPreset("sens")
            preset["sensivity"] = data.stored
            preset["dopplerSensivity"] = data.stored
            verify(presetManager.savePreset(preset, "sens", "CAR"))
            presetManager.refresh()
            view.imtThreshold = 60
            view.presets.loadPresetbyName("sens")
            compare(view.imtThreshold, data.applied)
            // The engine's own floor is 1.
            compare(CAR.dopplerThreshold, Math.max(1, data.applied))
        }

        function test_aDopplerPresetComesBackWhole() {
            const view = videoView()
            view.setStiffnessAnalysis()
            setUpBMode(view)
            setUpDoppler(view)
            view.dopplerShowNegative = false
            CAR.dopplerThreshold = 33
            view.studyDuration = 15
            verify(view.presets.savePresetByName("doppler"))
            const preset = storedPreset("doppler")
            compare(preset["dopplerEnabled"], true)
            compare(preset["dopplerSensivity"], 33)
            compare(preset["computeNegative"], false)
            compare(preset["dopplerXCalibrationLength"], 2)
            compare(preset["dopplerYCalibrationLength"], 100)
            compare(preset["examDuration"], 15)
            // The engine gets the row from the region's top.
            preset["dopplerZeroline"] = [Qt.point(0, 170), Qt.point(100, 170)]
            verify(presetManager.savePreset(preset, "doppler", "CAR"))
            presetManager.refresh()
            view.setImtAnalysis()
            view.dopplerEnabled = false
            view.dopplerShowNegative = true
            CAR.dopplerThreshold = 70
            CAR.dopplerZeroLine = 7
            view.studyDuration = 10
            view.presets.loadPresetbyName("doppler")
            verify(view.isStiffnessAnalysis())
            verify(view.dopplerEnabled)
            verify(!view.dopplerShowNegative)
            compare(CAR.dopplerThreshold, 33)
            compare(CAR.dopplerZeroLine, 20)
            compare(view.studyDuration, 15)
            compare(view.dopplerRoi.center(), Qt.point(120, 180))
            verify(view.dopplerRoi.valid)
            verify(view.dopplerRoi.visible)
            compare(view.dopplerXCalibrationLine.logicalLength, 2)
            verify(view.dopplerXCalibrationLine.value > 0)
            compare(view.diameterRoi.center(), Qt.point(120, 120))
            verify(view.diameterRoi.visible)
        }

        function test_aDopplerPresetWithAMissingPartStaysOff() {
            const view = videoView()
            view.setImtAnalysis()
            setUpBMode(view)
            setUpDoppler(view)
            verify(view.presets.savePresetByName("half"))
            const preset = storedPreset("half")
            preset["dopplerRoi"] = undefined
            verify(presetManager.savePreset(preset, "half", "CAR"))
            presetManager.refresh()
            view.presets.loadPresetbyName("half")
            verify(!view.dopplerEnabled)
            compare(view.dopplerXCalibrationLine.value, 0)
        }

        function test_anUnknownPresetOnlyClears() {
            const view = videoView()
            view.setImtAnalysis()
            setUpBMode(view)
            view.presets.loadPresetbyName("nothing")
            verify(view.isImtAnalysis())
            compare(view.diameterCalibrationLine.value, 0)
            compare(view.diameterRoi.roiHeight, 0)
        }

        function button(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            tryVerify(() => item && item.visible, 5000, name)
            return item
        }

        // Through the popup: a refused name is told, the overwrite and the deletion ask first.
        function test_presetPopupDialogs() {
            const view = videoView()
            view.setImtAnalysis()
            setUpBMode(view)
            const popup = findChild(view, "presetInterface")
            popup.open()
            tryCompare(popup, "visible", true)
            verify(!popup.savePreset("../up"), "a name leaving the folder is refused")
            tryCompare(findChild(popup, "presetNotSavedDialog"), "visible", true)
            findChild(popup, "presetNotSavedDialog").close()
            compare(carotidFixture.presetFiles(), [])
            verify(popup.savePreset("beta"))
            compare(popup.presetView.model, ["beta"])
            popup.submit("beta")
            const overwrite = findChild(view, "presetOverwriteDialog")
            tryCompare(overwrite, "visible", true)
            compare(overwrite.title, "Overwrite confirmation")
            compare(overwrite.text, "Preset already exists! Overwrite?")
            view.imtThreshold = 12
            mouseClick(button(overwrite, "okButton"))
            compare(carotidFixture.presetFiles(), ["car/beta.car"])
            compare(storedPreset("beta")["sensivity"], 12)
            const deletion = findChild(view, "confirmPresetDeletion")
            deletion.presetName = "beta"
            deletion.open()
            tryCompare(deletion, "visible", true)
            compare(deletion.title, "Preset deletion confirmation")
            compare(deletion.text, "Are you sure you want to delete the preset \"beta\"?")
            mouseClick(button(deletion, "cancelButton"))
            compare(carotidFixture.presetFiles(), ["car/beta.car"], "No keeps it")
            deletion.open()
            tryCompare(deletion, "visible", true)
            mouseClick(button(deletion, "okButton"))
            compare(carotidFixture.presetFiles(), [])
            compare(popup.presetView.model, [])
        }
    }
}
