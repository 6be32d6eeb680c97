import QtQuick

// Counts the changes that move a graph's mappings. The mappings are functions, so a binding that
// calls them reads `revision` as well to be evaluated again after such a change.
Connections {
    property int revision: 0

    function onValuesChanged() { revision++ }
    function onMinChanged() { revision++ }
    function onMaxChanged() { revision++ }
    function onTranslationChanged() { revision++ }
    function onIntervalChanged() { revision++ }
    function onWidthChanged() { revision++ }
    function onHeightChanged() { revision++ }
}
