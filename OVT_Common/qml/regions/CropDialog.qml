import QtQuick
import OVTCommon.Controls
import OVTCommon.Player
import OVTCommon.Text

// A page of the host's `stack`: plays the chosen source (`fileUrl`, else `grabberDevice`) with a crop
// overlay over its frame, offers the last crop of the archive for a frame of the same size, and on Select
// writes the rectangle into the host's `cropRect`, `cropRect_n` and `image_size`; Cancel empties them.
Item {
    id: cropDialog

    property bool bCropDefined: false
    property point cropStart: Qt.point(0, 0)
    property point cropEnd: Qt.point(0, 0)
    property string fileUrl: ""
    property var grabberDevice
    readonly property var player: mediaPlayer
    readonly property var overlay: cropOverlay

    function updateCropText(x, y, w, h) {
        cropText.text = qsTr("Crop area: (%1, %2, %3, %4)").arg(Math.round(x)).arg(Math.round(y)).arg(Math.round(w))
                        .arg(Math.round(h))
    }

    // Only while the host has no rectangle, and only a crop stored for a frame of this size.
    function restoreLastCrop() {
        if (cropRect.width !== 0 || cropRect.height !== 0)
            return
        const size = mediaPlayer.videoResolution
        const last = settingsManager.retrieveLastImageCropInfos()
        if (size.width !== parseInt(last.image_w) || size.height !== parseInt(last.image_h))
            return
        console.debug("CropDialog: last crop", JSON.stringify(last))
        const w = parseInt(last.crop_w)
        const h = parseInt(last.crop_h)
        cropOverlay.setCropPos_(parseInt(last.crop_x), parseInt(last.crop_y), w, h)
        if (w > 0 && h > 0)
            bCropDefined = true
    }

    function cancel() {
        cropRect = Qt.rect(0, 0, 0, 0)
        cropRect_n = Qt.rect(0, 0, 0, 0)
        stack.pop()
    }

    function select() {
        if (bCropDefined) {
            const size = mediaPlayer.videoResolution
            const crop = Qt.rect(cropStart.x, cropStart.y, cropEnd.x - cropStart.x, cropEnd.y - cropStart.y)
            cropRect = crop
            cropRect_n = Qt.rect(crop.x / size.width, crop.y / size.height, crop.width / size.width,
                                 crop.height / size.height)
            image_size = Qt.size(size.width, size.height)
            console.debug("CropDialog: selected", crop, "of", size, "shown in",
                          mediaPlayer.mediaContainerArea.width, "x", mediaPlayer.mediaContainerArea.height)
        }
        stack.pop()
    }

    // The frame size reaches the overlay and this view in either order: the overlay's reaction comes
    // with its own signal, so the restore runs after it in any case.
    Connections {
        target: mediaPlayer
        function onVideoResolutionChanged() {
            cropDialog.restoreLastCrop()
        }
    }

    Connections {
        target: cropOverlay
        function onFrameSizeTaken() {
            cropDialog.restoreLastCrop()
        }
    }

    Rectangle {
        objectName: "backing"
        anchors.fill: parent
        color: "red"
    }

    Rectangle {
        id: topRow
        objectName: "topRow"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: ovtGS.scTopHeight
        color: ovtGS.scTopColor

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            ButtonSet02 {
                id: backButton
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                margin: 2
                borderOn: false
                imageSource: "qrc:/OVT_Common/images/previous.png"
                colorNormal: "#777"
                colorHovered: colorOn
                tooltipEnabled: false
                onClicked: stack.pop()
                // The margin table would set its own on completion.
                Component.onCompleted: margin = 2
            }

            MultiLabel {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                index: 4
                text: qsTr("Crop Source")
            }
        }

        Rectangle {
            visible: ovtGS.scTopLine
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: ovtGS.scLineColor
        }
    }

    Rectangle {
        id: content
        objectName: "content"
        anchors.top: topRow.bottom
        anchors.bottom: bottomRow.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: ovtGS.scContentColor

        MediaPanel {
            id: mediaPanel
            objectName: "mediaPanel"
            anchors.fill: parent
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            anchors.topMargin: cTopMargin
            anchors.bottomMargin: cBottomMargin

            PlayerMdk {
                id: mediaPlayer
                objectName: "cropPlayer"
                anchors.fill: parent
                zoomable: false
                source: cropDialog.fileUrl
                // The item keeps its device when given none.
                grabberDevice: cropDialog.grabberDevice || null
                Component.onCompleted: restartPlayer()

                CropOverlay {
                    id: cropOverlay
                    objectName: "cropOverlay"
                }
            }
        }
    }

    Rectangle {
        id: bottomRow
        objectName: "bottomRow"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: ovtGS.scBottomHeight
        color: ovtGS.scBottomColor

        Rectangle {
            visible: ovtGS.scBottomLine
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: ovtGS.scLineColor
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: 50
            anchors.rightMargin: 50
            spacing: 20

            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: qsTr("IMAGE SIZE")
                    font.pixelSize: 10
                    color: "gray"
                }
                Text {
                    objectName: "imageSizeText"
                    text: mediaPlayer.videoResolution.width + "x" + mediaPlayer.videoResolution.height
                    font.pixelSize: 10
                    color: "black"
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: "CROP TEXT"
                    font.pixelSize: 10
                    color: "gray"
                }
                Text {
                    id: cropText
                    objectName: "cropText"
                    text: "LABEL:"
                    font.pixelSize: 10
                    color: "black"
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 50
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            ButtonSet02_archive {
                objectName: "cancelButton"
                width: 30
                height: 30
                imageSource: "qrc:/OVT_Common/images/close.png"
                tooltipText: qsTr("Cancel")
                onClicked: cropDialog.cancel()
            }

            ButtonSet02_archive {
                objectName: "selectButton"
                width: 30
                height: 30
                imageSource: "qrc:/OVT_Common/images/ok.png"
                tooltipText: qsTr("Select crop area")
                onClicked: cropDialog.select()
            }
        }
    }
}
