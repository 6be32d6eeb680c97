import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The studies table from the program's resources over real studies of both plug-ins: its twelve
// columns, the sort by the titles, selection by clicks, check boxes and keys, the opening of a row,
// the study folder on Ctrl+O and the archive screen's one-shot requests.
StudyViewsWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    StudyViewsCase {
        name: "StudiesTable"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            studiesTest.clearOpenedUrls()
            testClock.take()
        }

        // The single study popup the table opened, closed again; false when none was made.
        function studyPopupOpened() {
            const popup = findChild(window, "singleStudyPopup")
            if (!popup)
                return false
            popup.close()
            tryVerify(() => {
                testClock.advance(50)
                return findChild(window, "singleStudyPopup") === null
            }, 20000, "the study popup gone")
            return true
        }

        function table(properties) {
            return laidOut(make("StudiesTable.qml", Object.assign({ x: 10, y: 10, width: 1300, height: 700 },
                                                                  properties || {})))
        }

        // `count` carotid studies without documents, study k created on day k.
        function studies(count) {
            const made = []
            for (let k = 0; k < count; ++k)
                made.push(carotidStudy([]))
            for (let k = 0; k < count; ++k)
                sql("UPDATE studies SET creation_date = '2024-01-" + String(10 + k) + " 10:00:00', modification_date = '2024-01-"
                    + String(10 + k) + " 10:00:00' WHERE id = " + made[k].id)
            studyFilter.refresh()
            return made
        }

        function test_twelveColumns() {
            const made = [carotidStudy([{ type: "IMT", day: 3 }, { type: "Plaque", day: 4 }]), fmdStudy([])]
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(1, 'R1', 'Rest', '2024-01-01', '2024-01-01'), (2, 'R2', 'Stress', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (" + made[0].id + ", 1), (" + made[0].id + ", 2)")
            const studiesTable = table()
            const titles = ["", "Patient Name", "Patient ID", "Study Type", "N° Docs", "Protocols", "Created on",
                            "Created by", "Last modified on", "Last modified by", "Institute Name", "Study ID"]
            const widths = [100, 160, 160, 110, 80, 300, 160, 160, 160, 160, 160, 160]
            for (let c = 0; c < 12; ++c) {
                compare(studiesTable.table.columnWidthProvider(c), widths[c], "width " + c)
                // The titles further right come into sight as the table scrolls.
                if (c === 8) {
                    studiesTable.table.contentX = 1000
                    waitForItemPolished(studiesTable.table)
                }
                if (c > 0)
                    tryCompare(part(headerCell(studiesTable, c), "title"), "text",
                               ovtGS.tableHeaderUpperCase ? titles[c].toUpperCase() : titles[c])
            }
            studiesTable.table.contentX = 0
            waitForItemPolished(studiesTable.table)
            compare(studiesTable.table.columnWidthProvider(12), 0)
            compare(studiesTable.table.contentWidth, widths.reduce((s, w) => s + w, 0) + 40)
            // Newest first, by creation.
            compare(studyFilter.sortColumn, "study_creation_date")
            compare(studyFilter.sortOrder, Qt.DescendingOrder)
            const indicator = part(headerCell(studiesTable, 6), "sortIndicator")
            verify(indicator.visible)
            compare(indicator.source, "qrc:/OVT_Common/images/sort-down.png")
            verify(!part(headerCell(studiesTable, 8), "sortIndicator").visible)
            const fmdRow = studyFilter.get(0).study_id === made[1].id ? 0 : 1
            const carotidRow = 1 - fmdRow
            compare(part(cellAt(studiesTable, carotidRow, 4), "cellText").text, "2")
            compare(part(cellAt(studiesTable, fmdRow, 4), "cellText").text, "")
            compare(part(cellAt(studiesTable, carotidRow, 3), "cellText").text, stringsManager.getFriendlyName("Carotid_Vantor"))
            const chips = part(cellAt(studiesTable, carotidRow, 5), "chips")
            tryVerify(() => chips.children.length === 3)
            const names = []
            for (let i = 0; i < chips.children.length; ++i) {
                if (chips.children[i].text !== undefined) {
                    names.push(chips.children[i].text)
                    compare(chips.children[i].style, ovtGS.protocolFlagStyle)
                }
            }
            compare(names.sort(), ["Rest", "Stress"])
            studiesTable.table.contentX = 1000
            compare(part(cellAt(studiesTable, carotidRow, 11), "cellText").text, studyFilter.get(carotidRow).study_id_ovt)
            compare(studiesTable.table.Accessible.name, "STUDIES TABLE")
        }

        function test_aTitleClickFlipsOrMovesTheSort_data() {
            return [
                { tag: "the sorted column twice", clicks: [6, 6], column: "study_creation_date", order: Qt.DescendingOrder },
                { tag: "the sorted column once", clicks: [6], column: "study_creation_date", order: Qt.AscendingOrder },
                { tag: "another column", clicks: [2], column: "patient_id_ovt", order: Qt.DescendingOrder },
                { tag: "another column, then again", clicks: [4, 4], column: "numdocs", order: Qt.AscendingOrder },
                { tag: "the check box column", clicks: [0], column: "study_creation_date", order: Qt.DescendingOrder }
            ]
        }

        function test_aTitleClickFlipsOrMovesTheSort(data) {
            studies(3)
            const studiesTable = table()
            clickCell(studiesTable, 1, 3)
            compare(studiesTable.selectionCount, 1)
            for (const column of data.clicks) {
                const sortArea = column === 0 ? headerCell(studiesTable, 0) : part(headerCell(studiesTable, column), "sortArea")
                mouseMove(sortArea, sortArea.width / 2 + 10, sortArea.height / 2)
                mouseClick(sortArea, sortArea.width / 2 + 10, sortArea.height / 2)
            }
            compare(studyFilter.sortColumn, data.column)
            compare(studyFilter.sortOrder, data.order)
            if (data.clicks[0] !== 0)
                compare(studiesTable.selectionCount, 0)
        }

        // Check boxes of rows 2 and 5 in single mode select both and turn multi-selection on; a click
        // on row 5's text then deselects it and ends multi-selection with row 2 selected.
        function test_checkBoxesAndClicks() {
            studies(6)
            const studiesTable = table()
            clickCell(studiesTable, 2, 0)
            compare(selectedRows(studiesTable), [2])
            verify(!window.multiSelectionEnabled_studies)
            clickCell(studiesTable, 5, 0)
            compare(selectedRows(studiesTable), [2, 5])
            verify(window.multiSelectionEnabled_studies)
            compare(studiesTable.selectionCount, 2)
            verify(part(cellAt(studiesTable, 5, 0), "rowCheckBox").checked)
            compare(part(headerCell(studiesTable, 0), "headerCheckBox").label, "2/6")
            clickCell(studiesTable, 5, 1)
            compare(selectedRows(studiesTable), [2])
            verify(!window.multiSelectionEnabled_studies)
            compare(studiesTable.currentRow, 5)
            // In single mode a click replaces the selection.
            clickCell(studiesTable, 4, 2)
            compare(selectedRows(studiesTable), [4])
            compare(studiesTable.currentRow, 4)
            // The check box of a selected row in single mode deselects it.
            clickCell(studiesTable, 4, 0)
            compare(selectedRows(studiesTable), [])
        }

        // The two clicks of a double click never act as clicks: one row selected, and doubleClicked
        // once, 100 ms later.
        function test_aDoubleClickOpensOnce() {
            studies(3)
            window.multiSelectionEnabled_studies = true
            const studiesTable = table()
            clickCell(studiesTable, 0, 0)
            clickCell(studiesTable, 2, 0)
            compare(selectedRows(studiesTable), [0, 2])
            const spy = createTemporaryObject(spyComponent, window, { target: studiesTable, signalName: "doubleClicked" })
            doubleClickCell(studiesTable, 1, 3)
            compare(selectedRows(studiesTable), [1])
            verify(!window.multiSelectionEnabled_studies)
            compare(spy.count, 0)
            testClock.advance(90)
            compare(spy.count, 0)
            testClock.advance(20)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            testClock.advance(300)
            compare(spy.count, 1)
            compare(selectedRows(studiesTable), [1])
        }

        function test_aDoubleClickOnTheCheckBoxDoesNothing() {
            studies(2)
            const studiesTable = table()
            const spy = createTemporaryObject(spyComponent, window, { target: studiesTable, signalName: "doubleClicked" })
            doubleClickCell(studiesTable, 1, 0)
            testClock.advance(300)
            compare(spy.count, 0)
            compare(selectedRows(studiesTable), [])
        }

        // Down without a selection takes row 0, Up on row 0 keeps it; the cells' keys step the selection
        // (Ctrl adds), Return opens the row at once.
        function test_keys() {
            studies(4)
            enableKeyboardNavigation = true
            const studiesTable = table()
            focusManager.groups = [studiesTable.table]
            keyboardActive = true
            testClock.advance(20)
            verify(studiesTable.table.activeFocus)
            keyClick(Qt.Key_Up)
            compare(selectedRows(studiesTable), [])
            keyClick(Qt.Key_Down)
            compare(selectedRows(studiesTable), [0])
            tryVerify(() => cellAt(studiesTable, 0, 0).activeFocus)
            keyClick(Qt.Key_Up)
            compare(selectedRows(studiesTable), [0])
            keyClick(Qt.Key_Right)
            tryVerify(() => cellAt(studiesTable, 0, 1).activeFocus)
            keyClick(Qt.Key_Down)
            compare(selectedRows(studiesTable), [1])
            tryVerify(() => cellAt(studiesTable, 1, 1).activeFocus)
            keyClick(Qt.Key_Down, Qt.ControlModifier)
            compare(selectedRows(studiesTable), [1, 2])
            tryVerify(() => cellAt(studiesTable, 2, 1).activeFocus)
            keyClick(Qt.Key_Space, Qt.ControlModifier)
            compare(selectedRows(studiesTable), [1])
            compare(studiesTable.selectionCount, 1)
            const spy = createTemporaryObject(spyComponent, window, { target: studiesTable, signalName: "doubleClicked" })
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            compare(selectedRows(studiesTable), [1])
            compare(part(studiesTable, "frame").border.width, 3)
        }

        function test_theHeaderCheckBox() {
            const empty = table()
            const box = part(headerCell(empty, 0), "headerCheckBox")
            compare(box.label, "0/0")
            click(box)
            compare(empty.selectionCount, 0)
            compare(selectedRows(empty), [])
            empty.destroy()
            studies(3)
            const studiesTable = table()
            const all = part(headerCell(studiesTable, 0), "headerCheckBox")
            click(all)
            compare(selectedRows(studiesTable), [0, 1, 2])
            compare(all.label, "3/3")
            verify(all.full)
            click(all)
            compare(selectedRows(studiesTable), [])
            compare(all.label, "0/3")
            // The count follows the list.
            carotidStudy([])
            studyFilter.refresh()
            tryCompare(all, "label", "0/4")
        }

        function test_ctrlOOpensTheStudyFolder_data() {
            return [
                { tag: "one study", rows: [1], opened: true, log: "Opening the archive folder " },
                { tag: "none", rows: [], opened: false,
                  log: "It is not possible to open the study folder: no study selected." },
                { tag: "two studies", rows: [0, 1], opened: false,
                  log: "It is not possible to open the study folder: more than one study selected" }
            ]
        }

        function test_ctrlOOpensTheStudyFolder(data) {
            const made = studies(2)
            window.multiSelectionEnabled_studies = data.rows.length > 1
            const studiesTable = table()
            for (const row of data.rows)
                clickCell(studiesTable, row, 0)
            compare(selectedRows(studiesTable), data.rows)
            click(cellAt(studiesTable, 0, 2))
            testClock.advance(100)
            // The click on row 0 above changes the selection in single mode; take it back.
            studiesTable.table.selectionModel.clear()
            for (const row of data.rows)
                studiesTable.table.selectRow(row, true)
            const cell = cellAt(studiesTable, 0, 2)
            cell.forceActiveFocus()
            archiveTest.startLog()
            keyClick(Qt.Key_O, Qt.ControlModifier)
            verify(archiveTest.logged(data.log), data.log)
            if (data.opened) {
                const study = made.find(s => s.id === studyFilter.get(1).study_id)
                const urls = studiesTest.openedUrls()
                compare(urls.length, 1)
                verify(urls[0].startsWith("file://"), urls[0])
                verify(urls[0].endsWith("/storage/" + study.id) || urls[0].endsWith("/storage/" + study.id + "/"), urls[0])
            } else {
                compare(studiesTest.openedUrls(), [])
            }
        }

        function test_selectStudy() {
            const made = studies(3)
            const studiesTable = table()
            studiesTable.selectStudy(made[0].id)
            compare(selectedRows(studiesTable), [2])
            compare(studiesTable.currentRow, 2)
            studiesTable.selectStudy(9999)
            compare(selectedRows(studiesTable), [2])
        }

        // A study on a page of the list that is not loaded yet (the table has 1,024 of 1,500 rows) is
        // found and selected there.
        function test_selectStudyPastTheLoadedRows() {
            const made = studies(1)
            studyRows(made[0].id, 1499)
            const studiesTable = table()
            compare([studyFilter.count, studyFilter.rowCount()], [1500, 1024])
            const wanted = archiveTest.rows("SELECT id FROM studies WHERE id_ovt = 'S00200'")[0].id
            studiesTable.selectStudy(wanted)
            compare(selectedRows(studiesTable), [1300])
            compare(studyFilter.get(1300).study_id, wanted)
        }

        // The requests are served on the list read anew: a study modified after the list was last read
        // is the one highlighted, although the list already stood in that order.
        function test_highlightLastSeesTheStudyJustSaved() {
            const made = studies(2)
            studyFilter.sortColumn = "study_modification_date"
            studyFilter.sortOrder = Qt.DescendingOrder
            compare(studyFilter.rowCount(), 2)
            sql("UPDATE studies SET modification_date = '2025-01-01 10:00:00' WHERE id = " + made[0].id)
            window.highlightLast = true
            const studiesTable = table()
            compare(window.highlightLast, false)
            compare(selectedRows(studiesTable), [0])
            compare(studyFilter.get(0).study_id, made[0].id)
            compare(part(headerCell(studiesTable, 8), "sortIndicator").visible, true)
        }

        // In the studies panel the requests wait for the panel's own reading of the list: the highlight
        // and the opened study stand on the rows the panel shows.
        function test_thePanelServesTheRequestsOnItsList_data() {
            return [
                { tag: "highlightLast", highlight: true },
                { tag: "studyOpen", highlight: false }
            ]
        }

        function test_thePanelServesTheRequestsOnItsList(data) {
            const made = studies(3)
            // The list was read in the table's own order before the study was saved.
            studyFilter.sortColumn = "study_creation_date"
            studyFilter.sortOrder = Qt.DescendingOrder
            compare(studyFilter.rowCount(), 3)
            const saved = carotidStudy([])
            sql("UPDATE studies SET creation_date = '2025-01-01 10:00:00', modification_date = '2025-01-01 10:00:00' "
                + "WHERE id = " + saved.id)
            window.highlightLast = data.highlight
            window.studyOpen = !data.highlight
            window.studyToOpen = saved.id
            archiveTest.startLog()
            const panel = make("StudiesPanel.qml", { x: 10, y: 10, width: 1300, height: 700 })
            const studiesTable = laidOut(part(panel, "tableEntities_studies"))
            compare(window.highlightLast, false)
            compare(window.studyOpen, false)
            compare(selectedRows(studiesTable), [0])
            compare(studiesTable.selectionCount, 1)
            compare(studyFilter.rowCount(), 4)
            compare(studyFilter.get(0).study_id, saved.id)
            compare(studyPopupOpened(), !data.highlight)
            verify(!archiveTest.logged("The study to open is not"))
        }

        // A table whose host reads its list later lays out none of the rows the list held before: its
        // first rows are those read anew, each cell made once.
        function test_noRowsLaidOutBeforeTheListIsRead() {
            studies(2)
            compare(studyFilter.rowCount(), 2)
            const studiesTable = make("StudiesTable.qml", { x: 10, y: 10, width: 1300, height: 700, requestsByHost: true })
            waitForItemPolished(studiesTable.table)
            verify(studiesTable.table.bottomRow < 1, "rows laid out: " + studiesTable.table.bottomRow)
            carotidStudy([])
            studiesTable.serveRequests()
            compare(studyFilter.rowCount(), 3)
            verify(cellAt(studiesTable, 2, 1) !== null)
            compare(studiesTable.table.bottomRow, 2)
        }

        function test_studyOpenSelectsTheRow() {
            const made = studies(3)
            window.studyOpen = true
            window.studyToOpen = made[0].id
            archiveTest.startLog()
            const studiesTable = table()
            compare(window.studyOpen, false)
            compare(selectedRows(studiesTable), [2])
            verify(studyPopupOpened())
        }
    }
}
