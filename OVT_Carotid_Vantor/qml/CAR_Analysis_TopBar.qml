import QtQuick
import OVTCommon 1.0

// The commands of the carotid analysis view: leaving, a new source, the setup panel, tags, presets and
// settings at the left; the mode selector, or the drawing in progress with its cancel command, in the
// centre; review, save and the acquisition commands at the right. A disarmed command stays in sight
// and does nothing. The actions are the view's; this bar only shows when each one applies.
Rectangle {
    id: topBar
    objectName: "topBar"

    readonly property alias appIconLeft: appIconLeft
    readonly property alias homeButton: homeButton
    readonly property alias archiveButton: archiveButton
    readonly property alias openSourceButton: openSourceButton
    readonly property alias setupPanelButton: setupPanelButton
    readonly property alias tagButton: tagButton
    readonly property alias presetInterfaceButton: presetInterfaceButton
    readonly property alias generalSettingsButton: generalSettingsButton
    readonly property alias modeSelectorCenter: modeSelectorCenter
    readonly property alias cancelOperation: cancelOperation
    readonly property alias reviewDocumentsButton: reviewDocumentsButton
    readonly property alias saveDocumentButton: saveDocumentButton
    readonly property alias cancelAnalysisButton: cancelAnalysisButton
    readonly property alias stopAnalysisButton: stopAnalysisButton
    readonly property alias startAnalysisButton: startAnalysisButton
    readonly property alias freezePlayButton: freezePlayButton

    // Leaving, a new source, tags, presets and settings wait for the end of an acquisition.
    readonly property bool leavingDisarmed: objectModifyMode || dataCollecting
    readonly property int documentCount: CAR.currentStudy ? CAR.currentStudy.documents.length : 0
    readonly property bool playerPlaying: isFilePlayerActive() ? !!player && player.isPlaying
                                                               : !!probePanel && probePanel.isScan
    readonly property bool saveDisarmed: {
        if (objectModifyMode)
            return true
        if (isStiffnessAnalysis())
            return dataSaved || dataVoid || !hasValidData
        if (isImtAnalysis())
            return dataSaved || playerPlaying
        const canvas = plaqueCanvas
        return !canvas || !canvas.centerLine || !canvas.modified || playerPlaying
    }
    readonly property string drawingTitle: bMode_LineCreation ? qsTr("Trace the calibration line")
                                         : bMode_RoiCreation ? qsTr("Trace the B-Mode ROI")
                                         : plaque_border1Creation ? qsTr("Trace the first border")
                                         : plaque_border2Creation ? qsTr("Trace the second border")
                                         : plaque_plaqueCreation ? qsTr("Trace a plaque")
                                         : doppler_XLineCreation ? qsTr("Trace the Doppler X calibration line")
                                         : doppler_YLineCreation ? qsTr("Trace the Doppler Y calibration line")
                                         : doppler_RoiCreation ? qsTr("Trace the Doppler ROI") : ""

    color: "black"
    height: ovtGS.topBarHeight

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: colorOff
    }

    component BarButton: ButtonSet02 {
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
    }

    Row {
        id: leftGroup
        y: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarGroupSpacing

        AppIcon {
            id: appIconLeft
            objectName: "appIconLeft"
            width: ovtGS.appIconSize
            height: ovtGS.appIconSize
            plugin: CAR
            onClicked: appInfo.open()
        }

        Row {
            spacing: ovtGS.topBarSpacing
            BarButton {
                id: homeButton
                objectName: "homeButton"
                imageSource: "qrc:/OVT_Common/images/home.png"
                tooltipText: qsTr("Home")
                disarmed: topBar.leavingDisarmed
                onClicked: goHome()
            }
            BarButton {
                id: archiveButton
                objectName: "archiveButton"
                imageSource: "qrc:/images/archive.png"
                tooltipText: qsTr("Archive")
                disarmed: topBar.leavingDisarmed
                onClicked: goToArchive()
            }
            BarButton {
                id: openSourceButton
                objectName: "openSourceButton"
                visible: !reAnalizeMode
                imageSource: "qrc:/OVT_Common/images/add_source.png"
                tooltipText: qsTr("New Source")
                disarmed: topBar.leavingDisarmed
                onClicked: newSource()
            }
        }

        Row {
            spacing: ovtGS.topBarSpacing
            BarButton {
                id: setupPanelButton
                objectName: "setupPanelButton"
                imageSource: viewSetupPanel ? "qrc:/OVT_Common/images/setupPanelOn.png"
                                            : "qrc:/OVT_Common/images/setupPanelOff.png"
                tooltipText: viewSetupPanel ? qsTr("Hide Setup Panel") : qsTr("Show Setup Panel")
                disarmed: objectModifyMode
                onClicked: viewSetupPanel = !viewSetupPanel
            }
            BarButton {
                id: tagButton
                objectName: "tagButton"
                imageSource: "qrc:/OVT_Common/images/tag.png"
                tooltipText: qsTr("Tags management")
                viewBadge: nTagSaved > 0
                badgeValue: String(nTagSaved)
                disarmed: topBar.leavingDisarmed
                onClicked: tagsManager.open()
            }
            BarButton {
                id: presetInterfaceButton
                objectName: "presetInterfaceButton"
                imageSource: "qrc:/OVT_Common/images/preset.png"
                tooltipText: qsTr("Presets management")
                disarmed: topBar.leavingDisarmed
                onClicked: presetInterface.open()
            }
            BarButton {
                id: generalSettingsButton
                objectName: "generalSettingsButton"
                tooltipText: qsTr("Settings")
                disarmed: topBar.leavingDisarmed
                onClicked: settingsManager.pluginUuid = CAR.getPluginUUID().toString()
            }
        }
    }

    // The drawing in progress, or the mode selector.
    Row {
        objectName: "drawingTitleRow"
        anchors.horizontalCenter: parent.horizontalCenter
        y: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarSpacing
        visible: objectCreationMode

        Text {
            objectName: "drawingTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: topBar.drawingTitle
            color: "white"
            font.pixelSize: 14
        }
        BarButton {
            id: cancelOperation
            objectName: "cancelOperation"
            enabled: objectCreationMode
            colorOn: "red"
            imageSource: "qrc:/OVT_Common/images/close.png"
            tooltipText: qsTr("Cancel the current operation")
            onClicked: cancelCurrentOperation()
        }
    }

    ModeSelector {
        id: modeSelectorCenter
        objectName: "modeSelectorCenter"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        height: ovtGS.topBarHeight - 2
        visible: !objectCreationMode
        enabled: !objectCreationMode
        locked: reAnalizeMode
        model: analysisModes
        modelIndex: currentAnalysisMode
        showLabel: true
        labelSize: ovtGS.textTitle1Size - 2
        labelColor: ovtGS.textTitle1Color
        labelPostText: " - " + qsTr("Analysis")
        onTargetIndexChanged: {
            if (targetIndex >= 0)
                currentAnalysisMode = targetIndex
        }
    }

    Row {
        id: rightGroup
        anchors.right: parent.right
        y: ovtGS.topBarButtonTopMargin
        spacing: ovtGS.topBarSpacing

        Rectangle {
            id: recCircle
            objectName: "recCircle"
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 4
            color: "red"
            visible: isStiffnessAnalysis() && dataCollecting
            readonly property bool blinking: dataCollecting && (isGrabberSource || (!!player && player.isPlaying))

            SequentialAnimation on opacity {
                running: recCircle.visible && recCircle.blinking
                loops: Animation.Infinite
                NumberAnimation { to: 1; duration: 200 }
                PauseAnimation { duration: 400 }
                NumberAnimation { to: 0; duration: 400 }
            }
        }
        BarButton {
            id: reviewDocumentsButton
            objectName: "reviewDocumentsButton"
            visible: !reAnalizeMode
            imageSource: "qrc:/OVT_Common/images/document.png"
            tooltipText: qsTr("Review documents")
            viewBadge: topBar.documentCount > 0
            badgeValue: String(topBar.documentCount)
            disarmed: objectModifyMode || dataCollecting || topBar.documentCount === 0
            onClicked: reviewDocuments()
        }
        BarButton {
            id: saveDocumentButton
            objectName: "saveDocumentButton"
            imageSource: "qrc:/OVT_Common/images/save.png"
            tooltipText: qsTr("Save the document")
            disarmed: topBar.saveDisarmed
            onClicked: saveDocument()
        }
        BarButton {
            id: cancelAnalysisButton
            objectName: "cancelAnalysisButton"
            visible: isStiffnessAnalysis()
            imageSource: "qrc:/OVT_Common/images/clear.png"
            tooltipText: qsTr("Cancel the analysis")
            disarmed: objectModifyMode || dataVoid
            onClicked: {
                clearRecordedData()
                if (isReviewMode())
                    setAnalysisMode()
            }
        }
        BarButton {
            id: stopAnalysisButton
            objectName: "stopAnalysisButton"
            visible: dataCollecting
            imageSource: "qrc:/OVT_Common/images/stop.png"
            tooltipText: qsTr("Stop the analysis")
            disarmed: objectModifyMode
            onClicked: stopAcquisition()
        }
        BarButton {
            id: startAnalysisButton
            objectName: "startAnalysisButton"
            visible: isStiffnessAnalysis() && !dataCollecting
            imageSource: "qrc:/OVT_Common/images/go.png"
            tooltipText: qsTr("Start the analysis")
            disarmed: objectModifyMode || !recReady
            onClicked: startAcquisition()
        }
        BarButton {
            id: freezePlayButton
            objectName: "freezePlayButton"
            visible: isGrabberSource && !isStiffnessAnalysis()
            readonly property bool playing: !!player && player.isPlaying
            imageSource: playing ? "qrc:/OVT_Common/images/freeze.png" : "qrc:/OVT_Common/images/go.png"
            tooltipText: playing ? qsTr("Freeze") : qsTr("Run")
            disarmed: objectModifyMode
            onClicked: {
                if (playing)
                    player.pausePlayer()
                else
                    player.stopAndPlayPlayer()
            }
        }
    }
}
