import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A cell that holds a switch, as the setup panels do; `flips` makes it flip its flag on a click.
    Component {
        id: cellComponent
        Item {
            property alias sw: inner
            property bool doppler: false
            property bool flips: false
            property int clicks: 0
            property int passedKeys: 0
            property var seen: []
            x: 100
            y: 100
            width: 80
            height: 40
            Keys.onPressed: (event) => { passedKeys++ }
            SwitchAd {
                id: inner
                trigger: doppler
                tooltipText: doppler ? "Disable Doppler analysis" : "Enable Doppler analysis"
                onClicked: {
                    clicks++
                    seen.push(keyboardActive)
                    if (flips)
                        doppler = !doppler
                }
            }
        }
    }

    OVTTestCase {
        name: "SwitchAd"

        function knob(cell) {
            return findChild(cell.sw, "knob")
        }

        function hover(cell) {
            mouseMove(cell, cell.width / 2, cell.height / 2)
        }

        function test_geometry() {
            const cell = createTemporaryObject(cellComponent, window)
            compare(cell.sw.width, 80)
            compare(cell.sw.height, 40)
            compareColor(cell.sw.color, "transparent")
            compare(cell.sw.border.width, 0)
            const track = findChild(cell.sw, "track")
            compare(track.x, 20)
            compare(track.y, 10)
            compare(track.width, 40)
            compare(track.height, 20)
            compare(track.radius, 10)
            compare(track.border.width, 2)
            compareColor(track.border.color, ovtGS.colorOff)
            compareColor(track.color, "transparent")
            compare(knob(cell).width, 14)
            compare(knob(cell).radius, 7)
            compare(knob(cell).y, 3)
        }

        // Knob place and colour, first rule that applies.
        function test_knob_data() {
            return [
                { tag: "off", on: false, hover: false, enabled: true, x: 4, color: "red" },
                { tag: "on", on: true, hover: false, enabled: true, x: 22, color: "#2fa0f7" },
                { tag: "off under the mouse", on: false, hover: true, enabled: true, x: 4, color: "white" },
                { tag: "on under the mouse", on: true, hover: true, enabled: true, x: 22, color: "white" },
                { tag: "disabled off", on: false, hover: true, enabled: false, x: 4, color: "#22486f" },
                { tag: "disabled on", on: true, hover: true, enabled: false, x: 22, color: "#22486f" }
            ]
        }

        function test_knob(row) {
            const cell = createTemporaryObject(cellComponent, window, { doppler: row.on, enabled: row.enabled })
            if (row.hover)
                hover(cell)
            compare(cell.sw.hovered, row.hover && row.enabled)
            compare(knob(cell).x, row.x)
            compareColor(knob(cell).color, row.color)
        }

        function test_colourPropertiesReplaceTheStyle() {
            const cell = createTemporaryObject(cellComponent, window, { doppler: true })
            cell.sw.colorOn = "#00ff00"
            cell.sw.colorOff = "#0000ff"
            compareColor(knob(cell).color, "#00ff00")
            compareColor(findChild(cell.sw, "track").border.color, "#0000ff")
        }

        function test_clickNeverMovesItself() {
            const cell = createTemporaryObject(cellComponent, window)
            keyboardActive = true
            mouseClick(cell)
            mouseClick(cell)
            compare(cell.clicks, 2)
            compare(cell.seen, [false, false])
            compare(cell.sw.trigger, false)
            compare(knob(cell).x, 4)
        }

        function test_holderFlipsTheFlag() {
            const cell = createTemporaryObject(cellComponent, window, { flips: true })
            mouseClick(cell)
            compare(cell.sw.trigger, true)
            compare(knob(cell).x, 22)
            compare(cell.sw.tooltipText, "Disable Doppler analysis")
            mouseClick(cell)
            compare(cell.sw.trigger, false)
            compare(cell.sw.tooltipText, "Enable Doppler analysis")
        }

        function test_disabledTakesNoMouseAndNoKeys() {
            const cell = createTemporaryObject(cellComponent, window, { enabled: false })
            hover(cell)
            mouseClick(cell)
            enableKeyboardNavigation = true
            cell.sw.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(cell.clicks, 0)
            compare(cell.sw.hovered, false)
        }

        // The tooltip is made at the first hover and shows then, with the text of the moment.
        function test_tooltipMadeAtFirstHover() {
            ovtGS.tooltipDelay = 0
            const cell = createTemporaryObject(cellComponent, window)
            compare(findChild(cell.sw, "tooltip"), null)
            hover(cell)
            const tip = findChild(cell.sw, "tooltip")
            verify(tip)
            compare(tip.visible, true)
            compare(tip.text, "Enable Doppler analysis")
            mouseMove(window, 5, 5)
            compare(tip.visible, false)
        }

        function test_tooltipStaysUpAfterAClick() {
            ovtGS.tooltipDelay = 0
            const cell = createTemporaryObject(cellComponent, window)
            cell.sw.tooltipItem()
            const tip = findChild(cell.sw, "tooltip")
            compare(tip.text, "Enable Doppler analysis")
            compare(tip.delay, 0)
            compare(tip.timeout, 5000)
            hover(cell)
            compare(tip.visible, true)
            mouseClick(cell)
            compare(tip.visible, true)
            mouseMove(window, 5, 5)
            compare(tip.visible, false)
        }

        function test_activationKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, clicks: 1 },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false, clicks: 1 },
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false, clicks: 1 },
                { tag: "Space, accessibility", key: Qt.Key_Space, nav: false, acc: true, clicks: 1 },
                { tag: "Space, navigation off", key: Qt.Key_Space, nav: false, acc: false, clicks: 0 },
                { tag: "Enter, navigation off", key: Qt.Key_Enter, nav: false, acc: false, clicks: 0 },
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false, acc: false, clicks: 0 }
            ]
        }

        // The key emits `clicked` and then turns keyboard mode on; the flag stays the holder's.
        function test_activationKeys(row) {
            const cell = createTemporaryObject(cellComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            cell.sw.forceActiveFocus()
            keyClick(row.key)
            compare(cell.clicks, row.clicks)
            compare(cell.seen, row.clicks ? [false] : [])
            compare(keyboardActive, row.clicks > 0)
            compare(cell.passedKeys, 1 - row.clicks)
            compare(cell.sw.trigger, false)
        }

        // No hand-over of the focus after a key: the switch does not ask the focus manager.
        function test_activationKeepsTheFocusManagerAlone() {
            const first = createTemporaryObject(cellComponent, window)
            const second = createTemporaryObject(cellComponent, window, { y: 200 })
            first.sw.clicked.connect(function() { first.visible = false })
            enableKeyboardNavigation = true
            focusManager.groups = [first.sw, second.sw]
            keyboardActive = true
            verify(first.sw.activeFocus)
            keyClick(Qt.Key_Space)
            compare(focusManager.currentIndex, 0)
            compare(second.sw.activeFocus, false)
        }

        function test_tabKeys_data() {
            return [
                { tag: "navigation on", nav: true },
                { tag: "navigation off", nav: false }
            ]
        }

        function test_tabKeys(row) {
            const first = createTemporaryObject(cellComponent, window)
            const second = createTemporaryObject(cellComponent, window, { y: 200 })
            enableKeyboardNavigation = row.nav
            focusManager.groups = [first.sw, second.sw]
            focusManager.focusGroup(0)
            keyboardActive = row.nav
            keyClick(Qt.Key_Tab)
            compare(second.sw.activeFocus, row.nav)
            keyClick(Qt.Key_Backtab)
            verify(first.sw.activeFocus)
            compare(first.passedKeys + second.passedKeys, 0)
            compare(first.clicks + second.clicks, 0)
        }

        function test_focusOutline_data() {
            return [
                { tag: "all conditions", nav: true, acc: false, active: true, width: 2 },
                { tag: "accessibility", nav: true, acc: true, active: true, width: 0 },
                { tag: "mouse mode", nav: true, acc: false, active: false, width: 0 }
            ]
        }

        function test_focusOutline(row) {
            const cell = createTemporaryObject(cellComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [cell.sw]
            keyboardActive = row.active
            cell.sw.forceActiveFocus()
            compare(cell.sw.border.width, row.width)
            compareColor(cell.sw.border.color, "#327fdf")
        }
    }
}
