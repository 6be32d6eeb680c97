import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A range filter's row: a button, the calendar, a button. `events` records the calendar's signals.
    Component {
        id: rowComponent
        Item {
            property alias before: beforeButton
            property alias calendar: calendar
            property alias after: afterButton
            property var events: []
            property var passed: []
            anchors.fill: parent

            Keys.onPressed: (event) => passed.push(event.key)

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            DatePicker {
                id: calendar
                x: 100
                y: 100
                onUpdated: events.push("updated")
                onClicked: events.push("clicked")
            }
            ButtonSet02 {
                id: afterButton
                x: 500
                y: 100
            }
        }
    }

    // A holder that keeps the calendar in a popup and pushes and pops its groups itself.
    Component {
        id: popupComponent
        Item {
            property alias before: beforeButton
            property alias popup: popup
            property alias calendar: calendar
            anchors.fill: parent

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
                onClicked: popup.open()
            }
            Popup {
                id: popup
                x: 100
                y: 100
                modal: true
                focus: true
                padding: 10
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                onVisibleChanged: {
                    if (!(enableKeyboardNavigation || enableAccessibility))
                        return
                    if (visible) {
                        focusManager.pushGroups(calendar.focusGroups)
                        calendar.calendarFocused = true
                    } else {
                        focusManager.popGroups()
                        calendar.calendarFocused = false
                    }
                }

                DatePicker {
                    id: calendar
                    popupMode: true
                    onClicked: popup.close()
                }
            }
        }
    }

    OVTTestCase {
        name: "DatePicker"

        function setUp(date) {
            testClock.take()
            const view = createTemporaryObject(rowComponent, window)
            if (date)
                view.calendar.setDate(date)
            view.events = []
            return view
        }

        function dayPage(calendar, year, month) {
            return findChild(calendar, "dayPage" + (year * 12 + month))
        }

        function monthPage(calendar, year) {
            return findChild(calendar, "monthPage" + year)
        }

        function yearPage(calendar, index) {
            return findChild(calendar, "yearPage" + index)
        }

        function dayCell(page, k) {
            return findChild(page, "dayCell" + k)
        }

        function cellOfDay(page, day) {
            for (let k = 0; k < 42; ++k) {
                const cell = dayCell(page, k)
                if (cell.inMonth && cell.day === day)
                    return cell
            }
            return null
        }

        function button(page, name) {
            return findChild(page, name)
        }

        function title(page) {
            return findChild(page, "titleText").text
        }

        function shownTexts(page) {
            const texts = []
            for (let k = 0; k < 42; ++k)
                texts.push(findChild(dayCell(page, k), "dayText").text)
            return texts
        }

        function test_look() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            compare([calendar.width, calendar.height], [280, 280])
            compareColor(calendar.color, "white")
            compare(calendar.border.width, 1)
            compareColor(calendar.border.color, "#aaa")
            const page = dayPage(calendar, 2024, 2)
            verify(page)
            compare(title(page), "March 2024")
            const header = findChild(page, "previousButton").parent.parent
            compare(header.height, 30)
            compareColor(header.color, "#eee")
            const previous = button(page, "previousButton")
            const next = button(page, "nextButton")
            const titleButton = button(page, "titleButton")
            const today = button(page, "todayButton")
            compare([previous.width, previous.height, next.x - previous.x], [20, 20, 21])
            compare(titleButton.x, next.x + 20 + 1 + 3 + 1)
            compare(today.x + today.width + 1 + 10, 280)
            compare(today.height, 20)
            compare(titleButton.height, 30)
            const grid = findChild(page, "dayGrid")
            compare([grid.width, grid.height], [280, 250])
            const weekday = findChild(page, "weekday3")
            compare(weekday.children[0].text, "Wed")
            compare(weekday.children[0].font.pixelSize, 12)
            compareColor(weekday.color, "#eee")
            const cell = dayCell(page, 10)
            compare([cell.width, cell.height], [40, 250 / 7])
            const inner = findChild(cell, "inner")
            compare([inner.width, inner.height], [32, 250 / 7 - 8])
            compare(findChild(cell, "dayText").font.pixelSize, 13)
        }

        // Weeks start on Sunday; the 1st stands in the first week row and the month uses 4 to 6 rows.
        function test_monthLayout_data() {
            return [
                { tag: "starts on a Sunday", year: 2024, month: 8, first: 0, days: 30, rows: 5 },
                { tag: "31 days from a Friday", year: 2024, month: 2, first: 5, days: 31, rows: 6 },
                { tag: "31 days from a Saturday", year: 2020, month: 7, first: 6, days: 31, rows: 6 },
                { tag: "28 days from a Sunday", year: 2015, month: 1, first: 0, days: 28, rows: 4 },
                { tag: "leap February", year: 2024, month: 1, first: 4, days: 29, rows: 5 },
                { tag: "common February", year: 2023, month: 1, first: 3, days: 28, rows: 5 },
                { tag: "century without a leap day", year: 1900, month: 1, first: 4, days: 28, rows: 5 },
                { tag: "year 1", year: 1, month: 0, first: 1, days: 31, rows: 5 },
                { tag: "year 2999", year: 2999, month: 11, first: 0, days: 31, rows: 5 }
            ]
        }

        function test_monthLayout(row) {
            const date = new Date(2000, 0, 1, 12)
            date.setFullYear(row.year, row.month, 10)
            const view = setUp(date)
            const page = dayPage(view.calendar, row.year, row.month)
            verify(page, "page shown")
            const texts = shownTexts(page)
            const expected = []
            for (let k = 0; k < 42; ++k) {
                const day = k - row.first + 1
                expected.push(day >= 1 && day <= row.days ? String(day) : "")
            }
            compare(texts, expected)
            const lastCell = row.first + row.days - 1
            compare(Math.floor(lastCell / 7) + 1, row.rows)
            compare(title(page), view.calendar.months[row.month] + " " + row.year)
        }

        function test_setDate() {
            const view = setUp()
            const calendar = view.calendar
            const date = new Date(2024, 6, 20, 17, 45, 12, 345)
            calendar.setDate(date)
            compare([date.getFullYear(), date.getMonth(), date.getDate()], [2024, 6, 20])
            compare([date.getHours(), date.getMinutes(), date.getSeconds(), date.getMilliseconds()], [0, 0, 0, 0],
                    "the caller's own date set to midnight")
            compare(calendar.selectedDate.getTime(), date.getTime())
            compare([calendar.year, calendar.month, calendar.selectedDelegate], [2024, 6, 0])
            compare(view.events, ["updated"])
            date.setDate(5)
            compare(calendar.selectedDate.getDate(), 20, "a copy is kept")
            const page = dayPage(calendar, 2024, 6)
            verify(cellOfDay(page, 20).selected)
            verify(findChild(cellOfDay(page, 20), "selectionMark").visible)
            compare(findChild(cellOfDay(page, 20), "dayText").color, "#ffffff")
            verify(!cellOfDay(page, 21).selected)
        }

        // Where the clock skipped midnight, the day's first instant; the day stays the caller's.
        function test_setDateOnADayWithoutMidnight() {
            const view = setUp()
            const date = new Date(2018, 10, 4, 15)
            view.calendar.setDate(date)
            compare([date.getFullYear(), date.getMonth(), date.getDate()], [2018, 10, 4])
            compare(new Date(date.getTime() - 1).getDate(), 3, "the first instant of the day")
            verify(cellOfDay(dayPage(view.calendar, 2018, 10), 4).selected)
        }

        function test_invalidDateSelectsNothing() {
            const view = setUp(new Date(2024, 2, 15))
            view.calendar.setDate(new Date(NaN))
            const today = view.calendar.today
            compare(view.events, ["updated"])
            verify(isNaN(view.calendar.selectedDate.getTime()))
            compare([view.calendar.year, view.calendar.month], [today.getFullYear(), today.getMonth()])
            verify(dayPage(view.calendar, today.getFullYear(), today.getMonth()))
        }

        function test_clickOnADay() {
            const view = setUp(new Date(2024, 2, 15, 9))
            keyboardActive = true
            const page = dayPage(view.calendar, 2024, 2)
            mouseClick(cellOfDay(page, 22))
            compare(view.events, ["updated", "clicked"])
            const selected = view.calendar.selectedDate
            compare([selected.getFullYear(), selected.getMonth(), selected.getDate(), selected.getHours()],
                    [2024, 2, 22, 0])
            compare(keyboardActive, false)
        }

        function test_blankCellsTakeNoClick() {
            const view = setUp(new Date(2024, 2, 15))
            const page = dayPage(view.calendar, 2024, 2)
            mouseClick(dayCell(page, 0))
            mouseClick(findChild(page, "weekday0"))
            compare(view.events, [])
        }

        // Choosing a month selects its 1st and shows its day page; no `clicked`.
        function test_monthPick() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 2024, 2), "titleButton"))
            compare(calendar.selectedDelegate, 1)
            const months = monthPage(calendar, 2024)
            verify(months)
            compare(title(months), "2024")
            compare(view.events, [])
            mouseClick(findChild(months, "choiceCell6"))
            compare(view.events, ["updated"])
            compare(calendar.selectedDelegate, 0)
            const selected = calendar.selectedDate
            compare([selected.getFullYear(), selected.getMonth(), selected.getDate()], [2024, 6, 1])
            verify(dayPage(calendar, 2024, 6))
        }

        function test_yearPick() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 2024, 2), "titleButton"))
            mouseClick(button(monthPage(calendar, 2024), "titleButton"))
            compare(calendar.selectedDelegate, 2)
            const years = yearPage(calendar, 168)
            verify(years)
            compare(title(years), "2016-2027")
            verify(findChild(findChild(years, "choiceCell8"), "mark").visible)
            mouseClick(findChild(years, "choiceCell1"))
            compare(calendar.selectedDelegate, 1)
            verify(monthPage(calendar, 2017))
            compare([calendar.year, calendar.month], [2024, 2])
            compare(calendar.selectedDate.getFullYear(), 2024)
            compare(view.events, [])
            mouseClick(button(monthPage(calendar, 2017), "titleButton"))
            compare(calendar.selectedDelegate, 2)
            mouseClick(button(yearPage(calendar, 168), "titleButton"))
            compare(calendar.selectedDelegate, 2, "the year page's title does nothing")
        }

        // The month mark shows only on the reference year's page, on the month of the day page left.
        function test_monthMark() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 2024, 2), "nextButton"))
            for (let i = 0; i < 10; ++i)
                mouseClick(button(dayPage(calendar, 2024, 3 + i), "nextButton"))
            verify(dayPage(calendar, 2025, 1))
            mouseClick(button(dayPage(calendar, 2025, 1), "titleButton"))
            const page2025 = monthPage(calendar, 2025)
            for (let k = 0; k < 12; ++k)
                verify(!findChild(findChild(page2025, "choiceCell" + k), "mark").visible)
            mouseClick(button(page2025, "previousButton"))
            const page2024 = monthPage(calendar, 2024)
            verify(findChild(findChild(page2024, "choiceCell1"), "mark").visible)
            verify(!findChild(findChild(page2024, "choiceCell2"), "mark").visible)
        }

        function test_today() {
            const view = setUp(new Date(1999, 4, 1))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 1999, 4), "titleButton"))
            mouseClick(button(monthPage(calendar, 1999), "todayButton"))
            compare(view.events, ["updated"])
            compare(calendar.selectedDelegate, 0)
            const today = calendar.today
            verify(sameDay(calendar.selectedDate, today))
            const page = dayPage(calendar, today.getFullYear(), today.getMonth())
            const cell = cellOfDay(page, today.getDate())
            verify(findChild(cell, "todayMark").visible)
            compareColor(findChild(cell, "todayMark").color, "white")
        }

        function sameDay(a, b) {
            return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
        }

        function test_todayMarkOnAnotherSelection() {
            const view = setUp()
            const calendar = view.calendar
            const today = calendar.today
            const other = new Date(today.getFullYear(), today.getMonth(), today.getDate() === 1 ? 2 : 1)
            calendar.setDate(other)
            const cell = cellOfDay(dayPage(calendar, today.getFullYear(), today.getMonth()), today.getDate())
            const mark = findChild(cell, "todayMark")
            verify(mark.visible)
            compareColor(mark.color, "steelblue")
            compare([mark.width, mark.height], [12, 2])
        }

        // Marks only on cells that show a day of the page's month.
        function test_noMarksOnBlankCells() {
            const view = setUp(new Date(2024, 1, 28))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 2024, 1), "nextButton"))
            const march = dayPage(calendar, 2024, 2)
            for (let k = 0; k < 42; ++k) {
                const cell = dayCell(march, k)
                verify(!findChild(cell, "selectionMark").visible, "cell " + k)
                if (!cell.inMonth)
                    verify(!findChild(cell, "todayMark").visible, "cell " + k)
            }
            verify(!dayCell(march, 2).inMonth, "28 February would stand here")
        }

        // The page buttons turn pages and leave the selection alone.
        function test_turnPages() {
            const view = setUp(new Date(2024, 0, 15))
            const calendar = view.calendar
            mouseClick(button(dayPage(calendar, 2024, 0), "previousButton"))
            const december = dayPage(calendar, 2023, 11)
            verify(december)
            compare(title(december), "December 2023")
            verify(!dayPage(calendar, 2024, 0), "the page left is dropped")
            compare(view.events, [])
            compare(calendar.selectedDate.getMonth(), 0)
            compare([calendar.year, calendar.month], [2024, 0])
        }

        function test_endsOfTheRange_data() {
            return [
                { tag: "January of year 0", year: 0, month: 0, button: "previousButton" },
                { tag: "December 2999", year: 2999, month: 11, button: "nextButton" }
            ]
        }

        function test_endsOfTheRange(row) {
            const date = new Date(2000, 0, 1, 12)
            date.setFullYear(row.year, row.month, 15)
            const view = setUp(date)
            const page = dayPage(view.calendar, row.year, row.month)
            mouseClick(button(page, row.button))
            verify(dayPage(view.calendar, row.year, row.month))
            compare(title(page), view.calendar.months[row.month] + " " + row.year)
        }

        function test_setDateBeyondTheRange() {
            const view = setUp(new Date(2024, 2, 15))
            const date = new Date(3500, 5, 10)
            view.calendar.setDate(date)
            compare(view.events, ["updated"])
            compare([view.calendar.year, view.calendar.month], [3500, 5])
            compare(view.calendar.selectedDate.getFullYear(), 3500)
            verify(dayPage(view.calendar, 2024, 2), "the day view stays")
        }

        // A drag settles on a whole page, at most one away from where it began.
        function test_drag_data() {
            return [
                { tag: "a long drag to the left", from: 260, to: -300, page: [2024, 6] },
                { tag: "a long drag to the right", from: 20, to: 600, page: [2024, 4] },
                { tag: "a short drag", from: 200, to: 60, page: [2024, 6] },
                { tag: "a drag back", from: 100, to: 60, page: [2024, 5] }
            ]
        }

        function test_drag(row) {
            const view = setUp(new Date(2024, 5, 15))
            const calendar = view.calendar
            const dayView = findChild(calendar, "dayView")
            const step = row.to > row.from ? 20 : -20
            // Over the weekday row, which takes no clicks.
            mousePress(calendar, row.from, 45)
            for (let x = row.from + step; (x - row.to) * step <= 0; x += step) {
                mouseMove(calendar, x, 45)
                testClock.advance(16)
            }
            mouseRelease(calendar, row.to, 45)
            testClock.advance(2000)
            verify(!dayView.moving)
            const page = dayPage(calendar, row.page[0], row.page[1])
            verify(page, "settled on " + row.page)
            compare(page.x - dayView.contentX, -2)
            compare(view.events, [])
            compare(calendar.selectedDate.getMonth(), 5)
        }

        // A second drag during the settling counts from the page being settled on.
        function test_dragDuringTheSettling() {
            const view = setUp(new Date(2024, 5, 15))
            const calendar = view.calendar
            for (let round = 0; round < 2; ++round) {
                mousePress(calendar, 240, 45)
                for (let x = 220; x >= 60; x -= 20) {
                    mouseMove(calendar, x, 45)
                    testClock.advance(16)
                }
                mouseRelease(calendar, 60, 45)
                testClock.advance(50)
            }
            testClock.advance(2000)
            verify(dayPage(calendar, 2024, 7), "two months on")
            compare(dayPage(calendar, 2024, 7).x - findChild(calendar, "dayView").contentX, -2)
        }

        function test_darkMode() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            calendar.darkMode = true
            compareColor(calendar.color, "#252525")
            compareColor(calendar.headerColor, "#2b2b2b")
            compareColor(calendar.headerTextColor, "white")
            const page = dayPage(calendar, 2024, 2)
            compareColor(findChild(cellOfDay(page, 15), "dayText").color, "black")
            compareColor(findChild(cellOfDay(page, 16), "dayText").color, "white")
        }

        // Keyboard: the calendar is one group of its holder; Space enters its own groups.
        function navigate(view) {
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.calendar, view.after]
            keyboardActive = true
            focusManager.focusGroupItem(view.calendar)
            verify(view.calendar.activeFocus)
        }

        function enter(view) {
            keyClick(Qt.Key_Space)
            testClock.advance(20)
        }

        function test_enterTheCalendar() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            compare(view.calendar.border.width, 3)
            const page = dayPage(view.calendar, 2024, 2)
            keyClick(Qt.Key_Space)
            verify(view.calendar.calendarFocused)
            verify(button(page, "previousButton").activeFocus, "the update focuses the first button at once")
            testClock.advance(20)
            verify(button(page, "nextButton").activeFocus, "the deferred step of the push moves on")
            compare(focusManager.groups, view.calendar.focusGroups)
        }

        function test_tabCyclesIntoTheGrid() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            enter(view)
            const page = dayPage(view.calendar, 2024, 2)
            keyClick(Qt.Key_Tab)
            verify(button(page, "titleButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(button(page, "todayButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(cellOfDay(page, 1).activeFocus, "into the grid at the 1st")
            compare(findChild(cellOfDay(page, 1), "inner").border.width, 2)
            compareColor(findChild(cellOfDay(page, 1), "inner").border.color, ovtGS.focusOutlineColor)
            keyClick(Qt.Key_Tab)
            verify(button(page, "previousButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(button(page, "todayButton").activeFocus, "Backtab from previous: TODAY, not the grid")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Backtab)
            verify(button(page, "todayButton").activeFocus, "Backtab from a cell: TODAY")
        }

        function test_gridArrows() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            enter(view)
            const page = dayPage(view.calendar, 2024, 2)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Tab)
            verify(cellOfDay(page, 1).activeFocus)
            const steps = [
                [Qt.Key_Left, 1], [Qt.Key_Up, 1], [Qt.Key_Down, 8], [Qt.Key_Right, 9],
                [Qt.Key_Down, 16], [Qt.Key_Down, 23], [Qt.Key_Down, 30], [Qt.Key_Down, 30],
                [Qt.Key_Right, 31], [Qt.Key_Right, 31]
            ]
            for (const [key, day] of steps) {
                keyClick(key)
                verify(cellOfDay(page, day).activeFocus, "day " + day)
            }
            compare(view.passed, [], "every arrow is taken")
        }

        function test_dayByKeyLeavesTheCalendar() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            const groups = focusManager.groups
            enter(view)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            compare(view.events, ["updated", "clicked"])
            compare(view.calendar.selectedDate.getDate(), 2)
            verify(!view.calendar.calendarFocused)
            compare(focusManager.groups, groups)
            verify(view.calendar.activeFocus)
        }

        function test_monthByKeyStaysInside() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            enter(view)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(view.calendar.selectedDelegate, 1)
            const months = monthPage(view.calendar, 2024)
            compare(focusManager.groups[2], button(months, "titleButton"))
            verify(button(months, "titleButton").activeFocus, "the same place on the page built")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(months, "choiceCell0").activeFocus)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Right)
            verify(findChild(months, "choiceCell4").activeFocus)
            keyClick(Qt.Key_Enter)
            compare(view.calendar.selectedDate.getMonth(), 4)
            compare(view.events, ["updated"])
            verify(view.calendar.calendarFocused)
            verify(button(dayPage(view.calendar, 2024, 4), "todayButton").activeFocus)
        }

        function test_choiceCellArrows() {
            const view = setUp(new Date(2024, 2, 15))
            mouseClick(button(dayPage(view.calendar, 2024, 2), "titleButton"))
            const months = monthPage(view.calendar, 2024)
            findChild(months, "choiceCell3").forceActiveFocus()
            const steps = [
                [Qt.Key_Left, 2], [Qt.Key_Right, 3], [Qt.Key_Up, 0], [Qt.Key_Up, 0], [Qt.Key_Left, 0],
                [Qt.Key_Down, 3], [Qt.Key_Down, 6], [Qt.Key_Down, 9], [Qt.Key_Down, 9], [Qt.Key_Right, 10],
                [Qt.Key_Right, 11], [Qt.Key_Right, 11]
            ]
            for (const [key, k] of steps) {
                keyClick(key)
                verify(findChild(months, "choiceCell" + k).activeFocus, "cell " + k)
            }
        }

        function test_nextKeepsItsFocus() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            enter(view)
            for (let i = 1; i <= 4; ++i) {
                keyClick(Qt.Key_Space)
                const page = dayPage(view.calendar, 2024, 2 + i)
                verify(page, "turned " + i)
                verify(button(page, "nextButton").activeFocus)
            }
            compare(view.calendar.selectedDate.getMonth(), 2)
        }

        function test_escapeGivesTheGroupsBack() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            const groups = focusManager.groups
            enter(view)
            keyClick(Qt.Key_Escape)
            verify(!view.calendar.calendarFocused)
            compare(focusManager.groups, groups)
            verify(view.calendar.activeFocus)
            compare(view.passed, [])
            keyClick(Qt.Key_Escape)
            compare(view.passed, [Qt.Key_Escape], "outside, Escape goes on to the holder")
        }

        function test_hiddenLeavesTheCalendar() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            const groups = focusManager.groups
            enter(view)
            view.calendar.visible = false
            verify(!view.calendar.calendarFocused)
            compare(focusManager.groups, groups)
        }

        function test_hiddenWithNavigationOff() {
            const view = setUp(new Date(2024, 2, 15))
            view.calendar.calendarFocused = true
            view.calendar.visible = false
            verify(view.calendar.calendarFocused)
        }

        function test_keysNeedNavigation() {
            const view = setUp(new Date(2024, 2, 15))
            view.calendar.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(!view.calendar.calendarFocused)
            button(dayPage(view.calendar, 2024, 2), "nextButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(dayPage(view.calendar, 2024, 2))
            compare(view.passed, [Qt.Key_Space, Qt.Key_Space])
        }

        function test_otherKeysPassOn() {
            const view = setUp(new Date(2024, 2, 15))
            navigate(view)
            enter(view)
            for (const key of [Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home, Qt.Key_End, Qt.Key_A])
                keyClick(key)
            compare(view.passed, [Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home, Qt.Key_End, Qt.Key_A])
            verify(dayPage(view.calendar, 2024, 2))
        }

        // The groups follow the page built last, in whichever view.
        function test_focusGroupsFollowThePages() {
            const view = setUp(new Date(2024, 2, 15))
            const calendar = view.calendar
            compare(calendar.focusGroups[0], button(dayPage(calendar, 2024, 2), "previousButton"))
            mouseClick(button(dayPage(calendar, 2024, 2), "titleButton"))
            compare(calendar.focusGroups[3], button(monthPage(calendar, 2024), "todayButton"))
        }

        // In popup mode Escape goes on to the popup, which closes; the stack loses one entry.
        function test_escapeInPopupMode() {
            testClock.take()
            const holder = createTemporaryObject(popupComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [holder.before]
            keyboardActive = true
            verify(holder.before.activeFocus)
            holder.calendar.setDate(new Date(2024, 2, 15))
            keyClick(Qt.Key_Space)
            verify(holder.popup.opened)
            compare(focusManager.groupStack.length, 1)
            testClock.advance(20)
            verify(button(dayPage(holder.calendar, 2024, 2), "nextButton").activeFocus)
            keyClick(Qt.Key_Escape)
            compare(holder.popup.visible, false)
            compare(focusManager.groupStack.length, 0)
            compare(focusManager.groups, [holder.before])
            verify(holder.before.activeFocus)
        }

        function test_dayByKeyInPopupMode() {
            testClock.take()
            const holder = createTemporaryObject(popupComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [holder.before]
            keyboardActive = true
            holder.calendar.setDate(new Date(2024, 2, 15))
            keyClick(Qt.Key_Space)
            testClock.advance(20)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(holder.popup.visible, false)
            compare(focusManager.groupStack.length, 0)
            compare(holder.calendar.selectedDate.getDate(), 1)
        }
    }
}
