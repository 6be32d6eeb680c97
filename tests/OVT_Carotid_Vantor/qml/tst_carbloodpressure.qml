import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_BloodPressure"

        readonly property string alert: "ATTENTION: Diastolic pressure is greater than systolic pressure"

        function pageOf() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1300 })
            testClock.advance(500)
            const step = findChild(view, "vantorSetupPanel").currentStep
            verify(step.bloodPressurePage, "the stiffness step holds the blood pressure page")
            return { view: view, page: step.bloodPressurePage }
        }

        function openPopup(page, button) {
            mouseClick(findChild(page, button || "systolicFieldView"))
            tryVerify(() => page.pressurePopup.opened)
        }

        function field(page, name) {
            return findChild(findChild(page.pressurePopup.contentItem, name), "field")
        }

        function typeInto(input, text) {
            mouseClick(input)
            tryVerify(() => input.activeFocus)
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_limitsAndOrder_data() {
            return [
                { tag: "70/50, lowest ends", sys: 70, dia: 50, sysValid: true, diaValid: true, logical: true },
                { tag: "200/120, highest ends", sys: 200, dia: 120, sysValid: true, diaValid: true, logical: true },
                { tag: "69 systolic", sys: 69, dia: 50, sysValid: false, diaValid: true, logical: true },
                { tag: "201 systolic", sys: 201, dia: 80, sysValid: false, diaValid: true, logical: true },
                { tag: "49 diastolic", sys: 120, dia: 49, sysValid: true, diaValid: false, logical: true },
                { tag: "121 diastolic", sys: 150, dia: 121, sysValid: true, diaValid: false, logical: true },
                { tag: "equal 100/100", sys: 100, dia: 100, sysValid: true, diaValid: true, logical: false },
                { tag: "reversed 80/110", sys: 80, dia: 110, sysValid: true, diaValid: true, logical: false },
                { tag: "reversed, systolic out", sys: 60, dia: 110, sysValid: false, diaValid: true, logical: false },
                { tag: "nothing entered", sys: 0, dia: 0, sysValid: false, diaValid: false, logical: false }
            ]
        }

        function test_limitsAndOrder(data) {
            const made = pageOf()
            const page = made.page
            made.view.systolicPressure = data.sys
            made.view.diastolicPressure = data.dia
            compare(page.sysValid, data.sysValid, "sysValid")
            compare(page.diaValid, data.diaValid, "diaValid")
            compare(page.bpLogical, data.logical, "bpLogical")
            const valid = data.sysValid && data.diaValid && data.logical
            compare(page.bpValid, valid)
            compare(page.valid, valid)
            compare(page.alertMessage, data.sysValid && data.diaValid && !data.logical ? alert : "")
            openPopup(page)
            compare(findChild(page.pressurePopup.contentItem, "saveValueEdit").disarmed, !valid)
            compare(findChild(page.pressurePopup.contentItem, "alertText").text, page.alertMessage)
        }

        function test_cardShowsDashesForNothingEntered() {
            const made = pageOf()
            compare(findChild(made.page, "systolicFieldView").textButton, "---")
            compare(findChild(made.page, "diastolicFieldView").textButton, "---")
            openPopup(made.page, "diastolicFieldView")
            compare(field(made.page, "sysP").text, "0")
            compare(field(made.page, "diaP").text, "0")
            made.view.systolicPressure = 125
            compare(findChild(made.page, "systolicFieldView").textButton, "125")
        }

        function test_typingWritesTheViewAtOnceAndCancelRestores() {
            const made = pageOf()
            made.view.systolicPressure = 130
            made.view.diastolicPressure = 0
            openPopup(made.page)
            typeInto(field(made.page, "sysP"), "145")
            compare(made.view.systolicPressure, 145, "before Save")
            typeInto(field(made.page, "diaP"), "85")
            compare(made.view.diastolicPressure, 85)
            verify(made.page.bpValid)
            const sys = field(made.page, "sysP")
            typeInto(sys, "")
            compare(made.view.systolicPressure, 0, "an emptied field writes 0")
            verify(!made.page.bpValid)
            mouseClick(findChild(made.page.pressurePopup.contentItem, "cancelValueEdit"))
            tryVerify(() => !made.page.pressurePopup.visible)
            compare(made.view.systolicPressure, 130)
            compare(made.view.diastolicPressure, 0, "0 included")
            openPopup(made.page)
            compare(field(made.page, "sysP").text, "130", "the field starts again from the view")
        }

        function test_onlyThreeDigitsCanBeTyped_data() {
            return [ { tag: "three digits", keys: "123", value: 123 }, { tag: "a fourth refused", keys: "1234", value: 123 },
                     { tag: "letters and signs refused", keys: "1a-2.", value: 12 } ]
        }

        function test_onlyThreeDigitsCanBeTyped(data) {
            const made = pageOf()
            openPopup(made.page)
            typeInto(field(made.page, "sysP"), data.keys)
            compare(made.view.systolicPressure, data.value)
        }

        function test_saveKeepsAValidPair() {
            const made = pageOf()
            openPopup(made.page)
            typeInto(field(made.page, "sysP"), "120")
            typeInto(field(made.page, "diaP"), "80")
            mouseClick(findChild(made.page.pressurePopup.contentItem, "saveValueEdit"))
            tryVerify(() => !made.page.pressurePopup.visible)
            compare(made.view.systolicPressure, 120)
            compare(made.view.diastolicPressure, 80)
            compare(findChild(made.page, "systolicFieldView").textButton, "120")
        }

        function test_disarmedSaveShowsTheMessageAndKeepsTheValues() {
            const made = pageOf()
            openPopup(made.page)
            typeInto(field(made.page, "sysP"), "100")
            typeInto(field(made.page, "diaP"), "100")
            compare(made.page.alertMessage, alert)
            mouseClick(findChild(made.page.pressurePopup.contentItem, "saveValueEdit"))
            const message = findChild(made.view, "cannotSaveMessage")
            tryVerify(() => message.visible)
            verify(made.page.pressurePopup.visible, "the popup stays open")
            compare(made.view.systolicPressure, 100)
            compare(made.view.diastolicPressure, 100)
            message.close()
        }

        // Save triggered on an invalid pair (not through the disarmed button) keeps no invalid pair.
        function test_saveNeverKeepsAnInvalidPair() {
            const made = pageOf()
            openPopup(made.page)
            made.view.systolicPressure = 90
            made.view.diastolicPressure = 95
            made.page.saveEdit()
            tryVerify(() => !made.page.pressurePopup.visible)
            compare(made.view.systolicPressure, 0)
            compare(made.view.diastolicPressure, 0)
        }

        function test_escapeAndOutsideClicksDoNotClose() {
            const made = pageOf()
            openPopup(made.page)
            keyClick(Qt.Key_Escape)
            mouseClick(made.view, 5, made.view.height - 5)
            testClock.advance(50)
            verify(made.page.pressurePopup.visible)
        }

        function test_editableWhileCollecting() {
            const made = pageOf()
            made.view.dataCollecting = true
            // Collecting hides the setup panel; the operator shows it again.
            made.view.viewSetupPanel = true
            verify(made.page.enabled)
            openPopup(made.page)
            typeInto(field(made.page, "sysP"), "140")
            compare(made.view.systolicPressure, 140)
        }

        // Under keyboard navigation: Return on the card enters it, Space on a value button opens the
        // popup with its own groups, Escape leaves the popup open, Cancel gives the groups back.
        function test_keyboardOpensAndLeavesThePopup() {
            const made = pageOf()
            const page = made.page
            enableKeyboardNavigation = true
            page.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(page.focused)
            compare(focusManager.groups, page.focusGroups)
            const button = findChild(page, "systolicFieldView")
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => page.pressurePopup.opened)
            compare(focusManager.groups, page.pressurePopup.focusGroups)
            keyClick(Qt.Key_Escape)
            testClock.advance(50)
            verify(page.pressurePopup.visible, "Escape does not close the popup")
            mouseClick(findChild(page.pressurePopup.contentItem, "cancelValueEdit"))
            tryVerify(() => !page.pressurePopup.visible)
            compare(focusManager.groups, page.focusGroups, "the page's groups are back")
        }
    }
}
