import QtQuick
import QtQuick.Controls

// Lets every press through a popup that is closing: from the start of its exit transition the popup
// is no longer modal and its own area takes no press, so that a click made while it fades reaches
// what lies below; both come back when it shows again. A popup keeps one among its children:
// `ExitPassThrough { popup: root }`.
QtObject {
    id: passThrough

    required property Popup popup

    // An empty mask: the popup's item contains no point.
    readonly property Item noPresses: Item {
        width: 0
        height: 0
    }

    function popupItem() {
        return popup.contentItem ? popup.contentItem.parent : null
    }

    property Connections watch: Connections {
        target: passThrough.popup
        function onAboutToHide() {
            const item = passThrough.popupItem()
            if (item)
                item.containmentMask = passThrough.noPresses
            passThrough.popup.modal = false
        }
        function onAboutToShow() {
            const item = passThrough.popupItem()
            if (item)
                item.containmentMask = null
            passThrough.popup.modal = true
        }
    }
}
