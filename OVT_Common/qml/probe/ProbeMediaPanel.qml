import QtQuick
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon.Player

// The live probe panel's picture: its media panel holding the depth ruler and, filling the rest of the
// row, the probe player, which shows every probe image and hands it to the plug-in and, while
// recording, to the recorder. The player and the host's overlay find this panel as `mediaPanel`, the
// overlay the player as `mediaPlayer`.
MediaPanel {
    id: mediaPanel

    // The manager a host handed in may go first when the host ends.
    property QtObject probeManager: null
    readonly property alias mediaPlayer: mediaPlayer
    readonly property alias depthScale: depthScale
    property alias areaLoader: mediaPlayer.imageAreaLoader
    property alias plugin: mediaPlayer.plugin
    property alias outputFile: mediaPlayer.outputFile
    property alias recording: mediaPlayer.recording
    // Filled by the host's overlay with its Doppler region.
    property AbstractROI aROI_rectangleVP_doppler: null

    // The player's size or the frame's changed: the ruler's rows are to be placed again.
    signal frameGeometryChanged()
    signal recordingFailed(string file)

    Row {
        anchors.fill: parent

        DepthScale {
            id: depthScale
            objectName: "depthScale"
            width: 40
            height: parent.height
            fillColor: "black"
            zoomFactor: mediaPanel.areaZoom.xScale
            translateY: mediaPlayer.videoResolution.height > 0
                        ? mediaPlayer.zoomCenter.y / mediaPlayer.videoResolution.height : 0.5
        }

        ProbePlayer {
            id: mediaPlayer
            objectName: "mediaPlayer"
            width: parent.width - depthScale.width
            height: parent.height
            clip: true
            zoomable: mediaPanel.probeManager ? mediaPanel.probeManager.isScanOn : false
            videoFps: mediaPanel.probeManager ? mediaPanel.probeManager.videoFps : 0

            function isPlaying() {
                return !!mediaPanel.probeManager && mediaPanel.probeManager.isScanOn
            }

            // With a visible area set by a host, the ruler covers the part of the height it shows.
            function updateScale() {
                if (!visibleArea)
                    return
                const ratio = Math.min(1, (visibleArea.height / height) / (visibleArea.width / width))
                console.debug("w0, h0 = ", width, height)
                console.debug("w1, h1 = ", visibleArea.width, visibleArea.height)
                depthScale.height = height * ratio
                console.debug("depthScale height = ", depthScale.height)
            }

            onWidthChanged: {
                mediaPanel.frameGeometryChanged()
                updateScale()
            }
            onHeightChanged: {
                mediaPanel.frameGeometryChanged()
                updateScale()
            }
            onVideoResolutionChanged: mediaPanel.frameGeometryChanged()
            onVisibleAreaChanged: updateScale()
            onRecordingFailed: (file) => mediaPanel.recordingFailed(file)
        }
    }
}
