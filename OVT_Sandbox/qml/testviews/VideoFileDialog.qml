import QtQuick
import QtQuick.Dialogs

// The open dialog of the test views, apart so that a view makes it at first use.
FileDialog {
    title: "Please choose a video file"
    fileMode: FileDialog.OpenFile
}
