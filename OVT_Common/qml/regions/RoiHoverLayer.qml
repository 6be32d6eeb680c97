import QtQuick

// The pointer layer of a work area: at every pointer move and press it gives the regions of `rois`
// (in priority order) to the first that claims the point, lifting it above the others and enabling it
// alone, so that only the region under the pointer takes presses; the layer itself keeps none.
MouseArea {
    id: layer

    property var rois: []

    function route(x, y) {
        const point = Qt.point(Math.round(x), Math.round(y))
        let selected = null
        for (const roi of rois) {
            if (roi.funcOnHover(point)) {
                selected = roi
                break
            }
        }
        for (const roi of rois) {
            roi.z = roi === selected ? 1 : 0
            roi.enabled = roi === selected
        }
        // The shape the selected region set shows.
        cursorShape = undefined
    }

    hoverEnabled: true
    acceptedButtons: Qt.AllButtons

    onPositionChanged: (mouse) => {
        route(mouse.x, mouse.y)
        mouse.accepted = false
    }
    onPressed: (mouse) => {
        route(mouse.x, mouse.y)
        mouse.accepted = false
    }
}
