import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The archive's record tables on the program's shared lists over an archive of the test's own: their
// columns and titles, the sort the header hands to the list (the database orders, text
// case-sensitively), whole-row selection, the cell texts, the keys at the view and at a cell, the
// focus outline and the column widths.
TestMainWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ArchiveViewsCase {
        name: "RecordTables"

        readonly property var members: [
            { tag: "patients", file: "PatientsTable.qml", model: () => patientFilter, prefix: "patients.",
              roles: ["id_ovt", "first_name", "last_name", "sex", "birthdate", "id"],
              titles: ["ID:", "First Name:", "Last Name:", "Sex:", "Birth Date:"], sortColumn: 0,
              name: "PATIENTS TABLE", cellNames: true },
            { tag: "operators", file: "OperatorsTable.qml", model: () => userModel, prefix: "operators.",
              roles: ["username", "first_name", "last_name", "permissions", "active", "id_ovt", "modification_date"],
              titles: ["username:", "First Name:", "Last Name:", "Class:", "Status:", "id_ovt:"], sortColumn: 0,
              name: "OPERATORS TABLE", cellNames: true },
            { tag: "institutes", file: "InstitutesTable.qml", model: () => instituteModel, prefix: "institutes.",
              roles: ["name", "address_city", "telephone_number", "address_street", "id"],
              titles: ["Name:", "City:", "Telephone:", "Street:"], sortColumn: 0, name: "INSTITUTES TABLE",
              cellNames: true },
            { tag: "protocols", file: "ProtocolsTable.qml", model: () => protocolsFilter, prefix: "",
              roles: ["name", "description", "id"], titles: ["Name:", "Description:"], sortColumn: 2,
              name: "PROTOCOLS TABLE", cellNames: false },
            { tag: "tags", file: "TagsTable.qml", model: () => tagsFilter, prefix: "",
              roles: ["name", "description", "id"], titles: ["Name:", "Description:"], sortColumn: 2,
              name: "TAGS TABLE", cellNames: true }
        ]

        function member(tag) {
            return members.find(m => m.tag === tag)
        }

        function makeTable(tag, properties) {
            return laidOut(make(member(tag).file, Object.assign({ x: 20, y: 20, width: 800, height: 400 },
                                                                  properties || {})))
        }

        // A column's width as the view lays it out: its header cell's.
        function widthOf(table, column) {
            laidOut(table)
            return headerCell(table, column).width
        }

        // Three rows of every kind (the logged-in administrator is the operators' first).
        function fillArchive() {
            sql("INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, "
                + "modification_date) VALUES (1, 'P1', 'Ada', 'Lovelace', 'F', '1815-12-10', '2024-01-01', '2024-01-01'), "
                + "(2, 'P2', 'alan', 'Turing', 'M', NULL, '2024-01-01', '2024-01-01'), "
                + "(3, 'P3', 'Grace', 'hopper', 'U', '1906-12-09', '2024-01-01', '2024-01-01')")
            verify(archiveTest.addOperator("bob.user", "Password#1", 14) > 0)
            verify(archiveTest.addOperator("carl.reader", "Password#1", 4) > 0)
            sql("INSERT INTO institutes (id, id_ovt, name, address_city, telephone_number, address_street, creation_date, "
                + "modification_date) VALUES (1, 'X1', 'North', 'Zurich', '1', 'Main', '2024-01-01', '2024-01-01'), "
                + "(2, 'X2', 'east', 'Bern', '2', 'Side', '2024-01-01', '2024-01-01'), "
                + "(3, 'X3', 'West', 'Aarau', '3', 'Back', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO protocols (id, id_ovt, name, description, creation_date, modification_date) VALUES "
                + "(1, 'X4', 'gamma', 'third', '2024-01-01', '2024-01-01'), "
                + "(2, 'X5', 'Beta', 'second', '2024-01-01', '2024-01-01'), "
                + "(3, 'X6', 'alpha', 'first', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO tags (id, id_ovt, name, description, creation_date, modification_date) VALUES "
                + "(1, 'X7', 'Neck', 'one', '2024-01-01', '2024-01-01'), "
                + "(2, 'X8', 'arm', 'two', '2024-01-01', '2024-01-01')")
        }

        function headerCell(table, column) {
            laidOut(table)
            return part(table, "headerCell" + column)
        }

        function test_members_data() {
            return members
        }

        // Titles, roles and names as the member gives them, the default sort handed to the list, equal
        // column shares, and no width, title or cell for the list's further columns.
        function test_members(row) {
            fillArchive()
            const table = makeTable(row.tag)
            const model = row.model()
            verify(table.model === model)
            compare(table.columnRoles, row.roles)
            compare(table.table.Accessible.name, row.name)
            compare(table.table.Accessible.role, Accessible.Table)
            compare(model.sortColumn, row.prefix + row.roles[row.sortColumn])
            compare(model.sortOrder, Qt.AscendingOrder)
            const n = row.titles.length
            const share = (table.width - table.scrollBarMargin) / n
            for (let c = 0; c < n; ++c) {
                const cell = headerCell(table, c)
                compare(part(cell, "title").text, row.titles[c].toUpperCase())
                compare(cell.width, share, "column " + c)
                compare(cellAt(table, 0, c).width, share)
                compare(part(cell, "sortIndicator").visible, c === row.sortColumn, "indicator " + c)
                compare(cellAt(table, 0, c).Accessible.name === "", !row.cellNames, "cell name " + c)
            }
            verify(model.columnCount() > n)
            for (let c = n; c < model.columnCount(); ++c) {
                compare(table.table.itemAtCell(c, 0), null, "hidden column " + c)
                const hidden = findChild(table, "headerCell" + c)
                verify(!hidden || (hidden.width === 0 && part(hidden, "title").text === ""), "hidden title " + c)
            }
            compare(table.table.contentWidth, n * share)
            compare(table.table.selectedRow(), -1)
            compare(table.table.rows, model.rowCount())
        }

        // Each title sorts by the member's own key and nothing else; again, the other way round.
        function test_headerClickSortsByTheColumnsKey_data() {
            return members
        }

        function test_headerClickSortsByTheColumnsKey(row) {
            fillArchive()
            const table = makeTable(row.tag)
            const model = row.model()
            archiveTest.startLog()
            const keys = row.roles.map(role => row.prefix + role)
            let sorted = row.sortColumn
            let order = Qt.AscendingOrder
            for (let c = 0; c < row.titles.length; ++c) {
                for (let i = 0; i < 2; ++i) {
                    if (c === sorted)
                        order = order === Qt.AscendingOrder ? Qt.DescendingOrder : Qt.AscendingOrder
                    sorted = c
                    click(headerCell(table, c))
                    compare(model.sortColumn, keys[c])
                    compare(model.sortOrder, order, "a new column keeps the order, the same flips it")
                    for (let other = 0; other < row.titles.length; ++other)
                        compare(part(headerCell(table, other), "sortIndicator").visible, other === c)
                }
                compare(part(headerCell(table, c), "sortIndicator").source,
                        order === Qt.AscendingOrder ? "qrc:/OVT_Common/images/sort-up.png"
                                                    : "qrc:/OVT_Common/images/sort-down.png")
            }
            verify(!archiveTest.logged("refused"))
        }

        // The database orders text case-sensitively: capitals before small letters; twice the same title
        // gives back the first order.
        function test_sortIsCaseSensitive_data() {
            return [
                { tag: "protocols", column: 0, role: "name", ascending: ["Beta", "alpha", "gamma"] },
                { tag: "institutes", column: 0, role: "name", ascending: ["North", "West", "east"] },
                { tag: "patients", column: 2, role: "last_name", ascending: ["Lovelace", "Turing", "hopper"] },
                { tag: "tags", column: 0, role: "name",
                  ascending: ["Anterior Left", "Anterior Right", "Lateral Left", "Lateral Right", "Neck",
                              "Posterior Left", "Posterior Right", "arm"] }
            ]
        }

        function test_sortIsCaseSensitive(row) {
            fillArchive()
            const table = makeTable(row.tag)
            const model = table.model
            if (table.headerView.sortColumn !== row.column)
                click(headerCell(table, row.column))
            compare(model.sortOrder, Qt.AscendingOrder)
            compare(column(model, row.role), row.ascending)
            compare(cellAt(table, 0, row.column).text, row.ascending[0])
            click(headerCell(table, row.column))
            compare(column(model, row.role), row.ascending.slice().reverse())
            click(headerCell(table, row.column))
            compare(column(model, row.role), row.ascending)
        }

        // After Name descending, City keeps the descending order.
        function test_anotherColumnKeepsTheOrder() {
            fillArchive()
            const table = makeTable("institutes")
            click(headerCell(table, 0))
            compare(column(instituteModel, "name"), ["east", "West", "North"])
            click(headerCell(table, 1))
            compare(instituteModel.sortColumn, "institutes.address_city")
            compare(instituteModel.sortOrder, Qt.DescendingOrder)
            compare(column(instituteModel, "address_city"), ["Zurich", "Bern", "Aarau"])
            verify(!part(headerCell(table, 0), "sortIndicator").visible)
        }

        // Protocols and tags open in the order they were made, without an indicator; once a title was
        // clicked, no click brings that order back.
        function test_protocolsOpenInTheOrderOfCreation() {
            fillArchive()
            const table = makeTable("protocols")
            compare(column(protocolsFilter, "id"), [1, 2, 3])
            for (let c = 0; c < 2; ++c)
                verify(!part(headerCell(table, c), "sortIndicator").visible)
            for (let i = 0; i < 4; ++i) {
                click(headerCell(table, i % 2))
                verify(protocolsFilter.sortColumn !== "id")
            }
        }

        // The operators' class sorts by the permission bits, the status by the active flag.
        function test_operatorsSortByBitsAndFlag() {
            fillArchive()
            sql("UPDATE operators SET active = 0 WHERE username = 'bob.user'")
            const table = makeTable("operators")
            click(headerCell(table, 3))
            compare(column(userModel, "permissions"), [4, 14, 15])
            compare([0, 1, 2].map(r => cellAt(table, r, 3).text), ["READ-ONLY USER", "USER", "ADMIN"])
            click(headerCell(table, 4))
            compare(column(userModel, "username")[0], "bob.user")
            compare(cellAt(table, 0, 4).text, "DISABLED")
            compare(cellAt(table, 1, 4).text, "ACTIVE")
        }

        function test_operatorClass_data() {
            return [
                { tag: "administrator", permissions: 15, text: "ADMIN" },
                { tag: "user", permissions: 14, text: "USER" },
                { tag: "read-only user", permissions: 4, text: "READ-ONLY USER" },
                { tag: "no bits", permissions: 0, text: "" },
                { tag: "administration bit alone", permissions: 1, text: "ADMIN" },
                { tag: "write bit without settings", permissions: 12, text: "USER" }
            ]
        }

        function test_operatorClass(row) {
            sql("INSERT INTO operators (id, id_ovt, username, first_name, last_name, permissions, active, "
                + "creation_date, modification_date) VALUES (50, 'X50', '0first', 'Ann', NULL, " + row.permissions
                + ", 1, '2024-01-01', '2024-01-01')")
            const table = makeTable("operators")
            compare(userModel.get(0).username, "0first")
            const cell = cellAt(table, 0, 3)
            compare(cell.text, row.text)
            compare(cell.Accessible.name, "Class " + (row.text === "" ? "unknown" : row.text))
            compare(cellAt(table, 0, 2).Accessible.name, "Last Name unknown")
        }

        function test_patientCells_data() {
            return [
                { tag: "male", sex: "'M'", text: "M" },
                { tag: "female", sex: "'F'", text: "F" },
                { tag: "unknown", sex: "'U'", text: "-" },
                { tag: "empty", sex: "''", text: "-" },
                { tag: "none", sex: "NULL", text: "-" },
                { tag: "another text", sex: "'X'", text: "-" }
            ]
        }

        // Sex as M, F or "-"; the birth date in the locale's short form, empty (and "unknown") without one.
        function test_patientCells(row) {
            sql("INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, "
                + "modification_date) VALUES (1, 'P1', 'Ada', 'Lovelace', " + row.sex + ", '1815-12-10', "
                + "'2024-01-01', '2024-01-01'), (2, 'P2', 'Alan', 'Turing', " + row.sex + ", NULL, '2024-01-01', "
                + "'2024-01-01')")
            const table = makeTable("patients")
            compare(cellAt(table, 0, 3).text, row.text)
            compare(cellAt(table, 0, 3).Accessible.name, "Sex " + row.text)
            compare(cellAt(table, 0, 4).text, DateUtils.toShortDate(new Date(1815, 11, 10)))
            compare(cellAt(table, 1, 4).text, "")
            compare(cellAt(table, 1, 4).Accessible.name, "Birth Date unknown")
            compare(cellAt(table, 0, 0).Accessible.name, "ID P1")
        }

        // Every column of the row is selected, hidden ones included; a row outside the list selects
        // nothing and clears what was selected.
        function test_selectRow_data() {
            return [
                { tag: "first", row: 0, selected: 0 },
                { tag: "last", row: 2, selected: 2 },
                { tag: "before the list", row: -1, selected: -1 },
                { tag: "after the list", row: 3, selected: -1 }
            ]
        }

        function test_selectRow(row) {
            fillArchive()
            const table = makeTable("patients")
            const selection = table.table.selectionModel
            table.table.selectRow(1)
            table.table.selectRow(row.row)
            compare(table.table.selectedRow(), row.selected)
            compare(selection.selectedIndexes.length, row.selected < 0 ? 0 : patientFilter.columnCount())
            if (row.selected >= 0) {
                verify(selection.isRowSelected(row.selected, patientFilter.index(-1, -1)))
                compareColor(cellAt(table, row.selected, 0).color, table.rowColorSel)
            }
            compareColor(cellAt(table, 1, 0).color, table.rowColor)
        }

        // Every new result of the list clears the selection: a sort, a refresh, new conditions.
        function test_newResultsClearTheSelection_data() {
            return [
                { tag: "sort click", rerun: table => click(headerCell(table, 1)) },
                { tag: "refresh", rerun: table => table.model.refresh() },
                { tag: "conditions", rerun: table => table.model.conditions = [{ data_type: "custom", pattern: "a" }] }
            ]
        }

        function test_newResultsClearTheSelection(row) {
            fillArchive()
            const table = makeTable("protocols")
            click(cellAt(table, 1, 0))
            compare(table.table.selectedRow(), 1)
            row.rerun(table)
            compare(table.table.selectedRow(), -1)
            verify(!table.table.selectionModel.hasSelection)
        }

        // A click selects the row and ends keyboard mode; a double click opens it once.
        function test_clicks() {
            fillArchive()
            const table = makeTable("institutes")
            const spy = createTemporaryObject(spyComponent, window, { target: table, signalName: "doubleClicked" })
            keyboardActive = true
            click(cellAt(table, 2, 1))
            compare(table.table.selectedRow(), 2)
            compare(keyboardActive, false)
            compare(spy.count, 0)
            keyboardActive = true
            mouseDoubleClickSequence(cellAt(table, 1, 2))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            compare(table.table.selectedRow(), 1)
            compare(keyboardActive, false)
        }

        // Up and Down at the view move the selection with or without navigation, focusing the first cell;
        // nothing moves past the ends; Tab and Backtab do nothing without navigation.
        function test_keysAtTheView_data() {
            return [
                { tag: "navigation off", navigation: false },
                { tag: "navigation on", navigation: true }
            ]
        }

        function test_keysAtTheView(row) {
            fillArchive()
            enableKeyboardNavigation = row.navigation
            const table = makeTable("institutes")
            const other = part(window, "parking")
            focusManager.groups = [table.table, other]
            focusManager.currentIndex = 0
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(table.table.selectedRow(), -1)
            compare(keyboardActive, true)
            keyboardActive = false
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), 0)
            tryVerify(() => cellAt(table, 0, 0).activeFocus)
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(table.table.selectedRow(), 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), 2)
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), 2)
            keyClick(Qt.Key_Up)
            compare(table.table.selectedRow(), 1)
            tryVerify(() => cellAt(table, 1, 0).activeFocus)
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(focusManager.currentIndex, row.navigation ? 1 : 0)
            compare(table.table.activeFocus, !row.navigation)
        }

        function test_downOnAnEmptyList() {
            const table = makeTable("protocols")
            compare(table.table.rows, 0)
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), -1)
            verify(table.table.activeFocus)
        }

        // When the keys of a focused cell act: the patients' cells with navigation on and accessibility off
        // only, the others' with either on. A cell that does not act passes Up and Down to the view, which
        // moves the selection and focuses the first column.
        function test_cellKeys_data() {
            const rows = []
            for (const tag of ["patients", "operators", "institutes", "protocols", "tags"]) {
                for (const [navigation, accessibility] of [[true, false], [false, true], [true, true], [false, false]]) {
                    const acts = tag === "patients" ? navigation && !accessibility : navigation || accessibility
                    rows.push({ tag: tag + (navigation ? " navigation" : "") + (accessibility ? " accessibility" : "")
                                     + (acts ? ": acts" : ": passes"),
                                member: tag, navigation: navigation, accessibility: accessibility, acts: acts })
                }
            }
            return rows
        }

        function test_cellKeys(row) {
            fillArchive()
            const table = makeTable(row.member)
            const spy = createTemporaryObject(spyComponent, window, { target: table, signalName: "doubleClicked" })
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryVerify(() => cellAt(table, 0, 0).activeFocus)
            const last = member(row.member).titles.length - 1
            keyClick(Qt.Key_Left)
            verify(cellAt(table, 0, 0).activeFocus)
            keyClick(Qt.Key_Right)
            if (row.acts) {
                tryVerify(() => cellAt(table, 0, 1).activeFocus)
                keyClick(Qt.Key_Left)
                tryVerify(() => cellAt(table, 0, 0).activeFocus)
                cellAt(table, 0, last).forceActiveFocus()
                keyClick(Qt.Key_Right)
                verify(cellAt(table, 0, last).activeFocus)
                keyClick(Qt.Key_Left)
                tryVerify(() => cellAt(table, 0, last - 1).activeFocus)
            } else {
                verify(cellAt(table, 0, 0).activeFocus)
            }
            cellAt(table, 0, 1).forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), 1)
            tryVerify(() => cellAt(table, 1, row.acts ? 1 : 0).activeFocus)
            keyClick(Qt.Key_Up)
            compare(table.table.selectedRow(), 0)
            tryVerify(() => cellAt(table, 0, row.acts ? 1 : 0).activeFocus)
            keyClick(Qt.Key_Up)
            compare(table.table.selectedRow(), 0)
            for (const key of [Qt.Key_Space, Qt.Key_Enter, Qt.Key_Return])
                keyClick(key)
            compare(spy.count, row.acts ? 3 : 0)
            if (row.acts)
                compare(spy.signalArguments[0][0], 0)
        }

        // Down at a cell with nothing selected selects the cell's row and keeps the focus; with a row
        // selected it steps from that row, the patients' cells from their own.
        function test_cellStepsFrom_data() {
            return [
                { tag: "patients: the focused cell's row", member: "patients", selected: 2, after: 1 },
                { tag: "institutes: the selected row", member: "institutes", selected: 0, after: 1 },
                { tag: "institutes: the selected row, at the end", member: "institutes", selected: 2, after: 2 }
            ]
        }

        function test_cellStepsFrom(row) {
            fillArchive()
            enableKeyboardNavigation = true
            const table = makeTable(row.member)
            table.table.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryVerify(() => cellAt(table, 0, 0).activeFocus)
            table.table.selectionModel.clear()
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), 0)
            verify(cellAt(table, 0, 0).activeFocus)
            table.table.selectRow(row.selected)
            keyClick(Qt.Key_Down)
            compare(table.table.selectedRow(), row.after)
        }

        // 3 px of the focus colour only while navigating by keyboard on the table, accessibility off.
        function test_focusOutline_data() {
            return [
                { tag: "navigating", navigation: true, accessibility: false, active: true, focused: true, width: 3 },
                { tag: "accessibility", navigation: true, accessibility: true, active: true, focused: true, width: 1 },
                { tag: "not keyboard active", navigation: true, accessibility: false, active: false, focused: true,
                  width: 1 },
                { tag: "another group", navigation: true, accessibility: false, active: true, focused: false,
                  width: 1 },
                { tag: "navigation off", navigation: false, accessibility: false, active: true, focused: true,
                  width: 1 }
            ]
        }

        function test_focusOutline(row) {
            const table = makeTable("tags")
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            keyboardActive = row.active
            focusManager.groups = [part(window, "parking"), table.table]
            focusManager.currentIndex = row.focused ? 1 : 0
            compare(table.tableFocus, row.focused)
            const frame = part(table, "frame")
            compare(frame.border.width, row.width)
            compareColor(frame.border.color, row.width === 3 ? ovtGS.focusOutlineColor : table.tableBorderColor)
        }

        // A divider dragged to 150 px gives the column 150 px; 100 px or less is refused. Columns wider
        // than the view bring the horizontal scroll bar.
        function test_columnWidths() {
            fillArchive()
            const table = makeTable("institutes")
            const share = (table.width - table.scrollBarMargin) / 4
            const drag = to => {
                const at = part(headerCell(table, 0), "divider").mapToItem(table, 2, 10)
                const by = to - widthOf(table, 0)
                mousePress(table, at.x, at.y)
                mouseMove(table, at.x + by, at.y)
                mouseRelease(table, at.x + by, at.y)
            }
            compare(widthOf(table, 0), share)
            verify(!part(table, "horizontalScrollBar").visible)
            drag(150)
            tryCompare(table.table, "contentWidth", 150 + 3 * share)
            compare(widthOf(table, 0), 150)
            compare(cellAt(table, 0, 0).width, 150)
            drag(90)
            compare(widthOf(table, 0), 150)
            drag(101)
            tryCompare(table.table, "contentWidth", 101 + 3 * share)
            drag(400)
            tryCompare(table.table, "contentWidth", 400 + 3 * share)
            verify(part(table, "horizontalScrollBar").visible)
            compare(widthOf(table, 1), share)
        }

        // The style defaults.
        function test_look() {
            fillArchive()
            const table = makeTable("patients")
            compare(table.rowHeight, ovtGS.table_RowHeight)
            compare(cellAt(table, 0, 0).height, ovtGS.table_RowHeight)
            compare(headerCell(table, 0).height, ovtGS.table_headerHeight)
            compare(part(table, "header").y, 0)
            compare(table.table.y, ovtGS.table_headerHeight)
            compare(table.scrollBarMargin, ovtGS.scrollBarSize + ovtGS.scrollBarGap)
            compare(table.table.width, table.width - table.scrollBarMargin)
            compare(table.table.height, table.height - ovtGS.table_headerHeight - table.scrollBarMargin)
            compareColor(part(table, "tableBackground").color, ovtGS.tableBackground)
            const text = part(cellAt(table, 0, 1), "cellText")
            compare([text.x, text.font.pixelSize, text.font.family], [5, ovtGS.table_TextPixelSize, "Arial"])
            compareColor(text.color, ovtGS.table_TextColor)
            const title = part(headerCell(table, 1), "title")
            compare([title.font.pixelSize, title.font.bold], [ovtGS.table_headerTextSize, true])
            compareColor(title.color, ovtGS.tableHeaderTextColor)
            table.alternateRows = true
            compareColor(cellAt(table, 1, 0).color, ovtGS.table_RowColorAlternate)
            compareColor(cellAt(table, 2, 0).color, ovtGS.table_RowColor)
        }
    }
}
