import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The institute editor in the program's record popup over an archive of the test's own: its fields
// stored as typed, the name's check, a refused name, the picture chosen, removed, left alone, not
// readable or abandoned, a picture chosen while adding, and the keyboard through the picture box.
TestMainWindow {
    id: window

    readonly property string supportedImageFileExts: "*.jpg *.jpeg *.tif *.gif *.bmp *.png"
    property var filtered: []
    readonly property QtObject tableEntities: QtObject {
        readonly property QtObject model: QtObject {
            function refresh() {
            }
        }
    }

    function filterStudies(item) {
        filtered.push(item.name)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ArchiveViewsCase {
        name: "InstituteModule"

        readonly property var textFields: ["nameField", "telephoneField", "faxField", "emailField", "streetField",
                                           "numberField", "zipField", "cityField", "regionField", "countryField"]
        readonly property var columns: ["name", "telephone_number", "fax_number", "email", "address_street",
                                        "address_number", "address_zip", "address_city", "address_region",
                                        "address_country"]
        // A picture of 150 x 60, unlike the square default picture.
        readonly property url pictureFile: Qt.resolvedUrl("../../../OVT_Sandbox/images/ProductLabels-RxOnly.png")

        function cleanup() {
            window.filtered = []
        }

        function makePopup() {
            const mm = make("ModuleManager.qml", { moduleSource: "qrc:/qml/InstituteModule.qml" })
            box(mm).dialogSource = Qt.resolvedUrl("../views/StandInDialog.qml")
            return mm
        }

        function opened(mm) {
            tryCompare(mm, "opened", true)
            return mm
        }

        function field(mm, name) {
            return part(mm.module, name)
        }

        function box(mm) {
            return part(mm.module, "pictureBox")
        }

        function press(item) {
            tryVerify(() => item.visible && item.width > 0)
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function typeInto(mm, name, text) {
            const input = part(field(mm, name), "field")
            press(input)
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

        // The user's answer in the picture dialog: a file, or none.
        function choose(mm, url) {
            press(part(box(mm), "addPictureButton"))
            const dialog = part(box(mm), "pictureDialogLoader").item
            verify(dialog && dialog.visible, "the dialog is open")
            compare(dialog.title, "Please choose a file")
            if (url === undefined)
                dialog.cancel()
            else
                dialog.answer(url)
        }

        function institutes() {
            return archiveTest.rows("SELECT *, COALESCE(length(picture), 0) AS pictureBytes FROM institutes ORDER BY id")
        }

        function addInstitute(name) {
            sql("INSERT INTO institutes (id_ovt, name, creation_date, modification_date) VALUES ('X" + name + "', '"
                + name + "', '2024-01-01', '2024-01-01')")
            return archiveTest.rows("SELECT id FROM institutes WHERE name = '" + name + "'")[0].id
        }

        Component {
            id: imageComponent
            Image {
                x: 20
                y: 20
                width: 74
                height: 74
                cache: false
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(148, 148)
            }
        }

        // What the provider gives for a URL, drawn as the frame draws it (outside the popup, whose items
        // a grab does not place).
        function providerPicture(url) {
            const image = createTemporaryObject(imageComponent, window, { source: url })
            tryCompare(image, "status", Image.Ready)
            waitForRendering(image)
            return grabImage(image)
        }

        // The frame's picture, once the provider gave it.
        function shownPicture(mm) {
            const picture = part(box(mm), "picture")
            tryCompare(picture, "status", Image.Ready)
            return picture
        }

        function test_theEditor() {
            const mm = makePopup()
            const module = mm.module
            compare(module.moduleName, "Institute")
            compare([module.id, module.relatedStudies, module.relatedDocuments, module.erasable, module.hasPassword,
                     module.modified, module.fieldEnabled], [-1, -1, -1, false, false, false, false])
            verify(module.item === module.institute)
            compare(module.focusGroups, ["nameField", "pictureBox", "telephoneField", "faxField", "emailField",
                                         "streetField", "numberField", "zipField", "cityField", "regionField",
                                         "countryField"].map(name => field(mm, name)))
            const labels = ["NAME", "TELEPHONE", "FAX", "EMAIL", "STREET", "NR", "ZIP", "CITY", "REGION", "COUNTRY"]
            for (let i = 0; i < textFields.length; ++i)
                compare(field(mm, textFields[i]).label, labels[i])
            compare([field(mm, "numberField").width, field(mm, "zipField").width], [70, 70])
            compare(part(mm.module, "imageCaption").text, "IMAGE")
            compare(part(mm.module, "pictureArea").height, 140)
            compare(box(mm).imageProviderUrl, "image://provider/institutes/")
            compare(box(mm).imageId, -1)
            verify(!box(mm).enabled)
        }

        // Texts as typed, blanks kept; the archive gives the id code.
        function test_fieldsAreStoredAsTyped() {
            const mm = makePopup()
            const saved = createTemporaryObject(spyComponent, window, { target: mm, signalName: "saveEvent" })
            mm.add()
            opened(mm)
            verify(part(field(mm, "nameField"), "field").activeFocus, "the name takes the keys")
            verify(field(mm, "nameField").star)
            const typed = [" North Clinic ", " 012 ", "013 ", " n@example.org", " Main st ", " 3a", " 8000 ", "Zurich ",
                           " ZH", " CH "]
            for (let i = 0; i < textFields.length; ++i)
                typeInto(mm, textFields[i], typed[i])
            archiveTest.startLog()
            save(mm)
            compare(mm.mode, 0)
            compare(saved.count, 1)
            verify(archiveTest.logged("institute data saved"))
            const row = institutes()[0]
            for (let i = 0; i < columns.length; ++i)
                compare(row[columns[i]], typed[i], columns[i])
            verify(/^X\d{15}$/.test(row.id_ovt), row.id_ovt)
            compare(row.pictureBytes, 0)
            compare(mm.module.id, row.id)
            compare(box(mm).imageId, row.id)
            for (let i = 0; i < textFields.length; ++i)
                compare(part(field(mm, textFields[i]), "field").text, typed[i], textFields[i])
        }

        function test_theNamesCheck_data() {
            return [
                { tag: "empty", name: "", stored: false },
                { tag: "blanks", name: "   ", stored: true }
            ]
        }

        // Only an empty name is refused, with its message under the field.
        function test_theNamesCheck(row) {
            const mm = makePopup()
            mm.add()
            opened(mm)
            typeInto(mm, "nameField", row.name)
            save(mm)
            const name = field(mm, "nameField")
            if (row.stored) {
                compare(mm.mode, 0)
                compare(institutes()[0].name, row.name)
            } else {
                compare(mm.mode, 2)
                compare(mm.module.errorList, ["PLEASE ENTER INSTITUTE NAME"])
                verify(name.errorFlag)
                compare(name.error_text, "PLEASE ENTER INSTITUTE NAME")
                compare(institutes().length, 0)
            }
        }

        // The archive refuses a name another institute has: add mode stays, nothing stored.
        function test_aTakenNameIsRefused() {
            addInstitute("North")
            const mm = makePopup()
            mm.add()
            opened(mm)
            typeInto(mm, "nameField", "North")
            archiveTest.startLog()
            save(mm)
            compare(mm.mode, 2)
            compare(mm.module.errorList, ["Institute ERROR while savind institute data"])
            verify(archiveTest.logged("Institute ERROR while savind institute data"))
            compare(institutes().length, 1)
        }

        // Chosen, stored and shown again through the provider after a reload; a later save that leaves
        // it alone keeps it.
        function test_aChosenPictureIsStoredAndShownAgain() {
            const id = addInstitute("North")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            compare(box(mm).imageSource, "image://provider/institutes/" + id)
            shownPicture(mm)
            compare(mm.module.modified, false)
            choose(mm, pictureFile)
            compare(box(mm).imageSource, pictureFile)
            verify(mm.module.modified)
            save(mm)
            compare(mm.mode, 0)
            const stored = institutes()[0].pictureBytes
            verify(stored > 0)
            compare(box(mm).imageSource, "image://provider/institutes/" + id)
            mm.close()
            tryCompare(mm, "visible", false)
            mm.view(id)
            opened(mm)
            const picture = shownPicture(mm)
            compare(picture.source, "image://provider/institutes/" + id)
            compare(picture.cache, false)
            compare([picture.sourceSize.width, picture.sourceSize.height], [2 * picture.width, 2 * picture.height])
            verify(!providerPicture(picture.source).equals(providerPicture("image://provider/institutes/-1")),
                   "the stored picture, not the default")
            // A save that leaves the picture alone keeps it.
            press(part(mm, "editButton"))
            typeInto(mm, "cityField", "Bern")
            save(mm)
            compare(mm.mode, 0)
            compare(institutes()[0].pictureBytes, stored)
            compare(institutes()[0].address_city, "Bern")
        }

        // A picture chosen while the institute is added goes with its first store.
        function test_aPictureChosenWhileAddingIsStoredWithTheNewInstitute() {
            const mm = makePopup()
            mm.add()
            opened(mm)
            typeInto(mm, "nameField", "South")
            choose(mm, pictureFile)
            compare(part(box(mm), "picture").source, pictureFile, "the chosen file shows")
            save(mm)
            compare(mm.mode, 0)
            const row = institutes()[0]
            compare(row.name, "South")
            verify(row.pictureBytes > 0, "the picture is stored")
            compare(mm.module.errorList, [])
            const picture = shownPicture(mm)
            compare(picture.source, "image://provider/institutes/" + row.id)
            verify(!providerPicture(picture.source).equals(providerPicture("image://provider/institutes/-1")),
                   "the stored picture, not the default")
        }

        // "Remove Picture" then Save leaves the institute without one; the frame shows the default.
        function test_aRemovedPictureLeavesNone() {
            const id = addInstitute("North")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            choose(mm, pictureFile)
            save(mm)
            verify(institutes()[0].pictureBytes > 0)
            press(part(mm, "editButton"))
            press(part(box(mm), "removePictureButton"))
            compare(box(mm).imageSource, "image://provider/institutes/-1")
            verify(mm.module.modified)
            save(mm)
            compare(mm.mode, 0)
            compare(institutes()[0].pictureBytes, 0)
            shownPicture(mm)
        }

        // A file that cannot be read: the fields are stored all the same, the picture stays as it was,
        // and the popup stays in edit mode with its badge.
        function test_anUnreadablePicture() {
            const id = addInstitute("North")
            const mm = makePopup()
            const saved = createTemporaryObject(spyComponent, window, { target: mm, signalName: "saveEvent" })
            mm.edit(id)
            opened(mm)
            typeInto(mm, "cityField", "Bern")
            // The frame shows the chosen file as it stands.
            ignoreWarning(/Cannot open: file:\/\/\/nowhere\/missing.png/)
            choose(mm, "file:///nowhere/missing.png")
            save(mm)
            compare(mm.mode, 1)
            compare(saved.count, 0)
            compare(mm.module.errorList, ["Institute Unable to change institute image"])
            compare(box(mm).imageSource, "image://provider/institutes/" + id)
            compare(institutes()[0].address_city, "Bern")
            compare(institutes()[0].pictureBytes, 0)
            verify(part(part(mm, "saveButton"), "badge").visible)
        }

        // A choice in a cancelled edit is dropped: not shown again, not stored with another institute.
        function test_anAbandonedChoiceIsNotCarriedOver() {
            const north = addInstitute("North")
            const south = addInstitute("South")
            const mm = makePopup()
            mm.edit(north)
            opened(mm)
            choose(mm, pictureFile)
            press(part(mm, "closeButton"))
            compare(mm.mode, 0)
            compare(box(mm).imageSource, "image://provider/institutes/" + north)
            mm.close()
            tryCompare(mm, "visible", false)
            mm.edit(south)
            opened(mm)
            compare(box(mm).imageSource, "image://provider/institutes/" + south)
            save(mm)
            compare(institutes().map(row => row.pictureBytes), [0, 0])
        }

        // Cancelling the dialog changes nothing.
        function test_aCancelledDialogLeavesThePicture() {
            const id = addInstitute("North")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            choose(mm, undefined)
            compare(box(mm).imageSource, "image://provider/institutes/" + id)
            compare(mm.module.modified, false)
        }

        // An institute with studies is not erasable; its count hands it to the host.
        function test_anInstituteWithStudies() {
            const id = addInstitute("North")
            sql("INSERT INTO plugins (uuid, name, version) VALUES ('car', 'Carotid', '1')")
            sql("INSERT INTO studies (id_ovt, plugin_uuid, study_type, institute_id, creation_date, modification_date) "
                + "VALUES ('S1', 'car', 'Carotid', " + id + ", '2024-01-01', '2024-01-01')")
            const mm = makePopup()
            mm.view(id)
            opened(mm)
            compare(mm.module.relatedStudies, 1)
            verify(!mm.module.erasable)
            press(part(mm, "editButton"))
            verify(!part(mm, "deleteButton").visible)
            verify(part(mm, "relationText").visible)
        }

        function test_deletingAnInstituteWithoutStudies() {
            const id = addInstitute("North")
            const mm = makePopup()
            mm.edit(id)
            opened(mm)
            press(part(mm, "deleteButton"))
            tryCompare(mm, "visible", false)
            compare(institutes().length, 0)
        }

        // Tab from the name reaches the frame, then Add, then Remove, then the telephone; Backtab back.
        function test_tabThroughThePictureBox() {
            const id = addInstitute("North")
            const mm = makePopup()
            enableKeyboardNavigation = true
            testClock.take()
            mm.edit(id)
            testClock.advance(ovtGS.popupEnterWidthAniTime + 32)
            keyboardActive = true
            verify(part(mm, "saveButton").activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(part(field(mm, "nameField"), "field").activeFocus)
            const steps = [part(box(mm), "pictureFrame"), part(box(mm), "addPictureButton"),
                           part(box(mm), "removePictureButton"), part(field(mm, "telephoneField"), "field")]
            for (const item of steps) {
                keyClick(Qt.Key_Tab)
                verify(item.activeFocus, item.objectName)
            }
            // Backtab from the following field enters the box at its frame; inside it goes back button by button.
            const back = [[Qt.Key_Backtab, 0], [Qt.Key_Tab, 1], [Qt.Key_Tab, 2], [Qt.Key_Backtab, 1], [Qt.Key_Backtab, 0]]
            for (const [key, index] of back) {
                keyClick(key)
                verify(steps[index].activeFocus, steps[index].objectName)
                compare(focusManager.groups[focusManager.currentIndex], box(mm), "the manager stays on the box")
            }
            keyClick(Qt.Key_Backtab)
            verify(part(field(mm, "nameField"), "field").activeFocus)
        }
    }
}
