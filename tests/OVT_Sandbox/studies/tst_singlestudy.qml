import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The single study popup from the program's resources, opened by the archive's studies table on real
// carotid studies: its position in the list, the steps by the header buttons and the arrow keys, the
// selection it leaves in the table, the deletion of the shown study, and a row that does not load.
StudyViewsWindow {
    id: window

    property var tableEntities_studies: null

    SingleStudyCase {
        name: "SingleStudy"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        function shownId() {
            return view().study ? view().study.id : -1
        }

        function test_theFifthOfTenRows() {
            studies(10)
            const opened = openStudy(4)
            compare(position(), "5 / 10")
            compare(opened.study_idx, 4)
            compare(shownId(), studyFilter.get(4).study_id)
            compare(viewPart("studyCode").text, studyFilter.get(4).study_id_ovt)
            compare(view().currentPlugin, pluginManager.getPlugin(carotid))
            compare([opened.width, opened.height], [window.width - 120, window.height - 30])
            verify(opened.modal)
        }

        // Left and Right on the content step through the rows; the header buttons too. Each step
        // loads its row into a new study object and moves the table's selection along.
        function test_stepsThroughTheRows() {
            studies(5)
            openStudy(2)
            const first = view().study
            keyClick(Qt.Key_Right)
            compare(position(), "4 / 5")
            compare(shownId(), studyFilter.get(3).study_id)
            verify(view().study !== first)
            compare(selectedRows(studiesTable), [3])
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(position(), "2 / 5")
            compare(shownId(), studyFilter.get(1).study_id)
            pressButton(viewPart("buttonNext"))
            compare(position(), "3 / 5")
            pressButton(viewPart("buttonPrevious"))
            compare(position(), "2 / 5")
            compare(selectedRows(studiesTable), [1])
        }

        // At either end the step loads the same row again, and the button towards the end is off.
        function test_theEndsAreClamped_data() {
            return [
                { tag: "first row", row: 0, key: Qt.Key_Left, text: "1 / 3", off: "buttonPrevious", on: "buttonNext" },
                { tag: "last row", row: 2, key: Qt.Key_Right, text: "3 / 3", off: "buttonNext", on: "buttonPrevious" }
            ]
        }

        function test_theEndsAreClamped(data) {
            studies(3)
            openStudy(data.row)
            const before = view().study
            keyClick(data.key)
            compare(position(), data.text)
            compare(shownId(), studyFilter.get(data.row).study_id)
            verify(view().study !== before, "loaded again")
            verify(!viewPart(data.off).enabled)
            verify(viewPart(data.on).enabled)
        }

        // Closing reads the list anew and selects the study shown last, wherever the popup started (also
        // when the list read anew holds it at another row).
        function test_closingSelectsTheLastShownStudy() {
            studies(5)
            openStudy(1)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            const last = shownId()
            compare(last, studyFilter.get(3).study_id)
            // Made newest by the popup's work: first in the list read anew on closing.
            sql("UPDATE studies SET creation_date = '2025-01-01 10:00:00' WHERE id = " + last)
            pressButton(viewPart("closeButton"))
            tryVerify(() => {
                testClock.advance(50)
                return findChild(window, "singleStudyPopup") === null
            }, 20000, "the popup gone")
            popup = null
            compare(studyFilter.get(0).study_id, last)
            compare(selectedRows(studiesTable), [0])
        }

        // Yes in the confirmation removes the study: on the last row the popup closes; on another row the
        // study that followed shows at the same position, the total one lower.
        function test_deletingTheShownStudy_data() {
            return [
                { tag: "a middle row", row: 1, closes: false, text: "2 / 3" },
                { tag: "the last row", row: 3, closes: true }
            ]
        }

        function test_deletingTheShownStudy(data) {
            studies(4)
            openStudy(data.row)
            const deleted = shownId()
            const following = data.closes ? -1 : studyFilter.get(data.row + 1).study_id
            pressButton(viewPart("deleteButtonStudiesTable"))
            answer(part(view(), "confirmStudyDeleteDialog"), "okButton")
            compare(archiveTest.rows("SELECT id FROM studies WHERE id = " + deleted).length, 0)
            if (data.closes) {
                tryVerify(() => {
                    testClock.advance(50)
                    return findChild(window, "singleStudyPopup") === null
                }, 20000, "the popup gone")
                popup = null
                compare(studyFilter.rowCount(), 3)
                return
            }
            compare(position(), data.text)
            compare(popup.study_idx, data.row)
            compare(shownId(), following)
            compare(popup.currentStudyId, following)
            compare(viewPart("studyCode").text, studyFilter.get(data.row).study_id_ovt)
            compare(selectedRows(studiesTable), [data.row])
        }

        // A deletion the archive refuses leaves the study where it was, shown, with the error told.
        function test_aRefusedDeletionKeepsTheStudy() {
            studies(3)
            openStudy(1)
            const shown = shownId()
            const code = view().study.getIdDate()
            verify(archiveTest.failNextCommit())
            pressButton(viewPart("deleteButtonStudiesTable"))
            answer(part(view(), "confirmStudyDeleteDialog"), "okButton")
            const error = part(view(), "studyNotDeleted")
            waitForOpened(error)
            compare(error.text, "The study " + code + " could not be deleted.")
            compare(error.icon, ovtGS.iconCritical)
            compare(archiveTest.rows("SELECT id FROM studies WHERE id = " + shown).length, 1)
            verify(popup.visible)
            compare(shownId(), shown)
            compare(position(), "2 / 3")
            pressButton(part(error.contentItem, "okButton"))
            waitForClosed(error)
        }

        // The list loads 512 rows at a time, and the table has two pages of 1,500 studies loaded: the
        // arrow key and Next step on past them, the page they need fetched, and closing selects the
        // study shown last on its page of the list read anew.
        function test_stepsPastTheLoadedRows() {
            const made = studies(1)
            studyRows(made[0].id, 1499)
            studyFilter.refresh()
            openTable()
            compare([studyFilter.count, studyFilter.rowCount()], [1500, 1024])
            studiesTable.table.positionViewAtRow(1000, TableView.Contain)
            openStudy(1000)
            compare(position(), "1001 / 1500")
            for (let row = 1001; row < 1025; ++row)
                keyClick(Qt.Key_Right)
            compare(position(), "1025 / 1500")
            pressButton(viewPart("buttonNext"))
            compare(position(), "1026 / 1500")
            const last = shownId()
            compare(last, studyFilter.get(1025).study_id)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Right)
            compare(shownId(), last)
            closePopup()
            compare(studyFilter.get(1025).study_id, last)
            compare(selectedRows(studiesTable), [1025])
        }

        // A row whose plug-in is not loaded: the popup stays on the study it shows, its position, its
        // footer and its plug-in included.
        function test_aRowThatDoesNotLoadLeavesTheShownStudy() {
            const made = studies(3)
            sql("UPDATE studies SET plugin_uuid = '{00000000-0000-0000-0000-000000000000}' WHERE id = " + made[1].id)
            studyFilter.refresh()
            openStudy(0)
            const shown = shownId()
            const code = viewPart("studyCode").text
            archiveTest.startLog()
            keyClick(Qt.Key_Right)
            verify(archiveTest.logged("An error occurred loading the study."))
            compare(position(), "1 / 3")
            compare(popup.study_idx, 0)
            compare(shownId(), shown)
            compare(popup.currentStudyId, shown)
            compare(viewPart("studyCode").text, code)
            compare(view().currentPlugin, pluginManager.getPlugin(carotid))
            verify(viewPart("buttonNext").enabled)
        }
    }
}
