import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A review view: its title, the plug-in, the study and the document under review.
    Component {
        id: hostComponent
        Item {
            id: host
            property string title: "Stiffness and IMT - Review"
            property var plugin: null
            property var study: null
            property var document: null
            property alias popup: appInfo
            anchors.fill: parent

            InfoGlobal {
                id: appInfo
                plugin: host.plugin
                study: host.study
                document: host.document
            }
        }
    }

    Component {
        id: unsavedStudyComponent
        StudyEntity {}
    }

    OVTTestCase {
        name: "InfoGlobal"

        readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"

        property int operatorId: -1

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            operatorId = archiveTest.logInOperator(12)
            verify(operatorId > 0)
        }

        function part(host, name) {
            return findChild(host.popup.contentItem, name)
        }

        function text(host, name) {
            const item = part(host, name)
            verify(item, "no " + name)
            return item.text
        }

        function openPopup(host) {
            testClock.take()
            host.popup.open()
            testClock.advance(300)
            verify(host.popup.opened)
        }

        function plugin() {
            return pluginManager.getPlugin(carotid)
        }

        function storedStudy(first, last, code, birth) {
            const patient = archiveTest.addPatient(first, last, code, birth, "F")
            verify(patient > 0)
            const study = archiveTest.addStudy(carotid, "Carotid_Vantor", patient, [])
            verify(study)
            // As the study creation popup sets it.
            study.creator_id = operatorId
            verify(study.save())
            return study
        }

        function dateAndTime(d) {
            return DateUtils.toShortDate(d) + " " + Qt.formatTime(d, "hh:mm:ss")
        }

        function test_theApplicationAndStudyPanels() {
            const study = storedStudy("Ada", "Lovelace", "P-17", "1960-05-04")
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(), study: study })
            openPopup(host)
            compare(host.popup.width, 700)
            compare(text(host, "pluginName"), "Carotid Vantor")
            compare(text(host, "modalityInfo"), "Stiffness and IMT - Review")
            compareColor(part(host, "infoApp").color, plugin().getPluginColor())
            verify(text(host, "versionText").indexOf("Version " + settingsManager.softwareVersion) >= 0)
            compare(decodeURIComponent(part(host, "pluginIcon").source), "image://plugins/" + plugin().getPluginUUID())
            compare(text(host, "studyId"), study.getIdDate())
            compare(text(host, "studyCreated"), dateAndTime(study.creation_date))
            compare(text(host, "studyCreatedBy"), "First Last")
            compare(text(host, "patientId"), "P-17")
            compare(text(host, "patientName"), "Ada  Lovelace")
            compare(text(host, "patientBirthdate"), DateUtils.toShortDate(new Date(1960, 4, 4)))
            compare(text(host, "patientAge"), study.patientAgeAtStudyTime() + " years")
            verify(study.patientAgeAtStudyTime() >= 63)
            compare(text(host, "institute"), "---")
            // No document: no document panel.
            compare(part(host, "documentLoader").item, null)
            compare(part(host, "infoDocument"), null)
        }

        // Without a title of its own the host's scope gives the window's.
        function test_theSecondLineIsTheHostsTitle() {
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(), title: "Orvanta" })
            openPopup(host)
            compare(text(host, "modalityInfo"), "Orvanta")
        }

        function test_thePlaceholders_data() {
            return [
                { tag: "a study not saved", saved: false, first: "", last: "", code: "", birth: "",
                  studyId: "---", created: "---", patientId: "---", name: "  ---", birthdate: "---", age: "---" },
                { tag: "an empty id code", saved: true, first: "Ada", last: "Lovelace", code: "", birth: "1960-05-04",
                  emptyCode: true, patientId: "---", name: "Ada  Lovelace" },
                { tag: "a last name only", saved: true, first: "", last: "Byron", code: "P-2", birth: "1960-05-04",
                  patientId: "P-2", name: "  Byron" },
                { tag: "an empty last name", saved: true, first: "Ada", last: "", code: "P-3", birth: "1960-05-04",
                  name: "Ada  ---" },
                { tag: "no birth date", saved: true, first: "Ada", last: "Lovelace", code: "P-4", birth: "",
                  birthdate: "---", age: "---" }
            ]
        }

        function test_thePlaceholders(data) {
            let study
            if (data.saved) {
                study = storedStudy(data.first, data.last, data.code, data.birth)
                if (data.emptyCode)
                    verify(archiveTest.execSql("UPDATE patients SET id_ovt = '' WHERE id = " + study.patient_id))
            } else {
                study = createTemporaryObject(unsavedStudyComponent, window)
            }
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(), study: study })
            openPopup(host)
            const expected = ["studyId", "created", "patientId", "name", "birthdate", "age"]
            const shown = { studyId: text(host, "studyId"), created: text(host, "studyCreated"),
                            patientId: text(host, "patientId"), name: text(host, "patientName"),
                            birthdate: text(host, "patientBirthdate"), age: text(host, "patientAge") }
            for (const key of expected) {
                if (data[key] !== undefined)
                    compare(shown[key], data[key], key)
            }
            if (!data.saved)
                compare(text(host, "studyCreatedBy"), "")
        }

        function test_theDocumentPanel() {
            const study = storedStudy("Ada", "Lovelace", "P-17", "1960-05-04")
            const document = archiveTest.addDocument(study, "StiffnessAndIMT", -1)
            verify(document)
            // As the analysis view that made it sets it.
            document.creator_id = operatorId
            verify(document.save())
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(), study: study,
                                                                       document: document })
            openPopup(host)
            verify(part(host, "documentLoader").item)
            compare(text(host, "documentId"), document.getIdDate())
            compare(text(host, "documentCreated"), dateAndTime(document.creation_date))
            compare(text(host, "documentCreatedBy"), "First Last")
            compare(text(host, "documentModified"), dateAndTime(document.modification_date))
            compare(text(host, "documentModifiedBy"), "First Last")
            // Without a creator nor a last modifier the names stay empty.
            verify(archiveTest.execSql("UPDATE operators SET id = 77"))
            const reloaded = archiveTest.loadStudy(study.id)
            const again = createTemporaryObject(hostComponent, window, { plugin: plugin(), study: reloaded,
                                                                        document: reloaded.documents[0] })
            openPopup(again)
            compare(text(again, "documentCreatedBy"), "")
            compare(text(again, "documentModifiedBy"), "")
            compare(text(again, "studyCreatedBy"), "")
        }

        function test_theIdsCopy_data() {
            return [
                { tag: "study", field: "studyId" },
                { tag: "patient", field: "patientId" },
                { tag: "document", field: "documentId" }
            ]
        }

        function test_theIdsCopy(data) {
            const study = storedStudy("Ada", "Lovelace", "P-17", "1960-05-04")
            const document = archiveTest.addDocument(study, "IMT", -1)
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(), study: study,
                                                                       document: document })
            openPopup(host)
            testClipboard.text = "before"
            const field = part(host, data.field)
            tryVerify(() => field.width > 0 && field.visible, 5000)
            mouseMove(field, field.width / 2, field.height / 2)
            mouseClick(field, field.width / 2, field.height / 2)
            compare(testClipboard.text, field.text)
            verify(field.text !== "---" && field.text !== "")
        }

        function test_escapeAndAPressOutsideClose_data() {
            return [ { tag: "Escape", escape: true }, { tag: "a press outside", escape: false } ]
        }

        function test_escapeAndAPressOutsideClose(data) {
            const host = createTemporaryObject(hostComponent, window, { plugin: plugin(),
                                                                       study: storedStudy("A", "B", "P-1", "") })
            openPopup(host)
            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(window, 5, 5)
            testClock.advance(300)
            verify(!host.popup.visible)
        }
    }
}
