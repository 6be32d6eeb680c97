import QtQuick
import Qt5Compat.GraphicalEffects

// The inverted icon of a ButtonSet02: the button's colour everywhere but the picture. Loaded only by
// the buttons that ask for it, so that the effect's modules stay unloaded until then.
Item {
    id: root

    property Item button: null
    property Item picture: null

    Rectangle {
        id: colorLayer
        width: root.button ? root.button.width : 0
        height: root.button ? root.button.height : 0
        radius: root.button ? root.button.radius : 0
        color: root.button ? root.button.backLight : "transparent"
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        visible: root.picture !== null
        source: colorLayer
        maskSource: root.picture
        invert: true
    }
}
