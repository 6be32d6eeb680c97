import QtQuick
import OVTCommon 1.0

// The player of the player test view with the otherwise empty media panel whose transforms it fits its
// picture with, apart so that the view loads without them.
Item {
    readonly property alias player: player

    MediaPanel {
        id: mediaPanel
        anchors.fill: parent
    }

    PlayerMdk {
        id: player
        anchors.fill: parent
    }
}
