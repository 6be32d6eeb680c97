import QtQuick
import QtTest
import OVTTest 1.0

// The blood pressure page of the FMD setup panel in the real view on the real plug-in: reached with
// Next only when the configuration asks for it, typed into with real keys, saved and cancelled.
TestMainWindow {
    id: window

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    OVTTestCase {
        name: "FMD_Analysis_BloodPressure"

        property string video: ""
        readonly property var viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")

        function initTestCase() {
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        }

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            FMD.enableDoppler = false
            if (video === "")
                video = archiveTest.writeVideo("pressure.mp4", 250)
            verify(video !== "", "the test video is written")
        }

        function cleanup() {
            if (testClock.taken)
                testClock.release()
            FMD.currentStudyFile = null
            FMD.currentStudy = null
        }

        // The flag is read when the view is made.
        function videoView(pressureInFmd) {
            archiveTest.setConfigFlag("FMDVANTOR_PRESSURE_IN_FMD", pressureInFmd)
            const study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [video])
            verify(study, "the study is stored")
            FMD.currentStudy = study
            FMD.currentStudyFile = study.files[0]
            testClock.take()
            const view = createTemporaryObject(viewComponent, window, { width: 1400, height: 800,
                                                   sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" })
            verify(view, "the view is made")
            testClock.advance(60)
            testClock.release()
            tryVerify(() => view.player.durationSeconds > 0, 30000, "the video's length is known")
            return view
        }

        function nextStep(view) {
            testClock.take()
            mouseClick(findChild(view, "buttonN"))
            testClock.advance(600)
            testClock.release()
        }

        function pageOf(view) {
            for (let step = 0; step < 3; ++step)
                nextStep(view)
            compare(findChild(view, "vantorSetupPanel").idxItem, 3)
            const page = findChild(view, "bloodPressurePage")
            verify(page, "the blood pressure step holds the page")
            return page
        }

        function openPopup(page, button) {
            mouseClick(findChild(page, button || "systolicFieldView"))
            tryVerify(() => page.editPopup.opened)
        }

        function popupChild(page, name) {
            return findChild(page.editPopup.contentItem, name)
        }

        function typeInto(page, name, text) {
            const input = findChild(popupChild(page, name), "field")
            mouseClick(input)
            tryVerify(() => input.activeFocus)
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }

        function test_flagOffNeverShowsThePage() {
            const view = videoView(false)
            nextStep(view)
            nextStep(view)
            compare(findChild(view, "vantorSetupPanel").idxItem, 2)
            verify(!findChild(view, "buttonNArea").visible, "no Next on the Doppler step")
            verify(!findChild(view, "bloodPressurePage"))
            compare(view.systolicPressure, 0)
            compare(view.diastolicPressure, 0)
        }

        function test_pairsThatCanAndCannotBeSaved_data() {
            return [ { tag: "70 over 50", sys: "70", dia: "50", valid: true },
                     { tag: "120 over 120", sys: "120", dia: "120", valid: false },
                     { tag: "201 over 80", sys: "201", dia: "80", valid: false },
                     { tag: "130 over 49", sys: "130", dia: "49", valid: false } ]
        }

        function test_pairsThatCanAndCannotBeSaved(data) {
            const view = videoView(true)
            const page = pageOf(view)
            compare(findChild(page, "systolicFieldView").textButton, "---")
            openPopup(page)
            typeInto(page, "sysP", data.sys)
            typeInto(page, "diaP", data.dia)
            compare(view.systolicPressure, Number(data.sys), "typed values reach the view at once")
            compare(view.diastolicPressure, Number(data.dia))
            compare(page.valid, data.valid)
            const save = popupChild(page, "saveValueEdit")
            compare(save.disarmed, !data.valid)
            const message = findChild(view, "cannotSaveMessage")
            verify(!message.visible, "no message before Save")
            mouseClick(save)
            if (data.valid) {
                tryVerify(() => !page.editPopup.visible)
                compare(findChild(page, "systolicFieldView").textButton, data.sys)
                compare(findChild(page, "diastolicFieldView").textButton, data.dia)
            } else {
                tryVerify(() => message.visible)
                verify(page.editPopup.visible, "the popup stays open")
                compare(view.systolicPressure, Number(data.sys), "the values as typed")
                message.close()
            }
        }

        function test_cancelRestoresTheEarlierPair() {
            const view = videoView(true)
            const page = pageOf(view)
            view.systolicPressure = 125
            view.diastolicPressure = 0
            openPopup(page, "diastolicFieldView")
            compare(findChild(popupChild(page, "sysP"), "field").text, "125")
            typeInto(page, "sysP", "")
            compare(view.systolicPressure, 0, "an emptied field writes 0")
            typeInto(page, "diaP", "85")
            mouseClick(popupChild(page, "cancelValueEdit"))
            tryVerify(() => !page.editPopup.visible)
            compare(view.systolicPressure, 125)
            compare(view.diastolicPressure, 0)
        }

        // The step lists the page and its info button; under keyboard navigation Return enters the
        // card, Space on a value button opens the popup with its own groups, Cancel gives them back.
        function test_keyboardOpensAndLeavesThePopup() {
            const view = videoView(true)
            const page = pageOf(view)
            compare(findChild(view, "vantorSetupPanel").focusGroups, [page, findChild(view, "bloodPressureInfo")])
            enableKeyboardNavigation = true
            page.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(page.focused)
            compare(focusManager.groups, page.focusGroups)
            findChild(page, "systolicFieldView").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => page.editPopup.opened)
            compare(focusManager.groups, page.editPopup.focusGroups)
            keyClick(Qt.Key_Escape)
            verify(page.editPopup.visible, "Escape does not close the popup")
            mouseClick(popupChild(page, "cancelValueEdit"))
            tryVerify(() => !page.editPopup.visible)
            compare(focusManager.groups, page.focusGroups, "the page's groups are back")
        }
    }
}
