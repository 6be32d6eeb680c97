import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: dialogComponent
        OVTDialogWithProgressBar {
            displayedText: "Saving study"
        }
    }

    // A button of the view under the dialog: one where the dialog stands, one beside it.
    Component {
        id: countingButtonComponent
        Rectangle {
            property int clicks: 0
            width: 60
            height: 30
            color: "grey"
            MouseArea {
                anchors.fill: parent
                onClicked: parent.clicks++
            }
        }
    }

    Component {
        id: viewButtonComponent
        ButtonSet02 {
            x: 100
            y: 600
        }
    }

    OVTTestCase {
        name: "OVTDialogWithProgressBar"

        // The panel is made at the first showing; `built` makes it for a look before.
        function part(dialog, name) {
            dialog.built = true
            return findChild(dialog.contentItem, name)
        }

        function make(props) {
            testClock.take()
            return createTemporaryObject(dialogComponent, window, props || {})
        }

        function show(dialog) {
            dialog.open()
            testClock.advance(400)
            verify(dialog.opened)
        }

        function test_heights_data() {
            return [
                { tag: "busy", canBeAborted: false, height: 120, panel: 70 },
                { tag: "can be cancelled", canBeAborted: true, height: 180, panel: 130 }
            ]
        }

        function test_heights(row) {
            const dialog = make({ canBeAborted: row.canBeAborted })
            show(dialog)
            compare(dialog.parent, overlayOVTDialog)
            compare([dialog.width, dialog.height], [420, row.height])
            compare(dialog.x, Math.round((window.width - 420) / 2))
            compare(dialog.y, 0)
            compare([dialog.topPadding, dialog.bottomPadding, dialog.leftPadding, dialog.rightPadding], [15, 15, 30, 30])
            const panel = part(dialog, "panel")
            compare([panel.x, panel.y, panel.width, panel.height], [10, 10, 340, row.panel])
            compare(panel.radius, 3)
            compare(part(dialog, "cancelButton").visible, row.canBeAborted)
            compare(part(dialog, "remaining").visible, row.canBeAborted)
            compare(dialog.modal, true)
            compare(dialog.background.radius, 4)
            compareColor(dialog.background.color, Qt.rgba(0.92, 0.92, 0.92, 1))
            compareColor(dialog.background.border.color, Qt.rgba(0.56, 0.56, 0.56, 1))
        }

        function test_content() {
            const dialog = make({ canBeAborted: true })
            show(dialog)
            const panel = part(dialog, "panel")
            const icon = part(dialog, "programIcon")
            compare([icon.x, icon.y, icon.width, icon.height], [0, 0, 60, 60])
            compare(icon.sourceSize, Qt.size(120, 120))
            compare(icon.source, "qrc:/OVT_Common/images/ovt-icon.png")
            const label = part(dialog, "label")
            compare(label.text, "Saving study")
            compare(label.y, 30)
            // Centred on whole pixels.
            fuzzyCompare(label.x + label.width / 2, panel.width / 2, 0.5)
            compare(label.font.pixelSize, 12)
            compareColor(label.color, "blue")
            const bar = part(dialog, "bar")
            compare(bar.y, label.y + label.height + 10)
            fuzzyCompare(bar.x + bar.width / 2, panel.width / 2, 0.5)
            compare([bar.from, bar.to, bar.value, bar.indeterminate], [0, 100, 0, true])
            const remaining = part(dialog, "remaining")
            compare(remaining.x + remaining.width, bar.x + bar.width)
            compare(remaining.y, bar.y + bar.height)
            compareColor(remaining.color, "#555555")
            const cancel = part(dialog, "cancelButton")
            compare(cancel.text, "Cancel")
            compare(cancel.x + cancel.width, panel.width)
            compare(cancel.y + cancel.height, panel.height)
        }

        // The estimate in whole seconds, "h:mm:ss" from an hour up, shown after the next tick.
        function test_remainingTime_data() {
            return [
                { tag: "an hour and more", ms: 3725900, text: "1:02:05" },
                { tag: "under a minute", ms: 59900, text: "00:59" },
                { tag: "minutes", ms: 754000, text: "12:34" },
                { tag: "nothing left", ms: 0, text: "00:00" },
                { tag: "more than a day", ms: 90000000, text: "25:00:00" },
                { tag: "an estimate below zero", ms: -1500, text: "00:00" }
            ]
        }

        function test_remainingTime(row) {
            const dialog = make({ canBeAborted: true })
            dialog.init()
            show(dialog)
            dialog.setProgress(50, row.ms)
            compare(dialog.value, 50)
            compare(dialog.indeterminateProgressBar, false)
            compare(part(dialog, "bar").indeterminate, false)
            compare(dialog.timestring, row.text)
            const remaining = part(dialog, "remaining")
            testClock.advance(1000 - testClock.elapsed % 1000 - 1)
            compare(remaining.text, "")
            testClock.advance(1)
            compare(remaining.text, "- " + row.text)
        }

        function test_noRemainingTimeWithoutInit() {
            const dialog = make({ canBeAborted: true })
            show(dialog)
            dialog.setProgress(10, 5000)
            testClock.advance(3000)
            compare(part(dialog, "remaining").text, "")
            dialog.updateRemainingString()
            compare(part(dialog, "remaining").text, "- 00:05")
        }

        function test_busyDialogShowsNoTime() {
            const dialog = make()
            dialog.init()
            show(dialog)
            dialog.setProgress(50, 5000)
            testClock.advance(1000)
            compare(dialog.height, 120)
            compare(part(dialog, "remaining").visible, false)
            compare(part(dialog, "cancelButton").visible, false)
        }

        function test_initAndCloseClearTheTime() {
            const dialog = make({ canBeAborted: true })
            dialog.init()
            show(dialog)
            dialog.setProgress(40, 65000)
            testClock.advance(1000)
            compare(part(dialog, "remaining").text, "- 01:05")
            dialog.init()
            compare(dialog.value, 0)
            compare(dialog.timestring, "")
            compare(part(dialog, "remaining").text, "")
            compare(dialog.indeterminateProgressBar, false)
            dialog.setProgress(60, 5000)
            dialog.closeProgressDialog()
            compare(dialog.value, 0)
            compare(dialog.timestring, "")
            compare(part(dialog, "remaining").text, "")
            compare(dialog.indeterminateProgressBar, false)
            testClock.advance(400)
            compare(dialog.visible, false)
            // The timer is stopped: a new estimate shows nothing until init() again.
            dialog.setProgress(10, 5000)
            testClock.advance(2000)
            compare(part(dialog, "remaining").text, "")
        }

        // Nothing of the panel is made before the first showing; what was set before shows then.
        function test_panelMadeAtFirstShowing() {
            const dialog = make({ indeterminateProgressBar: false, canBeAborted: true })
            dialog.setTo(4)
            dialog.setValue(9)
            dialog.setLabelText("Exporting 3 studies")
            compare(findChild(dialog.contentItem, "panel"), null)
            compare(findChild(dialog.contentItem, "bar"), null)
            compare(dialog.value, 4)
            show(dialog)
            const bar = findChild(dialog.contentItem, "bar")
            compare([bar.to, bar.value], [4, 4])
            compare(findChild(dialog.contentItem, "label").text, "Exporting 3 studies")
            verify(findChild(dialog.contentItem, "cancelButton").visible)
            compare(findChild(dialog.contentItem, "panel").width, dialog.availableWidth - 20)
        }

        function test_labelText() {
            const dialog = make()
            dialog.displayedText = "Importing studies"
            compare(part(dialog, "label").text, "Importing studies")
            dialog.setLabelText("Saving study 2/5")
            compare(part(dialog, "label").text, "Saving study 2/5")
            dialog.displayedText = "Other"
            compare(part(dialog, "label").text, "Saving study 2/5")
        }

        function test_counting() {
            const dialog = make({ indeterminateProgressBar: false })
            show(dialog)
            dialog.setTo(5)
            dialog.setValue(2)
            const bar = part(dialog, "bar")
            compare([bar.from, bar.to, bar.value], [0, 5, 2])
            fuzzyCompare(bar.position, 0.4, 1e-9)
        }

        // The frame fades in, then the content; out in the reverse order. The window may close as
        // soon as the exit starts.
        function test_transitions() {
            const dialog = make()
            const frame = dialog.background, content = part(dialog, "content")
            dialog.open()
            compare(mainItem.enableClose, false)
            testClock.advance(100)
            verify(frame.opacity > 0 && frame.opacity < 1)
            compare(content.opacity, 0)
            testClock.advance(200)
            compare(frame.opacity, 1)
            verify(content.opacity > 0 && content.opacity < 1)
            testClock.advance(100)
            compare(content.opacity, 1)
            dialog.close()
            compare(mainItem.enableClose, true)
            testClock.advance(100)
            verify(content.opacity > 0 && content.opacity < 1)
            compare(frame.opacity, 1)
            testClock.advance(200)
            compare(content.opacity, 0)
            verify(frame.opacity > 0 && frame.opacity < 1)
            compare(dialog.visible, true)
            testClock.advance(100)
            compare(dialog.visible, false)
        }

        // While the dialog is up a click reaches nothing below it; from its close on, through its
        // 0.4 s exit, every click reaches what it is made on, on the dialog's place too. Shown again,
        // it holds clicks again.
        function test_clicksPassWhileItFadesOut() {
            const dialog = make()
            const under = createTemporaryObject(countingButtonComponent, window,
                                                { x: Math.round(window.width / 2) - 30, y: 40 })
            const beside = createTemporaryObject(countingButtonComponent, window, { x: 20, y: 500 })
            for (let round = 0; round < 2; ++round) {
                show(dialog)
                mouseClick(under)
                mouseClick(beside)
                compare([under.clicks, beside.clicks], [round, round])
                dialog.close()
                testClock.advance(100)
                verify(dialog.visible)
                mouseClick(under)
                mouseClick(beside)
                compare([under.clicks, beside.clicks], [round + 1, round + 1])
                testClock.advance(400)
                verify(!dialog.visible)
            }
        }

        function test_neverClosesByItself() {
            const dialog = make({ canBeAborted: true })
            show(dialog)
            keyClick(Qt.Key_Escape)
            mouseClick(window, 5, 700)
            testClock.advance(400)
            compare(dialog.visible, true)
        }

        // Cancel only reports; the view closes the dialog when the operation has stopped.
        function test_cancelClick() {
            const dialog = make({ canBeAborted: true })
            let aborts = 0
            dialog.onAbort.connect(function() { aborts++ })
            show(dialog)
            keyboardActive = true
            mouseClick(part(dialog, "cancelButton"))
            compare(aborts, 1)
            compare(keyboardActive, false)
            testClock.advance(400)
            compare(dialog.visible, true)
        }

        function test_cancelByKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        function test_cancelByKeys(row) {
            const viewButton = createTemporaryObject(viewButtonComponent, window)
            const dialog = make({ canBeAborted: true })
            let aborts = 0
            dialog.onAbort.connect(function() { aborts++ })
            enableKeyboardNavigation = true
            focusManager.groups = [viewButton]
            keyboardActive = true
            show(dialog)
            const cancel = part(dialog, "cancelButton")
            verify(cancel.activeFocus)
            verify(findChild(cancel, "focusOutline").visible)
            keyClick(row.key)
            compare(aborts, 1)
            compare(keyboardActive, true)
            compare(dialog.visible, true)
            dialog.closeProgressDialog()
            compare(focusManager.groups, [viewButton])
            verify(viewButton.activeFocus)
        }

        function test_withoutNavigationNoGroupsArePushed() {
            const dialog = make({ canBeAborted: true })
            show(dialog)
            compare(focusManager.groupStack.length, 0)
            dialog.close()
            compare(focusManager.groupStack.length, 0)
        }
    }
}
