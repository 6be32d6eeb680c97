import QtQuick

// The live probe panel's root as its control pages call it: the depth ruler's redraws are counted.
QtObject {
    property int depthScaleUpdates: 0
    property int focusPointUpdates: 0

    function updateDepthScale() { ++depthScaleUpdates }
    function updateDepthScaleFocusPoints() { ++focusPointUpdates }
}
