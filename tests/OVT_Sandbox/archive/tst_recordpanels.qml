import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The record panels of the archive screen and the protocol and tag editors in them: the search delay,
// one search per text, the tags panel without the system tags, the editors' checks and stores, and the
// popup stepping past the rows the list has fetched.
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

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ArchiveViewsCase {
        name: "RecordPanels"

        function panelOf(archive, tab, panel) {
            click(part(archive, tab))
            return part(archive, panel)
        }

        function typeInSearch(panel, text) {
            const input = part(part(panel, "searchField"), "textField")
            // The page is laid out at the polish after its tab was chosen.
            tryVerify(() => input.mapToItem(null, 0, 0).x > 0)
            click(input)
            for (const character of text)
                keyClick(character)
        }

        function addProtocols(names) {
            sql("INSERT INTO protocols (id_ovt, name, description, creation_date, modification_date) VALUES "
                + names.map((name, k) => "('R" + k + "', '" + name + "', 'd" + k + "', '2024-01-01', '2024-01-01')")
                       .join(", "))
        }

        function test_theSearchFollowsAboutTwoSecondsAfterTheFirstKey_data() {
            return [
                { tag: "protocols", tab: "protocolsTab", panel: "protocolsPanel", model: () => protocolsFilter,
                  entry: 0 },
                { tag: "tags", tab: "tagsTab", panel: "tagsPanel", model: () => tagsFilter, entry: 1 },
                { tag: "patients", tab: "patientsTab", panel: "patientsPanel", model: () => patientFilter, entry: 0 }
            ]
        }

        // The box signals a second after the edit, the panel's timer a second later; keys while the
        // panel's timer runs do not restart it.
        function test_theSearchFollowsAboutTwoSecondsAfterTheFirstKey(row) {
            const archive = openArchive()
            const panel = panelOf(archive, row.tab, row.panel)
            const model = row.model()
            const changes = createTemporaryObject(spyComponent, window, { target: model, signalName: "conditionsChanged" })
            testClock.take()
            typeInSearch(panel, "ne")
            testClock.advance(1100)
            verify(part(panel, "searchTimer").running)
            typeInSearch(panel, "ck")
            testClock.advance(800)
            compare(changes.count, 0)
            testClock.advance(300)
            compare(changes.count, 1)
            compare(model.conditions[row.entry], { "data_type": "custom", "pattern": "neck" })
            // The later keys' own delay ends with the same text: no second search.
            testClock.advance(2500)
            compare(changes.count, 1)
            testClock.release()
        }

        // The word in name or description, any case; an empty box lists all again.
        function test_theProtocolsSearch() {
            addProtocols(["Neck left", "Legs", "Carotid"])
            sql("UPDATE protocols SET description = 'NECK vessels' WHERE name = 'Carotid'")
            const archive = openArchive()
            const panel = panelOf(archive, "protocolsTab", "protocolsPanel")
            const table = part(panel, "tableEntities")
            testClock.take()
            typeInSearch(panel, "neck")
            testClock.advance(2100)
            testClock.release()
            compare(column(protocolsFilter, "name").sort(), ["Carotid", "Neck left"])
            testClock.take()
            click(part(part(panel, "searchField"), "textField"))
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            testClock.advance(2100)
            testClock.release()
            compare(protocolsFilter.count, 3)
            compare(protocolsFilter.conditions, [{ "data_type": "custom", "pattern": "" }])
        }

        // The system tags stay out, also after another view emptied the model's conditions.
        function test_theTagsPanelNeverListsTheSystemTags() {
            sql("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                + "('T1', 'Urgent', '2024-01-01', '2024-01-01')")
            verify(archiveTest.rows("SELECT COUNT(*) AS n FROM tags WHERE id < 0")[0].n >= 6)
            const archive = openArchive()
            const panel = panelOf(archive, "tagsTab", "tagsPanel")
            compare(column(tagsFilter, "name"), ["Urgent"])
            click(part(archive, "studiesTab"))
            tagsFilter.conditions = []
            click(part(archive, "tagsTab"))
            compare(column(tagsFilter, "name"), ["Urgent"])
            compare(tagsFilter.count, 1)
        }

        function test_theOperatorsTab_data() {
            return [
                { tag: "administrator", permissions: 15, add: true },
                { tag: "user", permissions: 14, add: false }
            ]
        }

        // Only an administrator adds operators; the search box stays disabled, without placeholder.
        function test_theOperatorsTab(row) {
            archiveTest.logOut()
            verify(archiveTest.logInOperator(row.permissions) > 0)
            const archive = openArchive()
            const panel = panelOf(archive, "operatorsTab", "operatorsPanel")
            compare(part(panel, "addButton").visible, row.add)
            compare(part(panel, "addButton").tooltipText, "Add New Operator")
            verify(!part(panel, "searchField").enabled)
            compare(part(panel, "searchField").placeHolderText, "")
            verify(!part(part(archive, "institutesPanel"), "searchField").enabled)
            compare(part(panel, "mm").moduleSource, "OperatorModule.qml")
        }

        function makePopup(file) {
            return make("ModuleManager.qml", { moduleSource: "qrc:/qml/" + file })
        }

        function typeInto(mm, name, text) {
            const input = part(part(mm.module, name), "field")
            click(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            for (const character of text)
                keyClick(character)
        }

        function test_theEditors_data() {
            return [
                { tag: "protocol", file: "ProtocolModule.qml", name: "Protocol", table: "protocols",
                  empty: "PLEASE ENTER THE PROTOCOL NAME", failed: "Protocolmodule > ERROR while saving protocol data" },
                { tag: "tag", file: "TagModule.qml", name: "Tag", table: "tags",
                  empty: "PLEASE ENTER THE TAG NAME", failed: "Tagmodule > ERROR while saving tag data" }
            ]
        }

        // Name and description as typed, blanks and case kept; an empty name refused; a taken name fails.
        function test_theEditors(row) {
            const mm = makePopup(row.file)
            compare(mm.module.moduleName, row.name)
            compare(mm.module.focusGroups, [part(mm.module, "name"), part(mm.module, "description")])
            compare([part(mm.module, "name").label, part(mm.module, "description").label], ["NAME", "DESCRIPTION"])
            compare(part(mm.module, "rightPanel").border.color, "#eeeeee")
            mm.add()
            tryCompare(mm, "opened", true)
            verify(part(mm.module, "name").star)
            click(part(mm, "saveButton"))
            compare(mm.mode, 2)
            compare(mm.module.errorList, [row.empty])
            compare(part(mm.module, "name").error_text, row.empty)
            verify(part(mm.module, "name").errorFlag)
            typeInto(mm, "name", " Mixed Case ")
            typeInto(mm, "description", "")
            click(part(mm, "saveButton"))
            compare(mm.mode, 0)
            const stored = archiveTest.rows("SELECT name, description FROM " + row.table + " WHERE id = " + mm.module.id)
            compare(stored, [{ name: " Mixed Case ", description: "" }])
            verify(mm.module.erasable, "nothing is linked to it")
            mm.close()
            tryCompare(mm, "visible", false)
            mm.add()
            tryCompare(mm, "opened", true)
            compare(part(part(mm.module, "name"), "field").text, "")
            typeInto(mm, "name", " Mixed Case ")
            archiveTest.startLog()
            click(part(mm, "saveButton"))
            compare(mm.mode, 2)
            compare(mm.module.errorList, [row.failed])
            verify(archiveTest.logged(row.failed))
        }

        // A protocol linked to a study is kept; the strip reports only studies.
        function test_aLinkedProtocolIsNotErasable() {
            addProtocols(["Neck"])
            const id = archiveTest.rows("SELECT id FROM protocols")[0].id
            addStudies(1)
            sql("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (1, " + id + ")")
            const mm = makePopup("ProtocolModule.qml")
            mm.edit(id)
            tryCompare(mm, "opened", true)
            compare([mm.module.relatedStudies, mm.module.relatedDocuments, mm.module.erasable], [1, -1, false])
            verify(!part(mm, "deleteButton").visible)
            verify(part(mm, "relationText").text.indexOf("LINKED STUDIES") >= 0, part(mm, "relationText").text)
        }

        function test_aFreeTagIsDeleted() {
            sql("INSERT INTO tags (id_ovt, name, creation_date, modification_date) VALUES "
                + "('T1', 'Urgent', '2024-01-01', '2024-01-01')")
            const id = archiveTest.rows("SELECT id FROM tags WHERE name = 'Urgent'")[0].id
            const mm = makePopup("TagModule.qml")
            mm.edit(id)
            tryCompare(mm, "opened", true)
            compare([mm.module.relatedStudies, mm.module.relatedDocuments, mm.module.erasable], [-1, 0, true])
            click(part(mm, "deleteButton"))
            tryCompare(mm, "visible", false)
            compare(archiveTest.rows("SELECT id FROM tags WHERE name = 'Urgent'").length, 0)
        }

        // Next from the last fetched row shows the next record, fetched first, not the old one again (the
        // patients panel does not scroll its table, which would fetch on its own).
        function test_nextPastTheFetchedRows() {
            const values = []
            for (let k = 0; k < 600; ++k)
                values.push("('P" + String(k).padStart(4, "0") + "', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO patients (id_ovt, creation_date, modification_date) VALUES " + values.join(", "))
            const archive = openArchive()
            const panel = panelOf(archive, "patientsTab", "patientsPanel")
            const model = patientFilter
            compare(model.count, 600)
            const fetched = model.rowCount()
            verify(fetched < 600, "the list holds one page")
            panel.showRow(fetched - 1)
            const mm = part(panel, "mm")
            tryCompare(mm, "opened", true)
            const shown = () => part(part(mm.module, "idField"), "field").text
            compare(shown(), model.get(fetched - 1).id_ovt)
            click(part(mm, "nextButton"))
            compare(panel.currentIndex, fetched)
            verify(model.rowCount() > fetched)
            compare(mm.module.id, model.get(fetched).id)
            compare(shown(), model.get(fetched).id_ovt)
        }
    }
}
