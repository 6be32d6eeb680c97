import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: elementComponent
        CustomListElement {
            x: 100
            y: 100
            horizontalList: true
        }
    }

    // A holder that counts the keys its entry passes on, with a second group to move to.
    Component {
        id: holderComponent
        Item {
            property alias element: inner
            property alias other: otherItem
            property int passedKeys: 0
            x: 100
            y: 100
            width: 300
            height: 120
            Keys.onPressed: (event) => { passedKeys++ }
            CustomListElement { id: inner; text: "entry"; defaultButton: 1 }
            Rectangle { id: otherItem; y: 60; width: 40; height: 20 }
        }
    }

    // A list as the popups make one: the current entry holds the focus.
    Component {
        id: listComponent
        ListView {
            x: 100
            y: 100
            width: 250
            height: 200
            spacing: 5
            model: ["first", "second", "third"]
            property var chosen: []
            delegate: CustomListElement {
                text: modelData
                myWidth: ListView.view.width
                defaultButton: 1
                b2Visible: false
                focus: ListView.isCurrentItem
                onB1Clicked: ListView.view.chosen = ListView.view.chosen.concat([modelData])
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Text {
        id: rowMeasure
        visible: false
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: 14
    }

    Text {
        id: chipMeasure
        visible: false
        font.family: ovtGS.textTitle1FontFamily
        font.pixelSize: 12
    }

    OVTTestCase {
        name: "CustomListElement"

        readonly property var signalNames: ["clicked", "b1Clicked", "b2Clicked", "b3Clicked", "b4Clicked",
                                            "doubleClicked"]

        // The signals of an entry in the order they came.
        function record(element) {
            const events = []
            for (const name of signalNames)
                element[name].connect(() => events.push(name))
            return events
        }

        function hover(item) {
            mouseMove(item, item.width / 2, item.height / 2)
        }

        function part(element, name) {
            return findChild(element, name)
        }

        readonly property var texts: ["", "IMT", "Anterior Left", "a preset of the left carotid bulb",
                                      "a text much longer than any entry of a choice list is able to show"]

        function test_rowWidthFollowsTheText_data() {
            return texts.map(text => ({ tag: "\"" + text + "\"", text: text }))
        }

        // min(200, T + 74) for the default reserves.
        function test_rowWidthFollowsTheText(row) {
            const element = createTemporaryObject(elementComponent, window, { text: row.text })
            rowMeasure.text = row.text
            const expected = Math.floor(Math.min(200, rowMeasure.width + 74))
            compare(element.contentWidth, expected)
            compare(element.width, expected)
            compare(element.height, 40)
        }

        function test_chipWidthFollowsTheText_data() {
            const rows = []
            for (const text of texts) {
                rows.push({ tag: "\"" + text + "\"", text: text, flag: false })
                rows.push({ tag: "\"" + text + "\" with the flag bar", text: text, flag: true })
            }
            return rows
        }

        // min(200, C + 10), 5 more with the flag bar.
        function test_chipWidthFollowsTheText(row) {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: row.text, viewAsTag: true, tagFlag: row.flag,
                                                    horizontalList: false })
            chipMeasure.text = row.text
            const expected = Math.floor(Math.min(200, chipMeasure.width + 10 + (row.flag ? 5 : 0)))
            compare(element.width, expected)
            compare(element.height, 18)
            verify(!part(element, "elementText").visible)
            verify(part(element, "controlTextAsTag").visible)
        }

        function test_widthOfARowInAParentAndTheHostsWidth() {
            const holder = createTemporaryObject(holderComponent, window)
            // In a vertical list (not horizontal, not a chip) the row is as wide as its parent.
            compare(holder.element.width, 300)
            holder.width = 260.7
            compare(holder.element.width, 260)
            // A host's width replaces the rule.
            holder.element.myWidth = 123
            compare(holder.element.width, 123)
            holder.width = 500
            compare(holder.element.width, 123)
        }

        function test_anEntryWithoutTextShowsEmpty() {
            const element = createTemporaryObject(elementComponent, window)
            compare(element.text, "empty")
            compare(part(element, "elementText").text, "empty")
        }

        function test_clickPerformsTheDefaultButton_data() {
            return [
                { tag: "none", defaultButton: 0, events: ["clicked"] },
                { tag: "b1", defaultButton: 1, events: ["b1Clicked"] },
                { tag: "b2", defaultButton: 2, events: ["b2Clicked"] },
                { tag: "b3", defaultButton: 3, events: ["b3Clicked"] },
                { tag: "b4", defaultButton: 4, events: ["b4Clicked"] },
                { tag: "out of range", defaultButton: 7, events: [] }
            ]
        }

        function test_clickPerformsTheDefaultButton(row) {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a long enough entry", defaultButton: row.defaultButton })
            const events = record(element)
            keyboardActive = true
            // Between the corner buttons.
            mouseClick(element, element.width / 2, element.height / 2)
            compare(events, row.events)
            compare(keyboardActive, false)
        }

        function test_clickOnAShownButtonEmitsItsOwnSignal_data() {
            return [
                { tag: "b1", button: "b1", events: ["b1Clicked"] },
                { tag: "b2", button: "b2", events: ["b2Clicked"] },
                { tag: "b3", button: "b3", events: ["b3Clicked"] },
                { tag: "b4", button: "b4", events: ["b4Clicked"] }
            ]
        }

        function test_clickOnAShownButtonEmitsItsOwnSignal(row) {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a long enough entry", defaultButton: 3,
                                                    b3Visible: true, b4Visible: true })
            const events = record(element)
            hover(element)
            const button = part(element, row.button)
            verify(button.visible)
            keyboardActive = true
            mouseClick(button)
            compare(events, row.events)
            compare(keyboardActive, false)
        }

        function test_theLeadingIconTakesNoClicks() {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "entry", defaultButton: 2, elementIconVisible: true })
            const events = record(element)
            const icon = part(element, "elementIcon")
            compare(icon.x, 35)
            rowMeasure.text = "entry"
            compare(element.width, Math.floor(Math.min(200, rowMeasure.width + 74 + 35)))
            compare(part(element, "elementText").x, 70)
            mouseClick(icon)
            compare(events, ["b2Clicked"])
        }

        function test_doubleClickActsOnceThenReports() {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a long enough entry", defaultButton: 1 })
            const events = record(element)
            mouseDoubleClickSequence(element, element.width / 2, element.height / 2)
            compare(events, ["b1Clicked", "doubleClicked"])
        }

        function test_keysWithNavigation_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, events: ["b1Clicked"], passed: 0, keyboard: true },
                { tag: "Enter", key: Qt.Key_Enter, events: ["b1Clicked"], passed: 0, keyboard: true },
                { tag: "Return", key: Qt.Key_Return, events: ["b1Clicked"], passed: 0, keyboard: true },
                { tag: "Delete", key: Qt.Key_Delete, events: ["b2Clicked"], passed: 0, keyboard: false },
                { tag: "Backspace", key: Qt.Key_Backspace, events: ["b2Clicked"], passed: 0, keyboard: false },
                { tag: "another key", key: Qt.Key_A, events: [], passed: 1, keyboard: false }
            ]
        }

        function test_keysWithNavigation(row) {
            const holder = createTemporaryObject(holderComponent, window)
            // Delete and Backspace work whatever b2Visible says.
            holder.element.b2Visible = false
            const events = record(holder.element)
            enableAccessibility = true
            holder.element.forceActiveFocus()
            keyClick(row.key)
            compare(events, row.events)
            compare(holder.passedKeys, row.passed)
            compare(keyboardActive, row.keyboard)
        }

        function test_activationKeyWithoutDefaultButtonEmitsClicked() {
            const holder = createTemporaryObject(holderComponent, window)
            holder.element.defaultButton = 0
            const events = record(holder.element)
            enableKeyboardNavigation = true
            holder.element.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(events, ["clicked"])
            holder.element.defaultButton = 9
            keyClick(Qt.Key_Space)
            compare(events, ["clicked"])
            compare(holder.passedKeys, 0)
        }

        function test_keysWithoutNavigation() {
            const holder = createTemporaryObject(holderComponent, window)
            const events = record(holder.element)
            focusManager.groups = [holder.element, holder.other]
            holder.element.forceActiveFocus()
            // Tab and Backtab do nothing and go no further; every other key goes on to the holder.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            verify(holder.element.activeFocus)
            compare(holder.passedKeys, 0)
            for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Delete, Qt.Key_Up])
                keyClick(key)
            compare(events, [])
            compare(holder.passedKeys, 4)
            compare(keyboardActive, false)
        }

        function test_tabMovesBetweenGroups() {
            const holder = createTemporaryObject(holderComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [holder.element, holder.other]
            focusManager.currentIndex = 0
            holder.element.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            // keyboardActive turned true, and the main window restarted at the first group.
            compare(keyboardActive, true)
            verify(holder.element.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(holder.other.activeFocus)
            holder.element.forceActiveFocus()
            focusManager.currentIndex = 0
            keyClick(Qt.Key_Backtab)
            verify(holder.other.activeFocus)
        }

        function test_keyboardFocusLook() {
            const holder = createTemporaryObject(holderComponent, window)
            const element = holder.element
            element.b3Visible = true
            enableKeyboardNavigation = true
            keyboardActive = true
            element.forceActiveFocus()
            compare(element.border.width, 2)
            compareColor(element.border.color, ovtGS.focusOutlineColor)
            verify(part(element, "b1").visible)
            verify(part(element, "b2").visible)
            verify(part(element, "b3").visible)
            // Only the default button has its colour under keyboard focus alone.
            compareColor(part(element, "b1").backLight, element.b1Color)
            compareColor(part(element, "b2").backLight, element.offColor)
            compareColor(part(element, "b3").backLight, element.offColor)
        }

        function test_accessibilityAloneShowsNoFocusLook() {
            const holder = createTemporaryObject(holderComponent, window)
            const element = holder.element
            enableAccessibility = true
            keyboardActive = true
            element.forceActiveFocus()
            compare(element.border.width, 1)
            compareColor(element.border.color, element.borderOffDarkBG)
            verify(!part(element, "b1").visible)
            // b2 follows the active focus alone.
            verify(part(element, "b2").visible)
        }

        function test_aSelectedEntryAlwaysShowsB1() {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a long enough entry", selected: true, b1Visible: false,
                                                    b3Visible: true })
            const b1 = part(element, "b1")
            verify(b1.visible)
            compare(b1.height, 40)
            compare(b1.tooltipText, "Selected")
            compareColor(b1.backLight, "yellow")
            compareColor(element.border.color, "yellow")
            // Under the pointer the buttons take two rows; the border stays yellow without a tint.
            hover(element)
            compare(element.state, "default")
            compare(b1.height, 20)
            compareColor(element.border.color, "yellow")
            compareColor(part(element, "colorFilter").color, "transparent")
            hover(b1)
            compare(element.state, "ok")
            compareColor(element.border.color, "yellow")
            compareColor(part(element, "colorFilter").color, "transparent")
            hover(part(element, "b3"))
            compare(element.state, "b3state")
            compareColor(element.border.color, "green")
            compareColor(part(element, "colorFilter").color, element.b3LightColor)
            compare(element.b3LightColor.a.toFixed(2), "0.10")
        }

        function test_hoverStates_data() {
            return [
                { tag: "row", target: "", state: "default", border: "#2fa0f7", light: 1 },
                { tag: "b1", target: "b1", state: "ok", border: "#2fa0f7", light: 1 },
                { tag: "b2", target: "b2", state: "cancel", border: "red", light: 2 },
                { tag: "b3", target: "b3", state: "b3state", border: "green", light: 3 },
                { tag: "b4", target: "b4", state: "b4state", border: "fuchsia", light: 4 }
            ]
        }

        function test_hoverStates(row) {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a long enough entry", defaultButton: 1,
                                                    b3Visible: true, b4Visible: true })
            compare(element.state, "")
            hover(element)
            if (row.target !== "")
                hover(part(element, row.target))
            compare(element.state, row.state)
            compareColor(element.border.color, row.border)
            compareColor(part(element, "colorFilter").color, element.buttonLightColors[row.light])
            // Under the pointer every shown button has its own colour.
            compareColor(part(element, "b1").backLight, element.b1Color)
            compareColor(part(element, "b2").backLight, "red")
            compareColor(part(element, "b4").backLight, "fuchsia")
            mouseMove(window, 5, 5)
            compare(element.state, "")
            verify(!part(element, "b1").visible)
        }

        function test_defaultStateWithoutDefaultButton() {
            const element = createTemporaryObject(elementComponent, window, { text: "a long enough entry" })
            hover(element)
            compare(element.state, "default")
            compareColor(element.border.color, element.offColor)
            compareColor(part(element, "colorFilter").color, "transparent")
        }

        function test_chipColours_data() {
            return [
                { tag: "system", idTag: -2, rest: "steelblue" },
                { tag: "custom", idTag: 5, rest: "gray" }
            ]
        }

        function test_chipColours(row) {
            const element = createTemporaryObject(elementComponent, window,
                                                  { text: "a chip", viewAsTag: true, idTag: row.idTag, tagFlag: true })
            const chip = part(element, "tagBackground")
            compare(chip.x, 5)
            compareColor(chip.color, row.rest)
            compareColor(part(element, "controlTextAsTag").textColor, "white")
            compareColor(part(element, "flagBar").color, "orange")
            mouseMove(element, 2, 9)
            compareColor(chip.color, "red")
            compareColor(part(element, "controlTextAsTag").textColor, "#333")
            compareColor(part(element, "flagBar").color, "red")
        }

        function test_listKeysMoveTheCurrentEntryAndChoose() {
            const list = createTemporaryObject(listComponent, window)
            enableKeyboardNavigation = true
            list.forceActiveFocus()
            verify(list.currentItem.activeFocus)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            verify(list.currentItem.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            compare(list.chosen, ["second", "third"])
            // Delete on a row without a b2 action changes nothing.
            keyClick(Qt.Key_Delete)
            compare(list.chosen, ["second", "third"])
        }

        function test_afterAClickTheFocusedEntryShowsOnlyB2() {
            const holder = createTemporaryObject(holderComponent, window)
            const element = holder.element
            enableKeyboardNavigation = true
            element.forceActiveFocus()
            keyboardActive = true
            // As a user does: the pointer comes, clicks and goes.
            mouseMove(element, element.width / 2, 20)
            mouseClick(element, element.width / 2, 20)
            mouseMove(window, 5, 5)
            verify(element.activeFocus)
            verify(part(element, "b2").visible)
            verify(!part(element, "b1").visible)
            compare(element.border.width, 1)
        }
    }
}
