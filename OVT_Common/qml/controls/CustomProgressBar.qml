import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The popup of a save: two arcs turn on a faint ring while `status` is `waiting`; once the host sets
// `saved` or `error` and the owed turns are made, the ring fills in green or orange-red and a check
// mark in the centre closes the popup, which then resets itself. A small TEST panel drives the states
// and the speed by hand.
Popup {
    id: root

    property int waiting: 0
    property int saved: 1
    property int error: 2
    property int status: waiting
    // Full turns still owed before a finished status shows: one on the first opening, two later.
    property int waitingLoops: 1
    // Per cent of the circle.
    property int tValue: 0
    property int timerInterval: 20
    property int size: 200
    property var list: []
    property bool border: false
    property bool test: false
    property color backColor: ovtGS.bgDimColorDark

    function reset() {
        list = []
        centerIcon.visible = false
        savedTimer.stop()
        errorTimer.stop()
        tValue = 0
        canvas.style = 1
        waitingLoops = 2
        status = waiting
    }

    function waitingTick() {
        if (status !== waiting && waitingLoops === 0) {
            if (status === saved)
                finish(2, savedTimer)
            else if (status === error)
                finish(3, errorTimer)
            return
        }
        tValue += 1
        if (tValue > 100) {
            if (waitingLoops > 0)
                waitingLoops -= 1
            tValue = 1
        }
    }

    function finish(style, timer) {
        waitingTimer.stop()
        tValue = 0
        canvas.style = style
        timer.start()
    }

    function resultTick(step, timer) {
        tValue += step
        if (tValue > 100) {
            timer.stop()
            centerIcon.visible = true
        }
    }

    anchors.centerIn: parent
    width: 900
    height: 600
    padding: 0
    modal: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        color: root.backColor
    }

    background: Item {}

    onOpened: waitingTimer.start()
    onClosed: {
        waitingTimer.stop()
        reset()
    }

    Timer {
        id: waitingTimer
        objectName: "waitingTimer"
        interval: root.timerInterval
        repeat: true
        onTriggered: root.waitingTick()
    }

    Timer {
        id: savedTimer
        objectName: "savedTimer"
        interval: 50
        repeat: true
        onTriggered: root.resultTick(10, savedTimer)
    }

    Timer {
        id: errorTimer
        objectName: "errorTimer"
        interval: 50
        repeat: true
        onTriggered: root.resultTick(20, errorTimer)
    }

    Rectangle {
        id: content
        objectName: "content"
        anchors.fill: parent
        color: "transparent"
        border.width: root.border ? 1 : 0
        border.color: "white"

        Item {
            id: cpb
            objectName: "cpb"

            property int lineWidth: 8
            property color primaryColor: "#aaffffff"
            property color secondaryColor: "#55f0f0f0"
            property color savedColor: "limegreen"
            property color errorColor: "orangered"
            property int arcLength: 20
            property real value: root.tValue / 100

            anchors.centerIn: parent
            width: root.size
            height: root.size

            onValueChanged: canvas.degree = value * 360

            Canvas {
                id: canvas
                objectName: "canvas"

                property real degree: 0
                // 1 waiting, 2 saved, 3 error.
                property int style: 1

                anchors.fill: parent
                onDegreeChanged: requestPaint()
                onStyleChanged: requestPaint()

                // Degrees clockwise from the right, round ends.
                function arc(ctx, from, to, colour) {
                    const centre = width / 2
                    ctx.beginPath()
                    ctx.strokeStyle = colour
                    ctx.arc(centre, centre, root.size / 2 - cpb.lineWidth, from * Math.PI / 180, to * Math.PI / 180,
                            false)
                    ctx.stroke()
                }

                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = cpb.lineWidth
                    ctx.lineCap = "round"
                    arc(ctx, 270, 630, cpb.secondaryColor)
                    const sweep = cpb.arcLength * 3.6
                    if (style === 1) {
                        arc(ctx, 270 + degree, 270 + degree + sweep, cpb.primaryColor)
                        arc(ctx, 90 + degree, 90 + degree + sweep, cpb.primaryColor)
                    } else {
                        arc(ctx, 270, 270 + degree, style === 2 ? cpb.savedColor : cpb.errorColor)
                    }
                }
            }
        }

        Row {
            objectName: "dots"
            anchors.centerIn: cpb
            spacing: 8
            visible: root.status === root.waiting

            Repeater {
                model: 3

                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    color: "white"
                }
            }
        }

        MouseArea {
            id: centerIcon
            objectName: "centerIcon"
            anchors.centerIn: cpb
            width: root.size
            height: root.size
            visible: false
            hoverEnabled: true
            onClicked: root.close()

            Rectangle {
                objectName: "centerRing"
                anchors.centerIn: parent
                width: root.size - 30
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: centerIcon.containsMouse ? "white" : "transparent"
            }

            // Disabled: the click goes to the centre area.
            ButtonSet02 {
                objectName: "savedIcon"
                anchors.centerIn: parent
                width: 70
                height: 70
                enabled: false
                borderOn: false
                backgroundOn: true
                colorNormal: "white"
                colorHovered: "white"
                backLightDisabledColor: "white"
                imageSource: "qrc:/OVT_Common/images/ok.png"
                tooltipText: qsTr("ready")
            }
        }

        Text {
            objectName: "loopsText"
            anchors.right: cpb.left
            anchors.rightMargin: 50
            anchors.verticalCenter: cpb.verticalCenter
            text: root.waitingLoops
            color: "white"
            font.pixelSize: 10
        }

        Column {
            id: statusColumn
            objectName: "statusColumn"
            anchors.left: cpb.right
            anchors.leftMargin: 50
            anchors.verticalCenter: cpb.verticalCenter

            Repeater {
                model: [{ word: "SAVING", value: root.waiting }, { word: "SAVED", value: root.saved },
                        { word: "ERROR", value: root.error }]

                Text {
                    objectName: "status" + modelData.word
                    visible: root.status === modelData.value
                    text: modelData.word
                    color: "white"
                    font.pixelSize: 10
                }
            }
        }

        ListView {
            id: lv
            objectName: "lv"
            anchors.left: statusColumn.left
            anchors.top: statusColumn.bottom
            anchors.topMargin: 30
            width: 250
            height: content.height
            spacing: 5
            interactive: false
            model: root.list

            delegate: Item {
                width: 250
                height: 15

                Text {
                    objectName: "message"
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(modelData).toUpperCase()
                    color: "white"
                    font.pixelSize: 10
                }
            }
        }

        PanelButton {
            objectName: "testButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            framed: false
            text: "TEST"
            onClicked: root.test = !root.test
        }

        ColumnLayout {
            objectName: "testPanel"
            visible: root.test
            x: 30
            y: 30
            height: content.height - 60
            spacing: 5

            IndicatorRow {
                lit: root.status === root.waiting
                PanelButton {
                    text: "WAITING"
                    textColor: "white"
                    onClicked: {
                        root.reset()
                        waitingTimer.start()
                    }
                }
            }
            IndicatorRow {
                lit: root.status === root.saved
                PanelButton {
                    text: "SAVED"
                    textColor: "white"
                    onClicked: root.status = root.saved
                }
            }
            IndicatorRow {
                lit: root.status === root.error
                PanelButton {
                    text: "ERROR"
                    textColor: "white"
                    onClicked: root.status = root.error
                }
            }
            IndicatorRow {
                lit: waitingTimer.running
                unlitColor: "#888"
                PanelText { text: "WAITING TIMER" }
            }
            IndicatorRow {
                lit: savedTimer.running
                unlitColor: "#888"
                PanelText { text: "SAVED TIMER" }
            }
            IndicatorRow {
                lit: errorTimer.running
                unlitColor: "#888"
                PanelText { text: "ERROR TIMER" }
            }
            PanelText {
                objectName: "tValueText"
                text: root.tValue
            }
            PanelText {
                text: "INTERVAL: " + root.timerInterval
            }
            Slider {
                id: sliderVel
                objectName: "sliderVel"
                implicitWidth: 200
                implicitHeight: 20
                from: 10
                to: 200
                stepSize: 5
                snapMode: Slider.SnapAlways
                value: 10
                onMoved: root.timerInterval = Math.floor(value)
            }
            PanelButton {
                text: "STOP"
                onClicked: waitingTimer.stop()
            }
            PanelButton {
                text: "+1"
                onClicked: root.tValue += 1
            }
            PanelButton {
                text: "RESET"
                onClicked: {
                    waitingTimer.stop()
                    root.status = root.waiting
                    root.tValue = 0
                    canvas.style = 1
                    waitingTimer.start()
                }
            }
            Row {
                spacing: 5

                Repeater {
                    model: [10, 15, 20, 30]

                    PanelButton {
                        text: String(modelData)
                        onClicked: root.timerInterval = modelData
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            PanelButton {
                text: "BORDER"
                onClicked: root.border = !root.border
            }
        }
    }

    // A 50 x 20 button of the test panel, framed in white.
    component PanelButton: Rectangle {
        id: panelButton

        property alias text: buttonText.text
        property alias textColor: buttonText.color
        property bool framed: true

        signal clicked()

        objectName: "panelButton" + text
        implicitWidth: 50
        implicitHeight: 20
        width: 50
        height: 20
        color: "transparent"
        border.width: framed ? 1 : 0
        border.color: "white"

        Text {
            id: buttonText
            anchors.centerIn: parent
            font.pixelSize: 10
        }

        MouseArea {
            anchors.fill: parent
            onClicked: panelButton.clicked()
        }
    }

    component PanelText: Text {
        color: "white"
        font.pixelSize: 10
    }

    // An 8 px indicator dot before the row's own item.
    component IndicatorRow: Row {
        property bool lit: false
        property color unlitColor: "transparent"

        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: parent.lit ? "white" : parent.unlitColor
        }
    }
}
