import QtQuick
import OVTCommon 1.0

// A fixed canvas with one rectangular region, to try the region's handles by hand.
Item {
    id: root

    readonly property alias frame: frame
    readonly property alias roi: roi

    width: 1000
    height: 800

    Rectangle {
        id: frame
        objectName: "frame"
        anchors.centerIn: parent
        width: 800
        height: 600
        color: "transparent"
        border.width: 1
        border.color: "black"

        OVT_ROI {
            id: roi
            objectName: "roi"
            x: 0
            y: 0
            width: 200
            height: 200
        }
    }
}
