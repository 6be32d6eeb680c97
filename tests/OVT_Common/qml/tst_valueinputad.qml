import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: inputComponent
        ValueInputAd {
            x: 100
            y: 100
            validatorRule: RegularExpressionValidator { regularExpression: /\d{0,3}(\.\d{0,2})?/ }
        }
    }

    // A setup panel's blood pressure: the panel judges the range and stores the value at every key
    // release, and the field shows what the panel holds.
    Component {
        id: panelComponent
        Item {
            property alias input: inner
            property real systolic: 120
            property var stored: []
            x: 100
            y: 100
            width: 200
            height: 30
            ValueInputAd {
                id: inner
                externalValue: systolic
                valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                fieldMin: 50
                fieldMax: 250
                labelUnit: "mmHg"
                validatorRule: RegularExpressionValidator { regularExpression: /\d{0,3}/ }
                Keys.onReleased: {
                    stored.push(fieldValue)
                    if (!isNaN(fieldValue))
                        systolic = fieldValue
                }
            }
        }
    }

    OVTTestCase {
        name: "ValueInputAd"

        function field(input) {
            return findChild(input, "field")
        }

        function background(input) {
            return findChild(input, "fieldBackground")
        }

        function hint(input) {
            return findChild(input, "hint")
        }

        function retype(input, text) {
            field(input).forceActiveFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        function test_fieldValue_data() {
            return [
                { tag: "empty gives the default", typed: "", defaultValue: 0, value: 0 },
                { tag: "empty gives another default", typed: "", defaultValue: 7, value: 7 },
                { tag: "a lone point", typed: ".", defaultValue: 0, value: NaN },
                { tag: "a trailing point", typed: "12.", defaultValue: 0, value: 12 },
                { tag: "decimals", typed: "12.75", defaultValue: 0, value: 12.75 },
                { tag: "a leading point", typed: ".5", defaultValue: 0, value: 0.5 }
            ]
        }

        function test_fieldValue(row) {
            const input = createTemporaryObject(inputComponent, window,
                                                { externalValue: 3, defaultValue: row.defaultValue })
            retype(input, row.typed)
            compare(field(input).text, row.typed)
            if (isNaN(row.value))
                verify(isNaN(input.fieldValue))
            else
                compare(input.fieldValue, row.value)
        }

        function test_textThatIsNoNumberGivesNaN() {
            const input = createTemporaryObject(inputComponent, window, { validatorRule: null })
            retype(input, "1a")
            verify(isNaN(input.fieldValue))
        }

        function test_keyRefusedByTheValidator() {
            const input = createTemporaryObject(inputComponent, window)
            retype(input, "1234x")
            compare(field(input).text, "123")
        }

        function test_textFollowsTheOutsideValue_data() {
            return [
                { tag: "whole", value: 12, text: "12" },
                { tag: "fraction", value: 0.5, text: "0.5" },
                { tag: "negative", value: -3.25, text: "-3.25" }
            ]
        }

        function test_textFollowsTheOutsideValue(row) {
            const input = createTemporaryObject(inputComponent, window)
            compare(field(input).text, "0")
            input.externalValue = row.value
            compare(field(input).text, row.text)
        }

        function test_outsideValueRewritesWhileTyping() {
            const input = createTemporaryObject(inputComponent, window, { externalValue: 5 })
            retype(input, "42")
            input.externalValue = 9
            compare(field(input).text, "9")
        }

        // The holder's key-release handler sees every release and stores the value, which comes back.
        function test_holderStoresAtEveryKeyRelease() {
            const panel = createTemporaryObject(panelComponent, window)
            const input = panel.input
            compare(input.valid, true)
            field(input).forceActiveFocus()
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_Backspace)
            compare(panel.systolic, 12)
            compare(input.valid, false)
            keyClick("5")
            compare(panel.systolic, 125)
            compare(field(input).text, "125")
            compare(input.valid, true)
            compare(panel.stored, [120, 12, 125])
        }

        // Fill, border and text colour, first rule that holds; the width follows validity alone.
        function test_colours_data() {
            return [
                { tag: "valid", props: { valid: true }, fill: "white", border: "darkgray", width: 1, text: "black" },
                { tag: "invalid", props: { valid: false }, fill: "white", border: "red", width: 3, text: "black" },
                { tag: "invalid, border without validity", props: { valid: false, validOnBorder: false },
                  fill: "white", border: "darkgray", width: 3, text: "black" },
                { tag: "invalid on the background", props: { valid: false, validOnBackground: true },
                  fill: "#44FF0000", border: "red", width: 3, text: "white" },
                { tag: "valid on the background", props: { valid: true, validOnBackground: true },
                  fill: "white", border: "darkgray", width: 1, text: "black" },
                { tag: "disabled valid", props: { valid: true, enabled: false }, fill: "transparent",
                  border: "transparent", width: 1, text: "black" },
                { tag: "disabled invalid", props: { valid: false, enabled: false }, fill: "transparent",
                  border: "transparent", width: 3, text: "black" }
            ]
        }

        function test_colours(row) {
            const input = createTemporaryObject(inputComponent, window, row.props)
            compareColor(background(input).color, row.fill, "fill")
            compareColor(input.backgroundColor, row.fill)
            compareColor(background(input).border.color, row.border, "border")
            compareColor(input.borderColor, row.border)
            compare(background(input).border.width, row.width)
            compare(input.borderWidth, row.width)
            compareColor(field(input).color, row.text, "text")
            compareColor(input.textValueColor, row.text)
        }

        function test_unboundValidityShowsTheRedBorder() {
            const input = createTemporaryObject(inputComponent, window)
            compare(background(input).border.width, 3)
            compareColor(background(input).border.color, "red")
        }

        function test_noFocusOutline() {
            const input = createTemporaryObject(inputComponent, window, { valid: true })
            enableKeyboardNavigation = true
            focusManager.groups = [input]
            keyboardActive = true
            verify(field(input).activeFocus)
            compare(background(input).border.width, 1)
            compareColor(background(input).border.color, "darkgray")
        }

        function test_layout() {
            const input = createTemporaryObject(inputComponent, window, { labelUnit: "mm" })
            const f = field(input)
            compare([f.width, f.height], [50, 22])
            compare([f.leftPadding, f.rightPadding, f.topPadding, f.bottomPadding], [4, 0, 0, 0])
            compare(f.font.pixelSize, 14)
            compare(f.font.family, "Arial")
            compare(background(input).radius, 4)
            compare(hint(input).x, 55)
            compare(hint(input).font.pixelSize, 14)
            compare(input.implicitWidth, 50 + hint(input).implicitWidth + 5)
            compare(input.implicitHeight, 22)
            compareColor(f.selectionColor, "#2fa0f7")
            compareColor(f.selectedTextColor, "white")
            compare(input.defaultFocusItem, f)
        }

        function test_labelPixelSizeSetsFieldAndHint() {
            const input = createTemporaryObject(inputComponent, window, { labelPixelSize: 18, labelUnit: "mm" })
            compare(field(input).font.pixelSize, 18)
            compare(hint(input).font.pixelSize, 18)
        }

        function test_hintWithoutLabel() {
            const input = createTemporaryObject(inputComponent, window, { labelOn: false, labelUnit: "mm" })
            compare(input.fieldRange, "")
            compare(hint(input).visible, false)
            compare(input.implicitWidth, 50)
            field(input).forceActiveFocus()
            compare(input.fieldRange, "")
        }

        // The range while focused, the unit otherwise, each in its colour.
        function test_hintFollowsTheFocus() {
            const input = createTemporaryObject(inputComponent, window,
                                                { fieldMin: 0.5, fieldMax: 20, labelUnit: "mm" })
            compare(hint(input).text, "mm")
            compareColor(hint(input).color, "black")
            mouseClick(field(input))
            compare(hint(input).text, "0.5 .. 20")
            compareColor(hint(input).color, "gray")
            compare(input.textFieldFocus, true)
            field(input).focus = false
            compare(hint(input).text, "mm")
            input.labelUnit = ""
            compare(hint(input).text, "")
            input.enabled = false
            compareColor(hint(input).color, "#FF888888")
        }

        function test_focusSelectsTheText() {
            const input = createTemporaryObject(inputComponent, window, { externalValue: 125 })
            mouseClick(field(input))
            compare(field(input).selectedText, "125")
        }

        function test_pressKeepsKeyboardMode() {
            const input = createTemporaryObject(inputComponent, window)
            keyboardActive = true
            mouseClick(field(input))
            compare(keyboardActive, true)
        }

        function test_hovered() {
            const input = createTemporaryObject(inputComponent, window)
            mouseMove(field(input), 10, 10)
            compare(input.hovered, true)
            mouseMove(window, 5, 5)
            compare(input.hovered, false)
        }

        function test_tab_data() {
            return [
                { tag: "Tab in keyboard mode", key: Qt.Key_Tab, active: true, focused: 2 },
                { tag: "Tab after mouse use stays", key: Qt.Key_Tab, active: false, focused: 1 },
                { tag: "Backtab in keyboard mode", key: Qt.Key_Backtab, active: true, focused: 0 },
                { tag: "Backtab after mouse use stays", key: Qt.Key_Backtab, active: false, focused: 1 }
            ]
        }

        function test_tab(row) {
            const inputs = [createTemporaryObject(inputComponent, window, { y: 20 }),
                            createTemporaryObject(inputComponent, window, { y: 60 }),
                            createTemporaryObject(inputComponent, window, { y: 100 })]
            enableKeyboardNavigation = true
            focusManager.groups = inputs
            if (row.active)
                keyboardActive = true
            focusManager.focusGroup(1)
            keyClick(row.key)
            compare(keyboardActive, true)
            verify(field(inputs[row.focused]).activeFocus)
        }

        function test_keysLeftToTheField_data() {
            return [
                { tag: "Tab, navigation off", key: Qt.Key_Tab, nav: false },
                { tag: "Backtab, navigation off", key: Qt.Key_Backtab, nav: false },
                { tag: "Return, navigation on", key: Qt.Key_Return, nav: true }
            ]
        }

        function test_keysLeftToTheField(row) {
            const inputs = [createTemporaryObject(inputComponent, window, { y: 20 }),
                            createTemporaryObject(inputComponent, window, { y: 60 })]
            enableKeyboardNavigation = row.nav
            focusManager.groups = inputs
            focusManager.focusGroup(0)
            keyClick(row.key)
            compare(keyboardActive, false)
            compare(focusManager.currentIndex, 0)
        }
    }
}
