import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The record popup from the program's resources, driving an editor that notes its calls: the order of
// the calls of view, edit, add, save, close and delete, a refused save and a refused delete, the
// buttons of each mode, the bottom strip's text and links, the navigation, the opening and closing
// transitions and the keyboard.
TestMainWindow {
    id: window

    // What the popup's host gives: its table, whose list the popup refreshes after a deletion, and the
    // filters of the Studies tab.
    property var filtered: []
    readonly property QtObject tableEntities: QtObject {
        readonly property QtObject model: QtObject {
            property int refreshes: 0
            function refresh() {
                ++refreshes
            }
        }
    }

    function filterStudies(item) {
        filtered.push("studies " + item.objectName)
    }

    function filterDocuments(item) {
        filtered.push("documents " + item.objectName)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: counterComponent
        ClickCounter {}
    }

    ArchiveViewsCase {
        name: "ModuleManager"

        function cleanup() {
            window.filtered = []
            window.tableEntities.model.refreshes = 0
        }

        function makePopup(properties) {
            const mm = make("ModuleManager.qml", Object.assign({ moduleSource: Qt.resolvedUrl("support/FakeModule.qml") },
                                                                properties || {}))
            verify(mm.module, "the editor is loaded when the popup is made")
            mm.module.popup = mm
            return mm
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function opened(mm) {
            tryCompare(mm, "opened", true)
            return mm
        }

        function closed(mm) {
            tryCompare(mm, "visible", false)
            return mm
        }

        // A top-bar or bottom-strip button, once the popup shows it where it belongs.
        function press(mm, name) {
            const button = part(mm, name)
            tryVerify(() => button.visible && button.width > 0)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.hovered)
            mouseClick(button, button.width / 2, button.height / 2)
        }

        function shown(mm) {
            const names = ["previousButton", "nextButton", "positionText", "passwordButton", "editButton", "saveButton",
                           "closeButton", "deleteButton", "relationText"]
            return names.filter(name => {
                let item = part(mm, name)
                while (item && item !== mm.contentItem) {
                    if (!item.visible)
                        return false
                    item = item.parent
                }
                return true
            })
        }

        function test_aNewPopup() {
            const mm = makePopup()
            compare(mm.mode, -1)
            compare([mm.viewMode, mm.editMode, mm.addMode, mm.galleryMode], [0, 1, 2, 3])
            compare(mm.title, "title is not set")
            compare(part(mm, "title").text, "title is not set")
            compare([mm.targetWidth, mm.targetHeight, mm.modelCount, mm.idx], [900, 600, -1, 0])
            compareColor(mm.backColor, ovtGS.bgDimColorDark)
            verify(mm.modal)
            compare(mm.visible, false)
            compare(mm.module.calls, [])
            // View and edit of no record do nothing.
            mm.view(-1)
            mm.edit(-2)
            mm.view(undefined)
            compare(mm.mode, -1)
            compare(mm.visible, false)
            compare(mm.module.calls, [])
        }

        // Each operation's steps in the order of the popup, seen by the editor.
        function test_callOrder_data() {
            return [
                { tag: "view", run: mm => mm.view(5), mode: 0, enabled: false, calls: [
                    "load 5 mode=0 title=Thing - View modified=false enabled=true open=false", "modified=true",
                    "modified=false", "fieldEnabled=false"] },
                { tag: "edit", run: mm => mm.edit(5), mode: 1, enabled: true, calls: [
                    "load 5 mode=1 title=Thing - Edit modified=false enabled=false open=false", "modified=true",
                    "modified=false", "fieldEnabled=true"] },
                { tag: "add", run: mm => mm.add(), mode: 2, enabled: true, calls: [
                    "newId mode=2 title=Thing - Add modified=false enabled=false open=false", "modified=true",
                    "modified=false", "fieldEnabled=true"] }
            ]
        }

        function test_callOrder(row) {
            const mm = makePopup()
            // Opposite of what the operation writes, so that the write shows.
            mm.module.fieldEnabled = !row.enabled
            mm.module.calls = []
            row.run(mm)
            compare(mm.module.calls, row.calls)
            compare(mm.mode, row.mode)
            compare(mm.visible, true)
            opened(mm)
            compare(mm.width, 900)
            compare(mm.height, 600)
        }

        function test_viewToEditKeepsTheRecord() {
            const mm = makePopup()
            mm.view(5)
            opened(mm)
            mm.module.calls = []
            press(mm, "editButton")
            compare(mm.module.calls, ["fieldEnabled=true"])
            compare(mm.mode, 1)
            compare(mm.title, "Thing - Edit")
        }

        // Save in add mode: the check, the store, the stored record again in view mode, then saveEvent.
        function test_saveShowsTheStoredRecord() {
            const mm = makePopup()
            const saved = spy(mm, "saveEvent")
            mm.saveEvent.connect(() => mm.module.calls.push("saveEvent"))
            mm.add()
            opened(mm)
            mm.module.modified = true
            mm.module.calls = []
            press(mm, "saveButton")
            compare(mm.module.calls, [
                "validate mode=2 title=Thing - Add modified=true enabled=true open=true",
                "save mode=2 title=Thing - Add modified=true enabled=true open=true",
                "load 7 mode=0 title=Thing - View modified=true enabled=true open=true",
                "modified=false", "fieldEnabled=false", "saveEvent"])
            compare(saved.count, 1)
            compare(mm.mode, 0)
            compare(mm.visible, true)
            verify(part(mm, "saveButton").activeFocus, "the button took the focus")
        }

        // A failed check or store stops the save: the popup stays in its mode with the entered values
        // and its badge, the editor's messages in errorList, no reload and no saveEvent.
        function test_aFailedSaveStaysInItsMode_data() {
            return [
                { tag: "check in add mode", start: mm => mm.add(), mode: 2, validates: false, saves: true,
                  calls: ["validate"], errors: ["THING IS WRONG"] },
                { tag: "store in add mode", start: mm => mm.add(), mode: 2, validates: true, saves: false,
                  calls: ["validate", "save"], errors: ["Thing module > ERROR while saving"] },
                { tag: "check in edit mode", start: mm => mm.edit(5), mode: 1, validates: false, saves: true,
                  calls: ["validate"], errors: ["THING IS WRONG"] },
                { tag: "store in edit mode", start: mm => mm.edit(5), mode: 1, validates: true, saves: false,
                  calls: ["validate", "save"], errors: ["Thing module > ERROR while saving"] }
            ]
        }

        function test_aFailedSaveStaysInItsMode(row) {
            const mm = makePopup()
            const saved = spy(mm, "saveEvent")
            row.start(mm)
            opened(mm)
            const title = mm.title
            mm.module.validates = row.validates
            mm.module.saves = row.saves
            mm.module.modified = true
            mm.module.calls = []
            press(mm, "saveButton")
            compare(mm.module.calls.map(call => call.split(" ")[0]), row.calls)
            compare(mm.module.errorList, row.errors)
            compare(saved.count, 0)
            compare(mm.mode, row.mode)
            compare(mm.title, title)
            compare(mm.visible, true)
            compare(mm.module.fieldEnabled, true)
            verify(part(part(mm, "saveButton"), "badge").visible, "the Save badge stays")
        }

        // Close: view mode closes, an edit goes back to the stored record in view mode, add mode closes;
        // once closed the editor is cleared and not modified.
        function test_close_data() {
            return [
                { tag: "view", start: mm => mm.view(5), calls: [], closes: true },
                { tag: "edit", start: mm => mm.edit(5), calls: ["clearFlags", "load", "modified=false", "fieldEnabled=false"],
                  closes: false },
                { tag: "add", start: mm => mm.add(), calls: [], closes: true }
            ]
        }

        function test_close(row) {
            const mm = makePopup()
            row.start(mm)
            opened(mm)
            mm.module.modified = true
            mm.module.calls = []
            press(mm, "closeButton")
            if (row.closes) {
                closed(mm)
                compare(mm.module.calls.map(call => call.split(" ")[0]), ["clear", "modified=false"])
                compare(mm.module.modified, false)
            } else {
                compare(mm.module.calls.map(call => call.split(" ")[0]), row.calls)
                compare(mm.mode, 0)
                compare(mm.title, "Thing - View")
                compare(mm.visible, true)
            }
        }

        // Escape and a press on the dimmed window close the popup in any mode, the edits dropped.
        function test_escapeAndAPressOutsideClose_data() {
            return [
                { tag: "escape in add mode", start: mm => mm.add(), escape: true },
                { tag: "escape in edit mode", start: mm => mm.edit(5), escape: true },
                { tag: "press outside in view mode", start: mm => mm.view(5), escape: false }
            ]
        }

        function test_escapeAndAPressOutsideClose(row) {
            const mm = makePopup()
            row.start(mm)
            opened(mm)
            mm.module.calls = []
            if (row.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(mainItem, 20, 20)
            closed(mm)
            compare(mm.module.calls.map(call => call.split(" ")[0]), ["clear", "modified=true", "modified=false"])
        }

        function test_deleteRemovesClosesAndRefreshes() {
            const mm = makePopup()
            mm.edit(5)
            opened(mm)
            mm.module.erasable = true
            mm.module.calls = []
            press(mm, "deleteButton")
            compare(mm.module.calls.slice(0, 2).map(call => call.split(" ")[0]), ["fieldEnabled=false", "remove"])
            compare(window.tableEntities.model.refreshes, 1)
            closed(mm)
            compare(mm.module.calls.slice(2).map(call => call.split(" ")[0]), ["clear", "modified=true", "modified=false"])
        }

        // A record the archive does not delete stays shown in edit mode with the editor's error, and the
        // host's list is not refreshed as if it were gone.
        function test_aRefusedDeleteKeepsThePopupOpen() {
            const mm = makePopup()
            mm.edit(5)
            opened(mm)
            mm.module.erasable = true
            mm.module.removes = false
            mm.module.calls = []
            press(mm, "deleteButton")
            compare(mm.module.calls.map(call => call.split(" ")[0]), ["fieldEnabled=false", "remove", "fieldEnabled=true"])
            compare(window.tableEntities.model.refreshes, 0)
            compare(mm.visible, true)
            compare(mm.mode, 1)
            compare(mm.module.id, 5)
            const dialog = part(mm, "deleteFailedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The record was not deleted from the archive.\nThing ERROR while removing")
        }

        // The buttons of each mode, with and without the write permission.
        function test_buttonsOfEachMode_data() {
            return [
                { tag: "view", start: mm => mm.view(5), write: true,
                  shown: ["previousButton", "nextButton", "positionText", "editButton", "closeButton", "relationText"] },
                { tag: "view, read only", start: mm => mm.view(5), write: false,
                  shown: ["previousButton", "nextButton", "positionText", "closeButton", "relationText"] },
                { tag: "edit, erasable", start: mm => mm.edit(5), write: true, erasable: true,
                  shown: ["saveButton", "closeButton", "deleteButton"] },
                { tag: "edit, with a password", start: mm => mm.edit(5), write: true, password: true,
                  shown: ["passwordButton", "saveButton", "closeButton", "relationText"] },
                { tag: "edit, read only", start: mm => mm.edit(5), write: false, password: true,
                  shown: ["closeButton", "relationText"] },
                { tag: "add", start: mm => mm.add(), write: true, password: true, shown: ["saveButton", "closeButton"] },
                { tag: "add, read only", start: mm => mm.add(), write: false, shown: ["closeButton"] }
            ]
        }

        function test_buttonsOfEachMode(row) {
            if (!row.write) {
                archiveTest.logOut()
                verify(archiveTest.logInOperator(4) > 0)
            }
            const mm = makePopup()
            compare(mm.canWrite, row.write)
            mm.module.erasable = !!row.erasable
            mm.module.hasPassword = !!row.password
            row.start(mm)
            opened(mm)
            compare(shown(mm), row.shown)
            if (row.password && row.write && mm.isEditMode()) {
                mm.module.calls = []
                press(mm, "passwordButton")
                compare(mm.module.calls.map(call => call.split(" ")[0]), ["openPasswordPopup"])
            }
        }

        // Operator records: administrators change any, every operator his own; the other editors
        // follow the archive write permission.
        function test_whoMayWrite_data() {
            return [
                { tag: "administrator, another operator", permissions: 15, own: false, write: true },
                { tag: "writer, another operator", permissions: 14, own: false, write: false },
                { tag: "writer, himself", permissions: 14, own: true, write: true },
                { tag: "read only, himself", permissions: 4, own: true, write: true },
                { tag: "read only, another operator", permissions: 4, own: false, write: false }
            ]
        }

        function test_whoMayWrite(row) {
            archiveTest.logOut()
            const me = archiveTest.logInOperator(row.permissions)
            verify(me > 0)
            const other = archiveTest.addOperator("someone.else", "Password#1", 15)
            const mm = makePopup({ moduleSource: Qt.resolvedUrl("support/operator/OperatorModule.qml") })
            verify(mm.editsOperators)
            mm.view(row.own ? me : other)
            opened(mm)
            compare(mm.canWrite, row.write)
            compare(part(mm, "editButton").visible, row.write)
            // The same operator with another kind of record: the write permission alone.
            const plain = makePopup()
            compare(plain.canWrite, row.permissions >= 8)
        }

        function test_topBarLook() {
            const mm = makePopup({ modelCount: 4, idx: 0 })
            mm.view(5)
            opened(mm)
            const names = ["previousButton", "nextButton", "passwordButton", "editButton", "saveButton", "closeButton",
                           "deleteButton"]
            const icons = ["previous.png", "next.png", "padlock.png", "edit.png", "save.png", "cancel.png", "trash.png"]
            const tips = ["Go to previous thing", "Go to next thing", "Change Password", "Edit", "Save", "Close", "Delete"]
            for (let i = 0; i < names.length; ++i) {
                const button = part(mm, names[i])
                compare(button.imageSource, "qrc:/OVT_Common/images/" + icons[i], names[i])
                compare(button.tooltipText, tips[i], names[i])
                compare([button.width, button.height, button.radius], [ovtGS.archiveTopButtonDim, ovtGS.archiveTopButtonDim,
                                                                        ovtGS.archiveTopButtonRadius], names[i])
                compare(button.margin, 4, names[i])
            }
            const save = part(mm, "saveButton")
            compare([save.badgeValue, save.badgeTextSize], ["*", 16])
            compareColor(save.badgeColor, "red")
            const topBar = part(mm, "topBar")
            compare(topBar.height, ovtGS.scTopHeight)
            compareColor(topBar.color, ovtGS.scTopColor)
            const strip = part(mm, "bottomStrip")
            compare(strip.height, ovtGS.scBottomHeight)
            compareColor(strip.color, ovtGS.scBottomColor)
            const relation = part(mm, "relationText")
            compare([relation.font.pixelSize, relation.font.bold, relation.textFormat], [11, true, Text.RichText])
            compareColor(relation.color, "#999")
            const position = part(mm, "positionText")
            compare(position.font.pixelSize, 13)
            compareColor(position.color, "#777")
            compare(part(mm, "moduleLoader").anchors.margins, 10)
        }

        // Previous and next are for the host, enabled inside the list, with the position text.
        function test_navigation_data() {
            return [
                { tag: "first", idx: 0, count: 3, previous: false, next: true, text: "1 / 3" },
                { tag: "middle", idx: 1, count: 3, previous: true, next: true, text: "2 / 3" },
                { tag: "last", idx: 2, count: 3, previous: true, next: false, text: "3 / 3" },
                { tag: "alone", idx: 0, count: 1, previous: false, next: false, text: "1 / 1" }
            ]
        }

        function test_navigation(row) {
            const mm = makePopup({ modelCount: row.count, idx: row.idx })
            const previous = spy(mm, "previousEvent")
            const next = spy(mm, "nextEvent")
            mm.view(5)
            opened(mm)
            compare(part(mm, "previousButton").enabled, row.previous)
            compare(part(mm, "nextButton").enabled, row.next)
            compare(part(mm, "positionText").text, row.text)
            if (row.previous)
                press(mm, "previousButton")
            if (row.next)
                press(mm, "nextButton")
            compare(previous.count, row.previous ? 1 : 0)
            compare(next.count, row.next ? 1 : 0)
        }

        // "<p>" + prefix + " " + studies + separator + documents + "</p>", as the editor reports.
        function test_bottomStripText_data() {
            const nbsp = "\u00A0\u00A0\u00A0\u00A0\u00A0"
            return [
                { tag: "view, no studies", start: mm => mm.view(5), studies: 0, documents: -1, erasable: true,
                  text: "<p> LINKED STUDIES: 0" + nbsp + "</p>", shown: true },
                { tag: "view, both", start: mm => mm.view(5), studies: 2, documents: 5, erasable: false,
                  text: "<p> LINKED STUDIES: <a href=\"fStudies\">2</a>" + nbsp + "LINKED DOCUMENTS: <a href=\"fDocuments\">5</a></p>",
                  shown: true },
                { tag: "edit, three studies", start: mm => mm.edit(5), studies: 3, documents: -1, erasable: false,
                  text: "<p>CANNOT BE DELETED BECAUSE THERE ARE  LINKED STUDIES: <a href=\"fStudies\">3</a>" + nbsp + "</p>",
                  shown: true },
                { tag: "edit, documents only", start: mm => mm.edit(5), studies: -1, documents: 4, erasable: false,
                  text: "<p>CANNOT BE DELETED BECAUSE THERE ARE  LINKED DOCUMENTS: <a href=\"fDocuments\">4</a></p>",
                  shown: true },
                { tag: "edit, neither", start: mm => mm.edit(5), studies: -1, documents: -1, erasable: false,
                  text: "<p>CANNOT BE DELETED BECAUSE THERE ARE  </p>", shown: true },
                { tag: "view, documents 0", start: mm => mm.view(5), studies: -1, documents: 0, erasable: true,
                  text: "<p> LINKED DOCUMENTS: 0</p>", shown: true },
                { tag: "edit, erasable", start: mm => mm.edit(5), studies: 0, documents: 0, erasable: true,
                  shown: false },
                { tag: "add", start: mm => mm.add(), studies: -1, documents: -1, erasable: false, shown: false }
            ]
        }

        function test_bottomStripText(row) {
            const mm = makePopup()
            mm.module.relatedStudies = row.studies
            mm.module.relatedDocuments = row.documents
            mm.module.erasable = row.erasable
            row.start(mm)
            opened(mm)
            const relation = part(mm, "relationText")
            compare(relation.visible, row.shown)
            compare(part(mm, "deleteButton").visible, mm.isEditMode() && row.erasable)
            if (row.text !== undefined)
                compare(relation.text, row.text)
        }

        // The point of the text at which a link of that target lies.
        function linkPoint(text, target) {
            for (let x = 0; x < text.width; x += 2) {
                if (text.linkAt(x, text.height / 2) === target)
                    return Qt.point(x + 1, text.height / 2)
            }
            fail("no link " + target + " in " + text.text)
        }

        // A click on a count hands the editor's record to the host's filter of that kind and closes.
        function test_linksHandTheRecordToTheHost_data() {
            return [
                { tag: "studies", target: "fStudies", filtered: ["studies thingRecord"] },
                { tag: "documents", target: "fDocuments", filtered: ["documents thingRecord"] }
            ]
        }

        function test_linksHandTheRecordToTheHost(row) {
            const mm = makePopup()
            mm.module.relatedStudies = 2
            mm.module.relatedDocuments = 5
            mm.view(5)
            opened(mm)
            const relation = part(mm, "relationText")
            const point = linkPoint(relation, row.target)
            mouseMove(relation, point.x, point.y)
            mouseClick(relation, point.x, point.y)
            compare(window.filtered, row.filtered)
            closed(mm)
        }

        // Opening grows from the zoomed size to the target and fades the content in; closing fades it
        // out and shrinks; the editor is cleared only when the closing has ended.
        function test_transitions() {
            const mm = makePopup()
            ovtGS.popupEnterOpacityAniTime = 100
            testClock.take()
            mm.view(5)
            testClock.advance(16)
            verify(mm.width < 900 && mm.width >= 900 * ovtGS.popupEnterAniZoom, "growing: " + mm.width)
            compare(part(mm, "content").opacity, 0)
            testClock.advance(ovtGS.popupEnterWidthAniTime)
            compare(mm.width, 900)
            compare(mm.height, 600)
            verify(part(mm, "content").opacity < 1)
            testClock.advance(ovtGS.popupEnterOpacityAniTime + 16)
            compare(part(mm, "content").opacity, 1)
            verify(mm.opened)
            mm.module.calls = []
            mm.close()
            testClock.advance(ovtGS.popupExitOpacityAniTime + 16)
            compare(part(mm, "content").opacity, 0)
            compare(mm.module.calls, [])
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            compare(mm.width, 900 * ovtGS.popupEnterAniZoom)
            tryCompare(mm, "visible", false)
            compare(mm.module.calls.map(call => call.split(" ")[0]), ["clear", "modified=true", "modified=false"])
            compare(mm.mode, 0, "the mode keeps its last value")
        }

        // From the close on, while the popup fades out, a click where it stood and one beside it reach the
        // view below; shown again, it is modal again: a press beside it closes it and reaches nothing.
        function test_clicksPassWhileItCloses() {
            const mm = makePopup()
            const under = createTemporaryObject(counterComponent, window, { x: window.width / 2 - 30, y: window.height / 2 - 15 })
            const beside = createTemporaryObject(counterComponent, window, { x: 20, y: 20 })
            testClock.take()
            mm.view(5)
            tryVerify(() => {
                testClock.advance(50)
                return mm.opened
            })
            press(mm, "closeButton")
            testClock.advance(100)
            verify(mm.visible, "still closing")
            mouseClick(under)
            mouseClick(beside)
            compare([under.clicks, beside.clicks], [1, 1])
            testClock.advance(200)
            verify(!mm.visible)
            mm.view(5)
            tryVerify(() => {
                testClock.advance(50)
                return mm.opened
            })
            verify(mm.modal)
            mouseClick(beside)
            testClock.advance(300)
            verify(!mm.visible)
            compare(beside.clicks, 1)
        }

        // The groups: previous, next, Change Password, Edit, Save, Close, the editor's, Delete; pushed
        // while shown with the navigation on, and Tab skips what the mode hides.
        function test_focusGroupsAndTab() {
            const mm = makePopup({ modelCount: 3, idx: 1 })
            compare(mm.focusGroups, [part(mm, "previousButton"), part(mm, "nextButton"), part(mm, "passwordButton"),
                                     part(mm, "editButton"), part(mm, "saveButton"), part(mm, "closeButton"),
                                     mm.module.field, part(mm, "deleteButton")])
            enableKeyboardNavigation = true
            testClock.take()
            mm.view(5)
            compare(focusManager.groupStack.length, 1)
            compare(focusManager.groups, mm.focusGroups)
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            verify(part(mm, "previousButton").activeFocus)
            // The keyboard mode on, as the first Tab would turn it on: the focus starts at the first group.
            keyboardActive = true
            verify(part(mm, "previousButton").activeFocus)
            const order = ["nextButton", "editButton", "closeButton", "previousButton"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                verify(part(mm, name).activeFocus, name)
            }
            keyClick(Qt.Key_Backtab)
            verify(part(mm, "closeButton").activeFocus)
            // Space presses Close in view mode.
            keyClick(Qt.Key_Space)
            testClock.advance(ovtGS.popupExitOpacityAniTime + ovtGS.popupEnterWidthAniTime + 64)
            closed(mm)
            compare(focusManager.groupStack.length, 0)
        }

        function test_tabInEditModeReachesTheEditorAndDelete() {
            const mm = makePopup()
            mm.module.erasable = true
            enableKeyboardNavigation = true
            testClock.take()
            mm.edit(5)
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            verify(part(mm, "saveButton").activeFocus)
            keyboardActive = true
            keyClick(Qt.Key_Tab)
            verify(part(mm, "closeButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(mm.module.field, "field").activeFocus, "the editor's field")
            keyClick(Qt.Key_Tab)
            verify(part(mm, "deleteButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(mm, "saveButton").activeFocus)
        }

        // Without the navigation the focus manager's stack stays as it was, and the editor's first field
        // takes the keys.
        function test_noNavigationLeavesTheFocusManager() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            compare(focusManager.groupStack.length, 0)
            verify(part(mm.module.field, "field").activeFocus)
            mm.close()
            closed(mm)
            compare(focusManager.groupStack.length, 0)
        }
    }
}
