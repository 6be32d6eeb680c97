import QtQuick
import QtTest
import OVTTest 1.0

// A test case of the archive screen and its tables, made from the program's own files over a fresh
// archive with an administrator logged in; rows are written straight into the archive.
OVTTestCase {
    function init() {
        prepare()
        verify(archiveTest.freshArchive())
        verify(archiveTest.logInOperator(15) > 0)
    }

    // A view of the program's resources, under the test's window.
    function make(file, properties) {
        const component = Qt.createComponent("qrc:/qml/" + file)
        compare(component.status, Component.Ready, component.errorString())
        const made = createTemporaryObject(component, mainItem, properties || {})
        verify(made, file)
        return made
    }

    // The screen as the window's loader shows it, below the 20 px menu bar, once it has made its record
    // tabs' panels (one at a time after the Studies tab shows).
    function openArchive(properties) {
        const props = Object.assign({ width: 1366, height: 748 }, properties || {})
        const archive = make("Archive.qml", props)
        tryVerify(() => !archive.panelsPending, 10000, "the record panels made")
        return archive
    }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function sql(statement) {
        verify(archiveTest.execSql(statement), statement)
    }

    // `count` studies of one plug-in, study k created on day k of 2020 and modified on the day that
    // `modified(k)` gives (day k unless given).
    function addStudies(count, modified) {
        sql("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')")
        const day = modified ? modified : (k => k)
        const values = []
        for (let k = 1; k <= count; ++k)
            values.push("(" + k + ", 'S" + k + "', 'car', 'Carotid', date('2020-01-01', '+" + k + " days'), "
                        + "date('2020-01-01', '+" + day(k) + " days'))")
        sql("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, creation_date, modification_date) VALUES "
            + values.join(", "))
    }

    // The rows a table's list holds, by one field.
    function column(model, role) {
        const values = []
        for (let i = 0; i < model.rowCount(); ++i)
            values.push(model.get(i)[role])
        return values
    }

    // A table as it shows its list's present rows: a list read anew is laid out at the next polish of
    // the view and its header.
    function laidOut(table) {
        waitForItemPolished(table.table)
        waitForItemPolished(findChild(table, "header"))
        return table
    }

    // The cell item of a shown row and column, once the view made it for the list's present rows.
    function cellAt(table, row, column) {
        laidOut(table)
        let cell = null
        tryVerify(() => (cell = table.table.itemAtCell(column, row)) !== null, 5000, "cell " + row + ", " + column)
        return cell
    }

    // As a user clicks: once the item is laid out under the pointer.
    function click(item, x, y) {
        mouseMove(item, x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
        mouseClick(item, x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
    }
}
