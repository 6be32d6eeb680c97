import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The new-study wizard: the study being created and its patient selection popup.
    Component {
        id: hostComponent
        Item {
            id: host
            property var study: StudyEntity {}
            property alias popup: selection
            anchors.fill: parent

            PatientSelection {
                id: selection
            }
        }
    }

    Component {
        id: patientComponent
        Patient {}
    }

    Component {
        id: counterComponent
        ClickCounter {}
    }

    OVTTestCase {
        name: "PatientSelection"

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(12) > 0)
        }

        function dicom(changes) {
            return Object.assign({ PatientID: "DCM-7", PatientFirstName: "Ada", PatientMiddleName: "King",
                                   PatientLastName: "Lovelace", PatientPrefix: "", PatientSuffix: "",
                                   PatientBirthDate: "1960-05-04", PatientSex: "F", single_image: false },
                                 changes || {})
        }

        function part(host, name) {
            return findChild(host.popup.contentItem, name)
        }

        function patients() {
            return archiveTest.rows("SELECT id, id_ovt, first_name, middle_name, last_name, birthdate, sex "
                                    + "FROM patients ORDER BY id")
        }

        function storedPatient(code) {
            const id = archiveTest.addPatient("Augusta", "Byron", code, "1815-12-10", "F")
            verify(id > 0)
            return id
        }

        function selectedPatient(values) {
            const patient = createTemporaryObject(patientComponent, window, Object.assign({
                first_name: "Ada", middle_name: "King", last_name: "Lovelace", sex: "F",
                birthdate: new Date(1960, 4, 4) }, values || {}))
            verify(patient.save())
            return patient
        }

        function shown(host) {
            testClock.advance(500)
            return host.popup.opened
        }

        function columnValues(host, column) {
            const view = part(host, "comparison")
            tryVerify(() => view.itemAtIndex(column) !== null, 5000)
            const item = view.itemAtIndex(column)
            return [findChild(item, "columnTitle").text, findChild(item, "nameValue").text,
                    findChild(item, "birthDateValue").text, findChild(item, "sexValue").text]
        }

        // Once the popup's column has laid the button out below the comparison.
        function clickButton(host, name) {
            const button = part(host, name)
            const comparison = part(host, "comparison")
            tryVerify(() => button.visible && button.width > 0
                             && (name === "cancelButton" || button.parent.y > comparison.y), 5000, name + " laid out")
            mouseMove(button, button.width / 2, button.height / 2)
            mouseClick(button, button.width / 2, button.height / 2)
        }

        function test_anUnknownIdBecomesTheStudysPatientWithoutThePopup() {
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(!shown(host))
            const stored = patients()
            compare(stored.length, 1)
            compare(stored[0].id_ovt, "DCM-7")
            compare([stored[0].first_name, stored[0].middle_name, stored[0].last_name], ["Ada", "King", "Lovelace"])
            compare(stored[0].birthdate, "1960-05-04")
            compare(stored[0].sex, "F")
            compare(host.study.patient_id, stored[0].id)
        }

        function test_aKnownIdOpensTheStoredComparison_data() {
            return [
                { tag: "use the stored patient", button: "firstButton" },
                { tag: "create a new one from the file", button: "secondButton" }
            ]
        }

        function test_aKnownIdOpensTheStoredComparison(data) {
            const known = storedPatient("DCM-7")
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(shown(host))
            verify(host.popup.dicomPatient_DB)
            compare(columnValues(host, 0), ["From DB", "Augusta  Byron", "1815-12-10", "F"])
            compare(columnValues(host, 1), ["From DICOM file", "Ada King Lovelace", "1960-05-04", "F"])
            compare(part(host, "firstButton").text, "Use existing from DB")
            compare(part(host, "secondButton").text, "Create new from DICOM")
            verify(part(host, "detailedText").text.indexOf("Patient ID already exists in DB") === 0)
            compare(part(host, "message").text, "Patient Selection")
            compare(host.popup.patientID_DB, known)

            clickButton(host, data.button)
            verify(!shown(host))
            const stored = patients()
            if (data.button === "firstButton") {
                compare(stored.length, 1)
                compare(host.study.patient_id, known)
            } else {
                compare(stored.length, 2)
                verify(stored[1].id_ovt !== "DCM-7" && stored[1].id_ovt !== "")
                compare([stored[1].first_name, stored[1].last_name, stored[1].birthdate], ["Ada", "Lovelace", "1960-05-04"])
                compare(host.study.patient_id, stored[1].id)
            }
        }

        // A second click on "Create new from DICOM" while the popup fades out is the view's: it makes no
        // second patient.
        function test_aClickWhileItClosesMakesNoSecondPatient() {
            storedPatient("DCM-7")
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(shown(host))
            clickButton(host, "secondButton")
            compare(patients().length, 2)
            testClock.advance(100)
            verify(host.popup.visible, "still closing")
            const button = part(host, "secondButton")
            const spot = host.mapFromItem(button, button.width / 2, button.height / 2)
            const under = createTemporaryObject(counterComponent, host, { x: spot.x - 30, y: spot.y - 15 })
            mouseClick(under)
            compare(under.clicks, 1)
            compare(patients().length, 2)
            verify(!shown(host))
        }

        function test_aSelectedPatientIsComparedWithTheFile_data() {
            return [
                { tag: "all equal", dicom: {}, opens: false },
                { tag: "another middle name", dicom: { PatientMiddleName: "" }, opens: true },
                { tag: "another birth date", dicom: { PatientBirthDate: "1960-05-05" }, opens: true },
                { tag: "no birth date in the file", dicom: { PatientBirthDate: "" }, opens: true },
                { tag: "another sex", dicom: { PatientSex: "M" }, opens: true }
            ]
        }

        function test_aSelectedPatientIsComparedWithTheFile(data) {
            const selected = selectedPatient()
            const host = createTemporaryObject(hostComponent, window)
            host.study.patient_id = selected.id
            testClock.take()
            compare(host.popup.compareSelectedPatient(selected, dicom(data.dicom)), data.opens)
            compare(shown(host), data.opens)
            compare(patients().length, 1)
            if (!data.opens)
                return
            verify(!host.popup.dicomPatient_DB)
            compare(host.popup.patientID_DB, selected.id)
            compare(columnValues(host, 0), ["Selected patient", "Ada King Lovelace", "1960-05-04", "F"])
            compare(columnValues(host, 1)[0], "From DICOM file")
            compare(part(host, "firstButton").text, "Use selected patient")
            verify(part(host, "detailedText").text.indexOf("Patient was already selected") === 0)
            clickButton(host, "firstButton")
            verify(!shown(host))
            compare(host.study.patient_id, selected.id)
        }

        // From the selected patient's comparison: an ID the archive holds turns the popup to the stored
        // patient; a new one becomes a patient with the file's ID as its code.
        function test_createNewFromTheSelectedComparison_data() {
            return [
                { tag: "an ID the archive holds", stored: true },
                { tag: "a new ID", stored: false }
            ]
        }

        function test_createNewFromTheSelectedComparison(data) {
            const selected = selectedPatient({ first_name: "Charles" })
            const known = data.stored ? storedPatient("DCM-7") : -1
            const host = createTemporaryObject(hostComponent, window)
            host.study.patient_id = selected.id
            testClock.take()
            verify(host.popup.compareSelectedPatient(selected, dicom()))
            verify(shown(host))
            clickButton(host, "secondButton")
            if (data.stored) {
                verify(shown(host))
                verify(host.popup.dicomPatient_DB)
                compare(host.popup.patientID_DB, known)
                compare(columnValues(host, 0), ["From DB", "Augusta  Byron", "1815-12-10", "F"])
                compare(part(host, "firstButton").text, "Use existing from DB")
                compare(host.study.patient_id, selected.id)
                compare(patients().length, 2)
            } else {
                verify(!shown(host))
                const stored = patients()
                compare(stored.length, 2)
                compare(stored[1].id_ovt, "DCM-7")
                compare(host.study.patient_id, stored[1].id)
            }
        }

        // A year "0000" is no birth date: shown empty, and the new patient gets none (not 1900).
        function test_aZeroYearIsNoBirthDate() {
            storedPatient("DCM-7")
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom({ PatientBirthDate: "0000-01-01" })
            host.popup.isDicomPatientPresentInDatabase()
            verify(shown(host))
            compare(columnValues(host, 1)[2], "")
            clickButton(host, "secondButton")
            const stored = patients()
            compare(stored.length, 2)
            compare(stored[1].birthdate, "")
            compare(host.study.patient_id, stored[1].id)
        }

        // The operator may only read: nothing is stored, the study keeps its patient, and a message says so.
        function test_aRefusedPatientIsTold() {
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(!shown(host))
            compare(patients().length, 0)
            compare(host.study.patient_id, -1)
            const dialog = findChild(window, "patientNotStoredDialog")
            verify(dialog.opened)
            verify(dialog.text.length > 0)
        }

        function test_onlyItsButtonsCloseIt() {
            const known = storedPatient("DCM-7")
            const host = createTemporaryObject(hostComponent, window)
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(shown(host))
            keyClick(Qt.Key_Escape)
            mouseClick(window, 5, window.height - 5)
            verify(shown(host))
            const cancel = part(host, "cancelButton")
            compare(cancel.tooltipText, "Cancel")
            clickButton(host, "cancelButton")
            verify(!shown(host))
            compare(host.study.patient_id, -1)
            compare(patients().length, 1)
            verify(!host.popup.enabled)
            compare(known, patients()[0].id)
        }

        function test_theKeysMoveBetweenItsButtons() {
            const known = storedPatient("DCM-7")
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            testClock.take()
            host.popup.newPatientData = dicom()
            host.popup.isDicomPatientPresentInDatabase()
            verify(shown(host))
            compare(focusManager.groups, host.popup.focusGroups)
            compare(focusManager.groups.length, 3)
            keyboardActive = true
            testClock.advance(20)
            verify(part(host, "firstButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(host, "secondButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(part(host, "firstButton").activeFocus)
            keyClick(Qt.Key_Space)
            verify(!shown(host))
            compare(host.study.patient_id, known)
            compare(focusManager.groups.length, 0)
        }
    }
}
