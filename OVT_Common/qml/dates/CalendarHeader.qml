import QtQuick

// The header of every calendar page: previous and next page, the title that climbs one level, and
// TODAY, whose Tab leads into the page's grid. `buttons` are the page's focus groups, in that order.
Rectangle {
    id: header

    required property Item calendar
    property string title: ""
    readonly property var buttons: [previousButton, nextButton, titleButton, todayButton]
    readonly property Item todayItem: todayButton

    signal previous()
    signal next()
    signal climb()
    signal today()
    signal enterGrid()

    width: parent ? parent.width : 0
    height: 30
    color: calendar.headerColor

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        CalendarHeaderButton {
            id: previousButton
            objectName: "previousButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            onActivated: header.previous()

            Image {
                anchors.centerIn: parent
                width: 14
                height: 14
                sourceSize: Qt.size(28, 28)
                source: "qrc:/OVT_Common/images/previous.png"
            }
        }

        CalendarHeaderButton {
            id: nextButton
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            onActivated: header.next()

            Image {
                anchors.centerIn: parent
                width: 14
                height: 14
                sourceSize: Qt.size(28, 28)
                source: "qrc:/OVT_Common/images/next.png"
            }
        }

        Item {
            width: 3
            height: 1
        }

        CalendarHeaderButton {
            id: titleButton
            objectName: "titleButton"
            anchors.verticalCenter: parent.verticalCenter
            // What the other items and the five gaps of the row leave.
            width: header.width - (20 + 20 + 3 + todayButton.width + 10) - 5
            height: 30
            keyboardModeFirst: false
            onActivated: header.climb()

            Text {
                objectName: "titleText"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: header.title
                font.pixelSize: 16
                color: header.calendar.headerTextColor
            }
        }

        CalendarHeaderButton {
            id: todayButton
            objectName: "todayButton"
            anchors.verticalCenter: parent.verticalCenter
            width: todayText.implicitWidth + 6
            height: 20
            tabLeadsOn: false
            onActivated: header.today()
            onTabbed: header.enterGrid()

            Text {
                id: todayText
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                text: "TODAY"
                font.pixelSize: 9
                color: header.calendar.headerTextColor
            }
        }

        Item {
            width: 10
            height: 1
        }
    }
}
