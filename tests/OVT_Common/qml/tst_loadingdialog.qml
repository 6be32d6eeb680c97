import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: loadingComponent
        LoadingDialog {
            displayedText: "Converting the video"
        }
    }

    Component {
        id: determinateComponent
        DeterminateLoadingDialog {}
    }

    Component {
        id: dotsComponent
        RoundProgressBar {
            x: 100
            y: 100
        }
    }

    OVTTestCase {
        name: "LoadingDialog"

        function make(props) {
            testClock.take()
            const dialog = createTemporaryObject(loadingComponent, window, props || {})
            dialog.show()
            tryVerify(() => dialog.visible)
            return dialog
        }

        function part(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        function test_look() {
            const dialog = make()
            compare([dialog.width, dialog.height], [400, 120])
            compare([dialog.minimumWidth, dialog.maximumWidth, dialog.minimumHeight, dialog.maximumHeight],
                    [400, 400, 120, 120])
            compare(dialog.modality, Qt.WindowModal)
            verify(dialog.flags & Qt.Dialog)
            compare(part(dialog, "text").text, "Converting the video")
            compareColor(part(dialog, "text").color, "blue")
            const bar = part(dialog, "progressBar")
            verify(bar.indeterminate)
            compare([bar.from, bar.to, bar.value], [0, 100, 0])
            compare(bar.width, part(dialog, "panel").width)
            compare(part(dialog, "panel").radius, 3)
            const icon = part(dialog, "programIcon")
            compare([icon.width, icon.height], [30, 30])
            compare(icon.sourceSize, Qt.size(60, 60))
            compare(part(dialog, "abortButton").visible, false)
            compare(part(dialog, "estimationTimeText").visible, false)
        }

        // The remaining time: whole seconds, hours not taken modulo a day; shown within a second.
        function test_timeText_data() {
            return [
                { tag: "2 minutes 5 seconds", estimate: 125000, text: "- 02:05" },
                { tag: "1 hour 2 minutes 5 seconds", estimate: 3725000, text: "- 1:02:05" },
                { tag: "under a second", estimate: 999, text: "- 00:00" },
                { tag: "25 hours 3 minutes 4 seconds", estimate: 90184000, text: "- 25:03:04" },
                { tag: "fractions dropped", estimate: 59999.9, text: "- 00:59" },
                { tag: "below zero", estimate: -5000, text: "- 00:00" }
            ]
        }

        function test_timeText(row) {
            const dialog = make({ canBeAborted: true })
            dialog.init()
            testClock.advance(300)
            dialog.setProgress(40, row.estimate)
            compare(dialog.indeterminate, false)
            compare(dialog.value, 40)
            compare(dialog.timestring, row.text.substring(2))
            compare(part(dialog, "estimationTimeText").text, "", "shown at the next tick")
            testClock.advance(720)
            compare(part(dialog, "estimationTimeText").text, row.text)
            compare(part(dialog, "estimationTimeText").visible, true)
        }

        function test_withoutInitNothingShows() {
            const dialog = make({ canBeAborted: true })
            dialog.setProgress(10, 125000)
            testClock.advance(3000)
            compare(part(dialog, "estimationTimeText").text, "")
            compare(dialog.timestring, "02:05")
        }

        function test_initDoesNotMakeItBusyAgain() {
            const dialog = make()
            dialog.setProgress(50, 1000)
            dialog.init()
            compare(dialog.value, 0)
            compare(dialog.timestring, "")
            compare(dialog.indeterminate, false)
        }

        // Switched while hidden: the offscreen platform warns about size limits changed on a shown window.
        function test_cancelSwitch() {
            const dialog = createTemporaryObject(loadingComponent, window)
            dialog.canBeAborted = true
            compare(dialog.height, 150)
            compare([dialog.minimumHeight, dialog.maximumHeight], [150, 150])
            compare(part(dialog, "abortButton").visible, true)
            compare(part(dialog, "abortButton").text, "Cancel")
            compare(part(dialog, "estimationTimeText").visible, true)
            dialog.canBeAborted = false
            compare(dialog.height, 120)
            compare(part(dialog, "abortButton").visible, false)
        }

        function test_cancel() {
            const dialog = make({ canBeAborted: true })
            let aborts = 0
            dialog.onAbort.connect(() => aborts++)
            tryVerify(() => part(dialog, "abortButton").width > 0)
            mouseClick(part(dialog, "abortButton"))
            compare(aborts, 1)
            compare(dialog.visible, true)
        }

        function test_closeProgressDialog() {
            const dialog = make({ canBeAborted: true })
            dialog.init()
            dialog.setProgress(70, 125000)
            testClock.advance(1020)
            compare(part(dialog, "estimationTimeText").text, "- 02:05")
            dialog.closeProgressDialog()
            compare(dialog.visible, false)
            compare([dialog.value, dialog.timestring, part(dialog, "estimationTimeText").text], [0, "", ""])
            compare(findChild(dialog, "elapsedTimeTimer").running, false)
        }

        function test_determinate() {
            const dialog = createTemporaryObject(determinateComponent, window)
            dialog.show()
            tryVerify(() => dialog.visible)
            compare([dialog.width, dialog.height, dialog.maximumWidth, dialog.minimumHeight], [400, 120, 400, 120])
            verify(dialog.flags & Qt.FramelessWindowHint)
            compare(dialog.modality, Qt.WindowModal)
            const bar = findChild(dialog.contentItem, "pb1")
            compare([bar.from, bar.to, bar.value], [0, 1, 0])
            dialog.setMaximum(20)
            dialog.setValue(5)
            dialog.setLabelText("Copying files")
            compare([bar.to, bar.value, bar.position], [20, 5, 0.25])
            const text = findChild(dialog.contentItem, "text")
            compare(text.text, "Copying files")
            compare(text.font.pixelSize, 12)
            compare(findChild(dialog.contentItem, "programIcon").width, 60)
            verify(Math.abs(bar.x + bar.width / 2 - findChild(dialog.contentItem, "panel").width / 2) <= 0.5)
            dialog.close()
            compare(dialog.visible, false)
        }

        function test_roundProgressBar_data() {
            return [
                { tag: "no pages", pages: 0, current: 0, width: 10, filled: [] },
                { tag: "three pages", pages: 3, current: 1, width: 70, filled: [1] },
                { tag: "beyond the pages", pages: 3, current: 3, width: 70, filled: [] },
                { tag: "more than fits", pages: 6, current: 5, width: 130, filled: [5] }
            ]
        }

        function test_roundProgressBar(row) {
            const dots = createTemporaryObject(dotsComponent, window, { pageNumber: row.pages, currentPage: row.current })
            compare([dots.width, dots.height], [90, 10])
            const rowItem = findChild(dots, "dots")
            tryCompare(rowItem, "width", row.width)
            const filled = []
            for (let i = 0; i < row.pages; ++i) {
                const dot = findChild(dots, "dot" + i)
                compare([dot.width, dot.radius, dot.border.width], [10, 5, 2])
                if (Qt.colorEqual(dot.color, "darkgray"))
                    filled.push(i)
            }
            compare(filled, row.filled)
        }
    }
}
