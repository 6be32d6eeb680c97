import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: copyComponent
        TextEditCopy {
            x: 100
            y: 100
        }
    }

    Component {
        id: textSetComponent
        TextEditCopy {
            x: 100
            y: 100
            text: "S230101120000123"
        }
    }

    // A holder that counts the keys its item passes on.
    Component {
        id: holderComponent
        Item {
            property alias copy: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 300
            height: 40
            Keys.onPressed: (event) => { passedKeys++ }
            TextEditCopy { id: inner; textToCopy: "P-0042" }
        }
    }

    OVTTestCase {
        name: "TextEditCopy"

        function overlay(item) {
            return findChild(item, "overlay")
        }

        function background(item) {
            return findChild(item, "background")
        }

        function test_shownAndCopiedText_data() {
            return [
                { tag: "nothing given", component: copyComponent, props: {}, expected: "NOT SET" },
                { tag: "textToCopy only", component: copyComponent, props: { textToCopy: "D1" }, expected: "D1" },
                { tag: "text set", component: textSetComponent, props: {}, expected: "S230101120000123" }
            ]
        }

        function test_shownAndCopiedText(row) {
            const item = createTemporaryObject(row.component, window, row.props)
            const inner = findChild(item, "innerText")
            compare(inner.text, row.expected)
            compare(item.implicitWidth, inner.implicitWidth)
            compare(item.implicitHeight, inner.implicitHeight)
            testClipboard.text = "before"
            mouseClick(item)
            compare(testClipboard.text, row.expected)
            compare(inner.selectedText, "")
        }

        function test_clickEndsKeyboardModeFirst() {
            const item = createTemporaryObject(copyComponent, window, { textToCopy: "X1" })
            keyboardActive = true
            mouseClick(item)
            compare(keyboardActive, false)
            compare(testClipboard.text, "X1")
        }

        function test_emptyTextKeepsClipboardButFlashes() {
            const item = createTemporaryObject(copyComponent, window, { textToCopy: "", width: 60, height: 20 })
            testClipboard.text = "kept"
            testClock.take()
            mouseClick(item)
            compare(testClipboard.text, "kept")
            compare(overlay(item).opacity, 1)
        }

        // Opaque at once, nearly opaque for most of the second (InExpo), gone after 1000 ms.
        function test_overlayFades() {
            const item = createTemporaryObject(copyComponent, window, { textToCopy: "F1" })
            compare(overlay(item).opacity, 0)
            compareColor(overlay(item).color, "#F0FFFFFF")
            compare(findChild(item, "overlay").children[0].text, "copied")
            testClock.take()
            mouseClick(item)
            compare(overlay(item).opacity, 1)
            testClock.advance(500)
            verify(overlay(item).opacity > 0.9, "at 500 ms: " + overlay(item).opacity)
            testClock.advance(400)
            verify(overlay(item).opacity > 0.5, "at 900 ms: " + overlay(item).opacity)
            testClock.advance(100)
            compare(overlay(item).opacity, 0)
        }

        // A copy during the fade lights the overlay again, but the running fade keeps its end.
        function test_copyDuringFadeKeepsItsEnd() {
            const item = createTemporaryObject(copyComponent, window, { textToCopy: "F2" })
            testClock.take()
            mouseClick(item)
            testClock.advance(950)
            verify(overlay(item).opacity < 0.8)
            mouseClick(item)
            compare(overlay(item).opacity, 1)
            testClock.advance(50)
            compare(overlay(item).opacity, 0)
        }

        function test_keys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, active: false, copies: true },
                { tag: "Return in keyboard mode", key: Qt.Key_Return, nav: true, acc: false, active: true, copies: true },
                { tag: "Enter, accessibility", key: Qt.Key_Enter, nav: false, acc: true, active: false, copies: true },
                { tag: "Space, navigation off", key: Qt.Key_Space, nav: false, acc: false, active: false, copies: false },
                { tag: "other key", key: Qt.Key_A, nav: true, acc: false, active: false, copies: false }
            ]
        }

        // The copy keys copy and turn (or keep) keyboard mode on; otherwise they go on to the holder.
        function test_keys(row) {
            const holder = createTemporaryObject(holderComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [holder.copy]
            keyboardActive = row.active
            holder.copy.forceActiveFocus()
            testClipboard.text = "before"
            testClock.take()
            keyClick(row.key)
            compare(testClipboard.text, row.copies ? "P-0042" : "before")
            compare(keyboardActive, row.copies || row.active)
            compare(holder.passedKeys, row.copies ? 0 : 1)
            compare(overlay(holder.copy).opacity, row.copies ? 1 : 0)
        }

        function test_tab_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, nav: true, acc: false, moves: true },
                { tag: "Backtab", key: Qt.Key_Backtab, nav: true, acc: false, moves: true },
                { tag: "Tab, accessibility", key: Qt.Key_Tab, nav: false, acc: true, moves: true },
                { tag: "Tab, navigation off", key: Qt.Key_Tab, nav: false, acc: false, moves: false }
            ]
        }

        function test_tab(row) {
            const first = createTemporaryObject(copyComponent, window, { textToCopy: "one" })
            const second = createTemporaryObject(copyComponent, window, { textToCopy: "two", y: 200 })
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [first, second]
            keyboardActive = true
            verify(first.activeFocus)
            keyClick(row.key)
            verify(row.moves ? second.activeFocus : first.activeFocus)
        }

        function test_tabAfterMouseUse() {
            const first = createTemporaryObject(copyComponent, window, { textToCopy: "one" })
            const second = createTemporaryObject(copyComponent, window, { textToCopy: "two", y: 200 })
            enableKeyboardNavigation = true
            focusManager.groups = [first, second]
            focusManager.focusGroup(0)
            keyClick(Qt.Key_Tab)
            compare(keyboardActive, true)
            verify(first.activeFocus)
        }

        // Mouse mode lights the background on hover; keyboard mode only on the focused item.
        function test_background_data() {
            return [
                { tag: "mouse mode, at rest", active: false, hover: false, focus: false, lit: false },
                { tag: "mouse mode, hovered", active: false, hover: true, focus: false, lit: true },
                { tag: "keyboard mode, hovered", active: true, hover: true, focus: false, lit: false },
                { tag: "keyboard mode, focused", active: true, hover: false, focus: true, lit: true }
            ]
        }

        function test_background(row) {
            const item = createTemporaryObject(copyComponent, window,
                                               { textToCopy: "B1", bgOn: "#102030", bgOff: "#405060" })
            enableKeyboardNavigation = true
            focusManager.groups = row.focus ? [item] : []
            keyboardActive = row.active
            if (row.hover)
                mouseMove(item, 5, 5)
            compareColor(background(item).color, row.lit ? "#102030" : "#405060")
        }

        function test_backgroundDefaultsAndBorder() {
            const item = createTemporaryObject(copyComponent, window)
            compareColor(background(item).color, "transparent")
            compare(background(item).border.width, 0)
            mouseMove(item, 5, 5)
            compareColor(background(item).color, "#55ffffff")
            item.borderOn = true
            compare(background(item).border.width, 1)
            compareColor(background(item).border.color, "#aaaaaa")
        }

        // The focus colour only with navigation and without accessibility; accessibility still lights.
        function test_textColour_data() {
            return [
                { tag: "navigation", nav: true, acc: false, focusColour: true },
                { tag: "accessibility", nav: false, acc: true, focusColour: false },
                { tag: "both", nav: true, acc: true, focusColour: false }
            ]
        }

        function test_textColour(row) {
            const item = createTemporaryObject(copyComponent, window, { color: "#333333" })
            const inner = findChild(item, "innerText")
            compareColor(inner.color, "#333333")
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [item]
            keyboardActive = true
            verify(item.activeFocus)
            compareColor(inner.color, row.focusColour ? ovtGS.focusOutlineColor : "#333333")
            compareColor(background(item).color, "#55ffffff")
        }

        function test_styleDefaults() {
            const item = createTemporaryObject(copyComponent, window)
            compareColor(item.color, ovtGS.textNormalColor)
            compare(item.fontPixelSize, 15)
            compare(findChild(item, "innerText").font.pixelSize, 15)
            compare(findChild(item, "innerText").font.family, ovtGS.textNormalFontFamily)
        }
    }
}
