import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A host as the document table's buttons are: the aggregated export only for more than one document.
    Component {
        id: hostComponent
        Item {
            property color colorOn: ovtGS.menuItemColorOn
            property alias popup: inner
            property int selectedDocuments: 0
            property int exports: 0
            anchors.fill: parent
            ExportDocumentsPopup {
                id: inner
                nDocuments: parent.selectedDocuments
                showAggregatedOption: parent.selectedDocuments > 1
                onMakeExport: parent.exports++
            }
        }
    }

    Component {
        id: counterComponent
        ClickCounter {}
    }

    OVTTestCase {
        name: "ExportDocumentsPopup"

        // The sections are made at the first showing; `built` makes them for a look before.
        function part(popup, name) {
            popup.built = true
            return findChild(popup.contentItem, name)
        }

        // The columns place their choices when the window next lays them out.
        function waitForLayout(popup) {
            for (const name of ["contentColumn", "formatColumn"]) {
                const column = part(popup, name)
                tryVerify(() => {
                    const shown = []
                    for (let i = 0; i < column.children.length; ++i) {
                        if (column.children[i].visible)
                            shown.push(column.children[i])
                    }
                    return column.height === shown.length * 70 - 20
                           && shown.every((choice, i) => choice.y === i * 70)
                }, 5000, name + " laid out")
            }
        }

        function openPopup(host) {
            testClock.take()
            host.popup.open()
            testClock.advance(400)
            verify(host.popup.opened)
            waitForLayout(host.popup)
            testClock.advance(400)
            compare(host.popup.height, host.popup.targetHeight)
        }

        function click(popup, name) {
            waitForLayout(popup)
            const item = part(popup, name)
            verify(item.visible, name + " is shown")
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function flags(popup) {
            return [popup._results, popup._data, popup._aggregated, popup._csv, popup._tsv, popup._pdf]
        }

        // Exactly one content and one format, PDF only with "Results" and offered only then.
        function checkInvariants(popup) {
            compare([popup._results, popup._data, popup._aggregated].filter(f => f).length, 1)
            compare([popup._csv, popup._tsv, popup._pdf].filter(f => f).length, 1)
            verify(!popup._pdf || popup._results)
            compare(part(popup, "radioPdfButton").visible, popup._results)
        }

        // Nothing of the sections is made before the first opening, which still takes their height.
        function test_sectionsMadeAtFirstOpening() {
            const host = createTemporaryObject(hostComponent, window)
            const popup = host.popup
            compare(findChild(popup.contentItem, "topBar"), null)
            compare(popup.myContentHeight, 0)
            testClock.take()
            popup.open()
            verify(findChild(popup.contentItem, "topBar"))
            // Laid out at once, so that the opening animation reads the full height.
            const atOpening = popup.targetHeight
            verify(popup.myContentHeight > 0)
            testClock.advance(400)
            waitForLayout(popup)
            testClock.advance(400)
            compare(popup.targetHeight, atOpening)
            compare(popup.height, atOpening)
        }

        function test_firstOpening() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            const popup = host.popup
            compare(flags(popup), [true, false, false, true, false, false])
            verify(part(popup, "radioPdfButton").visible)
            verify(!part(popup, "exportAggregated").visible)
            compare(popup.width, 900)
            compare(popup.height, popup.targetHeight)
            compare(part(popup, "content").opacity, 1)
            const title = part(popup, "title")
            compare(title.index, 4)
            compare(title.text, "Export Documents")
            compareColor(findChild(part(popup, "exportResults"), "label").color, "white")
        }

        function test_choicesKeepOneContentAndOneFormat_data() {
            return [
                { tag: "PDF, then Results and Data", clicks: ["radioPdfButton", "exportData"],
                  flags: [false, true, false, true, false, false] },
                { tag: "PDF, Results and Data, Results", clicks: ["radioPdfButton", "exportData", "exportResults"],
                  flags: [true, false, false, true, false, false] },
                { tag: "TSV kept through the contents", clicks: ["radioTsvButton", "exportData", "exportAggregated",
                                                                 "exportResults"],
                  flags: [true, false, false, false, true, false] },
                { tag: "PDF, then Aggregated", clicks: ["radioPdfButton", "exportAggregated"],
                  flags: [false, false, true, true, false, false] },
                { tag: "formats one at a time", clicks: ["radioTsvButton", "radioPdfButton", "radioCsvButton"],
                  flags: [true, false, false, true, false, false] }
            ]
        }

        function test_choicesKeepOneContentAndOneFormat(row) {
            const host = createTemporaryObject(hostComponent, window, { selectedDocuments: 3 })
            openPopup(host)
            for (const name of row.clicks) {
                keyboardActive = true
                click(host.popup, name)
                compare(keyboardActive, false)
                checkInvariants(host.popup)
            }
            compare(flags(host.popup), row.flags)
        }

        function test_reopeningShowsTheLastChoices() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            click(host.popup, "exportData")
            click(host.popup, "radioTsvButton")
            host.popup.close()
            testClock.advance(400)
            verify(!host.popup.visible)
            compare(host.popup.height, 50)
            openPopup(host)
            compare(flags(host.popup), [false, true, false, false, true, false])
            verify(!part(host.popup, "radioPdfButton").visible)
        }

        function test_exportEmitsAndStaysOpen() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            // The frame around the button, then the button itself: one emission per click.
            const area = part(host.popup, "exportArea")
            mouseMove(area, 8, 8)
            mouseClick(area, 8, 8)
            compare(host.exports, 1)
            click(host.popup, "exportButton")
            compare(host.exports, 2)
            verify(host.popup.opened)
        }

        function test_setOption_data() {
            return [
                { tag: "0", index: 0, formats: [true, false, false] },
                { tag: "1", index: 1, formats: [false, true, false] },
                { tag: "2", index: 2, formats: [false, false, true] },
                { tag: "3 leaves none", index: 3, formats: [false, false, false] }
            ]
        }

        function test_setOption(row) {
            const host = createTemporaryObject(hostComponent, window)
            host.popup._tsv = true
            host.popup.setOption(row.index)
            compare([host.popup._csv, host.popup._tsv, host.popup._pdf], row.formats)
            compare(host.popup._results, true)
        }

        function test_selectionCounter_data() {
            return [
                { tag: "documents", studies: 0, documents: 3, text: "SELECTED DOCUMENTS: 3" },
                // Four spaces follow the studies whenever they are shown.
                { tag: "studies", studies: 2, documents: 0, text: "SELECTED STUDIES: 2    " },
                { tag: "both", studies: 2, documents: 3, text: "SELECTED STUDIES: 2    SELECTED DOCUMENTS: 3" },
                { tag: "none", studies: 0, documents: 0, text: "" }
            ]
        }

        function test_selectionCounter(row) {
            const host = createTemporaryObject(hostComponent, window)
            host.popup.nDocuments = row.documents
            host.popup.nStudies = row.studies
            compare(part(host.popup, "selectionCounter").text, row.text)
        }

        function test_aggregatedOnlyWithMoreThanOneDocument() {
            const host = createTemporaryObject(hostComponent, window, { selectedDocuments: 1 })
            openPopup(host)
            verify(!part(host.popup, "exportAggregated").visible)
            host.selectedDocuments = 2
            verify(part(host.popup, "exportAggregated").visible)
        }

        // A host that stops offering the aggregated export while it is chosen gets "Results" back, so a
        // one-document export never takes the aggregated road.
        function test_hidingTheChosenAggregatedChoiceFallsBackToResults() {
            const host = createTemporaryObject(hostComponent, window, { selectedDocuments: 4 })
            openPopup(host)
            click(host.popup, "radioTsvButton")
            click(host.popup, "exportAggregated")
            compare(host.popup._aggregated, true)
            host.selectedDocuments = 1
            compare(flags(host.popup), [true, false, false, false, true, false])
            checkInvariants(host.popup)
            // Closed, the same holds.
            host.selectedDocuments = 3
            click(host.popup, "exportAggregated")
            host.popup.close()
            testClock.advance(400)
            host.selectedDocuments = 0
            compare(host.popup._aggregated, false)
            compare(host.popup._results, true)
        }

        function test_openingAnimation() {
            const host = createTemporaryObject(hostComponent, window)
            const popup = host.popup
            const content = part(popup, "content")
            testClock.take()
            popup.open()
            testClock.advance(48)
            verify(popup.width > 50 && popup.width < 900, "width " + popup.width)
            compare(popup.height, 50)
            testClock.advance(64)
            compare(popup.width, 900)
            verify(popup.height < popup.targetHeight)
            compare(content.opacity, 0)
            testClock.advance(96)
            compare(popup.height, popup.targetHeight)
            testClock.advance(112)
            compare(content.opacity, 1)
        }

        function test_contentChangeResizes() {
            const host = createTemporaryObject(hostComponent, window, { selectedDocuments: 1 })
            const popup = host.popup
            const content = part(popup, "content")
            openPopup(host)
            const tall = popup.height
            // "Results and Data" hides PDF: both columns hold two choices.
            click(popup, "exportData")
            tryCompare(content, "opacity", 0)
            verify(popup.targetHeight < tall)
            console.log("DBG", popup.height, popup.targetHeight, testClock.taken, popup.dbgResizing, popup.myContentHeight)
            testClock.advance(16)
            console.log("DBG", popup.height, popup.targetHeight, testClock.taken, popup.dbgResizing, popup.myContentHeight)
            testClock.advance(96)
            compare(popup.height, popup.targetHeight)
            testClock.advance(64)
            compare(content.opacity, 1)
            // The aggregated choice makes the left column taller again.
            host.selectedDocuments = 2
            tryCompare(content, "opacity", 0)
            testClock.advance(176)
            compare(popup.height, tall)
            compare(content.opacity, 1)
        }

        function test_tabWalksTheGroupsInOrder() {
            const host = createTemporaryObject(hostComponent, window)
            const popup = host.popup
            enableKeyboardNavigation = true
            openPopup(host)
            // The close button takes the focus 10 ms after the opening.
            verify(part(popup, "cancelButtonS").activeFocus)
            keyboardActive = true
            const order = ["exportResults", "exportData", "radioCsvButton", "radioTsvButton", "radioPdfButton",
                           "exportRect", "cancelButtonS"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                verify(part(popup, name).activeFocus, name)
            }
            keyClick(Qt.Key_Backtab)
            verify(part(popup, "exportRect").activeFocus)
            compare(keyboardActive, true)
            compare(part(popup, "exportRect").border.width, 3)
        }

        function test_keysChooseAndExport_data() {
            return [{ tag: "Space", key: Qt.Key_Space }, { tag: "Enter", key: Qt.Key_Enter },
                    { tag: "Return", key: Qt.Key_Return }]
        }

        function test_keysChooseAndExport(row) {
            const host = createTemporaryObject(hostComponent, window)
            const popup = host.popup
            enableKeyboardNavigation = true
            openPopup(host)
            keyboardActive = true
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(part(popup, "exportData").activeFocus)
            keyClick(row.key)
            compare(popup._data, true)
            waitForLayout(popup)
            // PDF hidden: from TSV the next group is the export frame.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(part(popup, "radioTsvButton").activeFocus)
            keyClick(row.key)
            compare(popup._tsv, true)
            keyClick(Qt.Key_Tab)
            verify(part(popup, "exportRect").activeFocus)
            keyClick(row.key)
            compare(host.exports, 1)
            verify(popup.opened)
        }

        function test_keysWithoutNavigation() {
            const host = createTemporaryObject(hostComponent, window)
            const popup = host.popup
            openPopup(host)
            const data = part(popup, "exportData")
            data.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(data.activeFocus)
            keyClick(Qt.Key_Space)
            compare(popup._results, true)
            compare(keyboardActive, false)
        }

        // While it fades out, a click where its export button stood reaches the view and exports nothing.
        function test_aClickWhileItClosesStartsNoExport() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            const button = part(host.popup, "exportButton")
            const spot = host.mapFromItem(button, button.width / 2, button.height / 2)
            const under = createTemporaryObject(counterComponent, host, { x: spot.x - 30, y: spot.y - 15 })
            host.popup.close()
            testClock.advance(30)
            verify(host.popup.visible, "still closing")
            mouseClick(under)
            compare(under.clicks, 1)
            compare(host.exports, 0)
            testClock.advance(400)
            verify(!host.popup.visible)
        }

        function test_escapeCloses() {
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            openPopup(host)
            compare(focusManager.groupStack.length, 1)
            keyClick(Qt.Key_Escape)
            testClock.advance(400)
            verify(!host.popup.visible)
            compare(focusManager.groupStack.length, 0)
        }
    }
}
