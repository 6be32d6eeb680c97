import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The record popup in the patients and institutes tabs of the archive screen: the add button opens it
// in add mode and a stored record comes first in the list, selected; a double click opens a row, the
// popup steps through the list; the linked-studies count hands the record to the Studies tab; an
// operator who may not write gets no add button.
TestMainWindow {
    id: window

    readonly property string supportedImageFileExts: "*.jpg *.jpeg *.tif *.gif *.bmp *.png"
    readonly property QtObject pluginManager: QtObject {
        function getPlugin(uuid) {
            return null
        }
    }

    function showDashboardScreen() {
    }

    ArchiveViewsCase {
        name: "PanelPopups"

        function test_addThroughThePopup_data() {
            return [
                { tag: "institutes", tab: "institutesTab", panel: "institutesPanel", field: "nameField", text: "North",
                  column: 0, tooltip: "Add New Institute", title: "Institute - Add", model: () => instituteModel,
                  rows: "INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('X1', 'Zeta', '2024-01-01', '2024-01-01'), ('X2', 'Alpha', '2024-01-01', '2024-01-01')" },
                { tag: "patients", tab: "patientsTab", panel: "patientsPanel", field: "idField", text: "P-NEW",
                  column: 0, tooltip: "Add New Patient", title: "Patient - Add", model: () => patientFilter,
                  rows: "INSERT INTO patients (id_ovt, first_name, creation_date, modification_date) VALUES "
                        + "('P-Z', 'Zeta', '2024-01-01', '2024-01-01'), ('P-A', 'Alpha', '2024-01-01', '2024-01-01')" },

                { tag: "protocols", tab: "protocolsTab", panel: "protocolsPanel", field: "name", text: "Neck",
                  column: 0, tooltip: "Add New Protocol", title: "Protocol - Add", model: () => protocolsFilter,
                  rows: "INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('R1', 'Zeta', '2024-01-01', '2024-01-01'), ('R2', 'Alpha', '2024-01-01', '2024-01-01')" },
                { tag: "tags", tab: "tagsTab", panel: "tagsPanel", field: "name", text: "Urgent",
                  column: 0, tooltip: "Add New Tag", title: "Tag - Add", model: () => tagsFilter,
                  rows: "INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('T1', 'Zeta', '2024-01-01', '2024-01-01'), ('T2', 'Alpha', '2024-01-01', '2024-01-01')" }
            ]
        }

        // Adding and saving leaves the popup open on the new record, the list sorted newest first, the
        // first row selected and the position at 1 of the list's count.
        function test_addThroughThePopup(row) {
            sql(row.rows)
            const archive = openArchive()
            click(part(archive, row.tab))
            const panel = part(archive, row.panel)
            const table = laidOut(part(panel, "tableEntities"))
            const add = part(panel, "addButton")
            compare(add.tooltipText, row.tooltip)
            compare([add.width, add.height], [50, 50])
            click(add)
            const mm = part(panel, "mm")
            tryCompare(mm, "opened", true)
            compare(mm.title, row.title)
            const input = part(part(mm.module, row.field), "field")
            click(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            for (const character of row.text)
                keyClick(character)
            const save = part(mm, "saveButton")
            click(save)
            compare(mm.mode, 0)
            compare(mm.visible, true)
            const model = row.model()
            compare(model.count, 3)
            compare(model.get(0).id, mm.module.id)
            compare(table.table.selectedRow(), 0)
            compare(panel.currentIndex, 0)
            compare(part(mm, "positionText").text, "1 / 3")
            verify(!part(mm, "previousButton").enabled)
            compare(cellAt(table, 0, row.column).text, row.text)
        }

        function test_openAndStep_data() {
            return [
                { tag: "institutes", tab: "institutesTab", panel: "institutesPanel", field: "nameField",
                  rows: "INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('X1', 'A', '2024-01-01', '2024-01-01'), ('X2', 'B', '2024-01-01', '2024-01-01'), "
                        + "('X3', 'C', '2024-01-01', '2024-01-01')", texts: ["A", "B", "C"] },
                { tag: "patients", tab: "patientsTab", panel: "patientsPanel", field: "idField",
                  rows: "INSERT INTO patients (id_ovt, creation_date, modification_date) VALUES "
                        + "('A', '2024-01-01', '2024-01-01'), ('B', '2024-01-01', '2024-01-01'), "
                        + "('C', '2024-01-01', '2024-01-01')", texts: ["A", "B", "C"] },
                { tag: "protocols", tab: "protocolsTab", panel: "protocolsPanel", field: "name",
                  rows: "INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('R1', 'A', '2024-01-01', '2024-01-01'), ('R2', 'B', '2024-01-01', '2024-01-01'), "
                        + "('R3', 'C', '2024-01-01', '2024-01-01')", texts: ["A", "B", "C"] },
                { tag: "tags", tab: "tagsTab", panel: "tagsPanel", field: "name",
                  rows: "INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                        + "('T1', 'A', '2024-01-01', '2024-01-01'), ('T2', 'B', '2024-01-01', '2024-01-01'), "
                        + "('T3', 'C', '2024-01-01', '2024-01-01')", texts: ["A", "B", "C"] }
            ]
        }

        // A double click opens the row in view mode; next and previous step through the list.
        function test_openAndStep(row) {
            sql(row.rows)
            const archive = openArchive()
            click(part(archive, row.tab))
            const panel = part(archive, row.panel)
            const table = part(panel, "tableEntities")
            const cell = cellAt(table, 1, 0)
            mouseMove(cell, cell.width / 2, cell.height / 2)
            mouseDoubleClickSequence(cell, cell.width / 2, cell.height / 2)
            const mm = part(panel, "mm")
            tryCompare(mm, "opened", true)
            compare(mm.mode, 0)
            compare(panel.currentIndex, 1)
            const text = () => part(part(mm.module, row.field), "field").text
            compare(text(), row.texts[1])
            compare(part(mm, "positionText").text, "2 / 3")
            click(part(mm, "nextButton"))
            compare(text(), row.texts[2])
            compare(table.table.selectedRow(), 2)
            verify(!part(mm, "nextButton").enabled)
            click(part(mm, "previousButton"))
            click(part(mm, "previousButton"))
            compare(text(), row.texts[0])
            compare(part(mm, "positionText").text, "1 / 3")
            verify(!part(mm, "previousButton").enabled)
        }

        function test_linkedStudiesGoToTheStudiesTab_data() {
            return [
                { tag: "institutes", tab: "institutesTab", panel: "institutesPanel", column: "institute_id",
                  row: "INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                       + "(4, 'X4', 'North', '2024-01-01', '2024-01-01')",
                  selected: "instituteSelected", filter: "instituteIdFilter", id: 4 },
                { tag: "patients", tab: "patientsTab", panel: "patientsPanel", column: "patient_id",
                  row: "INSERT INTO patients (id, id_ovt, creation_date, modification_date) VALUES "
                       + "(4, 'P-4', '2024-01-01', '2024-01-01')",
                  selected: "patientSelected", filter: "patientIdFilter", id: "P-4" }
            ]
        }

        function test_linkedStudiesGoToTheStudiesTab(row) {
            sql(row.row)
            sql("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')")
            sql("INSERT INTO studies (id_ovt, plugin_uuid, study_type, " + row.column + ", creation_date, "
                + "modification_date) VALUES ('S1', 'car', 'Carotid', 4, '2024-01-01', '2024-01-01')")
            const archive = openArchive()
            click(part(archive, row.tab))
            const panel = part(archive, row.panel)
            const mm = part(panel, "mm")
            mm.view(4)
            tryCompare(mm, "opened", true)
            const relation = part(mm, "relationText")
            let x = 0
            while (x < relation.width && relation.linkAt(x, relation.height / 2) !== "fStudies")
                x += 2
            verify(x < relation.width, relation.text)
            mouseMove(relation, x + 1, relation.height / 2)
            mouseClick(relation, x + 1, relation.height / 2)
            tryCompare(mm, "visible", false)
            compare(part(archive, "archiveTabs").currentIndex, 0)
            const studiesTab = part(archive, "studiesTab")
            compare(studiesTab.tableFilter, "studies")
            verify(studiesTab[row.selected] !== null && studiesTab[row.selected] !== undefined)
            // The Studies tab takes the request once: one chip of the record.
            compare(studiesTab[row.filter], null)
            const chips = part(part(archive, "studiesPanel"), "filterObject").guiElements
            compare(chips.length, 1)
        }

        // Without the write permission: no add button, a row still opens read-only.
        function test_readOnlyOperator_data() {
            return [
                { tag: "institutes", tab: "institutesTab", panel: "institutesPanel",
                  row: "INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES "
                       + "('X1', 'North', '2024-01-01', '2024-01-01')" },
                { tag: "patients", tab: "patientsTab", panel: "patientsPanel",
                  row: "INSERT INTO patients (id_ovt, creation_date, modification_date) VALUES "
                       + "('P-1', '2024-01-01', '2024-01-01')" },
                { tag: "protocols", tab: "protocolsTab", panel: "protocolsPanel",
                  row: "INSERT INTO protocols (id_ovt, name, creation_date, modification_date) VALUES "
                       + "('R1', 'Neck', '2024-01-01', '2024-01-01')" },
                { tag: "tags", tab: "tagsTab", panel: "tagsPanel",
                  row: "INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                       + "('T1', 'Urgent', '2024-01-01', '2024-01-01')" }
            ]
        }

        function test_readOnlyOperator(row) {
            sql(row.row)
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            const archive = openArchive()
            click(part(archive, row.tab))
            const panel = part(archive, row.panel)
            verify(!part(panel, "addButton").visible)
            const cell = cellAt(part(panel, "tableEntities"), 0, 0)
            mouseMove(cell, cell.width / 2, cell.height / 2)
            mouseDoubleClickSequence(cell, cell.width / 2, cell.height / 2)
            const mm = part(panel, "mm")
            tryCompare(mm, "opened", true)
            compare(mm.mode, 0)
            verify(!part(mm, "editButton").visible)
        }
    }
}
