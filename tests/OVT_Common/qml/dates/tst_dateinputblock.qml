import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A patient form's row: a button, the block, a button; `changes` counts selectedDateChanged.
    Component {
        id: formComponent
        Item {
            property alias before: beforeButton
            property alias block: block
            property alias after: afterButton
            property int changes: 0
            anchors.fill: parent

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            DateInputBlock {
                id: block
                x: 100
                y: 100
                onSelectedDateChanged: changes++
            }
            ButtonSet02 {
                id: afterButton
                x: 600
                y: 100
            }
        }
    }

    Component {
        id: noDateComponent
        DateInputBlock {
            x: 100
            y: 100
            dateVal: new Date(NaN)
        }
    }

    OVTTestCase {
        name: "DateInputBlock"

        function setUp(date) {
            testClock.take()
            const view = createTemporaryObject(formComponent, window)
            if (date !== undefined)
                view.block.dateVal = date
            view.changes = 0
            return view
        }

        function part(view, name) {
            return findChild(view.block, name)
        }

        function input(view, box) {
            return findChild(part(view, box), "input")
        }

        // Typing replaces the box's number, one key at a time.
        function typeInto(view, box, text) {
            const field = input(view, box)
            mouseClick(field)
            tryVerify(() => field.selectedText === field.text, 1000, "all selected in " + box)
            for (const c of text)
                keyClick(c)
        }

        function typeDate(view, date) {
            typeInto(view, "yearBox", String(date.getFullYear()))
            typeInto(view, "monthBox", String(date.getMonth() + 1))
            typeInto(view, "dayBox", String(date.getDate()))
        }

        function boxes(view) {
            return [part(view, "dayBox").value, part(view, "monthBox").value, part(view, "yearBox").value]
        }

        function fill(view) {
            return part(view, "field").color
        }

        function dayOf(date) {
            return [date.getDate(), date.getMonth() + 1, date.getFullYear()]
        }

        function test_layout_data() {
            return [
                { tag: "both buttons", date: true, calendar: true, width: 236 },
                { tag: "no date button", date: false, calendar: true, width: 199 },
                { tag: "no buttons", date: false, calendar: false, width: 162 }
            ]
        }

        function test_layout(row) {
            const view = setUp()
            view.block.dateButtonVisible = row.date
            view.block.calendarButtonVisible = row.calendar
            tryCompare(view.block, "width", row.width)
            compare(view.block.implicitHeight, 32)
            const field = part(view, "field")
            compare([field.width, field.height, field.radius], [162, 32, 4])
            compareColor(field.border.color, ovtGS.tfBorderColorEnabled)
            const day = part(view, "dayBox")
            compare([day.width, day.height], [45, 30])
            compare(part(view, "yearBox").width, 60)
            compare([day.label, part(view, "monthBox").label, part(view, "yearBox").label], ["DD", "MM", "YY"])
            compare(day.font.pixelSize, ovtGS.textNormalSize)
            compare(day.font.family, ovtGS.textNormalFontFamily)
        }

        function test_startsWithNow() {
            const before = new Date()
            const view = setUp()
            const after = new Date()
            const date = view.block.dateVal
            verify(date >= before && date <= after)
            compare(boxes(view), dayOf(date))
            verify(view.block.validDate && view.block.spinDateValid && view.block.entryDate)
            compareColor(fill(view), "white")
            compare(part(view, "dateButton").imageSource, "qrc:/OVT_Common/images/MD-ZoomOut.png")
            compare(part(view, "dateButton").tooltipText, "Remove date")
            compare(part(view, "calendarButton").tooltipText, "Pick a date")
        }

        function test_startsWithoutADate() {
            const block = createTemporaryObject(noDateComponent, window)
            verify(!block.entryDate && !block.validDate && !block.spinDateValid)
            compare(findChild(block, "noDateText").visible, true)
            compare(findChild(block, "noDateText").text, "DATE NOT SET")
            compare(findChild(block, "dayBox").visible, false)
            compare(findChild(block, "calendarButton").visible, false)
            compare(findChild(block, "dateButton").imageSource, "qrc:/OVT_Common/images/MD-ZoomIn.png")
            compare(findChild(block, "dateButton").tooltipText, "Add date")
            compareColor(findChild(block, "field").color, "white")
        }

        // One step of a box: the calendar check colours the field; an invalid composition, or one out
        // of range, leaves no date; each step is one change.
        function test_oneStep_data() {
            return [
                { tag: "31 April", start: new Date(2024, 3, 30), box: "dayBox", key: Qt.Key_Up, red: true, valid: false },
                { tag: "29 February 2024", start: new Date(2024, 1, 28), box: "dayBox", key: Qt.Key_Up, red: false, valid: true },
                { tag: "29 February 2023", start: new Date(2023, 1, 28), box: "dayBox", key: Qt.Key_Up, red: true, valid: false },
                { tag: "29 February 1900", start: new Date(1900, 1, 28), box: "dayBox", key: Qt.Key_Up, red: true, valid: false },
                { tag: "29 February 2000", start: new Date(2000, 1, 28), box: "dayBox", key: Qt.Key_Up, red: false, valid: true },
                { tag: "31 December 1899", start: new Date(1900, 0, 31), box: "yearBox", key: Qt.Key_Down, red: false, valid: false },
                { tag: "a day without midnight", start: new Date(2018, 10, 3), box: "dayBox", key: Qt.Key_Up, red: false, valid: true }
            ]
        }

        function test_oneStep(row) {
            const view = setUp(row.start)
            mouseClick(input(view, row.box))
            keyClick(row.key)
            compare(view.changes, 1)
            compare(view.block.spinDateValid, !row.red)
            compareColor(fill(view), row.red ? "#88FF0000" : "white")
            compare(view.block.validDate, row.valid)
            compare(DateUtils.isValidDate(view.block.dateVal), row.valid)
            if (row.valid) {
                const date = view.block.dateVal
                compare(dayOf(date), boxes(view))
                compare(new Date(date.getTime() - 1).getDate() !== date.getDate(), true, "the day's first instant")
            }
            verify(view.block.entryDate)
            compare(part(view, "dayBox").valid, !row.red)
        }

        // 2, 20 and 202 are no dates in range (2 and 20 no calendar dates at all); 2024 is.
        function test_yearDigitByDigit() {
            const view = setUp(new Date(2019, 2, 15))
            const seen = []
            view.block.selectedDateChanged.connect(() => seen.push([
                part(view, "yearBox").value, view.block.spinDateValid, DateUtils.isValidDate(view.block.dateVal)]))
            typeInto(view, "yearBox", "2024")
            compare(seen, [[2, false, false], [20, false, false], [202, true, false], [2024, true, true]])
            compare(dayOf(view.block.dateVal), [15, 3, 2024])
            compare(view.block.dateVal.getHours(), 0)
            compare(view.changes, 4)
        }

        // With the default limits today and tomorrow are taken, the day after is not.
        function test_upToTomorrow_data() {
            return [
                { tag: "today", days: 0, valid: true },
                { tag: "tomorrow", days: 1, valid: true },
                { tag: "the day after", days: 2, valid: false }
            ]
        }

        function test_upToTomorrow(row) {
            const view = setUp(new Date(2001, 0, 1))
            const wanted = new Date()
            wanted.setDate(wanted.getDate() + row.days)
            typeDate(view, wanted)
            compare(boxes(view), dayOf(wanted))
            compare(view.block.spinDateValid, true)
            compareColor(fill(view), "white")
            compare(view.block.validDate, row.valid)
            if (row.valid)
                compare(dayOf(view.block.dateVal), dayOf(wanted))
        }

        function test_outsideLoadsAreNotRangeChecked() {
            const view = setUp(new Date(1850, 0, 1))
            compare(boxes(view), [1, 1, 1850])
            verify(view.block.validDate && view.block.entryDate)
            compare(view.changes, 0, "the holder's write is no change of the user")
        }

        function test_removeAndAddKeepTheTime() {
            const view = setUp(new Date(2020, 5, 10, 14, 30, 5))
            enableKeyboardNavigation = true
            focusManager.groups = [view.before].concat(view.block.focusGroups).concat([view.after])
            mouseClick(part(view, "dateButton"))
            compare(view.changes, 1)
            verify(!view.block.entryDate && !view.block.validDate)
            verify(!DateUtils.isValidDate(view.block.dateVal))
            compare(part(view, "noDateText").visible, true)
            compare(part(view, "calendarButton").visible, false)
            mouseClick(part(view, "dateButton"))
            compare(view.changes, 2)
            const date = view.block.dateVal
            compare([date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(), date.getMinutes(),
                     date.getSeconds()], [2020, 5, 10, 14, 30, 5])
            verify(view.block.entryDate && view.block.validDate)
            compare(boxes(view), [10, 6, 2020])
            verify(input(view, "dayBox").activeFocus, "the day box takes the focus")
        }

        function test_addWithoutAnEarlierDate() {
            const block = createTemporaryObject(noDateComponent, window)
            const before = new Date()
            mouseClick(findChild(block, "dateButton"))
            verify(block.dateVal >= before && block.dateVal <= new Date())
            verify(block.entryDate)
        }

        // After an edit the holder's first invalid date leaves the boxes (red); the second one does not.
        function test_doubleInvalidWrite() {
            const view = setUp(new Date(2024, 3, 29))
            mouseClick(input(view, "dayBox"))
            keyClick(Qt.Key_Up)
            verify(view.block.skipBinding)
            view.block.dateVal = view.block.invalidDate
            verify(view.block.entryDate)
            verify(!view.block.spinDateValid)
            compareColor(fill(view), "#88FF0000")
            compare(part(view, "dayBox").visible, true)
            verify(!view.block.skipBinding)
            view.block.dateVal = view.block.invalidDate
            verify(!view.block.entryDate)
            compare(part(view, "noDateText").visible, true)
            compareColor(fill(view), "white")
            compare(view.changes, 1)
        }

        function test_holderWritesAValidDate() {
            const view = setUp(new Date(2024, 3, 29))
            mouseClick(input(view, "dayBox"))
            keyClick(Qt.Key_Up)
            view.block.dateVal = new Date(2010, 6, 4)
            compare(boxes(view), [4, 7, 2010])
            verify(view.block.spinDateValid && view.block.validDate)
            compare(view.changes, 1)
        }

        function openCalendar(view) {
            mouseClick(part(view, "calendarButton"))
            testClock.advance(50)
            const popup = part(view, "calendarPopup")
            verify(popup.opened)
            return popup
        }

        function calendarDayCell(view, year, month, day) {
            const page = findChild(findChild(part(view, "calendarPopup").contentItem, "calendar"),
                                   "dayPage" + (year * 12 + month))
            for (let k = 0; k < 42; ++k) {
                const cell = findChild(page, "dayCell" + k)
                if (cell.inMonth && cell.day === day)
                    return cell
            }
            return null
        }

        function test_popupLook() {
            const view = setUp(new Date(2024, 2, 15, 10))
            view.block.pTitle = "Birth date"
            const popup = openCalendar(view)
            compare([popup.width, popup.height], [300, 330])
            compare([popup.x, popup.y], [0, 37])
            compare(popup.padding, 10)
            compareColor(popup.background.color, "white")
            const title = findChild(popup.contentItem, "popupTitle")
            compare(title.text, "Birth date")
            compare(title.font.pixelSize, 12)
            const calendar = findChild(popup.contentItem, "calendar")
            verify(calendar.popupMode)
            compare(calendar.darkMode, false)
        }

        function test_centeredDarkPopup() {
            const view = setUp(new Date(2024, 2, 15, 10))
            view.block.centered = true
            view.block.darkMode = true
            const popup = openCalendar(view)
            const topLeft = popup.contentItem.mapToItem(window, 0, 0)
            compare(Math.round(topLeft.x - popup.leftPadding + popup.width / 2), window.width / 2)
            compareColor(popup.background.color, "#2d2d2d")
            compareColor(findChild(popup.contentItem, "popupTitle").color, "#f0f0f0")
            verify(findChild(popup.contentItem, "calendar").darkMode)
            compareColor(fill(view), "#444")
        }

        // Opening sets the time of day of the block's own date to midnight, without a change.
        function test_openingSetsMidnight() {
            const date = new Date(2024, 2, 15, 10, 45)
            const view = setUp(date)
            openCalendar(view)
            compare(date.getHours(), 0)
            compare(view.block.dateVal.getHours(), 0)
            compare(view.changes, 0)
        }

        // A day chosen is taken as from outside, beyond the limit too.
        function test_dayChosenInTheCalendar() {
            const view = setUp(new Date(2024, 2, 15, 10))
            const popup = openCalendar(view)
            const calendar = findChild(popup.contentItem, "calendar")
            const nextYear = new Date().getFullYear() + 1
            calendar.setDate(new Date(nextYear, 6, 1))
            mouseClick(calendarDayCell(view, nextYear, 6, 20))
            compare(popup.visible, false)
            compare(dayOf(view.block.dateVal), [20, 7, nextYear])
            verify(view.block.validDate)
            compare(view.changes, 1)
        }

        // With navigation the popup pushes the calendar's groups and pops them when it closes.
        function test_calendarPopupPushAndPop() {
            const view = setUp(new Date(2024, 2, 15))
            enableKeyboardNavigation = true
            const groups = [view.before].concat(view.block.focusGroups).concat([view.after])
            focusManager.groups = groups
            keyboardActive = true
            focusManager.focusGroupItem(part(view, "calendarButton"))
            keyClick(Qt.Key_Space)
            const popup = part(view, "calendarPopup")
            verify(popup.visible)
            const calendar = findChild(popup.contentItem, "calendar")
            compare(focusManager.groupStack.length, 1)
            compare(focusManager.groups, calendar.focusGroups)
            verify(calendar.calendarFocused)
            testClock.advance(20)
            verify(findChild(findChild(calendar, "dayPage" + (2024 * 12 + 2)), "nextButton").activeFocus)
            keyClick(Qt.Key_Escape)
            compare(popup.visible, false)
            compare(focusManager.groupStack.length, 0)
            compare(focusManager.groups, groups)
            verify(!calendar.calendarFocused)
            verify(part(view, "calendarButton").activeFocus)
            compare(view.changes, 0)
        }

        function test_noPushWithoutNavigation() {
            const view = setUp(new Date(2024, 2, 15))
            const popup = openCalendar(view)
            compare(focusManager.groupStack.length, 0)
            verify(!findChild(popup.contentItem, "calendar").calendarFocused)
            keyClick(Qt.Key_Escape)
            compare(popup.visible, false)
        }

        function test_disabled() {
            const view = setUp(new Date(2024, 2, 15))
            view.block.enabled = false
            compare(part(view, "dateButton").visible, false)
            compare(part(view, "calendarButton").visible, false)
            compare(findChild(part(view, "dayBox"), "upArea").visible, false)
            compareColor(part(view, "field").border.color, ovtGS.tfBorderColorDisabled)
            compare(input(view, "dayBox").text, "15")
            tryCompare(view.block, "width", 162)
        }

        function test_dateEnabledOnlyTheBoxes() {
            const view = setUp(new Date(2024, 2, 15))
            view.block.dateEnabled = false
            compare(part(view, "dayBox").enabled, false)
            compare(part(view, "calendarButton").visible, true)
        }

        // The block's own Tab moves the groups without touching the keyboard mode.
        function test_tabOnTheBlock() {
            const view = setUp(new Date(2024, 2, 15))
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.block, view.after]
            focusManager.currentIndex = 1
            view.block.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus)
            compare(keyboardActive, false)
        }

        function test_focusGroups() {
            const view = setUp()
            compare(view.block.focusGroups, [part(view, "dayBox"), part(view, "monthBox"), part(view, "yearBox"),
                                             part(view, "dateButton"), part(view, "calendarButton")])
        }

        function test_tabThroughTheParts() {
            const view = setUp(new Date(2024, 2, 15))
            enableKeyboardNavigation = true
            focusManager.groups = [view.before].concat(view.block.focusGroups).concat([view.after])
            keyboardActive = true
            verify(view.before.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(input(view, "dayBox").activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(input(view, "yearBox").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(view, "dateButton").activeFocus)
            keyClick(Qt.Key_Space)
            verify(!view.block.entryDate)
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus, "the hidden calendar button is passed over")
        }
    }
}
