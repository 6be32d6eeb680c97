import QtQuick
import OVTCommon 1.0

// The frame that drops the setup panel over the top of the frame area, with Previous and Next at its
// sides. It slides out from under the command bar when the panel is asked for and back when it is
// not, and fades away, in place, while something is drawn or edited or a popup of the view is open.
Rectangle {
    id: setupPanelFrame
    objectName: "setupPanelFrame"

    // Where the frame rests: the top of the frame area.
    property real shownY: 0
    readonly property real hiddenY: -height
    readonly property bool opacityRule: fmdAnalysis.viewSetupPanel && !fmdAnalysis.objectModifyMode
                                        && !tagsManager.visible && !presetInterface.visible
                                        && !(typeof settingsPopup !== "undefined" && settingsPopup.visible)
    readonly property alias setupPanel: vantorSetupPanel
    readonly property Item previousButton: previousSquare.button
    readonly property Item nextButton: nextSquare.button
    readonly property int lastPage: fmdAnalysis.bloodPressureBlockVisible ? 3 : 2
    readonly property int sideWidth: 50 + 2 * ovtGS.spcContentMargin

    height: ovtGS.spcHeight + 10
    color: ovtGS.spColor
    border.width: 1
    border.color: ovtGS.spBorderColor
    enabled: opacity > 0
    opacity: 0
    y: hiddenY

    function fade() {
        fadeAnimation.stop()
        fadeAnimation.from = opacity
        fadeAnimation.to = opacityRule ? 1 : 0
        fadeAnimation.duration = opacityRule ? 180 : 300
        fadeAnimation.start()
    }

    function slide() {
        if (fmdAnalysis.viewSetupPanel) {
            hideAnimation.stop()
            showAnimation.restart()
        } else {
            showAnimation.stop()
            hideAnimation.restart()
        }
    }

    // The screen opens with the panel asked for: it drops in while it fades in.
    Component.onCompleted: {
        fade()
        slide()
    }
    onOpacityRuleChanged: fade()

    Connections {
        target: fmdAnalysis
        function onViewSetupPanelChanged() { setupPanelFrame.slide() }
    }

    NumberAnimation {
        id: fadeAnimation
        objectName: "fadeAnimation"
        target: setupPanelFrame
        property: "opacity"
    }

    SequentialAnimation {
        id: showAnimation
        objectName: "showAnimation"
        ScriptAction {
            script: {
                setupPanelFrameArea.scale = ovtGS.spInitialZoom
                setupPanelFrame.y = setupPanelFrame.shownY
                setupPanelShadow.opacity = 1
            }
        }
        NumberAnimation {
            target: setupPanelFrame
            property: "y"
            from: setupPanelFrame.hiddenY
            to: setupPanelFrame.shownY
            duration: ovtGS.spDownTime
        }
        ParallelAnimation {
            NumberAnimation { target: setupPanelShadow; property: "opacity"; from: 1; to: 0; duration: ovtGS.spZoomInTime }
            NumberAnimation {
                target: setupPanelFrameArea
                property: "scale"
                from: ovtGS.spInitialZoom
                to: 1
                duration: ovtGS.spZoomInTime
            }
        }
    }

    SequentialAnimation {
        id: hideAnimation
        objectName: "hideAnimation"
        ParallelAnimation {
            NumberAnimation { target: setupPanelFrameArea; property: "scale"; from: 1; to: 0.9; duration: ovtGS.spZoomOutTime }
            NumberAnimation { target: setupPanelShadow; property: "opacity"; from: 0; to: 1; duration: ovtGS.spZoomOutTime }
        }
        NumberAnimation {
            target: setupPanelFrame
            property: "y"
            from: setupPanelFrame.shownY
            to: setupPanelFrame.hiddenY
            duration: ovtGS.spUpTime
        }
    }

    // A 50 x 50 square at the bottom of a side column, lit while its button is hovered.
    component PageSquare: Rectangle {
        id: square
        readonly property alias button: squareButton
        property alias imageSource: squareButton.imageSource
        property alias tooltipText: squareButton.tooltipText
        property alias buttonName: squareButton.objectName
        signal clicked()
        x: ovtGS.spcContentMargin
        y: parent.height - height - ovtGS.spcContentMargin
        width: 50
        height: 50
        color: squareButton.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        ButtonSet02 {
            id: squareButton
            anchors.fill: parent
            onClicked: square.clicked()
        }
    }

    Item {
        id: setupPanelFrameArea
        objectName: "setupPanelFrameArea"
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5

        HoverHandler {
            onHoveredChanged: fmdAnalysis.setupPanelHovered = hovered
        }

        Item {
            id: buttonPArea
            objectName: "buttonPArea"
            anchors.left: parent.left
            width: setupPanelFrame.sideWidth
            height: parent.height
            visible: vantorSetupPanel.idxItem !== 0

            PageSquare {
                id: previousSquare
                buttonName: "buttonP"
                imageSource: "qrc:/OVT_Common/images/previous.png"
                tooltipText: qsTr("Previous")
                onClicked: vantorSetupPanel.goBack(vantorSetupPanel.idxItem)
            }
        }

        Item {
            id: setupPanelArea
            objectName: "setupPanelArea"
            anchors.left: buttonPArea.right
            anchors.right: buttonNArea.left
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            height: 150
            clip: true

            FMD_Analysis_SetupPanel {
                id: vantorSetupPanel
                objectName: "vantorSetupPanel"
                anchors.fill: parent
            }
        }

        Item {
            id: buttonNArea
            objectName: "buttonNArea"
            anchors.right: parent.right
            width: setupPanelFrame.sideWidth
            height: parent.height
            visible: vantorSetupPanel.idxItem !== setupPanelFrame.lastPage

            PageSquare {
                id: nextSquare
                buttonName: "buttonN"
                imageSource: "qrc:/OVT_Common/images/next.png"
                tooltipText: qsTr("Next")
                onClicked: {
                    vantorSetupPanel.goNext(vantorSetupPanel.idxItem)
                    if (!buttonNArea.visible && fmdAnalysis.navigationOn)
                        focusManager.focusGroupItem(setupPanelFrame.previousButton)
                }
            }
        }
    }

    Rectangle {
        id: setupPanelShadow
        objectName: "setupPanelShadow"
        anchors.fill: parent
        color: ovtGS.spShadowColor
        opacity: 0
    }
}
