import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A panel row: a button before the slider and one after it; `reported` records setValue.
    Component {
        id: rowComponent
        Item {
            property alias before: beforeButton
            property alias slider: slider
            property alias after: afterButton
            property var reported: []
            anchors.fill: parent

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            SliderAd {
                id: slider
                x: 100
                y: 100
                onSetValue: (newValue) => reported.push(newValue)
            }
            ButtonSet02 {
                id: afterButton
                x: 400
                y: 100
            }
        }
    }

    Component {
        id: sliderComponent
        SliderAd {
            x: 100
            y: 100
        }
    }

    OVTTestCase {
        name: "SliderAd"


        function setUp(props) {
            const view = createTemporaryObject(rowComponent, window)
            for (const name in props || {})
                view.slider[name] = props[name]
            return view
        }

        function part(slider, name) {
            return findChild(slider, name)
        }

        function navigate(view) {
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.slider, view.after]
            keyboardActive = true
            focusManager.focusGroupItem(view.slider)
            verify(view.slider.activeFocus)
        }

        function test_defaults() {
            const slider = createTemporaryObject(sliderComponent, window)
            compare([slider.width, slider.height, slider.radius], [200, 24, 3])
            compare([slider.value, slider.input, slider.minValue, slider.maxValue], [50, 50, 0, 100])
            compare([slider.decimals, slider.label, slider.sliderModel], [2, "Slider", "standard"])
            compare(part(slider, "valueText").text, "50.00")
            compare(part(slider, "label").text, "Slider")
            compare(part(slider, "label").font.pixelSize, 13)
            compare(part(slider, "valueText").font.pixelSize, ovtGS.textSliderSize)
            compareColor(slider.color, "#FF333333")
            compare(slider.border.width, 1)
            compareColor(slider.border.color, "transparent")
        }

        // Where the zero mark stands and what a double click resets to.
        function test_zeroAndReset_data() {
            return [
                { tag: "both ends positive", min: 1, max: 100, width: 200, zero: 0, reset: 1 },
                { tag: "from zero", min: 0, max: 100, width: 200, zero: 0, reset: 0 },
                { tag: "zero inside", min: -1, max: 1, width: 142, zero: 70.5, reset: 0 },
                { tag: "up to zero", min: -100, max: 0, width: 200, zero: 199, reset: 0 },
                { tag: "both ends negative", min: -100, max: -1, width: 200, zero: 200, reset: -1 }
            ]
        }

        function test_zeroAndReset(row) {
            const view = setUp({ minValue: row.min, maxValue: row.max, width: row.width })
            const slider = view.slider
            compare(slider.zeroX, row.zero)
            compare(slider.setZero(), row.zero)
            compare(slider.resetValue, row.reset)
            const mark = part(slider, "zeroMark")
            compare([mark.x, mark.y, mark.width, mark.height], [row.zero, 2, 1, 5])
            mouseDoubleClickSequence(slider, 30, 12)
            compare(slider.value, row.reset)
            compare(view.reported[view.reported.length - 1], row.reset)
        }

        // A holder's reset value holds until the zero mark is placed again.
        function test_holderResetValue() {
            const view = setUp({ minValue: 1, maxValue: 100 })
            const slider = view.slider
            slider.resetValue = 42
            slider.width = 150
            compare(slider.resetValue, 42, "the width does not place a mark at the left edge again")
            mouseDoubleClickSequence(slider, 30, 12)
            compare(slider.value, 42)
            slider.minValue = 2
            compare(slider.resetValue, 2)
        }

        function test_ticks_data() {
            return [
                { tag: "from zero", min: 0, max: 100, width: 200, left: [], right: 39, first: 5, last: 195 },
                { tag: "symmetric", min: -1, max: 1, width: 142, left: 13, right: 13, first: 75.5, last: 135.5 },
                { tag: "both ends negative", min: -100, max: -1, width: 200, left: 39, right: 0, first: -1, last: -1 }
            ]
        }

        function tickXs(repeater) {
            const xs = []
            for (let i = 0; i < repeater.count; ++i)
                xs.push(repeater.itemAt(i).x)
            return xs
        }

        function test_ticks(row) {
            const slider = setUp({ minValue: row.min, maxValue: row.max, width: row.width }).slider
            const left = part(slider, "leftTicks")
            const right = part(slider, "rightTicks")
            const leftCount = Array.isArray(row.left) ? row.left.length : row.left
            compare(left.count, leftCount)
            compare(right.count, row.right)
            const z = slider.zeroX
            const leftXs = tickXs(left)
            for (let i = 0; i < leftXs.length; ++i)
                compare(leftXs[i], z - 5 * (i + 1))
            const rightXs = tickXs(right)
            if (row.right > 0)
                compare([rightXs[0], rightXs[rightXs.length - 1]], [row.first, row.last])
            compare(part(slider, "zeroTick").x, z)
            const tick = right.count > 0 ? right.itemAt(0) : left.itemAt(0)
            compare([tick.y, tick.width, tick.height], [0, 1, 3])
            compareColor(tick.color, "gray")
        }

        // The tick layer shows while the slider is active, fading over 200 ms.
        function test_ticksShowWhileActive() {
            testClock.take()
            const slider = setUp().slider
            const ticks = part(slider, "ticks")
            compare(ticks.opacity, 0)
            mouseMove(slider, 50, 12)
            verify(slider.sliderOn)
            testClock.advance(100)
            verify(ticks.opacity > 0 && ticks.opacity < 1, "halfway: " + ticks.opacity)
            testClock.advance(120)
            compare(ticks.opacity, 1)
            mouseMove(window, 700, 600)
            testClock.advance(220)
            compare(ticks.opacity, 0)
        }

        function test_valueText_data() {
            return [
                { tag: "groups and two decimals", value: 1234.5, decimals: 2, text: "1,234.50" },
                { tag: "rounded to none", value: 0.25, decimals: 0, text: "0" },
                { tag: "negative", value: -0.5, decimals: 2, text: "-0.50" },
                { tag: "millions", value: -1234567.891, decimals: 1, text: "-1,234,567.9" },
                { tag: "three decimals", value: 3.14159, decimals: 3, text: "3.142" }
            ]
        }

        function test_valueText(row) {
            const slider = setUp({ minValue: -2000000, maxValue: 2000000, decimals: row.decimals }).slider
            slider.value = row.value
            compare(part(slider, "valueText").text, row.text)
            compare(slider.value, row.value, "the value itself is not rounded")
        }

        function test_clampedOnceAtCompletion_data() {
            return [
                { tag: "above", value: 150, expected: 100 },
                { tag: "below", value: -5, expected: 0 },
                { tag: "inside", value: 30, expected: 30 }
            ]
        }

        function test_clampedOnceAtCompletion(row) {
            const slider = createTemporaryObject(sliderComponent, window, { value: row.value })
            const spy = createTemporaryObject(spyComponent, window, { target: slider, signalName: "setValue" })
            compare(slider.value, row.expected)
            compare(spy.count, 0)
            slider.value = 150
            compare(slider.value, 150, "a later write is taken as it is")
        }

        function test_inputIsCopied() {
            const slider = setUp().slider
            slider.input = 12
            compare(slider.value, 12)
            slider.value = 70
            slider.input = 13
            compare(slider.value, 13)
        }

        function test_pressAndDrag() {
            const view = setUp()
            const slider = view.slider
            keyboardActive = true
            mousePress(slider, 50, 12)
            compare(slider.value, 25)
            compare(keyboardActive, false)
            compare(slider.sliderAreaX, 50)
            mouseMove(slider, 150, 12)
            compare(slider.value, 75)
            mouseMove(slider, 150, 20)
            compare(view.reported, [25, 75], "a vertical move changes nothing")
            mouseMove(slider, 260, 12)
            compare(slider.value, 100)
            compare(slider.sliderAreaX, 260)
            compare(slider.trimX(), 200)
            compare(part(slider, "grip").x, 197, "at the end of the strip")
            mouseMove(slider, -40, 12)
            compare(slider.value, 0)
            mouseRelease(slider, -40, 12)
            compare(view.reported, [25, 75, 100, 0])
            compare(slider.sliderAreaX, 0)
        }

        function test_doubleClickResets() {
            const view = setUp({ minValue: -1, maxValue: 1, width: 142 })
            const slider = view.slider
            slider.value = 0.8
            keyboardActive = true
            mouseDoubleClickSequence(slider, 20, 12)
            compare(slider.value, 0)
            compare(view.reported[view.reported.length - 1], 0)
            compare(keyboardActive, false)
        }

        function test_keySteps() {
            const view = setUp()
            const slider = view.slider
            navigate(view)
            keyClick(Qt.Key_Right)
            compare(slider.value, 50.5)
            keyPress(Qt.Key_Left)
            compare(slider.value, 50)
            verify(slider.leftHeld)
            verify(slider.barOn)
            compare(part(slider, "grip").height, 21)
            keyRelease(Qt.Key_Left)
            verify(!slider.leftHeld)
            compare(view.reported, [50.5, 50])
        }

        // At the end no step is made, yet the value from the end is reported.
        function test_keysAtTheEnds() {
            const view = setUp()
            const slider = view.slider
            slider.value = 100
            navigate(view)
            keyPress(Qt.Key_Right)
            verify(!slider.rightHeld)
            compare(slider.value, 100)
            compare(view.reported, [100])
            keyRelease(Qt.Key_Right)
            keyClick(Qt.Key_Left)
            compare(slider.value, 99.5)
        }

        function test_keysOutsideTheRange_data() {
            return [
                { tag: "below, Right", value: -20, key: Qt.Key_Right, expected: 0 },
                { tag: "above, Left", value: 130, key: Qt.Key_Left, expected: 100 }
            ]
        }

        function test_keysOutsideTheRange(row) {
            const view = setUp()
            view.slider.value = row.value
            navigate(view)
            keyClick(row.key)
            compare(view.slider.value, row.expected)
        }

        // The next arrow key steps from the value the holder wrote, not from the last mouse position.
        function test_holderWriteAfterDrag() {
            const view = setUp()
            const slider = view.slider
            mouseDrag(slider, 20, 12, 100, 0)
            slider.value = 10
            navigate(view)
            keyClick(Qt.Key_Right)
            compare(slider.value, 10.5)
        }

        function test_arrowsNeedNavigation() {
            const view = setUp()
            view.slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(view.slider.value, 50)
            compare(view.reported, [])
        }

        function test_arrowSetsKeyboardActive() {
            const view = setUp()
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.slider, view.after]
            view.slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(view.slider.value, 50.5)
            compare(keyboardActive, true)
            verify(view.before.activeFocus, "the main window restarts at the first group")
        }

        function test_tab_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, focused: "after" },
                { tag: "Backtab", key: Qt.Key_Backtab, focused: "before" }
            ]
        }

        function test_tab(row) {
            const view = setUp()
            navigate(view)
            compare(view.slider.border.width, 2)
            compareColor(view.slider.border.color, ovtGS.focusOutlineColor)
            keyClick(row.key)
            verify(view[row.focused].activeFocus)
        }

        function test_negativeBar() {
            testClock.take()
            const slider = setUp({ minValue: -1, maxValue: 1, width: 142 }).slider
            slider.value = -0.5
            testClock.advance(150)
            const bar = part(slider, "bar")
            const grip = part(slider, "grip")
            compare(bar.x, grip.x)
            compare(bar.x + bar.width, 71.5)
            compareColor(bar.color, "#FF6b9abd")
            slider.value = 0
            verify(slider.positive)
            compare(bar.x, 70.5)
            compare(bar.x + bar.width, grip.x + 3)
        }

        function test_colours_data() {
            return [
                { tag: "standard idle", model: "standard", active: false, bar: "#FF3366cc", grip: "#FF3366cc", text: "gray" },
                { tag: "standard active", model: "standard", active: true, bar: "#FF3366cc", grip: "#FF3686ea", text: "white" },
                { tag: "light idle", model: "light", active: false, bar: "#FF74b9fb", grip: "#FF74b9fb", text: "#FF444444", back: "#FFcccccc" },
                { tag: "light active", model: "light", active: true, bar: "#FF74b9fb", grip: "#FF3686ea", text: "black", back: "#FFcccccc" },
                { tag: "any other text", model: "dark", active: false, bar: "#FF3366cc", grip: "#FF3366cc", text: "gray" }
            ]
        }

        function test_colours(row) {
            testClock.take()
            const slider = setUp({ sliderModel: row.model }).slider
            if (row.active)
                mouseMove(slider, 40, 12)
            testClock.advance(250)
            compareColor(part(slider, "bar").color, row.bar)
            compareColor(part(slider, "grip").color, row.grip)
            compareColor(part(slider, "label").color, row.text)
            compareColor(part(slider, "valueText").color, row.text)
            compareColor(slider.color, row.back || "#FF333333")
        }

        function test_containerOnLightsTheGrip() {
            testClock.take()
            const slider = setUp({ containerOn: true }).slider
            testClock.advance(250)
            compareColor(part(slider, "grip").color, "#FF3686ea")
        }

        // Disabled: no hover and no drag, disabled colours; a focused slider keeps its keys.
        function test_disabled() {
            testClock.take()
            const view = setUp()
            const slider = view.slider
            slider.enabled = false
            testClock.advance(250)
            mouseMove(slider, 40, 12)
            mousePress(slider, 40, 12)
            mouseRelease(slider, 40, 12)
            compare(slider.value, 50)
            verify(!slider.sliderOn)
            compare(part(slider, "mouseArea").cursorShape, Qt.ArrowCursor)
            compareColor(part(slider, "bar").color, "#FF666666")
            compareColor(part(slider, "label").color, "gray")
            navigate(view)
            keyClick(Qt.Key_Right)
            compare(slider.value, 50.5)
            slider.enabled = true
            compare(part(slider, "mouseArea").cursorShape, Qt.PointingHandCursor)
        }

        function test_testTexts() {
            const slider = setUp({ testMode: true, minValue: -1, maxValue: 1 }).slider
            compare(part(slider, "minText").text, "MIN: -1")
            compare(part(slider, "maxText").text, "MAX: 1")
            compare(part(slider, "maxText").x, 203)
            slider.value = 0.5
            compare(part(slider, "signText").text, "pos")
            slider.value = -0.5
            compare(part(slider, "signText").text, "neg")
            compare(part(slider, "signText").y + part(slider, "signText").height, 0)
        }

        Component { id: spyComponent; SignalSpy {} }
    }
}
