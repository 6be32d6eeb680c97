import QtQuick
import "../timeUtils.js" as TimeUtils

// The seek bar of the video player: where the shown frame lies in the clip, the stretches an analysis
// has covered (`validIntervals` of the player that creates it), markers, and under the pointer a line
// and a bubble with the time there. A release seeks the player; under keyboard navigation Left and
// Right step it frame by frame.
Rectangle {
    id: timeline

    property var targetPlayer
    readonly property real value: {
        const player = targetPlayer
        if (!player || player.durationSeconds === 0 || !(player.actualDuration > 0))
            return 0
        return Math.min(Math.max((player.realPosition - player.startAt) / player.actualDuration, 0), 1)
    }
    property color fillColor: "#08ffffff"
    property color lineColor: "#57A6DD"
    // The timeline's own switch, in place of the item's: the focus manager reads it, keys still act.
    property bool enabled: true
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    readonly property bool hovered: pointerArea.containsMouse
    readonly property real positionOnTimeline: width > 0 ? trimX() / width : 0
    property bool showMilliseconds: true
    property var markers: []
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

    // The pointer's x as a fraction of the width, not clamped.
    signal hoverAt(real value)
    signal enter(point pos, point dpos)
    signal leave(point pos, point dpos)

    function valueChangedByUi(value) {
        if (targetPlayer)
            targetPlayer.seekToPlayer(targetPlayer.startAt + value * targetPlayer.actualDuration)
    }

    function trimX() {
        return Math.min(Math.max(pointerArea.mouseX, 0), width)
    }

    function markerTime(maxIndex) {
        let sum = 0
        for (let i = 0; i <= maxIndex; ++i)
            sum += markers[i]
        return sum
    }

    function displayedColor(c) {
        return enabled ? c : Qt.tint(c, Qt.rgba(c.r, c.g, c.b, 0.25))
    }

    // An interval time as x, on the whole video's axis: the hosts that set intervals show whole videos.
    function intervalX(seconds) {
        const player = targetPlayer
        if (!player || player.durationSeconds === 0 || !(player.actualDuration > 0))
            return 0
        return Math.min(Math.max(seconds / player.actualDuration, 0), 1) * (width - 1)
    }

    // An interval ending one frame before the playing position is drawn up to it, so that a growing
    // interval keeps up with playback.
    function intervalEnd(interval) {
        const player = targetPlayer
        if (player && player.isPlaying && Math.abs(player.realPosition - interval.end - 1 / player.videoFps) < 1e-6)
            return player.realPosition
        return interval.end
    }

    function hoverTime() {
        const player = targetPlayer
        if (!player || player.durationSeconds === 0 || width === 0)
            return 0
        return player.actualDuration * trimX() / width
    }

    function verticalSide(y) {
        return Qt.point(0, y > height / 2 ? 1 : -1)
    }

    color: displayedColor(fillColor)
    border.width: outlineShown ? 2 : 1
    border.color: outlineShown ? "#327fdf" : "transparent"
    Keys.onPressed: (event) => {
        const navigation = enableKeyboardNavigation || enableAccessibility
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            if (navigation) {
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else
                    focusManager.focusPreviousGroup()
                if (!keyboardActive)
                    keyboardActive = true
            }
            event.accepted = true
            return
        }
        // Without navigation the key goes on to the player, which plays, pauses and steps itself.
        if (!navigation) {
            event.accepted = false
            return
        }
        if (event.key === Qt.Key_Right)
            timeline.targetPlayer.stepForwardPlayer()
        else if (event.key === Qt.Key_Left)
            timeline.targetPlayer.stepBackwardPlayer()
        event.accepted = true
    }

    Repeater {
        model: timeline.markers ? timeline.markers.length : 0
        Rectangle {
            objectName: "marker" + index
            x: timeline.targetPlayer && timeline.targetPlayer.durationSeconds > 0
               ? timeline.markerTime(index) * timeline.width / timeline.targetPlayer.durationSeconds : 0
            width: 1
            height: timeline.height
            color: "white"
        }
    }

    Rectangle {
        id: elapsedBar
        objectName: "elapsedBar"
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: timeline.value * (timeline.width - 1) + 1
        height: 3
        color: timeline.colorOn
    }

    Rectangle {
        objectName: "remainingBar"
        x: elapsedBar.width
        anchors.verticalCenter: parent.verticalCenter
        width: timeline.width - x
        height: 3
        color: "#11FFFFFF"
    }

    Rectangle {
        objectName: "leftEdge"
        x: 0
        width: 1
        height: timeline.height
        color: timeline.colorOff
    }

    Rectangle {
        objectName: "rightEdge"
        x: timeline.width - 1
        width: 1
        height: timeline.height
        color: timeline.colorOff
    }

    MouseArea {
        id: pointerArea
        objectName: "pointerArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        propagateComposedEvents: true
        enabled: timeline.enabled
        // Only a pointer inside, or a press begun here, shows the bubble.
        readonly property bool active: containsMouse || pressed

        onReleased: (mouse) => {
            if (timeline.width !== 0)
                timeline.valueChangedByUi(mouse.x / timeline.width)
            mouse.accepted = false
        }
        onMouseXChanged: {
            if (timeline.width !== 0)
                timeline.hoverAt(mouseX / timeline.width)
            // Using the mouse on the timeline leaves keyboard mode.
            if (pressed && keyboardActive)
                keyboardActive = false
        }
        onEntered: {
            timeline.enter(Qt.point(mouseX, mouseY), timeline.verticalSide(mouseY))
            if (timeline.width !== 0)
                timeline.hoverAt(mouseX / timeline.width)
        }
        onExited: timeline.leave(Qt.point(mouseX, mouseY), timeline.verticalSide(mouseY))
    }

    Repeater {
        model: validIntervals || []
        Rectangle {
            objectName: "intervalBar" + index
            readonly property real startX: timeline.intervalX(modelData.start)
            readonly property real endX: timeline.intervalX(timeline.intervalEnd(modelData))
            x: startX
            y: timeline.height - 2 - height
            width: endX + 1 - startX
            height: 3
            color: "#a0a0a0"
        }
    }

    Rectangle {
        objectName: "hoverLine"
        x: timeline.width > 0 ? timeline.trimX() * (1 - 1 / timeline.width) : 0
        width: 1
        height: timeline.height
        color: "white"
        visible: timeline.hovered
    }

    Rectangle {
        id: bubble
        objectName: "hoverBubble"
        x: timeline.width > 0 ? timeline.trimX() * (1 - 40 / timeline.width) : 0
        y: -22
        width: 40
        height: 16
        color: timeline.lineColor
        opacity: 0

        Text {
            objectName: "hoverText"
            anchors.centerIn: parent
            font.pixelSize: 9
            color: "black"
            text: timeline.showMilliseconds ? TimeUtils.secondsToTimeLongString(timeline.hoverTime())
                                            : TimeUtils.secondsToTimeString(timeline.hoverTime())
        }
    }

    states: State {
        name: "hovering"
        when: pointerArea.active
        PropertyChanges {
            target: bubble
            opacity: 1
        }
    }

    transitions: Transition {
        NumberAnimation {
            target: bubble
            property: "opacity"
            duration: 100
            easing.type: Easing.InOutQuad
        }
    }
}
