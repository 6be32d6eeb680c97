import QtQuick

// The step marker beside a stacked form section: connector half-lines that join the markers of
// neighbouring sections, a circle, and an ok or a cancel mark in it. It takes no input.
Rectangle {
    id: root

    anchors.fill: parent
    color: sectionLColor

    property bool checkVisible: true
    property bool check: false
    property bool fail: false
    property bool trigger: false
    property bool topL: true
    property bool bottomL: true
    property bool leftL: false
    property bool rightL: false
    property int validDim: 26
    property int circleDim: validDim + 12
    property color sectionLColor: "transparent"
    property color lineColor: "#dddddd"
    property color circleColor: ovtGS.scContentColor
    property color circleBorderColor: "#d0d0d0"
    property color iconColor: "#8DDD44"
    property color failColor: "red"
    property color iconAltColor: circleBorderColor

    Rectangle {
        objectName: "topLine"
        visible: root.topL
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: 1
        height: root.height / 2
        color: root.lineColor
    }

    Rectangle {
        objectName: "bottomLine"
        visible: root.bottomL
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: 1
        height: root.height / 2
        color: root.lineColor
    }

    Rectangle {
        objectName: "leftLine"
        visible: root.leftL
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        width: root.width / 2
        height: 1
        color: root.lineColor
    }

    Rectangle {
        objectName: "rightLine"
        visible: root.rightL
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        width: root.width / 2
        height: 1
        color: root.lineColor
    }

    Rectangle {
        objectName: "circle"
        visible: root.checkVisible
        anchors.centerIn: parent
        width: root.circleDim
        height: root.circleDim
        radius: root.circleDim / 2
        color: root.circleColor
        border.width: 1
        border.color: root.circleBorderColor
    }

    // The marks: disarmed image buttons without tooltip, tinted around their cut-out shape.
    ButtonSet02 {
        objectName: "okMark"
        visible: root.checkVisible && root.check
        anchors.centerIn: parent
        width: root.validDim
        height: root.validDim
        radius: root.validDim / 2
        imageSource: "qrc:/OVT_Common/images/ok.png"
        colorNormal: root.trigger ? root.iconAltColor : root.iconColor
        colorDisarmed: colorNormal
        borderOn: false
        disarmed: true
        tooltipEnabled: false
        invertMask: true
    }

    ButtonSet02 {
        objectName: "failMark"
        visible: root.checkVisible && root.fail
        anchors.centerIn: parent
        width: root.validDim
        height: root.validDim
        radius: root.validDim / 2
        imageSource: "qrc:/OVT_Common/images/cancel.png"
        colorDisarmed: root.failColor
        borderOn: false
        disarmed: true
        tooltipEnabled: false
        invertMask: true
    }
}
