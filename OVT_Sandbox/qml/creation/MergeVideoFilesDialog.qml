import QtQuick
import QtQuick.Controls
import QtQml.Models
import OVTCommon 1.0

// The merge dialog of the source step: video files, or DICOM files, gathered through the step's file
// dialog (the first file fixes the kind), put in order by dragging, previewed and removed; OK hands the
// shown order to the wizard. The step's own state (`fileNames`, `fileNamesModel`, ...) is the list.
Popup {
    id: mergeVideoFilesDialog
    objectName: "mergeVideoFilesDialog"

    // The source step that holds the dialog; the wizard is its `parentWindow`.
    property var sourceStep: null
    readonly property var wizard: sourceStep ? sourceStep.parentWindow : null
    property var fileDelegates: []
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property var focusGroups: [cancelButton].concat(fileDelegates).concat([addButton, okButton])
    readonly property alias visualModel: displayOrder
    readonly property alias videoPlayerWindow: previewWindow

    width: 800
    height: 500
    padding: 0
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    onVisibleChanged: {
        if (!navigationOn)
            return
        if (visible)
            focusManager.pushGroups(focusGroups, mergeVideoFilesDialog)
        else
            focusManager.popGroups()
    }

    // "video", "dicom" or "" by the upper-cased text after the name's last ".".
    function getFileType(filename) {
        const text = String(filename)
        const ext = text.substring(text.lastIndexOf(".") + 1).toUpperCase()
        if (ext === "DCM")
            return "dicom"
        if (ext === "MP4" || ext === "AVI")
            return "video"
        return ""
    }

    function addFile() {
        const step = sourceStep
        step.multipleFiles = true
        const video = mainItem.supportedVideoFileExts
        const dicom = mainItem.dicomFileExts
        let filters
        if (!step.firstFileChosen)
            filters = [qsTr("All supported files ") + " (" + video + " " + dicom + ")",
                       qsTr("Dicom Files") + " (" + dicom + ")", qsTr("Video Files") + " (" + video + ")"]
        else if (step.isFirstFileDicom)
            filters = [qsTr("Dicom Files") + " (" + dicom + ")"]
        else
            filters = [qsTr("Video Files") + " (" + video + ")"]
        step.genericFileDialog.nameFilters = filters
        step.genericFileDialog.open()
    }

    function kindText(count) {
        if (sourceStep.isFirstFileDicom)
            return count > 1 ? "DICOM files" : "DICOM file"
        return count > 1 ? "Video files" : "Video file"
    }

    function removeFile(filename) {
        const step = sourceStep
        const model = step.fileNamesModel
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i).filename === filename) {
                model.remove(i)
                const names = step.fileNames.slice()
                names.splice(i, 1)
                step.fileNames = names
                break
            }
        }
        if (step.fileNames.length === 0) {
            step.firstFileChosen = false
            wizard.sourceType = ""
        } else {
            wizard.sourceType = kindText(step.fileNames.length)
        }
        wizard.sourceFilenames = step.fileNames
    }

    // The lifted row moves in the display order once its centre enters another row's inner part
    // (that row less 10 px on every side).
    function followDrag(row) {
        const centre = row.mapToItem(fileList.contentItem, row.width / 2, row.height / 2)
        const slot = fileList.itemAt(centre.x, centre.y)
        if (!slot || slot === row.ownSlot)
            return
        if (centre.y > slot.y + 10 && centre.y < slot.y + slot.height - 10) {
            displayOrder.items.move(row.visualIndex, slot.visualIndex)
            // The rows in their new places at once, so that the next step reads them there.
            fileList.forceLayout()
        }
    }

    function preview(row) {
        row.isProcessingFile = true
        const path = "file:///" + row.filename
        console.log("file path: " + path)
        if (getFileType(row.filename) === "dicom") {
            playerWindowTimer.source = wizard.plugin.processDicomFile(path)
            playerWindowTimer.start()
        } else {
            previewWindow.show(path)
        }
        row.isProcessingFile = false
    }

    function accept() {
        const step = sourceStep
        const w = wizard
        if (w.editingSource && step.multipleFiles) {
            if (step.isFirstFileDicom)
                w.readDicomData(step.fileNames[0])
            else
                w.dicom_data = null
            w.editingSource = false
        }
        const ordered = []
        for (let i = 0; i < displayOrder.items.count; ++i)
            ordered.push(displayOrder.items.get(i).model.url)
        step.fileNames = ordered
        w.sourceFilenames = step.fileNames
        close()
        w.popStep()
    }

    function cancel() {
        const step = sourceStep
        step.firstFileChosen = false
        wizard.sourceType = ""
        step.fileNames = []
        wizard.sourceFilenames = step.fileNames
        // After the list: the wizard marks a source as defined on every change of its list.
        wizard.sourceDefined = false
        step.fileNamesModel.clear()
        close()
    }

    Timer {
        id: playerWindowTimer
        objectName: "playerWindowTimer"
        property string source: ""
        interval: 10
        onTriggered: previewWindow.show(source)
    }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.scTopHeight
        color: ovtGS.scTopColor

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: ovtGS.scLineColor
        }

        MultiLabel {
            anchors.left: parent.left
            anchors.leftMargin: ovtGS.scLeftMargin
            anchors.verticalCenter: parent.verticalCenter
            index: 4
            text: "Merge video files"
        }

        ButtonSet02_archive {
            id: cancelButton
            objectName: "mergeCancelButton"
            anchors.right: parent.right
            anchors.rightMargin: ovtGS.scRightMargin
            anchors.verticalCenter: parent.verticalCenter
            width: ovtGS.archiveTopButtonDim
            height: ovtGS.archiveTopButtonDim
            radius: ovtGS.archiveTopButtonRadius
            margin: 4
            imageSource: "qrc:/OVT_Common/images/cancel.png"
            tooltipText: qsTr("Cancel")
            onClicked: mergeVideoFilesDialog.cancel()
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ListView {
            id: fileList
            objectName: "fileList"
            anchors.fill: parent
            anchors.leftMargin: 120
            anchors.rightMargin: 120
            anchors.topMargin: 20
            anchors.bottomMargin: 20
            spacing: 10
            clip: true
            model: displayOrder
        }

        ButtonSet02_archive {
            id: okButton
            objectName: "mergeOkButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: ovtGS.scRightMargin
            visible: fileList.count > 0
            imageSource: "qrc:/OVT_Common/images/ok.png"
            tooltipText: qsTr("OK")
            onClicked: mergeVideoFilesDialog.accept()
        }

        AddButton {
            id: addButton
            objectName: "mergeAddButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: ovtGS.scRightMargin
            tooltipText: qsTr("Add new file")
            onClicked: mergeVideoFilesDialog.addFile()
        }
    }

    DelegateModel {
        id: displayOrder
        model: mergeVideoFilesDialog.sourceStep ? mergeVideoFilesDialog.sourceStep.fileNamesModel : null

        delegate: Item {
            id: slot
            required property string filename
            required property string url
            required property int index
            readonly property int visualIndex: DelegateModel.itemsIndex
            width: fileList.width
            height: 50

            Rectangle {
                id: row
                objectName: "mergeRow" + slot.index
                readonly property string filename: slot.filename
                readonly property int visualIndex: slot.visualIndex
                readonly property Item ownSlot: slot
                property alias isHeld: handleMouse.hold
                readonly property color previewColor: "green"
                readonly property real lightAlpha: 0.1
                readonly property color previewColorFilter: Qt.rgba(previewColor.r, previewColor.g, previewColor.b, lightAlpha)
                property bool isProcessingFile: false
                readonly property bool hovered: rowMouse.containsMouse || handleMouse.containsMouse || removeButton.hovered
                readonly property bool keyFocus: (activeFocus || removeButton.activeFocus) && keyboardActive
                width: slot.width
                height: slot.height
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.verticalCenter
                color: handleMouse.hold ? "white" : "#f8f8f8"
                border.width: activeFocus && keyboardActive && enableKeyboardNavigation && !enableAccessibility ? 3 : 1
                border.color: activeFocus && keyboardActive ? ovtGS.focusOutlineColor
                                                            : (hovered && !keyboardActive ? "blue" : "gray")
                Accessible.role: Accessible.ListItem
                Accessible.name: filename

                Component.onCompleted: mergeVideoFilesDialog.fileDelegates
                                       = mergeVideoFilesDialog.fileDelegates.concat([row, removeButton])
                Component.onDestruction: {
                    const kept = mergeVideoFilesDialog.fileDelegates.filter(item => item !== row && item !== removeButton)
                    mergeVideoFilesDialog.fileDelegates = kept
                }

                states: State {
                    when: handleMouse.hold
                    ParentChange { target: row; parent: fileList }
                    AnchorChanges {
                        target: row
                        anchors.horizontalCenter: undefined
                        anchors.verticalCenter: undefined
                    }
                    PropertyChanges { target: row; z: 10; scale: 1.01 }
                }

                Keys.onPressed: event => {
                    if (!mergeVideoFilesDialog.navigationOn)
                        return
                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                        keyboardActive = true
                        if (event.key === Qt.Key_Tab)
                            focusManager.focusNextGroup()
                        else
                            focusManager.focusPreviousGroup()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                        keyboardActive = true
                        mergeVideoFilesDialog.preview(row)
                        event.accepted = true
                    }
                }

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        keyboardActive = false
                        mergeVideoFilesDialog.preview(row)
                    }
                }

                Rectangle {
                    objectName: "previewTint"
                    anchors.fill: parent
                    visible: (row.activeFocus && keyboardActive) || (row.hovered && !keyboardActive) || row.isProcessingFile
                    color: row.previewColorFilter
                }

                Row {
                    anchors.fill: parent
                    spacing: 5

                    MouseArea {
                        id: handleMouse
                        objectName: "dragHandle"
                        property bool hold: false
                        width: 40
                        height: 40
                        hoverEnabled: true
                        drag.target: row
                        drag.axis: Drag.YAxis
                        onPressed: hold = true
                        onPositionChanged: {
                            if (hold)
                                mergeVideoFilesDialog.followDrag(row)
                        }
                        onReleased: hold = false
                        onCanceled: hold = false

                        Grid {
                            objectName: "handleDots"
                            anchors.centerIn: parent
                            visible: row.hovered
                            columns: 2
                            spacing: 2
                            Repeater {
                                model: 6
                                Rectangle {
                                    required property int index
                                    width: 4
                                    height: 4
                                    radius: 2
                                    color: !handleMouse.containsMouse ? "gray" : (index < 2 ? "steelblue" : "green")
                                }
                            }
                        }
                    }

                    Image {
                        objectName: "typeIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 26
                        height: 26
                        sourceSize: Qt.size(52, 52)
                        readonly property string kind: mergeVideoFilesDialog.getFileType(row.filename)
                        source: kind === "video" ? "qrc:/OVT_Common/images/sourceVideo.png"
                              : kind === "dicom" ? "qrc:/OVT_Common/images/sourceDicom.png" : ""
                    }

                    Text {
                        objectName: "fileName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 40 - 26 - 40 - 3 * parent.spacing
                        text: row.filename
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: "black"
                        elide: Text.ElideMiddle
                    }

                    Item {
                        width: 40
                        height: row.height

                        ButtonSet02 {
                            id: removeButton
                            objectName: "removeButton"
                            anchors.centerIn: parent
                            width: 30
                            height: 30
                            radius: 0
                            borderOn: false
                            colorOn: row.previewColor
                            imageSource: "qrc:/OVT_Common/images/close.png"
                            tooltipText: qsTr("Remove file")
                            visible: !row.isProcessingFile
                                     && ((keyboardActive && (row.activeFocus || activeFocus))
                                         || (!keyboardActive && row.hovered))
                            onClicked: mergeVideoFilesDialog.removeFile(row.filename)
                        }
                    }
                }
            }
        }
    }

    Popup {
        id: previewWindow
        objectName: "videoPlayerWindow"
        property string source: ""
        readonly property Item player: playerLoader.item ? playerLoader.item.player : null
        // Every preview reloads the player: a DICOM conversion always writes the same file name.
        function show(url) {
            source = url
            playerLoader.active = true
            player.source = url
            player.restartPlayer()
            open()
        }
        parent: mergeVideoFilesDialog.sourceStep
        x: 0
        y: 0
        width: 820
        height: 620
        padding: 0
        modal: true
        focus: true
        background: Rectangle {
            color: "black"
        }
        onVisibleChanged: {
            if (!mergeVideoFilesDialog.navigationOn || !player)
                return
            if (visible)
                focusManager.pushGroups(player.focusGroups, previewWindow)
            else
                focusManager.popGroups()
        }
        onClosed: {
            if (player.isPlaying)
                player.pausePlayer()
            player.goToStartPlayer()
        }

        // The player is made at the first preview: most merges need none.
        Loader {
            id: playerLoader
            anchors.fill: parent
            active: false
            sourceComponent: MediaPanel {
                readonly property alias player: playerMDK
                id: mediaPanel
                objectName: "mediaPanel"

                PlayerMdk {
                    id: playerMDK
                    objectName: "playerMDK"
                    anchors.fill: parent
                }
            }
        }
    }
}
