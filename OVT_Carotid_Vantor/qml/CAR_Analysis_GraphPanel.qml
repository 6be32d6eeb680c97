import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The look both live graph panels of the results strip share: the curve on a tinted background, the
// current value in the top right corner while the pointer is away, a title strip above the graph and the
// corner marks while it is over the panel's sensitive area. The panel's own layers go into the graph.
Rectangle {
    id: panel

    property string title: ""
    property string valueOnGraph: ""
    property int rootW: width
    property int rootH: height
    property int headerHeight: 34
    property int headerBottomMargin: 5
    property int sensHeightOn: 170
    property int sensHeightOff: 75
    property color linecolor: "white"
    readonly property bool hovered: sensHover.hovered
    property int graphMargin: 5
    property bool blockCorner: true
    property int cornerSize: 20
    readonly property alias graph: graphItem
    readonly property alias sensitiveArea: sensArea
    default property alias graphLayers: graphItem.data

    // A host that has no strip hover yet counts as not hovered.
    readonly property bool stripHovered: typeof bottomGraphsArea !== "undefined" && !!bottomGraphsArea
                                         && bottomGraphsArea.hovered

    function flash() {
        savedFlash.opacity = 1
        fade.restart()
    }

    color: "#FF101010"

    Item {
        id: sensArea
        objectName: "sensitiveArea"
        anchors.bottom: parent.bottom
        width: parent.width
        height: panel.stripHovered ? panel.sensHeightOn : panel.sensHeightOff
        HoverHandler { id: sensHover }
    }

    Item {
        id: block
        objectName: "graphBlock"
        anchors.bottom: parent.bottom
        width: panel.rootW
        height: panel.rootH + (panel.hovered ? panel.headerHeight + (panel.blockCorner ? 0 : panel.headerBottomMargin) : 0)

        Rectangle {
            id: header
            objectName: "titleStrip"
            anchors.top: parent.top
            width: parent.width
            height: panel.headerHeight
            color: "black"
            visible: panel.hovered
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: panel.title
                font.pixelSize: 13
                color: colorOn
            }
            Corners {
                anchors.fill: parent
                dim: panel.cornerSize
                colorTrigger: panel.hovered
                visible: !panel.blockCorner
            }
        }

        Item {
            id: graphZone
            anchors.bottom: parent.bottom
            width: parent.width
            height: panel.rootH

            Rectangle {
                id: background
                anchors.fill: parent
                anchors.margins: panel.graphMargin
                color: "#AA033877"

                GraphItem {
                    id: graphItem
                    anchors.fill: parent
                    color: panel.linecolor
                    valueLabelsColor: panel.hovered ? carGS.graphLabelsColorOn : carGS.graphLabelsColorOff
                    visualize: GraphItem.ScrollingVisualize
                    scaling: GraphItem.ComputedOnVisibleScaling
                    interval: carotidAnalysis.studyDuration
                }
            }

            Text {
                objectName: "valueOnGraph"
                anchors.top: parent.top
                anchors.topMargin: 5
                anchors.right: parent.right
                anchors.rightMargin: 10
                text: panel.valueOnGraph
                font.pixelSize: 24
                color: carGS.graphLabelsColorOn
                opacity: panel.hovered ? 0 : 1
            }

            Corners {
                anchors.fill: parent
                dim: panel.cornerSize
                colorTrigger: panel.hovered
                visible: !panel.blockCorner
            }
        }

        Corners {
            anchors.fill: parent
            dim: panel.cornerSize
            colorTrigger: panel.hovered
            visible: panel.blockCorner
        }
    }

    Rectangle {
        id: savedFlash
        objectName: "redR"
        anchors.centerIn: sensArea
        width: sensArea.width
        height: sensArea.height
        color: "#F0FFFFFF"
        opacity: 0

        TextNormal {
            anchors.centerIn: parent
            text: qsTr("SAVED")
            font.pixelSize: ovtGS.savedSize
            color: ovtGS.savedColor
        }

        NumberAnimation {
            id: fade
            target: savedFlash
            property: "opacity"
            from: 1
            to: 0
            duration: 1000
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        objectName: "disabledVeil"
        anchors.fill: parent
        color: "#A0000000"
        visible: !panel.enabled
    }
}
