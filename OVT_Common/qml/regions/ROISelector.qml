import QtQuick
import "../roiUtils.js" as RoiUtils

// Draws its region by dragging a rectangle over the parent it shares with the region (its positions
// are the region's container coordinates). A drawing ends with the region brought to its size limits
// inside the container and the selector disabled, which hides it and lets the pointer reach the
// region's own handles; a host starts a new drawing by enabling it again.
MouseArea {
    id: root

    property OVT_ROI targetRoi: null
    property point beginPos: Qt.point(0, 0)
    property point endPos: Qt.point(0, 0)

    anchors.fill: parent
    enabled: true
    visible: enabled
    acceptedButtons: Qt.LeftButton

    function clamped(mouse) {
        return Qt.point(Math.max(0, Math.min(mouse.x, width)), Math.max(0, Math.min(mouse.y, height)))
    }

    function drawTo(point) {
        endPos = point
        if (targetRoi)
            targetRoi.setRect(RoiUtils.roiFromDrag(beginPos, endPos))
    }

    function finish() {
        if (targetRoi)
            targetRoi.adjust()
        enabled = false
    }

    onPressed: (mouse) => {
        beginPos = clamped(mouse)
        drawTo(beginPos)
    }
    onPositionChanged: (mouse) => {
        if (pressed)
            drawTo(clamped(mouse))
    }
    onReleased: (mouse) => {
        drawTo(clamped(mouse))
        finish()
    }
    onCanceled: finish()
}
