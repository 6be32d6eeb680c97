import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The date presets of the two date range popups (the Studies tab's and the DICOM browser's) from the
// program's resources, on a day the test fixes: each preset clicked as a user does, at month ends and
// leap days, steps back whole calendar months and years and never lands in the month after.
StudyViewsWindow {
    id: window

    StudyViewsCase {
        name: "DateRangePresets"

        readonly property var popups: ["DateRangeFilterPopup.qml", "DicomDateRangePopup.qml"]

        function dayText(date) {
            return Qt.formatDate(date, "yyyy-MM-dd")
        }

        // Today, then the first day of "today", "last week", "last month", "last 2 month", "last year",
        // and the end of every preset (tomorrow).
        function test_presetsOnTheDay_data() {
            return [
                { tag: "31 March", today: [2027, 2, 31], end: "2027-04-01",
                  starts: ["2027-03-31", "2027-03-24", "2027-02-28", "2027-01-31", "2026-03-31"] },
                { tag: "31 May", today: [2027, 4, 31], end: "2027-06-01",
                  starts: ["2027-05-31", "2027-05-24", "2027-04-30", "2027-03-31", "2026-05-31"] },
                { tag: "29 February of a leap year", today: [2028, 1, 29], end: "2028-03-01",
                  starts: ["2028-02-29", "2028-02-22", "2028-01-29", "2027-12-29", "2027-02-28"] },
                { tag: "29 March of a leap year", today: [2028, 2, 29], end: "2028-03-30",
                  starts: ["2028-03-29", "2028-03-22", "2028-02-29", "2028-01-29", "2027-03-29"] },
                { tag: "30 April, two months back in February", today: [2027, 3, 30], end: "2027-05-01",
                  starts: ["2027-04-30", "2027-04-23", "2027-03-30", "2027-02-28", "2026-04-30"] },
                { tag: "31 December", today: [2027, 11, 31], end: "2028-01-01",
                  starts: ["2027-12-31", "2027-12-24", "2027-11-30", "2027-10-31", "2026-12-31"] },
                { tag: "1 March, a week back in February", today: [2027, 2, 1], end: "2027-03-02",
                  starts: ["2027-03-01", "2027-02-22", "2027-02-01", "2027-01-01", "2026-03-01"] },
                { tag: "15 January, back over the year", today: [2027, 0, 15], end: "2027-01-16",
                  starts: ["2027-01-15", "2027-01-08", "2026-12-15", "2026-11-15", "2026-01-15"] }
            ]
        }

        function test_presetsOnTheDay(row) {
            for (const file of popups) {
                const popup = make(file, { today: () => new Date(row.today[0], row.today[1], row.today[2]) })
                popup.open()
                waitForOpened(popup)
                const from = part(popup.contentItem, "datePickerFrom")
                const to = part(popup.contentItem, "datePickerTo")
                // The first opening: one year back to tomorrow.
                compare([dayText(from.selectedDate), dayText(to.selectedDate)], [row.starts[4], row.end],
                        file + " at its first opening")
                for (let index = 4; index >= 0; --index) {
                    const preset = part(popup.contentItem, "range" + index)
                    tryVerify(() => preset.width > 0 && preset.mapToItem(null, 0, 0).x > 0, 5000, "range" + index)
                    pressButton(preset)
                    compare([dayText(from.selectedDate), dayText(to.selectedDate)], [row.starts[index], row.end],
                            file + " preset " + index)
                    compare([dayText(popup._lastDateFrom), dayText(popup._lastDateTo)], [row.starts[index], row.end])
                }
                popup.close()
                waitForClosed(popup)
            }
        }
    }
}
