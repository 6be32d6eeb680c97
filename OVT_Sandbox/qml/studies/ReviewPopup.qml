import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The modal frame of a stored document's review: it loads the review view its plug-in names for the
// document's type, tells the plug-in which document is under review, and offers the view the steps to
// the previous and next document, the deletion and the re-analysis. Its creator moves it (`idx`,
// `update()`); closing it destroys it. A deletion the archive refuses keeps it open on the document,
// which still exists, with the error told.
Popup {
    id: reviewPopup
    objectName: "reviewPopup"

    property var currentStudy
    property var currentPlugin
    property var currentDocument
    property var currentFile
    property var singleStudy
    property int idx: 0
    property int currentDocumentIdx: 0
    property int totalDocuments: 0
    property bool bFromArchive: false
    property int exitType: 0
    property bool groupsPushed: false
    readonly property alias reviewLoader: reviewLoader

    signal docDeleted(var docId)
    signal previousPressed()
    signal nextPressed()
    signal update()

    width: mainItem.width - 240
    height: mainItem.height - 60
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: "black"
        radius: ovtGS.popupRadius
        border.color: ovtGS.colorOn
    }

    function viewGroups() {
        const view = reviewLoader.item
        return view && view.focusGroups !== undefined ? view.focusGroups : null
    }

    function loadView(updating) {
        if (currentPlugin && currentDocument) {
            currentPlugin.currentReviewDocId = currentDocument.id
            currentPlugin.currentStudy = currentStudy
        }
        reviewLoader.setSource(currentFile, { currentDocument: currentDocument, currentStudy: currentStudy })
        currentDocumentIdx = idx
        const groups = viewGroups()
        if (updating && groups)
            focusManager.updateCurrentGroups(groups)
    }

    Component.onCompleted: loadView(false)
    onUpdate: loadView(true)
    onCurrentDocumentChanged: console.log("doc changed", currentDocument ? currentDocument.id : "")

    onVisibleChanged: {
        const groups = viewGroups()
        if (visible && groups) {
            focusManager.pushGroups(groups, reviewLoader.item)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    // The creator's own connections to `closed` run after these steps.
    onClosed: {
        reviewLoader.source = ""
        documentFilter.refresh()
        if (singleStudy)
            singleStudy.reloadStudy()
        mainItem.enableClose = true
        if (currentPlugin)
            currentPlugin.currentReviewDocId = -1
        destroy()
    }

    Loader {
        id: reviewLoader
        objectName: "reviewLoader"
        anchors.fill: parent
        anchors.margins: ovtGS.popupRadius
    }

    OVTDialog {
        id: confirmDocumentDeletionFromReview
        objectName: "confirmDocumentDeletionFromReview"

        property var document
        property var study

        parent: overlayOVTDialog
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Document deletion confirmation")
        text: qsTr("Are you sure you want to delete the document?")

        onYes: {
            console.log("Deleting the document under review", document.getIdDate())
            if (!docUtils2.deleteDoc(study, document.id))
                return
            reviewPopup.docDeleted(document.id)
            reviewPopup.close()
        }
    }

    OVTDialog {
        id: confirmDocumentReAnalize
        objectName: "confirmDocumentReAnalize"

        property var plugin
        property var document
        property var study
        property real time: -1
        property bool videoFile: false

        parent: overlayOVTDialog
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Re-analize confirmation")
        text: qsTr("Are you sure you want to re-analyze the document? Current results will be overwritten.")

        onYes: {
            console.log("confirmDocumentReAnalize - YES")
            // The plug-in becomes the study's parent: the study outlives the screen replaced next.
            plugin.currentStudy = study
            plugin.currentStudyFile = document.getFile()
            mainLoader.setSource(plugin.getPluginAnalysisQMLFile(), {
                reAnalizeMode: true,
                docToReAnalize: reviewPopup.currentDocument,
                docToReAnalizeID: document.id,
                reAnalizeTime: time,
                sourceOrigin: videoFile ? "VIDEOFILE" : "IMAGEFILE",
                processingMode: "ANALYSIS_MODE"
            })
            const single = reviewPopup.singleStudy
            reviewPopup.close()
            if (single)
                single.close()
        }
    }

    DocumentUtils {
        id: docUtils2
        objectName: "docUtils2"
    }
}
