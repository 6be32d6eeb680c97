import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The patients panel's filters over an archive of the test's own: the filter grid, the sex chips and how
// they combine, the age slider's chip texts and its boundaries in the real list, a chip removed by a
// click, and Remove filters.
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
        name: "PatientsPanel"

        function openPanel() {
            const archive = openArchive()
            click(part(archive, "patientsTab"))
            const panel = part(archive, "patientsPanel")
            const button = part(panel, "showFiltersEditingButton")
            tryVerify(() => button.mapToItem(null, 0, 0).x > 0)
            return panel
        }

        function showFilters(panel) {
            testClock.take()
            click(part(panel, "showFiltersEditingButton"))
            testClock.advance(panel.menuOpenDuration + 32)
            testClock.release()
            verify(part(panel, "filterGrid").visible)
            // The table moves down at the column's next polish.
            tryVerify(() => part(panel, "tableEntities").y > part(panel, "filterArea").height)
        }

        // A press on the field, away from its icon.
        function openCombo(combo) {
            tryVerify(() => combo.mapToItem(null, 0, 0).y > 0 && combo.width > 0)
            click(combo, combo.width - 30, combo.height / 2)
            tryCompare(combo, "popupVisible", true)
        }

        function chipTexts(panel) {
            return part(panel, "filterObject").guiElements.map(chip => chip.text)
        }

        // The handles put on whole ages, then reported as a release does.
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

        function addSexes() {
            sql("INSERT INTO patients (id_ovt, first_name, sex, creation_date, modification_date) VALUES "
                + "('P1', 'Una', 'U', '2024-01-01', '2024-01-01'), ('P2', 'Max', 'M', '2024-01-01', '2024-01-01'), "
                + "('P3', 'Fay', 'F', '2024-01-01', '2024-01-01')")
        }

        function test_theFilterGridOpensAndCloses() {
            const panel = openPanel()
            const button = part(panel, "showFiltersEditingButton")
            const area = part(panel, "filterArea")
            compare(area.height, 70)
            verify(!part(panel, "filterGrid").visible)
            compare(button.imageSource, "qrc:/OVT_Common/images/filter_down.png")
            compare(button.tooltipText, "Filters")
            showFilters(panel)
            compare(area.height, 115)
            compare(button.imageSource, "qrc:/OVT_Common/images/filter_up.png")
            testClock.take()
            click(button)
            verify(!part(panel, "filterGrid").visible, "hidden before the area shrinks")
            testClock.advance(panel.menuCloseDuration + 32)
            testClock.release()
            compare(area.height, 70)
        }

        function test_sexChips_data() {
            return [
                { tag: "male", choices: [1], chips: ["Male"], listed: ["Max"] },
                { tag: "male and female", choices: [1, 2], chips: ["Male", "Female"], listed: ["Fay", "Max"] },
                { tag: "unknown", choices: [0], chips: ["Sex Unknown"], listed: ["Una"] },
                { tag: "all three", choices: [2, 0, 1], chips: ["Female", "Sex Unknown", "Male"],
                  listed: ["Fay", "Max", "Una"] }
            ]
        }

        // Each sex once; several sex chips list patients of any of them.
        function test_sexChips(row) {
            addSexes()
            const panel = openPanel()
            showFilters(panel)
            const combo = part(panel, "comboSex")
            compare(combo.label, "Sex:")
            for (const choice of row.choices) {
                openCombo(combo)
                const offered = combo.model
                verify(offered.indexOf(choice) >= 0)
                // The list makes its rows when it is next laid out.
                let entry = null
                tryVerify(() => (entry = findChild(combo.popup.contentItem, "entry" + offered.indexOf(choice))) !== null
                                && entry.visible && entry.width > 0)
                click(entry)
                tryCompare(combo, "popupVisible", false)
            }
            compare(chipTexts(panel), row.chips)
            compare(column(patientFilter, "first_name").sort(), row.listed)
            openCombo(combo)
            compare(combo.model.length, 3 - row.choices.length)
            keyClick(Qt.Key_Escape)
            compare(part(panel, "searchCancelButton").visible, row.chips.length > 1)
        }

        function test_ageChipTexts_data() {
            return [
                { tag: "30 to 50", lower: 30, upper: 50, text: "Age from 30 to 50", min: 30, max: 50 },
                { tag: "up to 40", lower: 0, upper: 40, text: "Age ≤ 40", min: -1, max: 40 },
                { tag: "from 65", lower: 65, upper: 100, text: "Age ≥ 65", min: 65, max: -1 },
                { tag: "40", lower: 40, upper: 40, text: "Age = 40", min: 40, max: 40 },
                { tag: "all", lower: 0, upper: 100, text: "", min: -1, max: -1 }
            ]
        }

        function test_ageChipTexts(row) {
            const panel = openPanel()
            showFilters(panel)
            const slider = part(panel, "ageSlider")
            setAges(slider, 10, 20)
            setAges(slider, row.lower, row.upper)
            compare(chipTexts(panel), row.text === "" ? [] : [row.text], "one age chip at most")
            if (row.text !== "") {
                const conditions = part(panel, "filterObject").currentConditions
                compare(conditions[1], { "data_type": "date_range_relative", "table_role": "patients.birthdate",
                                         "min": row.min, "max": row.max })
            }
        }

        function test_theAgeBoundaries_data() {
            return [
                { tag: "40 to 40", lower: 40, upper: 40 },
                { tag: "up to 40", lower: 0, upper: 40 }
            ]
        }

        // Born 40 years ago today and turning 41 tomorrow are 40; turned 41 today is not.
        function test_theAgeBoundaries(row) {
            sql("INSERT INTO patients (id_ovt, first_name, birthdate, creation_date, modification_date) VALUES "
                + "('P1', 'Forty', date('now', '-40 years'), '2024-01-01', '2024-01-01'), "
                + "('P2', 'Tomorrow', date('now', '+1 day', '-41 years'), '2024-01-01', '2024-01-01'), "
                + "('P3', 'Today', date('now', '-41 years'), '2024-01-01', '2024-01-01')")
            const panel = openPanel()
            showFilters(panel)
            setAges(part(panel, "ageSlider"), row.lower, row.upper)
            compare(column(patientFilter, "first_name").sort(), ["Forty", "Tomorrow"])
        }

        // A click on the age chip takes it and its condition away and puts the handles back at the ends.
        function test_aClickedAgeChipGoes() {
            const panel = openPanel()
            showFilters(panel)
            const slider = part(panel, "ageSlider")
            setAges(slider, 30, 50)
            const chip = part(panel, "filterObject").guiElements[0]
            tryVerify(() => chip.width > 0 && chip.mapToItem(null, 0, 0).x > 0)
            click(chip)
            compare(chipTexts(panel), [])
            compare(part(panel, "filterObject").currentConditions.length, 1)
            compare([slider.lower, slider.upper], [0, 100])
        }

        // The chip row scrolls by its scroll bar, shown only while the chips are wider than their area.
        function test_theChipRowsScrollBar() {
            addSexes()
            const panel = openPanel()
            const view = part(panel, "chipView")
            const row = part(panel, "chipRow")
            const bar = part(panel, "chipScrollBar")
            const filterObject = part(panel, "filterObject")
            const male = { "data_type": "single_value", "comparison_type": "equal", "table": "patients",
                           "table_column": "sex", "value": "M" }
            filterObject.addFilter("Male", male, "sex")
            tryVerify(() => row.width > 0)
            compare(bar.policy, ScrollBar.AlwaysOff)
            for (let k = 0; k < 12; ++k)
                filterObject.addFilter("Male, chip " + k, male, "sex")
            tryVerify(() => row.width > view.width, 5000, "chips wider than the area")
            compare(bar.policy, ScrollBar.AlwaysOn)
            verify(bar.visible)
            compare(bar.height, 6)
            compare(bar.y + bar.height, view.height)
            tryVerify(() => bar.size > 0 && bar.size < 1)
            // The handle dragged to the right shows the last chips.
            const handle = bar.contentItem
            tryVerify(() => handle.width > 0)
            mouseDrag(handle, handle.width / 2, handle.height / 2, view.width, 0)
            tryVerify(() => view.contentX > 0, 5000, "scrolled")
            compare(view.contentX, row.width - view.width)
            filterObject.clearFilters()
            tryCompare(bar, "policy", ScrollBar.AlwaysOff)
        }

        // With two chips Remove filters shows; it takes both and the search text, the slider stays.
        function test_removeFilters() {
            addSexes()
            const panel = openPanel()
            showFilters(panel)
            const slider = part(panel, "ageSlider")
            part(panel, "searchField").text = "a"
            part(panel, "filterObject").textSearchField = "a"
            setAges(slider, 30, 50)
            verify(!part(panel, "searchCancelButton").visible, "hidden with one chip")
            const filterObject = part(panel, "filterObject")
            filterObject.addFilter("Male", { "data_type": "single_value", "comparison_type": "equal",
                                             "table": "patients", "table_column": "sex", "value": "M" }, "sex")
            compare(panel.focusGroups.filter(group => group.objectName === "chip").length, 2)
            const cancel = part(panel, "searchCancelButton")
            tryVerify(() => cancel.visible && cancel.mapToItem(null, 0, 0).x > 0)
            click(cancel)
            compare(chipTexts(panel), [])
            compare(filterObject.currentConditions, [{ "data_type": "custom", "pattern": "" }])
            compare(part(panel, "searchField").text, "")
            compare([slider.lower, slider.upper], [30, 50])
            compare(patientFilter.count, 3)
        }
    }
}
