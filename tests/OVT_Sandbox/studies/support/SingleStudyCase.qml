import QtQuick
import QtTest
import OVTTest 1.0

// A study views case with the archive's studies table, the host of the single study popup: a row
// selected and opened as a double click on it opens it. The test file's window publishes the table as
// `tableEntities_studies`, as the studies panel does.
StudyViewsCase {
    property var studiesTable: null
    property var popup: null

    // `count` carotid studies (study k created on day k, so the newest stands first), each with the
    // documents of `documents` when given.
    function studies(count, documents) {
        const made = []
        for (let k = 0; k < count; ++k)
            made.push(carotidStudy(documents || []))
        for (let k = 0; k < count; ++k)
            sql("UPDATE studies SET creation_date = '2024-01-" + String(10 + k) + " 10:00:00', modification_date = '2024-01-"
                + String(10 + k) + " 10:00:00' WHERE id = " + made[k].id)
        studyFilter.refresh()
        return made
    }

    function openTable() {
        studiesTable = laidOut(make("StudiesTable.qml", { x: 10, y: 10, width: 1300, height: 700 }))
        mainItem.tableEntities_studies = studiesTable
        return studiesTable
    }

    // The popup on the table's row, as the studies panel opens it on a double click.
    function openStudy(row) {
        if (!studiesTable)
            openTable()
        clickCell(studiesTable, row, 3)
        compare(studiesTable.selectionCount, 1)
        studiesTable.openStudy(row)
        popup = findChild(mainItem, "singleStudyPopup")
        verify(popup, "the single study popup")
        waitForOpened(popup)
        tryVerify(() => view().shown, 5000, "the study shown")
        return popup
    }

    function view() {
        return popup.viewEntity
    }

    function viewPart(name) {
        return part(view(), name)
    }

    function position() {
        return viewPart("positionText").text
    }

    // The popup's close runs its exit on the test clock; the popup then destroys itself.
    function closePopup() {
        const closing = popup
        closing.close()
        tryVerify(() => {
            testClock.advance(50)
            return findChild(mainItem, "singleStudyPopup") === null
        }, 20000, "the popup gone")
        popup = null
    }

    function answer(dialog, button) {
        waitForOpened(dialog)
        pressButton(part(dialog.contentItem, button))
        waitForClosed(dialog)
    }

    function cleanup() {
        const left = findChild(mainItem, "singleStudyPopup")
        if (left) {
            popup = left
            closePopup()
        }
        popup = null
        studiesTable = null
        mainItem.tableEntities_studies = null
    }
}
