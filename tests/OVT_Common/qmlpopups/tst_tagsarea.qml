import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A host as the analysis and review views are: the badge count, the accent colour and a tag strip
    // that gets the choice at every update.
    Component {
        id: hostComponent
        Item {
            id: host
            property color colorOn: ovtGS.menuItemColorOn
            property int nTagSaved: 0
            property int docId: -1
            property string documentType: "IMT"
            property int updates: 0
            property alias popup: tagsManager
            property alias strip: tagsOSD
            anchors.fill: parent

            TagsOSD {
                id: tagsOSD
            }

            TagsArea {
                id: tagsManager
                docId: host.docId
                documentType: host.documentType
                onModelUpdated: {
                    host.updates++
                    tagsOSD.model = selectedTags
                }
            }
        }
    }

    OVTTestCase {
        name: "TagsArea"

        readonly property var systemNames: ["Anterior Left", "Anterior Right", "Posterior Left", "Posterior Right",
                                            "Lateral Left", "Lateral Right"]

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            // Whoever reviews may write the archive, unless a test says otherwise.
            verify(archiveTest.logInOperator(12) > 0)
        }

        function part(host, name) {
            return findChild(host.popup.contentItem, name)
        }

        function openPopup(host) {
            testClock.take()
            host.popup.open()
            testClock.advance(300)
            verify(host.popup.opened)
        }

        function closePopup(host) {
            host.popup.close()
            testClock.advance(300)
            verify(!host.popup.visible)
        }

        // The entries of a list, once the list has made them.
        function entries(host, viewName) {
            const view = part(host, viewName)
            const made = []
            for (let i = 0; i < view.count; ++i) {
                tryVerify(() => view.itemAtIndex(i) !== null, 5000, viewName + " entry " + i)
                made.push(view.itemAtIndex(i))
            }
            return made
        }

        function chipTexts(host) {
            return entries(host, "currentTagsView").map(chip => chip.text)
        }

        function rowTexts(host, viewName) {
            return entries(host, viewName).map(row => row.text)
        }

        // A row, once its list is laid out far enough to show it.
        function row(host, viewName, text) {
            const view = part(host, viewName)
            const found = entries(host, viewName).find(entry => entry.text === text)
            verify(found, "no row " + text)
            tryVerify(() => found.y + found.height - view.contentY <= view.height, 5000, text + " shown")
            return found
        }

        // As a user clicks: once the item is under the pointer, the sections around it laid out.
        function clickItem(item) {
            tryVerify(() => {
                mouseMove(item, item.width / 2, item.height / 2)
                return item.hovered
            }, 5000, "the pointer over " + item)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // The new-tag entry stands under the custom section once the column is laid out.
        function clickField(host) {
            const custom = part(host, "customSection")
            const entry = part(host, "newTagSection")
            tryVerify(() => entry.y === (custom.visible ? custom.height + 20 : 0), 5000, "the entry laid out")
            const field = part(host, "inputField")
            mouseMove(field, 10, 10)
            mouseClick(field, 10, 10)
        }

        function addCustomTag(id, name) {
            verify(archiveTest.execSql("INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
                                       + "VALUES (" + id + ", 'X" + id + "', '" + name + "', '2024-01-01', '2024-01-01')"))
        }

        function addDocument(type) {
            verify(archiveTest.execSql("INSERT INTO documents (id_ovt, study_id, document_type, creation_date, "
                                       + "modification_date) VALUES ('D1', 1, '" + type + "', '2024-01-01', '2024-01-01')"))
            return archiveTest.rows("SELECT MAX(id) AS id FROM documents")[0].id
        }

        function linkTag(documentId, tagId) {
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + documentId + ", "
                                       + tagId + ")"))
        }

        function storedTags(documentId) {
            return archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + documentId
                                    + " ORDER BY tag_id").map(r => r.tag_id)
        }

        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function typeNewTag(host, text) {
            const field = part(host, "inputField")
            clickField(host)
            verify(field.activeFocus)
            field.text = ""
            typeText(text)
            keyClick(Qt.Key_Return)
        }

        function test_widthFollowsTheSystemSection_data() {
            return [
                { tag: "a carotid document", type: "IMT", width: 780, system: true, rows: 6 },
                { tag: "a document type without system tags", type: "FMD", width: 440, system: false, rows: 0 }
            ]
        }

        function test_widthFollowsTheSystemSection(data) {
            const host = createTemporaryObject(hostComponent, window, { documentType: data.type })
            openPopup(host)
            compare(host.popup.width, data.width)
            compare(host.popup.height, window.height - ovtGS.popup_window_vertical_padding)
            compare(part(host, "systemSection").visible, data.system)
            compare(part(host, "availableSystemTagsView").count, data.rows)
            verify(part(host, "newTagSection").visible)
            verify(!part(host, "customSection").visible)
            compare(part(host, "title").text, "Select Tags")
            if (data.system) {
                compare(rowTexts(host, "availableSystemTagsView").slice().sort(), systemNames.slice().sort())
                // The rows fill the list and offer no second button.
                const first = entries(host, "availableSystemTagsView")[0]
                compare(first.width, part(host, "availableSystemTagsView").width)
                compare(first.defaultButton, 1)
                compare(first.b2Visible, false)
            }
        }

        function test_aSystemTagTypedIntoTheEntryShowsTheSection() {
            const host = createTemporaryObject(hostComponent, window, { documentType: "FMD" })
            openPopup(host)
            compare(host.popup.width, 440)
            typeNewTag(host, "  LATERAL right ")
            compare(chipTexts(host), ["Lateral Right"])
            compare(host.popup.selectedTags[0].id, -6)
            compare(host.popup.width, 780)
            verify(part(host, "systemSection").visible)
            compare(part(host, "availableSystemTagsView").count, 0)
        }

        function test_oneSystemTagStandsFirst() {
            addCustomTag(1, "follow-up")
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            clickItem(row(host, "availableCustomTagsView", "follow-up"))
            clickItem(row(host, "availableSystemTagsView", "Anterior Left"))
            compare(chipTexts(host), ["Anterior Left", "follow-up"])
            verify(rowTexts(host, "availableSystemTagsView").indexOf("Anterior Left") < 0)
            compare(part(host, "availableCustomTagsView").count, 0)
            // A second system tag replaces the first, which is offered again.
            clickItem(row(host, "availableSystemTagsView", "Lateral Left"))
            compare(chipTexts(host), ["Lateral Left", "follow-up"])
            const offered = rowTexts(host, "availableSystemTagsView")
            verify(offered.indexOf("Anterior Left") >= 0)
            verify(offered.indexOf("Lateral Left") < 0)
            compare(offered.length, 5)
            compare(host.nTagSaved, 2)
            compare(host.strip.model.map(tag => tag.name), ["Lateral Left", "follow-up"])
            verify(host.popup.modified_tags)
        }

        function test_aClickOnAChipRemovesItsTag() {
            addCustomTag(1, "follow-up")
            addCustomTag(2, "second look")
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            clickItem(row(host, "availableCustomTagsView", "follow-up"))
            clickItem(row(host, "availableCustomTagsView", "second look"))
            clickItem(row(host, "availableSystemTagsView", "Posterior Left"))
            compare(chipTexts(host), ["Posterior Left", "follow-up", "second look"])
            keyboardActive = true
            clickItem(entries(host, "currentTagsView")[1])
            compare(keyboardActive, false)
            compare(chipTexts(host), ["Posterior Left", "second look"])
            compare(rowTexts(host, "availableCustomTagsView"), ["follow-up"])
            compare(host.nTagSaved, 2)
            // The chips' looks follow the sign of the id.
            const chips = entries(host, "currentTagsView")
            compare(chips[0].style, ovtGS.tagSystemFlagStyle)
            compare(chips[1].style, ovtGS.tagCustomFlagStyle)
        }

        function test_newTagEntryTrimsLowerCasesAndReuses() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            archiveTest.startLog()
            typeNewTag(host, "  Second Look ")
            verify(archiveTest.logged("tag [ second look ] not found -> adding it"))
            compare(chipTexts(host), ["second look"])
            const stored = archiveTest.rows("SELECT id, name FROM tags WHERE id > 0")
            compare(stored.length, 1)
            compare(stored[0].name, "second look")
            compare(host.popup.selectedTags[0].id, stored[0].id)
            const field = part(host, "inputField")
            compare(field.text, "")
            verify(!field.activeFocus)
            // The same name in other capitals, already chosen: nothing changes but the field.
            typeNewTag(host, "SECOND LOOK")
            compare(chipTexts(host), ["second look"])
            compare(field.text, "")
            // Not chosen any more: the stored tag is reused.
            clickItem(entries(host, "currentTagsView")[0])
            typeNewTag(host, "Second look")
            compare(chipTexts(host), ["second look"])
            compare(host.popup.selectedTags[0].id, stored[0].id)
            compare(archiveTest.rows("SELECT id FROM tags WHERE id > 0").length, 1)
        }

        function test_theAddButtonSubmitsTheTrimmedText() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            const field = part(host, "inputField")
            const button = part(host, "addNewTagButton")
            clickField(host)
            typeText("   ")
            // Hidden while the trimmed text is empty; a blank entry only empties the field.
            verify(!button.visible)
            keyClick(Qt.Key_Return)
            compare(field.text, "")
            compare(chipTexts(host), [])
            typeText("Plaque Free")
            verify(button.visible)
            clickItem(button)
            compare(chipTexts(host), ["plaque free"])
            compare(field.text, "")
        }

        function test_aSystemTagsNameChoosesIt() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            clickItem(row(host, "availableSystemTagsView", "Anterior Left"))
            typeNewTag(host, "anterior RIGHT")
            compare(chipTexts(host), ["Anterior Right"])
            compare(archiveTest.rows("SELECT id FROM tags").length, 6)
        }

        function test_storedTagsLoadInTheArchivesOrder() {
            addCustomTag(3, "follow-up")
            const documentId = addDocument("IMT")
            linkTag(documentId, 3)
            linkTag(documentId, -4)
            const archiveOrder = tagsFilter.getAssociatedTags(String(documentId)).map(tag => tag.name)
            compare(archiveOrder.slice().sort(), ["Posterior Right", "follow-up"])
            const host = createTemporaryObject(hostComponent, window, { docId: documentId })
            // Loaded at creation, before any opening, and announced once.
            compare(host.updates, 1)
            compare(host.nTagSaved, 2)
            compare(host.strip.model.map(tag => tag.name), archiveOrder)
            openPopup(host)
            compare(chipTexts(host), archiveOrder)
            verify(!host.popup.modified_tags)
            // The next addition puts the system tag first.
            clickItem(row(host, "availableSystemTagsView", "Lateral Left"))
            compare(chipTexts(host), ["Lateral Left", "follow-up"])
        }

        function test_saveAssociationReplacesTheDocumentsRows() {
            addCustomTag(1, "follow-up")
            addCustomTag(2, "second look")
            const documentId = addDocument("Plaque")
            const otherId = addDocument("Plaque")
            linkTag(documentId, -1)
            linkTag(documentId, 1)
            linkTag(otherId, 1)
            const host = createTemporaryObject(hostComponent, window, { docId: documentId, documentType: "Plaque" })
            openPopup(host)
            clickItem(row(host, "availableSystemTagsView", "Lateral Right"))
            clickItem(entries(host, "currentTagsView")[1])
            clickItem(row(host, "availableCustomTagsView", "second look"))
            compare(chipTexts(host), ["Lateral Right", "second look"])
            host.popup.saveAssociation(documentId)
            compare(storedTags(documentId), [-6, 2])
            compare(storedTags(otherId), [1])
            // Saving again writes the same rows once.
            host.popup.saveAssociation(documentId)
            compare(storedTags(documentId), [-6, 2])
            // The popup leaves the flag to its host.
            verify(host.popup.modified_tags)
        }

        // The custom tags are neither shown nor offered, and their links stay stored through a change of
        // the system tag.
        function test_withoutCustomTags() {
            archiveTest.setConfigFlag("USE_CUSTOM_TAGS", false)
            addCustomTag(1, "follow-up")
            const documentId = addDocument("IMT")
            linkTag(documentId, 1)
            linkTag(documentId, -3)
            const host = createTemporaryObject(hostComponent, window, { docId: documentId })
            openPopup(host)
            compare(chipTexts(host), ["Posterior Left"])
            verify(!part(host, "customSection").visible)
            verify(!part(host, "newTagSection").visible)
            compare(part(host, "availableCustomTagsView").count, 0)
            host.popup.saveAssociation(documentId)
            compare(storedTags(documentId), [-3, 1])
            clickItem(row(host, "availableSystemTagsView", "Anterior Right"))
            compare(chipTexts(host), ["Anterior Right"])
            host.popup.saveAssociation(documentId)
            compare(storedTags(documentId), [-2, 1], "the custom link kept")
            clickItem(entries(host, "currentTagsView")[0])
            compare(chipTexts(host), [])
            host.popup.saveAssociation(documentId)
            compare(storedTags(documentId), [1])
        }

        // A new tag that is not stored keeps the id -1, the system tag "Anterior Left": it must not join
        // the choice, where it would take the place of the chosen system tag.
        function test_aNewTagThatIsNotStoredLeavesTheChoice_data() {
            return [
                { tag: "read-only operator", permissions: 4, refuseCommit: false },
                { tag: "refused commit", permissions: 12, refuseCommit: true }
            ]
        }

        function test_aNewTagThatIsNotStoredLeavesTheChoice(data) {
            archiveTest.logOut()
            verify(archiveTest.logInOperator(data.permissions) > 0)
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            clickItem(row(host, "availableSystemTagsView", "Posterior Left"))
            if (data.refuseCommit)
                verify(archiveTest.failNextCommit())
            typeNewTag(host, "Fresh Tag")
            compare(chipTexts(host), ["Posterior Left"])
            compare(host.nTagSaved, 1)
            compare(archiveTest.rows("SELECT id FROM tags WHERE name = 'fresh tag'").length, 0)
            const dialog = findChild(window, "tagNotStoredDialog")
            verify(dialog.visible)
            verify(dialog.text.indexOf("fresh tag") >= 0)
            // The typed text stays for another try.
            compare(part(host, "inputField").text, "Fresh Tag")
            dialog.close()
        }

        function test_escapeKeepsTheChoice() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            clickItem(row(host, "availableSystemTagsView", "Anterior Right"))
            const field = part(host, "inputField")
            clickField(host)
            typeText("half typed")
            keyClick(Qt.Key_Escape)
            testClock.advance(300)
            verify(!host.popup.visible)
            compare(field.text, "")
            openPopup(host)
            compare(chipTexts(host), ["Anterior Right"])
            compare(host.nTagSaved, 1)
        }

        function test_tabWalksTheGroups() {
            addCustomTag(1, "follow-up")
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            openPopup(host)
            // The chip list is empty: the system list takes the focus 10 ms after the opening.
            verify(part(host, "availableSystemTagsView").activeFocus)
            keyboardActive = true
            const order = ["availableCustomTagsView", "inputField", "closeButton", "availableSystemTagsView"]
            for (const name of order) {
                keyClick(Qt.Key_Tab)
                verify(part(host, name).activeFocus, name)
            }
            keyClick(Qt.Key_Backtab)
            verify(part(host, "closeButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(part(host, "inputField").activeFocus)
            // In the field, typing shows the add button, the next group after it.
            typeText("x")
            keyClick(Qt.Key_Tab)
            verify(part(host, "addNewTagButton").activeFocus)
        }

        function test_keysOnRowsAndChips_data() {
            return [{ tag: "Space", key: Qt.Key_Space }, { tag: "Enter", key: Qt.Key_Enter },
                    { tag: "Return", key: Qt.Key_Return }]
        }

        function test_keysOnRowsAndChips(data) {
            addCustomTag(1, "follow-up")
            addCustomTag(2, "second look")
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            openPopup(host)
            keyboardActive = true
            const systemView = part(host, "availableSystemTagsView")
            verify(systemView.activeFocus)
            keyClick(Qt.Key_Down)
            const second = systemView.currentItem.text
            keyClick(data.key)
            compare(chipTexts(host), [second])
            // The same list keeps the focus, at the same place.
            verify(systemView.activeFocus)
            compare(systemView.currentIndex, 1)
            // Delete and Backspace on a row change nothing.
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Backspace)
            compare(chipTexts(host), [second])
            keyClick(Qt.Key_Tab)
            const customView = part(host, "availableCustomTagsView")
            verify(customView.activeFocus)
            keyClick(Qt.Key_Down)
            keyClick(data.key)
            compare(chipTexts(host), [second, "second look"])
            // The list got shorter: its last row.
            verify(customView.activeFocus)
            compare(customView.currentIndex, 0)
            keyClick(data.key)
            compare(chipTexts(host), [second, "second look", "follow-up"])
            // The emptied list hands the focus to the next group.
            verify(part(host, "inputField").activeFocus)
            // Back to the chips: the arrows move along them and the key removes one.
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            const chipsView = part(host, "currentTagsView")
            verify(chipsView.activeFocus)
            keyClick(Qt.Key_Right)
            compare(chipsView.currentIndex, 1)
            keyClick(data.key)
            compare(chipTexts(host), [second, "follow-up"])
            verify(chipsView.activeFocus)
            compare(chipsView.currentIndex, 1)
            keyClick(data.key)
            keyClick(data.key)
            compare(chipTexts(host), [])
            // Removing the last chip moves the focus to the system list.
            verify(systemView.activeFocus)
            compare(host.nTagSaved, 0)
        }

        function test_theCloseButtonCloses() {
            const host = createTemporaryObject(hostComponent, window)
            openPopup(host)
            const button = part(host, "closeButton")
            compare(button.tooltipText, "Close")
            clickItem(button)
            testClock.advance(300)
            verify(!host.popup.visible)
        }
    }
}
