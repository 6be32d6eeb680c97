import QtQuick

// A plug-in's settings view as the settings popup drives it: it counts the refreshes and saves.
Item {
    property bool darkStyle: false
    property var focusGroups: []
    property int updates: 0
    property int saves: 0

    function updateCurrentSettings() {
        ++updates
    }

    function saveCurrentSettings() {
        ++saves
    }

    function loadDefaultSettings() {
    }
}
