import QtQuick
import OVTCommon 1.0

// The command bar of the FMD analysis view: the ways out and the popups at the left, the drawing
// instruction or the mode in the middle, the recording, saving and review commands at the right.
// Reads the view's state and calls its operations through the view's id `fmdAnalysis`.
Rectangle {
    id: topBar
    objectName: "topBar"

    readonly property bool modifying: fmdAnalysis.objectModifyMode
    readonly property bool collecting: fmdAnalysis.dataCollecting
    // The recording's document is saved on the pool: its media file and data are not to be touched.
    readonly property bool saving: fmdAnalysis.savingDocument
    readonly property int documentCount: FMD.currentStudy ? FMD.currentStudy.documents.length : 0
    // Seconds recorded: the probe's own clock for a probe, else the player's.
    readonly property real recordingPosition: fmdAnalysis.isProbeSource
                                              ? (fmdAnalysis.probePanel ? fmdAnalysis.probePanel.mediaController.realPosition : 0)
                                              : fmdAnalysis.player.realPosition
    readonly property string currentActionTitle: fmdAnalysis.bMode_LineCreation ? qsTr("Trace the calibration line")
                                                 : fmdAnalysis.bMode_RoiCreation ? qsTr("Trace the B-Mode ROI")
                                                 : fmdAnalysis.doppler_XLineCreation ? qsTr("Trace the Doppler X calibration line")
                                                 : fmdAnalysis.doppler_YLineCreation ? qsTr("Trace the Doppler Y calibration line")
                                                 : fmdAnalysis.doppler_RoiCreation ? qsTr("Trace the Doppler ROI")
                                                 : ""
    readonly property alias modeSelector: modeSelectorCenter
    readonly property alias startButton: startAnalysisButton
    readonly property alias stopButton: stopAnalysisButton
    readonly property alias saveTimer: workaroundTimer
    readonly property alias pauseTimer: stopAnalysisTimer
    // Before and after the setup frame's and test area's groups in the view's order.
    readonly property var leadingGroups: [modeSelectorCenter, reviewDocumentsButton, saveDocumentButton,
                                          cancelAnalysisButton, stopAnalysisButton, startAnalysisButton]
    readonly property var trailingGroups: [appIconLeft, homeButton, archiveButton, openSourceButton, setupPanelButton,
                                           tagButton, presetsButton, generalSettingsButton, cancelOperation]

    height: ovtGS.topBarHeight
    color: "black"
    z: 100

    component BarButton: ButtonSet02 {
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
    }

    component Spacer: Item {
        width: ovtGS.topBarGroupSpacing
        height: 1
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: ovtGS.menuItemColorOff
    }

    Row {
        id: tbLeftSection
        objectName: "tbLeftSection"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarSpacing

        AppIcon {
            id: appIconLeft
            objectName: "appIconLeft"
            width: ovtGS.appIconSize
            height: ovtGS.appIconSize
            plugin: FMD
            onClicked: appInfo.open()
        }

        Spacer {}

        BarButton {
            id: homeButton
            objectName: "homeButton"
            disarmed: topBar.modifying || topBar.collecting || topBar.saving
            imageSource: "qrc:/OVT_Common/images/home.png"
            tooltipText: qsTr("Home")
            onClicked: {
                if (fmdAnalysis.dataSaved)
                    fmdAnalysis.goToHome()
                else
                    exitHomeDialog.open()
            }
        }

        BarButton {
            id: archiveButton
            objectName: "archiveButton"
            disarmed: topBar.modifying || topBar.collecting || topBar.saving
            imageSource: "qrc:/images/archive.png"
            tooltipText: qsTr("Archive")
            onClicked: {
                if (fmdAnalysis.dataSaved)
                    fmdAnalysis.goToArchive()
                else
                    exitArchiveDialog.open()
            }
        }

        BarButton {
            id: openSourceButton
            objectName: "openSourceButton"
            visible: !fmdAnalysis.reAnalizeMode
            disarmed: topBar.modifying || topBar.collecting || topBar.saving
            imageSource: "qrc:/OVT_Common/images/add_source.png"
            tooltipText: qsTr("New Source")
            onClicked: {
                if (fmdAnalysis.dataSaved)
                    fmdAnalysis.openSource()
                else
                    openSourceDialog.open()
            }
        }

        Spacer {}

        BarButton {
            id: setupPanelButton
            objectName: "setupPanelButton"
            disarmed: topBar.modifying
            imageSource: fmdAnalysis.viewSetupPanel ? "qrc:/OVT_Common/images/setupPanelOn.png"
                                                    : "qrc:/OVT_Common/images/setupPanelOff.png"
            tooltipText: fmdAnalysis.viewSetupPanel ? qsTr("Hide Setup Panel") : qsTr("Show Setup Panel")
            onClicked: fmdAnalysis.viewSetupPanel = !fmdAnalysis.viewSetupPanel
        }

        BarButton {
            id: tagButton
            objectName: "tagButton"
            disarmed: topBar.modifying || topBar.collecting
            imageSource: "qrc:/OVT_Common/images/tag.png"
            tooltipText: qsTr("Tags management")
            viewBadge: fmdAnalysis.nTagSaved > 0
            badgeValue: fmdAnalysis.nTagSaved
            onClicked: tagsManager.open()
        }

        BarButton {
            id: presetsButton
            objectName: "presetsButton"
            disarmed: topBar.modifying || topBar.collecting
            imageSource: "qrc:/OVT_Common/images/preset.png"
            tooltipText: qsTr("Presets management")
            onClicked: presetInterface.open()
        }

        BarButton {
            id: generalSettingsButton
            objectName: "generalSettingsButton"
            disarmed: topBar.modifying || topBar.collecting
            tooltipText: qsTr("Settings")
            onClicked: fmdAnalysis.openPluginSettings()
        }
    }

    // While something is drawn: what to do, and the way out of it.
    Row {
        id: tbCenterSection
        objectName: "tbCenterSection"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarSpacing
        visible: fmdAnalysis.objectCreationMode

        Text {
            objectName: "currentActionTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: topBar.currentActionTitle
            color: "white"
            font.pixelSize: 14
        }

        BarButton {
            id: cancelOperation
            objectName: "cancelOperation"
            visible: fmdAnalysis.objectCreationMode
            enabled: fmdAnalysis.objectCreationMode
            imageSource: "qrc:/OVT_Common/images/close.png"
            colorOn: "red"
            tooltipText: qsTr("Cancel the current operation")
            onClicked: fmdAnalysis.cancelCurrentOperation()
        }
    }

    ModeSelector {
        id: modeSelectorCenter
        objectName: "modeSelectorCenter"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: ovtGS.topBarButtonTopMargin
        height: 28
        visible: !topBar.modifying
        model: fmdAnalysis.analysisModes
        modelIndex: fmdAnalysis.currentAnalysisMode
        locked: fmdAnalysis.reAnalizeMode
        showLabel: true
        labelSize: ovtGS.textTitle1Size - 2
        labelColor: ovtGS.textTitle1Color
        labelPostText: " - " + qsTr("Analysis")
        onTargetIndexChanged: {
            if (targetIndex >= 0)
                fmdAnalysis.currentAnalysisMode = targetIndex
        }
    }

    Row {
        id: tbRightSection
        objectName: "tbRightSection"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarSpacing

        Rectangle {
            id: recCircle
            objectName: "recCircle"
            readonly property bool blinking: topBar.collecting
                                             && (fmdAnalysis.isOnlineSource || fmdAnalysis.player.isPlaying)
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 4
            visible: !fmdAnalysis.dataVoid
            color: topBar.collecting ? "red" : "gray"

            SequentialAnimation {
                objectName: "recBlink"
                running: recCircle.blinking
                loops: Animation.Infinite
                onStopped: recCircle.color = Qt.binding(() => topBar.collecting ? "red" : "gray")
                ColorAnimation { target: recCircle; property: "color"; to: "red"; duration: 200 }
                PauseAnimation { duration: 400 }
                ColorAnimation { target: recCircle; property: "color"; to: "transparent"; duration: 400 }
            }
        }

        Item {
            id: timeDisplay
            objectName: "timeDisplay"
            width: 60
            height: 28
            visible: !fmdAnalysis.dataVoid

            Text {
                id: elapsedTime
                objectName: "elapsedTime"
                anchors.centerIn: parent
                text: TimeUtils.secondsToTimeString(topBar.recordingPosition)
                font.pixelSize: 24
                color: topBar.collecting ? "#F0F0F0" : "gray"
            }
        }

        Item {
            width: 20
            height: 1
            visible: !fmdAnalysis.dataVoid
        }

        BarButton {
            id: reviewDocumentsButton
            objectName: "reviewDocumentsButton"
            visible: !fmdAnalysis.reAnalizeMode
            disarmed: topBar.modifying || topBar.documentCount === 0
            imageSource: "qrc:/OVT_Common/images/document.png"
            tooltipText: qsTr("Review documents")
            viewBadge: topBar.documentCount > 0
            badgeValue: topBar.documentCount
            onClicked: fmdAnalysis.openDocumentsReview()
        }

        BarButton {
            id: saveDocumentButton
            objectName: "saveDocumentButton"
            disarmed: topBar.modifying || fmdAnalysis.dataSaved || fmdAnalysis.dataVoid || topBar.saving
            imageSource: "qrc:/OVT_Common/images/save.png"
            tooltipText: fmdAnalysis.isOnlineSource ? qsTr("Stop recording and Save") : qsTr("Save the document")
            onClicked: fmdAnalysis.saveAnalysis()

            // Runs the save of the source kind.
            Timer {
                id: workaroundTimer
                objectName: "workaroundTimer"
                interval: 100
                repeat: false
                onTriggered: fmdAnalysis.runSave()
            }
        }

        BarButton {
            id: cancelAnalysisButton
            objectName: "cancelAnalysisButton"
            disarmed: topBar.modifying || fmdAnalysis.dataVoid || topBar.saving
            imageSource: "qrc:/OVT_Common/images/clear.png"
            tooltipText: qsTr("Cancel the analysis")
            onClicked: cancelAnalysisDialog.open()
        }

        Spacer {}

        BarButton {
            id: stopAnalysisButton
            objectName: "stopAnalysisButton"
            visible: topBar.collecting
            disarmed: topBar.modifying
            imageSource: "qrc:/OVT_Common/images/pause.png"
            tooltipText: fmdAnalysis.isOnlineSource ? qsTr("Pause recording") : qsTr("Pause the analysis")
            onClicked: fmdAnalysis.pauseAnalysis()

            // Ends the recording state after a pause, once the result of the last frame in flight is in.
            Timer {
                id: stopAnalysisTimer
                objectName: "stopAnalysisTimer"
                interval: 10
                repeat: false
                onTriggered: {
                    fmdAnalysis.dataCollecting = false
                    fmdAnalysis.viewSetupPanel = true
                }
            }
        }

        BarButton {
            id: startAnalysisButton
            objectName: "startAnalysisButton"
            visible: !topBar.collecting
            disarmed: topBar.modifying || topBar.saving || !fmdAnalysis.recReady
                      || topBar.recordingPosition >= intervalHolder.total
                      || (fmdAnalysis.isProbeSource && !(fmdAnalysis.probePanel && fmdAnalysis.probePanel.isScan))
            imageSource: "qrc:/OVT_Common/images/go.png"
            tooltipText: fmdAnalysis.isOnlineSource ? qsTr("Start recording") : qsTr("Start the analysis")
            onClicked: fmdAnalysis.startAnalysis()
        }
    }
}
