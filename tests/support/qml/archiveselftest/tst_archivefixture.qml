import QtQuick
import QtTest
import Nuvrel 1.0
import OVTTest 1.0

// The harness over the archive checks itself: what a fresh archive holds, operators with given
// permissions, fixture statements and read-backs, a refused commit, flags and the log, patients and
// studies through the library's classes; this main gives no plug-ins.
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

        function test_patientsStudiesAndTheirMediaFiles() {
            verify(archiveTest.logInOperator(12) > 0)
            const patient = archiveTest.addPatient("Ada", "Lovelace", "P-1", "1960-05-04", "F")
            verify(patient > 0)
            compare(archiveTest.rows("SELECT id_ovt, last_name, birthdate, sex FROM patients"),
                    [{ id_ovt: "P-1", last_name: "Lovelace", birthdate: "1960-05-04", sex: "F" }])
            // An empty code and no birth date: the archive gives the code, the date stays unset.
            const second = archiveTest.addPatient("Charles", "Babbage", "", "", "M")
            const row = archiveTest.rows("SELECT id_ovt, birthdate FROM patients WHERE id = " + second)[0]
            verify(row.id_ovt.length > 0)
            compare(row.birthdate, "")

            const video = archiveTest.writeVideo("clip.mp4", 5)
            verify(archiveTest.fileExists(video))
            const study = archiveTest.addStudy("{00000000-0000-0000-0000-00000000000a}", "Any_Type", patient, [video])
            verify(study)
            compare(archiveTest.rows("SELECT patient_id, study_type FROM studies"),
                    [{ patient_id: patient, study_type: "Any_Type" }])
            compare(study.files.length, 1)
            compare(archiveTest.rows("SELECT id FROM files WHERE study_id = " + study.id).length, 1)
            const copy = study.filePath(study.files[0].id)
            verify(archiveTest.fileExists(copy))
            verify(archiveTest.removeFile(copy))
            verify(!archiveTest.fileExists(copy))
        }

        // Documents are made and studies loaded by their plug-in: this main has none.
        function test_withoutAPluginNoDocumentsNorLoadedStudies() {
            verify(archiveTest.logInOperator(12) > 0)
            compare(pluginManager.plugins.length, 0)
            compare(pluginManager.getPlugin("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"), null)
            const study = archiveTest.addStudy("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}", "Carotid_Vantor", -1, [])
            verify(study)
            ignoreWarning(/addDocument: no study, or no plug-in of the test for it/)
            compare(archiveTest.addDocument(study, "IMT"), null)
            ignoreWarning(/loadStudy: no study/)
            compare(archiveTest.loadStudy(study.id), null)
            compare(archiveTest.dataFileOf(study), "")
        }

        function test_aReaderMakesNoPatientNorStudy() {
            verify(archiveTest.logInOperator(4) > 0)
            ignoreWarning(/addPatient: the patient/)
            compare(archiveTest.addPatient("Ada", "Lovelace", "P-1", "", "F"), -1)
            ignoreWarning(/addStudy: the study/)
            compare(archiveTest.addStudy("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}", "Carotid_Vantor", -1, []), null)
            compare(archiveTest.rows("SELECT id FROM patients").length, 0)
            compare(archiveTest.rows("SELECT id FROM studies").length, 0)
        }
    }
}
