import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The archive screen from the program's resources over an archive of the test's own: its strip and
// tabs, the stack of panels, the Home button, the keyboard through the tabs and into the tables, and
// the two one-shot requests the studies table serves when it is made.
TestMainWindow {
    id: window

    property int dashboardCalls: 0
    // The program's plug-ins as the studies table asks for them; none is loaded here.
    readonly property QtObject pluginManager: QtObject {
        function getPlugin(uuid) {
            return null
        }
    }

    function showDashboardScreen() {
        dashboardCalls++
    }

    ArchiveViewsCase {
        name: "Archive"

        function cleanup() {
            window.dashboardCalls = 0
        }

        // The single study popup the table opened, closed again; false when none was made.
        function studyPopupOpened() {
            const popup = findChild(window, "singleStudyPopup")
            if (!popup)
                return false
            popup.close()
            tryVerify(() => {
                if (testClock.taken)
                    testClock.advance(50)
                return findChild(window, "singleStudyPopup") === null
            }, 20000, "the study popup gone")
            return true
        }

        readonly property var tabNames: ["studiesTab", "patientsTab", "operatorsTab", "institutesTab", "protocolsTab",
                                         "tagsTab"]

        function test_tabsAndStack_data() {
            return [
                { tag: "studies", index: 0, text: "Studies", icon: "study.png", panel: "studiesPanel",
                  description: "Switches to the studies" },
                { tag: "patients", index: 1, text: "Patients", icon: "patient.png", panel: "patientsPanel",
                  description: "Switches to the patients" },
                { tag: "operators", index: 2, text: "Operators", icon: "operator.png", panel: "operatorsPanel",
                  description: "Switches to the operators" },
                { tag: "institutes", index: 3, text: "Institutes", icon: "institute.png", panel: "institutesPanel",
                  description: "Switches to the institutes" },
                { tag: "protocols", index: 4, text: "Protocols", icon: "protocol.png", panel: "protocolsPanel",
                  description: "Switches to the protocols" },
                { tag: "tags", index: 5, text: "Tags", icon: "tag.png", panel: "tagsPanel",
                  description: "Switches to the tags" }
            ]
        }

        // A click on a tab shows its panel alone, the tab light with its icon, the others dark.
        function test_tabsAndStack(row) {
            const archive = openArchive()
            const tab = part(archive, tabNames[row.index])
            compare(tab.text, row.text)
            compare([tab.width, tab.height], [120, 40])
            compare(tab.Accessible.name, row.text)
            compare(tab.Accessible.role, Accessible.PageTab)
            compare(tab.Accessible.description, row.description)
            click(tab)
            compare(part(archive, "archiveTabs").currentIndex, row.index)
            compare(part(archive, "swipeView").currentIndex, row.index)
            for (let i = 0; i < tabNames.length; ++i) {
                const other = part(archive, tabNames[i])
                const selected = i === row.index
                compareColor(part(other, "tabBackground").color, selected ? "#EEEEEE" : "#000000", tabNames[i])
                compare(part(other, "tabIcon").visible, selected, tabNames[i])
            }
            const icon = part(tab, "tabIcon")
            compare(icon.imageSource, "qrc:/OVT_Common/images/" + row.icon)
            compare([icon.width, icon.height, icon.borderOn, icon.tooltipEnabled], [30, 30, false, false])
            compareColor(icon.backLight, "#000000")
            compareColor(part(tab, "tabText").color, "#000000")
            compare(part(tab, "tabText").font.pixelSize, 14)
            for (const name of ["studiesPanel", "patientsPanel", "operatorsPanel", "institutesPanel", "protocolsPanel",
                                "tagsPanel"])
                compare(part(archive, name).visible, name === row.panel, name)
        }

        function test_strip() {
            const archive = openArchive()
            const strip = part(archive, "tabStrip")
            compare([strip.height, strip.width], [40, archive.width])
            compareColor(strip.color, "black")
            const home = part(archive, "homeButton")
            compare([home.x, home.width, home.height], [10, 30, 30])
            compare(home.y, 5)
            compare(home.imageSource, "qrc:/OVT_Common/images/home.png")
            compare(home.tooltipText, "Home")
            const title = part(archive, "screenTitle")
            compare(title.text, "Archive")
            compare(strip.width - (title.x + title.width), 10)
            compare(title.font.pixelSize, ovtGS.textTitle2Size)
            compareColor(title.color, ovtGS.textTitle2Color)
            // The six tabs side by side in the middle of the strip.
            const first = part(archive, "studiesTab").mapToItem(archive, 0, 0)
            compare(first.x, (archive.width - 6 * 120) / 2)
            compare(first.y, 0)
            const stack = part(archive, "swipeView")
            compare([stack.y, stack.height, stack.clip], [40, archive.height - 40, true])
            compare(stack.currentIndex, 0)
            compare(archive.highlightLast, false)
            compare(archive.studyOpen, false)
            compare(archive.studyToOpen, -1)
            compare(archive.windowPadding, 25)
            compareColor(archive.filterAreaBackground, "#ccc")
            compare(archive.comboIconVisible, true)
            compareColor(archive.colorOn, ovtGS.menuItemColorOn)
        }

        // A dark tab under the pointer takes the accent colour; its icon stays hidden.
        function test_hoveredTab() {
            const archive = openArchive()
            const tab = part(archive, "operatorsTab")
            compareColor(part(tab, "tabText").color, "#EEEEEE")
            tryVerify(() => {
                mouseMove(tab, 60, 20)
                return tab.hovered
            }, 5000, "the pointer over the tab")
            compareColor(part(tab, "tabText").color, archive.colorOn)
            compare(part(tab, "tabIcon").visible, false)
            compareColor(part(tab, "tabBackground").color, "#000000")
        }

        function test_homeButtonGoesToTheDashboard() {
            const archive = openArchive()
            click(part(archive, "homeButton"))
            compare(window.dashboardCalls, 1)
        }

        // A panel's request brings up the Studies tab; the request properties are plain holders.
        function test_panelsSelectTheStudiesTab() {
            const archive = openArchive()
            const tabs = part(archive, "archiveTabs")
            click(part(archive, "institutesTab"))
            const studiesTab = part(archive, "studiesTab")
            for (const name of ["patientIdFilter", "operatorIdFilter", "instituteIdFilter", "protocolIdFilter",
                                "tagIdFilter", "tableFilter", "patientSelected", "operatorSelected",
                                "instituteSelected", "protocolSelected", "tagSelected"])
                compare(studiesTab[name], undefined, name)
            studiesTab.instituteIdFilter = 3
            studiesTab.tableFilter = "studies"
            tabs.setCurrentIndex(0)
            compare(part(archive, "swipeView").currentIndex, 0)
            verify(part(archive, "studiesPanel").visible)
            // The Studies tab takes the request once: one institute chip.
            compare(studiesTab.instituteIdFilter, null)
            const chips = part(part(archive, "studiesPanel"), "filterObject").guiElements
            compare(chips.length, 1)
            compare(chips[0].attribute, "institute")
        }

        function test_withoutCustomTagsFiveTabsShow() {
            archiveTest.setConfigFlag("USE_CUSTOM_TAGS", false)
            const archive = openArchive()
            const tags = part(archive, "tagsTab")
            compare([tags.visible, tags.enabled], [false, false])
            tryCompare(part(archive, "archiveTabs"), "width", 5 * 120)
            compare(part(archive, "studiesTab").mapToItem(archive, 0, 0).x, (archive.width - 5 * 120) / 2)
            compare(part(archive, "protocolsTab").mapToItem(archive, 0, 0).x, (archive.width - 5 * 120) / 2 + 4 * 120)
            // The panel stays in the stack at its place (in its slot there).
            compare(part(archive, "swipeView").children[5].item, part(archive, "tagsPanel"))
        }

        // Tab and Backtab along the groups: the tabs, the shown panel's table, then Home; the hidden Tags
        // tab is passed over both ways.
        // The Studies tab's groups that take the focus with nothing selected, in order.
        readonly property var studiesGroups: ["showFiltersEditingButton", "searchField", "comboDocumentType",
                                              "comboProtocols", "comboTags", "comboSex", "comboPatients",
                                              "comboOperators", "comboInstitutes", "comboAge", "comboDate2",
                                              "lastImportCombo", "studiesButton", "documentsButton", "importStudyButton",
                                              "importStudiesButton", "tableView"]

        function test_keyboardSkipsTheMissingTagsTab_data() {
            return [
                { tag: "with custom tags", customTags: true,
                  forward: ["patientsTab", "operatorsTab", "institutesTab", "protocolsTab", "tagsTab"].concat(studiesGroups)
                           .concat(["homeButton", "studiesTab"]) },
                { tag: "without custom tags", customTags: false,
                  forward: ["patientsTab", "operatorsTab", "institutesTab", "protocolsTab"].concat(studiesGroups)
                           .concat(["homeButton", "studiesTab"]) }
            ]
        }

        function test_keyboardSkipsTheMissingTagsTab(row) {
            archiveTest.setConfigFlag("USE_CUSTOM_TAGS", row.customTags)
            enableKeyboardNavigation = true
            keyboardActive = true
            testClock.take()
            const archive = openArchive()
            testClock.advance(20)
            verify(part(archive, "studiesTab").activeFocus)
            const outline = name => part(part(archive, name), "tabBackground").border
            compare(outline("studiesTab").width, 2)
            compareColor(outline("studiesTab").color, ovtGS.focusOutlineColor)
            compareColor(outline("patientsTab").color, "transparent")
            const studies = part(archive, "studiesPanel")
            const named = name => studiesGroups.indexOf(name) >= 0 ? part(studies, name) : part(archive, name)
            // The search field's own field takes its focus.
            const focused = item => item.activeFocus || (item.defaultFocusItem !== undefined && item.defaultFocusItem.activeFocus)
            for (const name of row.forward) {
                keyClick(Qt.Key_Tab)
                verify(focused(named(name)), "Tab to " + name)
            }
            const backward = row.forward.slice(0, -1).reverse()
            for (const name of backward) {
                keyClick(Qt.Key_Backtab)
                verify(focused(named(name)), "Backtab to " + name)
            }
            keyClick(Qt.Key_Backtab)
            verify(part(archive, "studiesTab").activeFocus)
            enableAccessibility = true
            compareColor(outline("studiesTab").color, "transparent")
        }

        // The groups follow the shown panel: its table (and the add button of a panel with a record
        // popup) sits between the tabs and Home.
        function test_focusGroupsFollowTheShownPanel() {
            const archive = openArchive()
            const tabs = tabNames.map(name => part(archive, name))
            const panels = ["studiesPanel", "patientsPanel", "operatorsPanel", "institutesPanel", "protocolsPanel",
                            "tagsPanel"]
            for (let i = 0; i < panels.length; ++i) {
                part(archive, "archiveTabs").setCurrentIndex(i)
                const panel = part(archive, panels[i])
                const filters = ["showFiltersEditingButton", "searchCancelButton", "searchField", "comboSex", "ageSlider"]
                const groups = i === 0 ? panel.focusGroups
                                       : (i === 1 ? filters.map(name => part(panel, name)) : [part(panel, "searchField")])
                                         .concat([part(panel, "tableView"), part(panel, "addButton")])
                const expected = tabs.concat(groups).concat([part(archive, "homeButton")])
                compare(archive.focusGroups.length, expected.length)
                for (let g = 0; g < expected.length; ++g)
                    verify(archive.focusGroups[g] === expected[g], panels[i] + " group " + g)
            }
        }

        // The screen pushes its groups only with navigation or accessibility on, and pops them when it goes.
        function test_groupsPushedAndPopped_data() {
            return [
                { tag: "navigation", navigation: true, accessibility: false, pushed: true },
                { tag: "accessibility", navigation: false, accessibility: true, pushed: true },
                { tag: "neither", navigation: false, accessibility: false, pushed: false }
            ]
        }

        function test_groupsPushedAndPopped(row) {
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            const before = [part(window, "parking")]
            focusManager.groups = before
            testClock.take()
            const archive = openArchive()
            testClock.advance(20)
            compare(focusManager.groupStack.length, row.pushed ? 1 : 0)
            verify((focusManager.groups === archive.focusGroups) === row.pushed)
            if (row.pushed)
                verify(part(archive, "studiesTab").activeFocus)
            archive.destroy()
            tryVerify(() => focusManager.groupStack.length === 0)
            verify(focusManager.groups === before)
        }

        // Space, Enter and Return on a focused tab select it, whatever the navigation settings; Tab and
        // Backtab move only with navigation on.
        function test_activationKeysSelectTheTab_data() {
            return [
                { tag: "space", key: Qt.Key_Space },
                { tag: "enter", key: Qt.Key_Enter },
                { tag: "return", key: Qt.Key_Return }
            ]
        }

        function test_activationKeysSelectTheTab(row) {
            const archive = openArchive()
            const tab = part(archive, "protocolsTab")
            tab.forceActiveFocus()
            keyClick(row.key)
            compare(part(archive, "archiveTabs").currentIndex, 4)
            verify(part(archive, "protocolsPanel").visible)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            compare(keyboardActive, false)
            compare(focusManager.currentIndex, 0)
        }

        // From the tabs into a table and through its cells: Space shows the tab's panel, Down takes the first
        // row, the arrows move between cells and rows, Return opens the row, Tab goes on to Home.
        function test_keyboardPathThroughTabsAndTables() {
            sql("INSERT INTO patients (id, id_ovt, first_name, last_name, creation_date, modification_date) VALUES "
                + "(1, 'P1', 'Ada', 'Lovelace', '2024-01-01', '2024-01-01'), "
                + "(2, 'P2', 'Alan', 'Turing', '2024-01-01', '2024-01-01')")
            enableKeyboardNavigation = true
            keyboardActive = true
            testClock.take()
            const archive = openArchive()
            testClock.advance(20)
            keyClick(Qt.Key_Tab)
            verify(part(archive, "patientsTab").activeFocus)
            keyClick(Qt.Key_Space)
            verify(part(archive, "patientsPanel").visible)
            const patients = part(part(archive, "patientsPanel"), "tableEntities")
            const spy = createTemporaryObject(spyComponent, window, { target: patients, signalName: "doubleClicked" })
            // The remaining tabs, the filters button and the search box lie before the table.
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Tab)
            verify(patients.table.activeFocus)
            verify(patients.tableFocus)
            compare(part(patients, "frame").border.width, 3)
            keyClick(Qt.Key_Down)
            compare(patients.table.selectedRow(), 0)
            tryVerify(() => cellAt(patients, 0, 0).activeFocus)
            keyClick(Qt.Key_Right)
            tryVerify(() => cellAt(patients, 0, 1).activeFocus)
            keyClick(Qt.Key_Down)
            compare(patients.table.selectedRow(), 1)
            tryVerify(() => cellAt(patients, 1, 1).activeFocus)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 1)
            // The row opens in the record popup; Escape closes it and the focus comes back to the table.
            const popup = part(part(archive, "patientsPanel"), "mm")
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            verify(popup.opened)
            keyClick(Qt.Key_Escape)
            testClock.advance(ovtGS.popupExitOpacityAniTime + ovtGS.popupEnterWidthAniTime + 32)
            tryCompare(popup, "visible", false)
            verify(patients.table.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(part(archive, "patientsPanel"), "addButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(archive, "homeButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(patients.table.activeFocus)
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        // Switching tabs keeps each panel's state: the patients panel's search text, its chips, its
        // current record and the list they filter. (Its list is read anew on the way, so a row selected
        // in its table is not kept.)
        function test_panelsKeepTheirStateAcrossTabs() {
            sql("INSERT INTO patients (id, id_ovt, first_name, last_name, sex, creation_date, modification_date) "
                + "VALUES (1, 'P1', 'Ada', 'Lovelace', 'F', '2024-01-01', '2024-01-01'), "
                + "(2, 'P2', 'Alan', 'Turing', 'M', '2024-01-01', '2024-01-01')")
            const archive = openArchive()
            click(part(archive, "patientsTab"))
            const panel = part(archive, "patientsPanel")
            const patients = part(panel, "tableEntities")
            const filterObject = part(panel, "filterObject")
            filterObject.addFilter("Female", { "data_type": "single_value", "comparison_type": "equal",
                                               "table": "patients", "table_column": "sex", "value": "F" }, "sex")
            part(panel, "searchField").text = "a"
            compare(column(patientFilter, "first_name"), ["Ada"])
            panel.currentIndex = 0
            click(part(archive, "studiesTab"))
            verify(!patients.visible)
            compare(column(patientFilter, "first_name").sort(), ["Ada", "Alan"], "every patient for the Studies tab")
            click(part(archive, "patientsTab"))
            compare(part(panel, "searchField").text, "a")
            compare(filterObject.guiElements.map(chip => chip.text), ["Female"])
            compare(panel.currentIndex, 0)
            compare(column(patientFilter, "first_name"), ["Ada"])
        }

        // While the Studies tab shows, the shared patient, tag and protocol lists hold no conditions,
        // whatever they held (an emptied search too); when it is hidden each gets its own back.
        function test_theStudiesTabSetsTheSharedListsAside() {
            const archive = openArchive()
            click(part(archive, "protocolsTab"))
            const emptySearch = [{ data_type: "custom", pattern: "" }]
            const search = [{ data_type: "custom", pattern: "ada" }]
            patientFilter.conditions = emptySearch
            tagsFilter.conditions = search
            protocolsFilter.conditions = emptySearch
            click(part(archive, "studiesTab"))
            compare([patientFilter.conditions, tagsFilter.conditions, protocolsFilter.conditions], [[], [], []])
            click(part(archive, "protocolsTab"))
            compare(patientFilter.conditions, emptySearch)
            compare(tagsFilter.conditions, search)
            compare(protocolsFilter.conditions, emptySearch)
        }

        // Loaded from the dashboard, the studies table keeps its own order: newest first.
        function test_dashboardLoadShowsTheDefaultOrder() {
            addStudies(3, k => 10 - k)
            const archive = openArchive({ highlightLast: false })
            const studies = part(part(archive, "studiesPanel"), "tableEntities_studies")
            compare(studyFilter.sortColumn, "study_creation_date")
            compare(studyFilter.sortOrder, Qt.DescendingOrder)
            compare(column(studyFilter, "study_id"), [3, 2, 1])
            compare(studies.table.selectedRow(), -1)
        }

        // Two studies with a document each, the second study's the newer and of another type.
        function addStudiesWithDocuments() {
            addStudies(2)
            sql("INSERT INTO documents (id_ovt, study_id, document_type, creation_date, modification_date) VALUES "
                + "('D1', 1, 'IMT', '2021-01-01', '2021-01-01'), ('D2', 2, 'Plaque', '2021-02-01', '2021-02-01')")
        }

        // The first screen of a run finds the lists in no order of its tables. As the screen is made,
        // the studies are read once, in their table's order, and the documents not at all; the
        // documents view is made after the screen's first frame and shows them in its own order.
        function test_eachListReadOnceAsTheScreenIsMade() {
            addStudiesWithDocuments()
            for (const list of [studyFilter, documentFilter]) {
                list.sortColumn = ""
                list.sortOrder = Qt.AscendingOrder
            }
            const studiesRead = createTemporaryObject(spyComponent, window, { target: studyFilter,
                                                                              signalName: "queryChanged" })
            const documentsRead = createTemporaryObject(spyComponent, window, { target: documentFilter,
                                                                                signalName: "queryChanged" })
            const archive = make("Archive.qml", { width: 1366, height: 748 })
            const panel = part(archive, "studiesPanel")
            compare(studiesRead.count, 1)
            compare(documentsRead.count, 0)
            compare([studyFilter.sortColumn, studyFilter.sortOrder], ["study_creation_date", Qt.DescendingOrder])
            compare(column(studyFilter, "study_id"), [2, 1])
            compare(panel.documentsSlot.active, false)
            compare(panel.tableEntities_documents, null)
            tryVerify(() => !archive.panelsPending, 10000, "the documents view and the record panels made")
            verify(panel.tableEntities_documents)
            click(part(panel, "documentsButton"))
            verify(documentsRead.count > 0)
            compare([documentFilter.sortColumn, documentFilter.sortOrder], ["doc_creation_date", Qt.DescendingOrder])
            compare(column(documentFilter, "document_id_ovt"), ["D2", "D1"])
            compare(cellAt(panel.tableEntities_documents, 0, 3).text, stringsManager.getFriendlyName("Plaque"))
        }

        // The documents view asked for before the screen's first frame is made at once, and shows.
        function test_documentsShownBeforeTheirViewIsMade() {
            addStudiesWithDocuments()
            const archive = make("Archive.qml", { width: 1366, height: 748 })
            const panel = part(archive, "studiesPanel")
            compare(panel.documentsSlot.active, false)
            panel.showDocuments()
            verify(part(panel, "documentsPanel").visible)
            const documents = part(panel, "tableEntities_documents")
            compare(panel.tableEntities_documents, documents)
            compare(column(documentFilter, "document_id_ovt"), ["D2", "D1"])
            compare(cellAt(documents, 1, 3).text, stringsManager.getFriendlyName("IMT"))
            // Its action bar is among the screen's focus groups.
            verify(archive.focusGroups.indexOf(documents.table) >= 0)
            verify(archive.focusGroups.indexOf(part(panel, "documentsTableButtons").focusGroups[0]) >= 0)
        }

        // highlightLast: the list by last modification, newest first, its first row selected, the flag
        // cleared; a later request is not served again.
        function test_highlightLastIsServedOnce() {
            addStudies(3, k => k === 2 ? 30 : k)
            const archive = openArchive({ highlightLast: true })
            compare(archive.highlightLast, false)
            const studies = part(part(archive, "studiesPanel"), "tableEntities_studies")
            compare(studyFilter.sortColumn, "study_modification_date")
            compare(studyFilter.sortOrder, Qt.DescendingOrder)
            compare(column(studyFilter, "study_id"), [2, 3, 1])
            compare(studies.table.selectedRow(), 0)
            archive.highlightLast = true
            part(archive, "archiveTabs").setCurrentIndex(1)
            part(archive, "archiveTabs").setCurrentIndex(0)
            compare(archive.highlightLast, true)
            // The Studies tab reads its list anew when it shows again, in the order it had.
            compare(column(studyFilter, "study_id"), [2, 3, 1])
        }

        // studyOpen: the study's row is selected and shown and the study opened (its popup comes with the
        // study views, hence the log line), whatever its page of the list; the flag is cleared once.
        function test_studyOpenFindsTheStudyOnAnyPage_data() {
            return [
                { tag: "newest, first row", study: 600, row: 0 },
                { tag: "on the first page", study: 300, row: 300 },
                { tag: "oldest, on the second page", study: 1, row: 599 }
            ]
        }

        function test_studyOpenFindsTheStudyOnAnyPage(row) {
            addStudies(600)
            archiveTest.startLog()
            const archive = openArchive({ studyOpen: true, studyToOpen: row.study })
            compare(archive.studyOpen, false)
            const studies = part(part(archive, "studiesPanel"), "tableEntities_studies")
            compare(studies.table.selectedRow(), row.row)
            compare(studyFilter.get(row.row).study_id, row.study)
            cellAt(studies, row.row, 0)
            verify(studyPopupOpened())
            verify(!archiveTest.logged("The study to open is not"))
            // Asked again after the table was made, nothing is served.
            archiveTest.startLog()
            archive.studyOpen = true
            part(archive, "archiveTabs").setCurrentIndex(2)
            part(archive, "archiveTabs").setCurrentIndex(0)
            compare(archive.studyOpen, true)
            verify(!studyPopupOpened())
        }

        // A study that was just saved is found although the list was read, in the table's order, before it
        // was (an earlier archive screen left it so).
        function test_studyOpenSeesTheStudyJustSaved() {
            addStudies(2)
            studyFilter.sortColumn = "study_creation_date"
            studyFilter.sortOrder = Qt.DescendingOrder
            compare(studyFilter.rowCount(), 2)
            sql("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, creation_date, modification_date) "
                + "VALUES (3, 'S3', 'car', 'Carotid', '2021-01-01', '2021-01-01')")
            archiveTest.startLog()
            const archive = openArchive({ studyOpen: true, studyToOpen: 3 })
            const studies = part(part(archive, "studiesPanel"), "tableEntities_studies")
            compare(studies.table.selectedRow(), 0)
            compare(studyFilter.get(0).study_id, 3)
            verify(studyPopupOpened())
        }

        // A study the list does not hold opens nothing, says so in the log, and leaves no request behind.
        function test_studyOpenOfAStudyNotListed_data() {
            return [
                { tag: "not in the archive", study: 77, condition: false,
                  log: "The study to open is not in the archive: 77" }
            ]
        }

        // A new screen reads the shared lists without the filters of an earlier screen's Studies tab.
        function test_aNewScreenDropsEarlierFilters() {
            addStudies(3)
            studyFilter.conditions = [{ data_type: "single_value", comparison_type: "greater", table: "studies",
                                        table_column: "id", value: "2" }]
            openArchive()
            compare(studyFilter.conditions, [])
            compare(studyFilter.rowCount(), 3)
        }

        function test_studyOpenOfAStudyNotListed(row) {
            addStudies(3)
            archiveTest.startLog()
            const archive = openArchive({ studyOpen: true, studyToOpen: row.study })
            compare(archive.studyOpen, false)
            const studies = part(part(archive, "studiesPanel"), "tableEntities_studies")
            compare(studies.table.selectedRow(), -1)
            verify(archiveTest.logged(row.log), row.log)
            verify(!studyPopupOpened())
        }
    }
}
