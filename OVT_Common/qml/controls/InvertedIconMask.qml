import QtQuick

// The inverted icon of a ButtonSet02: the button's colour everywhere but the picture, in the button's
// rounded shape. Painted, not masked by a shader effect: a shader effect draws nothing where the scene
// graph runs without a graphics API (the software renderer), so the marks would not show there.
Canvas {
    id: root

    property Item button: null
    // The button's picture; only its file and coverage are used.
    property Image picture: null
    readonly property url pictureUrl: picture ? picture.source : ""
    readonly property color fill: button ? button.backLight : "transparent"
    // The button's corner radius at the icon's size, as the shape was scaled into the icon before.
    readonly property real cornerRadius: button && button.width > 0 ? button.radius * width / button.width : 0
    // The icon of the present picture, colour and size is painted.
    property bool drawn: false

    function repaint() {
        drawn = false
        requestPaint()
    }

    onPictureUrlChanged: {
        if (pictureUrl != "" && !isImageLoaded(pictureUrl))
            loadImage(pictureUrl)
        repaint()
    }
    onImageLoaded: repaint()
    onFillChanged: repaint()
    onCornerRadiusChanged: repaint()
    onWidthChanged: repaint()
    onHeightChanged: repaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (width <= 0 || height <= 0 || pictureUrl == "" || !isImageLoaded(pictureUrl))
            return
        const r = Math.min(cornerRadius, width / 2, height / 2)
        ctx.fillStyle = fill
        ctx.beginPath()
        ctx.roundedRect(0, 0, width, height, r, r)
        ctx.fill()
        ctx.globalCompositeOperation = "destination-out"
        ctx.drawImage(pictureUrl, 0, 0, width, height)
        drawn = true
    }
}
