import QtQuick

// The overlay root of the review views: one unit per frame pixel, laid over the player's image by the
// media panel's transforms, so that what it holds stays on its frame pixels under fit, zoom and pan.
Rectangle {
    id: workArea

    property var targetPlayer: null
    // The item whose size is the displayed size; null for the own size.
    property var targetMedia: null

    readonly property real pw: targetMedia ? targetMedia.width : width
    readonly property real ph: targetMedia ? targetMedia.height : height
    // Frame pixels per screen pixel: overlays scale their strokes and handles by it.
    readonly property real scaleFactor: 1 / (mediaPanel.areaScale.xScale * mediaPanel.areaZoom.xScale)

    width: targetPlayer ? targetPlayer.videoResolution.width : 0
    height: targetPlayer ? targetPlayer.videoResolution.height : 0
    color: "transparent"
    transformOrigin: Item.TopLeft
    transform: [mediaPanel.areaZoom, mediaPanel.areaScale, mediaPanel.areaTranslate]
}
