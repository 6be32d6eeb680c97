import QtQuick
import OVTCommon.Controls
import "calendarDays.js" as Days

// A day page of the calendar: the weeks of one month, starting on Sunday, under the page header.
Item {
    id: page

    required property Item calendar
    required property int index
    readonly property int pageYear: Math.floor(index / 12)
    readonly property int pageMonth: index % 12
    readonly property int firstDay: Days.firstWeekday(pageYear, pageMonth)
    readonly property int dayCount: Days.daysInMonth(pageYear, pageMonth)
    readonly property var weekdays: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]

    objectName: "dayPage" + index
    width: calendar.width
    height: calendar.height
    y: -2

    function cell(k) {
        return k >= 0 && k < 42 ? cells.itemAt(k) : null
    }

    Component.onCompleted: calendar.pageBuilt(header.buttons)

    CalendarHeader {
        id: header
        calendar: page.calendar
        title: page.calendar.months[page.pageMonth] + " " + page.pageYear
        onPrevious: page.calendar.dayPages.showPage(page.index - 1)
        onNext: page.calendar.dayPages.showPage(page.index + 1)
        onClimb: page.calendar.climbFromDayPage(page.pageYear, page.pageMonth)
        onToday: page.calendar.showToday()
        onEnterGrid: page.cell(page.firstDay).forceActiveFocus()
    }

    Item {
        id: grid
        objectName: "dayGrid"
        readonly property real cellWidth: width / 7
        readonly property real cellHeight: height / 7

        anchors.top: header.bottom
        width: page.width
        height: page.height - header.height

        Repeater {
            model: 7

            Rectangle {
                objectName: "weekday" + index
                x: index * grid.cellWidth
                width: grid.cellWidth
                height: grid.cellHeight
                color: page.calendar.headerColor
                border.width: 1
                border.color: "#f0f0f0"

                Text {
                    anchors.centerIn: parent
                    text: page.weekdays[index]
                    font.pixelSize: 12
                    color: page.calendar.darkMode ? "white" : "black"
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#aaa"
                }
            }
        }

        Repeater {
            id: cells

            model: 42

            Rectangle {
                id: dayCell

                readonly property int day: index - page.firstDay + 1
                readonly property bool inMonth: day >= 1 && day <= page.dayCount
                readonly property bool selected: inMonth && Days.isDay(page.calendar.selectedDate, page.pageYear,
                                                                       page.pageMonth, day)
                readonly property bool isToday: inMonth && Days.isDay(page.calendar.today, page.pageYear,
                                                                      page.pageMonth, day)

                objectName: "dayCell" + index
                x: (index % 7) * grid.cellWidth
                y: (Math.floor(index / 7) + 1) * grid.cellHeight
                width: grid.cellWidth
                height: grid.cellHeight
                color: "transparent"
                border.width: 1
                border.color: "#f0f0f0"

                function focusDay(day) {
                    if (day >= 1 && day <= page.dayCount)
                        page.cell(index + day - dayCell.day).forceActiveFocus()
                }

                FocusKeys {
                    id: cellKeys
                    target: dayCell
                }

                Keys.onPressed: (event) => {
                    switch (event.key) {
                    case Qt.Key_Left: focusDay(day - 1); break
                    case Qt.Key_Right: focusDay(day + 1); break
                    case Qt.Key_Up: focusDay(day - 7); break
                    case Qt.Key_Down: focusDay(day + 7); break
                    case Qt.Key_Space:
                    case Qt.Key_Enter:
                    case Qt.Key_Return:
                        page.calendar.chooseDayByKey(page.pageYear, page.pageMonth, day)
                        break
                    case Qt.Key_Tab:
                        if (!cellKeys.navigationOn)
                            return
                        focusManager.focusNextGroup()
                        cellKeys.enterKeyboardMode()
                        break
                    case Qt.Key_Backtab:
                        if (!cellKeys.navigationOn)
                            return
                        header.todayItem.forceActiveFocus()
                        cellKeys.enterKeyboardMode()
                        break
                    default:
                        return
                    }
                    event.accepted = true
                }

                Rectangle {
                    id: inner
                    objectName: "inner"
                    anchors.fill: parent
                    anchors.margins: 4
                    color: (dayCell.inMonth && cellMouse.containsMouse) || cellKeys.outlineShown ? "#88b0c4de"
                                                                                                 : "transparent"
                    border.width: 2
                    border.color: cellKeys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

                    Rectangle {
                        objectName: "selectionMark"
                        readonly property real side: Math.min(inner.width, inner.height) - 2
                        visible: dayCell.selected
                        anchors.centerIn: parent
                        width: side
                        height: side - 2
                        radius: side / 2
                        color: "steelblue"
                    }

                    Text {
                        objectName: "dayText"
                        anchors.centerIn: parent
                        visible: dayCell.inMonth
                        text: dayCell.inMonth ? String(dayCell.day) : ""
                        font.pixelSize: 13
                        color: dayCell.selected !== page.calendar.darkMode ? "white" : "black"
                    }

                    Rectangle {
                        objectName: "todayMark"
                        visible: dayCell.isToday
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 6
                        width: 12
                        height: 2
                        color: dayCell.selected ? "white" : "steelblue"
                    }
                }

                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    enabled: dayCell.inMonth
                    hoverEnabled: dayCell.inMonth
                    onClicked: {
                        cellKeys.leaveKeyboardMode()
                        page.calendar.chooseDay(page.pageYear, page.pageMonth, dayCell.day)
                    }
                }
            }
        }
    }
}
