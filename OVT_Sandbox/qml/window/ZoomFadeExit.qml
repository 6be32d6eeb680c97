import QtQuick

// The closing of the study views' popups: the content fades out, then the size shrinks to `zoom` of
// the target.
Transition {
    id: exit

    required property Item content
    required property real targetWidth
    required property real targetHeight
    property real zoom: ovtGS.popupExitZoomAniTime
    property int easingType: Easing.InCubic

    SequentialAnimation {
        NumberAnimation {
            target: exit.content
            property: "opacity"
            to: 0
            duration: ovtGS.popupExitOpacityAniTime
        }
        ParallelAnimation {
            NumberAnimation {
                property: "height"
                from: exit.targetHeight
                to: exit.targetHeight * exit.zoom
                duration: ovtGS.popupExitHeightAniTime
                easing.type: exit.easingType
            }
            NumberAnimation {
                property: "width"
                from: exit.targetWidth
                to: exit.targetWidth * exit.zoom
                duration: ovtGS.popupExitWidthAniTime
                easing.type: exit.easingType
            }
        }
    }
}
