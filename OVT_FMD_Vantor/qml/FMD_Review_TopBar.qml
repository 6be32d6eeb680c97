import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The top bar of the FMD review and what its buttons do: the neighbouring documents, tags, notes and
// information, exports, deletion, saving with the view's values, re-analysis and closing with the
// unsaved-changes question; also the video's "Set this image as preview". Reads the review's state
// through `review`; the archive changes only by a save or the preview.
Rectangle {
    id: topBar
    objectName: "reviewTopBar"

    // The review view: its document, study, mode, title, reference values and results, phase model
    // (`intervalHolder`), modification state and `resetModifications()`.
    property var review: null
    // The mean-diameter chart: its vertical range, applied cuts and "SAVED" flash.
    property var meanDiameterGraph: null
    property var player: null

    readonly property var currentDocument: review ? review.currentDocument : null
    readonly property bool fmdMode: review ? review.analysisMode === "FMD" : true
    readonly property bool writer: authenticationManager.canWriteArchives()
    // The accent the common popups (tags, exports) take from their view.
    readonly property color colorOn: ovtGS.menuItemColorOn

    property alias modified_notes: notesEditor.modified_notes
    property alias modified_tags: tagsManager.modified_tags
    readonly property alias tagsManager: tagsManager
    readonly property alias exports: exports
    readonly property var focusGroups: [previousButton, nextButton, tagButton, notesButton, appIcon, infoButton,
                                        exportButton, deleteButton, saveButton, reAnalyzeButton, closeButton]

    // The tags chosen in the tags popup, for the tags row under the video.
    signal tagsModelUpdated(var tags)

    width: parent ? parent.width : 0
    height: ovtGS.topBarHeight
    color: "black"

    // ---- Saving ----

    // The view's values into the document object; the alert flags, the pressure and the notes are
    // the document's own or already in it.
    function saveToDocument(doc) {
        const durations = review.intervalHolder.values
        doc.baselineDuration = durations[0]
        if (fmdMode)
            doc.ischemiaDuration = durations[1]
        doc.vasodilationDuration = durations[2]
        doc.baselineDiameter = review.baselineDiameter
        doc.maximumDiameter = review.maximumDiameter
        if (fmdMode)
            doc.recoveryDiameter = review.recoveryDiameter
        doc.maximumTimeDiameter = review.maximumTimeDiameter
        doc.baselineShear = review.baselineShear
        doc.maximumShear = review.maximumShear
        doc.baselineVelocity = review.baselineVelocity
        doc.maximumVelocity = review.maximumVelocity
        doc.areaVasodilationShear = review.areaVasodilationShear
        doc.areaVasodilationToMaxShear = review.areaVasodilationToMaxShear
        doc.areaVasodilationVelocity = review.areaVasodilationVelocity
        doc.areaVasodilationToMaxVelocity = review.areaVasodilationToMaxVelocity
        doc.fmd = review.fmd
        if (fmdMode)
            doc.fmdr = review.fmdr
        if (meanDiameterGraph) {
            doc.minMeanDiameterChartValue = meanDiameterGraph.min
            doc.maxMeanDiameterChartValue = meanDiameterGraph.max
            doc.meanDiameterEditing = meanDiameterGraph.getAppliedHistory()
        }
    }

    // Stores the document and, when they changed, its tags; false (with a log line) when nothing was
    // stored, so that the caller keeps the changes marked unsaved.
    function saveDocument(doc) {
        if (!authenticationManager.canWriteArchives()) {
            console.log("FMD_Review: the operator may not write archives; not saved")
            return false
        }
        if (!(doc.id > 0)) {
            console.log("orphan documents cannot be saved")
            return false
        }
        if (!doc.save()) {
            console.log("FMD_Review: the document", doc.id, "was not saved")
            return false
        }
        if (modified_tags)
            tagsManager.saveAssociation(doc.id)
        return true
    }

    // The Save of the bar and of the unsaved-changes question: "SAVED" and the cleared flags only for
    // a document that was stored.
    function saveEdits() {
        saveToDocument(currentDocument)
        if (!saveDocument(currentDocument)) {
            saveFailedDialog.open()
            return false
        }
        if (meanDiameterGraph)
            meanDiameterGraph.flash()
        review.resetModifications()
        return true
    }

    function requestClose() {
        if (review.modifiedDocument)
            unsavedChangesDialog.open()
        else
            reviewPopup.close()
    }

    function requestDeletion() {
        confirmDocumentDeletionFromReview.document = currentDocument
        confirmDocumentDeletionFromReview.study = review.currentStudy
        confirmDocumentDeletionFromReview.open()
    }

    function requestReAnalysis() {
        confirmDocumentReAnalize.plugin = FMD
        confirmDocumentReAnalize.document = currentDocument
        confirmDocumentReAnalize.study = review.currentStudy
        confirmDocumentReAnalize.videoFile = true
        confirmDocumentReAnalize.time = player.realPosition
        confirmDocumentReAnalize.open()
    }

    // The current picture alone into the stored document: the edits not saved stay so, and Discard
    // drops them. A document without its archive row would be inserted as a new one.
    function setPreviewPicture() {
        if (!(currentDocument.id > 0)) {
            console.log("orphan documents cannot be saved")
            saveFailedDialog.open()
            return false
        }
        if (!currentDocument.savePicture(FMD, player.getImagePreview())) {
            console.log("FMD_Review: the preview of the document", currentDocument.id, "was not saved")
            saveFailedDialog.open()
            return false
        }
        return true
    }

    function openPreviewMenu() {
        previewMenu.popup()
    }

    // ---- Layout ----

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#333333"
    }

    component BarButton: ButtonSet02 {
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
        anchors.verticalCenter: parent.verticalCenter
    }

    component GroupSpacer: Item {
        width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
        height: 1
    }

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: ovtGS.topBarSpacing

        BarButton {
            id: previousButton
            objectName: "previousButton"
            imageSource: "qrc:/OVT_Common/images/previous.png"
            tooltipText: qsTr("Previous document")
            enabled: reviewPopup.currentDocumentIdx > 0
            onClicked: reviewPopup.previousPressed()
        }
        BarButton {
            id: nextButton
            objectName: "nextButton"
            imageSource: "qrc:/OVT_Common/images/next.png"
            tooltipText: qsTr("Next document")
            enabled: reviewPopup.currentDocumentIdx < reviewPopup.totalDocuments - 1
            onClicked: reviewPopup.nextPressed()
        }
        Text {
            objectName: "positionLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: (reviewPopup.currentDocumentIdx + 1) + " / " + reviewPopup.totalDocuments
            font.pixelSize: 13
            color: "#2fa0f7"
        }
        GroupSpacer {}
        BarButton {
            id: tagButton
            objectName: "tagButton"
            imageSource: "qrc:/OVT_Common/images/tag.png"
            tooltipText: qsTr("Tags management")
            viewBadge: topBar.review && topBar.review.nTagSaved > 0
            badgeValue: topBar.review ? String(topBar.review.nTagSaved) : ""
            onClicked: tagsManager.open()
        }
        BarButton {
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
            anchors.verticalCenter: parent.verticalCenter
            plugin: FMD
            onClicked: appInfo.open()
        }
        Text {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: topBar.review ? topBar.review.title : ""
            font.family: ovtGS.textTitle1FontFamily
            font.pixelSize: ovtGS.textTitle1Size
            font.bold: ovtGS.textTitle1Bold
            color: ovtGS.textTitle1Color
        }
        BarButton {
            id: infoButton
            objectName: "infoButton"
            imageSource: "qrc:/OVT_Common/images/info.png"
            tooltipEnabled: false
            onClicked: infoPanelReview.open()
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: ovtGS.topBarSpacing

        // Exports read the archive: hidden from an operator who may not.
        BarButton {
            id: exportButton
            objectName: "exportButton"
            imageSource: "qrc:/OVT_Common/images/export-document.png"
            tooltipText: qsTr("Export ..")
            onClicked: exports.open()
        }
        BarButton {
            id: deleteButton
            objectName: "deleteButton"
            imageSource: "qrc:/OVT_Common/images/trash.png"
            tooltipText: qsTr("Delete the document")
            enabled: topBar.writer
            onClicked: topBar.requestDeletion()
        }
        BarButton {
            id: saveButton
            objectName: "saveButton"
            imageSource: "qrc:/OVT_Common/images/save.png"
            tooltipText: qsTr("Save the document")
            enabled: topBar.review !== null && topBar.review.modifiedDocument && topBar.writer
            viewBadge: topBar.review !== null && topBar.review.modifiedDocument
            badgeValue: "*"
            badgeColor: "red"
            badgeTextSize: 16
            onClicked: {
                forceActiveFocus()
                topBar.saveEdits()
            }
        }
        BarButton {
            id: reAnalyzeButton
            objectName: "reAnalyzeButton"
            imageSource: "qrc:/OVT_Common/images/reanalysis.png"
            tooltipText: qsTr("Re-analyze the document")
            enabled: reviewPopup.bFromArchive && topBar.writer
            onClicked: topBar.requestReAnalysis()
        }
        BarButton {
            id: closeButton
            objectName: "closeButton"
            imageSource: "qrc:/OVT_Common/images/close.png"
            tooltipText: qsTr("Close")
            onClicked: topBar.requestClose()
        }
    }

    // ---- Popups ----

    TagsArea {
        id: tagsManager
        objectName: "tagsManager"
        docId: topBar.currentDocument ? topBar.currentDocument.id : -1
        documentType: topBar.currentDocument ? topBar.currentDocument.getDocumentType() : ""
        onModelUpdated: topBar.tagsModelUpdated(selectedTags)
    }

    NotesEditor {
        id: notesEditor
        objectName: "notesEditor"
        document: topBar.currentDocument
    }

    InfoGlobal {
        id: appInfo
        objectName: "appInfo"
        plugin: FMD
        study: topBar.review ? topBar.review.currentStudy : null
        document: topBar.currentDocument
    }

    InfoMessage {
        id: infoPanelReview
        objectName: "infoPanelReview"
        title: topBar.review ? topBar.review.title : ""
        infoModel: [
            { section: qsTr("CHARTS"),
              content: qsTr("You can edit the Mean diameter chart in order to remove outliers.") + "<br>"
                       + qsTr("Click the Cut button, then click on the mean diameter chart and drag horizontally, to remove diameter values that are considered outliers.") + "<br>"
                       + qsTr("Click Undo/Redo to undo/redo changes, click Restore to restore the original data.") + "<br><br>"
                       + qsTr("Click the Cursor button to enable a time cursor that is synchronised with the video clip.") },
            { section: qsTr("DATA PANEL"),
              content: qsTr("Baseline Diameter [mm]: mean of the diameter values in the Baseline time interval.") + "<br>"
                       + qsTr("Maximum Diameter [mm]: maximum diameter value in the Vasodilation time interval.") + "<br>"
                       + (topBar.fmdMode ? qsTr("Recovery Diameter [mm]: mean of the last 30 seconds of diameter values in the Vasodilation time interval.") + "<br>" : "")
                       + "<br>"
                       + qsTr("Baseline Shear Rate [s<sup>-1</sup>]: mean of the shear rate values in the Baseline time interval.") + "<br>"
                       + qsTr("Maximum Shear Rate [s<sup>-1</sup>]: maximum of the shear rate values in the Vasodilation time interval.") + "<br>"
                       + qsTr("Area of the Shear Rate []: area under the curve of the shear rate in the Vasodilation time interval, calculated with reference to the baseline shear rate value.") + "<br>"
                       + (topBar.fmdMode
                          ? qsTr("Area to Max of the Shear Rate []: area under the curve of the shear rate in the time interval that begins with the Vasodilation and ends at the time of the Maximum Diameter, calculated with reference to the baseline shear rate value.") + "<br><br>"
                            + qsTr("FMD [%]: percent value of Flow Mediated Dilation.") + "<br>"
                            + qsTr("FMDr [%]: percent value of Flow Mediated Dilation with respect to the Recovery Diameter")
                          : "<br>" + qsTr("Vasodilation [%]: percent value of Vasodilation")) }
        ]
    }

    OVTDialog {
        id: unsavedChangesDialog
        objectName: "unsavedChangesDialog"
        icon: ovtGS.iconWarning
        title: qsTr("Attention")
        text: qsTr("Do you want to save the changes made to the document?")
        // Save only for an operator who may write; the others can discard or stay.
        standardButtons: ovtGS.buttonDiscard | ovtGS.buttonNo | (topBar.writer ? ovtGS.buttonSave : 0)
        onDiscard: {
            console.log("unsavedChangesDialog >>> exit DISCARD changes")
            topBar.review.resetModifications()
            reviewPopup.close()
        }
        onSave: {
            console.log("unsavedChangesDialog >>> exit SAVE changes")
            if (topBar.saveEdits())
                reviewPopup.close()
        }
    }

    OVTDialog {
        id: saveFailedDialog
        objectName: "saveFailedDialog"
        icon: ovtGS.iconCritical
        title: qsTr("Error")
        text: qsTr("The document could not be saved. The changes are kept.")
    }

    AutoSizingMenu {
        id: previewMenu
        objectName: "previewMenu"
        Action {
            text: qsTr("Set this image as preview")
            onTriggered: topBar.setPreviewPicture()
        }
    }

    FMD_Review_Exports {
        id: exports
        review: topBar.review
    }
}
