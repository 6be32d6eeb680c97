import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A view with a button of its own and one dialog declared in it.
    Component {
        id: viewComponent
        Item {
            property alias dialog: inner
            property alias viewButton: button
            anchors.fill: parent
            ButtonSet02 {
                id: button
                x: 100
                y: 600
            }
            OVTDialog {
                id: inner
                text: "Save the changes?"
            }
        }
    }

    OVTTestCase {
        name: "OVTDialog"

        readonly property var buttonNames: ["discardButton", "moreButton", "addNewButton", "cancelButton", "okButton",
                                            "saveButton"]

        function button(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        function show(dialog) {
            dialog.open()
            testClock.advance(200)
            verify(dialog.opened)
        }

        function makeView(props) {
            testClock.take()
            const view = createTemporaryObject(viewComponent, window)
            for (const name in props || {})
                view.dialog[name] = props[name]
            return view
        }

        // The dialog's signals in order, with the dialog's and the window's state at each.
        function record(dialog) {
            const events = []
            for (const name of ["buttonPressed", "ok", "cancel", "addnew", "discard", "save", "no", "yes", "rejected",
                                "accepted"]) {
                dialog[name].connect(function() {
                    events.push({ name: name, visible: dialog.visible, enableClose: mainItem.enableClose })
                })
            }
            return events
        }

        function test_frame() {
            const view = makeView()
            const dialog = view.dialog
            show(dialog)
            compare(dialog.width, 420)
            compare(dialog.x, Math.round((window.width - 420) / 2))
            compare(dialog.y, 0)
            compare([dialog.topPadding, dialog.bottomPadding, dialog.leftPadding, dialog.rightPadding], [15, 15, 30, 30])
            compare(dialog.height, 30 + findChild(dialog.contentItem, "content").implicitHeight)
            compare(dialog.modal, true)
            compareColor(dialog.background.color, Qt.rgba(0.92, 0.92, 0.92, 1))
            compareColor(dialog.background.border.color, Qt.rgba(0.56, 0.56, 0.56, 1))
            compare(dialog.background.border.width, 1)
            compare(dialog.enter.animations[0].duration, 200)
            const message = findChild(dialog.contentItem, "message")
            compare(message.text, "Save the changes?")
            compare(message.font.pixelSize, 13)
            compare(message.font.weight, Font.DemiBold)
            compare(message.wrapMode, Text.WordWrap)
            compare(message.x, 70)
            compare(message.width, 360 - 70)
            const icon = findChild(dialog.contentItem, "icon")
            compare([icon.width, icon.height, icon.radius], [50, 50, 0])
            compare(icon.borderOn, false)
            compare(icon.tooltipEnabled, false)
            compareColor(icon.backLight, "#888")
            mouseMove(icon, 25, 25)
            compareColor(icon.backLight, "#888")
        }

        // Shown buttons by flags, always left to right in the one order.
        function test_buttonsByFlag_data() {
            return [
                { tag: "no flags", flags: [], shown: ["okButton"] },
                { tag: "Cancel and OK", flags: ["buttonNo", "buttonYes"], shown: ["cancelButton", "okButton"] },
                { tag: "OK, Cancel, Add new", flags: ["buttonYes", "buttonNo", "buttonAddNew"],
                  shown: ["addNewButton", "cancelButton", "okButton"] },
                { tag: "Discard, Cancel, Save", flags: ["buttonDiscard", "buttonNo", "buttonSave"],
                  shown: ["discardButton", "cancelButton", "saveButton"] },
                { tag: "Save alone has no OK", flags: ["buttonSave"], shown: ["saveButton"] },
                { tag: "all", flags: ["buttonSave", "buttonYes", "buttonNo", "buttonAddNew", "buttonDiscard"],
                  shown: ["discardButton", "addNewButton", "cancelButton", "okButton", "saveButton"] }
            ]
        }

        function test_buttonsByFlag(row) {
            const view = makeView()
            const dialog = view.dialog
            dialog.standardButtons = row.flags.reduce((all, flag) => all | ovtGS[flag], 0)
            show(dialog)
            const shown = buttonNames.filter((name) => button(dialog, name).visible)
            compare(shown, row.shown)
            // Left to right, each 25 px wide, the last at the right edge, once the row is laid out.
            const xs = () => shown.map((name) => button(dialog, name).x)
            tryVerify(() => xs().every((x, i) => i === 0 || x > xs()[i - 1])
                      && xs()[shown.length - 1] === dialog.availableWidth - 25, 5000, "order: " + xs())
            for (const name of shown)
                compare([button(dialog, name).width, button(dialog, name).height], [25, 25])
        }

        function test_discardLinesUpUnderTheMessage() {
            const view = makeView({ standardButtons: 0x800000 | 0x010000 })
            show(view.dialog)
            const discard = button(view.dialog, "discardButton")
            tryCompare(discard, "x", 70)
            compare(findChild(view.dialog.contentItem, "discardSpacer").width, 60)
        }

        function test_buttonLook_data() {
            return [
                { tag: "Discard", name: "discardButton", image: "discard.png", tip: "Discard", flag: 0x800000 },
                { tag: "Add new", name: "addNewButton", image: "new.png", tip: "Add new", flag: 0x100000 },
                { tag: "Cancel", name: "cancelButton", image: "cancel.png", tip: "Cancel", flag: 0x010000 },
                { tag: "OK", name: "okButton", image: "ok.png", tip: "OK", flag: 0x004000 },
                { tag: "Save", name: "saveButton", image: "save.png", tip: "Save", flag: 0x000800 }
            ]
        }

        function test_buttonLook(row) {
            const view = makeView({ standardButtons: row.flag })
            show(view.dialog)
            const b = button(view.dialog, row.name)
            compare(b.imageSource, "qrc:/OVT_Common/images/" + row.image)
            compare(b.tooltipText, row.tip)
            compare(b.margin, 2)
            compare(b.darkBackground, false)
            compareColor(b.backLight, "#888")
            mouseMove(b, 12, 12)
            compareColor(b.backLight, "#444")
        }

        function test_clickOrder_data() {
            return [
                { tag: "OK", flag: 0x004000, name: "okButton", signals: ["buttonPressed", "ok", "yes", "accepted"] },
                { tag: "Cancel", flag: 0x010000, name: "cancelButton",
                  signals: ["buttonPressed", "cancel", "no", "rejected"] },
                { tag: "Add new", flag: 0x100000, name: "addNewButton", signals: ["buttonPressed", "addnew"] },
                { tag: "Discard", flag: 0x800000, name: "discardButton", signals: ["buttonPressed", "discard"] },
                { tag: "Save", flag: 0x000800, name: "saveButton", signals: ["buttonPressed", "save"] }
            ]
        }

        // The dialog is hidden and the window may close again before a button's own signals.
        function test_clickOrder(row) {
            const view = makeView({ standardButtons: row.flag })
            const dialog = view.dialog
            const events = record(dialog)
            show(dialog)
            compare(mainItem.enableClose, false)
            mouseClick(button(dialog, row.name))
            compare(events.map((e) => e.name), row.signals)
            for (const e of events) {
                compare(e.visible, false, e.name)
                compare(e.enableClose, true, e.name)
            }
            compare(dialog.visible, false)
            compare(mainItem.enableClose, true)
        }

        function test_handlerMayOpenTheDialogAgain() {
            const view = makeView({ standardButtons: 0x004000 })
            const dialog = view.dialog
            dialog.yes.connect(function() { dialog.open() })
            show(dialog)
            mouseClick(button(dialog, "okButton"))
            testClock.advance(200)
            compare(dialog.visible, true)
            compare(mainItem.enableClose, false)
        }

        function test_neverClosesByItself() {
            const view = makeView()
            const dialog = view.dialog
            show(dialog)
            keyClick(Qt.Key_Escape)
            mouseClick(window, 5, 700)
            compare(dialog.visible, true)
            dialog.close()
            compare(dialog.visible, false)
            compare(mainItem.enableClose, true)
        }

        function test_texts() {
            const view = makeView()
            const dialog = view.dialog
            const fresh = createTemporaryObject(Qt.createComponent("qrc:/OVT_Common/qml/OVTCommon/Dialogs/OVTDialog.qml"),
                                                view)
            compare(fresh.text, "description/text not set")
            fresh.description = "Nothing to show"
            compare(fresh.text, "Nothing to show")
            fresh.setText("Done")
            fresh.description = "Other"
            compare(fresh.text, "Done")
            fresh.title = "Error"
            compare(fresh.text, "Done")
        }

        function test_icons_data() {
            return [
                { tag: "no icon", code: "iconNoIcon", image: "settings-64.png" },
                { tag: "information", code: "iconInformation", image: "info.png" },
                { tag: "warning", code: "iconWarning", image: "warning.png" },
                { tag: "critical", code: "iconCritical", image: "cancel.png" },
                { tag: "question", code: "iconQuestion", image: "question.png" }
            ]
        }

        function test_icons(row) {
            const view = makeView()
            const dialog = view.dialog
            dialog.setIcon(ovtGS[row.code])
            compare(dialog.icon, ovtGS[row.code])
            compare(dialog.iconSource, "qrc:/OVT_Common/images/" + row.image)
            show(dialog)
            compare(findChild(dialog.contentItem, "icon").imageSource, dialog.iconSource)
        }

        // Nothing of the content exists until the first showing; then it answers and stays for the
        // next showings, with the height it had.
        function test_contentBuiltAtFirstShowing() {
            const view = makeView({ standardButtons: ovtGS.buttonNo | ovtGS.buttonYes })
            const dialog = view.dialog
            compare(button(dialog, "okButton"), null)
            compare(dialog.focusGroups, [])
            const events = record(dialog)
            show(dialog)
            const ok = button(dialog, "okButton")
            verify(ok)
            const height = dialog.height
            verify(height > 30 + 50, "height " + height)
            mouseClick(ok)
            verify(!dialog.visible)
            compare(events.map((e) => e.name), ["buttonPressed", "ok", "yes", "accepted"])
            show(dialog)
            compare(button(dialog, "okButton"), ok)
            compare(dialog.height, height)
            mouseClick(button(dialog, "cancelButton"))
            verify(!dialog.visible)
            compare(events.map((e) => e.name).slice(4), ["buttonPressed", "cancel", "no", "rejected"])
        }

        function test_detailedText() {
            const view = makeView()
            const dialog = view.dialog
            show(dialog)
            const more = button(dialog, "moreButton")
            compare(more.visible, false)
            const closedHeight = dialog.height
            dialog.detailedText = "The archive holds 3 studies of this patient."
            compare(more.visible, true)
            compare(more.imageSource, "qrc:/OVT_Common/images/MD-Down.png")
            compare(more.tooltipText, "More info")
            compare(findChild(dialog.contentItem, "detailedArea").visible, false)
            mouseClick(more)
            compare(dialog.visible, true)
            compare(dialog.detailedTextVisible, true)
            compare(more.imageSource, "qrc:/OVT_Common/images/MD-Up.png")
            compare(more.tooltipText, "Less info")
            compare(findChild(dialog.contentItem, "detailedLine").visible, true)
            const area = findChild(dialog.contentItem, "detailedArea")
            const text = findChild(dialog.contentItem, "detailedText")
            compare(area.height, text.implicitHeight + 20)
            compare(text.x, 10)
            compare(text.width, area.width - 20)
            tryCompare(dialog, "height", closedHeight + 10 + 1 + 10 + area.height)
            // Closed expanded, it opens expanded.
            dialog.close()
            show(dialog)
            compare(dialog.detailedTextVisible, true)
        }

        function test_detailsFollowTheFlagAlone() {
            const view = makeView({ detailedTextVisible: true })
            show(view.dialog)
            compare(button(view.dialog, "moreButton").visible, false)
            compare(findChild(view.dialog.contentItem, "detailedArea").visible, true)
        }

        function test_longMessageGrowsDownward() {
            const view = makeView()
            const dialog = view.dialog
            show(dialog)
            const shortHeight = dialog.height
            dialog.text = "A message long enough to need several lines in the dialog, ".repeat(6)
            tryVerify(() => dialog.height > shortHeight)
            compare(dialog.width, 420)
            compare(dialog.y, 0)
        }

        // The leftmost visible button takes the focus 10 ms after the dialog shows; the view's focus
        // comes back after it closes.
        function test_keyboardAnswersTheLeftmostButton() {
            const view = makeView({ standardButtons: 0x010000 | 0x004000 })
            const dialog = view.dialog
            const events = record(dialog)
            enableKeyboardNavigation = true
            focusManager.groups = [view.viewButton]
            keyboardActive = true
            verify(view.viewButton.activeFocus)
            show(dialog)
            testClock.advance(10)
            verify(button(dialog, "cancelButton").activeFocus)
            compare(button(dialog, "cancelButton").border.width, 3)
            keyClick(Qt.Key_Tab)
            verify(button(dialog, "okButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(button(dialog, "cancelButton").activeFocus)
            keyClick(Qt.Key_Escape)
            compare(dialog.visible, true)
            keyClick(Qt.Key_Enter)
            compare(events.map((e) => e.name), ["buttonPressed", "cancel", "no", "rejected"])
            compare(focusManager.groups, [view.viewButton])
            verify(view.viewButton.activeFocus)
        }

        function test_withoutNavigationNoGroupsArePushed() {
            const view = makeView()
            const dialog = view.dialog
            focusManager.groups = [view.viewButton]
            show(dialog)
            testClock.advance(10)
            compare(focusManager.groups, [view.viewButton])
            compare(focusManager.groupStack.length, 0)
        }
    }
}
