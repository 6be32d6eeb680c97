import QtQuick
import OVTCommon 1.0

// The look the live charts of the FMD graph strip share: the plot on its background in a graph zone, a
// black title strip that opens above it while the pointer is over the panel's hover area, the current
// value in the top right corner while it is away, corner marks, and a veil while the panel is disabled.
// A panel puts its charts into the plot area, its buttons into the strip and sets its own hover rule.
Rectangle {
    id: panel

    property string title: ""
    property string valueOnGraph: ""
    property int valueSize: 24
    // Hidden (not only transparent) while hovered, where the panel asks for it.
    property bool hideValueOnHover: false
    property int rootW: width
    property int rootH: height
    property int headerHeight: 34
    property int headerBottomMargin: 5
    property int sensHeightOn: 140
    property int sensHeightOff: 75
    // The hover area's height: the sensitive heights by the strip's hover unless a panel says otherwise.
    property real sensHeight: stripHovered ? sensHeightOn : sensHeightOff
    readonly property bool hovered: sensHover.hovered && enabled
    property int graphMargin: 5
    property bool blockCorner: true
    property int cornerSize: 20
    property color plotColor: "#AA033877"
    // The stripes under the plot, seen only where no band covers it.
    property bool striped: false
    property bool veiled: !enabled
    readonly property alias plotArea: plot
    readonly property alias sensitiveArea: sensArea
    default property alias plotLayers: plot.data
    property alias headerLeft: leftRow.data
    property alias headerRight: rightRow.data
    // Value texts of a panel's own over the graph zone, in place of the one current value.
    property alias valueItems: valueLayer.data

    // A host without a graph strip yet counts as not hovered.
    readonly property bool stripHovered: typeof bottomGraphs !== "undefined" && !!bottomGraphs && bottomGraphs.hovered

    color: "#FF101010"

    Item {
        id: sensArea
        objectName: "sensitiveArea"
        anchors.bottom: parent.bottom
        width: parent.width
        height: panel.sensHeight
        HoverHandler { id: sensHover }

        // Inside the hover area, so that the pointer over a guide or a button keeps the panel hovered.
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

                Row {
                    id: leftRow
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "title"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text !== ""
                        text: panel.title
                        font.pixelSize: 13
                        color: colorOn
                    }
                }

                Row {
                    id: rightRow
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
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
                objectName: "graphZone"
                anchors.bottom: parent.bottom
                width: parent.width
                height: panel.rootH

                Rectangle {
                    id: plot
                    objectName: "plotArea"
                    anchors.fill: parent
                    anchors.margins: panel.graphMargin
                    color: panel.plotColor

                    Image {
                        anchors.fill: parent
                        visible: panel.striped
                        source: panel.striped ? "qrc:/OVT_Common/images/diagonalStripes.jpg" : ""
                        sourceSize: Qt.size(100, 100)
                        fillMode: Image.Tile
                        opacity: 0.1
                    }
                }

                Text {
                    objectName: "valueOnGraph"
                    anchors.top: parent.top
                    anchors.topMargin: 5
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    text: panel.valueOnGraph
                    font.pixelSize: panel.valueSize
                    color: fmdGS.graphLabelsColorOn
                    opacity: panel.hovered ? 0 : 1
                    visible: text !== "" && !(panel.hideValueOnHover && panel.hovered)
                }

                Item {
                    id: valueLayer
                    anchors.fill: parent
                }

                Corners {
                    anchors.fill: parent
                    dim: panel.cornerSize
                    colorTrigger: panel.hovered
                    visible: !panel.blockCorner
                }

                Rectangle {
                    objectName: "disabledVeil"
                    anchors.fill: parent
                    color: "#A0000000"
                    visible: panel.veiled
                }
            }

            Corners {
                anchors.fill: parent
                dim: panel.cornerSize
                colorTrigger: panel.hovered
                visible: panel.blockCorner
            }
        }
    }
}
