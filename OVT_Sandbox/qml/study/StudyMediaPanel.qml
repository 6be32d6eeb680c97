import QtQuick
import OVTCommon 1.0

// The video player popup's media area: the player in its media panel, 30 px in from the edges.
Item {
    readonly property alias player: playerMDK

    MediaPanel {
        id: mediaPanel
        objectName: "mediaPanel"
        anchors.fill: parent
        anchors.margins: 30

        PlayerMdk {
            id: playerMDK
            objectName: "playerMDK"
            anchors.fill: parent
            zoomable: true
        }
    }
}
