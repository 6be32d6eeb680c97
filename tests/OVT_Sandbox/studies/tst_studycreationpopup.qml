import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The study creation wizard and its source step from the program's resources, over the archive test
// fixture, with a fake plug-in that records what `createStudy` gets and answers through Qt.callLater,
// and the test views' grabber manager: readiness, the preselected choices, the start for every kind of
// source, the refusals and failures, "Add Analysis" and the source rules.
StudyViewsWindow {
    id: window

    readonly property string analysisView: "qrc:/studiestest/CarotidAnalysis.qml"

    Component {
        id: fakePluginComponent

        QtObject {
            property var currentStudy: null
            property var currentStudyFile: null
            property var calls: []
            property var preprocessed: []
            property var dicomInfo: null
            property bool refuse: false
            property bool fail: false
            property int errorNumber: 0
            property string errorString: ""
            property int aborted: 0

            signal studyCreateComplete(bool result)
            signal studyProgress(int result, int estimation)

            function getPluginUUID() { return "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}" }
            function getPluginName() { return "Carotid Vantor" }
            function pluginSupportsImages() { return true }
            function getPluginAnalysisQMLFile() { return window.analysisView }
            function preprocessFile(url) {
                preprocessed = preprocessed.concat([String(url)])
                return dicomInfo
            }
            function removeDicomFile() {}
            // Every conversion writes the same preview file, as the plug-ins do, each time with other frames.
            property int conversions: 0
            function processDicomFile(url) {
                conversions++
                return "file://" + archiveTest.writeVideo("dcmVideo.mp4", conversions * 25)
            }
            function processAborted() { aborted++ }
            function studyCreationErrorNumber() { return errorNumber }
            function studyCreationErrorString() { return errorString }
            function createStudy(study, files, newStudy, isImageFile, transcode, rect) {
                calls = calls.concat([{ study: study, files: files, newStudy: newStudy, isImageFile: isImageFile,
                                        transcode: transcode, rect: rect }])
                if (refuse) {
                    errorNumber = 21
                    errorString = "The file does not exist"
                    return false
                }
                if (newStudy)
                    study.study_type = "Carotid_Vantor"
                if (!newStudy || files.length > 0)
                    study.save(false)
                Qt.callLater(() => {
                    if (fail) {
                        errorNumber = 45
                        errorString = "Video conversion canceled"
                    }
                    studyCreateComplete(!fail)
                })
                return true
            }
        }
    }

    StudyViewsCase {
        name: "StudyCreationPopup"

        property var plugin: null
        property int patientId: -1
        property int instituteId: -1

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
            GrabberManager.reset()
            settingsManager.resetGeneralSettings()
            plugin = createTemporaryObject(fakePluginComponent, window)
            patientId = archiveTest.addPatient("Ada", "Lovelace", "P-1", "1980-02-03", "F")
            verify(patientId > 0)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            instituteId = 7
        }

        function wizard(properties) {
            const made = make("StudyCreationPopup.qml", Object.assign({ plugin: plugin }, properties || {}))
            made.open()
            settle(() => made.opened, "wizard open")
            waitForItemPolished(part(made, "summarySource"))
            return made
        }

        function videoUrl(name) {
            if (video === "")
                video = archiveTest.writeVideo(name || "source.mp4", 10)
            verify(video !== "")
            return "file://" + video
        }

        // The stack's transitions run on the test clock.
        function settle(condition, message) {
            tryVerify(() => {
                testClock.advance(50)
                return condition()
            }, 10000, message)
        }

        function stepOnTop(made, name) {
            settle(() => made.contentItem.currentItem && made.contentItem.currentItem.objectName === name
                   && !made.contentItem.busy, name + " on top")
            return made.contentItem.currentItem
        }

        function selector(made) {
            return stepOnTop(made, "sourceSelector")
        }

        function openSource(made) {
            click(part(made, "summarySource"))
            return selector(made)
        }

        function backOnSummary(made) {
            settle(() => made.isSummaryCurrentComp && !made.contentItem.busy, "summary on top")
        }

        // The file the operator chose in the dialog that "Open" shows.
        function chooseFile(made, url) {
            const page = openSource(made)
            acceptInDialog(page, url)
            return page
        }

        function acceptInDialog(page, url) {
            click(part(page, "openButton"))
            const dialog = page.genericFileDialog
            settle(() => dialog.visible, "file dialog shown")
            // The toolkit's dialog is driven by the road; here it hands over the chosen file.
            dialog.selectedFile = url
            compare(String(dialog.selectedFile), url)
            dialog.close()
            dialog.accepted()
        }

        function choosePatient(made) {
            click(part(made, "summaryPatient"))
            const table = part(stepOnTop(made, "patientView"), "patientsTable")
            doubleClickCell(table, 0, 1)
            backOnSummary(made)
        }

        function start(made) {
            const go = part(made, "startStudyButton")
            click(go)
        }

        function test_readinessAndSize() {
            const made = wizard()
            compare([made.width, made.height], [920, 600])
            verify(!made.readyToGo)
            verify(!part(made, "goButton").enabled)
            // Pointing at the start shows the crosses of the missing source and patient.
            mouseMove(part(made, "startStudyButton"), 60, 35)
            tryVerify(() => made.showFails)
            verify(findChild(part(made, "summarySource"), "check").fail)
            verify(findChild(part(made, "summaryPatient"), "check").fail)
            verify(!findChild(part(made, "summaryProtocol"), "check").fail)
            mouseMove(window, 5, 5)
            tryVerify(() => !made.showFails)
            chooseFile(made, videoUrl())
            backOnSummary(made)
            verify(made.sourceValid)
            verify(!made.readyToGo)
            // The source's tick is drawn: green pixels in its mark, as the window shows them.
            const tick = findChild(findChild(part(made, "summarySource"), "check"), "okMark")
            verify(tick.visible)
            const painter = findChild(tick, "invertedIcon")
            tryVerify(() => painter.item && painter.item.drawn, 5000, "tick painted")
            waitForRendering(made.contentItem)
            const icon = findChild(tick, "icon")
            const origin = icon.mapToItem(window, 0, 0)
            const image = grabImage(window)
            let green = 0
            for (let y = Math.round(origin.y); y < origin.y + icon.height; ++y)
                for (let x = Math.round(origin.x); x < origin.x + icon.width; ++x)
                    green += image.green(x, y) > 180 && image.red(x, y) < 180 && image.blue(x, y) < 110 ? 1 : 0
            verify(green > icon.width * icon.height / 4, green + " green pixels in the tick")
            choosePatient(made)
            compare(made.study.patient_id, patientId)
            verify(!made.readyToGo, "no institute yet")
            click(part(made, "summaryInstitute"))
            doubleClickCell(part(stepOnTop(made, "instituteView"), "institutesTable"), 0, 0)
            backOnSummary(made)
            verify(made.readyToGo, "protocols are optional")
            verify(part(made, "goButton").enabled)
        }

        function cleanup() {
            studiesTest.restoreApplicationFont()
        }

        // The place of an item in the source step's content area.
        function placed(page, name) {
            const item = part(page, name)
            const at = item.mapToItem(part(page, "sourceContent"), 0, 0)
            return [at.x, at.y, item.width, item.height]
        }

        // The source step's sections at the wizard's size with the flags on and off, in the program's font
        // and in another family and size: the left column 200 px of 97 px sections 40 px apart, the device
        // sections 99 px, the stored files the rest; a click on the stored row's centre takes it.
        function test_sourceSectionSizes_data() {
            const rows = []
            for (const font of ["", "DejaVu Serif"]) {
                for (const probes of [false, true]) {
                    for (const server of [false, true])
                        rows.push({ tag: (font || "program font") + (probes ? ", probes" : "")
                                         + (server ? ", DICOM server" : ""),
                                    font: font, probes: probes, server: server })
                }
            }
            return rows
        }

        function test_sourceSectionSizes(data) {
            if (data.font !== "")
                compare(studiesTest.useApplicationFont(data.font, 19), data.font)
            archiveTest.setConfigFlag("ENABLE_PROBES", data.probes)
            archiveTest.setConfigFlag("ENABLE_DICOMSERVER", data.server)
            const stored = carotidStudy([])
            const made = wizard({ newStudy: false, study: stored })
            const page = openSource(made)
            const content = part(page, "sourceContent")
            compare(content.mapToItem(page, 0, 0), Qt.point(50, 90))
            compare([content.width, content.height], [820, 430])
            tryCompare(part(page, "storedList"), "count", 1)
            waitForItemPolished(part(page, "rightColumn"))
            compare(placed(page, "leftColumn"), [0, 0, 200, 430])
            compare(placed(page, "newFileSection"), [0, 0, 200, 97])
            compare(placed(page, "openButton"), [0, 17, 200, 80])
            compare(placed(page, "mergeSection"), [0, 137, 200, 97])
            compare(part(page, "dicomServerSection").visible, data.server)
            if (data.server)
                compare(placed(page, "downloadButton"), [0, 291, 200, 80])
            compare(placed(page, "rightColumn"), [240, 0, 580, 430])
            compare(placed(page, "grabberSection"), [240, 0, 580, 99])
            compare(placed(page, "devicesList"), [250, 27, 560, 62])
            compare(part(page, "probeSection").visible, data.probes)
            if (data.probes)
                compare(placed(page, "probeSection"), [240, 139, 580, 99])
            const top = data.probes ? 278 : 139
            compare(placed(page, "storedSection"), [240, top, 580, 430 - top])
            compare(placed(page, "storedList"), [250, top + 27, 560, 430 - top - 37])
            const row = part(page, "storedRow0")
            compare(placed(page, "storedRow0"), [250, top + 27, 560, 40])
            mouseMove(row, row.width / 2, row.height / 2)
            mouseClick(row, row.width / 2, row.height / 2)
            backOnSummary(made)
            compare(made.sourceType, "Stored video file")
        }

        // A device list of one row keeps its section 99 px high, two rows make it 149 px; the scroll bar,
        // and the rows narrowed for it, only once the rows do not fit.
        function test_deviceListRows_data() {
            return [
                { tag: "one row", rows: 1, height: 99, bar: false },
                { tag: "two rows", rows: 2, height: 149, bar: false },
                { tag: "three rows", rows: 3, height: 149, bar: true },
            ]
        }

        function test_deviceListRows(data) {
            const made = wizard()
            const page = openSource(made)
            tryVerify(() => GrabberManager.requests > 0, 5000)
            const devices = []
            for (let i = 0; i < data.rows; ++i)
                devices.push({ name: "cam" + i, friendlyName: "Capture " + i, id: "c" + i })
            GrabberManager.announce(devices)
            const list = part(page, "devicesList")
            tryCompare(list, "count", data.rows)
            tryCompare(part(page, "grabberSection"), "height", data.height)
            const bar = part(page, "devicesListBar")
            tryCompare(bar, "visible", data.bar)
            let row = null
            tryVerify(() => (row = findChild(page, "deviceRow0")) !== null, 5000, "the first row")
            compare(row.width, list.width - (data.bar ? 20 : 0))
            compare(row.height, 40)
        }

        // The scroll bars of the device and stored lists: an 8 px track with a grey frame, a round
        // handle that darkens under the mouse and while pressed.
        function test_sourceListScrollBars_data() {
            return [
                { tag: "devices", list: "devicesList" },
                { tag: "stored files", list: "storedList" },
            ]
        }

        function test_sourceListScrollBars(data) {
            const videos = [0, 1, 2, 3, 4, 5, 6].map(i => archiveTest.writeVideo("stored" + i + ".mp4", 2))
            const stored = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, videos)
            verify(stored)
            const made = wizard({ newStudy: false, study: stored })
            const page = openSource(made)
            tryVerify(() => GrabberManager.requests > 0, 5000)
            GrabberManager.announce([0, 1, 2, 3].map(i => ({ name: "cam" + i, friendlyName: "Capture " + i, id: "c" + i })))
            tryCompare(part(page, "devicesList"), "count", 4)
            const bar = part(page, data.list + "Bar")
            tryVerify(() => bar.visible && bar.size < 1, 5000, "scroll bar shown")
            compare(bar.width, 8)
            const track = bar.background
            compareColor(track.color, "transparent")
            compare(track.border.width, 1)
            compareColor(track.border.color, "#888")
            compare(track.radius, 4)
            const handle = bar.contentItem
            compare(handle.width, 8)
            compare(handle.radius, 4)
            compareColor(handle.color, "#999")
            mouseMove(handle, 4, handle.height / 2)
            tryVerify(() => bar.hovered)
            compareColor(handle.color, "#777")
            mousePress(handle, 4, handle.height / 2)
            compareColor(handle.color, "#555")
            mouseRelease(handle, 4, handle.height / 2)
            compareColor(handle.color, "#777")
        }

        // A chosen file that is no video is refused with what is wrong with it, by "Open" and in the
        // merge dialog; the source stays as it was and nothing is created.
        function test_aFileThatIsNoVideo_data() {
            return [
                { tag: "empty", kind: "empty", text: "ERROR: The file is empty" },
                { tag: "text", kind: "text", text: "ERROR: This file is not a video this program can read" },
                { tag: "random bytes", kind: "random", text: "ERROR: This file is not a video this program can read" },
                { tag: "no frames", kind: "frameless", text: "ERROR: The video has no frames" },
            ]
        }

        function noVideo(kind) {
            const folder = studiesTest.newFolder()
            switch (kind) {
            case "empty": return studiesTest.writeText(folder, "empty.mp4", "")
            case "text": return studiesTest.writeText(folder, "notes.mp4", "Carotid left, 3 cm above the bifurcation.\n")
            case "random": return studiesTest.writeRandom(folder, "noise.avi", 65536)
            default: return studiesTest.writeFramelessVideo(archiveTest.writeVideo("whole.mp4", 10), folder, "head.mp4")
            }
        }

        function test_aFileThatIsNoVideo(data) {
            const url = noVideo(data.kind)
            verify(url !== "")
            const made = wizard()
            const page = openSource(made)
            acceptInDialog(page, url)
            const error = part(made, "errorCreating")
            settle(() => error.visible, "error shown")
            compare(error.text, data.text)
            compare(made.sourceType, undefined)
            compare(made.sourceFilenames, [])
            compare(page.fileNamesModel.count, 0)
            compare(made.contentItem.currentItem, page, "the page stays")
            error.close()
            settle(() => !error.visible, "error closed")

            click(part(page, "openFilesButton"))
            const dialog = part(page, "mergeVideoFilesDialog")
            settle(() => dialog.opened, "merge dialog open")
            addToMerge(page, dialog, url)
            settle(() => error.visible, "error shown in the merge dialog")
            compare(error.text, data.text)
            compare(dialog.visualModel.items.count, 0)
            error.close()
            settle(() => !error.visible, "error closed")
            const good = videoUrl()
            addToMerge(page, dialog, good)
            tryCompare(dialog.visualModel.items, "count", 1)
            compare(made.sourceFilenames.map(String), [good])
            compare(plugin.calls.length, 0)
        }

        // The DICOM patient against the chosen one through the patient popup's own comparison: an absent
        // DICOM sex is no sex, as the stored patient's; another sex asks which patient to keep.
        function test_dicomPatientAgainstTheChosenOne_data() {
            return [
                { tag: "no sex on either side", sex: "", asks: false },
                { tag: "another sex", sex: "M", asks: true },
            ]
        }

        function test_dicomPatientAgainstTheChosenOne(data) {
            sql("UPDATE patients SET sex = '' WHERE id = " + patientId)
            const settings = settingsManager.getGeneralSettings()
            settings.use_dicom_patient_data = true
            verify(settingsManager.setGeneralSettings(settings))
            const info = { single_image: false, PatientID: "P-1", PatientFirstName: "Ada", PatientLastName: "Lovelace",
                           PatientBirthDate: "1980-02-03" }
            if (data.sex !== "")
                info.PatientSex = data.sex
            plugin.dicomInfo = info
            const made = wizard()
            choosePatient(made)
            compare(made.study.patient_id, patientId)
            chooseFile(made, studiesTest.writeFile(studiesTest.newFolder(), "scan.dcm"))
            backOnSummary(made)
            compare(made.dicom_data, info)
            const question = part(made, "patientSelectionDialog")
            if (data.asks) {
                settle(() => question.opened, "the patient question")
                compare(question.patientSex, ["", "M"])
                compare(question.patientNames[0], question.patientNames[1])
            } else {
                verify(!question.visible, "no question")
            }
            compare(made.study.patient_id, patientId)
            compare(archiveTest.rows("SELECT id FROM patients").length, 1, "no patient made")
        }

        // The patient step opened at once or after the summary stood a while (the step made ahead in the
        // background has come and gone): its titles sort the shared list, and its add opens the form.
        function test_patientStepSortsAndAdds_data() {
            return [{ tag: "at once", pause: 0 }, { tag: "after a pause", pause: 800 }]
        }

        function test_patientStepSortsAndAdds(data) {
            const made = wizard()
            wait(data.pause)
            click(part(made, "summaryPatient"))
            const page = stepOnTop(made, "patientView")
            const table = part(page, "patientsTable")
            compare(patientFilter.sortColumn, "patients.id_ovt")
            click(part(headerCell(table, 1), "sortArea"))
            compare(patientFilter.sortColumn, "patients.first_name")
            click(part(headerCell(table, 1), "sortArea"))
            compare(patientFilter.sortOrder, Qt.DescendingOrder)
            const form = part(page, "patientModule")
            click(part(page, "patientAddButton"))
            settle(() => form.opened, "the patient form open")
            compare(form.moduleName, "Patient")
            verify(part(form, "firstNameField"))
        }

        function test_lastChoicesPreselected() {
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(3, 'R3', 'Rest', '2024-01-01', '2024-01-01')")
            settingsManager.saveLastInstitute(String(instituteId))
            settingsManager.clearLastProtocols()
            settingsManager.insertLastProtocol("3")
            let made = wizard()
            compare(made.study.institute_id, instituteId)
            verify(made.instituteValid)
            compare(part(made, "instituteName").text, "North Clinic")
            compare(made.protocolsList.length, 0, "not remembered while the setting is off")
            made.close()
            const settings = settingsManager.getGeneralSettings()
            settings.remember_last_used_protocol = true
            verify(settingsManager.setGeneralSettings(settings))
            made = wizard()
            compare(made.protocolsList.map(p => p.name), ["Rest"])
        }

        function test_startBySource_data() {
            return [
                { tag: "video", file: "video", type: "Video file", image: false, dicom: null, settings: {},
                  origin: "VIDEOFILE" },
                { tag: "image", file: "image", type: "Image file", image: true, dicom: null, settings: {},
                  origin: "IMAGEFILE" },
                { tag: "DICOM single frame", file: "dicom", type: "DICOM file", image: false,
                  dicom: { single_image: true, PatientID: "" },
                  settings: { use_dicom_patient_data: false, use_dicom_bmode_calibration: true },
                  origin: "IMAGEFILE" },
                { tag: "DICOM multi-frame", file: "dicom", type: "DICOM file", image: false,
                  dicom: { single_image: false, PatientID: "" }, settings: { use_dicom_bmode_calibration: true },
                  origin: "VIDEOFILE" },
                { tag: "DICOM unread", file: "dicom", type: "DICOM file", image: false, dicom: null,
                  settings: { use_dicom_patient_data: false, use_dicom_bmode_calibration: false,
                              use_dicom_doppler_calibration: false },
                  origin: "VIDEOFILE" },
                { tag: "grabber", file: "grabber", type: "Video Grabber", image: false, dicom: null, settings: {},
                  origin: "GRABBER" },
                // A media file of a stored study: no creation job, the view opened on that file.
                { tag: "stored file", file: "stored", type: "Stored video file", image: false, dicom: null,
                  settings: {}, origin: "VIDEOFILE" },
            ]
        }

        function test_startBySource(data) {
            const settings = settingsManager.getGeneralSettings()
            for (const key in data.settings)
                settings[key] = data.settings[key]
            verify(settingsManager.setGeneralSettings(settings))
            settingsManager.saveLastInstitute(String(instituteId))
            plugin.dicomInfo = data.dicom
            let stored = null
            if (data.file === "stored") {
                stored = carotidStudy([])
                stored.institute_id = instituteId
                stored.patient_id = patientId
                verify(stored.save(false))
            }
            const made = stored ? wizard({ newStudy: false, study: stored }) : wizard()
            const completed = createTemporaryObject(spyComponent, window, { target: made, signalName: "creationCompleted" })
            let url = ""
            if (data.file === "stored") {
                const page = openSource(made)
                const row = findChild(page, "storedRow0")
                verify(row, "the stored file's row")
                url = String(stored.files[0].fileUrl())
                click(row)
            } else if (data.file === "grabber") {
                const page = openSource(made)
                tryVerify(() => GrabberManager.requests > 0, 5000)
                GrabberManager.announce([{ name: "cam0", friendlyName: "Capture One", id: "c1" }])
                settle(() => findChild(page, "deviceRow0") !== null, "grabber row")
                click(findChild(page, "deviceRow0"))
            } else {
                url = data.file === "video" ? videoUrl()
                    : studiesTest.writeFile(studiesTest.newFolder(), data.file === "image" ? "picture.PNG" : "scan.dcm")
                chooseFile(made, url)
            }
            backOnSummary(made)
            compare(made.sourceType, data.type)
            compare(made.isImageFile, data.image)
            compare(made.dicom_data, data.dicom)
            compare(plugin.preprocessed.length, data.dicom ? 1 : 0)
            if (stored) {
                compare(made.sourceFilenames.map(String), [url])
                // The stored study's own plug-in takes the study and the file.
                const owner = pluginManager.getPlugin(stored.plugin_uuid) || plugin
                compare(owner.currentStudy, stored)
                compare(owner.currentStudyFile, stored.files[0])
                start(made)
                settle(() => window.mainLoader.loads === 1, "analysis view loaded")
                compare(plugin.calls.length, 0, "a stored file needs no creation job")
                compare(window.mainLoader.source, analysisView)
                compare(window.mainLoader.properties, { dicom_data: null, sourceOrigin: data.origin,
                                                        processingMode: "ANALYSIS_MODE", sourceType: data.type })
                compare(plugin.currentStudy, stored)
                compare(completed.count, 1)
                verify(!made.visible)
                return
            }
            choosePatient(made)
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            compare(plugin.calls.length, 1)
            const call = plugin.calls[0]
            compare(call.files.map(String), data.file === "grabber" ? [] : [url])
            compare(call.newStudy, true)
            compare(call.isImageFile, data.image)
            compare(call.transcode, settingsManager.getGeneralSettingValue("video_transcode_checked") === true)
            compare([call.rect.x, call.rect.y, call.rect.width, call.rect.height], [0, 0, 0, 0])
            compare(call.study, made.study)
            compare(made.study.plugin_uuid, "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}")
            compare(window.mainLoader.source, analysisView)
            const properties = window.mainLoader.properties
            compare(properties.sourceOrigin, data.origin)
            compare(properties.processingMode, "ANALYSIS_MODE")
            if (data.file === "grabber") {
                compare(properties.grabberDevice.friendlyName, "Capture One")
                compare(Object.keys(properties).sort(), ["grabberDevice", "processingMode", "sourceOrigin"])
                compare(made.onlineSource, "Capture One")
            } else {
                compare(properties.sourceType, data.type)
                compare(properties.dicom_data, data.dicom)
                compare(Object.keys(properties).sort(), ["dicom_data", "processingMode", "sourceOrigin", "sourceType"])
            }
            compare(completed.count, 1)
            verify(!made.visible)
            compare(plugin.currentStudy, made.study)
        }

        // The summary names a chosen file by its URL without its leading "file:///", as the merge
        // dialog's rows do; a live source by its name.
        function test_sourceEntriesDropTheFileScheme() {
            const made = wizard()
            const url = videoUrl()
            verify(url.startsWith("file:///"))
            chooseFile(made, url)
            backOnSummary(made)
            const entries = part(made, "sourceEntries")
            tryCompare(entries, "count", 1)
            compare(entries.itemAt(0).text, url.substring(8))
            compare(made.sourceEntries(), [url.substring(8)])
            const live = wizard({ sourceType: "Probe", sourceFilenames: ["CLARIUS"], live: true })
            compare(live.sourceEntries(), ["CLARIUS"])
        }

        function test_probeProperties() {
            const made = wizard({ sourceType: "Probe", sourceFilenames: ["CLARIUS"], live: true,
                                  grabDevice: "CLARIUS", liveDevice: "CLARIUS" })
            made.study.institute_id = instituteId
            choosePatient(made)
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            compare(plugin.calls[0].files, [])
            compare(window.mainLoader.properties, { grabberDevice: "CLARIUS", sourceOrigin: "PROBE",
                                                    processingMode: "ANALYSIS_MODE" })
        }

        // A live study is stored only when its recording begins: its protocols are linked then, to its id.
        function test_liveProtocolsLinkedOnceStored() {
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(3, 'R3', 'Rest', '2024-01-01', '2024-01-01')")
            const made = wizard({ sourceType: "Video Grabber", sourceFilenames: ["Capture One"], live: true })
            made.study.institute_id = instituteId
            made.protocolsList = [{ id: "3", name: "Rest" }]
            choosePatient(made)
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            compare(made.study.id, -1)
            compare(archiveTest.rows("SELECT study_id FROM studies_protocols").length, 0, "nothing linked to id -1")
            compare(settingsManager.retrieveLastProtocols().map(p => String(p.id)), ["3"])
            verify(made.study.save(false))
            verify(made.study.id > 0)
            const rows = archiveTest.rows("SELECT study_id, protocol_id FROM studies_protocols")
            compare(rows.length, 1)
            compare(Number(rows[0].study_id), made.study.id)
            compare(Number(rows[0].protocol_id), 3)
        }

        function test_refusalsAndFailures_data() {
            return [
                { tag: "refused", refuse: true, fail: false, text: "ERROR 21: The file does not exist" },
                { tag: "failed", refuse: false, fail: true, text: "ERROR 45: Video conversion canceled" },
            ]
        }

        function test_refusalsAndFailures(data) {
            settingsManager.saveLastInstitute(String(instituteId))
            plugin.refuse = data.refuse
            plugin.fail = data.fail
            const made = wizard()
            const url = videoUrl()
            chooseFile(made, url)
            backOnSummary(made)
            choosePatient(made)
            start(made)
            const error = part(made, "errorCreating")
            settle(() => error.visible, "error shown")
            compare(error.text, data.text)
            verify(made.visible)
            verify(made.isSummaryCurrentComp)
            compare(made.sourceFilenames.map(String), [url])
            compare(made.study.patient_id, patientId)
            compare(window.mainLoader.loads, 0)
            error.close()
            settle(() => !error.visible, "error closed")
            // A second start that succeeds completes once and loads the view once.
            plugin.refuse = false
            plugin.fail = false
            const completed = createTemporaryObject(spyComponent, window, { target: made, signalName: "creationCompleted" })
            const progress = part(made, "studyCreationDialog")
            settle(() => !progress.visible, "progress closed")
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            testClock.advance(100)
            wait(0)
            compare(window.mainLoader.loads, 1)
            compare(completed.count, 1)
        }

        function test_addAnalysis() {
            const stored = carotidStudy([])
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(3, 'R3', 'Rest', '2024-01-01', '2024-01-01')")
            settingsManager.clearLastProtocols()
            const uuid = stored.plugin_uuid
            stored.institute_id = instituteId
            stored.patient_id = patientId
            verify(stored.save(false))
            const made = wizard({ newStudy: false, study: stored })
            compare(part(made, "summaryTitle").text, "Add Analysis")
            verify(!part(made, "summaryPatient").rowEnabled)
            verify(!part(made, "summaryProtocol").rowEnabled)
            verify(!part(made, "summaryInstitute").rowEnabled)
            verify(part(made, "studyDates").visible)
            click(part(made, "summaryPatient"))
            verify(made.isSummaryCurrentComp, "the patient step does not open")
            chooseFile(made, videoUrl("second.mp4"))
            backOnSummary(made)
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            compare(plugin.calls[0].newStudy, false)
            compare(stored.plugin_uuid, uuid)
            compare(archiveTest.rows("SELECT * FROM studies_protocols").length, 0)
            compare(settingsManager.retrieveLastProtocols().length, 0)
            compare(String(settingsManager.retrieveLastInstitute()[0]), String(instituteId))
        }

        function test_storedFileSaveChecked() {
            const stored = carotidStudy([])
            stored.institute_id = instituteId
            stored.patient_id = patientId
            verify(stored.save(false))
            plugin.currentStudyFile = stored.files[0]
            const made = wizard({ newStudy: false, study: stored, sourceType: "Stored video file",
                                  sourceFilenames: [stored.files[0].fileUrl()] })
            // An operator who may no longer write: the archive refuses the save.
            archiveTest.logOut()
            ignoreWarning("The study could not be saved before its analysis")
            start(made)
            const error = part(made, "errorCreating")
            settle(() => error.visible, "error shown")
            compare(error.text, "An error occurred while creating the study!")
            compare(window.mainLoader.loads, 0, "no view on a study the archive did not take")
            verify(made.visible)
            error.close()
            settle(() => !error.visible && !part(made, "studyCreationDialog").visible, "dialogs closed")
            verify(archiveTest.logInOperator(15) > 0)
            start(made)
            settle(() => window.mainLoader.loads === 1, "analysis view loaded")
            compare(plugin.calls.length, 0, "no creation job for a stored file")
            compare(window.mainLoader.properties.sourceType, "Stored video file")
            compare(window.mainLoader.properties.sourceOrigin, "VIDEOFILE")
        }

        function test_sourceRules_data() {
            return [
                { tag: "upper-case video", file: "a.MP4", type: "Video file" },
                { tag: "upper-case DICOM", file: "a.DCM", type: "DICOM file" },
                { tag: "no dot", file: "scan", type: "DICOM file" },
                { tag: "dot in folder only", file: "x.y/scan", type: "" },
                { tag: "text file", file: "notes.txt", type: "" },
            ]
        }

        function test_sourceRules(data) {
            const made = wizard()
            const page = openSource(made)
            const folder = studiesTest.newFolder()
            const url = data.type === "Video file" ? studiesTest.copyFile(videoUrl().substring(7), folder, data.file)
                                                   : studiesTest.writeFile(folder, data.file)
            verify(url !== "")
            acceptInDialog(page, url)
            if (data.type === "") {
                const error = part(made, "errorCreating")
                settle(() => error.visible, "error shown")
                compare(error.text, "ERROR: Invalid DICOM file extension.")
                compare(made.sourceType, undefined)
                compare(made.sourceFilenames, [])
                compare(made.contentItem.currentItem, page, "the page stays")
                error.close()
            } else {
                backOnSummary(made)
                compare(made.sourceType, data.type)
                compare(made.sourceFilenames.map(String), [url])
                verify(!made.live)
            }
        }

        // The merge dialog of the source step, opened with "Open files"; its files come through the step's
        // file dialog.
        function mergeDialog(made) {
            const page = openSource(made)
            click(part(page, "openFilesButton"))
            const dialog = part(page, "mergeVideoFilesDialog")
            settle(() => dialog.opened, "merge dialog open")
            return dialog
        }

        function addToMerge(page, dialog, url) {
            click(part(dialog, "mergeAddButton"))
            const files = page.genericFileDialog
            settle(() => files.visible, "file dialog shown")
            const filters = files.nameFilters
            files.selectedFile = url
            files.close()
            files.accepted()
            return filters
        }

        function mergeRows(dialog) {
            const rows = []
            for (let i = 0; i < dialog.visualModel.items.count; ++i)
                rows.push(dialog.visualModel.items.get(i).model.filename.replace(/.*\//, ""))
            return rows
        }

        function rowOf(dialog, name) {
            const list = part(dialog, "fileList")
            let found = null
            tryVerify(() => {
                for (let i = 0; i < list.contentItem.children.length && !found; ++i) {
                    const slot = list.contentItem.children[i]
                    if (slot.filename === undefined || !slot.filename.endsWith("/" + name))
                        continue
                    for (let k = 0; k < slot.children.length; ++k) {
                        if (String(slot.children[k].objectName).startsWith("mergeRow"))
                            found = slot.children[k]
                    }
                }
                return found !== null
            }, 5000, "row of " + name)
            return found
        }

        function test_mergeVideoFiles() {
            const made = wizard()
            const dialog = mergeDialog(made)
            const page = selector(made)
            const folder = studiesTest.newFolder()
            const urls = ["a.mp4", "b.AVI", "c.mp4"].map(name => studiesTest.copyFile(videoUrl().substring(7), folder, name))
            const first = addToMerge(page, dialog, urls[0])
            compare(first.length, 3, "all three filters before the first file")
            verify(first[0].startsWith("All supported files "))
            tryCompare(made, "sourceType", "Video file")
            const later = addToMerge(page, dialog, urls[1])
            compare(later.length, 1)
            verify(later[0].startsWith("Video Files"), "the first file fixed the kind")
            tryCompare(made, "sourceType", "Video files")
            addToMerge(page, dialog, urls[2])
            tryVerify(() => page.fileNames.length === 3, 10000, "the third file checked")
            verify(dialog.opened, "the dialog stays open")
            compare(mergeRows(dialog), ["a.mp4", "b.AVI", "c.mp4"])
            // Only .mp4 and .avi show the video icon.
            compare(String(findChild(rowOf(dialog, "b.AVI"), "typeIcon").source), "qrc:/OVT_Common/images/sourceVideo.png")

            // c dragged by its handle above a.
            const c = rowOf(dialog, "c.mp4")
            const handle = findChild(c, "dragHandle")
            const top = rowOf(dialog, "a.mp4")
            // In the window's coordinates: the handle moves with its row, which starts to follow only
            // past the drag threshold, so the pointer goes to a's top edge to bring c's middle into a.
            const from = handle.mapToItem(window, 20, 20)
            const to = top.mapToItem(window, 20, 0)
            mouseMove(window, from.x, from.y)
            mousePress(window, from.x, from.y)
            for (let step = 1; step <= 12; ++step)
                mouseMove(window, from.x, from.y + (to.y - from.y) * step / 12, -1, Qt.LeftButton)
            mouseRelease(window, from.x, to.y)
            tryVerify(() => mergeRows(dialog)[0] === "c.mp4", 5000, "c moved to the top")
            compare(mergeRows(dialog), ["c.mp4", "a.mp4", "b.AVI"])
            compare(page.fileNames.map(String), urls, "the order of acceptance is kept until OK")

            // a removed with its button.
            const a = rowOf(dialog, "a.mp4")
            mouseMove(a, a.width / 2, a.height / 2)
            const remove = findChild(a, "removeButton")
            tryVerify(() => remove.visible)
            click(remove)
            tryCompare(dialog.visualModel.items, "count", 2)
            compare(page.fileNames.map(String), [urls[1], urls[2]])
            compare(made.sourceFilenames.map(String), [urls[1], urls[2]])

            click(part(dialog, "mergeOkButton"))
            backOnSummary(made)
            compare(made.sourceFilenames.map(String), [urls[2], urls[1]], "the shown order")
            compare(made.sourceType, "Video files")
            compare(made.dicom_data, null)
            verify(!made.editingSource)
        }

        function test_mergeDicomFilesAndCancel() {
            const settings = settingsManager.getGeneralSettings()
            settings.use_dicom_bmode_calibration = true
            verify(settingsManager.setGeneralSettings(settings))
            plugin.dicomInfo = { single_image: false, PatientID: "" }
            const made = wizard()
            let dialog = mergeDialog(made)
            const page = selector(made)
            const folder = studiesTest.newFolder()
            const urls = ["one.dcm", "two.DCM", "three.dcm"].map(name => studiesTest.writeFile(folder, name))
            addToMerge(page, dialog, urls[0])
            compare(made.sourceType, "DICOM file")
            const later = addToMerge(page, dialog, urls[1])
            compare(later.length, 1)
            verify(later[0].startsWith("Dicom Files"))
            addToMerge(page, dialog, urls[2])
            compare(made.sourceType, "DICOM files")
            compare(plugin.preprocessed, [], "nothing read before OK")
            // The earliest-added file gone: the information comes from the next one.
            const one = rowOf(dialog, "one.dcm")
            mouseMove(one, one.width / 2, one.height / 2)
            click(findChild(one, "removeButton"))
            tryCompare(dialog.visualModel.items, "count", 2)
            click(part(dialog, "mergeOkButton"))
            backOnSummary(made)
            compare(plugin.preprocessed, [urls[1]])
            compare(made.dicom_data, plugin.dicomInfo)
            compare(made.sourceFilenames.map(String), [urls[1], urls[2]])

            // A second opening, cancelled: no source at all.
            const again = openSource(made)
            click(part(again, "openFilesButton"))
            dialog = part(again, "mergeVideoFilesDialog")
            settle(() => dialog.opened, "merge dialog open")
            const filters = addToMerge(again, dialog, urls[0])
            compare(filters.length, 3, "a new page starts with no kind")
            click(part(dialog, "mergeCancelButton"))
            settle(() => !dialog.visible, "merge dialog closed")
            compare(made.sourceType, "")
            verify(!made.sourceDefined)
            compare(made.sourceFilenames, [])
            compare(again.fileNamesModel.count, 0)
            verify(!again.firstFileChosen)
            compare(made.contentItem.currentItem, again, "the source step stays")
        }

        // Each preview reloads the player, also when a DICOM conversion writes the same file name again.
        function test_mergePreviewShowsEachConversion() {
            const made = wizard()
            const dialog = mergeDialog(made)
            const page = selector(made)
            const folder = studiesTest.newFolder()
            addToMerge(page, dialog, studiesTest.writeFile(folder, "one.dcm"))
            addToMerge(page, dialog, studiesTest.writeFile(folder, "two.dcm"))
            const player = dialog.videoPlayerWindow
            click(rowOf(dialog, "one.dcm"))
            settle(() => player.opened, "preview open")
            const playerItem = player.player
            compare(plugin.conversions, 1)
            tryVerify(() => Math.abs(playerItem.durationSeconds - 1) < 0.1, 10000, "the first conversion shown")
            const source = String(player.source)
            keyClick(Qt.Key_Escape)
            settle(() => !player.visible, "preview closed")
            click(rowOf(dialog, "two.dcm"))
            settle(() => player.opened, "preview open again")
            compare(plugin.conversions, 2)
            compare(String(player.source), source, "the same preview name")
            tryVerify(() => Math.abs(playerItem.durationSeconds - 2) < 0.1, 10000, "the second conversion shown")
        }

        // A start that waited for a download runs once, when the download ends; a later download does
        // not start the study by itself.
        function test_startWaitsForDownload() {
            settingsManager.saveLastInstitute(String(instituteId))
            const made = wizard()
            chooseFile(made, videoUrl())
            backOnSummary(made)
            choosePatient(made)
            made.awaitDicomFile("file:///tmp/x.dcm")
            plugin.refuse = true
            start(made)
            verify(made.studyStarted)
            verify(part(made, "dicomDownloadingDialog").visible)
            compare(plugin.calls.length, 0)
            dicomManager.instanceReady("/tmp/other.dcm", true)
            compare(plugin.calls.length, 0, "another instance's download ends no wait")
            verify(made.dicomFileDownloading)
            dicomManager.instanceReady("/tmp/x.dcm", false)
            compare(plugin.calls.length, 1, "the start ran again, whatever ready said")
            verify(!made.dicomFileDownloading)
            verify(!made.studyStarted)
            settle(() => part(made, "errorCreating").visible, "error shown")
            part(made, "errorCreating").close()
            dicomManager.instanceReady("file:///tmp/y.dcm", true)
            compare(plugin.calls.length, 1, "a later download starts nothing")
        }

        // A chosen instance whose download fails is not left standing as the study's source.
        function test_failedDownloadIsNoSource() {
            const made = wizard()
            made.awaitDicomFile("file:///tmp/z.dcm")
            made.sourceFilenames = ["file:///tmp/z.dcm"]
            made.sourceType = "DICOM file"
            verify(made.sourceValid)
            dicomManager.instanceReady("/tmp/z.dcm", false)
            verify(!made.dicomFileDownloading)
            verify(!made.sourceValid, "the source is cleared")
            compare(made.sourceType, "", "and its type")
            settle(() => part(made, "errorCreating").visible, "the operator is told")
            compare(part(made, "errorCreating").text, "The DICOM file could not be downloaded from the server.")
            part(made, "errorCreating").close()
            compare(plugin.calls.length, 0, "nothing started")
        }

        // A start that waited for the source's download starts nothing when it fails: the operator is
        // told, and no source is left.
        function test_startWaitingForAFailedSource() {
            settingsManager.saveLastInstitute(String(instituteId))
            const made = wizard()
            chooseFile(made, videoUrl())
            backOnSummary(made)
            choosePatient(made)
            made.awaitDicomFile("file:///tmp/w.dcm")
            made.sourceFilenames = ["file:///tmp/w.dcm"]
            made.sourceType = "DICOM file"
            start(made)
            verify(made.studyStarted)
            dicomManager.instanceReady("/tmp/w.dcm", false)
            verify(!made.studyStarted)
            compare(plugin.calls.length, 0, "nothing started")
            compare(made.sourceType, "")
            verify(!made.sourceValid)
            settle(() => part(made, "errorCreating").visible, "the operator is told")
            compare(part(made, "errorCreating").text, "The DICOM file could not be downloaded from the server.")
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
