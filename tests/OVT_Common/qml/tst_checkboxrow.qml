import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: boxComponent
        CheckBoxRow {
            property int clicks: 0
            property var seen: []
            x: 100
            y: 100
            onClicked: {
                clicks++
                seen.push(keyboardActive)
            }
        }
    }

    // A table header's box: its click selects every row when none is selected, else clears them.
    Component {
        id: headerComponent
        Item {
            property alias box: inner
            property int selected: 0
            x: 100
            y: 100
            width: 100
            height: 20
            CheckBoxRow {
                id: inner
                tristate: true
                selection: selected
                total: 4
                label: selected + "/" + total
                onClicked: selected = selected === 0 ? total : 0
            }
        }
    }

    Component {
        id: holderComponent
        Item {
            property alias box: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 200
            height: 40
            Keys.onPressed: (event) => { passedKeys++ }
            CheckBoxRow { id: inner }
        }
    }

    OVTTestCase {
        name: "CheckBoxRow"

        function part(box, name) {
            return findChild(box, name)
        }

        // The six states and the base look, by mode and values, the fill after its animation.
        function test_states_data() {
            const on = "#FF429bf8", off = "#FF888888", rest = "#FFb8b8b8"
            const ok = "qrc:/OVT_Common/images/ok.png", okWhite = "qrc:/OVT_Common/images/ok-W.png"
            return [
                { tag: "two-state empty", props: { checked: false }, state: "unchecked", mouse: true,
                  fill: "white", border: rest, full: "", partial: false },
                { tag: "two-state checked", props: { checked: true }, state: "fullChecked", mouse: true,
                  fill: "white", border: on, full: ok, partial: false },
                { tag: "tri-state none", props: { tristate: true, selection: 0, total: 3 }, state: "unchecked",
                  mouse: true, fill: "white", border: rest, full: "", partial: false },
                { tag: "tri-state nothing to select", props: { tristate: true, selection: 0, total: 0 },
                  state: "unchecked", mouse: true, fill: "white", border: rest, full: "", partial: false },
                { tag: "tri-state some", props: { tristate: true, selection: 2, total: 3 },
                  state: "partiallyChecked", mouse: true, fill: "white", border: on, full: "", partial: true },
                { tag: "tri-state more than all", props: { tristate: true, selection: 4, total: 3 },
                  state: "partiallyChecked", mouse: true, fill: "white", border: on, full: "", partial: true },
                { tag: "tri-state all", props: { tristate: true, selection: 3, total: 3 }, state: "fullChecked",
                  mouse: true, fill: on, border: on, full: okWhite, partial: false },
                { tag: "two-state empty disabled", props: { enabled: false }, state: "uncheckedDisabled",
                  mouse: false, fill: off, border: off, full: "", partial: false },
                { tag: "tri-state some disabled", props: { tristate: true, selection: 1, total: 3, enabled: false },
                  state: "partiallyCheckedDisabled", mouse: false, fill: off, border: off, full: "", partial: true },
                { tag: "two-state checked disabled", props: { checked: true, enabled: false },
                  state: "fullCheckedDisabled", mouse: false, fill: off, border: off, full: ok, partial: false },
                { tag: "tri-state all disabled", props: { tristate: true, selection: 3, total: 3, enabled: false },
                  state: "fullCheckedDisabled", mouse: false, fill: off, border: off, full: ok, partial: false },
                { tag: "tri-state negative", props: { tristate: true, selection: -1, total: 3 }, state: "",
                  mouse: true, fill: "white", border: rest, full: "", partial: false },
                { tag: "tri-state negative disabled", props: { tristate: true, selection: -2, total: 3,
                  enabled: false }, state: "", mouse: true, fill: "white", border: rest, full: "", partial: false }
            ]
        }

        function test_states(row) {
            testClock.take()
            const box = createTemporaryObject(boxComponent, window, row.props)
            testClock.advance(100)
            compare(box.state, row.state)
            compare(part(box, "mouseArea").visible, row.mouse)
            compareColor(part(box, "box").color, row.fill, "fill")
            compareColor(part(box, "box").border.color, row.border, "border")
            compare(part(box, "fullTick").visible, row.full !== "")
            if (row.full !== "")
                compare(part(box, "fullTick").source, row.full)
            compare(part(box, "partialTick").visible, row.partial)
        }

        function test_ticks() {
            const box = createTemporaryObject(boxComponent, window, { checked: true })
            const full = part(box, "fullTick")
            compare([full.width, full.height], [16, 16])
            compare(full.sourceSize, Qt.size(32, 32))
            compare([full.x, full.y], [0, 0])
            box.tristate = true
            box.selection = 1
            box.total = 2
            const partial = part(box, "partialTick")
            compare([partial.x, partial.y, partial.width, partial.height], [4, 7, 8, 2])
            compareColor(partial.color, "black")
        }

        function test_fillChangeIsAnimated() {
            testClock.take()
            const box = createTemporaryObject(boxComponent, window, { tristate: true, total: 2 })
            testClock.advance(100)
            box.selection = 2
            testClock.advance(48)
            const fill = part(box, "box").color
            verify(!Qt.colorEqual(fill, "white") && !Qt.colorEqual(fill, "#FF429bf8"), "midway: " + fill)
            testClock.advance(60)
            compareColor(part(box, "box").color, "#FF429bf8")
        }

        function test_valuesOfTheOtherModeChangeNothing_data() {
            return [
                { tag: "two-state ignores selection", props: { checked: true }, change: { selection: 0, total: 5 },
                  state: "fullChecked" },
                { tag: "tri-state ignores checked", props: { tristate: true, selection: 1, total: 3 },
                  change: { checked: true }, state: "partiallyChecked" }
            ]
        }

        function test_valuesOfTheOtherModeChangeNothing(row) {
            const box = createTemporaryObject(boxComponent, window, row.props)
            compare(box.state, row.state)
            for (const name in row.change)
                box[name] = row.change[name]
            compare(box.state, row.state)
        }

        function test_geometry_data() {
            return [
                { tag: "no label", label: "" },
                { tag: "label", label: "Show grid" }
            ]
        }

        function test_geometry(row) {
            const box = createTemporaryObject(boxComponent, window, { label: row.label })
            const text = part(box, "label")
            const extra = row.label === "" ? 0 : text.implicitWidth + 5
            verify(row.label === "" || text.implicitWidth > 0)
            compare(box.width, 20 + extra)
            compare(box.height, 20)
            compare([part(box, "box").x, part(box, "box").y, part(box, "box").width], [2, 2, 16])
            compare(part(box, "box").radius, 3)
            compare(text.x, 23)
            compare(text.font.pixelSize, 16)
            const area = part(box, "mouseArea")
            compare([area.width, area.height], [box.width, box.height])
            compare(area.cursorShape, Qt.PointingHandCursor)
        }

        function test_writingColourReplacesTheLabelColourForGood() {
            const box = createTemporaryObject(boxComponent, window, { labelColor: "#112233" })
            compareColor(part(box, "label").color, "#112233")
            box.color = "#445566"
            compareColor(part(box, "label").color, "#445566")
            box.labelColor = "#778899"
            compareColor(part(box, "label").color, "#445566")
        }

        // A click only reports; the box changes when its holder changes the value.
        function test_clickNeverTogglesItself() {
            const box = createTemporaryObject(boxComponent, window)
            keyboardActive = true
            mouseClick(box)
            compare(box.clicks, 1)
            compare(box.seen, [false])
            compare(box.checked, false)
            compare(box.state, "unchecked")
        }

        function test_headerBoxSelectsAllThenClears() {
            const header = createTemporaryObject(headerComponent, window)
            compare(header.box.state, "unchecked")
            mouseClick(header.box, 10, 10)
            compare(header.box.state, "fullChecked")
            compare(part(header.box, "label").text, "4/4")
            header.selected = 2
            compare(header.box.state, "partiallyChecked")
            mouseClick(header.box, 10, 10)
            compare(header.selected, 0)
        }

        function test_hoverIsReadByHolders() {
            const box = createTemporaryObject(boxComponent, window)
            mouseMove(box, 10, 10)
            compare(box.mouseOver, true)
            mouseMove(window, 5, 5)
            compare(box.mouseOver, false)
        }

        function test_disabledTakesNoMouse() {
            const box = createTemporaryObject(boxComponent, window, { enabled: false })
            mouseMove(box, 10, 10)
            compare(box.mouseOver, false)
            mouseClick(box, 10, 10)
            compare(box.clicks, 0)
        }

        function test_activationKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, clicks: 1 },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false, clicks: 1 },
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false, clicks: 1 },
                { tag: "Space, accessibility", key: Qt.Key_Space, nav: false, acc: true, clicks: 1 },
                { tag: "Space, navigation off", key: Qt.Key_Space, nav: false, acc: false, clicks: 0 },
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false, acc: false, clicks: 0 },
                { tag: "Space, switched off by its holder", key: Qt.Key_Space, nav: true, acc: false, clicks: 0,
                  disabled: true }
            ]
        }

        function test_activationKeys(row) {
            const holder = createTemporaryObject(holderComponent, window)
            let clicks = 0
            holder.box.clicked.connect(function() { clicks++ })
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            holder.box.forceActiveFocus()
            if (row.disabled)
                holder.box.enabled = false
            keyClick(row.key)
            compare(clicks, row.clicks)
            compare(keyboardActive, row.clicks > 0)
            compare(holder.box.checked, false)
            compare(holder.passedKeys, row.clicks > 0 ? 0 : 1)
        }

        function test_tabKeys_data() {
            return [
                { tag: "navigation on", nav: true },
                { tag: "navigation off", nav: false }
            ]
        }

        function test_tabKeys(row) {
            const first = createTemporaryObject(boxComponent, window)
            const second = createTemporaryObject(boxComponent, window, { y: 200 })
            enableKeyboardNavigation = row.nav
            focusManager.groups = [first, second]
            focusManager.focusGroup(0)
            keyboardActive = row.nav
            keyClick(Qt.Key_Tab)
            compare(second.activeFocus, row.nav)
            keyClick(Qt.Key_Backtab)
            verify(first.activeFocus)
            compare(first.clicks + second.clicks, 0)
        }

        function test_switchedOffBoxIsSkippedByTab() {
            const first = createTemporaryObject(boxComponent, window)
            const second = createTemporaryObject(boxComponent, window, { y: 200, enabled: false })
            const third = createTemporaryObject(boxComponent, window, { y: 300 })
            enableKeyboardNavigation = true
            focusManager.groups = [first, second, third]
            keyboardActive = true
            verify(first.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(third.activeFocus)
        }

        // Nothing in the look tells that the box holds the keyboard focus.
        function test_noFocusOutline() {
            const box = createTemporaryObject(boxComponent, window, { label: "Grid" })
            const before = grabImage(box)
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = true
            verify(box.activeFocus)
            verify(grabImage(box).equals(before))
        }
    }
}
