import QtQuick

// A layer over a player's frame, in frame pixels (the frame size of `mediaPlayer`, carried by the
// transforms of `mediaPanel`), on which the crop rectangle is drawn, moved and resized with the mouse;
// everything outside it is shaded. The crop view in scope (`cropDialog`) keeps its defined state and
// corners and shows its text; the host's `cropRect` is shown when the frame size arrives.
Rectangle {
    id: cropOverlay

    // Handle side: 20 screen pixels at the fitted scale, in frame pixels.
    readonly property int handleSize: Math.trunc(20 / mediaPanel.areaScale.xScale)

    // The frame size was taken (the host's rectangle shown, or none defined): a crop of the view's own
    // is applied after it, whichever reaction to the new size comes first.
    signal frameSizeTaken()

    width: mediaPlayer.videoResolution.width
    height: mediaPlayer.videoResolution.height
    color: "#22FFFFFF"
    transformOrigin: Item.TopLeft
    transform: [mediaPanel.areaZoom, mediaPanel.areaScale, mediaPanel.areaTranslate]

    function getCropStartPos() {
        return Qt.point(cropRectangle.x, cropRectangle.y)
    }

    function getCropEndPos() {
        return Qt.point(cropRectangle.x + cropRectangle.width, cropRectangle.y + cropRectangle.height)
    }

    function setCropExtremes(x0, y0, x1, y1) {
        setCropPos_(x0, y0, x1 - x0, y1 - y0)
    }

    function setCropPos_(x, y, w, h) {
        cropRectangle.x = x
        cropRectangle.y = y
        cropRectangle.width = w
        cropRectangle.height = h
        updateCropOverlay()
    }

    function setCropPos() {
        setCropPos_(cropRect.x, cropRect.y, cropRect.width, cropRect.height)
    }

    // The shades follow the rectangle by their bindings.
    function updateCropOverlay() {
        cropDialog.cropStart = getCropStartPos()
        cropDialog.cropEnd = getCropEndPos()
        console.debug("CropOverlay: crop", cropRectangle.x, cropRectangle.y, cropRectangle.width, cropRectangle.height,
                      "columns", 0, cropRectangle.x, cropRectangle.x + cropRectangle.width, width,
                      "rows", 0, cropRectangle.y, cropRectangle.y + cropRectangle.height, height)
        cropDialog.updateCropText(cropRectangle.x, cropRectangle.y, cropRectangle.width, cropRectangle.height)
    }

    function printCropAreaInfos() {
        console.debug("CropOverlay: crop area at", cropRectangle.x, cropRectangle.y, "size", cropRectangle.width,
                      cropRectangle.height)
    }

    function takeFrameSize() {
        cropDialog.bCropDefined = cropRect.width > 0 && cropRect.height > 0
        if (cropDialog.bCropDefined)
            setCropPos()
        frameSizeTaken()
    }

    onWidthChanged: takeFrameSize()
    onHeightChanged: takeFrameSize()

    Rectangle {
        id: cropRectangle
        objectName: "cropRectangle"
        x: 0
        y: 0
        width: 0
        height: 0
        color: "transparent"
        border.color: "white"
        border.width: 2
    }

    // A 3 x 3 grid around the rectangle, its centre left out.
    Repeater {
        model: 9

        Rectangle {
            readonly property int column: index % 3
            readonly property int row: Math.floor(index / 3)
            readonly property real x2: cropRectangle.x + cropRectangle.width
            readonly property real y2: cropRectangle.y + cropRectangle.height

            objectName: "shade" + index
            visible: index !== 4
            color: "#AA000000"
            x: column === 0 ? 0 : column === 1 ? cropRectangle.x : x2
            y: row === 0 ? 0 : row === 1 ? cropRectangle.y : y2
            width: column === 0 ? cropRectangle.x : column === 1 ? cropRectangle.width : cropOverlay.width - x2
            height: row === 0 ? cropRectangle.y : row === 1 ? cropRectangle.height : cropOverlay.height - y2
        }
    }

    MouseArea {
        id: drawingArea
        objectName: "drawingArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true

        property bool drawing: false
        property bool moving: false
        property point grabOffset: Qt.point(0, 0)

        function insideCrop(px, py) {
            const start = cropDialog.cropStart
            const end = cropDialog.cropEnd
            return start.x <= px && px <= end.x && start.y <= py && py <= end.y
        }

        onPressed: (mouse) => {
            if (cropDialog.bCropDefined && insideCrop(mouse.x, mouse.y)) {
                moving = true
                grabOffset = Qt.point(mouse.x - cropDialog.cropStart.x, mouse.y - cropDialog.cropStart.y)
            } else if (!drawing) {
                drawing = true
                cropOverlay.setCropPos_(mouse.x, mouse.y, 0, 0)
                cropDialog.bCropDefined = false
            }
        }

        // The rectangle grows right and down from the press point only, up to the frame's edges.
        onPositionChanged: (mouse) => {
            if (drawing) {
                const start = cropDialog.cropStart
                let x = mouse.x
                let y = mouse.y
                if (x < start.x)
                    x = start.x + 1
                if (y < start.y)
                    y = start.y + 1
                if (x > cropOverlay.width)
                    x = cropOverlay.width
                if (y > cropOverlay.height)
                    y = cropOverlay.height
                cropOverlay.setCropExtremes(cropRectangle.x, cropRectangle.y, x, y)
            } else if (moving) {
                const w = cropRectangle.width
                const h = cropRectangle.height
                const x = Math.min(Math.max(mouse.x - grabOffset.x, 0), cropOverlay.width - w)
                const y = Math.min(Math.max(mouse.y - grabOffset.y, 0), cropOverlay.height - h)
                cropOverlay.setCropPos_(x, y, w, h)
            }
        }

        // A click without movement leaves no rectangle.
        onReleased: {
            if (drawing) {
                drawing = false
                if (cropRectangle.width > 0 && cropRectangle.height > 0)
                    cropDialog.bCropDefined = true
            } else {
                moving = false
            }
        }
    }

    Item {
        id: handles
        objectName: "handles"
        anchors.fill: parent

        Rectangle {
            id: topLeftHandle
            objectName: "topLeftHandle"
            visible: cropDialog.bCropDefined
            width: cropOverlay.handleSize
            height: cropOverlay.handleSize
            x: cropRectangle.x - width / 2
            y: cropRectangle.y - height / 2
            color: "transparent"
            border.color: "magenta"
            border.width: 2

            MouseArea {
                objectName: "topLeftHandleArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton

                property bool modifying: false
                property point offset: Qt.point(0, 0)

                onPressed: (mouse) => {
                    if (modifying)
                        return
                    const p = mapToItem(cropOverlay, mouse.x, mouse.y)
                    offset = Qt.point(p.x - cropRectangle.x, p.y - cropRectangle.y)
                    modifying = true
                }
                // The far corner stays; the rectangle can shrink to nothing.
                onPositionChanged: (mouse) => {
                    if (!modifying)
                        return
                    const end = cropOverlay.getCropEndPos()
                    const p = mapToItem(cropOverlay, mouse.x, mouse.y)
                    let x = Math.max(p.x - offset.x, 0)
                    let y = Math.max(p.y - offset.y, 0)
                    if (x >= end.x)
                        x = end.x
                    if (y >= end.y)
                        y = end.y
                    cropOverlay.setCropExtremes(x, y, end.x, end.y)
                }
                onReleased: modifying = false
            }
        }

        Rectangle {
            id: bottomRightHandle
            objectName: "bottomRightHandle"
            visible: cropDialog.bCropDefined
            width: cropOverlay.handleSize
            height: cropOverlay.handleSize
            x: cropRectangle.x + cropRectangle.width - width / 2
            y: cropRectangle.y + cropRectangle.height - height / 2
            color: "transparent"
            border.color: "magenta"
            border.width: 2

            MouseArea {
                objectName: "bottomRightHandleArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton

                property bool modifying: false
                property point offset: Qt.point(0, 0)

                onPressed: (mouse) => {
                    if (modifying)
                        return
                    const end = cropOverlay.getCropEndPos()
                    const p = mapToItem(cropOverlay, mouse.x, mouse.y)
                    offset = Qt.point(p.x - end.x, p.y - end.y)
                    modifying = true
                }
                // The top-left corner stays; the far corner stops a pixel inside the frame's edges.
                onPositionChanged: (mouse) => {
                    if (!modifying)
                        return
                    const p = mapToItem(cropOverlay, mouse.x, mouse.y)
                    let x = p.x - offset.x
                    let y = p.y - offset.y
                    if (x < cropRectangle.x)
                        x = cropRectangle.x + 1
                    if (y < cropRectangle.y)
                        y = cropRectangle.y + 1
                    if (x >= cropOverlay.width)
                        x = cropOverlay.width - 1
                    if (y >= cropOverlay.height)
                        y = cropOverlay.height - 1
                    cropOverlay.setCropExtremes(cropRectangle.x, cropRectangle.y, x, y)
                }
                onReleased: modifying = false
            }
        }
    }
}
