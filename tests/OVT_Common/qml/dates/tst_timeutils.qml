import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    OVTTestCase {
        name: "TimeUtils"

        function test_short_data() {
            return [
                { tag: "zero", ms: 0, text: "00:00" },
                { tag: "minutes and seconds", ms: 83000, text: "01:23" },
                { tag: "hours in front", ms: 3723000, text: "01:02:03" },
                { tag: "last second of a day", ms: 86399999, text: "23:59:59" },
                { tag: "a whole day wraps", ms: 86400000, text: "00:00" },
                { tag: "nothing rounded", ms: 59999, text: "00:59" },
                { tag: "fraction dropped", ms: 1999.9, text: "00:01" },
                { tag: "before the epoch", ms: -1, text: "23:59:59" },
                { tag: "largest instant", ms: 8.64e15, text: "00:00" },
                { tag: "beyond the largest instant", ms: 8.64e15 + 1, text: "NaN:NaN" },
                { tag: "NaN", ms: NaN, text: "NaN:NaN" },
                { tag: "undefined", ms: undefined, text: "NaN:NaN" },
                { tag: "a text", ms: "83000", text: "NaN:NaN" }
            ]
        }

        function test_short(row) {
            compare(TimeUtils.millisecondsToTimeString(row.ms), row.text)
        }

        function test_long_data() {
            return [
                { tag: "below a half", ms: 1234.4, text: "00:01.234" },
                { tag: "a half rounds up", ms: 1234.5, text: "00:01.235" },
                { tag: "into the next second", ms: 999.5, text: "00:01.000" },
                { tag: "into the next minute", ms: 59999.5, text: "01:00.000" },
                { tag: "leading zeros", ms: 7, text: "00:00.007" },
                { tag: "two digits", ms: 45, text: "00:00.045" },
                { tag: "hours", ms: 3723004, text: "01:02:03.004" },
                { tag: "minus two", ms: -2, text: "23:59:59.999" },
                { tag: "minus one is zero", ms: -1, text: "00:00.000" },
                { tag: "NaN", ms: NaN, text: "NaN:NaN.NaN" },
                { tag: "an object", ms: {}, text: "NaN:NaN.NaN" }
            ]
        }

        function test_long(row) {
            compare(TimeUtils.millisecondsToTimeLongString(row.ms), row.text)
        }

        function test_seconds_data() {
            return [
                { tag: "long, a half second", s: 2.5, long: true, text: "00:02.500" },
                { tag: "long, an hour", s: 3600, long: true, text: "01:00:00.000" },
                { tag: "long, a quarter", s: 75.25, long: true, text: "01:15.250" },
                { tag: "short, just under an hour", s: 3599.9, long: false, text: "59:59" },
                { tag: "short, a quarter", s: 75.25, long: false, text: "01:15" },
                { tag: "short, a day and an hour", s: 90000, long: false, text: "01:00:00" },
                { tag: "short, undefined", s: undefined, long: false, text: "NaN:NaN" }
            ]
        }

        function test_seconds(row) {
            const text = row.long ? TimeUtils.secondsToTimeLongString(row.s) : TimeUtils.secondsToTimeString(row.s)
            compare(text, row.text)
        }

        // Durations, not times of day: the local time zone plays no part.
        function test_localZoneIgnored() {
            const offsetHours = new Date(2024, 0, 1).getTimezoneOffset() / 60
            compare(TimeUtils.millisecondsToTimeString(3600000), "01:00:00", "zone offset " + offsetHours)
            compare(TimeUtils.millisecondsToTimeLongString(0), "00:00.000")
        }
    }
}
