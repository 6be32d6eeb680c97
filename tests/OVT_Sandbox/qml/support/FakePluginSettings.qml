import QtQuick
import OVTCommon 1.0

// A plug-in's settings view with the section contract: one value kept in `shellTest.pluginStore`, read
// when the view is made. Each view counts as one instance of the store's `views`.
Item {
    id: root

    property bool darkStyle: false
    property var currentSettings: shellTest.pluginStore
    readonly property int instance: shellTest.nextViewNumber()
    property var focusGroups: [valueButton]
    property int saves: 0

    function saveCurrentSettings() {
        ++saves
        shellTest.pluginStore = currentSettings
    }

    function updateCurrentSettings() {
        currentSettings = shellTest.pluginStore
    }

    function loadDefaultSettings() {
        shellTest.pluginStore = {}
        updateCurrentSettings()
    }

    function setValue(value) {
        const settings = Object.assign({}, currentSettings)
        settings.value = value
        currentSettings = settings
    }

    ButtonSet02 {
        id: valueButton
        objectName: "pluginValueButton"
        x: 50
        y: 50
        width: 40
        height: 40
    }
}
