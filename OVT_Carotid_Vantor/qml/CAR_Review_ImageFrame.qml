import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0

// The frame of the reviews of the single-image documents (IMT, Plaque): the top bar with the document
// commands, the stored image in the media panel with a work area in frame pixels for the view's
// overlays, the result strip and the export flows. Only notes and tags can change here, and saving
// stores exactly those. A view fills in `overlays` (made in the work area), `resultSections` (the
// strip's row), its information rows and `loadFromDocument`.
Rectangle {
    id: imageReview
    objectName: "imageReview"

    property var currentDocument: null
    property var currentStudy: null
    property string title: ""
    // Read once, when the view is made.
    readonly property bool hasValidData: currentDocument ? currentDocument.hasValidData() : false
    property alias modified_notes: notesEditor.modified_notes
    property alias modified_tags: tagsManager.modified_tags
    readonly property bool modifiedDocument: modified_notes || modified_tags
    property int nTagSaved: 0
    property bool bLoadedDocument: false
    // The document operation the running CSV or TSV export writes with.
    property var exportFunction: null
    readonly property alias player: playerMDK
    // The work area once made; the overlays read their scale factor from it.
    property var workArea: null
    // What each view adds.
    property Component overlays: null
    property Component resultSections: null
    property var infoRows: []
    // Whether the player hands its frames to the plug-in (which draws the stored overlays into them).
    property var playerPlugin: null
    // The analysed frame: the document's first media file.
    readonly property string imageUrl: {
        const files = currentDocument ? currentDocument.files : []
        return files.length > 0 && files[0] ? files[0].fileUrl().toString() : ""
    }

    readonly property CAR_GlobalStyle carGS: CAR_GlobalStyle {}
    // Shared with the hosted popups.
    readonly property color colorOn: ovtGS.menuItemColorOn
    readonly property color colorOff: ovtGS.menuItemColorOff
    readonly property alias mediaPanel: mediaPanel
    readonly property var topBarGroups: [previousButton, nextButton, tagButton, notesButton, appIcon, infoButton,
                                         exportButton, deleteButton, saveButton, reAnalyzeButton, closeButton]
    property var focusGroups: topBarGroups

    signal docDeleted(var docId)

    color: "#0d0d0d"

    // A stored value with its decimals; a missing one as a dash, a point and as many dashes as decimals.
    function valueText(value, decimals) {
        if (value !== undefined && value !== null && isFinite(value) && currentDocument.isValid(value))
            return Number(value).toFixed(decimals)
        return "-." + "-".repeat(decimals)
    }

    // ---- Loading ----

    // Each view replaces this with its own loading.
    function loadFromDocument(doc) {
    }

    function pageReady() {
        if (bLoadedDocument)
            return
        loadFromDocument(currentDocument)
        bLoadedDocument = true
    }

    // ---- Saving and closing ----

    // Why a save would store nothing; empty when it may store.
    function saveRefusal(doc) {
        if (!authenticationManager.canWriteArchives())
            return qsTr("You may not write the archive: the document was not saved.")
        if (!doc || !(doc.id > 0))
            return qsTr("The document is not stored in the archive: it cannot be saved.")
        return ""
    }

    // Stores the document with its notes and, when they changed, its tags; false when nothing was
    // stored, with the reason shown.
    function saveDocument(doc) {
        const refusal = saveRefusal(doc)
        if (refusal !== "") {
            if (doc && !(doc.id > 0))
                console.log("orphan documents cannot be saved")
            else
                console.log(title, ": the operator may not write archives; not saved")
            showSaveFailure(refusal)
            return false
        }
        if (!doc.save()) {
            console.log(title, ": the document", doc.id, "was not saved")
            showSaveFailure(qsTr("The document could not be saved. The changes are kept."))
            return false
        }
        if (modified_tags)
            tagsManager.saveAssociation(doc.id)
        return true
    }

    function showSaveFailure(text) {
        saveFailedDialog.text = text
        saveFailedDialog.open()
    }

    function resetModifications() {
        modified_notes = false
        modified_tags = false
    }

    // What is not stored stays marked, so that it is not lost on the way out.
    function saveFromTopBar() {
        if (saveDocument(currentDocument))
            resetModifications()
    }

    function requestClose() {
        if (modifiedDocument)
            unsavedChangesDialog.open()
        else
            reviewPopup.close()
    }

    function requestDeletion() {
        confirmDocumentDeletionFromReview.document = currentDocument
        confirmDocumentDeletionFromReview.study = currentStudy
        confirmDocumentDeletionFromReview.open()
        reviewPopup.docDeleted.connect(imageReview.docDeleted)
    }

    function requestReAnalysis() {
        confirmDocumentReAnalize.plugin = CAR
        confirmDocumentReAnalize.document = currentDocument
        confirmDocumentReAnalize.study = currentStudy
        confirmDocumentReAnalize.videoFile = false
        confirmDocumentReAnalize.time = -1
        confirmDocumentReAnalize.open()
    }

    // ---- Exports ----

    function makeExport_fromReviewDocument() {
        const code = currentDocument.getIdDate()
        if (exportDocPopup._pdf) {
            pdfDialog.filename = code
            pdfDialog.nameFilters = ["(*.pdf)"]
            pdfDialog.open()
            return
        }
        const doc = currentDocument
        const data = exportDocPopup._data
        const tsv = exportDocPopup._tsv
        if (tsv)
            exportFunction = data ? (url => doc.exportDataTsv(url)) : (url => doc.exportResultsTsv(url))
        else
            exportFunction = data ? (url => doc.exportDataCsv(url)) : (url => doc.exportResultsCsv(url))
        const dialog = tsv ? tsvDialog : csvDialog
        dialog.filename = code + (data ? "_data" : "_results")
        dialog.nameFilters = [tsv ? "(*.tsv)" : "(*.csv)"]
        dialog.open()
    }

    function showExportResult(ok) {
        fileExportCompleted.icon = ok ? ovtGS.iconInformation : ovtGS.iconCritical
        fileExportCompleted.text = ok ? qsTr("Export successfully completed!") : qsTr("An error occurred during export!")
        fileExportCompleted.open()
    }

    function exportToFile(fileUrl) {
        exportProgressDialog.open()
        if (!fileUrl || String(fileUrl) === "" || !exportFunction) {
            console.log("No file selected or no export function defined")
            exportProgressDialog.closeProgressDialog()
            return
        }
        const ok = exportFunction(fileUrl)
        exportProgressDialog.closeProgressDialog()
        if (!ok)
            console.log("Error exporting to file:", fileUrl)
        showExportResult(ok)
    }

    Component.onCompleted: {
        if (!hasValidData)
            invalidDataDialog.open()
    }

    // ---- Layout ----

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 30
        anchors.topMargin: 20

        Rectangle {
            id: topBar
            objectName: "topBar"
            width: parent.width
            height: ovtGS.topBarHeight
            color: "black"

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.menuItemColorOff
            }

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.topBarSpacing

                TopBarButton {
                    id: previousButton
                    objectName: "previousButton"
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Previous document")
                    enabled: reviewPopup.currentDocumentIdx > 0
                    onClicked: reviewPopup.previousPressed()
                }

                TopBarButton {
                    id: nextButton
                    objectName: "nextButton"
                    imageSource: "qrc:/OVT_Common/images/next.png"
                    tooltipText: qsTr("Next document")
                    enabled: reviewPopup.currentDocumentIdx < reviewPopup.totalDocuments - 1
                    onClicked: reviewPopup.nextPressed()
                }

                Text {
                    objectName: "positionLabel"
                    height: ovtGS.topBarButtonDim
                    verticalAlignment: Text.AlignBottom
                    text: (reviewPopup.currentDocumentIdx + 1) + " / " + reviewPopup.totalDocuments
                    font.pixelSize: 13
                    color: "#2fa0f7"
                }

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                TopBarButton {
                    id: tagButton
                    objectName: "tagButton"
                    imageSource: "qrc:/OVT_Common/images/tag.png"
                    tooltipText: qsTr("Tags management")
                    viewBadge: imageReview.nTagSaved > 0
                    badgeValue: String(imageReview.nTagSaved)
                    onClicked: tagsManager.open()
                }

                TopBarButton {
                    id: notesButton
                    objectName: "notesButton"
                    imageSource: "qrc:/OVT_Common/images/note.png"
                    tooltipText: qsTr("Notes")
                    onClicked: notesEditor.open()
                }
            }

            Row {
                anchors.centerIn: parent
                spacing: ovtGS.topBarSpacing

                AppIcon {
                    id: appIcon
                    objectName: "appIcon"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    plugin: CAR
                    onClicked: infoGlobal.open()
                }

                Text {
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: imageReview.title
                    font.family: ovtGS.textTitle1FontFamily
                    font.pixelSize: ovtGS.textTitle1Size
                    font.bold: ovtGS.textTitle1Bold
                    color: ovtGS.textTitle1Color
                }

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                TopBarButton {
                    id: infoButton
                    objectName: "infoButton"
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    tooltipEnabled: false
                    onClicked: setupPanelInfo_0.open()
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.topBarSpacing

                TopBarButton {
                    id: exportButton
                    objectName: "exportButton"
                    imageSource: "qrc:/OVT_Common/images/export-document.png"
                    tooltipText: qsTr("Export ..")
                    enabled: authenticationManager.canReadArchives()
                    visible: enabled
                    onClicked: exportDocPopup.open()
                }

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                TopBarButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    imageSource: "qrc:/OVT_Common/images/trash.png"
                    tooltipText: qsTr("Delete the document")
                    enabled: authenticationManager.canWriteArchives()
                    onClicked: imageReview.requestDeletion()
                }

                TopBarButton {
                    id: saveButton
                    objectName: "saveButton"
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save the document")
                    enabled: imageReview.modifiedDocument && authenticationManager.canWriteArchives()
                    viewBadge: imageReview.modifiedDocument
                    badgeValue: "*"
                    badgeColor: "red"
                    badgeTextSize: 16
                    onClicked: imageReview.saveFromTopBar()
                }

                TopBarButton {
                    id: reAnalyzeButton
                    objectName: "reAnalyzeButton"
                    imageSource: "qrc:/OVT_Common/images/reanalysis.png"
                    tooltipText: qsTr("Re-analyze the document")
                    enabled: reviewPopup.bFromArchive && authenticationManager.canWriteArchives()
                    onClicked: imageReview.requestReAnalysis()
                }

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                TopBarButton {
                    id: closeButton
                    objectName: "closeButton"
                    imageSource: "qrc:/OVT_Common/images/close.png"
                    tooltipText: qsTr("Close")
                    onClicked: imageReview.requestClose()
                }
            }
        }

        MediaPanel {
            id: mediaPanel
            objectName: "mediaPanel"
            anchors.top: topBar.bottom
            anchors.bottom: resultStrip.top
            width: parent.width
            clip: true

            PlayerMdk {
                id: playerMDK
                objectName: "playerMDK"
                anchors.fill: parent
                plugin: imageReview.playerPlugin
                zoomable: true
                source: imageReview.imageUrl
                videoAreaLoader.sourceComponent: workAreaComponent
                Component.onCompleted: restartPlayer()
            }

            TagsOSD {
                id: tagsOSD
                objectName: "tagsOSD"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 5
                width: 120
            }
        }

        Item {
            id: resultStrip
            objectName: "resultStrip"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 100

            Loader {
                objectName: "resultSections"
                height: parent.height
                sourceComponent: imageReview.resultSections
            }
        }
    }

    component TopBarButton: ButtonSet02 {
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
    }

    Component {
        id: workAreaComponent

        WorkArea {
            id: frameWorkArea
            objectName: "reviewWorkArea"
            targetMedia: playerMDK.mediaContainerArea
            targetPlayer: playerMDK

            function reportReady() {
                if (width > 0 && height > 0 && pw > 0 && ph > 0)
                    imageReview.pageReady()
            }

            onWidthChanged: reportReady()
            onHeightChanged: reportReady()
            onPwChanged: reportReady()
            onPhChanged: reportReady()

            Loader {
                objectName: "overlays"
                anchors.fill: parent
                sourceComponent: imageReview.overlays
            }

            Component.onCompleted: {
                mediaPanel.aWorkAreaVP = frameWorkArea
                imageReview.workArea = frameWorkArea
                reportReady()
            }
        }
    }

    // ---- Popups ----

    TagsArea {
        id: tagsManager
        objectName: "tagsManager"
        docId: imageReview.currentDocument ? imageReview.currentDocument.id : -1
        documentType: imageReview.currentDocument ? imageReview.currentDocument.getDocumentType() : ""
        onModelUpdated: tagsOSD.model = selectedTags
    }

    // Every closing of the notes counts as a change, typed or not.
    NotesEditor {
        id: notesEditor
        objectName: "notesEditor"
        document: imageReview.currentDocument
        onClosed: modified_notes = true
    }

    InfoGlobal {
        id: infoGlobal
        objectName: "infoGlobal"
        plugin: CAR
        study: imageReview.currentStudy
        document: imageReview.currentDocument
    }

    InfoMessage {
        id: setupPanelInfo_0
        objectName: "setupPanelInfo_0"
        title: imageReview.title
        infoModel: imageReview.infoRows
    }

    OVTDialog {
        id: invalidDataDialog
        objectName: "invalidDataDialog"
        icon: ovtGS.iconCritical
        title: "Invalid Data"
        text: qsTr("This document does not contain valid data. It may be corrupted or it may be created with a more recent version of the software")
        onOk: reviewPopup.close()
    }

    ExportDocumentsPopup {
        id: exportDocPopup
        objectName: "exportDocPopup"
        onMakeExport: imageReview.makeExport_fromReviewDocument()
    }

    FileSaveDialog {
        id: csvDialog
        objectName: "csvDialog"
        title: qsTr("Export as CSV file")
        onAccepted: imageReview.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: tsvDialog
        objectName: "tsvDialog"
        title: qsTr("Export as TSV file")
        onAccepted: imageReview.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        title: qsTr("Export as PDF file")

        // The report under way; its completion is connected for this one report only.
        property url reportUrl
        property bool reportPending: false

        // The report prints in the background while the progress dialog fades in, from the next turn
        // of the event loop: a dialog opened and closed in the same turn stays on screen and takes
        // every click.
        function exportPdf(fileUrl) {
            reportUrl = fileUrl
            reportPending = true
            exportProgressDialog.open()
            Qt.callLater(startReport)
        }

        function startReport() {
            if (!reportPending)
                return
            reportPending = false
            imageReview.currentDocument.exportReportComplete.connect(pdfDialog.exportComplete)
            const started = imageReview.currentDocument.exportReportAsync(reportUrl)
            console.log("Export launched", started)
            // A report that does not start sends no completion.
            if (!started)
                exportComplete(false)
        }

        function exportComplete(result) {
            imageReview.currentDocument.exportReportComplete.disconnect(pdfDialog.exportComplete)
            console.log("Export result", result)
            exportProgressDialog.closeProgressDialog()
            if (result)
                console.log("Document exported to PDF:", reportUrl)
            else
                console.log("Error exporting to PDF:", reportUrl)
            imageReview.showExportResult(result)
        }

        onAccepted: exportPdf(fileUrl)
    }

    OVTDialogWithProgressBar {
        id: exportProgressDialog
        objectName: "exportProgressDialog"
        displayedText: qsTr("Exporting document...")
        indeterminateProgressBar: true
        canBeAborted: false

        onOpened: {
            if (pdfDialog.reportPending)
                pdfDialog.startReport()
        }
    }

    OVTDialog {
        id: fileExportCompleted
        objectName: "fileExportCompleted"
        title: qsTr("Done")
    }

    // Save is offered only to an operator whose save would store something.
    OVTDialog {
        id: unsavedChangesDialog
        objectName: "unsavedChangesDialog"
        icon: ovtGS.iconWarning
        title: qsTr("Attention")
        text: qsTr("Do you want to save the changes made to the document?")
        standardButtons: ovtGS.buttonDiscard | ovtGS.buttonNo
                         | (authenticationManager.canWriteArchives() ? ovtGS.buttonSave : 0)

        function exitReview() {
            imageReview.resetModifications()
            reviewPopup.close()
        }

        onDiscard: {
            console.log("unsavedChangesDialog >>> exit DISCARD changes")
            exitReview()
        }
        onSave: {
            console.log("unsavedChangesDialog >>> exit SAVE changes")
            if (imageReview.saveDocument(imageReview.currentDocument))
                exitReview()
        }
    }

    OVTDialog {
        id: saveFailedDialog
        objectName: "saveFailedDialog"
        icon: ovtGS.iconCritical
        title: qsTr("Error")
    }
}
