import QtQuick
import QtQuick.Dialogs

// The open dialog of the picture box, apart so that the box makes it at first use: one filter of the
// picture files the program reads.
FileDialog {
    title: "Please choose a file"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Image files (" + supportedImageFileExts + ")"]
}
