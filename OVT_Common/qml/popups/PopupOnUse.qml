import QtQuick

// A popup made the first time it is asked for, then kept: the popups a screen seldom shows cost nothing
// when the screen is made. The popup gets the host's parent as its own, as if it were declared there,
// and goes with it; `popup` is null until `make()` or `open()`.
Item {
    id: host

    default property Component component
    readonly property alias popup: made.object

    QtObject {
        id: made
        property QtObject object: null
    }

    function make() {
        if (!made.object) {
            made.object = host.component ? host.component.createObject(host.parent) : null
            if (!made.object)
                console.warn("The popup could not be made:", host.component ? host.component.errorString() : "none given")
        }
        return made.object
    }

    function open() {
        const popup = make()
        if (popup)
            popup.open()
        return popup
    }
}
