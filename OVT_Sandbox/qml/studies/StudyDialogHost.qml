import QtQuick

// A file dialog made on first use from `source` (the program's folder or save dialog, or a test's
// stand-in) with the state of one run beside it: `ask()` sets the title, name filters and proposed
// name and opens it; the user's answer comes as `chosen(url)` or `canceled()`.
Loader {
    id: host

    property url source_: ""
    property string title: ""
    property var nameFilters: []
    property string filename: ""

    signal chosen(url url)
    signal canceled()

    active: false
    source: source_

    function ask() {
        active = true
        if (!item) {
            console.warn("The file dialog did not load:", source_)
            canceled()
            return
        }
        item.title = title
        if (item.nameFilters !== undefined)
            item.nameFilters = nameFilters
        if (item.filename !== undefined)
            item.filename = filename
        item.open()
    }

    Connections {
        target: host.item
        function onAccepted() {
            host.chosen(host.item.fileUrl)
        }
        function onRejected() {
            host.canceled()
        }
    }
}
