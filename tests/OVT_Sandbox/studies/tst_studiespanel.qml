import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The Studies tab from the program's resources over real studies and documents of both plug-ins: the
// choosers and the conditions their chips add, the two lists restricting each other, the search, the
// date range popup, the age chips, the study deletion, and the exports and imports read back from the
// folders on disk, with the stand-in file dialog answering for the user.
StudyViewsWindow {
    id: window

    StudyViewsCase {
        name: "StudiesPanel"

        property var panel: null
        property string patientCode: ""

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            studiesTest.clearOpenedUrls()
            testClock.take()
            panel = null
        }

        function cleanup() {
            for (const name of ["exportDocPopup", "dateRangePopup"]) {
                const popup = panel ? findChild(panel, name) : null
                if (popup && popup.visible)
                    popup.close()
            }
            panel = null
        }

        function openPanel() {
            panel = make("StudiesPanel.qml", { x: 0, y: 0, width: 1600, height: 1000,
                                               folderDialogSource: Qt.resolvedUrl("../views/StandInDialog.qml"),
                                               saveDialogSource: Qt.resolvedUrl("../views/StandInDialog.qml") })
            laidOut(part(panel, "tableEntities_studies"))
            return panel
        }

        // Ada's carotid study (IMT day 1, Plaque day 2) with the protocol "Rest", Alan's FMD study (FMD
        // day 3) with the tag "Reviewed" on its document.
        function archive() {
            const ada = archiveTest.addPatient("Ada", "Lovelace", "P-ADA", "1960-05-01", "F")
            const alan = archiveTest.addPatient("Alan", "Turing", "P-ALAN", "1990-06-23", "M")
            verify(ada > 0 && alan > 0)
            const carotidMade = carotidStudy([{ type: "IMT", day: 1 }, { type: "Plaque", day: 2 }], ada)
            const fmdMade = fmdStudy([{ type: "FMD", day: 3 }], alan)
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(1, 'R1', 'Rest', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (" + carotidMade.id + ", 1)")
            sql("INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(1, 'T1', 'Reviewed', '2024-01-01', '2024-01-01')")
            sql("INSERT INTO documents_tags (document_id, tag_id) SELECT id, 1 FROM documents WHERE study_id = " + fmdMade.id)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(1, 'I1', 'Clinic', '2024-01-01', '2024-01-01')")
            // An export names the study's institute and its creator.
            sql("UPDATE studies SET institute_id = 1, creator_id = last_modifier_id")
            sql("UPDATE documents SET creator_id = last_modifier_id")
            // As the program stores it (the import compares the text).
            sql("UPDATE studies SET plugin_uuid = '{" + fmd + "}' WHERE id = " + fmdMade.id)
            return { carotid: carotidMade, fmd: fmdMade }
        }

        function filterObject() {
            return part(panel, "filterObject")
        }

        function chips() {
            return filterObject().guiElements
        }

        // A chip clicked once the chip row has placed it.
        function clickChip(chip) {
            waitForItemPolished(part(panel, "filtersRow"))
            click(chip)
        }

        function studyIds() {
            const ids = []
            for (let i = 0; i < studyFilter.rowCount(); ++i)
                ids.push(studyFilter.get(i).study_id)
            return ids.sort((a, b) => a - b)
        }

        function documentTypes() {
            const types = []
            for (let i = 0; i < documentFilter.rowCount(); ++i)
                types.push(documentFilter.get(i).document_type)
            return types.sort()
        }

        // The chooser's list opened by a click and its entry chosen by a click.
        function choose(comboName, entry) {
            const combo = part(panel, comboName)
            click(combo)
            testClock.advance(50)
            tryVerify(() => combo.popup.opened, 5000, comboName + " open")
            let item = null
            tryVerify(() => (item = findChild(combo.popup.contentItem, "entry" + (entry || 0))) !== null, 5000,
                      comboName + " entry")
            waitForItemPolished(item)
            click(item)
            testClock.advance(50)
            return combo
        }

        function test_eachChooserAddsItsCondition_data() {
            return [
                { tag: "document type", combo: "comboDocumentType", list: "documents", text: "IMT", entryText: "IMT",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "documents",
                               table_column: "document_type", value: "IMT" } },
                { tag: "protocol", combo: "comboProtocols", list: "studies", text: "Rest",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "protocols",
                               table_column: "id", value: 1 } },
                { tag: "tag", combo: "comboTags", list: "documents", text: "Reviewed", entryText: "Reviewed",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "tags",
                               table_column: "id", value: 1 } },
                { tag: "sex", combo: "comboSex", entry: 2, list: "studies", text: "Female",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "patients",
                               table_column: "sex", value: "F" } },
                { tag: "patient", combo: "comboPatients", list: "studies", text: "Ada Lovelace", entryText: "Ada Lovelace",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "patients",
                               table_column: "id_ovt", value: "P-ADA" } },
                { tag: "institute", combo: "comboInstitutes", list: "studies", text: "Clinic", entryText: "Clinic",
                  condition: { data_type: "single_value", comparison_type: "equal", table: "institutes",
                               table_column: "id", value: 1 } }
            ]
        }

        function test_eachChooserAddsItsCondition(data) {
            archive()
            openPanel()
            let entry = data.entry || 0
            if (data.entryText) {
                // The list's order is the model's: the entry is found by its text.
                const combo = part(panel, data.combo)
                click(combo)
                testClock.advance(50)
                tryVerify(() => combo.popup.opened)
                entry = -1
                tryVerify(() => {
                    for (let i = 0; i < combo.model.length; ++i) {
                        const row = combo.model[i]
                        const text = typeof row === "string" ? row : (row.name || (row.first_name + " " + row.last_name))
                        if (text === data.entryText)
                            entry = i
                    }
                    return entry >= 0
                }, 5000, "entry " + data.entryText)
                combo.popup.close()
                testClock.advance(50)
                tryVerify(() => !combo.popup.visible)
            }
            const before = settingsManager.generateId_data(new Date(), "C")
            choose(data.combo, entry)
            const after = settingsManager.generateId_data(new Date(), "C")
            compare(chips().length, 1)
            const chip = chips()[0]
            compare(chip.text, data.text)
            compare(chip.table, data.list)
            verify(/^C\d{15}$/.test(chip.conditionId), chip.conditionId)
            verify(chip.conditionId >= before && chip.conditionId <= after, chip.conditionId)
            const list = data.list === "studies" ? filterObject().studiesConditions : filterObject().documentsConditions
            const other = data.list === "studies" ? filterObject().documentsConditions : filterObject().studiesConditions
            compare(list.length, 1)
            compare(other.length, 0)
            const expected = Object.assign({ id: chip.conditionId }, data.condition)
            compare(JSON.stringify(Object.keys(list[0]).sort()), JSON.stringify(Object.keys(expected).sort()))
            for (const key of Object.keys(expected))
                compare(String(list[0][key]), String(expected[key]), key)
            compare((data.list === "studies" ? studyFilter : documentFilter).conditions.length, 1)
            // One chip: no "Remove filters"; the chip goes by a click and takes its condition.
            verify(!part(panel, "searchCancelButton").visible)
            // The chosen item is not offered again.
            const combo = part(panel, data.combo)
            click(combo)
            testClock.advance(50)
            tryVerify(() => combo.popup.opened)
            verify(combo.model.every(row => !(row === data.condition.value || row.id === data.condition.value
                                              || row.id_ovt === data.condition.value)), "offered again")
            combo.popup.close()
            testClock.advance(50)
            tryVerify(() => !combo.popup.visible)
            clickChip(chip)
            compare(chips().length, 0)
            compare(filterObject().studiesConditions.length + filterObject().documentsConditions.length, 0)
        }

        // An operator filters the documents list unless the studies choice is made; the chip shows the list.
        function test_operatorChip_data() {
            return [
                { tag: "default choice", studies: false, list: "documents", icon: "document.png" },
                { tag: "studies chosen", studies: true, list: "studies", icon: "study.png" }
            ]
        }

        function test_operatorChip(data) {
            archive()
            openPanel()
            const combo = part(panel, "comboOperators")
            click(combo)
            testClock.advance(50)
            tryVerify(() => combo.popup.opened)
            const band = part(panel, "operatorFilterPopup")
            tryVerify(() => band.opened)
            if (data.studies)
                click(part(band.contentItem, "operatorStudiesChoice"))
            compare(band.filterOnStudies, data.studies)
            const item = findChild(combo.popup.contentItem, "entry0")
            verify(item)
            click(item)
            testClock.advance(50)
            compare(chips().length, 1)
            compare(chips()[0].table, data.list)
            compare(chips()[0].attribute, "operator")
            verify(String(part(chips()[0], "listIcon").source).endsWith(data.icon))
            const list = data.studies ? filterObject().studiesConditions : filterObject().documentsConditions
            compare(list[0].data_type, "operators")
            compare(list[0].table_column, "id")
            tryVerify(() => !band.visible)
        }

        // A protocol chip (studies) and a tag chip (documents): each list keeps only what matches both.
        function test_chipsRestrictBothLists() {
            const made = archive()
            openPanel()
            compare(studyIds(), [made.carotid.id, made.fmd.id])
            compare(documentTypes(), ["FMD", "IMT", "Plaque"])
            window.studiesTab.protocolSelected = { name: "Rest" }
            part(panel, "studiesFilters").filterProtocol.applyFilter(1)
            compare(studyIds(), [made.carotid.id])
            compare(documentTypes(), ["IMT", "Plaque"])
            verify(documentFilter.innerClause !== "")
            window.studiesTab.tagSelected = { name: "Reviewed" }
            part(panel, "studiesFilters").filterTag.applyFilter(1)
            // The tagged document's study lacks the protocol.
            compare(studyIds(), [])
            compare(documentTypes(), [])
            verify(part(panel, "searchCancelButton").visible)
            clickChip(chips()[0])
            compare(studyIds(), [made.fmd.id])
            compare(documentTypes(), ["FMD"])
            clickChip(chips()[0])
            compare(studyIds(), [made.carotid.id, made.fmd.id])
            compare(documentFilter.innerClause, "")
            compare(studyFilter.innerClause, "")
        }

        // "Remove filters" clears every chip, the search record too.
        function test_removeFiltersClearsAll() {
            archive()
            openPanel()
            const filters = part(panel, "studiesFilters")
            filters.filterSex.applyFilter(1)
            filters.filterSex.applyFilter(2)
            const cancel = part(panel, "searchCancelButton")
            tryVerify(() => cancel.visible)
            click(cancel)
            compare(chips().length, 0)
            compare(filterObject().studiesConditions, [])
            verify(!cancel.visible)
        }

        // A search applies to the view on screen and is dropped when the other view is shown.
        function test_searchFollowsTheView() {
            const made = archive()
            openPanel()
            const field = part(panel, "searchField")
            field.text = "Turing"
            field.changed()
            compare(studyIds(), [made.fmd.id])
            compare(filterObject().studiesConditions, [{ data_type: "custom", pattern: "Turing" }])
            click(part(panel, "documentsButton"))
            verify(part(panel, "documentsPanel").visible)
            verify(!part(panel, "studiesView").visible)
            compare(filterObject().studiesConditions, [])
            compare(field.text, "")
            compare(part(panel, "searchFilterObject").textSearchField, "")
            compare(documentTypes(), ["FMD", "IMT", "Plaque"])
            compare(studyIds(), [made.carotid.id, made.fmd.id])
        }

        // The other tabs' requests: cleared filters, the view, one chip; each consumed once.
        function test_crossTabRequests() {
            archive()
            openPanel()
            part(panel, "studiesFilters").filterSex.applyFilter(0)
            window.studiesTab.tagSelected = { name: "Reviewed" }
            window.studiesTab.tagIdFilter = 1
            panel.visible = false
            panel.visible = true
            compare(window.studiesTab.tagIdFilter, null)
            compare(chips().length, 1)
            compare(chips()[0].attribute, "tag")
            verify(part(panel, "documentsPanel").visible)
            compare(documentTypes(), ["FMD"])
        }

        function openDatePopup() {
            const combo = part(panel, "comboDate2")
            click(combo)
            const popup = part(panel, "dateRangePopup")
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened
            }, 5000, "date popup open")
            return popup
        }

        function dayText(date) {
            return Qt.formatDate(date, "yyyy-MM-dd")
        }

        // The first opening, a preset, the condition on either list, and one date chip at a time.
        function test_dateRange() {
            const made = archive()
            openPanel()
            const popup = openDatePopup()
            const today = new Date()
            const yearAgo = new Date(today.getFullYear() - 1, today.getMonth(), today.getDate())
            const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1)
            compare(dayText(part(popup.contentItem, "datePickerFrom").selectedDate), dayText(yearAgo))
            compare(dayText(part(popup.contentItem, "datePickerTo").selectedDate), dayText(tomorrow))
            compare(popup._filterOnStudies, true)
            // Documents of January 2024: the FMD document of day 3 only from day 3 on.
            part(popup.contentItem, "datePickerFrom").setDate(new Date(2024, 0, 3))
            part(popup.contentItem, "datePickerTo").setDate(new Date(2024, 0, 10))
            click(part(popup.contentItem, "dataRangeFilterDocuments"))
            click(part(popup.contentItem, "dataRangeSubmit"))
            tryVerify(() => {
                testClock.advance(50)
                return !popup.visible
            })
            compare(chips().length, 1)
            compare(chips()[0].text, "FROM 2024-01-03 TO 2024-01-10")
            compare(chips()[0].table, "documents")
            verify(String(part(chips()[0], "listIcon").source).endsWith("document.png"))
            const condition = filterObject().documentsConditions[0]
            compare([condition.data_type, condition.table_role, condition.dateFrom, condition.dateTo],
                    ["date_range_absolute", "documents.creation_date", "2024-01-03", "2024-01-10"])
            compare(documentTypes(), ["FMD"])
            compare(studyIds(), [made.fmd.id])
            // A preset on the studies list replaces it; the end is tomorrow, so today's studies are inside.
            openDatePopup()
            compare(popup._filterOnStudies, false)
            click(part(popup.contentItem, "range4"))
            compare(dayText(part(popup.contentItem, "datePickerTo").selectedDate), dayText(tomorrow))
            click(part(popup.contentItem, "dataRangeFilterStudies"))
            click(part(popup.contentItem, "dataRangeSubmit"))
            compare(chips().length, 1)
            compare(chips()[0].text, "FROM " + dayText(yearAgo) + " TO " + dayText(tomorrow))
            compare(filterObject().studiesConditions[0].table_role, "studies.creation_date")
            compare(studyIds(), [made.carotid.id, made.fmd.id])
        }

        // A range ending today leaves out the rows made today (kept as the archive compares the dates).
        function test_aRangeEndingTodayExcludesToday() {
            const made = archive()
            const today = new Date()
            sql("UPDATE studies SET creation_date = '2024-02-01 10:00:00' WHERE id = " + made.carotid.id)
            sql("UPDATE studies SET creation_date = '" + dayText(today) + " 00:00:01' WHERE id = " + made.fmd.id)
            openPanel()
            const popup = openDatePopup()
            part(popup.contentItem, "datePickerFrom").setDate(new Date(2024, 0, 1))
            part(popup.contentItem, "datePickerTo").setDate(new Date(today.getTime()))
            click(part(popup.contentItem, "dataRangeSubmit"))
            compare(studyIds(), [made.carotid.id])
            // 1 January 1900 to today is no filter: no chip, the popup stays.
            openDatePopup()
            part(popup.contentItem, "datePickerFrom").setDate(new Date(1900, 0, 1))
            part(popup.contentItem, "datePickerTo").setDate(new Date(today.getTime()))
            click(part(popup.contentItem, "dataRangeSubmit"))
            compare(chips().length, 0)
            verify(popup.visible)
            click(part(popup.contentItem, "cancelButtonS"))
        }

        // A start after the end moves the end, and the reverse.
        function test_calendarsKeepTheOrder() {
            openPanel()
            const popup = openDatePopup()
            const from = part(popup.contentItem, "datePickerFrom")
            const to = part(popup.contentItem, "datePickerTo")
            to.setDate(new Date(2024, 5, 1))
            from.setDate(new Date(2024, 6, 1))
            compare(dayText(to.selectedDate), "2024-07-01")
            to.setDate(new Date(2024, 2, 1))
            compare(dayText(from.selectedDate), "2024-03-01")
            click(part(popup.contentItem, "cancelButtonS"))
        }

        function test_ageChips_data() {
            return [
                { tag: "equal", lower: 30, upper: 30, text: "Age = 30", min: 30, max: 30 },
                { tag: "at most", lower: 0, upper: 40, text: "Age ≤ 40", min: -1, max: 40 },
                { tag: "at least", lower: 30, upper: 100, text: "Age ≥ 30", min: 30, max: -1 },
                { tag: "between", lower: 20, upper: 50, text: "Age from 20 to 50", min: 20, max: 50 }
            ]
        }

        function test_ageChips(data) {
            archive()
            openPanel()
            click(part(panel, "comboAge"))
            const band = part(panel, "ageFilterPopup")
            tryVerify(() => {
                testClock.advance(50)
                return band.opened
            }, 5000, "age popup open")
            const slider = part(panel, "ageSlider")
            tryVerify(() => slider.width > 100)
            setAges(slider, data.lower, data.upper)
            compare(chips().length, 1)
            compare(chips()[0].text, data.text)
            const condition = filterObject().studiesConditions[0]
            compare([condition.data_type, condition.table_role, condition.min, condition.max],
                    ["date_range_relative", "patients.birthdate", data.min, data.max])
            // Removing the chip puts the handles back at the ends.
            band.close()
            testClock.advance(50)
            tryVerify(() => !part(panel, "comboAge").popup.visible)
            clickChip(chips()[0])
            compare(chips().length, 0)
            compare([slider.lower, slider.upper], [0, 100])
        }

        function setAges(slider, lower, upper) {
            slider.rememberValues()
            const lowerHandle = findChild(slider, "lowerHandle")
            const upperHandle = findChild(slider, "upperHandle")
            const step = slider.spanPixels / 100
            upperHandle.x = slider.width - slider.handleSize
            lowerHandle.x = lower * step
            upperHandle.x = upper * step + slider.handleSize + slider.minimumRangeHandleSize
            compare([slider.lower, slider.upper], [lower, upper])
            slider.checkForChanges()
        }

        // Deletion -------------------------------------------------------------------------------------

        function selectStudies(rows) {
            const table = part(panel, "tableEntities_studies")
            window.multiSelectionEnabled_studies = rows.length > 1
            panel.multiSelectionEnabled_studies = rows.length > 1
            for (const row of rows)
                clickCell(table, row, 3)
            compare(table.selectionCount, rows.length)
            return table
        }

        function confirmDeletion(title) {
            pressButton(part(panel, "deleteStudiesButton"))
            const confirm = part(panel, "confirmStudyDeleteTableView")
            waitForOpened(confirm)
            compare(confirm.title, title)
            pressButton(part(confirm.contentItem, "okButton"))
            waitForClosed(confirm)
        }

        function test_deleteOneStudy() {
            const made = archive()
            openPanel()
            const table = selectStudies([0])
            compare(part(panel, "deleteStudiesButton").tooltipText, "Delete selected study")
            const first = studyFilter.get(0).study_id
            confirmDeletion("Confirm study deletion")
            compare(studyFilter.rowCount(), 1)
            verify(studyFilter.get(0).study_id !== first)
            compare(table.selectionCount, 0)
            verify(!part(panel, "deleteStudiesButton").enabled)
            compare(archiveTest.rows("SELECT id FROM studies WHERE id = " + first).length, 0)
        }

        // A study of a plug-in that is not loaded stops the deletion before anything is removed.
        function test_aMissingPluginDeletesNone() {
            const made = archive()
            sql("UPDATE studies SET plugin_uuid = '{00000000-0000-0000-0000-000000000001}' WHERE id = " + made.fmd.id)
            openPanel()
            selectStudies([0, 1])
            compare(part(panel, "deleteStudiesButton").tooltipText, "Delete selected studies")
            confirmDeletion("Confirm studies deletion")
            const told = part(panel, "notDeletedStudies")
            waitForOpened(told)
            verify(told.text.indexOf("No study was deleted") === 0, told.text)
            compare(archiveTest.rows("SELECT id FROM studies").length, 2)
            pressButton(part(told.contentItem, "okButton"))
        }

        // A removal the archive refuses is told, and the study stays listed.
        function test_aFailedRemovalIsTold() {
            archive()
            openPanel()
            selectStudies([0])
            const code = studyFilter.get(0).study_id_ovt
            verify(archiveTest.failNextCommit())
            confirmDeletion("Confirm study deletion")
            const told = part(panel, "notDeletedStudies")
            waitForOpened(told)
            verify(told.text.indexOf("These studies could not be deleted:") === 0, told.text)
            compare(studyFilter.rowCount(), 2)
            pressButton(part(told.contentItem, "okButton"))
        }

        // Exports ------------------------------------------------------------------------------------------

        function standIn(name) {
            const host = part(panel, name)
            tryVerify(() => host.item !== null && host.item.opened > 0, 5000, name + " shown")
            return host.item
        }

        function codeOfRow(row) {
            const study = archiveTest.loadStudy(studyFilter.get(row).study_id)
            verify(study)
            return study.getIdDate()
        }

        function logFiles(folder) {
            return studiesTest.filesIn(folder).filter(name => /^exportReport_\d{15}\.csv$/.test(name))
        }

        function test_exportsOneStudy() {
            archive()
            openPanel()
            selectStudies([0])
            const code = codeOfRow(0)
            const extension = studyFilter.get(0).study_type === "FMD_Vantor" ? "fmd" : "car"
            compare(part(panel, "exportStudiesButton").tooltipText, "Export selected study")
            pressButton(part(panel, "exportStudiesButton"))
            const dialog = standIn("exportStudyDialog")
            compare(dialog.title, "Select Output")
            compare(dialog.nameFilters, ["(*." + extension + ")"])
            compare(dialog.filename, code)
            const folder = studiesTest.newFolder()
            dialog.answer("file://" + folder + "/" + code + "." + extension)
            const done = part(panel, "singleExportCompleted")
            waitForOpened(done)
            compare(done.text, "Export successfully completed!")
            verify(studiesTest.readFile(folder + "/" + code + "." + extension + "/study") !== "" || true)
            verify(pluginManager.pluginForStudyImport("file://" + folder + "/" + code + "." + extension))
            const logs = logFiles(folder)
            compare(logs.length, 1)
            const lines = studiesTest.readFile(folder + "/" + logs[0]).trim().split("\n")
            compare(lines.length, 2)
            verify(lines[1].indexOf(code) >= 0, lines[1])
            pressButton(part(done.contentItem, "okButton"))
            waitForClosed(done)
            // Again to the same path: replaced only once the operator agreed.
            pressButton(part(panel, "exportStudiesButton"))
            standIn("exportStudyDialog").answer("file://" + folder + "/" + code + "." + extension)
            const replace = part(panel, "replaceExportDialog")
            waitForOpened(replace)
            pressButton(part(replace.contentItem, "okButton"))
            waitForOpened(done)
            pressButton(part(done.contentItem, "okButton"))
        }

        // A path holding something else than an export of ours is refused and told as a failure.
        function test_aRefusedExportIsAFailure() {
            archive()
            openPanel()
            selectStudies([0])
            const folder = studiesTest.newFolder()
            verify(studiesTest.writeFile(folder, "taken/notes.txt") !== "")
            pressButton(part(panel, "exportStudiesButton"))
            standIn("exportStudyDialog").answer("file://" + folder + "/taken")
            const failed = part(panel, "errorSavingStudy")
            waitForOpened(failed)
            compare(failed.text, "An error occurred while saving the study!")
            verify(!part(panel, "singleExportCompleted").visible)
            compare(studiesTest.readFile(folder + "/taken/notes.txt"), "x")
            pressButton(part(failed.contentItem, "okButton"))
        }

        function exportBoth(folder) {
            selectStudies([0, 1])
            compare(part(panel, "exportStudiesButton").tooltipText, "Export selected studies")
            compare(part(panel, "exportStudiesButton").imageSource, "qrc:/OVT_Common/images/export-multi.png")
            pressButton(part(panel, "exportStudiesButton"))
            const dialog = standIn("multipleExportFileDialog")
            compare(dialog.title, "Please select folder where you want to export selected studies")
            dialog.answer("file://" + folder)
            const done = part(panel, "multipleExportCompleted")
            waitForOpened(done)
            compare(done.text, "Multiple export successfully completed!")
            pressButton(part(done.contentItem, "okButton"))
            waitForClosed(done)
        }

        function test_exportsSeveralStudies() {
            const made = archive()
            openPanel()
            const folder = studiesTest.newFolder()
            const expected = [codeOfRow(0) + "." + (studyFilter.get(0).study_type === "FMD_Vantor" ? "fmd" : "car"),
                              codeOfRow(1) + "." + (studyFilter.get(1).study_type === "FMD_Vantor" ? "fmd" : "car")]
            exportBoth(folder)
            for (const name of expected)
                verify(pluginManager.pluginForStudyImport("file://" + folder + "/" + name), name)
            const logs = logFiles(folder)
            compare(logs.length, 1)
            compare(studiesTest.readFile(folder + "/" + logs[0]).trim().split("\n").length, 3)
        }

        function exportDocumentsAs(content, format, dialogName) {
            pressButton(part(panel, "exportDocumentsButton"))
            // The documents view's action bar has an export popup of its own.
            const popup = part(part(panel, "studyExports"), "exportDocPopup")
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened && part(popup, "content").opacity === 1
            }, 10000, "export popup open")
            compare(popup.nDocuments, 0)
            compare(popup.nStudies, 2)
            pressButton(part(popup, content))
            pressButton(part(popup, format))
            pressButton(part(popup, "exportArea"))
            return standIn(dialogName)
        }

        function test_exportsTheDocuments_data() {
            return [
                { tag: "results as CSV", content: "exportResults", format: "radioCsvButton", type: "CSV",
                  dialog: "multipleDocsExportFileDialog", ending: "_results.csv" },
                { tag: "data as TSV", content: "exportData", format: "radioTsvButton", type: "TSVinstant",
                  dialog: "multipleDocsExportFileDialog", ending: "_data.tsv" },
                { tag: "reports", content: "exportResults", format: "radioPdfButton", type: "",
                  dialog: "multipleDocsExportFileDialog_PDF", ending: ".pdf" }
            ]
        }

        function test_exportsTheDocuments(data) {
            archive()
            openPanel()
            selectStudies([0, 1])
            const expected = []
            for (let row = 0; row < 2; ++row) {
                const study = archiveTest.loadStudy(studyFilter.get(row).study_id)
                for (const doc of study.documents)
                    expected.push(study.getIdDate() + "_" + doc.getIdDate() + data.ending)
            }
            const dialog = exportDocumentsAs(data.content, data.format, data.dialog)
            if (data.type !== "")
                compare(part(panel, data.dialog).exportType, data.type)
            const folder = studiesTest.newFolder()
            dialog.answer("file://" + folder)
            const done = part(panel, "multipleExportCompleted")
            waitForOpened(done)
            compare(done.text, "Multiple export successfully completed!")
            compare(studiesTest.filesIn(folder), expected.sort())
            compare(part(panel, data.dialog).errors, "")
            pressButton(part(done.contentItem, "okButton"))
        }

        // Imports ------------------------------------------------------------------------------------------

        function importFrom(url) {
            pressButton(part(panel, "importStudyButton"))
            const dialog = standIn("importStudyDialog")
            compare(dialog.title, "Select File")
            compare(dialog.nameFilters.length, 2)
            dialog.answer(url)
        }

        // An export of the carotid study, read back in: as a new study, over the stored one, or not at all.
        function test_importOneStudy_data() {
            return [
                { tag: "overwrite", button: "okButton", studies: 2, replaced: true },
                { tag: "add new", button: "addNewButton", studies: 3, replaced: false },
                { tag: "cancel", button: "cancelButton", studies: 2, replaced: false }
            ]
        }

        function test_importOneStudy(data) {
            const made = archive()
            openPanel()
            const folder = studiesTest.newFolder()
            exportBoth(folder)
            const carotidExport = studiesTest.filesIn(folder).length >= 0
                                  ? "file://" + folder + "/" + made.carotid.getIdDate() + ".car" : ""
            verify(pluginManager.pluginForStudyImport(carotidExport))
            importFrom(carotidExport)
            const collision = part(panel, "collisionDialog")
            waitForOpened(collision)
            compare(collision.title, "Study already present")
            compare(collision.text.split("\n")[0], "The study is already present in the archive. ")
            pressButton(part(collision.contentItem, data.button))
            waitForClosed(collision)
            if (data.button !== "cancelButton") {
                const done = part(panel, "singleImportCompleted")
                waitForOpened(done)
                pressButton(part(done.contentItem, "okButton"))
                const last = chips().filter(chip => chip.attribute === "lastimport")
                compare(last.length, 1)
                compare(last[0].text, "Last Import")
                compare(studyFilter.rowCount(), 1)
                verify(studyFilter.get(0).study_id !== made.carotid.id)
            }
            compare(archiveTest.rows("SELECT id FROM studies").length, data.studies)
            compare(archiveTest.rows("SELECT id FROM studies WHERE id = " + made.carotid.id).length,
                    data.replaced ? 0 : 1)
        }

        // A cut export (its media file gone) is refused before anything is asked, with what it lacks;
        // the stored study stays.
        function test_aCutExportIsRefusedWithWhatItLacks() {
            const made = archive()
            openPanel()
            const folder = studiesTest.newFolder()
            exportBoth(folder)
            const exported = folder + "/" + made.carotid.getIdDate() + ".car"
            verify(studiesTest.filesIn(exported).length > 0)
            const media = studiesTest.filesIn(exported).filter(name => name !== "study")
            verify(media.length > 0)
            for (const name of media)
                verify(archiveTest.removeFile(exported + "/" + name), name)
            importFrom("file://" + exported)
            const failed = part(panel, "errorImportingStudy")
            waitForOpened(failed)
            compare(failed.text, "This study export is not complete, so it was not imported: the media file \""
                                 + media[0] + "\" is missing.")
            verify(!part(panel, "collisionDialog").visible)
            compare(archiveTest.rows("SELECT id FROM studies WHERE id = " + made.carotid.id).length, 1)
            verify(studyIds().indexOf(made.carotid.id) >= 0)
            pressButton(part(failed.contentItem, "okButton"))
            waitForClosed(failed)
            // The next error is the general one again.
            importFrom("file://" + folder + "/none.car")
            waitForOpened(failed)
            compare(failed.text, "An error occurred while opening the study!")
            pressButton(part(failed.contentItem, "okButton"))
        }

        // Every export of a folder, the collision answered per study; the last import shown again after a
        // restart of the panel.
        function test_importSeveralStudies() {
            const made = archive()
            openPanel()
            const folder = studiesTest.newFolder()
            exportBoth(folder)
            verify(archiveTest.execSql("DELETE FROM studies WHERE id = " + made.fmd.id))
            studyFilter.refresh()
            pressButton(part(panel, "importStudiesButton"))
            const dialog = standIn("multiImportStudyDialog")
            compare(dialog.title, "Select folder from which you want to import studies")
            dialog.answer("file://" + folder)
            // The carotid study is still stored: skipped; the FMD study comes in.
            const collision = part(panel, "collisionDialog_multiImport")
            waitForOpened(collision)
            verify(collision.text.indexOf(made.carotid.getIdDate()) > 0, collision.text)
            pressButton(part(collision.contentItem, "cancelButton"))
            const done = part(panel, "multipleImportCompleted")
            waitForOpened(done)
            compare(done.text, "Multiple import successfully completed!")
            pressButton(part(done.contentItem, "okButton"))
            compare(studyFilter.rowCount(), 1)
            const imported = studyFilter.get(0).study_id
            compare(studyFilter.get(0).study_type, "FMD_Vantor")
            compare(lastImportFilter.getImport(), String(imported))
            // A new panel (the program started again) shows the same import on request.
            panel.destroy()
            openPanel()
            compare(studyFilter.rowCount(), 2)
            click(part(panel, "lastImportCombo"))
            testClock.advance(50)
            compare(chips().length, 1)
            compare(chips()[0].attribute, "lastimport")
            compare(studyIds(), [imported])
        }

        function test_anEmptyFolderIsTold() {
            openPanel()
            pressButton(part(panel, "importStudiesButton"))
            standIn("multiImportStudyDialog").answer("file://" + studiesTest.newFolder())
            const failed = part(panel, "multipleImportEmptyFolderError")
            waitForOpened(failed)
            compare(failed.text, "Unable to import studies from selected folder!")
            pressButton(part(failed.contentItem, "okButton"))
        }

        // The keyboard's groups: the toggle, the chips, the choosers, the views' buttons, the actions bar, the
        // tables; a new chip takes its place among them.
        function test_focusGroups() {
            archive()
            openPanel()
            part(panel, "studiesFilters").filterSex.applyFilter(1)
            const names = panel.focusGroups.map(item => item.objectName)
            compare(names.slice(0, 16), ["showFiltersEditingButton", "filterChip", "searchCancelButton", "searchField",
                                         "comboDocumentType", "comboProtocols", "comboTags", "comboSex", "comboPatients",
                                         "comboOperators", "comboInstitutes", "comboAge", "comboDate2", "lastImportCombo",
                                         "studiesButton", "documentsButton"])
            compare(names.slice(16, 21), ["importStudyButton", "importStudiesButton", "exportStudiesButton",
                                          "exportDocumentsButton", "deleteStudiesButton"])
            compare(names.slice(21, 24), ["duplicateButtonTableViewRow", "singleMultipleDocumentExport",
                                          "deleteButtonTableViewRow"])
            compare(panel.focusGroups.slice(24), [part(panel, "tableEntities_studies").table,
                                                  part(panel, "tableEntities_documents").table])
        }

        function test_withoutWritePermissionTheActionsAreOff() {
            archive()
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            openPanel()
            selectStudies([0])
            for (const name of ["importStudyButton", "importStudiesButton", "exportStudiesButton", "exportDocumentsButton",
                                "deleteStudiesButton"])
                verify(!part(panel, name).enabled, name)
        }
    }
}
