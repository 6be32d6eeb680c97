import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import ROIs 1.0

// The program's focus manager (the harness's `focusManager` is the program's own): which groups take
// the focus, cyclic moves, the deferred focus after a push, the restoring pop and the following of a
// source's changing list.
TestMainWindow {
    id: window

    Component {
        id: buttonComponent
        ButtonSet02 { width: 40; height: 40 }
    }

    Component {
        id: groupComponent
        Rectangle {
            property bool disarmed: false
            width: 10
            height: 10
        }
    }

    // A popup-like source with a list of its own that changes while it is shown.
    Component {
        id: sourceComponent
        Item {
            property var focusGroups: []
        }
    }

    Component {
        id: canvasComponent
        CanvasManager { width: 100; height: 100 }
    }

    Component {
        id: roiComponent
        ROI_Rectangle { width: 50; height: 50 }
    }

    Component {
        id: managerComponent
        FocusManager {}
    }

    Component {
        id: defaultFocusComponent
        Item {
            property Item defaultFocusItem: inner
            width: 10
            height: 10
            Item { id: inner; objectName: "inner"; visible: false; width: 5; height: 5 }
        }
    }

    OVTTestCase {
        name: "FocusManager"

        function buttons(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(createTemporaryObject(buttonComponent, window, { x: 100 + 50 * i, y: 100 }))
            return list
        }

        function groups(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(createTemporaryObject(groupComponent, window, { x: 100 + 20 * i, y: 300 }))
            return list
        }

        function focusedIndex(list) {
            for (let i = 0; i < list.length; ++i) {
                if (list[i].activeFocus)
                    return i
            }
            return -1
        }

        // Tab on real buttons: A, B (disabled), C, D (disarmed): Tab runs A, C, A; Backtab runs back.
        function test_tabCyclesOverSelectableGroups() {
            const g = buttons(4)
            g[1].enabled = false
            g[3].disarmed = true
            enableKeyboardNavigation = true
            focusManager.groups = g
            // The keyboard mode starts at the first group.
            keyboardActive = true
            compare(focusedIndex(g), 0)
            keyClick(Qt.Key_Tab)
            compare(focusedIndex(g), 2)
            keyClick(Qt.Key_Tab)
            compare(focusedIndex(g), 0)
            keyClick(Qt.Key_Backtab)
            compare(focusedIndex(g), 2)
            compare(focusManager.currentIndex, 2)
        }

        function test_nothingSelectableKeepsTheFocus() {
            const g = buttons(2)
            enableKeyboardNavigation = true
            focusManager.groups = g
            focusManager.focusGroup(0)
            g[1].visible = false
            g[0].enabled = false
            focusManager.focusNextGroup()
            focusManager.focusPreviousGroup()
            compare(focusManager.currentIndex, 0)
        }

        function test_canvasNeedsAnElement() {
            const canvas = createTemporaryObject(canvasComponent, window, { x: 300, y: 300 })
            const after = groups(1)[0]
            verify(!focusManager.isValidSelectable(canvas))
            focusManager.groups = [canvas, after]
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 1)
            canvas.createSpline()
            verify(focusManager.isValidSelectable(canvas))
            canvas.enabled = false
            verify(!focusManager.isValidSelectable(canvas))
        }

        // A visible region switched off for the mouse is switched on once the manager looks at it.
        function test_visibleRegionIsEnabled() {
            const region = createTemporaryObject(roiComponent, window, { x: 300, y: 300, enabled: false })
            verify(focusManager.isValidSelectable(region))
            verify(region.enabled)
            const hidden = createTemporaryObject(roiComponent, window, { x: 400, y: 300, enabled: false, visible: false })
            verify(!focusManager.isValidSelectable(hidden))
            verify(!hidden.enabled)
        }

        function test_missingItemsAreNotSelectable() {
            verify(!focusManager.isValidSelectable(null))
            verify(!focusManager.isValidSelectable(undefined))
        }

        // A push focuses the popup's first selectable group 10 ms later; the pop gives the screen's
        // group back at once.
        function test_pushWaitsTenMillisecondsAndPopRestoresAtOnce() {
            testClock.take()
            const screen = buttons(3)
            focusManager.groups = screen
            focusManager.focusGroup(2)
            const dialog = groups(3)
            dialog[0].visible = false
            focusManager.pushGroups(dialog)
            compare(focusManager.currentIndex, -1)
            compare(focusManager.groupStack.length, 1)
            testClock.advance(9)
            compare(focusedIndex(dialog), -1)
            testClock.advance(1)
            compare(focusedIndex(dialog), 1)
            compare(focusManager.currentIndex, 1)
            focusManager.popGroups()
            compare(focusManager.groups, screen)
            compare(focusManager.currentIndex, 2)
            verify(screen[2].activeFocus)
            compare(focusManager.groupStack.length, 0)
        }

        // The group that had the focus before the push went away meanwhile: the next one takes it.
        function test_popMovesOnFromAGroupThatWentAway() {
            const screen = buttons(3)
            focusManager.groups = screen
            focusManager.focusGroup(1)
            focusManager.pushGroups(groups(1))
            screen[1].visible = false
            focusManager.popGroups()
            compare(focusManager.currentIndex, 2)
        }

        function test_timerIsMadeOnFirstPush() {
            const manager = createTemporaryObject(managerComponent, window)
            compare(manager.timer, null)
            manager.pushGroups(groups(1))
            verify(manager.timer)
            compare(manager.timer.interval, 10)
            compare(manager.timer.repeat, false)
            const first = manager.timer
            manager.popGroups()
            manager.pushGroups(groups(1))
            compare(manager.timer, first)
        }

        function test_logLines_data() {
            return [
                { tag: "pop on an empty stack", call: (g) => focusManager.popGroups(), line: "FocusManager: No group to pop" },
                { tag: "index outside", call: (g) => focusManager.focusGroup(5), line: "FocusManager: invalid group index 5" },
                { tag: "negative index", call: (g) => focusManager.focusGroup(-1), line: "FocusManager: invalid group index -1" },
                { tag: "group not in the list", call: (g) => focusManager.focusGroupItem(window), line: "FocusManager: Group not found in groups array" },
                { tag: "group that cannot take the focus", call: (g) => { g[1].visible = false; focusManager.focusGroup(1) },
                  line: "FocusManager: Group at index 1 has no focusable item" }
            ]
        }

        // Bad calls are logged and change nothing else.
        function test_logLines(row) {
            const g = groups(2)
            focusManager.groups = g
            focusManager.focusGroup(0)
            shellTest.startLog()
            row.call(g)
            verify(shellTest.logged(row.line), row.line)
            compare(focusManager.groups, g)
            verify(g[0].activeFocus)
        }

        function test_emptyListsDoNothing() {
            focusManager.groups = []
            focusManager.focusNextGroup()
            focusManager.focusPreviousGroup()
            focusManager.ensureValidFocus(window)
            compare(focusManager.currentIndex, 0)
            compare(focusManager.findNextSelectable(0), -1)
        }

        // A group whose own focus item is hidden takes the focus itself.
        function test_hiddenDefaultFocusItemLeavesTheFocusToTheGroup() {
            const group = createTemporaryObject(defaultFocusComponent, window, { x: 300, y: 300 })
            focusManager.groups = [group]
            focusManager.focusGroup(0)
            verify(group.activeFocus)
        }

        // A button that hides itself by its own action hands the focus on.
        function test_buttonHidingItselfHandsTheFocusOn() {
            const g = buttons(3)
            g[0].clicked.connect(() => { g[0].visible = false })
            enableKeyboardNavigation = true
            focusManager.groups = g
            focusManager.focusGroup(0)
            keyClick(Qt.Key_Space)
            compare(focusManager.currentIndex, 1)
            verify(g[1].activeFocus)
        }

        function test_changedList_data() {
            return [
                // The focused group stays, at its new index.
                { tag: "focused group kept", focused: 1, next: (old) => [old[2], old[0], old[1]], index: 2, item: (old) => old[1] },
                // The focused group went; the next selectable one of the old list is in the new one.
                { tag: "next group kept", focused: 1, next: (old) => [old[0], old[2]], index: 1, item: (old) => old[2] },
                // Neither is left: the same index in the new list.
                { tag: "same index", focused: 1, next: (old) => [old[0], old[3], old[4]], index: 1, item: (old) => old[3] },
                // Neither is left and the new list is shorter: the first selectable group.
                { tag: "list too short", focused: 2, next: (old) => [old[3]], index: 0, item: (old) => old[3] }
            ]
        }

        // A popup pushed with itself as source is followed when its list changes.
        function test_changedList(row) {
            const source = createTemporaryObject(sourceComponent, window)
            const old = groups(5)
            source.focusGroups = old.slice(0, 3)
            focusManager.pushGroups(source.focusGroups, source)
            focusManager.focusGroup(row.focused)
            source.focusGroups = row.next(old)
            compare(focusManager.groups, source.focusGroups)
            compare(focusManager.currentIndex, row.index)
            verify(row.item(old).activeFocus)
            compare(focusManager.focusHandled, true)
        }

        // The list that is already the current one is not taken again.
        function test_sameListIsIgnored() {
            const source = createTemporaryObject(sourceComponent, window)
            source.focusGroups = groups(2)
            focusManager.groups = source.focusGroups
            focusManager.focusGroup(1)
            focusManager.handleFocusGroupsChanged(source)
            compare(focusManager.focusHandled, false)
            compare(focusManager.currentIndex, 1)
        }

        // After a source's list changed, the deferred focus takes the group at the index again instead
        // of moving on.
        function test_deferredFocusAfterAChangeKeepsTheIndex() {
            testClock.take()
            const source = createTemporaryObject(sourceComponent, window)
            const g = groups(3)
            source.focusGroups = g.slice(0, 2)
            focusManager.pushGroups(source.focusGroups, source)
            focusManager.focusGroup(1)
            source.focusGroups = g
            compare(focusManager.currentIndex, 1)
            testClock.advance(10)
            compare(focusManager.currentIndex, 1)
            verify(g[1].activeFocus)
        }
    }
}
