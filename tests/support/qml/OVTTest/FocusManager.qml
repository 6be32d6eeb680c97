import QtQuick

// Stand-in for the shell's focus manager, with the operations the shared controls call: focus groups
// in keyboard order, a stack of saved lists, and a 10 ms deferred focus after a push.
QtObject {
    id: manager

    property var groups: []
    property var groupStack: []
    property int currentIndex: 0
    property bool focusHandled: false

    property Timer timer: Timer {
        interval: 10
        repeat: false
        onTriggered: {
            if (manager.focusHandled)
                manager.focusGroup(manager.currentIndex)
            else
                manager.focusNextGroup()
        }
    }

    function isValidSelectable(item) {
        if (!item || !item.visible || !item.enabled || item.disarmed === true)
            return false
        if (item instanceof ListView && item.count === 0)
            return false
        return true
    }

    function focusItemOf(group) {
        return group.defaultFocusItem ? group.defaultFocusItem : group
    }

    function focusGroup(index) {
        if (!groups || groups.length === 0 || index < 0 || index >= groups.length) {
            console.log("FocusManager: invalid group index", index)
            return
        }
        currentIndex = index
        focusItemOf(groups[index]).forceActiveFocus()
    }

    function focusGroupItem(groupItem) {
        const index = groups ? groups.indexOf(groupItem) : -1
        if (index < 0) {
            console.log("FocusManager: Group not found in groups array")
            return
        }
        currentIndex = index
        focusItemOf(groupItem).forceActiveFocus()
    }

    function focusNextGroup() {
        const n = groups ? groups.length : 0
        for (let i = 1; i <= n; ++i) {
            const index = (currentIndex + i) % n
            if (index >= 0 && isValidSelectable(groups[index])) {
                focusGroup(index)
                return
            }
        }
    }

    function focusPreviousGroup() {
        const n = groups ? groups.length : 0
        for (let i = 1; i <= n; ++i) {
            const index = (currentIndex - i + n) % n
            if (index >= 0 && isValidSelectable(groups[index])) {
                focusGroup(index)
                return
            }
        }
    }

    function findNextSelectable(startIndex) {
        const n = groups ? groups.length : 0
        for (let i = 1; i <= n; ++i) {
            const index = (startIndex + i + n) % n
            if (isValidSelectable(groups[index]))
                return index
        }
        return -1
    }

    function pushGroups(newGroups, source) {
        groupStack.push({ groups: groups, currentIndex: currentIndex })
        groups = newGroups
        currentIndex = -1
        focusHandled = false
        timer.restart()
        if (source)
            source.focusGroupsChanged.connect(function() { manager.handleFocusGroupsChanged(source) })
    }

    function popGroups() {
        if (groupStack.length === 0) {
            console.log("FocusManager: No group to pop")
            return
        }
        const saved = groupStack.pop()
        groups = saved.groups
        currentIndex = saved.currentIndex - 1
        focusNextGroup()
    }

    function updateCurrentGroups(newGroups) {
        groups = newGroups
        currentIndex = currentIndex - 1
        focusNextGroup()
    }

    function ensureValidFocus(source) {
        if (!groups || groups.length === 0)
            return
        const group = groups[currentIndex]
        if (isValidSelectable(group))
            return
        if (group === source)
            focusNextGroup()
    }

    function handleFocusGroupsChanged(source) {
        const newGroups = source.focusGroups
        if (!newGroups || newGroups === groups)
            return
        if (currentIndex >= 0 && groups) {
            const focused = groups[currentIndex]
            if (isValidSelectable(focused) && newGroups.indexOf(focused) >= 0) {
                groups = newGroups
                focusHandled = true
                focusGroupItem(focused)
                return
            }
            const nextIndex = findNextSelectable(currentIndex)
            const next = nextIndex >= 0 ? groups[nextIndex] : null
            if (next && newGroups.indexOf(next) >= 0) {
                groups = newGroups
                focusHandled = true
                focusGroupItem(next)
                return
            }
        }
        groups = newGroups
        focusHandled = true
        if (currentIndex === -1 || currentIndex >= newGroups.length) {
            currentIndex = -1
            focusNextGroup()
        } else {
            focusGroup(currentIndex)
        }
    }

    // Back to the state of a new main window, between tests.
    function reset() {
        timer.stop()
        groups = []
        groupStack = []
        currentIndex = 0
        focusHandled = false
    }
}
