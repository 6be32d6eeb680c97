import QtQuick
import QtQuick.Layouts

// One text in one of eight fixed looks chosen by `index`; the component takes the size of the look
// shown, and none for an index outside 0 to 7.
Item {
    id: root

    property int index: 0
    property string text: "NOT SET"
    property bool trigger: false
    property int fullWidth: 50

    implicitWidth: looks.implicitWidth
    implicitHeight: looks.implicitHeight

    ColumnLayout {
        id: looks

        // 0: a square mark and the caption
        RowLayout {
            objectName: "look0"
            visible: root.index === 0

            Rectangle {
                implicitWidth: 12
                implicitHeight: 12
                color: root.trigger ? "steelblue" : "gray"
            }
            Text {
                text: root.text
                color: root.trigger ? "steelblue" : "#555"
                font.pixelSize: 11
            }
        }

        // 1: a bar as wide as the text, 5 px on each side
        Rectangle {
            objectName: "look1"
            visible: root.index === 1
            implicitWidth: look1Text.implicitWidth + 10
            implicitHeight: 20
            color: root.trigger ? "steelblue" : "gray"

            Text {
                id: look1Text
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font.pixelSize: 11
            }
        }

        // 2: a bar 250 wide
        Rectangle {
            objectName: "look2"
            visible: root.index === 2
            implicitWidth: 250
            implicitHeight: 20
            color: root.trigger ? "steelblue" : "gray"

            Text {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font.pixelSize: 11
            }
        }

        // 3: a grey bar `fullWidth` wide
        Rectangle {
            objectName: "look3"
            visible: root.index === 3
            implicitWidth: root.fullWidth
            implicitHeight: 20
            color: "#999"

            Text {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font.pixelSize: 11
            }
        }

        // 4: a large thin title on a light background
        Rectangle {
            objectName: "look4"
            visible: root.index === 4
            implicitWidth: look4Text.implicitWidth
            implicitHeight: look4Text.implicitHeight
            color: "transparent"

            Text {
                id: look4Text
                text: root.text
                color: "#999"
                font.family: "Helvetica"
                font.pixelSize: 30
                font.weight: Font.Thin
            }
        }

        // 5: a small section caption
        Rectangle {
            objectName: "look5"
            visible: root.index === 5
            implicitWidth: look5Text.implicitWidth
            implicitHeight: look5Text.implicitHeight
            color: "transparent"

            Text {
                id: look5Text
                text: root.text
                color: "#777"
                font.family: "Helvetica"
                font.pixelSize: 11
            }
        }

        // 6: an italic placeholder
        Text {
            objectName: "look6"
            visible: root.index === 6
            text: root.text
            color: "#999"
            font.italic: true
        }

        // 7: a large thin title on a dark background
        Rectangle {
            objectName: "look7"
            visible: root.index === 7
            implicitWidth: look7Text.implicitWidth
            implicitHeight: look7Text.implicitHeight
            color: "transparent"

            Text {
                id: look7Text
                text: root.text
                color: "white"
                font.family: "Helvetica"
                font.pixelSize: 30
                font.weight: Font.Thin
            }
        }
    }
}
