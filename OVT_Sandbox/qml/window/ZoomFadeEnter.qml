import QtQuick

// The opening of the study views' popups: the size grows from a fraction of the target, then the
// content fades in.
Transition {
    id: enter

    required property Item content
    required property real targetWidth
    required property real targetHeight

    SequentialAnimation {
        PropertyAction {
            target: enter.content
            property: "opacity"
            value: 0
        }
        ParallelAnimation {
            NumberAnimation {
                property: "width"
                from: enter.targetWidth * ovtGS.popupEnterAniZoom
                to: enter.targetWidth
                duration: ovtGS.popupEnterWidthAniTime
                easing.type: Easing.InCubic
            }
            NumberAnimation {
                property: "height"
                from: enter.targetHeight * ovtGS.popupEnterAniZoom
                to: enter.targetHeight
                duration: ovtGS.popupEnterHeightAniTime
                easing.type: Easing.InCubic
            }
        }
        NumberAnimation {
            target: enter.content
            property: "opacity"
            to: 1
            duration: ovtGS.popupEnterOpacityAniTime
        }
    }
}
