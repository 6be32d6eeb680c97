import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0
import ROIs 1.0

// The video section of the stiffness and IMT review: the recorded clip in its player, the work area with
// the stored regions and calibration lines over the frame, the enlarge button and the preview menu.
Rectangle {
    id: videoSection

    property var document: null
    property CAR_GlobalStyle carStyle: null
    property bool enlarged: false
    property bool navigationOn: false
    // The item the video's focus groups are pushed for.
    property Item focusOwner: null
    // The section was entered with the keys: its own focus groups are pushed.
    property bool entered: false

    // The overlay items, each stored when it is completed.
    property var guiDiameterRoi: null
    property var guiDopplerRoi: null
    property var guiDiameterCalibrationLine: null
    property var guiDopplerXCalibrationLine: null
    property var guiDopplerYCalibrationLine: null

    readonly property alias player: playerMDK
    readonly property alias enlargeButton: enlargeButton

    // The work area has its size and the frame's: the document can be drawn.
    signal workAreaReady()
    signal enlargeClicked()
    // Tab or Backtab on the section.
    signal navigate(var event, bool forward)

    color: "transparent"
    border.width: keyboardActive && enableKeyboardNavigation && activeFocus ? 3 : 1
    border.color: keyboardActive && enableKeyboardNavigation && activeFocus ? ovtGS.focusOutlineColor
                                                                           : "transparent"
    readonly property bool hovered: videoHover.hovered

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab) {
            videoSection.navigate(event, true)
        } else if (event.key === Qt.Key_Backtab) {
            videoSection.navigate(event, false)
        } else if (videoSection.navigationOn && (event.key === Qt.Key_Space
                   || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)) {
            if (!videoSection.entered) {
                videoSection.entered = true
                focusManager.pushGroups([enlargeButton].concat(playerMDK.focusGroups), videoSection.focusOwner)
            }
            event.accepted = true
        } else if (event.key === Qt.Key_Escape && videoSection.entered) {
            videoSection.entered = false
            focusManager.popGroups()
            event.accepted = true
        }
    }

    HoverHandler {
        id: videoHover
    }

    MediaPanel {
        id: mediaPanel
        objectName: "mediaPanel"
        anchors.fill: parent
        anchors.margins: 2
        clip: true

        property AbstractROI aROI_rectangleVP_doppler: null
    }

    PlayerMdk {
        id: playerMDK
        objectName: "playerMDK"
        anchors.fill: mediaPanel
        plugin: CAR
        zoomable: true
        mouseAreaEnabled: true
        source: videoSection.document ? videoSection.document.fileUrl().toString() : ""
        startAt: videoSection.document ? videoSection.document.startTime : 0
        maxDuration: videoSection.document ? Math.min(videoSection.document.maxDuration,
                                                      videoSection.document.endTime - videoSection.document.startTime)
                                           : 0
        videoAreaLoader.sourceComponent: workAreaComponent
        onRightClicked: previewMenuHost.make().popup()
        onEndOfVideoChanged: {
            if (endOfVideo)
                restartPlayer()
        }
    }

    ButtonSet02 {
        id: enlargeButton
        objectName: "enlargeButton"
        width: 30
        height: 30
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 5
        visible: videoSection.hovered || videoSection.activeFocus || activeFocus
        imageSource: videoSection.enlarged ? "qrc:/OVT_Common/images/reduce.png"
                                           : "qrc:/OVT_Common/images/enlarge.png"
        tooltipText: videoSection.enlarged ? qsTr("Reduce") : qsTr("Enlarge")
        onClicked: videoSection.enlargeClicked()
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        visible: !(keyboardActive && videoSection.activeFocus)
        color: ovtGS.menuItemColorOff
    }

    PopupOnUse {
        id: previewMenuHost

        AutoSizingMenu {
            objectName: "previewMenu"
            Action {
                text: qsTr("Set this image as preview")
                onTriggered: {
                    // A document without its archive row would be inserted as a new one.
                    const doc = videoSection.document
                    if (!(doc.id > 0)) {
                        console.log("orphan documents cannot be saved")
                        return
                    }
                    // The picture alone: the edits not saved stay so, and Discard drops them.
                    if (!doc.savePicture(CAR, playerMDK.getImagePreview()))
                        console.log("the preview of the document", doc.id, "was not saved")
                }
            }
        }
    }

    // The work area over the frame: the stored regions and calibration lines, drawn by the review.
    Component {
        id: workAreaComponent

        WorkArea {
            id: workArea
            objectName: "reviewWorkArea"
            targetPlayer: playerMDK
            targetMedia: playerMDK

            function reportReady() {
                if (width > 0 && height > 0 && pw > 0 && ph > 0)
                    videoSection.workAreaReady()
            }

            onWidthChanged: reportReady()
            onHeightChanged: reportReady()
            onPwChanged: reportReady()
            onPhChanged: reportReady()
            Component.onCompleted: {
                mediaPanel.aWorkAreaVP = workArea
                reportReady()
            }

            ROI_Rectangle {
                objectName: "diameterRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: videoSection.carStyle.diameterROInactiveColor
                inactiveColor: videoSection.carStyle.diameterROInactiveColor
                Component.onCompleted: videoSection.guiDiameterRoi = this
            }

            ROI_Rectangle {
                objectName: "dopplerRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                rotationEnabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: videoSection.carStyle.dopplerROIstillColor
                modificationColor: videoSection.carStyle.dopplerROIresizeColor
                Component.onCompleted: videoSection.guiDopplerRoi = this
            }

            CalibrationLine {
                objectName: "diameterCalibrationLine"
                resizable: false
                showLogicalValue: true
                logicalLength: 30
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("mm")
                minValue: CAR.diameterCalibrationMin
                maxValue: CAR.diameterCalibrationMax
                activeColor: videoSection.carStyle.diameterCalibrationLineColor
                inactiveColor: videoSection.carStyle.diameterCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                Component.onCompleted: videoSection.guiDiameterCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerXCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Horizontal
                linePosition: Qt.AlignBottom
                unitString: qsTr("sec")
                minValue: CAR.dopplerCalibrationXMin
                maxValue: CAR.dopplerCalibrationXMax
                activeColor: videoSection.carStyle.dopplerCalibrationLineColor
                inactiveColor: videoSection.carStyle.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: videoSection.guiDopplerXCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerYCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("cm/sec")
                minValue: CAR.dopplerCalibrationYMin
                maxValue: CAR.dopplerCalibrationYMax
                activeColor: videoSection.carStyle.dopplerCalibrationLineColor
                inactiveColor: videoSection.carStyle.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: videoSection.guiDopplerYCalibrationLine = this
            }
        }
    }
}
