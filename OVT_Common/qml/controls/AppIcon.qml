import QtQuick

// The icon of an analysis plug-in, served by the shell's "plugins" image provider, with an optional
// moving point along its bottom edge in the plug-in's colour.
Rectangle {
    id: root

    width: 50
    height: 50
    radius: 0
    color: "transparent"
    border.width: keys.outlineShown ? 3 : 1
    border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

    property var plugin
    property bool hovered: mouseArea.containsMouse
    property bool cto: false
    property bool enlarge: false
    property bool animation: false
    property int pointDimension: 7
    property int animationTime: 1000
    property int animationPause: 500
    property color pointColor: "white"

    signal clicked()

    function getPointColor() {
        if (!plugin)
            return
        const name = plugin.getPluginName()
        if (name === "FMD Vantor")
            pointColor = "#2fa0f7"
        else if (name === "Carotid Vantor")
            pointColor = "red"
    }

    Component.onCompleted: getPointColor()

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        root.clicked()
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Image {
        objectName: "picture"
        readonly property real zoom: root.enlarge && mouseArea.containsMouse && !mouseArea.pressed ? 1.1 : 1
        anchors.centerIn: parent
        width: root.width * zoom
        height: root.height * zoom
        // Requested again at each size, so the provider fits the icon to what is drawn.
        sourceSize: Qt.size(width, height)
        source: root.plugin ? "image://plugins/" + root.plugin.getPluginUUID() : ""
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: root.enabled
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
            root.cto = true
        }
        onExited: root.cto = false
    }

    Rectangle {
        id: point
        objectName: "point"
        visible: root.animation
        y: root.height - height / 2
        width: root.pointDimension
        height: root.pointDimension
        radius: root.pointDimension / 2
        color: root.pointColor
        border.width: 1
        border.color: "black"
        opacity: 0
    }

    SequentialAnimation {
        running: root.animation
        loops: Animation.Infinite

        NumberAnimation { target: point; property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { target: point; property: "x"; from: 0; to: root.width - root.pointDimension; duration: root.animationTime }
        NumberAnimation { target: point; property: "x"; from: root.width - root.pointDimension; to: 0; duration: root.animationTime }
        NumberAnimation { target: point; property: "opacity"; from: 1; to: 0; duration: 200 }
        PauseAnimation { duration: root.animationPause }
    }
}
