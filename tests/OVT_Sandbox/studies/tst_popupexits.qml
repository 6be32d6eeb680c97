import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The study views' popups closing: from the close on, while a popup still fades out, the operator's
// clicks reach what lies where it stood and beside it, none is spent on the closing popup.
StudyViewsWindow {
    id: window

    property var tableEntities_studies: null

    Component {
        id: counterComponent
        ClickCounter {}
    }

    SingleStudyCase {
        name: "PopupExits"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        function studyTilePopup(tile, name) {
            studies(1)
            openStudy(0)
            click(viewPart(tile))
            const opened = part(view(), name)
            waitForOpened(opened)
            return opened
        }

        // The editor of a new patient, over the wizard's patient step.
        function newPatientEditor() {
            const made = make("StudyCreationPopup.qml", { plugin: pluginManager.getPlugin(carotid) })
            made.open()
            waitForOpened(made)
            click(part(made, "summaryPatient"))
            tryVerify(() => {
                testClock.advance(50)
                const step = made.contentItem.currentItem
                return step && step.objectName === "patientView" && !made.contentItem.busy
            }, 10000, "the patient step")
            const step = made.contentItem.currentItem
            click(part(step, "patientAddButton"))
            const editor = part(step, "patientModule")
            waitForOpened(editor)
            return editor
        }

        function counter(host, x, y) {
            return createTemporaryObject(counterComponent, host, { x: x, y: y })
        }

        function test_clicksPassWhileAPopupCloses_data() {
            return [
                { tag: "single study", open: () => {
                    studies(1)
                    return openStudy(0)
                }, closeButton: () => viewPart("closeButton"), beside: true },
                { tag: "study notes", open: () => studyTilePopup("notesTile", "studyNotesPopup"),
                  closeButton: made => part(made, "closeNotesButton"), beside: true },
                { tag: "study protocols", open: () => studyTilePopup("protocolsTile", "protocolPopup"),
                  closeButton: made => part(made, "closePorotocolsButton"), beside: true },
                // The editor covers the wizard's step: nothing lies beside it there.
                { tag: "wizard's new patient", open: () => newPatientEditor(),
                  closeButton: made => part(made, "closeButton"), beside: false }
            ]
        }

        function test_clicksPassWhileAPopupCloses(data) {
            const closing = data.open()
            const host = closing.parent
            const under = counter(host, host.width / 2 - 30, host.height / 2 - 15)
            const beside = data.beside ? counter(host, 2, host.height / 2 - 15) : null
            const covered = item => closing.contentItem.contains(closing.contentItem.mapFromItem(item, 30, 15))
            verify(covered(under), "under the popup")
            verify(!beside || !covered(beside), "beside it")
            pressButton(data.closeButton(closing))
            testClock.advance(100)
            verify(closing.visible, "still closing")
            mouseClick(under)
            compare(under.clicks, 1, "where it stood")
            if (beside) {
                mouseClick(beside)
                compare(beside.clicks, 1, "beside it")
            }
            waitForClosed(closing)
        }
    }
}
