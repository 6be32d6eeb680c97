import QtQuick
import QtTest
import OVTTest 1.0

// A study views case with a documents table over `documentFilter` and its action bar beside it, as
// the studies panel holds them: a double click on a row reviews its document.
StudyViewsCase {
    property var documentsTable: null
    property var actions: null

    function openViews() {
        documentsTable = make("DocumentsTable.qml", { x: 10, y: 10, width: 1250, height: 700, model: documentFilter })
        actions = make("DocumentsTableButtons.qml", { x: 1290, y: 60, documentsTable: documentsTable, verticalLayout: true })
        documentsTable.doubleClicked.connect(actions.openCurrentDocumentReview)
        documentFilter.refresh()
        laidOut(documentsTable)
    }

    function cleanup() {
        if (actions && actions.reviewPopup)
            actions.reviewPopup.close()
        documentsTable = null
        actions = null
    }

    function button(name) {
        return part(actions, name)
    }

    function select(rows) {
        mainItem.multiSelectionEnabled_documents = rows.length > 1
        for (const row of rows)
            clickCell(documentsTable, row, 3)
        compare(selectedRows(documentsTable), rows.slice().sort((a, b) => a - b))
    }

    // The row's document as a loaded study holds it (its id code, type).
    function documentOf(row) {
        const fields = documentFilter.get(row)
        const study = archiveTest.loadStudy(fields.sd_studyID)
        verify(study)
        return study.getDocumentFromId(fields.document_id)
    }

    // The review of a row, opened by a double click on its text.
    function openReview(row) {
        doubleClickCell(documentsTable, row, 3)
        testClock.advance(110)
        tryVerify(() => actions.reviewPopup !== null, 20000, "review made")
        const review = actions.reviewPopup
        waitForOpened(review)
        tryVerify(() => findChild(review, "standInReview") !== null, 5000, "review view loaded")
        return review
    }

    function reviewPart(name) {
        const found = findChild(actions.reviewPopup, name)
        verify(found, name)
        return found
    }
}
