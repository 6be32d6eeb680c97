import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon 1.0
import "mediaFiles.js" as MediaFiles

// The media files of the study view's study, one at a time in the video player: stepped through, saved
// elsewhere as a copy, or analysed again through the study creation wizard. Declared inside the study
// view, whose `study`, `mediaLV` and `openAddAnalysisWizard` it uses by name. The player is made at the
// first file shown: most study views play none.
Popup {
    id: playerPopup
    objectName: "videoPlayerPopup"

    property int targetIndex: -1
    property string source: ""
    property alias studyFile: mediaExportDialog.studyFile
    readonly property var player: playerLoader.item ? playerLoader.item.player : null
    readonly property int fileCount: study ? study.files.length : 0
    property var focusGroups: [previousButton, nextButton, saveFileButton, addAnalysisButton, closeButton]
                              .concat(player ? player.focusGroups : [])
    property int targetWidth: 920
    property int targetHeight: 720
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    width: targetWidth
    height: targetHeight
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
        radius: 6
    }

    enter: ZoomFadeEnter {
        content: popupContent
        targetWidth: playerPopup.targetWidth
        targetHeight: playerPopup.targetHeight
    }

    exit: ZoomFadeExit {
        content: popupContent
        targetWidth: playerPopup.targetWidth
        targetHeight: playerPopup.targetHeight
        zoom: ovtGS.popupEnterAniZoom
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: playerPopup
    }

    Component.onCompleted: mediaLV.currentIndex = -1

    onTargetIndexChanged: {
        if (targetIndex !== -1)
            showFile(targetIndex)
    }

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups, playerPopup)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    // Nothing plays behind a closed popup.
    onClosed: {
        if (player) {
            if (player.isPlaying)
                player.pausePlayer()
            player.goToStartPlayer()
        }
        targetIndex = -1
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    // Reloaded also when it is the file shown already: a file opened again starts from its beginning.
    function showFile(index) {
        if (!study || index < 0 || index >= study.files.length)
            return
        const file = study.files[index]
        studyFile = file
        source = String(study.fileUrl(file.computePath()))
        playerLoader.active = true
        if (player) {
            player.source = source
            player.restartPlayer()
        }
        mediaLV.currentIndex = index
    }

    function askExport() {
        const ext = studyFile ? studyFile.ext : ""
        console.log("VideoPlayerPopup: ext = " + ext)
        mediaExportDialog.nameFilters = ["(*." + ext + ")"]
        mediaExportDialog.filename = source
        mediaExportDialog.srcFileName = source
        mediaExportDialog.open()
    }

    // The copy never replaces a file: an existing destination fails.
    function exportTo(fileUrl) {
        if (studyFile && studyFile.exportTo(mediaExportDialog.srcFileName, fileUrl)) {
            if (settingsManager.getConfigSettingValue("SUCCESSFUL_EXPORT_DIALOG") === true) {
                fileExportCompleted.icon = ovtGS.iconInformation
                fileExportCompleted.text = qsTr("Export successfully completed!")
                fileExportCompleted.open()
            } else {
                console.log("successful_export_dialog is disabled")
            }
            return
        }
        fileExportCompleted.icon = ovtGS.iconCritical
        fileExportCompleted.text = qsTr("An error occurred during export!")
        fileExportCompleted.open()
    }

    function addAnalysis() {
        close()
        const plugin = pluginManager.getPlugin(study.plugin_uuid)
        if (!plugin) {
            console.log("Error while creating StudyCreationPopup component")
            return
        }
        plugin.currentStudyFile = studyFile
        openAddAnalysisWizard({ sourceFilenames: [plugin.currentStudyFile.fileUrl()], sourceType: "Stored video file" },
                              "Error while creating StudyCreationPopup component")
    }

    FileSaveDialog {
        id: mediaExportDialog
        objectName: "mediaExportDialog"

        property string srcFileName: ""
        property var studyFile

        title: qsTr("Export file")
        onAccepted: playerPopup.exportTo(fileUrl)
        onRejected: close()
    }

    OVTDialog {
        id: fileExportCompleted
        objectName: "fileExportCompleted"
        parent: overlayOVTDialog
        title: qsTr("Done")
    }

    Item {
        id: popupContent
        objectName: "popupContent"
        anchors.fill: parent

        Column {
            anchors.fill: parent

            Rectangle {
                id: topBar
                width: parent.width
                height: ovtGS.scTopHeight
                color: ovtGS.scTopColor
                radius: ovtGS.popupRadius

                Rectangle {
                    visible: ovtGS.scTopLine
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ovtGS.scLineColor
                }

                Row {
                    id: leftRow
                    anchors.left: parent.left
                    anchors.leftMargin: ovtGS.scLeftMargin
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: ovtGS.archiveTopButtonSpacing

                    TopButton {
                        id: previousButton
                        objectName: "previousButton"
                        imageSource: "qrc:/OVT_Common/images/previous.png"
                        tooltipText: qsTr("Previous media")
                        enabled: playerPopup.targetIndex > 0
                        onClicked: playerPopup.targetIndex = playerPopup.targetIndex - 1
                    }

                    TopButton {
                        id: nextButton
                        objectName: "nextButton"
                        imageSource: "qrc:/OVT_Common/images/next.png"
                        tooltipText: qsTr("Next media")
                        enabled: playerPopup.targetIndex < playerPopup.fileCount - 1
                        onClicked: playerPopup.targetIndex = playerPopup.targetIndex + 1
                    }

                    Text {
                        objectName: "counter"
                        anchors.bottom: parent.bottom
                        text: (playerPopup.targetIndex + 1) + " / " + playerPopup.fileCount
                        font.pixelSize: 13
                        color: "#777"
                    }
                }

                Row {
                    anchors.left: leftRow.right
                    anchors.right: rightRow.left
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    clip: true

                    readonly property real filler: Math.max(0, (width - fileTypeIcon.width - fileName.width - 2 * spacing) / 2)

                    Item {
                        width: parent.filler
                        height: 1
                    }

                    ButtonSet02 {
                        id: fileTypeIcon
                        objectName: "fileTypeIcon"
                        width: ovtGS.archiveTopButtonDim
                        height: ovtGS.archiveTopButtonDim
                        anchors.verticalCenter: parent.verticalCenter
                        imageSource: playerPopup.studyFile ? MediaFiles.typeIcon(playerPopup.studyFile.computePath()) : ""
                        borderOn: false
                        enabledMA: false
                        colorNormal: "#888"
                        tooltipText: "..."
                    }

                    Text {
                        id: fileName
                        objectName: "fileName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - fileTypeIcon.width - 2 * parent.spacing)
                        elide: Text.ElideMiddle
                        text: playerPopup.studyFile ? playerPopup.studyFile.computePath() : ""
                        font.family: "Helvetica"
                        font.pixelSize: 14
                        color: "#777"
                    }

                    Item {
                        width: parent.filler
                        height: 1
                    }
                }

                Row {
                    id: rightRow
                    anchors.right: parent.right
                    anchors.rightMargin: ovtGS.scRightMargin
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: ovtGS.archiveTopButtonSpacing

                    TopButton {
                        id: saveFileButton
                        objectName: "saveFileButton"
                        imageSource: "qrc:/OVT_Common/images/save.png"
                        tooltipText: qsTr("Save as..")
                        onClicked: playerPopup.askExport()
                    }

                    TopButton {
                        id: addAnalysisButton
                        objectName: "addAnalysisButton"
                        imageSource: "qrc:/OVT_Common/images/new.png"
                        tooltipText: qsTr("Add analysis")
                        onClicked: playerPopup.addAnalysis()
                    }

                    Item {
                        width: ovtGS.archiveTopButtonGroupSpacing
                        height: 1
                    }

                    TopButton {
                        id: closeButton
                        objectName: "closeButton"
                        margin: 3
                        imageSource: "qrc:/OVT_Common/images/close.png"
                        tooltipText: qsTr("Close")
                        onClicked: playerPopup.close()
                    }
                }
            }

            // Made by name at the first file shown, so that the study view is made without the media kit.
            Loader {
                id: playerLoader
                objectName: "playerLoader"
                width: parent.width
                height: parent.height - topBar.height
                active: false
                source: "StudyMediaPanel.qml"
                onStatusChanged: {
                    if (status === Loader.Error)
                        console.log("The media player of the study could not be made:", source)
                }
            }
        }
    }

    component TopButton: ButtonSet02_archive {
        width: ovtGS.archiveTopButtonDim
        height: ovtGS.archiveTopButtonDim
        radius: ovtGS.archiveTopButtonRadius
        margin: 4
    }
}
