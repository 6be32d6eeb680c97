import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: fieldComponent
        Item {
            property alias field: field
            property int changes: 0
            anchors.fill: parent

            DateField2 {
                id: field
                x: 100
                y: 100
                onSelectedDateChanged: changes++
            }
        }
    }

    OVTTestCase {
        name: "DateField2"

        function setUp(date) {
            testClock.take()
            const view = createTemporaryObject(fieldComponent, window)
            if (date)
                view.field.setDate(date)
            view.changes = 0
            return view
        }

        function part(view, name) {
            return findChild(view.field, name)
        }

        function step(view, box, up, times) {
            const control = part(view, box)
            const indicator = up ? control.up.indicator : control.down.indicator
            for (let i = 0; i < (times || 1); ++i)
                mouseClick(indicator)
        }

        function shown(view) {
            return [part(view, "dayCtrl").value, part(view, "monthCtrl").value, part(view, "yearCtrl").value]
        }

        function dayOf(date) {
            return [date.getDate(), date.getMonth() + 1, date.getFullYear()]
        }

        function test_look() {
            const view = setUp(new Date(2024, 2, 15))
            const day = part(view, "dayCtrl")
            compare([day.from, day.to, day.stepSize], [1, 31, 1])
            compare([part(view, "monthCtrl").from, part(view, "monthCtrl").to], [1, 12])
            compare([part(view, "yearCtrl").from, part(view, "yearCtrl").to], [1, 9999])
            compare([day.background.implicitWidth, part(view, "monthCtrl").background.implicitWidth,
                     part(view, "yearCtrl").background.implicitWidth], [48, 52, 64])
            compare(day.background.implicitHeight, 38)
            compare(day.background.children[0].text, "day")
            compare(day.background.children[0].font.pixelSize, 10)
            compareColor(day.background.border.color, "darkgray")
            compare(part(view, "calendarSelector").tooltipText, "Pick a date")
            compare([part(view, "calendarSelector").width, part(view, "calendarSelector").height], [38, 38])
            compare(shown(view), [15, 3, 2024])
            compare(part(view, "yearCtrl").contentItem.text, "2024")
        }

        // 29 February by the proleptic Gregorian rules; an impossible day keeps the last valid date.
        function test_leapDays_data() {
            return [
                { tag: "2000", year: 2000, valid: true },
                { tag: "2024", year: 2024, valid: true },
                { tag: "1900", year: 1900, valid: false },
                { tag: "2023", year: 2023, valid: false },
                { tag: "year 4", year: 4, valid: true },
                { tag: "year 100", year: 100, valid: false }
            ]
        }

        function test_leapDays(row) {
            const start = new Date(2000, 1, 28, 9, 15)
            start.setFullYear(row.year, 1, 28)
            const view = setUp(start)
            step(view, "dayCtrl", true)
            compare(view.field.chkDate(), row.valid)
            compareColor(view.field.fieldColor, row.valid ? "white" : "#88FF0000")
            compare(dayOf(view.field.dateVal), row.valid ? [29, 2, row.year] : [28, 2, row.year])
            compare(view.changes, row.valid ? 1 : 0)
            compare([view.field.dateVal.getHours(), view.field.dateVal.getMinutes()], [9, 15], "the time of day kept")
        }

        function test_endOfJanuaryToFebruary() {
            testClock.take()
            const view = setUp(new Date(2023, 0, 31, 12))
            step(view, "monthCtrl", true)
            compare(shown(view), [31, 2, 2023])
            compareColor(view.field.fieldColor, "#88FF0000")
            testClock.advance(200)
            compareColor(part(view, "dayCtrl").background.color, "#88FF0000")
            compare(dayOf(view.field.dateVal), [31, 1, 2023])
            step(view, "dayCtrl", false, 3)
            compare(shown(view), [28, 2, 2023])
            compareColor(view.field.fieldColor, "white")
            compare(dayOf(view.field.dateVal), [28, 2, 2023])
            compare(view.changes, 1)
        }

        function test_yearsBelowOneHundred() {
            const start = new Date(2000, 5, 10)
            start.setFullYear(100, 5, 10)
            const view = setUp(start)
            step(view, "yearCtrl", false)
            compare(view.field.dateVal.getFullYear(), 99)
        }

        function test_boxesTakeAnyYear() {
            const view = setUp(new Date(2024, 5, 10))
            const year = new Date().getFullYear()
            view.field.setDate(new Date(year, 5, 10))
            step(view, "yearCtrl", true, 2)
            compare(view.field.dateVal.getFullYear(), year + 2, "after the latest day of the calendar")
        }

        function test_invalidAssignmentNotShown() {
            const view = setUp(new Date(2024, 5, 10))
            view.field.dateVal = new Date(NaN)
            compare(shown(view), [10, 6, 2024])
        }

        function test_holderAssignmentShown() {
            const view = setUp(new Date(2024, 4, 31))
            step(view, "monthCtrl", true)
            compareColor(view.field.fieldColor, "#88FF0000")
            view.field.dateVal = new Date(2010, 3, 2)
            compare(shown(view), [2, 4, 2010])
            compareColor(view.field.fieldColor, "white")
            compare(view.changes, 0, "nothing for the holder's write")
        }

        function test_onceEach_data() {
            return [
                { tag: "setDate", action: (field) => field.setDate(new Date(2011, 1, 1)) },
                { tag: "setCurrentDate", action: (field) => field.setCurrentDate() }
            ]
        }

        function test_onceEach(row) {
            const view = setUp(new Date(2024, 5, 10))
            row.action(view.field)
            compare(view.changes, 1)
            compare(shown(view), dayOf(view.field.dateVal))
        }

        function test_updateFunctionsRoll() {
            const view = setUp(new Date(2023, 1, 10))
            view.field.updateDate(30)
            compare(dayOf(view.field.dateVal), [2, 3, 2023], "ordinary date arithmetic")
            compare(shown(view), [2, 3, 2023])
            view.field.updateYear(2020)
            view.field.updateMonth(0)
            compare(dayOf(view.field.dateVal), [2, 1, 2020])
        }

        function openCalendar(view) {
            mouseClick(part(view, "calendarSelector"))
            const popup = part(view, "calendarPopup")
            verify(popup.opened)
            verify(!part(view, "calendarSelector").enabled)
            return findChild(popup.contentItem, "calendar")
        }

        function calendarCell(calendar, year, month, day) {
            const page = findChild(calendar, "dayPage" + (year * 12 + month))
            for (let k = 0; k < 42; ++k) {
                const cell = findChild(page, "dayCell" + k)
                if (cell.inMonth && cell.day === day)
                    return cell
            }
            return null
        }

        function test_calendarPick() {
            const date = new Date(2024, 2, 15, 10)
            const view = setUp(date)
            const calendar = openCalendar(view)
            compare(calendar.selectedDate.getDate(), 15)
            compare(view.field.dateVal.getHours(), 10, "the field's own date keeps its time")
            mouseClick(calendarCell(calendar, 2024, 2, 20))
            compare(part(view, "calendarPopup").visible, false)
            compare(dayOf(view.field.dateVal), [20, 3, 2024])
            compare(shown(view), [20, 3, 2024])
            compare(view.changes, 1)
            verify(part(view, "calendarSelector").enabled)
        }

        // Only the calendar keeps to the bounds: a day after the field was made is not taken.
        function test_calendarBounds_data() {
            const today = new Date()
            const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1)
            return [
                { tag: "the day the field was made", day: today, taken: true },
                { tag: "the day after", day: tomorrow, taken: false },
                { tag: "before 1900", day: new Date(1899, 11, 31), taken: false },
                { tag: "1 January 1900", day: new Date(1900, 0, 1), taken: true }
            ]
        }

        function test_calendarBounds(row) {
            const view = setUp(new Date(2000, 0, 1))
            const calendar = openCalendar(view)
            calendar.setDate(new Date(row.day))
            mouseClick(calendarCell(calendar, row.day.getFullYear(), row.day.getMonth(), row.day.getDate()))
            compare(part(view, "calendarPopup").visible, !row.taken)
            compare(view.changes, row.taken ? 1 : 0)
            compare(dayOf(view.field.dateVal), row.taken ? dayOf(row.day) : [1, 1, 2000])
        }

        function test_escapeClosesWithoutChange() {
            const view = setUp(new Date(2024, 2, 15))
            openCalendar(view)
            keyClick(Qt.Key_Escape)
            compare(part(view, "calendarPopup").visible, false)
            compare(view.changes, 0)
        }

        function test_dateEnabledFalse() {
            testClock.take()
            const view = setUp(new Date(2024, 2, 15))
            view.field.dateEnabled = false
            testClock.advance(200)
            compare(part(view, "dayCtrl").enabled, false)
            compareColor(part(view, "dayCtrl").background.color, "transparent")
            const calendar = openCalendar(view)
            mouseClick(calendarCell(calendar, 2024, 2, 3))
            compare(shown(view), [3, 3, 2024])
        }

        function test_colourAnimation() {
            testClock.take()
            const view = setUp(new Date(2023, 0, 31))
            step(view, "monthCtrl", true)
            testClock.advance(70)
            const halfway = part(view, "dayCtrl").background.color
            verify(!Qt.colorEqual(halfway, "white") && !Qt.colorEqual(halfway, "#88FF0000"), String(halfway))
            testClock.advance(100)
            compareColor(part(view, "dayCtrl").background.color, "#88FF0000")
        }
    }
}
