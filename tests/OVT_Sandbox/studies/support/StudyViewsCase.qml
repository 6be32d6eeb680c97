import QtQuick
import QtTest
import OVTTest 1.0

// A test case of the study views, made from the program's own files over a fresh archive with an
// administrator logged in, the test clock taken: real studies and documents of both plug-ins, made
// through the fixture, and the tables driven by real clicks and keys.
OVTTestCase {
    readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"
    readonly property string fmd: "28bce87a-3526-4d5a-8524-e7fa3f0a763e"

    // The video of this test function's studies, written once.
    property string video: ""

    function init() {
        video = ""
        prepare()
        verify(archiveTest.freshArchive())
        verify(archiveTest.logInOperator(15) > 0)
        studiesTest.clearOpenedUrls()
        testClock.take()
    }

    // A view of the program's resources, under the test's window.
    function make(file, properties) {
        const component = Qt.createComponent("qrc:/qml/" + file)
        compare(component.status, Component.Ready, component.errorString())
        const made = createTemporaryObject(component, mainItem, properties || {})
        verify(made, file)
        return made
    }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function sql(statement) {
        verify(archiveTest.execSql(statement), statement)
    }

    function at(day, hour) {
        return new Date(2024, 0, day, hour || 10, 0, 0)
    }

    // A stored study of the plug-in on a video, with a document of each { type, day } made on that day.
    function storedStudy(plugin, studyType, documents, patient) {
        if (video === "")
            video = archiveTest.writeVideo("study.mp4", 10)
        verify(video !== "")
        const study = archiveTest.addStudy(plugin, studyType, patient === undefined ? -1 : patient, [video])
        verify(study, studyType)
        for (const document of documents)
            verify(archiveTest.addDocument(study, document.type, 0, at(document.day)), document.type)
        return study
    }

    // `count` further studies as rows of the archive, of the stored study's plug-in and type, all older:
    // copy k made k hours after 1 January 2020, so that the newest stands first after the stored ones.
    function studyRows(studyId, count) {
        sql("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " + count + ") "
            + "INSERT INTO studies (id_ovt, plugin_uuid, study_type, creation_date, modification_date) "
            + "SELECT printf('S%05d', k), plugin_uuid, study_type, datetime('2020-01-01', '+' || k || ' hours'), "
            + "datetime('2020-01-01', '+' || k || ' hours') FROM n JOIN studies ON studies.id = " + studyId)
    }

    function carotidStudy(documents, patient) {
        return storedStudy(carotid, "Carotid_Vantor", documents, patient)
    }

    function fmdStudy(documents, patient) {
        return storedStudy(fmd, "FMD_Vantor", documents, patient)
    }

    // A table as it shows its list's present rows: a list read anew is laid out at the next polish.
    function laidOut(table) {
        waitForItemPolished(table.table)
        waitForItemPolished(findChild(table, "header"))
        return table
    }

    function cellAt(table, row, column) {
        laidOut(table)
        let cell = null
        tryVerify(() => (cell = table.table.itemAtCell(column, row)) !== null, 5000, "cell " + row + ", " + column)
        return cell
    }

    function headerCell(table, column) {
        laidOut(table)
        return part(part(table, "header"), "headerCell" + column)
    }

    // As a user clicks: once the item is laid out under the pointer; the click acts 100 ms later.
    function click(item, modifiers) {
        mouseMove(item, item.width / 2, Math.min(item.height / 2, 15))
        mouseClick(item, item.width / 2, Math.min(item.height / 2, 15), Qt.LeftButton, modifiers || Qt.NoModifier)
    }

    function clickCell(table, row, column) {
        click(cellAt(table, row, column))
        testClock.advance(100)
    }

    function doubleClickCell(table, row, column) {
        const cell = cellAt(table, row, column)
        mouseMove(cell, cell.width / 2, 15)
        mouseDoubleClickSequence(cell, cell.width / 2, 15)
    }

    function selectedRows(table) {
        return table.selectionModel.selectedRows(0).map(index => index.row).sort((a, b) => a - b)
    }

    // A dialog opened later (after a load on the pool), its fade-in run on the test clock.
    function waitForOpened(dialog) {
        tryVerify(() => {
            testClock.advance(50)
            return dialog.opened
        }, 20000, dialog.objectName + " open")
    }

    function waitForClosed(dialog) {
        tryVerify(() => {
            testClock.advance(50)
            return !dialog.visible
        }, 20000, dialog.objectName + " closed")
    }

    function pressButton(item) {
        mouseMove(item, item.width / 2, item.height / 2)
        mouseClick(item, item.width / 2, item.height / 2)
    }
}
