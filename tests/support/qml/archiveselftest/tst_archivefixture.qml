import QtQuick
import QtTest
import Nuvrel 1.0
import OVTTest 1.0

// The harness over the archive checks itself: what a fresh archive holds, operators with given
// permissions, fixture statements and read-backs, a refused commit, flags and the log.
TestMainWindow {
    id: window

    Component {
        id: tagComponent
        Tag {}
    }

    Component {
        id: patientComponent
        Patient {}
    }

    OVTTestCase {
        name: "ArchiveFixture"

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
        }

        function tagNames() {
            return archiveTest.rows("SELECT name FROM tags ORDER BY id").map(row => row.name)
        }

        function test_freshArchiveHoldsTheSchemaRowsOnly() {
            compare(tagNames(), ["Lateral Right", "Lateral Left", "Posterior Right", "Posterior Left",
                                 "Anterior Right", "Anterior Left"])
            compare(archiveTest.rows("SELECT COUNT(*) AS n FROM systemtags_doctypes")[0].n, 18)
            compare(archiveTest.rows("SELECT * FROM operators").length, 0)
            compare(authenticationManager.isLoggedIn(), false)
            compare(authenticationManager.canReadArchives(), false)
        }

        function test_freshArchiveForgetsWhatATestWrote() {
            archiveTest.logInOperator(15)
            const tag = createTemporaryObject(tagComponent, window, { name: "left over" })
            verify(tag.save())
            const lists = tagsFilter
            verify(archiveTest.freshArchive())
            compare(tagNames().indexOf("left over"), -1)
            compare(authenticationManager.isLoggedIn(), false)
            // The lists are new ones, with no conditions left by a test.
            verify(tagsFilter !== lists)
            compare(tagsFilter.conditions.length, 0)
            tagsFilter.refresh()
            compare(tagsFilter.rowCount(), 6)
            // A new tag takes the first free id again.
            const again = createTemporaryObject(tagComponent, window, { name: "next" })
            verify(again.save())
            compare(again.id, 1)
        }

        function test_operatorPermissions_data() {
            return [
                { tag: "reads", permissions: 4, read: true, write: false, admin: false },
                { tag: "writes", permissions: 12, read: true, write: true, admin: false },
                { tag: "administrator", permissions: 15, read: true, write: true, admin: true },
            ]
        }

        function test_operatorPermissions(data) {
            const id = archiveTest.logInOperator(data.permissions)
            verify(id > 0)
            compare(authenticationManager.isLoggedIn(), true)
            compare(authenticationManager.canReadArchives(), data.read)
            compare(authenticationManager.canWriteArchives(), data.write)
            compare(authenticationManager.isAdmin(), data.admin)
            // The archive classes ask the same login service.
            const patient = createTemporaryObject(patientComponent, window, { first_name: "A", last_name: "B" })
            compare(patient.save(), data.write)
            archiveTest.logOut()
            compare(authenticationManager.isLoggedIn(), false)
        }

        function test_namedOperatorsLogInWithTheirPassword() {
            verify(archiveTest.addOperator("reviewer", "Review#2024", 4) > 0)
            verify(!archiveTest.logIn("reviewer", "wrong password"))
            verify(archiveTest.logIn("reviewer", "Review#2024"))
            compare(authenticationManager.username(), "reviewer")
        }

        function test_failNextCommitRefusesOneCommit() {
            verify(archiveTest.failNextCommit())
            const refused = createTemporaryObject(tagComponent, window, { name: "refused" })
            verify(!refused.save())
            compare(refused.id, -1)
            const stored = createTemporaryObject(tagComponent, window, { name: "stored" })
            verify(stored.save())
            compare(tagNames().indexOf("refused"), -1)
            verify(tagNames().indexOf("stored") >= 0)
        }

        function test_fixtureStatementsAndReadBacks() {
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (7, -2)"))
            compare(archiveTest.rows("SELECT document_id, tag_id FROM documents_tags"),
                    [{ document_id: 7, tag_id: -2 }])
            ignoreWarning(/fixture statement failed/)
            verify(!archiveTest.execSql("INSERT INTO no_such_table VALUES (1)"))
        }

        function test_flagsReturnToTheirDefaults() {
            archiveTest.setConfigFlag("USE_CUSTOM_TAGS", false)
            compare(settingsManager.getConfigSettingValue("USE_CUSTOM_TAGS"), false)
            verify(archiveTest.freshArchive())
            compare(settingsManager.getConfigSettingValue("USE_CUSTOM_TAGS"), true)
        }

        function test_systemTagNamesAndTheLog() {
            compare(stringsManager.getFriendlyName("Posterior Left"), "Posterior Left")
            compare(stringsManager.getFriendlyName("nothing"), "--UNDEFINED--")
            archiveTest.startLog()
            console.debug("a line of this test")
            verify(archiveTest.logged("a line of this test"))
            verify(!archiveTest.logged("a line nobody wrote"))
        }
    }
}
