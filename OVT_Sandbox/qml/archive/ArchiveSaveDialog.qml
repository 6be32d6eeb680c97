import QtQuick
import Nuvrel 1.0

// The save dialog of the Studies tab's single study export, apart so that the tab is made without it.
FileSaveDialog {
}
