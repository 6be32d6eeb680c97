import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The review popups made so far, the last one first.
    property var reviews: []

    // The window's review popup as the study views make it: the interface the panel uses, each
    // document it was given, and a deletion through the document actions that closes it.
    property Component reviewComponent: Component {
        Popup {
            id: review
            property var currentPlugin
            property var currentDocument
            property string currentFile
            property var currentStudy
            property int idx: -1
            property int totalDocuments: 0
            property int currentDocumentIdx: -1
            property var shown: []
            property int updates: 0

            signal docDeleted(int docId)
            signal previousPressed()
            signal nextPressed()
            signal update()

            function show() {
                currentDocumentIdx = idx
                shown = shown.concat([currentDocument.id])
            }

            function deleteDocument() {
                const id = currentDocument.id
                if (!actions.deleteDoc(currentStudy, id))
                    return
                docDeleted(id)
                close()
            }

            Component.onCompleted: {
                show()
                window.reviews = [review].concat(window.reviews)
            }
            onUpdate: {
                updates++
                show()
            }
            onClosed: destroy()

            width: 200
            height: 100

            DocumentUtils {
                id: actions
            }
        }
    }

    // An analysis view: its player, its accent colour and the panel it opens.
    Component {
        id: hostComponent
        Item {
            id: host
            property color colorOn: ovtGS.menuItemColorOn
            property QtObject player: QtObject {
                property bool isPlaying: false
                property int pauses: 0
                function pausePlayer() {
                    isPlaying = false
                    pauses++
                }
            }
            property alias panel: documentsPanel
            property alias home: homeButton
            anchors.fill: parent

            // A button of the view beside the panel, as the top bar's Home.
            Rectangle {
                id: homeButton
                property int clicks: 0
                x: 20
                y: 300
                width: 60
                height: 40
                MouseArea {
                    anchors.fill: parent
                    onClicked: homeButton.clicks++
                }
            }

            ReviewDocumentsPanel {
                id: documentsPanel
            }
        }
    }

    OVTTestCase {
        name: "ReviewDocumentsPanel"

        readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"
        property var plugin: null

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(12) > 0)
            window.reviews = []
            plugin = pluginManager.getPlugin(carotid)
            verify(plugin)
        }

        // The test's review popups that are still open close (and go).
        function cleanup() {
            for (const review of window.reviews) {
                if (review && typeof review.close === "function")
                    review.close()
            }
        }

        // A dialog opened later (after a load on the pool), its fade-in run on the test clock.
        function waitForOpened(dialog) {
            tryVerify(() => {
                testClock.advance(50)
                return dialog.opened
            }, 10000, dialog.objectName + " open")
        }

        function waitForClosed(dialog) {
            tryVerify(() => {
                testClock.advance(50)
                return !dialog.visible
            }, 10000, dialog.objectName + " closed")
        }

        function at(hour) {
            return new Date(2024, 0, 15, hour, 0, 0)
        }

        // A stored carotid study with a video and a document of each type made at the given hours, in
        // this order; the plug-in's current study is that study as the program loads it, documents
        // holding their rows only.
        function storedStudy(documents) {
            const video = archiveTest.writeVideo("carotid.mp4", 10)
            const made = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, [video])
            verify(made)
            for (const document of documents)
                verify(archiveTest.addDocument(made, document.type, 0, at(document.hour)))
            const study = archiveTest.loadStudy(made.id)
            verify(study)
            plugin.currentStudy = study
            return study
        }

        function threeDocuments() {
            return storedStudy([{ type: "Plaque", hour: 11 }, { type: "IMT", hour: 10 },
                                { type: "StiffnessAndIMT", hour: 12 }])
        }

        function openPanel(host) {
            testClock.take()
            host.panel.plugin_ = plugin
            host.panel.listSavedDocuments()
            host.panel.open()
            testClock.advance(300)
            verify(host.panel.opened)
        }

        function part(host, name) {
            return findChild(host.panel.contentItem, name)
        }

        function rows(host) {
            const view = part(host, "documentsView")
            const made = []
            for (let i = 0; i < view.count; ++i) {
                tryVerify(() => view.itemAtIndex(i) !== null, 5000, "row " + i)
                made.push(view.itemAtIndex(i))
            }
            return made
        }

        function rowTypes(host) {
            return rows(host).map(row => findChild(row, "typeText").text)
        }

        function clickRow(host, index) {
            const row = rows(host)[index]
            tryVerify(() => {
                mouseMove(row, row.width / 2, row.height / 2)
                return row.rowHovered
            }, 5000, "the pointer over row " + index)
            mouseClick(row, row.width / 2, row.height / 2)
        }

        function review() {
            return window.reviews.length > 0 ? window.reviews[0] : null
        }

        function waitForReview(count) {
            tryVerify(() => window.reviews.length === count && review().opened, 10000, "review " + count + " open")
            return review()
        }

        function test_theListIsNewestFirstAndTurns() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            compare(part(host, "title").text, "Documents Review")
            compare(host.panel.width, 440)
            compare(host.panel.height, window.height - 100)
            compare(host.panel.x, window.width - 440 - 70)
            compare(rowTypes(host), ["StiffnessAndIMT", "Plaque", "IMT"])
            const first = rows(host)[0]
            compare(findChild(first, "dateText").text, DateUtils.toShortDate(at(12)) + " 12:00:00")
            compare(findChild(first, "codeText").text, host.panel.documents[0].getIdDate())
            compare(findChild(part(host, "sortControl"), "sortLabel").text, "CREATED ON")

            const sort = part(host, "sortArea")
            mouseMove(sort, 5, 5)
            mouseClick(sort, 5, 5)
            compare(host.panel.descendingOrder, false)
            verify(!findChild(part(host, "sortControl"), "sortArrow").down)
            compare(rowTypes(host), ["IMT", "Plaque", "StiffnessAndIMT"])
        }

        function test_aRowOpensItsDocumentInAReview() {
            const study = threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            host.player.isPlaying = true
            openPanel(host)
            const chosen = host.panel.documents[1]
            verify(!chosen.loaded)
            clickRow(host, 1)
            compare(host.panel.openingDocumentIdx, 1)
            verify(host.panel.delegatesDisabled)
            verify(findChild(rows(host)[1], "busyIndicator").visible)
            const popup = waitForReview(1)
            compare(popup.currentDocument, chosen)
            verify(chosen.loaded)
            compare(popup.currentFile, "qrc:/OVT_Carotid_Vantor/qml/CAR_Review_Plaque.qml")
            compare(popup.currentStudy, study)
            compare(popup.currentPlugin, plugin)
            compare(popup.idx, 1)
            compare(popup.totalDocuments, 3)
            compare(popup.parent, window)
            compare(host.panel.openingDocumentIdx, -1)
            verify(!host.panel.delegatesDisabled)
            verify(!findChild(rows(host)[1], "busyIndicator").visible)
            compare(host.player.pauses, 1)
            verify(host.panel.opened)
        }

        // After a review closed over the panel, the operator's next click on the view does what it is
        // made for (and takes the panel away): it is not spent on closing the panel.
        function test_theFirstClickAfterAReviewReachesTheView() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            clickRow(host, 0)
            const popup = waitForReview(1)
            popup.close()
            tryVerify(() => host.panel.reviewPopup === null, 5000)
            verify(host.panel.opened)
            mouseClick(host.home)
            compare(host.home.clicks, 1)
            tryVerify(() => !host.panel.visible, 5000, "panel closed")
            // The window behind is dimmed while the panel is up, as before.
            openPanel(host)
            verify(host.panel.dim)
        }

        function test_previousAndNextWalkTheListInOnePopup() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            const documents = host.panel.documents
            clickRow(host, 1)
            const popup = waitForReview(1)
            popup.nextPressed()
            tryVerify(() => popup.updates === 1, 10000)
            compare(popup.currentDocument, documents[2])
            compare(popup.currentDocumentIdx, 2)
            compare(popup.currentFile, "qrc:/OVT_Carotid_Vantor/qml/CAR_Review_IMT.qml")
            popup.previousPressed()
            popup.previousPressed()
            tryVerify(() => popup.currentDocument === documents[0], 10000)
            compare(popup.currentDocumentIdx, 0)
            compare(popup.shown[0], documents[1].id)
            compare(popup.shown[1], documents[2].id)
            compare(popup.shown[popup.shown.length - 1], documents[0].id)
            compare(window.reviews.length, 1)
        }

        function test_aDeletionInTheReviewRelistsAndANewOpeningMakesANewPopup() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            const gone = host.panel.documents[0]
            const dataFile = archiveTest.dataFileOf(gone)
            clickRow(host, 0)
            const popup = waitForReview(1)
            popup.deleteDocument()
            tryVerify(() => host.panel.reviewPopup === null, 5000)
            compare(rowTypes(host), ["Plaque", "IMT"])
            compare(archiveTest.rows("SELECT id FROM documents").length, 2)
            verify(!archiveTest.fileExists(dataFile))
            clickRow(host, 1)
            const second = waitForReview(2)
            verify(second !== popup)
            compare(second.idx, 1)
            compare(second.totalDocuments, 2)
        }

        function test_theDeleteButtonAsksFirst_data() {
            return [
                { tag: "yes", button: "okButton", types: ["StiffnessAndIMT", "IMT"], stored: 2 },
                { tag: "no", button: "cancelButton", types: ["StiffnessAndIMT", "Plaque", "IMT"], stored: 3 }
            ]
        }

        function test_theDeleteButtonAsksFirst(data) {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            const row = rows(host)[1]
            const remove = findChild(row, "deleteButton")
            tryVerify(() => {
                mouseMove(row, row.width - 10, row.height / 2)
                return remove.visible && remove.hovered
            }, 5000, "the delete button under the pointer")
            compare(remove.tooltipText, "Delete the document")
            compareColor(findChild(row, "frame").border.color, "red")
            mouseClick(remove, remove.width / 2, remove.height / 2)
            const dialog = findChild(window, "deletionDialog")
            waitForOpened(dialog)
            compare(dialog.title, "Document deletion confirmation")
            compare(dialog.text, "Are you sure you want to delete the document?")
            const button = findChild(dialog.contentItem, data.button)
            tryVerify(() => button.visible && button.width > 0, 5000)
            mouseMove(button, button.width / 2, button.height / 2)
            mouseClick(button, button.width / 2, button.height / 2)
            waitForClosed(dialog)
            compare(rowTypes(host), data.types)
            compare(archiveTest.rows("SELECT id FROM documents").length, data.stored)
        }

        function test_deleteOnTheFocusedRowAsksUnderNavigation() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            openPanel(host)
            const view = part(host, "documentsView")
            compare(focusManager.groups, [view])
            keyboardActive = true
            testClock.advance(20)
            verify(view.activeFocus)
            keyClick(Qt.Key_Down)
            compare(view.currentIndex, 1)
            verify(findChild(rows(host)[1], "deleteButton").visible)
            keyClick(Qt.Key_Delete)
            const dialog = findChild(window, "deletionDialog")
            waitForOpened(dialog)
            verify(host.panel.pendingDeletion === host.panel.documents[1])
            dialog.close()
            compare(rowTypes(host), ["StiffnessAndIMT", "Plaque", "IMT"])
        }

        function test_theKeysOpenTheFocusedRow() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            enableKeyboardNavigation = true
            openPanel(host)
            keyboardActive = true
            testClock.advance(20)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            const popup = waitForReview(1)
            compare(popup.idx, 2)
            compare(popup.currentDocument, host.panel.documents[2])
        }

        // A document that does not read would show as an empty one: no review opens and the operator
        // is told; in a step the review stays on its document.
        function test_aDocumentWithoutItsDataFileOpensNoReview() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            verify(archiveTest.removeFile(archiveTest.dataFileOf(host.panel.documents[1])))
            clickRow(host, 1)
            const dialog = findChild(window, "notReadDialog")
            waitForOpened(dialog)
            compare(window.reviews.length, 0)
            compare(host.panel.openingDocumentIdx, -1)
            verify(!host.panel.delegatesDisabled)
            dialog.close()
            waitForClosed(dialog)

            clickRow(host, 0)
            const popup = waitForReview(1)
            popup.nextPressed()
            waitForOpened(dialog)
            compare(popup.updates, 0)
            compare(popup.currentDocument, host.panel.documents[0])
            compare(popup.idx, 0)
        }

        function test_theRowsShowTheirTags() {
            const study = storedStudy([{ type: "IMT", hour: 10 }, { type: "Plaque", hour: 11 }])
            const tagged = study.documents.find(d => d.getDocumentType() === "IMT")
            verify(archiveTest.execSql("INSERT INTO tags (id, id_ovt, name, creation_date, modification_date) "
                                       + "VALUES (1, 'T1', 'follow-up', '2024-01-01', '2024-01-01')"))
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + tagged.id + ", -1)"))
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + tagged.id + ", 1)"))
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            const made = rows(host)
            compare(rowTypes(host), ["Plaque", "IMT"])
            const strip = findChild(made[1], "tagStrip")
            compare(strip.height, 18)
            const plain = findChild(made[0], "tagStrip")
            compare(plain.height, 18)
            compare(findChild(plain, "tag"), null)
            const boxes = Array.from(strip.children[0].children).filter(child => child.objectName === "tag")
            compare(boxes.length, 2)
            const names = []
            for (const box of boxes) {
                const name = findChild(box, "tagName").text
                names.push(name)
                compareColor(box.color, name === "follow-up" ? "gray" : "steelblue")
            }
            compare(names.sort(), ["Anterior Left", "follow-up"])
        }

        function test_anIndexOutsideTheListOpensNothing() {
            threeDocuments()
            const host = createTemporaryObject(hostComponent, window)
            openPanel(host)
            host.panel.closeAndReviewFunction2(3)
            host.panel.closeAndReviewFunction2(-1)
            compare(host.panel.openingDocumentIdx, -1)
            compare(host.panel.currDoc, null)
        }
    }
}
