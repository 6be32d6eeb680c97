import QtQuick
import QtQuick.Controls

// Lets every press through a popup that is closing: from the start of its exit transition neither its
// own area nor its content takes a press, and once the event that closed it is handled it is no longer
// modal, so that a click made while it fades reaches what lies below; all comes back when it shows
// again. A popup keeps one among its children: `ExitPassThrough { popup: root }`.
QtObject {
    id: passThrough

    required property Popup popup
    property bool closing: false
    property bool clippedBefore: false

    // An empty mask: the popup's item contains no point.
    readonly property Item noPresses: Item {
        width: 0
        height: 0
    }

    function popupItem() {
        return popup.contentItem ? popup.contentItem.parent : null
    }

    // Later than the press that closed a modal popup from outside, which stays the popup's.
    function endModality() {
        if (closing)
            popup.modal = false
    }

    property Connections watch: Connections {
        target: passThrough.popup
        function onAboutToHide() {
            passThrough.closing = true
            const item = passThrough.popupItem()
            if (item) {
                item.containmentMask = passThrough.noPresses
                // A clipping item's children are offered only the presses that it contains itself.
                passThrough.clippedBefore = item.clip
                item.clip = true
            }
            Qt.callLater(passThrough.endModality)
        }
        function onAboutToShow() {
            passThrough.closing = false
            const item = passThrough.popupItem()
            if (item) {
                item.containmentMask = null
                item.clip = passThrough.clippedBefore
            }
            passThrough.popup.modal = true
        }
    }
}
