import QtQuick
import Nuvrel 1.0

// The save dialog of the test views, apart so that the views load without it.
FileSaveDialog {
}
