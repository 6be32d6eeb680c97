import QtQuick
import ROIs 1.0

// Keyboard navigation between the focus groups of the screen or popup in front: the groups in keyboard
// order, the focused one, a stack of saved lists for popups, and a deferred focus after a push. It
// handles no keys itself; the controls call it on Tab, Backtab and the activation keys.
QtObject {
    id: manager

    property var groups: []
    // Saved states {groups, currentIndex}, last pushed last.
    property var groupStack: []
    property int currentIndex: 0
    // Made on the first push.
    property Timer timer: null
    // What the deferred focus does: the group at currentIndex again (true) or the next one (false).
    property bool focusHandled: false

    property Component timerComponent: Component {
        Timer {
            interval: 10
            repeat: false
            onTriggered: {
                if (manager.focusHandled)
                    manager.focusGroup(manager.currentIndex)
                else
                    manager.focusNextGroup()
            }
        }
    }

    function isValidSelectable(item) {
        // First, so that a group of a screen already destroyed (its wrapper left in a saved list) is
        // passed over: the type tests below throw on it.
        if (!item || !item.visible)
            return false
        if (item instanceof CanvasManager) {
            // Both a property and a method of that name reach QML.
            const elements = typeof item.numElements === "function" ? item.numElements() : item.numElements
            return item.visible && item.enabled && elements !== 0
        }
        if (item instanceof ROI_Rectangle) {
            // A region that was switched off for the mouse still takes the keyboard.
            item.enabled = true
            return true
        }
        if (!item.enabled || item.disarmed === true)
            return false
        if (item instanceof ListView && item.count === 0)
            return false
        return true
    }

    function canTakeFocus(item) {
        return !!item && typeof item.forceActiveFocus === "function" && item.visible && item.enabled
    }

    function focusGroup(index) {
        if (!groups || groups.length === 0 || index < 0 || index >= groups.length) {
            console.log("FocusManager: invalid group index", index)
            return
        }
        currentIndex = index
        const group = groups[index]
        if (group && canTakeFocus(group.defaultFocusItem))
            group.defaultFocusItem.forceActiveFocus()
        else if (canTakeFocus(group))
            group.forceActiveFocus()
        else
            console.log("FocusManager: Group at index", index, "has no focusable item")
    }

    function focusGroupItem(groupItem) {
        const index = groups ? groups.indexOf(groupItem) : -1
        if (index < 0) {
            console.log("FocusManager: Group not found in groups array")
            return
        }
        currentIndex = index
        if (groupItem.defaultFocusItem)
            groupItem.defaultFocusItem.forceActiveFocus()
        else
            groupItem.forceActiveFocus()
    }

    function focusNextGroup() {
        const n = groups ? groups.length : 0
        for (let i = 1; i <= n; ++i) {
            const index = (currentIndex + i) % n
            if (isValidSelectable(groups[index])) {
                focusGroup(index)
                return
            }
        }
    }

    // From -1 the last candidate gives a negative remainder, which names no group.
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

    // The popup's items are laid out only after it shows, hence the deferred focus. A source's later
    // changes of its list are followed for as long as the source lives.
    function pushGroups(newGroups, source) {
        groupStack.push({ groups: groups, currentIndex: currentIndex })
        groups = newGroups
        currentIndex = -1
        focusHandled = false
        startTimer()
        if (source)
            source.focusGroupsChanged.connect(function() { manager.handleFocusGroupsChanged(source) })
    }

    function startTimer() {
        if (!timer)
            timer = timerComponent.createObject(manager)
        timer.restart()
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

    // A control that hid or disabled itself by its own action hands the focus on.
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
}
