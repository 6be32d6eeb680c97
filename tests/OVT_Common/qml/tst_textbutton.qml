import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: buttonComponent
        TextButton {
            x: 100
            y: 100
        }
    }

    Component {
        id: rowComponent
        TextButton1 {
            x: 100
            y: 100
            width: 300
            label: "Heart rate"
            value: "72"
        }
    }

    // A holder that counts the keys its button passes on and records what its click handler sees.
    Component {
        id: holderComponent
        Item {
            property alias button: inner
            property int passedKeys: 0
            property var seen: []
            x: 100
            y: 100
            width: 200
            height: 60
            Keys.onPressed: (event) => { passedKeys++ }
            TextButton {
                id: inner
                onClicked: seen.push(keyboardActive)
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "TextButton"

        function part(button, name) {
            return findChild(button, name)
        }

        // The left and right edges of a part in the button's coordinates.
        function leftOf(button, name) {
            const item = part(button, name)
            return item.mapToItem(button, 0, 0).x
        }

        function rightOf(button, name) {
            const item = part(button, name)
            return item.mapToItem(button, item.width, 0).x
        }

        function hover(button) {
            mouseMove(button, button.width / 2, button.height / 2)
        }

        function test_defaultLook() {
            const button = createTemporaryObject(buttonComponent, window)
            const value = part(button, "value")
            compare(button.width, 100)
            compare(button.height, 22)
            compare(value.text, "not set")
            compare(value.textFormat, Text.RichText)
            compare(leftOf(button, "value"), 8)
            compare(value.font.pixelSize, 14)
            compareColor(value.color, "white")
            compare(button.border.width, 1)
            compareColor(button.border.color, ovtGS.colorOff)
            hover(button)
            compareColor(button.border.color, ovtGS.colorOn)
            compare(part(button, "colon").visible, false)
            compare(part(button, "splitLabel").visible, false)
            compare(part(button, "stackedLabel").visible, false)
        }

        // The value colour and the border, first matching row of the tables.
        function test_colours_data() {
            const off = "#22486f", on = "#2fa0f7"
            return [
                { tag: "valid", props: {}, hover: false, value: "white", border: off },
                { tag: "invalid", props: { valid: false }, hover: false, value: "red", border: off },
                { tag: "invalid hovered", props: { valid: false }, hover: true, value: "red", border: on },
                { tag: "disabled", props: { enabled: false }, hover: false, value: "gray", border: "transparent" },
                { tag: "disabled under the pointer", props: { enabled: false }, hover: true, value: "gray",
                  border: "transparent" },
                { tag: "hover-sensitive", props: { hoveredSensitive: true, textColorEnabled: off }, hover: false,
                  value: off, border: off },
                { tag: "hover-sensitive hovered", props: { hoveredSensitive: true, textColorEnabled: off },
                  hover: true, value: "white", border: on },
                { tag: "hover-sensitive invalid hovered", props: { hoveredSensitive: true, valid: false },
                  hover: true, value: "white", border: on },
                { tag: "hover-sensitive disabled", props: { hoveredSensitive: true, textColorDisabled: "#123456",
                  enabled: false }, hover: true, value: "#123456", border: "transparent" }
            ]
        }

        function test_colours(row) {
            const button = createTemporaryObject(buttonComponent, window, row.props)
            if (row.hover)
                hover(button)
            compareColor(part(button, "value").color, row.value, "value")
            compareColor(button.border.color, row.border, "border")
            compare(button.border.width, 1)
        }

        function test_splitLayout() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 200, split: true, label: "Systolic", leftSpace: 6 })
            compare(rightOf(button, "colon"), 130)
            compare(leftOf(button, "value"), 134)
            compare(rightOf(button, "unit"), 123)
            compare(leftOf(button, "splitLabel"), 6)
            compare(rightOf(button, "splitLabel"), leftOf(button, "unit") - 2)
            const label = part(button, "splitLabel")
            compare(label.horizontalAlignment, Text.AlignRight)
            compare(label.elide, Text.ElideMiddle)
            compare(label.eliding, false)
            compareColor(label.textColor, ovtGS.colorOff)
            compare(part(button, "colon").font.pixelSize, 14)
            compare(part(button, "unit").textFormat, Text.RichText)
            button.enabled = false
            compareColor(label.textColor, "gray")
        }

        function test_longSplitLabelIsElidedInTheMiddle() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 200, split: true,
                                                   label: "A label far too long for the space it is given" })
            const label = part(button, "splitLabel")
            verify(label.eliding)
            const shown = findChild(label, "controlText")
            verify(shown.truncated)
            compare(shown.elide, Text.ElideMiddle)
        }

        function test_labelSizeLeavesTheElidedLabelAlone() {
            const button = createTemporaryObject(buttonComponent, window, { split: true, labelPixelSize: 20 })
            compare(part(button, "colon").font.pixelSize, 20)
            compare(part(button, "unit").font.pixelSize, 20)
            compare(findChild(part(button, "splitLabel"), "controlText").font.pixelSize, 14)
        }

        function test_stackedLayout() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 160, height: 60, splitH: true, label: "Area",
                                                   unit_measure: "[mm<sup>2</sup>]", textButton: "12.5",
                                                   fontPixelSize: 30 })
            const label = part(button, "stackedLabel")
            compare(label.text, "Area [mm<sup>2</sup>]")
            compare(label.textFormat, Text.RichText)
            compare(leftOf(button, "stackedLabel"), 6)
            compare(label.y, 3)
            const value = part(button, "stackedValue")
            compare(rightOf(button, "stackedValue"), 152)
            compare(value.y + value.height, 60)
            compare(value.font.pixelSize, 30)
            compare(part(button, "value").visible, false)
            compare(part(button, "colon").visible, false)
            compare(part(button, "unit").visible, false)
            compare(part(button, "splitLabel").visible, false)
        }

        function test_stackedValueColourHasNoHoverRule() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { splitH: true, height: 60, hoveredSensitive: true,
                                                   textColorEnabled: "#0000ff" })
            hover(button)
            compareColor(part(button, "stackedValue").color, "#0000ff")
            button.enabled = false
            compareColor(part(button, "stackedValue").color, "gray")
        }

        function test_bothFlagsShowTheSplitPartsOverTheStack() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { split: true, splitH: true, height: 60 })
            compare(part(button, "colon").visible, true)
            compare(part(button, "splitLabel").visible, true)
            compare(part(button, "stackedValue").visible, true)
            compare(part(button, "value").visible, false)
        }

        function test_holderMaySetTextInsteadOfTextButton() {
            const button = createTemporaryObject(buttonComponent, window, { textButton: "12", text: "120/80" })
            compare(part(button, "value").text, "120/80")
        }

        function test_pointerDoesNotHoverWhileKeyboardActive() {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window,
                                                 { hoveredSensitive: true, textColorEnabled: "#0000ff" })
            keyboardActive = true
            hover(button)
            compare(button.hovered, false)
            compareColor(button.border.color, ovtGS.colorOff)
            compareColor(part(button, "value").color, "#0000ff")
            compare(part(button, "tooltip").visible, true)
        }

        function test_focusOutline_data() {
            return [
                { tag: "outline", nav: true, acc: false, width: 2, color: "#327fdf" },
                { tag: "accessibility shows the hover border", nav: true, acc: true, width: 1, color: "#2fa0f7" }
            ]
        }

        function test_focusOutline(row) {
            const button = createTemporaryObject(buttonComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [button]
            keyboardActive = true
            verify(button.activeFocus)
            compare(button.border.width, row.width)
            compareColor(button.border.color, row.color)
        }

        function test_clickLeavesKeyboardModeFirst() {
            ovtGS.tooltipDelay = 0
            const holder = createTemporaryObject(holderComponent, window)
            keyboardActive = true
            hover(holder.button)
            mouseClick(holder.button)
            compare(holder.seen, [false])
            compare(part(holder.button, "tooltip").visible, true)
            mouseMove(window, 5, 5)
            compare(part(holder.button, "tooltip").visible, false)
        }

        function test_tooltipDisabled() {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window, { tooltipEnabled: false })
            hover(button)
            compare(part(button, "tooltip").visible, false)
        }

        function test_activationKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, clicks: 1 },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false, clicks: 1 },
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false, clicks: 1 },
                { tag: "Return, accessibility", key: Qt.Key_Return, nav: false, acc: true, clicks: 1 },
                { tag: "Space, navigation off", key: Qt.Key_Space, nav: false, acc: false, clicks: 0 },
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false, acc: false, clicks: 0 }
            ]
        }

        // With navigation on the key clicks, turns keyboard mode on and stops; off it goes to the holder.
        function test_activationKeys(row) {
            const holder = createTemporaryObject(holderComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            holder.button.forceActiveFocus()
            keyClick(row.key)
            compare(holder.seen.length, row.clicks)
            compare(keyboardActive, row.clicks > 0)
            compare(holder.passedKeys, 1 - row.clicks)
        }

        function test_activationHandsFocusOnWhenItHidesTheButton() {
            const first = createTemporaryObject(buttonComponent, window)
            const second = createTemporaryObject(buttonComponent, window, { y: 200 })
            first.clicked.connect(function() { first.visible = false })
            enableKeyboardNavigation = true
            focusManager.groups = [first, second]
            keyboardActive = true
            verify(first.activeFocus)
            keyClick(Qt.Key_Return)
            verify(second.activeFocus)
        }

        function test_tabKeys_data() {
            return [
                { tag: "navigation on", nav: true, moves: true },
                { tag: "navigation off", nav: false, moves: false }
            ]
        }

        // Tab and Backtab move between groups with navigation on, and go no further either way.
        function test_tabKeys(row) {
            const holder = createTemporaryObject(holderComponent, window)
            const other = createTemporaryObject(buttonComponent, window, { y: 200 })
            enableKeyboardNavigation = row.nav
            focusManager.groups = [holder.button, other]
            focusManager.focusGroup(0)
            keyboardActive = row.nav
            keyClick(Qt.Key_Tab)
            verify(row.moves ? other.activeFocus : holder.button.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(holder.button.activeFocus)
            compare(holder.passedKeys, 0)
        }

        function test_valueRow() {
            const row = createTemporaryObject(rowComponent, window)
            compare(row.height, 18)
            compare(rightOf(row, "colon"), 250)
            compare(leftOf(row, "value"), 254)
            compare(part(row, "value").text, "72")
            compare(part(row, "value").font.pixelSize, 16)
            compareColor(part(row, "splitLabel").textColor, "#AAA")
            compare(part(row, "unit").text, "")
            compare(rightOf(row, "splitLabel"), 250 - 7 - 2)
            compare(findChild(part(row, "splitLabel"), "controlText").horizontalAlignment, Text.AlignRight)
            hover(row)
            compareColor(row.border.color, "transparent")
            enableKeyboardNavigation = true
            focusManager.groups = [row]
            keyboardActive = true
            compare(row.border.width, 2)
            compareColor(row.border.color, "#327fdf")
        }

        function test_valueRowHasNoTooltip() {
            ovtGS.tooltipDelay = 0
            const row = createTemporaryObject(rowComponent, window)
            hover(row)
            compare(part(row, "tooltip").visible, false)
        }
    }
}
