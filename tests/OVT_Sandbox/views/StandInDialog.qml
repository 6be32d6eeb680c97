import QtQuick

// A file dialog's interface (the open dialog's selectedFile and title, the save dialog's fileUrl; open,
// close, accepted, rejected) without a dialog: the test plays the user's answer.
Item {
    property string title: ""
    // What the view set for the save and folder dialogs: the file types and the proposed name.
    property var nameFilters: []
    property string filename: ""
    property url selectedFile: ""
    property url fileUrl: ""
    property int opened: 0
    property int closed: 0
    // What the dialog showed when it was last opened.
    property url shownFile: ""

    signal accepted()
    signal rejected()

    visible: false

    function open() {
        ++opened
        shownFile = selectedFile
        visible = true
    }

    function close() {
        ++closed
        visible = false
    }

    function answer(url) {
        selectedFile = url
        fileUrl = url
        visible = false
        accepted()
    }

    function cancel() {
        visible = false
        rejected()
    }
}
