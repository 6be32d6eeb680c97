import QtQuick
import QtQuick.Controls

// The key presses of the combo boxes, ahead of the control's own handling: any key on an enabled box
// starts the keyboard mode whatever the switches say; Space, Enter and Return open the list (in an
// editable box they stay the typed text's own); on an open
// list Up and Down move the highlight without running past the ends, Escape closes and the activation
// keys choose. A key choice sets `currentIndex` and, only with `reportChoice`, emits `activated`.
// The release of a key whose press was taken here is taken too: the control's own release handling
// would toggle the list again and report a choice.
QtObject {
    id: helper

    required property ComboBox box
    required property FocusKeys focusKeys
    property bool reportChoice: false

    // Before the list opens or closes by a key: the box's painted indicator follows.
    signal repaintRequested()
    signal openedByKey()
    // Up on the first row of the open list.
    signal leftTopRow()

    // The key whose press was taken, until its release.
    property int takenKey: -1

    function pressed(event) {
        if (!box.enabled)
            return
        focusKeys.enterKeyboardMode()
        const activation = focusKeys.isActivationKey(event)
        if (!box.popup.visible) {
            if (!activation)
                return
            // In an editable box the keys go on to the typed text: Space is typed, Enter and Return
            // are reported by the text as the box's `accepted`; they open nothing.
            if (box.editable)
                return
            repaintRequested()
            box.popup.open()
            openedByKey()
            take(event)
            return
        }
        switch (event.key) {
        case Qt.Key_Escape:
            repaintRequested()
            box.popup.close()
            break
        case Qt.Key_Up:
            if (box.highlightedIndex > 0)
                box.decrementCurrentIndex()
            else if (box.highlightedIndex === 0)
                leftTopRow()
            break
        case Qt.Key_Down:
            if (box.highlightedIndex < box.count - 1)
                box.incrementCurrentIndex()
            break
        default:
            if (!activation)
                return
            box.currentIndex = box.highlightedIndex
            if (reportChoice)
                box.activated(box.currentIndex)
            repaintRequested()
            box.popup.close()
        }
        take(event)
    }

    function take(event) {
        takenKey = event.key
        event.accepted = true
    }

    function released(event) {
        if (event.key !== takenKey)
            return
        if (!event.isAutoRepeat)
            takenKey = -1
        event.accepted = true
    }
}
