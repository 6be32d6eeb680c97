import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The patient editor in the program's record popup over an archive of the test's own: the proposed
// id code, its check, what is stored and shown again, the sex and birth date, a refused store, the
// relation count and link, deleting, the fields' marks and the keyboard.
TestMainWindow {
    id: window

    property var filtered: []
    readonly property QtObject tableEntities: QtObject {
        readonly property QtObject model: QtObject {
            property int refreshes: 0
            function refresh() {
                ++refreshes
            }
        }
    }

    function filterStudies(item) {
        filtered.push(item.id_ovt)
    }

    ArchiveViewsCase {
        name: "PatientModule"

        readonly property var textFields: ["idField", "firstNameField", "middleNameField", "lastNameField", "streetField",
                                           "numberField", "zipField", "cityField", "regionField", "countryField",
                                           "telephoneField", "emailField"]
        readonly property var columns: ["id_ovt", "first_name", "middle_name", "last_name", "address_street",
                                        "address_number", "address_zip", "address_city", "address_region",
                                        "address_country", "telephone_number", "email"]

        function cleanup() {
            window.filtered = []
            window.tableEntities.model.refreshes = 0
        }

        function makePopup() {
            return make("ModuleManager.qml", { moduleSource: "qrc:/qml/PatientModule.qml" })
        }

        function opened(mm) {
            tryCompare(mm, "opened", true)
            return mm
        }

        function field(mm, name) {
            return part(mm.module, name)
        }

        function press(item) {
            tryVerify(() => item.visible && item.width > 0)
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // As a user replaces a field's text: a click into it, everything selected, the new text typed.
        function typeInto(mm, name, text) {
            const input = part(field(mm, name), "field")
            press(input)
            verify(input.activeFocus, name)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            if (text === "")
                keyClick(Qt.Key_Delete)
            for (const character of text)
                keyClick(character)
            compare(input.text, text, name)
        }

        function save(mm) {
            press(part(mm, "saveButton"))
        }

        function chooseSex(mm, index) {
            const box = field(mm, "sexBox")
            press(box)
            tryCompare(box.popup, "opened", true)
            const entry = part(box.popup.contentItem, "entry" + index)
            press(entry)
            tryCompare(box.popup, "visible", false)
            compare(box.currentIndex, index)
        }

        function patients() {
            return archiveTest.rows("SELECT * FROM patients ORDER BY id")
        }

        // yyMMddhhmmsszzz of a time in UTC.
        function idTime(date) {
            const two = n => String(n).padStart(2, "0")
            return two(date.getUTCFullYear() % 100) + two(date.getUTCMonth() + 1) + two(date.getUTCDate())
                    + two(date.getUTCHours()) + two(date.getUTCMinutes()) + two(date.getUTCSeconds())
                    + String(date.getUTCMilliseconds()).padStart(3, "0")
        }

        function test_theEditor() {
            const mm = makePopup()
            const module = mm.module
            compare(module.moduleName, "Patient")
            compare([module.id, module.relatedStudies, module.relatedDocuments, module.erasable, module.hasPassword,
                     module.modified, module.fieldEnabled], [-1, -1, -1, false, false, false, false])
            compare(module.errorList, [])
            verify(module.item === module.patient)
            const date = field(mm, "birthDate")
            compare(module.focusGroups, textFields.slice(0, 4).map(name => field(mm, name))
                    .concat([field(mm, "sexBox")]).concat(date.focusGroups)
                    .concat(textFields.slice(4).map(name => field(mm, name))))
            compare([field(mm, "numberField").width, field(mm, "zipField").width], [70, 70])
            compare([field(mm, "sexBox").height, date.myHeight, date.centered, date.pTitle], [40, 40, true,
                                                                                                "ENTER PATIENT BIRTHDATE"])
            compare(field(mm, "sexBox").model.map(entry => entry.text + "=" + entry.value), ["-=U", "M=M", "F=F"])
            const labels = ["ID", "FIRST NAME", "MIDDLE NAME", "LAST NAME", "STREET", "NR", "ZIP", "CITY", "REGION",
                            "COUNTRY", "TEL", "EMAIL"]
            for (let i = 0; i < textFields.length; ++i)
                compare(field(mm, textFields[i]).label, labels[i])
        }

        // The proposed code is "P" and the UTC time of the click; the user may type another.
        function test_addProposesAnIdOfTheClickTime() {
            const mm = makePopup()
            const before = new Date()
            mm.add()
            const after = new Date()
            opened(mm)
            const proposed = part(field(mm, "idField"), "field").text
            compare(proposed.length, 16)
            compare(proposed[0], "P")
            const time = proposed.substring(1)
            verify(time >= idTime(before) && time <= idTime(after), time + " between " + idTime(before) + " and "
                   + idTime(after))
            compare(mm.module.modified, false)
            verify(field(mm, "idField").star, "the star in add mode")
            verify(part(field(mm, "idField"), "field").activeFocus, "the ID takes the keys")
            typeInto(mm, "idField", "PAT-1")
            verify(mm.module.modified)
            save(mm)
            compare(mm.mode, 0)
            const rows = patients()
            compare(rows.length, 1)
            compare(rows[0].id_ovt, "PAT-1")
            compare(mm.module.id, rows[0].id)
            verify(!field(mm, "idField").star, "no star in view mode")
            compare(part(field(mm, "idField"), "field").text, "PAT-1")
        }

        // Blanks pass the check; stored trimmed they are empty, and the archive gives its own code.
        function test_anIdOfBlanksIsStoredAsTheArchivesCode() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            typeInto(mm, "idField", "   ")
            save(mm)
            compare(mm.mode, 0)
            const rows = patients()
            compare(rows.length, 1)
            verify(/^P\d{15}$/.test(rows[0].id_ovt), rows[0].id_ovt)
            compare(part(field(mm, "idField"), "field").text, rows[0].id_ovt)
        }

        // An empty ID is refused with the message in capitals under the field; the mark goes when the
        // field takes the focus.
        function test_anEmptyIdIsRefused() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            typeInto(mm, "idField", "")
            save(mm)
            const id = field(mm, "idField")
            compare(mm.mode, 2)
            compare(mm.module.errorList, ["PLEASE ENTER THE ID"])
            verify(id.errorFlag)
            compare(id.error_text, "PLEASE ENTER THE ID")
            verify(part(id, "errorLine").visible)
            compare(patients().length, 0)
            press(part(id, "field"))
            verify(!id.errorFlag)
            // Cancelling drops the marks.
            save(mm)
            verify(id.errorFlag)
            press(part(mm, "closeButton"))
            tryCompare(mm, "visible", false)
            verify(!id.errorFlag)
        }

        // Every field as typed, trimmed, with the chosen sex and birth date, then shown again.
        function test_fieldsAreStoredTrimmed() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            const typed = ["  X-9 ", " Ada", "Augusta ", " Lovelace ", " Main st ", " 3a", " 8000 ", "Zurich ", " ZH",
                           " CH ", " 012 345 ", " ada@example.org "]
            for (let i = 0; i < textFields.length; ++i)
                typeInto(mm, textFields[i], typed[i])
            chooseSex(mm, 2)
            press(part(field(mm, "birthDate"), "dateButton"))
            const today = new Date()
            save(mm)
            compare(mm.mode, 0)
            const row = patients()[0]
            for (let i = 0; i < columns.length; ++i)
                compare(row[columns[i]], typed[i].trim(), columns[i])
            compare(row.sex, "F")
            const day = new Date(today.getFullYear(), today.getMonth(), today.getDate())
            compare(String(row.birthdate).substring(0, 10), Qt.formatDate(day, "yyyy-MM-dd"))
            for (let i = 0; i < textFields.length; ++i)
                compare(part(field(mm, textFields[i]), "field").text, typed[i].trim(), textFields[i])
            compare(field(mm, "sexBox").currentIndex, 2)
            compare(Qt.formatDate(field(mm, "birthDate").dateVal, "yyyy-MM-dd"), Qt.formatDate(day, "yyyy-MM-dd"))
        }

        // A stored sex of another kind shows as "-" and is stored as "U"; no birth date shows as not
        // set and stays without one.
        function test_aForeignSexAndNoBirthDate() {
            const id = archiveTest.addPatient("Grace", "Hopper", "G-1", "", "O")
            verify(id > 0)
            const mm = makePopup()
            mm.view(id)
            opened(mm)
            compare(field(mm, "sexBox").currentIndex, 0)
            compare(field(mm, "sexBox").displayText, "-")
            verify(part(field(mm, "birthDate"), "noDateText").visible)
            compare(part(field(mm, "firstNameField"), "field").text, "Grace")
            verify(!part(field(mm, "firstNameField"), "field").enabled, "view mode")
            press(part(mm, "editButton"))
            verify(part(field(mm, "firstNameField"), "field").enabled)
            save(mm)
            compare(mm.mode, 0)
            const row = patients()[0]
            compare(row.sex, "U")
            compare(archiveTest.rows("SELECT birthdate IS NULL AS none FROM patients")[0].none, 1)
        }

        // A cancelled edit shows the stored sex again; a later add starts with "-".
        function test_aCancelledEditShowsTheStoredSex() {
            const id = archiveTest.addPatient("Alan", "Turing", "T-1", "1912-06-23", "M")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            compare(field(mm, "sexBox").currentIndex, 1)
            compare(Qt.formatDate(field(mm, "birthDate").dateVal, "yyyy-MM-dd"), "1912-06-23")
            chooseSex(mm, 2)
            verify(mm.module.modified)
            press(part(mm, "closeButton"))
            compare(mm.mode, 0)
            compare(field(mm, "sexBox").currentIndex, 1)
            compare(mm.module.modified, false)
            compare(patients()[0].sex, "M")
            mm.close()
            tryCompare(mm, "visible", false)
            mm.add()
            opened(mm)
            compare(field(mm, "sexBox").currentIndex, 0)
            verify(part(field(mm, "birthDate"), "noDateText").visible)
            compare(part(field(mm, "firstNameField"), "field").text, "")
        }

        // The archive refuses an id code another patient has: the popup stays in add mode with the
        // entered values and the editor's message.
        function test_aTakenIdIsRefused() {
            verify(archiveTest.addPatient("Ada", "Lovelace", "P-1", "", "F") > 0)
            const mm = makePopup()
            const saved = spy(mm, "saveEvent")
            mm.add()
            opened(mm)
            typeInto(mm, "idField", "P-1")
            typeInto(mm, "lastNameField", "Other")
            save(mm)
            compare(mm.mode, 2)
            compare(saved.count, 0)
            compare(mm.module.errorList, ["Patient module > ERROR while saving patient data"])
            compare(part(field(mm, "lastNameField"), "field").text, "Other")
            verify(mm.module.modified)
            compare(patients().length, 1)
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        // A patient with studies is not erasable; its count hands the patient to the host.
        function test_aPatientWithStudies() {
            const id = archiveTest.addPatient("Mario", "Rossi", "R-1", "", "M")
            sql("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')")
            sql("INSERT INTO studies (id_ovt, plugin_uuid, study_type, patient_id, creation_date, modification_date) "
                + "VALUES ('S1', 'car', 'Carotid', " + id + ", '2024-01-01', '2024-01-01'), "
                + "('S2', 'car', 'Carotid', " + id + ", '2024-01-01', '2024-01-01')")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            compare(mm.module.relatedStudies, 2)
            verify(!mm.module.erasable)
            const relation = part(mm, "relationText")
            verify(relation.visible)
            verify(!part(mm, "deleteButton").visible)
            compare(relation.text, "<p>CANNOT BE DELETED BECAUSE THERE ARE  LINKED STUDIES: <a href=\"fStudies\">2</a>"
                    + "\u00A0\u00A0\u00A0\u00A0\u00A0</p>")
            let x = 0
            while (x < relation.width && relation.linkAt(x, relation.height / 2) !== "fStudies")
                x += 2
            verify(x < relation.width, "the count is a link")
            mouseMove(relation, x + 1, relation.height / 2)
            mouseClick(relation, x + 1, relation.height / 2)
            compare(window.filtered, ["R-1"])
            tryCompare(mm, "visible", false)
        }

        function test_deletingAPatientWithoutStudies() {
            const id = archiveTest.addPatient("Ada", "Lovelace", "P-1", "", "F")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            compare(mm.module.relatedStudies, 0)
            press(part(mm, "deleteButton"))
            tryCompare(mm, "visible", false)
            compare(patients().length, 0)
            compare(window.tableEntities.model.refreshes, 1)
        }

        // A patient that is gone from the archive when Delete is pressed: the popup tells it and stays.
        function test_aFailedDeleteIsTold() {
            const id = archiveTest.addPatient("Ada", "Lovelace", "P-1", "", "F")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            sql("DELETE FROM patients")
            archiveTest.startLog()
            press(part(mm, "deleteButton"))
            compare(mm.visible, true)
            compare(mm.mode, 1)
            verify(archiveTest.logged(">>> ERROR removing record <<<"))
            compare(mm.module.errorList, ["THE PATIENT WAS NOT DELETED"])
            const dialog = part(mm, "deleteFailedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The record was not deleted from the archive.\nTHE PATIENT WAS NOT DELETED")
            compare(window.tableEntities.model.refreshes, 0)
        }

        // With the navigation on, Tab goes through the fields in the editor's order.
        function test_tabThroughTheFields() {
            const id = archiveTest.addPatient("Ada", "Lovelace", "P-1", "1815-12-10", "F")
            const mm = makePopup()
            enableKeyboardNavigation = true
            testClock.take()
            mm.edit(id)
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            verify(part(mm, "saveButton").activeFocus)
            keyboardActive = true
            keyClick(Qt.Key_Tab)
            verify(part(mm, "closeButton").activeFocus)
            const names = textFields.slice(0, 4)
            for (const name of names) {
                keyClick(Qt.Key_Tab)
                verify(part(field(mm, name), "field").activeFocus, name)
            }
            keyClick(Qt.Key_Tab)
            verify(field(mm, "sexBox").activeFocus, "sex")
            keyClick(Qt.Key_Tab)
            verify(part(field(mm, "birthDate"), "dayBox").activeFocus, "day")
            // Backtab and Return (which goes on a field) step the same way.
            keyClick(Qt.Key_Backtab)
            verify(field(mm, "sexBox").activeFocus, "sex again")
            keyClick(Qt.Key_Backtab)
            verify(part(field(mm, "lastNameField"), "field").activeFocus)
            keyClick(Qt.Key_Return)
            verify(field(mm, "sexBox").activeFocus, "Return on a field")
        }
    }
}
