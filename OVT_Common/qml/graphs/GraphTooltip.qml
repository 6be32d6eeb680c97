import QtQuick
import OVTCommon.Controls
import OVTCommon.Text

// A read-out over its graph: a bar with the value and relative time at the frame under the pointer
// (or the keyboard cursor), the value and time at the position of `targetPlayer`, and a seek of that
// player to the frame by click or key.
MouseArea {
    id: root

    anchors.fill: parent
    hoverEnabled: true
    focus: false

    readonly property var graph: parent
    property var targetPlayer
    property color playerPointColor: "#600000FF"
    property color playerLabelColor: "#A00000FF"
    property color verticalBarColor: "black"
    property int decimalDigits: 2
    // The player's start time, taken once at completion.
    property real timeAtStart: 0
    property real xMinLimit: 0
    property real xMaxLimit: graph ? graph.width : 0
    property real keyboardX: 0

    readonly property var series: graph ? graph.values : null
    readonly property bool keyboardMode: keys.navigationOn && keyboardActive

    readonly property real playerPosition: targetPlayer ? targetPlayer.realPosition : 0
    readonly property real playerValue: {
        refresh.revision
        return series ? series.valueAt(playerPosition) : 0
    }
    readonly property bool playerValueNull: !series || !targetPlayer || playerValue === series.nullValue()
    readonly property real playerPixel: {
        refresh.revision
        return graph && !playerValueNull ? graph.valueToPx(playerValue) : 0
    }
    readonly property real playerTime: playerPosition - timeAtStart

    readonly property real tooltipX: keyboardMode ? keyboardX : mouseX
    readonly property real cursorTime: {
        refresh.revision
        return graph ? graph.pxToTime(Math.max(xMinLimit, Math.min(tooltipX, xMaxLimit))) : 0
    }
    readonly property int frame: series ? series.frameFromTime(cursorTime) : 0
    readonly property real frameTime: series ? series.timeFromFrame(frame) : 0
    readonly property real relativeFrameTime: frameTime - timeAtStart
    readonly property real barX: {
        refresh.revision
        return graph ? graph.timeToPx(frameTime, graph.width) : 0
    }
    readonly property real barValue: {
        refresh.revision
        return series ? series.valueAt(frameTime) : 0
    }
    readonly property bool barValueNull: !series || barValue === series.nullValue()
    readonly property real barPixel: {
        refresh.revision
        return graph && !barValueNull ? graph.valueToPx(barValue) : 0
    }
    readonly property bool barShown: keyboardMode ? activeFocus : containsMouse

    // hh:mm:ss.zzz, the hours only when not zero; rounded to the millisecond.
    function timeText(seconds) {
        const date = new Date(seconds * 1000 + 0.5)
        const two = (n) => (n < 10 ? "0" : "") + n
        const ms = date.getUTCMilliseconds()
        const text = two(date.getUTCMinutes()) + ":" + two(date.getUTCSeconds()) + "."
                     + (ms < 10 ? "00" : ms < 100 ? "0" : "") + ms
        return date.getUTCHours() ? two(date.getUTCHours()) + ":" + text : text
    }

    function seek() {
        if (targetPlayer)
            targetPlayer.seekToPlayer(frameTime)
    }

    Component.onCompleted: {
        if (targetPlayer)
            timeAtStart = Math.round(targetPlayer.startAt * 1000) / 1000
    }

    onClicked: {
        keys.leaveKeyboardMode()
        seek()
    }

    Keys.onPressed: (event) => {
        if (!keys.navigationOn)
            return
        if (event.key === Qt.Key_Tab) {
            keys.nextGroup(event)
        } else if (event.key === Qt.Key_Backtab) {
            keys.previousGroup(event)
        } else if (keys.isActivationKey(event)) {
            seek()
            event.accepted = true
        } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Left) {
            keyboardX += event.key === Qt.Key_Right ? 1 : -1
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
        }
    }

    FocusKeys {
        id: keys
        target: root
    }

    GraphRefresh {
        id: refresh
        target: root.graph
    }

    Rectangle {
        objectName: "playerPoint"
        visible: root.enabled && !!root.targetPlayer
        width: 12
        height: 12
        radius: 6
        border.width: 1
        border.color: root.playerPointColor
        color: root.playerValueNull ? "transparent" : root.playerPointColor
        x: {
            refresh.revision
            return (root.graph ? root.graph.timeToPx(root.playerPosition, root.graph.width) : 0) - width / 2
        }
        y: (root.playerValueNull ? root.height / 2 : root.playerPixel) - height / 2
    }

    TextNormal {
        objectName: "playerLabel"
        visible: root.enabled
        anchors.top: parent.top
        anchors.topMargin: 25
        anchors.right: parent.right
        anchors.rightMargin: 5
        font.pixelSize: 12
        color: root.playerValueNull ? "transparent" : root.playerLabelColor
        text: root.playerTime < 0 || !root.targetPlayer
              ? "" : root.playerValue.toFixed(root.decimalDigits) + "  " + root.timeText(root.playerTime)
    }

    Rectangle {
        objectName: "bar"
        visible: root.barShown
        width: 1
        height: root.height
        x: root.barX - width / 2
        color: root.verticalBarColor
    }

    Rectangle {
        objectName: "barPoint"
        visible: root.barShown && !root.barValueNull
        width: 6
        height: 6
        radius: 3
        x: root.barX - width / 2
        y: root.barPixel - height / 2
        color: root.verticalBarColor
    }

    Rectangle {
        objectName: "barLabel"
        visible: root.barShown && !root.barValueNull
        y: 25
        width: barText.implicitWidth + 10
        height: barText.implicitHeight + 2
        // From right of the cursor at the left edge to left of it at the right edge.
        x: root.tooltipX - width * root.tooltipX / root.width
        radius: 5
        color: "grey"

        TextNormal {
            id: barText
            objectName: "barText"
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 12
            color: "white"
            text: root.barValue.toFixed(root.decimalDigits) + "\n" + root.timeText(root.relativeFrameTime)
        }
    }
}
