import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: flagComponent
        Flag {
            x: 100
            y: 100
        }
    }

    // A holder that counts the keys its chip passes on, with a second group to move to.
    Component {
        id: holderComponent
        Item {
            property alias flag: inner
            property alias other: otherItem
            property int passedKeys: 0
            x: 100
            y: 100
            width: 400
            height: 100
            Keys.onPressed: (event) => { passedKeys++ }
            Flag { id: inner; style: 2; text: "chip" }
            Rectangle { id: otherItem; y: 50; width: 40; height: 20 }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // The text as the chip measures it: the harness's font at 12 px.
    Text {
        id: measure
        visible: false
        font.pixelSize: 12
    }

    OVTTestCase {
        name: "Flag"

        function textWidth(text) {
            measure.text = text
            return Math.ceil(measure.contentWidth)
        }

        function test_widthFollowsTheTextUpTo200_data() {
            const texts = ["", "IMT", "Anterior Left", "a protocol of the carotid bifurcation",
                           "a name much longer than any chip can show, so that the chip stops at its limit"]
            const rows = []
            for (const text of texts) {
                rows.push({ tag: "protocol: " + text, style: 1, text: text, fixed: 20 })
                rows.push({ tag: "system tag: " + text, style: 2, text: text, fixed: 27 })
                rows.push({ tag: "custom tag: " + text, style: 3, text: text, fixed: 27 })
            }
            return rows
        }

        function test_widthFollowsTheTextUpTo200(row) {
            const flag = createTemporaryObject(flagComponent, window, { style: row.style, text: row.text })
            const expected = Math.min(200, textWidth(row.text) + row.fixed)
            compare(flag.width, expected)
            compare(flag.implicitWidth, expected)
            compare(flag.height, 20)
            const label = findChild(flag, "label")
            // The text slot is the chip less its fixed parts: the text and 2 px while it fits.
            compare(label.width, expected - row.fixed + 2)
            compare(label.truncated, textWidth(row.text) + row.fixed > 200)
        }

        function test_emptyAndOverlongTexts() {
            const empty = createTemporaryObject(flagComponent, window, { style: 2, text: "" })
            compare(empty.width, 27)
            const protocol = createTemporaryObject(flagComponent, window, { style: 1, text: "" })
            compare(protocol.width, 20)
            const overlong = createTemporaryObject(flagComponent, window, { style: 3, text: "x".repeat(300) })
            compare(overlong.width, 200)
            verify(findChild(overlong, "label").truncated)
            // A new text resizes the chip at once.
            overlong.text = "short"
            compare(overlong.width, textWidth("short") + 27)
        }

        function test_stylesLoadTheirRow_data() {
            return [
                { tag: "protocol", style: 1, height: 20, radius: 4, bg: "gold", frame: "gold", left: false, right: false },
                { tag: "system tag", style: 2, height: 20, radius: 4, bg: "#c2f2f5", frame: "#63b7fd", left: true, right: false },
                { tag: "custom tag", style: 3, height: 20, radius: 4, bg: "#ddd", frame: "#777", left: true, right: false }
            ]
        }

        function test_stylesLoadTheirRow(row) {
            const flag = createTemporaryObject(flagComponent, window, { style: row.style, text: "name" })
            compare(flag.height, row.height)
            compare(flag.fRadius, row.radius)
            compare(flag.maxWidth, 200)
            compare(flag.test, false)
            compareColor(findChild(flag, "background").color, row.bg)
            compareColor(findChild(flag, "frame").border.color, row.frame)
            compare(findChild(flag, "leftArea").visible, row.left)
            compare(findChild(flag, "rightArea").visible, row.right)
            compareColor(findChild(flag, "leftDot").color, row.frame)
            verify(!findChild(flag, "guides").visible)
        }

        function test_noStyleKeepsTheDefaults() {
            const flag = createTemporaryObject(flagComponent, window)
            compare(flag.width, 100)
            compare(flag.height, 26)
            compareColor(findChild(flag, "background").color, "orange")
            compareColor(findChild(flag, "frame").border.color, "black")
            verify(findChild(flag, "leftArea").visible)
            verify(findChild(flag, "rightArea").visible)
            verify(findChild(flag, "guides").visible)
            // Its fixed parts alone are wider than 100: no room for the text.
            compare(findChild(flag, "label").width, 0)
        }

        function test_backToStyleZeroLoadsTheTestLook() {
            const flag = createTemporaryObject(flagComponent, window, { style: 2, text: "name" })
            flag.style = 0
            compare(flag.height, 32)
            compareColor(flag.bColor, "green")
            verify(findChild(flag, "guides").visible)
            compare(flag.width, textWidth("name") + 30 + 10 + 10 + 30 + 2)
        }

        function test_aStyleChangeOverwritesHandSetValues() {
            const flag = createTemporaryObject(flagComponent, window, { style: 2, text: "name" })
            flag.maxWidth = 40
            flag.rightTextMargin = 30
            compare(flag.width, 40)
            flag.style = 3
            compare(flag.maxWidth, 200)
            compare(flag.rightTextMargin, 5)
            compare(flag.width, textWidth("name") + 27)
            // An index without a row changes nothing.
            flag.maxWidth = 40
            flag.style = 9
            compare(flag.maxWidth, 40)
        }

        function test_hoverLook() {
            const flag = createTemporaryObject(flagComponent, window, { style: 2, text: "name" })
            const label = findChild(flag, "label")
            mouseMove(flag, 5, 5)
            verify(flag.hovered)
            compareColor(findChild(flag, "background").color, Qt.rgba(1, 0, 0, 0.6))
            compareColor(findChild(flag, "frame").border.color, "red")
            compareColor(label.color, "white")
            // The dots keep their colour.
            compareColor(findChild(flag, "leftDot").color, "#63b7fd")
            mouseMove(window, 5, 5)
            compareColor(findChild(flag, "background").color, "#c2f2f5")
            compareColor(label.color, "black")
        }

        function test_clickEndsKeyboardModeFirst() {
            const flag = createTemporaryObject(flagComponent, window, { style: 3, text: "name" })
            let keyboardAtClick = null
            flag.clicked.connect(() => { keyboardAtClick = keyboardActive })
            keyboardActive = true
            mouseClick(flag)
            compare(keyboardAtClick, false)
            compare(keyboardActive, false)
        }

        function test_disabledChipShowsNoHoverAndEmitsNothing() {
            const flag = createTemporaryObject(flagComponent, window, { style: 3, text: "name", enabled: false })
            const spy = createTemporaryObject(spyComponent, window, { target: flag, signalName: "clicked" })
            mouseMove(flag, 5, 5)
            verify(!flag.hovered)
            compareColor(findChild(flag, "background").color, "#ddd")
            compareColor(findChild(flag, "label").color, "black")
            mouseClick(flag)
            compare(spy.count, 0)
        }

        function test_activationKeysWorkWithNavigationOff_data() {
            return [{ tag: "Space", key: Qt.Key_Space }, { tag: "Enter", key: Qt.Key_Enter },
                    { tag: "Return", key: Qt.Key_Return }]
        }

        function test_activationKeysWorkWithNavigationOff(row) {
            const holder = createTemporaryObject(holderComponent, window)
            const spy = createTemporaryObject(spyComponent, window, { target: holder.flag, signalName: "clicked" })
            holder.flag.forceActiveFocus()
            keyClick(row.key)
            compare(spy.count, 1)
            compare(keyboardActive, true)
            compare(holder.passedKeys, 0)
        }

        function test_tabWithNavigationOffGoesNowhere() {
            const holder = createTemporaryObject(holderComponent, window)
            focusManager.groups = [holder.flag, holder.other]
            holder.flag.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            verify(holder.flag.activeFocus)
            compare(holder.passedKeys, 0)
            compare(keyboardActive, false)
            // Other keys go on to the holder.
            keyClick(Qt.Key_A)
            compare(holder.passedKeys, 1)
        }

        function test_tabWithNavigationMovesToTheNextGroup_data() {
            return [{ tag: "navigation", navigation: true, accessibility: false },
                    { tag: "accessibility", navigation: false, accessibility: true }]
        }

        function test_tabWithNavigationMovesToTheNextGroup(row) {
            const holder = createTemporaryObject(holderComponent, window)
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            focusManager.groups = [holder.flag, holder.other]
            focusManager.currentIndex = 0
            holder.flag.forceActiveFocus()
            // keyboardActive turning true restarts at the first group: come from the keyboard already.
            keyboardActive = true
            keyClick(Qt.Key_Tab)
            verify(holder.other.activeFocus)
            compare(keyboardActive, true)
            compare(holder.passedKeys, 0)
        }

        function test_focusLookInKeyboardMode() {
            const holder = createTemporaryObject(holderComponent, window)
            const flag = holder.flag
            enableKeyboardNavigation = true
            flag.forceActiveFocus()
            const frame = findChild(flag, "frame")
            // Focused in any mode: the 2 px focus frame.
            compare(frame.border.width, 2)
            compareColor(frame.border.color, ovtGS.focusOutlineColor)
            compareColor(findChild(flag, "background").color, "#c2f2f5")
            keyboardActive = true
            flag.forceActiveFocus()
            compareColor(findChild(flag, "background").color, Qt.rgba(1, 0, 0, 0.6))
            compareColor(findChild(flag, "label").color, "black")
        }
    }
}
