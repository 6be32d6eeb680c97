import QtQuick
import OVTCommon 1.0

// The frame that slides the carotid setup panel over the top of the analysis view's frame area, with
// the Previous and Next page tiles at its sides. It zooms in and out as it slides, and fades out of
// the way while something covers it. The panel it frames is its content.
Rectangle {
    id: setupPanelFrame
    objectName: "setupPanelFrame"

    // Slid in, or up out of sight.
    property bool shown: true
    // A drawing, an edit or a popup the frame gives way to.
    property bool covered: false
    // Where it stands when shown.
    property real shownY: 0
    property bool previousShown: false
    property bool nextShown: false
    default property alias content: panelArea.data
    readonly property alias previousButton: previousTile.button
    readonly property alias nextButton: nextTile.button

    readonly property bool opacityRule: shown && !covered
    readonly property real hiddenY: -height
    readonly property bool setupPanelHovered: frameHover.hovered
    readonly property int sideWidth: 50 + 2 * ovtGS.spcContentMargin

    signal previousClicked()
    signal nextClicked()

    height: ovtGS.spcHeight + 10
    color: ovtGS.spColor
    border.width: 1
    border.color: ovtGS.spBorderColor
    enabled: opacity > 0

    Component.onCompleted: {
        opacity = opacityRule ? 1 : 0
        y = shown ? shownY : hiddenY
    }
    onOpacityRuleChanged: {
        fadeAnimation.stop()
        fadeAnimation.from = opacity
        fadeAnimation.to = opacityRule ? 1 : 0
        fadeAnimation.duration = opacityRule ? 180 : 300
        fadeAnimation.start()
    }
    onShownChanged: {
        if (shown) {
            hideAnimation.stop()
            showAnimation.restart()
        } else {
            showAnimation.stop()
            hideAnimation.restart()
        }
    }

    NumberAnimation {
        id: fadeAnimation
        target: setupPanelFrame
        property: "opacity"
    }

    SequentialAnimation {
        id: showAnimation
        ScriptAction {
            script: {
                setupPanelFrameArea.scale = ovtGS.spInitialZoom
                shadow.opacity = 1
            }
        }
        NumberAnimation {
            target: setupPanelFrame; property: "y"
            from: setupPanelFrame.hiddenY; to: setupPanelFrame.shownY; duration: ovtGS.spDownTime
        }
        ParallelAnimation {
            NumberAnimation { target: shadow; property: "opacity"; to: 0; duration: ovtGS.spZoomInTime }
            NumberAnimation {
                target: setupPanelFrameArea; property: "scale"; to: 1; duration: ovtGS.spZoomInTime
            }
        }
    }

    SequentialAnimation {
        id: hideAnimation
        ParallelAnimation {
            NumberAnimation {
                target: setupPanelFrameArea; property: "scale"; from: 1; to: 0.9; duration: ovtGS.spZoomOutTime
            }
            NumberAnimation { target: shadow; property: "opacity"; to: 1; duration: ovtGS.spZoomOutTime }
        }
        NumberAnimation {
            target: setupPanelFrame; property: "y"
            from: setupPanelFrame.shownY; to: setupPanelFrame.hiddenY; duration: ovtGS.spUpTime
        }
    }

    component PageTile: Rectangle {
        id: tile
        property alias button: tileButton
        property alias imageSource: tileButton.imageSource
        property alias tooltipText: tileButton.tooltipText
        signal clicked()
        width: 50
        height: 50
        color: tileHover.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor
        HoverHandler { id: tileHover }
        ButtonSet02 {
            id: tileButton
            anchors.fill: parent
            onClicked: tile.clicked()
        }
    }

    Item {
        id: setupPanelFrameArea
        objectName: "setupPanelFrameArea"
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        HoverHandler { id: frameHover }

        Item {
            id: leftPart
            width: setupPanelFrame.sideWidth
            height: parent.height
            PageTile {
                id: previousTile
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: ovtGS.spcContentMargin
                button.objectName: "buttonP"
                imageSource: "qrc:/OVT_Common/images/previous.png"
                tooltipText: qsTr("Previous")
                visible: setupPanelFrame.previousShown
                onClicked: setupPanelFrame.previousClicked()
            }
        }

        Item {
            id: panelArea
            anchors.left: leftPart.right
            anchors.right: rightPart.left
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            height: 150
            clip: true
        }

        Item {
            id: rightPart
            anchors.right: parent.right
            width: setupPanelFrame.sideWidth
            height: parent.height
            PageTile {
                id: nextTile
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: ovtGS.spcContentMargin
                button.objectName: "buttonN"
                imageSource: "qrc:/OVT_Common/images/next.png"
                tooltipText: qsTr("Next")
                visible: setupPanelFrame.nextShown
                onClicked: setupPanelFrame.nextClicked()
            }
        }
    }

    Rectangle {
        id: shadow
        objectName: "setupPanelShadow"
        anchors.fill: parent
        color: ovtGS.spShadowColor
        opacity: 0
    }
}
