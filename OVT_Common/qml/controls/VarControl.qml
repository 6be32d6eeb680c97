import QtQuick

// A developer's row that edits one property of the style object at run time, so that every view
// follows at once: a whole number with step and preset buttons, a colour from a palette of ten, and
// an on/off switch that only keeps its own state.
Rectangle {
    id: root

    width: 300
    height: 30
    implicitWidth: width
    implicitHeight: height
    color: "#33000000"

    property string label: "NOT SET"
    property string intVar: ""
    property string colorVar: ""
    property string boolVar: ""
    property bool bValue: false
    property int rowDirection: Qt.LeftToRight
    property int tSize: 10
    property color cOn: "#88ffffff"
    property color cOff: "transparent"

    readonly property var swatches: [
        { caption: "", colour: "transparent" },
        { caption: "10", colour: "#19ffffff" },
        { caption: "20", colour: "#33ffffff" },
        { caption: "50", colour: "#80ffffff" },
        { caption: "", colour: "#ffffff" },
        { caption: "10", colour: "#19000000" },
        { caption: "20", colour: "#33000000" },
        { caption: "50", colour: "#80000000" },
        { caption: "", colour: "#000000" },
        { caption: "", colour: "#20273c" }
    ]

    // The style property named by `colorVar`; undefined for a name the style object does not have.
    readonly property var colorValue: colorVar !== "" ? ovtGS[colorVar] : undefined

    // The number cell's buttons in three groups; the steps do not clamp.
    readonly property var steps: [
        { text: "-", size: 15, width: 20, gap: false, act: () => root.decrease() },
        { text: "0", size: 10, width: 50, gap: false, act: () => root.setInt(0) },
        { text: "+", size: 10, width: 20, gap: false, act: () => root.increase() },
        { text: "-", size: 15, width: 20, gap: true, act: () => root.setInt(ovtGS[root.intVar] - 10) },
        { text: "10", size: 10, width: 50, gap: false, act: () => root.setInt(10) },
        { text: "+", size: 15, width: 20, gap: false, act: () => root.setInt(ovtGS[root.intVar] + 10) },
        { text: "-", size: 15, width: 20, gap: true, act: () => root.setInt(ovtGS[root.intVar] - 100) },
        { text: "100", size: 15, width: 50, gap: false, act: () => root.setInt(100) },
        { text: "+", size: 15, width: 20, gap: false, act: () => root.setInt(ovtGS[root.intVar] + 100) }
    ]

    // A name that is no whole-number property of the style object is left alone.
    function setInt(value) {
        if (typeof ovtGS[intVar] === "number")
            ovtGS[intVar] = value
    }

    function increase() {
        setInt(ovtGS[intVar] + 1)
    }

    function decrease() {
        setInt(ovtGS[intVar] - 1)
    }

    function setColor(color) {
        if (colorValue !== undefined)
            ovtGS[colorVar] = color
    }

    Grid {
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        rows: 1
        columns: 4
        layoutDirection: root.rowDirection

        Item {
            objectName: "labelCell"
            width: 100
            height: 20

            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                font.pixelSize: 11
                color: "white"
            }
        }

        Rectangle {
            objectName: "switchCell"
            visible: root.boolVar !== ""
            width: 40
            height: 20
            radius: 4
            color: "transparent"
            border.color: switchArea.containsMouse ? root.cOn : "#555"

            Rectangle {
                id: dot
                objectName: "switchDot"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: root.bValue ? "#eeeeee" : "#555"
            }

            Text {
                x: dot.x + dot.width + 4
                anchors.verticalCenter: parent.verticalCenter
                text: "ON"
                font.pixelSize: root.tSize
                color: root.cOn
            }

            MouseArea {
                id: switchArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.bValue = !root.bValue
            }
        }

        Item {
            objectName: "numberCell"
            visible: root.intVar !== ""
            width: 80
            height: 20

            Row {
                Text {
                    objectName: "intValue"
                    width: 40
                    height: 20
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: typeof ovtGS[root.intVar] === "number" ? String(ovtGS[root.intVar]) : "-"
                    font.pixelSize: 20
                    color: "gray"
                }
                Repeater {
                    model: root.steps

                    // A button, with the gap before the first of its group.
                    Item {
                        required property var modelData
                        required property int index
                        width: modelData.width + (modelData.gap ? 20 : 0)
                        height: 20

                        Rectangle {
                            objectName: "step" + index
                            x: modelData.gap ? 20 : 0
                            width: modelData.width
                            height: 20
                            radius: 12
                            color: stepArea.containsMouse ? root.cOn : root.cOff
                            border.color: "#66ffffff"

                            Text {
                                anchors.centerIn: parent
                                text: modelData.text
                                font.pixelSize: modelData.size
                                color: stepArea.containsMouse ? "black" : root.cOn
                            }

                            MouseArea {
                                id: stepArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: modelData.act()
                            }
                        }
                    }
                }
            }
        }

        Row {
            objectName: "paletteCell"
            visible: root.colorVar !== ""
            width: 300
            height: 20
            spacing: 5

            Repeater {
                model: root.swatches

                Rectangle {
                    objectName: "swatch" + index
                    required property var modelData
                    required property int index
                    width: 20
                    height: 20
                    radius: 4
                    color: modelData.colour
                    border.color: swatchArea.containsMouse ? "orange" : "white"

                    Text {
                        anchors.centerIn: parent
                        text: modelData.caption
                        font.pixelSize: 9
                        color: "white"
                    }

                    Rectangle {
                        objectName: "underline"
                        y: parent.height + 2
                        width: parent.width
                        height: 1
                        color: root.colorValue !== undefined && Qt.colorEqual(root.colorValue, modelData.colour)
                               ? "white" : "transparent"
                    }

                    MouseArea {
                        id: swatchArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.setColor(modelData.colour)
                    }
                }
            }
        }
    }
}
