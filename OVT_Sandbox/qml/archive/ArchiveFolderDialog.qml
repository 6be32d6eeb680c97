import QtQuick
import Nuvrel 1.0

// The folder dialog of the Studies tab's exports and imports, apart so that the tab is made without it.
FolderSelectDialog {
    selectFolder: true
}
