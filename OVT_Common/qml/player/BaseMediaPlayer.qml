import QtQuick

// The base of the media players: it fits the frame into the player's image area, zooms and pans it, and
// publishes that geometry to the derived player's display item (`updatePlayer()`) and to the three
// transforms of the enclosing `mediaPanel`, the one mapping of frame pixels onto the screen that the
// overlays share. A derived player provides `videoResolution`, `mediaContainerArea` and `updatePlayer()`.
Rectangle {
    id: mediaPlayer

    width: 640
    height: 480

    property bool initialized: false
    property bool zoomable: false
    property int maxZoomFactor: -1
    // The frame point, in frame pixels, shown at the centre of the image area.
    property point zoomCenter: Qt.point(0, 0)
    // Pointer position of the last drag step; x -1: no drag.
    property point dragPos: Qt.point(-1, -1)
    property alias settingPanelVisible: mediaSettingsPanel.visible

    QtObject {
        id: internal
        // The panel's groups are on the focus manager: only what was pushed is popped again.
        property bool groupsPushed: false
    }

    function frameSize() {
        const resolution = mediaPlayer.videoResolution
        return resolution ? Qt.size(resolution.width, resolution.height) : Qt.size(0, 0)
    }

    function hasGeometry() {
        const area = mediaPlayer.mediaContainerArea
        const frame = frameSize()
        return !!area && area.width >= 0 && area.height >= 0 && frame.width >= 1 && frame.height >= 1
    }

    function fitScale() {
        const area = mediaPlayer.mediaContainerArea
        const frame = frameSize()
        return Math.min(area.width / frame.width, area.height / frame.height)
    }

    // Screen pixels per frame pixel; 0 before a fit into an area without size.
    function screenScale() {
        return mediaPanel.areaScale.xScale * mediaPanel.areaZoom.xScale
    }

    function setZoomFactor(z) {
        mediaPanel.areaZoom.xScale = z
        mediaPanel.areaZoom.yScale = z
    }

    function clampedZoom(z) {
        return Math.min(Math.max(z, 1), maxZoomFactor)
    }

    function resetZoom() {
        initialized = false
        setZoomFactor(1)
    }

    function getOriginalZoomCenter() {
        const frame = frameSize()
        return Qt.point(frame.width / 2, frame.height / 2)
    }

    function updateZoom() {
        // No frame or no area: a fit would divide by nothing, so the published geometry stays.
        if (!hasGeometry())
            return
        if (!initialized) {
            zoomCenter = getOriginalZoomCenter()
            initialized = true
        }
        // Below 1.05 the zoom snaps back to 1 with the frame centred: pans and drags do not last there.
        if (mediaPanel.areaZoom.xScale < 1.05) {
            setZoomFactor(1)
            zoomCenter = getOriginalZoomCenter()
        }
        const area = mediaPlayer.mediaContainerArea
        const frame = frameSize()
        const s = fitScale()
        mediaPanel.areaScale.xScale = s
        mediaPanel.areaScale.yScale = s
        const f = s * mediaPanel.areaZoom.xScale
        mediaPanel.areaTranslate.x = (area.width - frame.width * f) / 2 - (zoomCenter.x - frame.width / 2) * f
        mediaPanel.areaTranslate.y = (area.height - frame.height * f) / 2 - (zoomCenter.y - frame.height / 2) * f
        mediaPlayer.updatePlayer()
    }

    function zoom(delta) {
        if (!zoomable)
            return
        setZoomFactor(clampedZoom(mediaPanel.areaZoom.xScale + delta))
        updateZoom()
    }

    // (xpos, ypos) from the centre of the image area: the frame point under it stays in place.
    function zoom2(delta, xpos, ypos) {
        if (!zoomable)
            return
        const s = mediaPanel.areaScale.xScale
        const z1 = mediaPanel.areaZoom.xScale
        const z2 = clampedZoom(z1 + delta)
        setZoomFactor(z2)
        if (s > 0) {
            const k = 1 / (s * z1) - 1 / (s * z2)
            zoomCenter = Qt.point(zoomCenter.x + xpos * k, zoomCenter.y + ypos * k)
        }
        updateZoom()
    }

    // Half steps up to the threshold, whole steps above: 100 % to 1000 % in steps of 50 and then 100.
    function zoomThreshold() {
        return 1 + 2 * (maxZoomFactor - 1) / 9
    }

    function zoomInStep() {
        const m = maxZoomFactor
        return mediaPanel.areaZoom.xScale < zoomThreshold() ? (m - 1) / 18 : (m - 1) / 9
    }

    function zoomOutStep() {
        const m = maxZoomFactor
        return mediaPanel.areaZoom.xScale <= zoomThreshold() ? (m - 1) / 18 : (m - 1) / 9
    }

    function zoomIn() {
        if (zoomable)
            zoom(zoomInStep())
    }

    function zoomOut() {
        if (zoomable)
            zoom(-zoomOutStep())
    }

    function zoomIn2(xpos, ypos) {
        if (zoomable)
            zoom2(zoomInStep(), xpos, ypos)
    }

    function zoomOut2(xpos, ypos) {
        if (zoomable)
            zoom2(-zoomOutStep(), xpos, ypos)
    }

    function startDrag(point) {
        if (zoomable)
            dragPos = point
    }

    // The frame follows the pointer one to one on screen.
    function drag(point) {
        if (dragPos.x === -1)
            return
        const f = screenScale()
        if (f > 0)
            zoomCenter = Qt.point(zoomCenter.x + (dragPos.x - point.x) / f, zoomCenter.y + (dragPos.y - point.y) / f)
        updateZoom()
        dragPos = point
    }

    function endDrag() {
        dragPos = Qt.point(-1, -1)
    }

    // Moves the view by (x, y) area pixels, zoomable or not; the snap undoes it at zoom 1.
    function pan(x, y) {
        const f = screenScale()
        if (f > 0)
            zoomCenter = Qt.point(zoomCenter.x + x / f, zoomCenter.y + y / f)
        updateZoom()
    }

    function sizeChanged() {
        updateZoom()
        mediaPanel.update()
    }

    onWidthChanged: sizeChanged()
    onHeightChanged: sizeChanged()

    onSettingPanelVisibleChanged: {
        if (settingPanelVisible) {
            if (enableKeyboardNavigation || enableAccessibility) {
                focusManager.pushGroups(mediaSettingsPanel.focusGroups)
                internal.groupsPushed = true
            }
        } else if (internal.groupsPushed) {
            internal.groupsPushed = false
            focusManager.popGroups()
        }
    }

    MediaSettingsPanel {
        id: mediaSettingsPanel
    }
}
