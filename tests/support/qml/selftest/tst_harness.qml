import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The harness itself: the main window's switches, focus manager, validators, clock and fake plug-ins
// behave as the controls expect them to.
TestMainWindow {
    id: window

    Component {
        id: groupComponent
        Rectangle {
            property bool disarmed: false
            width: 10
            height: 10
        }
    }

    Component {
        id: defaultFocusComponent
        Item {
            property Item defaultFocusItem: inner
            width: 10
            height: 10
            Item { id: inner; objectName: "inner"; width: 5; height: 5 }
        }
    }

    Component {
        id: listComponent
        ListView {
            width: 10
            height: 10
            delegate: Item { width: 10; height: 10 }
        }
    }

    Component {
        id: animatedComponent
        Rectangle {
            width: 10
            height: 10
            property int ticks: 0
            NumberAnimation on x { from: 0; to: 100; duration: 1000; running: false; objectName: "move" }
            Timer { objectName: "timer"; interval: 250; repeat: true; onTriggered: parent.ticks++ }
        }
    }

    Component {
        id: pluginComponent
        FakePlugin {}
    }

    Component {
        id: imageComponent
        Image { sourceSize.width: 30; sourceSize.height: 20 }
    }

    OVTTestCase {
        name: "Harness"

        function groups(count) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push(createTemporaryObject(groupComponent, window, { x: 20 * i }))
            return list
        }

        function test_namesReachTheScope() {
            verify(ovtGS)
            verify(focusManager)
            compare(mainItem, window)
            compare(mainItem.enableClose, true)
            compare(overlayOVTDialog.parent, window)
            compare(overlayOVTDialog.width, window.width)
            compareColor(overlayOVTDialog.color, "transparent")
            compare(enableKeyboardNavigation, false)
            compare(enableAccessibility, false)
            compare(keyboardActive, false)
        }

        function test_resetGivesANewStyle() {
            ovtGS.colorOn = "#000001"
            mainItem.reset()
            compareColor(ovtGS.colorOn, "#2fa0f7")
        }

        // With groups A, B (disabled), C and the focus on A, Tab goes to C, then back to A.
        function test_nextSkipsUnselectable() {
            const g = groups(3)
            g[1].enabled = false
            focusManager.groups = g
            focusManager.focusGroup(0)
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 2)
            verify(g[2].activeFocus)
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 0)
            verify(g[0].activeFocus)
        }

        function test_previousSkipsUnselectable_data() {
            return [
                { tag: "invisible", change: (item) => { item.visible = false } },
                { tag: "disabled", change: (item) => { item.enabled = false } },
                { tag: "disarmed", change: (item) => { item.disarmed = true } }
            ]
        }

        function test_previousSkipsUnselectable(row) {
            const g = groups(3)
            row.change(g[1])
            focusManager.groups = g
            focusManager.focusGroup(2)
            focusManager.focusPreviousGroup()
            compare(focusManager.currentIndex, 0)
        }

        // From no group, Tab takes the first; Backtab counts back from -1, so it takes the one before last.
        function test_fromNoGroup() {
            const g = groups(3)
            focusManager.groups = g
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 0)
            focusManager.currentIndex = -1
            focusManager.focusPreviousGroup()
            compare(focusManager.currentIndex, 1)
        }

        function test_nothingSelectableChangesNothing() {
            const g = groups(2)
            g[0].enabled = false
            g[1].visible = false
            focusManager.groups = g
            focusManager.currentIndex = 1
            focusManager.focusNextGroup()
            focusManager.focusPreviousGroup()
            compare(focusManager.currentIndex, 1)
        }

        function test_emptyListViewIsSkipped() {
            const list = createTemporaryObject(listComponent, window)
            const g = groups(1)
            focusManager.groups = [list, g[0]]
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 1)
            list.model = 2
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
            compare(focusManager.currentIndex, 0)
        }

        function test_defaultFocusItemTakesTheFocus() {
            const group = createTemporaryObject(defaultFocusComponent, window)
            focusManager.groups = [group]
            focusManager.focusGroupItem(group)
            verify(findChild(group, "inner").activeFocus)
        }

        // Turning keyboardActive on restarts the focus at the first selectable group.
        function test_keyboardActiveRestartsAtFirstGroup() {
            const g = groups(3)
            g[0].enabled = false
            focusManager.groups = g
            focusManager.focusGroup(2)
            keyboardActive = true
            compare(focusManager.currentIndex, 1)
            verify(g[1].activeFocus)
            keyboardActive = false
            compare(focusManager.currentIndex, 1)
        }

        function test_pushFocusesFirstAfterTimerAndPopReturns() {
            testClock.take()
            const screen = groups(2)
            focusManager.groups = screen
            focusManager.focusGroup(1)
            const dialog = groups(2)
            dialog[0].enabled = false
            focusManager.pushGroups(dialog)
            compare(focusManager.currentIndex, -1)
            testClock.advance(10)
            compare(focusManager.currentIndex, 1)
            verify(dialog[1].activeFocus)
            focusManager.popGroups()
            compare(focusManager.groups, screen)
            compare(focusManager.currentIndex, 1)
            verify(screen[1].activeFocus)
        }

        function test_popWithEmptyStackKeepsGroups() {
            const g = groups(1)
            focusManager.groups = g
            focusManager.popGroups()
            compare(focusManager.groups, g)
        }

        function test_ensureValidFocusMovesOnOnlyForTheSource() {
            const g = groups(2)
            focusManager.groups = g
            focusManager.focusGroup(0)
            g[0].enabled = false
            focusManager.ensureValidFocus(g[1])
            compare(focusManager.currentIndex, 0)
            focusManager.ensureValidFocus(g[0])
            compare(focusManager.currentIndex, 1)
        }

        function test_updateCurrentGroupsKeepsThePosition() {
            focusManager.groups = groups(3)
            focusManager.focusGroup(1)
            const other = groups(3)
            focusManager.updateCurrentGroups(other)
            compare(focusManager.currentIndex, 1)
            verify(other[1].activeFocus)
        }

        function test_usernameValidator_data() {
            return [
                { tag: "four characters", text: "abcd", acceptable: false },
                { tag: "five characters", text: "abcde", acceptable: true },
                { tag: "any characters", text: "a b'c!", acceptable: true },
                { tag: "four in blanks", text: "  abcd  ", acceptable: false },
                { tag: "64 characters", text: "w".repeat(64), acceptable: true },
                { tag: "65 characters", text: "w".repeat(65), acceptable: false }
            ]
        }

        function test_usernameValidator(row) {
            const field = createTemporaryObject(fieldComponent, window, { validator: usernameValidator })
            field.text = row.text
            compare(field.acceptableInput, row.acceptable)
        }

        function test_passwordValidator_data() {
            return [
                { tag: "every kind", typed: "Abcdef1!", kept: "Abcdef1!", acceptable: true },
                { tag: "twenty characters", typed: "Abcdefghij1!Abcdefgh", kept: "Abcdefghij1!Abcdefgh", acceptable: true },
                { tag: "seven characters", typed: "Abcde1!", kept: "Abcde1!", acceptable: false },
                { tag: "no special character", typed: "Abcdefg1", kept: "Abcdefg1", acceptable: false },
                { tag: "no digit", typed: "Abcdefg!", kept: "Abcdefg!", acceptable: false },
                { tag: "no upper case", typed: "abcdef1!", kept: "abcdef1!", acceptable: false },
                { tag: "no lower case", typed: "ABCDEF1!", kept: "ABCDEF1!", acceptable: false },
                { tag: "backslash, quotation mark, solidus", typed: "Ab1\\\"/cdef", kept: "Ab1\\\"/cdef", acceptable: true },
                { tag: "apostrophe refused", typed: "Abcdef1'", kept: "Abcdef1", acceptable: false },
                { tag: "space refused", typed: "Abc def1!", kept: "Abcdef1!", acceptable: true },
                { tag: "21st character refused", typed: "Abcdefghij1!Abcdefghi", kept: "Abcdefghij1!Abcdefgh", acceptable: true }
            ]
        }

        // Typed key by key: a key that would make the text invalid is refused.
        function test_passwordValidator(row) {
            const field = createTemporaryObject(fieldComponent, window, { validator: passwordValidator })
            field.forceActiveFocus()
            for (const c of row.typed)
                keyClick(c)
            compare(field.text, row.kept)
            compare(field.acceptableInput, row.acceptable)
        }

        Component {
            id: fieldComponent
            TextInput { width: 200; height: 20 }
        }

        function test_clockDrivesAnimationsAndTimers() {
            const item = createTemporaryObject(animatedComponent, window)
            testClock.take()
            findChild(item, "move").start()
            findChild(item, "timer").start()
            testClock.advance(500)
            compare(item.x, 50)
            compare(item.ticks, 2)
            testClock.advance(499)
            compare(item.ticks, 3)
            compare(testClock.elapsed, 999)
        }

        function test_fakePluginUuidAndIcon() {
            const plugin = createTemporaryObject(pluginComponent, window,
                                                 { name: "FMD Vantor", uuid: "{0b7c1e52-1f0e-4c55-9a8e-3d2f6a0c9b11}" })
            compare(plugin.getPluginName(), "FMD Vantor")
            compare("" + plugin.getPluginUUID(), "{0b7c1e52-1f0e-4c55-9a8e-3d2f6a0c9b11}")
            const image = createTemporaryObject(imageComponent, window,
                                                { source: "image://plugins/" + plugin.getPluginUUID() })
            tryCompare(image, "status", Image.Ready)
            compare(image.implicitWidth, 30)
            compare(pluginIcons.lastId(), "{0b7c1e52-1f0e-4c55-9a8e-3d2f6a0c9b11}")
            compare(pluginIcons.lastSize(), Qt.size(30, 20))
        }

        function test_unknownPluginHasNoIcon() {
            ignoreWarning(/Failed to get image from provider/)
            const image = createTemporaryObject(imageComponent, window, { source: "image://plugins/none" })
            tryCompare(image, "status", Image.Error)
        }

        function test_clipboard() {
            testClipboard.text = "written"
            compare(testClipboard.text, "written")
        }
    }
}
