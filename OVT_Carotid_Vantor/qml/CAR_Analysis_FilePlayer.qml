import QtQuick
import OVTCommon 1.0
import ROIs 1.0

// The file player of the carotid analysis view, for files, grabbers and recordings, over its own media
// panel (the one it and its work area fit the frame with);
// apart so that the view can be made with another player.
Item {
    readonly property alias player: playerMDK
    readonly property alias mediaPanel1: mediaPanel

    MediaPanel {
        id: mediaPanel
        objectName: "mediaPanel1"
        anchors.fill: parent

        property AbstractROI aROI_rectangleVP_doppler: null
    }

    PlayerMdk {
        id: playerMDK
        objectName: "playerMDK"
        anchors.fill: parent
        zoomable: true
        plugin: CAR
        cropArea: carotidAnalysis.cropArea
        initToEnd: carotidAnalysis.isOnlineSource
        source: carotidAnalysis.isFileSource && CAR.currentStudyFile ? CAR.currentStudyFile.fileUrl().toString() : ""
        grabberDevice: carotidAnalysis.isGrabberSource ? carotidAnalysis.grabberDevice : null
        outputFile: CAR.currentStudyFile ? CAR.currentStudyFile.fileUrl().toString() : ""
        validIntervals: carotidAnalysis.isVideoFileSource && carotidAnalysis.isStiffnessAnalysis()
                        ? carotidAnalysis.unfilteredDiameterData.validIntervals : []
    }
}
