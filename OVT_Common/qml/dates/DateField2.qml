import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "calendarDays.js" as Days
import "../dateUtils.js" as DateUtils

// A one-line date entry: day, month and year boxes and a calendar button. The boxes take any
// combination; one that is no real date turns them red and is not taken over, so `dateVal` keeps the
// last valid date. The field announces a new date with `selectedDateChanged`.
Item {
    id: root

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Layout.minimumHeight: myHeight

    property int myHeight: 38
    property int timeColor: 140
    property color backgroundColor: dateEnabled ? fieldColor : "transparent"
    property color fieldColor: yesColor
    property color yesColor: "white"
    property color wrongColor: "#88FF0000"
    property bool dateEnabled: true
    property var dateVal: new Date()
    property var minAllowedDate: new Date(1900, 0, 1)
    // Fixed when the field is made.
    property var maxAllowedDate: new Date()
    property bool enable_update: false

    signal selectedDateChanged()

    // Whether the shown day, month and year form a date of the proleptic Gregorian calendar.
    function chkDate() {
        const valid = dayCtrl.value <= Days.daysInMonth(yearCtrl.value, monthCtrl.value - 1)
        fieldColor = valid ? yesColor : wrongColor
        return valid
    }

    function setDate(date) {
        dateVal = date
        refreshDateShown()
    }

    function updateDate(day) {
        dateVal.setDate(day)
        dateVal = dateVal
    }

    function updateMonth(month) {
        dateVal.setMonth(month)
        dateVal = dateVal
    }

    function updateYear(year) {
        dateVal.setFullYear(year)
        dateVal = dateVal
    }

    function setCurrentDate() {
        fieldColor = yesColor
        dateVal = new Date()
        refreshDateShown()
    }

    function refreshDateShown() {
        showDate()
        selectedDateChanged()
    }

    // Assigned dates are shown; these value changes of the boxes are no edits.
    function showDate() {
        if (!DateUtils.isValidDate(dateVal))
            return
        enable_update = false
        yearCtrl.value = dateVal.getFullYear()
        monthCtrl.value = dateVal.getMonth() + 1
        dayCtrl.value = dateVal.getDate()
        enable_update = true
    }

    // A valid combination becomes the date, with its time of day kept (or the day's first instant
    // where a clock change skipped that time).
    function edited() {
        if (!enable_update || !chkDate())
            return
        const composed = new Date(DateUtils.isValidDate(dateVal) ? dateVal.getTime() : 0)
        composed.setFullYear(yearCtrl.value, monthCtrl.value - 1, dayCtrl.value)
        if (composed.getDate() !== dayCtrl.value) {
            const first = Days.firstInstant(yearCtrl.value, monthCtrl.value - 1, dayCtrl.value)
            composed.setTime(first.getTime())
        }
        dateVal = composed
        selectedDateChanged()
    }

    // A day picked in the calendar, taken only between the first and the last selectable day.
    function picked() {
        const day = calendar.selectedDate
        if (day < Days.startOfDay(minAllowedDate) || Days.startOfDay(day) > Days.startOfDay(maxAllowedDate))
            return
        dateVal = day
        refreshDateShown()
        popup.close()
    }

    onDateValChanged: {
        if (DateUtils.isValidDate(dateVal)) {
            showDate()
            fieldColor = yesColor
        }
    }
    Component.onCompleted: {
        showDate()
        enable_update = true
    }

    component PartBox: SpinBox {
        id: box

        required property string cornerText
        required property int backgroundWidth

        stepSize: 1
        enabled: root.dateEnabled
        font.family: ovtGS.textNormalFontFamily
        font.pixelSize: ovtGS.textNormalSize
        // Plain digits: no grouping, whatever the locale.
        textFromValue: (number) => String(number)
        valueFromText: (text) => parseInt(text, 10)
        onValueModified: root.edited()

        background: Rectangle {
            implicitWidth: box.backgroundWidth
            implicitHeight: root.myHeight
            radius: 4
            border.color: "darkgray"
            color: root.backgroundColor

            Behavior on color { ColorAnimation { duration: root.timeColor } }

            Text {
                x: 5
                y: 1
                text: box.cornerText
                color: "#888888"
                font.pixelSize: 10
            }
        }
    }

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 5

        PartBox {
            id: dayCtrl
            objectName: "dayCtrl"
            from: 1
            to: 31
            cornerText: "day"
            backgroundWidth: 48
        }

        PartBox {
            id: monthCtrl
            objectName: "monthCtrl"
            from: 1
            to: 12
            cornerText: "month"
            backgroundWidth: 52
        }

        PartBox {
            id: yearCtrl
            objectName: "yearCtrl"
            from: 1
            to: 9999
            cornerText: "year"
            backgroundWidth: 64
        }

        ButtonSet02_archive {
            id: calendarSelector
            objectName: "calendarSelector"
            width: root.myHeight
            height: root.myHeight
            enabled: !popup.visible
            imageSource: "qrc:/OVT_Common/images/calendar.png"
            tooltipText: qsTr("Pick a date")
            onClicked: popup.open()

            Popup {
                id: popup
                objectName: "calendarPopup"
                x: calendarSelector.width - width
                y: calendarSelector.height
                padding: 10
                // Takes the keys while open, so that Escape reaches its close policy.
                focus: true

                // The calendar shows the field's date; its own date object keeps its time of day.
                onAboutToShow: calendar.setDate(new Date(root.dateVal))

                DatePicker {
                    id: calendar
                    objectName: "calendar"
                    onClicked: root.picked()
                }
            }
        }
    }
}
