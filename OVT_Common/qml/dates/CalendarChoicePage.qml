import QtQuick
import OVTCommon.Controls

// A month page (the twelve months of one year) or a year page (twelve years) of the calendar.
Item {
    id: page

    required property Item calendar
    required property int index
    property bool years: false
    readonly property int firstYear: 12 * index

    objectName: (years ? "yearPage" : "monthPage") + index
    width: calendar.width
    height: calendar.height
    y: -2

    function cell(k) {
        return k >= 0 && k < 12 ? cells.itemAt(k) : null
    }

    function choose(k) {
        if (years)
            calendar.chooseYear(firstYear + k)
        else
            calendar.chooseMonth(index, k)
    }

    Component.onCompleted: calendar.pageBuilt(header.buttons)

    CalendarHeader {
        id: header
        calendar: page.calendar
        title: page.years ? page.firstYear + "-" + (page.firstYear + 11) : String(page.index)
        onPrevious: (page.years ? page.calendar.yearPages : page.calendar.monthPages).showPage(page.index - 1)
        onNext: (page.years ? page.calendar.yearPages : page.calendar.monthPages).showPage(page.index + 1)
        onClimb: {
            if (!page.years)
                page.calendar.climbFromMonthPage(page.index)
        }
        onToday: page.calendar.showToday()
        onEnterGrid: page.cell(0).forceActiveFocus()
    }

    Rectangle {
        id: strip
        objectName: "strip"
        anchors.top: header.bottom
        width: page.width
        height: page.calendar.dayRowHeight
        color: page.calendar.headerColor

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#aaa"
        }
    }

    Item {
        id: grid
        objectName: "choiceGrid"
        readonly property real cellWidth: width / 3
        readonly property real cellHeight: height / 4

        anchors.top: strip.bottom
        width: page.width
        height: page.height - header.height - strip.height

        Repeater {
            id: cells

            model: 12

            Rectangle {
                id: choiceCell

                readonly property bool marked: page.years ? page.firstYear + index === page.calendar.year
                                                          : page.index === page.calendar.year
                                                            && index === page.calendar.month

                objectName: "choiceCell" + index
                x: (index % 3) * grid.cellWidth
                y: Math.floor(index / 3) * grid.cellHeight
                width: grid.cellWidth
                height: grid.cellHeight
                color: "transparent"
                border.width: page.years ? 0 : 1
                border.color: "#f0f0f0"

                function focusCell(k) {
                    const target = page.cell(k)
                    if (target)
                        target.forceActiveFocus()
                }

                FocusKeys {
                    id: cellKeys
                    target: choiceCell
                }

                Keys.onPressed: (event) => {
                    switch (event.key) {
                    case Qt.Key_Left: focusCell(index - 1); break
                    case Qt.Key_Right: focusCell(index + 1); break
                    case Qt.Key_Up: focusCell(index - 3); break
                    case Qt.Key_Down: focusCell(index + 3); break
                    case Qt.Key_Space:
                    case Qt.Key_Enter:
                    case Qt.Key_Return:
                        page.choose(index)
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
                    objectName: "inner"
                    anchors.fill: parent
                    anchors.margins: 5
                    color: cellMouse.containsMouse || cellKeys.outlineShown ? "#88b0c4de" : "transparent"
                    border.width: 2
                    border.color: cellKeys.outlineShown ? ovtGS.focusOutlineColor : "transparent"
                }

                Text {
                    id: name
                    objectName: "choiceText"
                    anchors.centerIn: parent
                    text: page.years ? String(page.firstYear + index) : page.calendar.months[index]
                    font.pixelSize: 13
                    color: page.calendar.headerTextColor
                }

                Rectangle {
                    objectName: "mark"
                    visible: choiceCell.marked
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    width: name.width
                    height: 2
                    color: "steelblue"
                }

                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        cellKeys.leaveKeyboardMode()
                        page.choose(index)
                    }
                }
            }
        }
    }
}
