import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The operator editor in the program's record popup over an archive of the test's own: the checks in
// their order, the classes and their bits, the least class for a new account, class and status on
// one's own account, a rename and the last-login list, deletion, and the change-password popup.
TestMainWindow {
    id: window

    readonly property string supportedImageFileExts: "*.jpg *.jpeg *.tif *.gif *.bmp *.png"
    readonly property color colorOn: "#327fdf"
    readonly property QtObject tableEntities: QtObject {
        readonly property QtObject model: QtObject {
            function refresh() {
            }
        }
    }

    function filterStudies(item) {
    }

    function filterDocuments(item) {
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ArchiveViewsCase {
        name: "OperatorModule"

        readonly property string password: "Operator#2024"

        function makePopup() {
            const mm = make("ModuleManager.qml", { moduleSource: "qrc:/qml/OperatorModule.qml" })
            part(mm.module, "operatorImage").dialogSource = Qt.resolvedUrl("../views/StandInDialog.qml")
            return mm
        }

        function opened(mm) {
            tryCompare(mm, "opened", true)
            return mm
        }

        function field(mm, name) {
            return part(mm.module, name)
        }

        function press(item) {
            tryVerify(() => item.visible && item.width > 0, 5000, item.objectName)
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function typeInto(mm, name, text) {
            const input = part(field(mm, name), "field")
            press(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Delete)
            for (const character of text)
                keyClick(character)
            compare(input.text, text, name)
        }

        function save(mm) {
            press(part(mm, "saveButton"))
        }

        function operators() {
            return archiveTest.rows("SELECT * FROM operators ORDER BY id")
        }

        function operatorNamed(name) {
            return archiveTest.rows("SELECT * FROM operators WHERE username = '" + name + "'")[0]
        }

        // A new account's fields, all valid but the ones the case leaves out.
        function fillNewAccount(mm, values) {
            const v = Object.assign({ o_username: "jsmith", o_first_name: "John", o_last_name: "Smith",
                                      o_password: "Secret#2024", o_password2: "Secret#2024",
                                      o_passwordhint: "year" }, values || {})
            for (const name in v)
                typeInto(mm, name, v[name])
        }

        function test_theEditor() {
            const mm = makePopup()
            const module = mm.module
            compare(module.moduleName, "Operator")
            compare([module.id, module.relatedStudies, module.relatedDocuments, module.erasable, module.hasPassword,
                     module.modified, module.fieldEnabled, module.vSpacing], [-1, -1, -1, false, true, false, false, 12])
            verify(module.item === module.operator)
            compare(module.operatorClasses, ["ADMIN", "USER", "READ-ONLY USER"])
            compare([0, 1, 2].map(module.getOperatorPermissions), [15, 14, 4])
            compare(module.getOperatorClassIndex(null), 2)
            compare(part(mm.module, "operatorImage").imageProviderUrl, "image://provider/operators/")
        }

        // A new account starts with the least class and an active status, also after an earlier addition.
        function test_aNewAccountStartsReadOnly() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            compare(field(mm, "o_comboClass").currentIndex, 2)
            compare(field(mm, "o_comboClass").currentText, "READ-ONLY USER")
            verify(field(mm, "o_comboClass").enabled)
            fillNewAccount(mm)
            save(mm)
            compare(mm.mode, 0)
            const row = operatorNamed("jsmith")
            compare([row.permissions, row.first_name, row.last_name, row.password_hint], [4, "John", "Smith", "year"])
            compare(row.active, 1)
            mm.close()
            tryCompare(mm, "visible", false)
            mm.add()
            opened(mm)
            compare(field(mm, "o_comboClass").currentIndex, 2)
            compare(field(mm, "o_username").text, "")
            // The stored password is the one given.
            archiveTest.logOut()
            verify(archiveTest.logIn("jsmith", "Secret#2024"))
        }

        function test_theChosenClassIsWritten_data() {
            return [
                { tag: "ADMIN", index: 0, bits: 15 },
                { tag: "USER", index: 1, bits: 14 },
                { tag: "READ-ONLY USER", index: 2, bits: 4 }
            ]
        }

        function test_theChosenClassIsWritten(row) {
            const mm = makePopup()
            mm.add()
            opened(mm)
            fillNewAccount(mm)
            field(mm, "o_comboClass").currentIndex = row.index
            save(mm)
            compare(mm.mode, 0)
            compare(operatorNamed("jsmith").permissions, row.bits)
        }

        // Stored bits read as a class by the administrator and write bits; 12 shows as USER and becomes 14.
        function test_storedBitsReadAsAClass_data() {
            return [
                { tag: "15", bits: 15, index: 0 },
                { tag: "12", bits: 12, index: 1 },
                { tag: "9", bits: 9, index: 0 },
                { tag: "4", bits: 4, index: 2 },
                { tag: "0", bits: 0, index: 2 }
            ]
        }

        function test_storedBitsReadAsAClass(row) {
            const id = archiveTest.addOperator("other", password, row.bits)
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            compare(field(mm, "o_comboClass").currentIndex, row.index)
            compare(mm.module.getOperatorClass(mm.module.operator), mm.module.operatorClasses[row.index])
            typeInto(mm, "o_telephone", "555")
            save(mm)
            compare(mm.mode, 0)
            compare(operatorNamed("other").permissions, [15, 14, 4][row.index])
        }

        function test_theChecksInOrder_data() {
            return [
                { tag: "empty user name", values: { o_username: "" }, field: "o_username",
                  errors: ["PLEASE ENTER THE USERNAME", "MUST CONTAIN AT LEAST 5 CHARACTERS"],
                  shown: "MUST CONTAIN AT LEAST 5 CHARACTERS" },
                { tag: "short user name", values: { o_username: "abcd" }, field: "o_username",
                  errors: ["MUST CONTAIN AT LEAST 5 CHARACTERS"], shown: "MUST CONTAIN AT LEAST 5 CHARACTERS" },
                { tag: "taken user name", values: { o_username: "taken" }, field: "o_username",
                  errors: ["USERNAME ALREADY EXISTS"], shown: "USERNAME ALREADY EXISTS" },
                { tag: "empty first name", values: { o_first_name: "" }, field: "o_first_name",
                  errors: ["PLEASE ENTER THE FIRST NAME"], shown: "PLEASE ENTER THE FIRST NAME" },
                { tag: "empty last name", values: { o_last_name: "" }, field: "o_last_name",
                  errors: ["PLEASE ENTER THE LAST NAME"], shown: "PLEASE ENTER THE LAST NAME" },
                { tag: "empty password", values: { o_password: "" }, field: "o_password",
                  errors: ["PLEASE ENTER THE PASSWORD"], shown: "PLEASE ENTER THE PASSWORD" },
                { tag: "empty confirmation", values: { o_password2: "" }, field: "o_password2",
                  errors: ["PLEASE CONFIRM THE PASSWORD", "THE PASSWORDS DO NOT MATCH"],
                  shown: "THE PASSWORDS DO NOT MATCH" },
                { tag: "different confirmation", values: { o_password2: "Secret#2025" }, field: "o_password2",
                  errors: ["THE PASSWORDS DO NOT MATCH"], shown: "THE PASSWORDS DO NOT MATCH" },
                { tag: "no digit", values: { o_password: "Secret#abc", o_password2: "Secret#abc" }, field: "o_password",
                  errors: ["MUST CONTAIN AT LEAST ONE NUMBER"], shown: "MUST CONTAIN AT LEAST ONE NUMBER" }
            ]
        }

        function test_theChecksInOrder(row) {
            archiveTest.addOperator("taken", password, 4)
            const mm = makePopup()
            mm.add()
            opened(mm)
            fillNewAccount(mm, row.values)
            save(mm)
            compare(mm.mode, 2)
            compare(mm.module.errorList, row.errors)
            verify(field(mm, row.field).errorFlag)
            compare(field(mm, row.field).error_text, row.shown)
            compare(operators().length, 2, "nothing stored")
        }

        // The archive's user-name rule counts the name without its outer blanks, and stores it so.
        function test_blanksAroundTheUserName_data() {
            return [
                { tag: "four letters and a blank", name: " abcd", stored: "" },
                { tag: "five letters and blanks", name: " abcde ", stored: "abcde" }
            ]
        }

        function test_blanksAroundTheUserName(row) {
            const mm = makePopup()
            mm.add()
            opened(mm)
            fillNewAccount(mm, { o_username: row.name })
            save(mm)
            if (row.stored === "") {
                compare(mm.mode, 2)
                compare(mm.module.errorList, ["MUST CONTAIN AT LEAST 5 CHARACTERS"])
            } else {
                compare(mm.mode, 0)
                verify(operatorNamed(row.stored))
            }
        }

        // Class and status are an administrator's, never on his own account; the own account offers no Delete.
        function test_classAndStatusOnTheOwnAccount() {
            const own = archiveTest.rows("SELECT id FROM operators")[0].id
            const mm = makePopup()
            mm.edit(own)
            opened(mm)
            compare([mm.module.relatedStudies, mm.module.relatedDocuments], [0, 0])
            verify(!field(mm, "o_comboClass").enabled)
            verify(!field(mm, "statusFrame").enabled)
            verify(!mm.module.erasable)
            verify(!part(mm, "deleteButton").visible)
            typeInto(mm, "o_telephone", "555")
            save(mm)
            compare(mm.mode, 0)
            compare(archiveTest.rows("SELECT permissions, telephone_number FROM operators WHERE id = " + own)[0],
                    { permissions: 15, telephone_number: "555" })
        }

        function test_classAndStatusForAnotherAccount() {
            const id = archiveTest.addOperator("other", password, 14)
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            verify(field(mm, "o_comboClass").enabled)
            verify(field(mm, "statusFrame").enabled)
            verify(mm.module.erasable)
            verify(part(mm, "deleteButton").visible)
            compare(part(field(mm, "statusFrame"), "statusText").text, "ACTIVE")
            press(part(field(mm, "statusFrame"), "sw"))
            compare(part(field(mm, "statusFrame"), "statusText").text, "DISABLED")
            verify(mm.module.modified)
            save(mm)
            compare(operatorNamed("other").active, 0)
        }

        // An operator who is no administrator edits his own data; class and status stay disabled.
        function test_aUserOnHisOwnAccount() {
            archiveTest.logOut()
            const own = archiveTest.logInOperator(14)
            const mm = makePopup()
            mm.view(own)
            opened(mm)
            verify(part(mm, "editButton").visible)
            press(part(mm, "editButton"))
            verify(!field(mm, "o_comboClass").enabled)
            verify(!part(mm, "deleteButton").visible)
            typeInto(mm, "o_first_name", "Eve")
            save(mm)
            compare(mm.mode, 0)
            compare(archiveTest.rows("SELECT first_name, permissions FROM operators WHERE id = " + own)[0],
                    { first_name: "Eve", permissions: 14 })
        }

        // An operator who is no administrator, on his own account whose stored bits are no class (12,
        // shown as "USER"): his data and his new name are stored, his class cannot be; he is told
        // so, the popup shows the account as stored, and his old name's last login is gone.
        function test_aUserSavesHisAccountOfNoClass() {
            archiveTest.logOut()
            const own = archiveTest.addOperator("oddbits", password, 12)
            verify(archiveTest.logIn("oddbits", password))
            compare(archiveTest.rows("SELECT COUNT(*) AS n FROM lastlog WHERE username = 'oddbits'")[0].n, 1)
            const mm = makePopup()
            const saves = createTemporaryObject(spyComponent, window, { target: mm, signalName: "saveEvent" })
            mm.view(own)
            opened(mm)
            press(part(mm, "editButton"))
            compare(field(mm, "o_comboClass").currentText, "USER")
            typeInto(mm, "o_username", "evenbits")
            typeInto(mm, "o_first_name", "Eve")
            save(mm)
            const dialog = part(mm, "partlySavedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The account evenbits was saved, but not:\n"
                                 + "- its class USER (only an administrator changes the class of another operator)")
            compare(mm.mode, 0)
            compare(saves.count, 1)
            compare(archiveTest.rows("SELECT username, first_name, permissions FROM operators WHERE id = " + own)[0],
                    { username: "evenbits", first_name: "Eve", permissions: 12 })
            compare(field(mm, "o_comboClass").currentText, "USER")
            verify(!mm.module.modified)
            compare(archiveTest.rows("SELECT COUNT(*) AS n FROM lastlog WHERE username = 'oddbits'")[0].n, 0)
        }

        function test_aRenameRemovesTheOldLastLogin() {
            const id = archiveTest.addOperator("oldname", password, 4)
            sql("INSERT INTO lastlog (username) VALUES ('oldname')")
            sql("INSERT INTO lastlog (username) VALUES ('keeper')")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            typeInto(mm, "o_username", "newname")
            save(mm)
            compare(mm.mode, 0)
            compare(operatorNamed("newname").id, id)
            compare(archiveTest.rows("SELECT username FROM lastlog WHERE username IN ('oldname', 'keeper')")
                    .map(row => row.username), ["keeper"])
        }

        // A delete the archive refuses is shown and keeps the record open.
        function test_aFailedDeleteIsShown() {
            const id = archiveTest.addOperator("other", password, 4)
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            sql("DELETE FROM operators WHERE id = " + id)
            press(part(mm, "deleteButton"))
            const dialog = part(mm, "deleteFailedDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "The record was not deleted from the archive.\nTHE OPERATOR WAS NOT DELETED")
            compare(mm.visible, true)
            compare(mm.mode, 1)
        }

        function test_deletingAnotherAccount() {
            const id = archiveTest.addOperator("other", password, 4)
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            press(part(mm, "deleteButton"))
            tryCompare(mm, "visible", false)
            verify(!operatorNamed("other"))
        }

        function openPasswordPopup(mm, id) {
            mm.edit(id)
            opened(mm)
            press(part(mm, "passwordButton"))
            const popup = field(mm, "changePasswordPopup")
            tryCompare(popup, "opened", true)
            return popup
        }

        // Close keeps the text and signals; a press outside keeps it without the signal; a success empties it.
        function test_theChangePasswordPopupCloses() {
            const id = archiveTest.addOperator("other", password, 4)
            const mm = makePopup()
            const closed = createTemporaryObject(spyComponent, window,
                                                 { target: mm.module, signalName: "changePasswordPopupClosed" })
            const popup = openPasswordPopup(mm, id)
            verify(!field(mm, "p_o_oldpassword").visible, "an administrator gives no current password")
            typeInto(mm, "p_o_password", "Fresh#2025")
            press(part(popup, "cancelButtonS"))
            tryCompare(popup, "visible", false)
            compare(closed.count, 1)
            press(part(mm, "passwordButton"))
            tryCompare(popup, "opened", true)
            compare(part(field(mm, "p_o_password"), "field").text, "Fresh#2025")
            mouseClick(window, 5, 5)
            tryCompare(popup, "visible", false)
            compare(closed.count, 1)
            press(part(mm, "passwordButton"))
            tryCompare(popup, "opened", true)
            typeInto(mm, "p_o_password2", "Fresh#2025")
            typeInto(mm, "p_o_passwordhint", "new year")
            press(part(popup, "saveButtonS"))
            tryCompare(popup, "visible", false)
            compare(closed.count, 2)
            compare(part(field(mm, "p_o_password"), "field").text, "")
            compare(operatorNamed("other").password_hint, "new year")
            // A later save of the account keeps the new hint.
            typeInto(mm, "o_telephone", "555")
            save(mm)
            compare(operatorNamed("other").password_hint, "new year")
            archiveTest.logOut()
            verify(archiveTest.logIn("other", "Fresh#2025"))
        }

        function test_theChangePasswordChecks_data() {
            return [
                { tag: "empty password", password: "", confirmation: "Fresh#2025",
                  errors: ["PLEASE ENTER THE PASSWORD", "THE PASSWORDS DO NOT MATCH"] },
                { tag: "empty confirmation", password: "Fresh#2025", confirmation: "",
                  errors: ["PLEASE CONFIRM THE PASSWORD", "THE PASSWORDS DO NOT MATCH"] },
                { tag: "no digit", password: "Fresh#abc", confirmation: "Fresh#abc",
                  errors: ["MUST CONTAIN AT LEAST ONE NUMBER"] }
            ]
        }

        function test_theChangePasswordChecks(row) {
            const id = archiveTest.addOperator("other", password, 4)
            const mm = makePopup()
            const popup = openPasswordPopup(mm, id)
            typeInto(mm, "p_o_password", row.password)
            typeInto(mm, "p_o_password2", row.confirmation)
            press(part(popup, "saveButtonS"))
            compare(mm.module.errorList, row.errors)
            verify(popup.visible)
            archiveTest.logOut()
            verify(archiveTest.logIn("other", password), "the password is unchanged")
        }

        // An operator who is no administrator gives his current password; a wrong one is shown.
        function test_aUserChangesHisOwnPassword() {
            archiveTest.logOut()
            const own = archiveTest.logInOperator(14)
            const username = archiveTest.rows("SELECT username FROM operators WHERE id = " + own)[0].username
            const mm = makePopup()
            const popup = openPasswordPopup(mm, own)
            verify(field(mm, "p_o_oldpassword").visible)
            typeInto(mm, "p_o_password", "Fresh#2025")
            typeInto(mm, "p_o_password2", "Fresh#2025")
            press(part(popup, "saveButtonS"))
            compare(mm.module.errorList, ["PLEASE ENTER THE CURRENT PASSWORD"])
            typeInto(mm, "p_o_oldpassword", "Wrong#2024")
            press(part(popup, "saveButtonS"))
            verify(popup.visible)
            compare(mm.module.errorList, ["MODULE > ERROR saving password", "THE CURRENT PASSWORD IS WRONG"])
            verify(field(mm, "p_o_oldpassword").errorFlag)
            compare(field(mm, "p_o_oldpassword").error_text, "THE CURRENT PASSWORD IS WRONG")
            typeInto(mm, "p_o_oldpassword", password)
            press(part(popup, "saveButtonS"))
            tryCompare(popup, "visible", false)
            archiveTest.logOut()
            verify(archiveTest.logIn(username, "Fresh#2025"))
        }
    }
}
