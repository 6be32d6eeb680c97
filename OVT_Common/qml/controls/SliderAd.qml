import QtQuick

// A flat horizontal slider for one real value: drag or press to set it, Left and Right step it by one
// pixel's worth, a double click resets it. Every change made by the user is reported by `setValue`.
Rectangle {
    id: root

    width: 200
    height: 24
    radius: 3
    color: backColor
    border.width: keys.outlineShown ? 2 : 1
    border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

    property real value: 50
    property real input: 50
    property real minValue: 0
    property real maxValue: 100
    property real resetValue: 0
    property int decimals: 2
    property string label: "Slider"
    // Stands for the enabled flag inside the slider: the item itself stays enabled, so that a focused
    // slider keeps its keys.
    property bool enabled: true
    property bool handCursor: true
    property string sliderModel: "standard"
    property bool containerOn: false
    property bool positive: value >= 0
    property bool sliderOn: mouseArea.containsMouse || mouseArea.pressed || activeFocus
    property bool barOn: mouseArea.containsMouse || mouseArea.pressed || leftHeld || rightHeld
    property bool leftHeld: false
    property bool rightHeld: false
    property real sliderAreaX: mouseArea.pressed ? mouseArea.dragX : position()
    property bool testMode: false
    property int testSize: 10
    property color testColor: "white"

    // The style lists: the standard look first, the light one second.
    property var backColorStyle: ["#FF333333", "#FFcccccc"]
    property var barColorDisabledStyle: ["#FF666666", "#FF999999"]
    property var barColorOnPosStyle: ["#FF3366cc", "#FF74b9fb"]
    property var barColorOnNegStyle: ["#FF6b9abd", "#FF6b9abd"]
    property var gripColorOnPosStyle: ["#FF3686ea", "#FF3686ea"]
    property var gripColorOnNegStyle: ["#FF86c5f3", "#FF86c5f3"]
    property var textColorOnStyle: ["white", "black"]
    property var textColorOffStyle: ["gray", "#FF444444"]
    property var textColorDisabledStyle: ["gray", "#FF999999"]
    property var gridColorOnStyle: ["gray", "#FF555555"]

    readonly property int styleIndex: stringToModel()
    property color backColor: backColorStyle[styleIndex]
    property color barColorDisabled: barColorDisabledStyle[styleIndex]
    property color barColorOnPos: barColorOnPosStyle[styleIndex]
    property color barColorOnNeg: barColorOnNegStyle[styleIndex]
    property color gripColorOnPos: gripColorOnPosStyle[styleIndex]
    property color gripColorOnNeg: gripColorOnNegStyle[styleIndex]
    property color textColorOn: textColorOnStyle[styleIndex]
    property color textColorOff: textColorOffStyle[styleIndex]
    property color textColorDisabled: textColorDisabledStyle[styleIndex]
    property color gridColorOn: gridColorOnStyle[styleIndex]
    property color barColorOn: positive ? barColorOnPos : barColorOnNeg
    property color barColorOff: positive ? barColorOnPos : barColorOnNeg
    property color gripColorOn: positive ? gripColorOnPos : gripColorOnNeg
    property color gripColorOff: barColorOff
    property color gripColorDisabled: barColorDisabled

    // The x of the zero mark, placed again whenever what its last placing read changes: the ends
    // always, the width only where it counts.
    property real zeroX: 0

    signal setValue(real newValue)

    function stringToModel() {
        return sliderModel === "light" ? 1 : 0
    }

    function trimX() {
        return Math.min(Math.max(sliderAreaX, 0), width)
    }

    function setZero() {
        if (minValue > 0 && maxValue > 0) {
            resetValue = minValue
            return 0
        }
        if (minValue < 0 && maxValue < 0) {
            resetValue = maxValue
            return width
        }
        resetValue = 0
        return (0 - minValue) * (width - 1) / (maxValue - minValue)
    }

    function position() {
        return (value - minValue) * width / (maxValue - minValue)
    }

    function valueAt(x) {
        return Math.min(Math.max(x, 0), width) * (maxValue - minValue) / width + minValue
    }

    function userSets(newValue) {
        value = newValue
        setValue(value)
    }

    // Tick counts to each side of the zero mark, halves rounded away from zero.
    function tickCount(span) {
        const n = span / 5 - 1
        return Math.max(0, Math.sign(n) * Math.round(Math.abs(n)))
    }

    function placeZero() {
        zeroX = setZero()
    }

    onMinValueChanged: placeZero()
    onMaxValueChanged: placeZero()
    onWidthChanged: {
        if (!(minValue > 0 && maxValue > 0))
            placeZero()
    }

    Component.onCompleted: {
        placeZero()
        if (value > maxValue)
            value = maxValue
        else if (value < minValue)
            value = minValue
    }
    onInputChanged: value = input

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right)
            return
        if (!keys.navigationOn) {
            event.accepted = false
            return
        }
        let x = position()
        if (event.key === Qt.Key_Right && value < maxValue) {
            rightHeld = true
            x += 1
        } else if (event.key === Qt.Key_Left && value > minValue) {
            leftHeld = true
            x -= 1
        }
        userSets(valueAt(x))
        keys.enterKeyboardMode()
        event.accepted = true
    }
    // An auto-repeated release is no release: the key is still held.
    Keys.onReleased: (event) => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Left)
            leftHeld = false
        else if (event.key === Qt.Key_Right)
            rightHeld = false
        event.accepted = false
    }

    Rectangle {
        id: bar
        objectName: "bar"
        readonly property real start: root.positive ? root.zeroX : grip.x
        readonly property real end: root.positive ? grip.x + grip.width : root.zeroX + 1
        x: start
        y: 3
        width: Math.max(0, end - start)
        height: root.barOn ? root.height - 3 : 3
        color: !root.enabled ? root.barColorDisabled : (root.sliderOn ? root.barColorOn : root.barColorOff)

        Behavior on height { NumberAnimation { duration: 100 } }
        Behavior on color { ColorAnimation { duration: 100 } }
    }

    Rectangle {
        id: grip
        objectName: "grip"
        x: mouseArea.pressed ? root.trimX() * (1 - 3 / root.width)
                             : (root.value - root.minValue) * (root.width - 3) / (root.maxValue - root.minValue)
        y: 3
        width: 3
        height: root.barOn ? root.height - 3 : 3
        color: !root.enabled ? root.gripColorDisabled
                             : (root.sliderOn || root.containerOn ? root.gripColorOn : root.gripColorOff)

        Behavior on color { ColorAnimation { duration: 200 } }
    }

    Item {
        id: ticks
        objectName: "ticks"
        anchors.fill: parent
        opacity: root.sliderOn ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 200 } }

        Rectangle {
            objectName: "zeroTick"
            x: root.zeroX
            width: 1
            height: 3
            color: root.gridColorOn
        }

        Repeater {
            objectName: "leftTicks"
            model: root.tickCount(root.zeroX)
            Rectangle {
                x: root.zeroX - 5 * (index + 1)
                width: 1
                height: 3
                color: root.gridColorOn
            }
        }

        Repeater {
            objectName: "rightTicks"
            model: root.tickCount(root.width - root.zeroX)
            Rectangle {
                x: root.zeroX + 5 * (index + 1)
                width: 1
                height: 3
                color: root.gridColorOn
            }
        }
    }

    Rectangle {
        objectName: "zeroMark"
        x: root.zeroX
        y: 2
        width: 1
        height: 5
        color: root.gridColorOn
    }

    Text {
        objectName: "label"
        x: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        text: root.label
        font.family: Qt.application.font.family
        font.pixelSize: ovtGS.textSliderSize
        color: !root.enabled ? root.textColorDisabled : (root.sliderOn ? root.textColorOn : root.textColorOff)
    }

    Text {
        objectName: "valueText"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        // One number format whatever the system locale.
        text: Number(root.value).toLocaleString(Qt.locale("en_EN"), "f", root.decimals)
        font.family: Qt.application.font.family
        font.pixelSize: ovtGS.textSliderSize
        color: !root.enabled ? root.textColorDisabled : (root.sliderOn ? root.textColorOn : root.textColorOff)
    }

    Text {
        objectName: "minText"
        visible: root.testMode
        x: root.width + 3
        anchors.top: parent.top
        text: qsTr("MIN: ") + root.minValue
        font.pixelSize: root.testSize
        color: root.testColor
    }

    Text {
        objectName: "maxText"
        visible: root.testMode
        x: root.width + 3
        anchors.bottom: parent.bottom
        text: qsTr("MAX: ") + root.maxValue
        font.pixelSize: root.testSize
        color: root.testColor
    }

    Text {
        objectName: "signText"
        visible: root.testMode
        x: root.trimX()
        anchors.bottom: parent.top
        text: root.trimX() > root.zeroX ? "pos" : "neg"
        font.pixelSize: root.testSize
        color: root.testColor
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"
        // The pointer x of the latest press or horizontal move, outside the strip too.
        property real dragX: 0

        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: root.enabled
        cursorShape: root.handCursor && root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor

        function follow(x) {
            dragX = x
            root.userSets(root.valueAt(x))
            keys.leaveKeyboardMode()
        }

        onPressed: (mouse) => follow(mouse.x)
        onPositionChanged: (mouse) => {
            if (pressed && mouse.x !== dragX)
                follow(mouse.x)
        }
        onDoubleClicked: {
            root.userSets(root.resetValue)
            keys.leaveKeyboardMode()
        }
    }
}
