import QtQuick
import QtQuick.Controls
import OVTCommon.Controls

// One part of a date (day, month or year): a typed or stepped whole number with a tiny label in its
// corner. The holder judges the composed date and passes its verdict in `valid`, which switches the
// colours of the arrows and the label.
SpinBox {
    id: control

    property alias label: cornerLabel.text
    property bool valid: true
    property int arrowGap: 4
    property alias color: frame.color
    // Milliseconds of the background colour's animation; the date entry block passes its own.
    property int timeColor: 0
    property Item defaultFocusItem: input

    property color upValidNormalColor: "#bbb"
    property color upValidHoveredColor: "black"
    property color upUnvalidNormalColor: "white"
    property color upUnvalidHoveredColor: "black"
    property color upValidColor: up.hovered ? upValidHoveredColor : upValidNormalColor
    property color upUnvalidColor: up.hovered ? upUnvalidHoveredColor : upUnvalidNormalColor
    property color upColor: valid ? upValidColor : upUnvalidColor
    property color downValidNormalColor: value === from ? "transparent" : "#bbb"
    property color downValidHoveredColor: "black"
    property color downUnvalidNormalColor: "white"
    property color downUnvalidHoveredColor: "black"
    property color downValidColor: down.hovered ? downValidHoveredColor : downValidNormalColor
    property color downUnvalidColor: down.hovered ? downUnvalidHoveredColor : downUnvalidNormalColor
    property color downColor: valid ? downValidColor : downUnvalidColor

    editable: true
    // The arrows' colours follow the pointer, whatever the platform's hover default.
    hoverEnabled: true
    focusPolicy: Qt.ClickFocus
    font.family: "Arial"
    font.pixelSize: 14
    implicitWidth: 42
    height: 48
    implicitHeight: height
    padding: 4
    // The number sits on the box's bottom edge, 4 px below the middle; the arrows take the right edge.
    topPadding: 2 * padding
    bottomPadding: 0
    rightPadding: 18
    // Plain digits: no grouping, whatever the locale.
    textFromValue: (number) => String(number)
    valueFromText: (text) => parseInt(text, 10)
    validator: IntValidator {
        bottom: Math.min(control.from, control.to)
        top: Math.max(control.from, control.to)
    }

    FocusKeys {
        id: keys
        target: input
    }

    contentItem: TextInput {
        id: input
        objectName: "input"
        focus: true
        text: control.displayText
        font: control.font
        color: "black"
        selectionColor: "#21be2b"
        selectedTextColor: "#ffffff"
        verticalAlignment: Qt.AlignVCenter
        readOnly: !control.editable
        validator: control.validator
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        clip: false

        // Typing replaces the number: the whole text is selected once the press has placed the cursor.
        onActiveFocusChanged: {
            if (activeFocus)
                Qt.callLater(input.selectAll)
        }
        // Every text that reads as a number goes into the value, which the control keeps in range.
        onTextChanged: {
            const number = parseInt(text, 10)
            if (!isNaN(number))
                control.value = number
        }

        Keys.onTabPressed: (event) => keys.nextGroup(event)
        Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    }

    up.indicator: Rectangle {
        objectName: "upArea"
        x: control.width - width
        y: 0
        width: 18
        height: control.height / 2
        radius: 4
        color: "transparent"
        visible: control.enabled

        ArrowMark {
            objectName: "upArrow"
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - control.arrowGap - height
            pointsUp: true
            fill: parent.enabled ? control.upColor : "transparent"
            area: parent
        }

        PressArea {}
    }

    down.indicator: Rectangle {
        objectName: "downArea"
        x: control.width - width
        y: control.height / 2
        width: 18
        height: control.height / 2
        radius: 4
        color: "transparent"
        visible: control.enabled

        ArrowMark {
            objectName: "downArrow"
            anchors.horizontalCenter: parent.horizontalCenter
            y: control.arrowGap
            pointsUp: false
            fill: parent.enabled ? control.downColor : "transparent"
            area: parent
        }

        PressArea {}
    }

    background: Rectangle {
        id: frame
        objectName: "frame"
        color: "transparent"
        radius: 4
        border.width: keys.outlineShown ? 2 : 1
        border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

        Behavior on color { ColorAnimation { duration: control.timeColor } }

        Text {
            id: cornerLabel
            objectName: "label"
            anchors.right: parent.right
            anchors.rightMargin: 18
            y: 1
            text: "NOT SET"
            font.pixelSize: 9
            color: control.valid ? "gray" : "white"
        }
    }

    // Mouse use on an arrow leaves keyboard mode; the press goes on to the control, which steps.
    component PressArea: MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            mouse.accepted = false
        }
    }

    // A filled triangle, repainted when the pointer enters or leaves its area, when the verdict
    // changes and when its area is enabled or disabled; `painted` is the colour it last drew.
    component ArrowMark: Canvas {
        id: mark

        required property bool pointsUp
        required property color fill
        required property Item area
        property color painted: "transparent"
        readonly property var repaintCauses: [area.enabled, control.valid,
                                              pointsUp ? control.up.hovered : control.down.hovered]

        width: 9
        height: 6
        onRepaintCausesChanged: requestPaint()
        onPaint: {
            painted = fill
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = painted
            ctx.beginPath()
            if (pointsUp) {
                ctx.moveTo(0, height)
                ctx.lineTo(width / 2, 0)
                ctx.lineTo(width, height)
            } else {
                ctx.moveTo(0, 0)
                ctx.lineTo(width, 0)
                ctx.lineTo(width / 2, height)
            }
            ctx.closePath()
            ctx.fill()
        }
    }
}
