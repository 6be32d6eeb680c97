import QtQuick
import OVTCommon.Controls
import "calendarDays.js" as Days
import "../dateUtils.js" as DateUtils

// The calendar: a day page (the weeks of a month), a month page (a year) or a year page (twelve
// years), each with previous, next, a title that climbs one level and TODAY. A chosen day ends in
// `setDate` and `clicked`; every selection, whoever makes it, ends in `updated`. The calendar knows no
// limits. With keyboard navigation it is one focus group of its holder and brings its own: the four
// header buttons of the page built last.
Rectangle {
    id: root

    width: 280
    height: 280
    color: darkMode ? "#252525" : "white"
    border.width: keys.outlineShown ? 3 : 1
    border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "#aaa"

    property bool darkMode: false
    property color headerColor: darkMode ? "#2b2b2b" : "#eee"
    property color headerTextColor: darkMode ? "white" : "black"
    // Taken once: a calendar open across midnight keeps the day it was made on.
    property date today: new Date()
    property var months: ["January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"]
    property date selectedDate: new Date()
    property int year: 0
    property int month: 0
    property int selectedDelegate: 0
    property bool calendarFocused: false
    property bool popupMode: false
    property var focusGroups: []

    // The height of a row of the day grid, also that of the strips under the other page headers.
    readonly property real dayRowHeight: (height - 30) / 7
    readonly property Item dayPages: dayView
    readonly property Item monthPages: monthView
    readonly property Item yearPages: yearView

    signal updated()
    signal clicked()

    // Selects the day of `date` and shows its month. The caller's date object itself is set to the
    // day's first instant (midnight where the clock has one). An invalid date selects nothing and
    // shows today's month.
    function setDate(date) {
        const valid = DateUtils.isValidDate(date)
        if (valid)
            date.setTime(Days.startOfDay(date).getTime())
        selectedDelegate = 0
        selectedDate = valid ? new Date(date.getTime()) : new Date(NaN)
        const shown = valid ? date : today
        dayView.showPage(shown.getFullYear() * 12 + shown.getMonth())
        year = shown.getFullYear()
        month = shown.getMonth()
        updated()
    }

    function showToday() {
        setDate(today)
    }

    function chooseDay(dayYear, dayMonth, day) {
        setDate(Days.firstInstant(dayYear, dayMonth, day))
        clicked()
    }

    // A day chosen by key leaves the calendar's own groups, unless a popup holds them.
    function chooseDayByKey(dayYear, dayMonth, day) {
        chooseDay(dayYear, dayMonth, day)
        if (keys.navigationOn && !popupMode && calendarFocused)
            calendarFocused = false
    }

    function chooseMonth(monthYear, chosenMonth) {
        setDate(Days.firstInstant(monthYear, chosenMonth, 1))
        selectedDelegate = 0
    }

    // The view is shown before it moves, so that the focus can go to the page it builds.
    function chooseYear(chosenYear) {
        selectedDelegate = 1
        moveToYear(chosenYear)
    }

    function climbFromDayPage(pageYear, pageMonth) {
        selectedDelegate = 1
        moveToYear(pageYear)
        month = pageMonth
    }

    function climbFromMonthPage(pageYear) {
        selectedDelegate = 2
        moveToYearPage(Math.floor(pageYear / 12))
        year = pageYear
    }

    // Two moves, so that the wanted page is built afresh and is the last page built.
    function moveToYear(wantedYear) {
        monthView.showPage(wantedYear + 2)
        monthView.showPage(wantedYear)
    }

    function moveToYearPage(wantedPage) {
        yearView.showPage(wantedPage + 2)
        yearView.showPage(wantedPage)
    }

    function pageBuilt(buttons) {
        focusGroups = buttons
        if (calendarFocused)
            focusManager.updateCurrentGroups(focusGroups)
    }

    function escapePressed(event) {
        event.accepted = false
        if (!keys.navigationOn)
            return
        keys.enterKeyboardMode()
        // In a popup, Escape goes on to the popup, which closes.
        if (popupMode || !calendarFocused)
            return
        calendarFocused = false
        event.accepted = true
    }

    onCalendarFocusedChanged: {
        if (calendarFocused)
            focusManager.updateCurrentGroups(focusGroups)
        else if (!popupMode)
            focusManager.popGroups()
    }
    onVisibleChanged: {
        if (!visible && keys.navigationOn && calendarFocused)
            calendarFocused = false
    }

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        focusManager.pushGroups(focusGroups)
        calendarFocused = true
        keys.enterKeyboardMode()
        event.accepted = true
    }

    CalendarPageView {
        id: dayView
        objectName: "dayView"
        calendar: root
        visible: root.selectedDelegate === 0
        // The months of the years 0 to 2999.
        model: 36000
        delegate: CalendarDayPage {
            calendar: root
        }
    }

    CalendarPageView {
        id: monthView
        objectName: "monthView"
        calendar: root
        visible: root.selectedDelegate === 1
        model: 3000
        delegate: CalendarChoicePage {
            calendar: root
        }
    }

    CalendarPageView {
        id: yearView
        objectName: "yearView"
        calendar: root
        visible: root.selectedDelegate === 2
        model: 250
        delegate: CalendarChoicePage {
            calendar: root
            years: true
        }
    }
}
