import QtQuick
import ROIs 1.0

// The frame around one media player: its three transforms map frame pixels onto the player's image area
// (the player keeps them current, every overlay applies them as [areaZoom, areaScale, areaTranslate]),
// and the overlay loaded over the player publishes its regions, work area and canvas here for the view.
Rectangle {
    id: mediaPanel

    color: "transparent"

    property AbstractROI aROI_rectangleVP: null
    property AbstractROI aROI_ellipseVP: null
    property AbstractROI aROI_polygonVP: null
    property Rectangle aWorkAreaVP: null
    property CanvasManager canvas: null

    // Identities until a player has fitted a frame.
    property var areaZoom: zoomTransform
    property var areaScale: scaleTransform
    property var areaTranslate: translateTransform

    Scale {
        id: scaleTransform
        objectName: "areaScale"
        origin.x: 0
        origin.y: 0
        xScale: 1
        yScale: 1
    }

    Translate {
        id: translateTransform
        objectName: "areaTranslate"
        x: 0
        y: 0
    }

    Scale {
        id: zoomTransform
        objectName: "areaZoom"
        origin.x: 0
        origin.y: 0
        xScale: 1
        yScale: 1
    }
}
