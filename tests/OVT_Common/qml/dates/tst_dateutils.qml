import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // Date properties hand out Date objects, the invalid one as a Date whose time value is NaN.
    QtObject {
        id: holder
        property date birthDate: new Date(1975, 4, 17)
        property date noDate: new Date(NaN)
    }

    OVTTestCase {
        name: "DateUtils"

        function test_isValidDate_data() {
            return [
                { tag: "undefined", value: undefined, valid: false },
                { tag: "null", value: null, valid: false },
                { tag: "a number", value: 1700000000000, valid: false },
                { tag: "a date text", value: "2024-02-29", valid: false },
                { tag: "a plain object", value: { getTime: () => 0 }, valid: false },
                { tag: "unparsable text", value: new Date("not a date"), valid: false },
                { tag: "NaN time", value: new Date(NaN), valid: false },
                { tag: "beyond the range", value: new Date(8.64e15 + 1), valid: false },
                { tag: "now", value: new Date(), valid: true },
                { tag: "the epoch", value: new Date(0), valid: true },
                { tag: "year 1", value: new Date(-62135596800000), valid: true }
            ]
        }

        function test_isValidDate(row) {
            compare(DateUtils.isValidDate(row.value), row.valid)
        }

        function test_dateProperties() {
            verify(DateUtils.isValidDate(holder.birthDate))
            verify(!DateUtils.isValidDate(holder.noDate))
            compare(DateUtils.toShortDate(holder.noDate), "")
            compare(DateUtils.toLongDate(holder.noDate), "")
        }

        function test_invalidGivesEmptyText() {
            compare(DateUtils.toShortDate(new Date(NaN)), "")
            compare(DateUtils.toLongDate(new Date("x")), "")
        }

        function test_patternsOfTheLocale() {
            const day = new Date(2024, 1, 29, 15, 30)
            const locale = Qt.locale()
            compare(DateUtils.toShortDate(day), day.toLocaleDateString(locale, locale.dateFormat(Locale.ShortFormat)))
            compare(DateUtils.toLongDate(day), day.toLocaleDateString(locale, locale.dateFormat(Locale.LongFormat)))
            verify(DateUtils.toLongDate(day).indexOf(locale.dayName(4)) >= 0, DateUtils.toLongDate(day))
        }

        // The days either side of a month end and a leap day, in local time whatever the zone: the
        // last millisecond of a day is still that day and the first instant of the next is the next.
        function test_localDays_data() {
            return [
                { tag: "leap day", year: 2024, month: 1, day: 29, next: [2024, 2, 1] },
                { tag: "common February", year: 2023, month: 1, day: 28, next: [2023, 2, 1] },
                { tag: "century without a leap day", year: 1900, month: 1, day: 28, next: [1900, 2, 1] },
                { tag: "year end", year: 1999, month: 11, day: 31, next: [2000, 0, 1] },
                { tag: "a midnight some zones skipped", year: 2018, month: 10, day: 3, next: [2018, 10, 4] }
            ]
        }

        function test_localDays(row) {
            const next = new Date(row.next[0], row.next[1], row.next[2], 12)
            next.setHours(0, 0, 0, 0)
            while (next.getDate() !== row.next[2])
                next.setTime(next.getTime() + 3600000)
            const lastOfDay = new Date(next.getTime() - 1)
            compare(lastOfDay.getDate(), row.day, "the test's own day arithmetic")
            const text = DateUtils.toShortDate(lastOfDay)
            compare(text, DateUtils.toShortDate(new Date(row.year, row.month, row.day, 12)))
            verify(text !== DateUtils.toShortDate(next), text)
            compare(DateUtils.toShortDate(next), DateUtils.toShortDate(new Date(row.next[0], row.next[1], row.next[2], 12)))
        }
    
        // Whole calendar months and years back or on, a day the month lacks becoming its last, then
        // days; at local midnight whatever the zone (the São Paulo run skips some midnights).
        function test_shiftedDay_data() {
            return [
                { tag: "31 March less a month", from: [2027, 2, 31], by: [0, -1, 0], to: [2027, 1, 28] },
                { tag: "31 March of a leap year less a month", from: [2028, 2, 31], by: [0, -1, 0], to: [2028, 1, 29] },
                { tag: "31 May less a month", from: [2027, 4, 31], by: [0, -1, 0], to: [2027, 3, 30] },
                { tag: "31 May less two months", from: [2027, 4, 31], by: [0, -2, 0], to: [2027, 2, 31] },
                { tag: "leap day less a year", from: [2028, 1, 29], by: [-1, 0, 0], to: [2027, 1, 28] },
                { tag: "leap day less four years", from: [2028, 1, 29], by: [-4, 0, 0], to: [2024, 1, 29] },
                { tag: "January less a month", from: [2027, 0, 31], by: [0, -1, 0], to: [2026, 11, 31] },
                { tag: "31 January on a month", from: [2027, 0, 31], by: [0, 1, 0], to: [2027, 1, 28] },
                { tag: "a day on over the month", from: [2027, 2, 31], by: [0, 0, 1], to: [2027, 3, 1] },
                { tag: "a week back", from: [2027, 2, 3], by: [0, 0, -7], to: [2027, 1, 24] },
                { tag: "nothing", from: [2027, 2, 31], by: [0, 0, 0], to: [2027, 2, 31] },
                { tag: "a skipped midnight", from: [2018, 11, 3], by: [0, -1, 0], to: [2018, 10, 3] }
            ]
        }

        function test_shiftedDay(row) {
            const start = new Date(row.from[0], row.from[1], row.from[2], 15, 30)
            const shifted = DateUtils.shiftedDay(start, row.by[0], row.by[1], row.by[2])
            compare([shifted.getFullYear(), shifted.getMonth(), shifted.getDate()], row.to)
            compare(shifted.getMinutes(), 0)
            verify(shifted.getHours() <= 1, "the day's first hour")
        }

        // The presets of the date range popups, by their index; another index gives today.
        function test_rangePresetStart() {
            const today = new Date(2027, 2, 31)
            const starts = [0, 1, 2, 3, 4, 5, -1].map(index => {
                const day = DateUtils.rangePresetStart(index, today)
                return [day.getFullYear(), day.getMonth(), day.getDate()]
            })
            compare(starts, [[2027, 2, 31], [2027, 2, 24], [2027, 1, 28], [2027, 0, 31], [2026, 2, 31], [2027, 2, 31],
                             [2027, 2, 31]])
        }
    }
}
