import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // Holders that record, in their own handlers, what the control has already done.
    Component {
        id: buttonComponent
        KeyboardButton {
            property var seen: []
            x: 100
            y: 100
            text: "Freeze"
            onClicked: seen.push({ keyboardActive: keyboardActive, flag: keyboardTriggeredClick })
        }
    }

    Component {
        id: sliderComponent
        KeyboardSlider {
            property var seen: []
            x: 100
            y: 100
            width: 200
            from: 0
            to: 10
            stepSize: 1
            value: 5
            onMoved: seen.push({ keyboardActive: keyboardActive, flag: keyboardTriggeredClick, value: value })
        }
    }

    Component {
        id: otherComponent
        KeyboardButton {
            x: 400
            y: 100
            text: "Other"
        }
    }

    OVTTestCase {
        name: "KeyboardControls"

        function test_buttonActivationKeys_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false },
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false },
                { tag: "Space, accessibility", key: Qt.Key_Space, nav: false, acc: true }
            ]
        }

        // The holder's handler runs after the button's own: keyboard mode on, flag cleared.
        function test_buttonActivationKeys(row) {
            const button = createTemporaryObject(buttonComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            button.forceActiveFocus()
            keyClick(row.key)
            compare(button.seen, [{ keyboardActive: true, flag: false }])
            compare(keyboardActive, true)
            compare(button.keyboardTriggeredClick, false)
        }

        function test_buttonMouseClickLeavesKeyboardMode() {
            const button = createTemporaryObject(buttonComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [button]
            keyboardActive = true
            verify(button.activeFocus)
            verify(findChild(button, "focusOutline").visible)
            mouseClick(button)
            compare(button.seen, [{ keyboardActive: false, flag: false }])
            compare(findChild(button, "focusOutline").visible, false)
        }

        // Without navigation Space is the button's own and clicks it as a mouse would.
        function test_buttonOwnSpaceWithNavigationOff() {
            const button = createTemporaryObject(buttonComponent, window)
            keyboardActive = true
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(button.seen, [{ keyboardActive: false, flag: false }])
            compare(keyboardActive, false)
        }

        function test_buttonReturnWithNavigationOffDoesNotClick() {
            const button = createTemporaryObject(buttonComponent, window)
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(button.seen, [])
        }

        function test_checkableButtonToggles_data() {
            return [
                { tag: "mouse", key: 0, nav: false },
                { tag: "Space", key: Qt.Key_Space, nav: true },
                { tag: "Return", key: Qt.Key_Return, nav: true },
                { tag: "own Space", key: Qt.Key_Space, nav: false }
            ]
        }

        // A checkable button has toggled when its holder hears the click, by the mouse or by the keys.
        function test_checkableButtonToggles(row) {
            const button = createTemporaryObject(buttonComponent, window, { checkable: true })
            const states = []
            button.clicked.connect(function() { states.push(button.checked) })
            enableKeyboardNavigation = row.nav
            button.forceActiveFocus()
            for (let i = 0; i < 2; ++i) {
                if (row.key)
                    keyClick(row.key)
                else
                    mouseClick(button)
            }
            compare(states, [true, false])
            verify(!button.checked)
        }

        function test_focusOutline_data() {
            return [
                { tag: "button, all conditions", slider: false, nav: true, acc: false, active: true, outline: true },
                { tag: "button, accessibility", slider: false, nav: true, acc: true, active: true, outline: false },
                { tag: "button, mouse mode", slider: false, nav: true, acc: false, active: false, outline: false },
                { tag: "slider, all conditions", slider: true, nav: true, acc: false, active: true, outline: true },
                { tag: "slider, navigation off", slider: true, nav: false, acc: false, active: true, outline: false }
            ]
        }

        function test_focusOutline(row) {
            const control = createTemporaryObject(row.slider ? sliderComponent : buttonComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [control]
            keyboardActive = row.active
            control.forceActiveFocus()
            const outline = findChild(control, "focusOutline")
            compare(outline.visible, row.outline)
            compare(outline.width, control.width)
            compare(outline.height, control.height)
            compare(outline.border.width, 3)
            compareColor(outline.border.color, "#327fdf")
            compareColor(outline.color, "transparent")
        }

        function test_tabKeys_data() {
            return [
                { tag: "button", slider: false },
                { tag: "slider", slider: true }
            ]
        }

        function test_tabKeys(row) {
            const control = createTemporaryObject(row.slider ? sliderComponent : buttonComponent, window)
            const other = createTemporaryObject(otherComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [control, other]
            keyboardActive = true
            verify(control.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(other.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(control.activeFocus)
        }

        function test_tabWithNavigationOffGoesNowhere() {
            const button = createTemporaryObject(buttonComponent, window)
            const other = createTemporaryObject(otherComponent, window)
            focusManager.groups = [button, other]
            button.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(button.activeFocus)
            compare(keyboardActive, false)
        }

        function test_sliderKeys_data() {
            return [
                { tag: "Right, navigation on", key: Qt.Key_Right, nav: true, vertical: false, value: 6, keyboard: true },
                { tag: "Left, navigation on", key: Qt.Key_Left, nav: true, vertical: false, value: 4, keyboard: true },
                { tag: "Right, navigation off", key: Qt.Key_Right, nav: false, vertical: false, value: 6,
                  keyboard: false },
                { tag: "Up on a vertical slider", key: Qt.Key_Up, nav: true, vertical: true, value: 6,
                  keyboard: false }
            ]
        }

        // Only Left and Right under navigation mark a move as the keyboard's.
        function test_sliderKeys(row) {
            const slider = createTemporaryObject(sliderComponent, window,
                                                 row.vertical ? { orientation: Qt.Vertical, width: 30, height: 200 }
                                                              : {})
            enableKeyboardNavigation = row.nav
            keyboardActive = !row.keyboard
            slider.forceActiveFocus()
            keyClick(row.key)
            compare(slider.seen, [{ keyboardActive: row.keyboard, flag: false, value: row.value }])
            compare(keyboardActive, row.keyboard)
        }

        function test_sliderDragLeavesKeyboardModeAtFirstMove() {
            const slider = createTemporaryObject(sliderComponent, window)
            keyboardActive = true
            const handle = slider.handle
            const y = slider.height / 2
            const x = handle.x + handle.width / 2
            mousePress(slider, x, y)
            mouseMove(slider, x + 40, y, -1, Qt.LeftButton)
            verify(slider.seen.length > 0)
            compare(slider.seen[0].keyboardActive, false)
            mouseRelease(slider, x + 40, y)
        }

        // A key step at the end of the range moves nothing; a later drag is still the mouse's.
        function test_sliderKeyAtTheEndDoesNotMarkTheNextDrag() {
            const slider = createTemporaryObject(sliderComponent, window, { value: 10 })
            enableKeyboardNavigation = true
            keyboardActive = true
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(slider.seen, [])
            const handle = slider.handle
            const y = slider.height / 2
            const x = handle.x + handle.width / 2
            mousePress(slider, x, y)
            mouseMove(slider, x - 60, y, -1, Qt.LeftButton)
            mouseRelease(slider, x - 60, y)
            verify(slider.seen.length > 0)
            compare(slider.seen[0].keyboardActive, false)
            compare(keyboardActive, false)
        }

        function test_sliderValueFromCodeIsNoMove() {
            const slider = createTemporaryObject(sliderComponent, window)
            slider.value = 8
            compare(slider.seen, [])
        }
    }
}
