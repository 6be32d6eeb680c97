import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The actions beside a documents table: duplicate the current document, export the selected ones
// (results or data tables, PDF reports, or the aggregated results of one document type) and delete
// them; and the review of the current document, stepped through the table's rows. An export runs one
// document at a time, each step started by the end of the one before. Documents whose study does not
// load are never handed on: they are left out and the operator is told. Its host gives `docUtils` (and
// `singleStudyPopup` inside the single study popup).
Rectangle {
    id: documentsTableButtons
    objectName: "documentsTableButtons"

    property var documentsTable
    property bool documentsOnly: false
    property bool verticalLayout: false
    property QtObject reviewPopup: null
    property var focusGroups: [duplicateButtonTableViewRow, singleMultipleDocumentExport, deleteButtonTableViewRow]

    readonly property int selected: documentsTable ? documentsTable.selectionCount : 0
    readonly property bool canWrite: authenticationManager.canWriteArchives()
    // The ids of selected documents whose study did not load at the last gathering.
    property var unloadedDocuments: []

    signal currentDocumentReview(var doc)
    signal documentsChanged()

    color: "transparent"
    height: 50
    width: rowButtons.width

    Grid {
        id: rowButtons
        objectName: "rowButtons"
        rows: documentsTableButtons.verticalLayout ? 3 : 1
        columns: documentsTableButtons.verticalLayout ? 1 : 3
        spacing: 5

        ButtonSet02_archive {
            id: duplicateButtonTableViewRow
            objectName: "duplicateButtonTableViewRow"
            imageSource: "qrc:/OVT_Common/images/duplicate.png"
            tooltipText: qsTr("Duplicate document")
            enabled: documentsTableButtons.canWrite && documentsTableButtons.selected === 1
                     && !!documentsTableButtons.documentsTable.currentStudy
                     && !!pluginManager.getPlugin(documentsTableButtons.documentsTable.currentStudy.plugin_uuid)
            onClicked: documentsTableButtons.duplicateCurrentDocument()
        }

        ButtonSet02_archive {
            id: singleMultipleDocumentExport
            objectName: "singleMultipleDocumentExport"
            imageSource: "qrc:/OVT_Common/images/export-document.png"
            tooltipText: documentsTableButtons.selected > 1 ? qsTr("Export Documents") : qsTr("Export Document")
            enabled: documentsTableButtons.selected > 0
            onClicked: {
                exportDocPopup.nDocuments = documentsTableButtons.selected
                exportDocPopup.nStudies = 0
                exportDocPopup.open()
            }
        }

        ButtonSet02_archive {
            id: deleteButtonTableViewRow
            objectName: "deleteButtonTableViewRow"
            imageSource: "qrc:/OVT_Common/images/trash.png"
            tooltipText: documentsTableButtons.selected > 1 ? qsTr("Delete selected documents")
                                                            : qsTr("Delete selected document")
            enabled: documentsTableButtons.canWrite && documentsTableButtons.selected > 0
            onClicked: confirmDocumentDeleteIconView.open()
        }
    }

    function duplicateCurrentDocument() {
        const table = documentsTable
        if (!docUtils.duplicateDoc(table.currentStudy, table.currentDocumentID))
            return
        documentsChanged()
        table.model.refresh()
        docUtils.highlightDuplicated(table, documentsOnly)
        // The table's current document follows the copy it now shows selected.
        table.table.selectRow(table.currentRow, false)
    }

    // The review lives on the main item and may close after this bar is gone (the program's quit).
    Component.onDestruction: {
        if (reviewPopup)
            reviewPopup.closed.disconnect(selectCurrentDocument)
    }

    function selectCurrentDocument() {
        if (documentsTable)
            documentsTable.selectDocument(documentsTable.currentDocumentID)
    }

    // Study id -> the study's objects of the selected documents (not loaded yet). The documents of a
    // study that does not load are left out and kept in `unloadedDocuments`.
    function getSelectedDocumentsAndStudies() {
        const ids = documentsTable.getSelectedDocumentsAndStudiesIds()
        const result = {}
        const unloaded = []
        for (const key of Object.keys(ids)) {
            const studyId = parseInt(key)
            const found = documentsTable.getStudyAndPlugin(studyId)
            if (!found) {
                for (const docId of ids[key])
                    unloaded.push(docId)
                continue
            }
            const docs = []
            for (const docId of ids[key]) {
                const doc = found[0].getDocumentFromId(docId)
                if (doc)
                    docs.push(doc)
                else
                    unloaded.push(docId)
            }
            result[studyId] = docs
        }
        unloadedDocuments = unloaded
        return result
    }

    // The selected documents, study after study in ascending order of the study ids.
    function selectedDocumentList() {
        const byStudy = getSelectedDocumentsAndStudies()
        const keys = Object.keys(byStudy).map(k => parseInt(k)).sort((a, b) => a - b)
        let list = []
        for (const key of keys)
            list = list.concat(byStudy[key])
        return list
    }

    function unloadedErrors() {
        return unloadedDocuments.map(id => "doc ID: " + documentCode(id) + "\n").join("")
    }

    // The id code a row of the table shows for the document, else its row id.
    function documentCode(docId) {
        const model = documentsTable.model
        const n = documentsTable.rowCount()
        for (let i = 0; i < n; ++i) {
            const fields = model.get(i)
            if (fields.document_id === docId)
                return fields.document_id_ovt
        }
        return String(docId)
    }

    function loadDocumentAsync(doc, callback) {
        const done = () => {
            doc.documentLoaded.disconnect(done)
            callback(doc)
        }
        doc.documentLoaded.connect(done)
        doc.loadStudyDocumentAsync(doc.id)
    }

    function makeExport_fromDocuments() {
        if (exportDocPopup._aggregated) {
            const tsv = exportDocPopup._tsv
            mergeDialog.filename = qsTr("AggregatedResults") + "_" + Qt.formatDateTime(new Date(), "yyyyMMddhhmmss")
            mergeDialog.nameFilters = [tsv ? "(*.tsv)" : "(*.csv)"]
            mergeDialog.exportType = tsv ? "TSV" : "CSV"
            mergeDialog.open()
        } else if (exportDocPopup._pdf) {
            exportDocumentsPdfFileDialog.open()
        } else {
            const tsv = exportDocPopup._tsv
            exportDocumentsFileDialog.exportType = exportDocPopup._data ? (tsv ? "TSVinstant" : "CSVinstant")
                                                                        : (tsv ? "TSV" : "CSV")
            exportDocumentsFileDialog.open()
        }
    }

    function openExportProgress(count) {
        exportProgressDialog.displayedText = qsTr("Exporting documents...")
        exportProgressDialog.indeterminateProgressBar = false
        exportProgressDialog.setTo(count)
        exportProgressDialog.setValue(0)
        exportProgressDialog.open()
    }

    // The end of a chain of table or report exports.
    function showExportEnd(errors) {
        exportProgressDialog.closeProgressDialog()
        const several = selected > 1
        if (errors === "") {
            exportCompletedDialog.icon = ovtGS.iconInformation
            exportCompletedDialog.text = several ? qsTr("Multiple export successfully completed!")
                                                 : qsTr("Document export successfully completed!")
        } else {
            exportCompletedDialog.icon = ovtGS.iconCritical
            exportCompletedDialog.text = (several ? qsTr("Multiple export completed with error!\n\nErrors occurred when exporting the following documents:")
                                                  : qsTr("Document export completed with error!\n\nError:"))
                                         + "\n" + errors
        }
        exportCompletedDialog.open()
    }

    // Results or data tables of the selected documents into the folder, one file per document.
    function exportTables(folderUrl) {
        const dialog = exportDocumentsFileDialog
        dialog.allDocuments = selectedDocumentList()
        dialog.errors = unloadedErrors()
        dialog.currentDocIndex = 0
        dialog.numTotalDocuments = dialog.allDocuments.length
        openExportProgress(dialog.numTotalDocuments)
        exportNextTable(String(folderUrl))
    }

    function exportNextTable(folder) {
        const dialog = exportDocumentsFileDialog
        if (dialog.currentDocIndex >= dialog.numTotalDocuments) {
            const errors = dialog.errors
            dialog.errors = ""
            dialog.exportType = ""
            dialog.allDocuments = []
            showExportEnd(errors)
            return
        }
        const doc = dialog.allDocuments[dialog.currentDocIndex]
        loadDocumentAsync(doc, (loaded) => {
            const type = dialog.exportType
            const results = type === "CSV" || type === "TSV"
            const url = folder + "/" + loaded.getIdDate() + (results ? "_results" : "_data")
                        + (type === "CSV" || type === "CSVinstant" ? ".csv" : ".tsv")
            let done = false
            switch (type) {
            case "CSV": done = loaded.exportResultsCsv(url); break
            case "TSV": done = loaded.exportResultsTsv(url); break
            case "CSVinstant": done = loaded.exportDataCsv(url); break
            case "TSVinstant": done = loaded.exportDataTsv(url); break
            }
            if (!done) {
                console.log("Error exporting to file:", url)
                dialog.errors += "doc ID: " + loaded.getIdDate() + "\n"
            }
            dialog.currentDocIndex++
            exportProgressDialog.setValue(dialog.currentDocIndex)
            exportNextTable(folder)
        })
    }

    // The PDF report of each selected document into the folder.
    function exportReports(folderUrl) {
        const dialog = exportDocumentsPdfFileDialog
        dialog.allDocuments = selectedDocumentList()
        dialog.errors = unloadedErrors()
        dialog.currentDocIndex = 0
        dialog.numTotalDocuments = dialog.allDocuments.length
        openExportProgress(dialog.numTotalDocuments)
        exportNextReport(String(folderUrl))
    }

    function exportNextReport(folder) {
        const dialog = exportDocumentsPdfFileDialog
        if (dialog.currentDocIndex >= dialog.numTotalDocuments) {
            const errors = dialog.errors
            dialog.errors = ""
            dialog.allDocuments = []
            dialog.currentExportingDoc = undefined
            showExportEnd(errors)
            return
        }
        const doc = dialog.allDocuments[dialog.currentDocIndex]
        loadDocumentAsync(doc, (loaded) => {
            dialog.currentExportingDoc = loaded
            const complete = (result) => {
                loaded.exportReportComplete.disconnect(complete)
                console.log("Export result", result, loaded.id)
                if (!result)
                    dialog.errors += "doc ID: " + loaded.id + "\n"
                dialog.currentExportingDoc = undefined
                dialog.currentDocIndex++
                exportProgressDialog.setValue(dialog.currentDocIndex)
                exportNextReport(folder)
            }
            loaded.exportReportComplete.connect(complete)
            if (!loaded.exportReport(folder + "/" + loaded.getIdDate() + ".pdf"))
                complete(false)
        })
    }

    // The aggregated results of the selected documents, all of one type, in one file.
    function exportAggregated(fileUrl) {
        const docs = selectedDocumentList()
        if (docs.length === 0)
            return
        const type = docs[0].getDocumentType()
        if (docs.some(doc => doc.getDocumentType() !== type)) {
            differentTypesSelected.open()
            return
        }
        mergeDialog.currentPlugin = pluginManager.getPlugin(docs[0].study.plugin_uuid)
        mergeDialog.documentType = type
        mergeDialog.selectedDocuments = docs
        mergeDialog.iCurrentDocument = 0
        mergeDialog.numTotalDocuments = docs.length
        mergeDialog.mergedResults = ""
        mergingIndeterminateLoadingDialog.open()
        mergeNext(fileUrl)
    }

    function mergeNext(fileUrl) {
        const dialog = mergeDialog
        if (dialog.iCurrentDocument >= dialog.numTotalDocuments) {
            writeAggregated(fileUrl)
            return
        }
        const plugin = dialog.currentPlugin
        loadDocumentAsync(dialog.selectedDocuments[dialog.iCurrentDocument], (loaded) => {
            const merged = (row) => {
                plugin.documentMergeComplete.disconnect(merged)
                if (row !== "")
                    dialog.mergedResults += row
                dialog.iCurrentDocument++
                mergeNext(fileUrl)
            }
            plugin.documentMergeComplete.connect(merged)
            if (!plugin.mergeDocumentResults(loaded, dialog.exportType))
                merged("")
        })
    }

    function writeAggregated(fileUrl) {
        const dialog = mergeDialog
        const writer = dialog.currentPlugin.createPluginStudyDocument(dialog.documentType)
        const written = !!writer && (dialog.exportType === "TSV" ? writer.exportMergeResultsTsv(fileUrl, dialog.mergedResults)
                                                                 : writer.exportMergeResultsCsv(fileUrl, dialog.mergedResults))
        if (writer)
            writer.destroy()
        mergingIndeterminateLoadingDialog.closeProgressDialog()
        exportCompletedDialog.icon = written ? ovtGS.iconInformation : ovtGS.iconCritical
        exportCompletedDialog.text = written ? qsTr("Export of aggregated results successfully completed!")
                                             : qsTr("Error occurred during export of aggregated results!")
        exportCompletedDialog.open()
        dialog.iCurrentDocument = 0
        dialog.mergedResults = ""
        dialog.exportType = ""
        dialog.selectedDocuments = []
    }

    // The selected documents deleted study by study; a study that does not load keeps its documents.
    function deleteSelectedDocuments() {
        const ids = documentsTable.getSelectedDocumentsAndStudiesIds()
        const kept = []
        for (const key of Object.keys(ids)) {
            const found = documentsTable.getStudyAndPlugin(parseInt(key))
            if (!found) {
                for (const docId of ids[key])
                    kept.push(documentCode(docId))
                continue
            }
            for (const docId of ids[key])
                docUtils.deleteDoc(found[0], docId)
        }
        documentsChanged()
        documentsTable.selectionCount = 0
        documentsTable.model.refresh()
        if (kept.length > 0) {
            notDeletedDialog.text = qsTr("These documents were not deleted, because their study could not be loaded:")
                                    + "\n" + kept.join("\n")
            notDeletedDialog.open()
        }
    }

    function openCurrentDocumentReview() {
        const table = documentsTable
        if (!table || !table.currentPlugin)
            return
        if (table.currentStudy && table.currentStudy.study_type === "FMD_Vantor")
            loadingPopup.open()
        if (!table.currentStudy || !table.currentStudy.getDocumentFromId(table.currentDocumentID)) {
            table.loadCurrentDocument(true)
            loadingPopup.closeProgressDialog()
            return
        }
        table.documentLoaded.connect(currentDocumentReview)
        table.loadCurrentDocument(true)
    }

    onCurrentDocumentReview: (doc) => {
        const table = documentsTable
        table.documentLoaded.disconnect(currentDocumentReview)
        loadingPopup.closeProgressDialog()
        if (!doc || !table.currentStudy || !table.currentPlugin)
            return
        console.log("loading review of document: " + table.currentDocumentID)
        const component = mainItem.reviewComponent
        if (!component || component.status !== Component.Ready) {
            console.log(component ? component.errorString() : "The review popup is not made.")
            return
        }
        const plugin = table.currentPlugin
        if (!reviewPopup) {
            const single = typeof singleStudyPopup !== "undefined" && singleStudyPopup ? singleStudyPopup : null
            reviewPopup = component.createObject(mainItem, {
                currentFile: plugin.getPluginReviewQMLFile(doc.getDocumentType()),
                currentStudy: table.currentStudy,
                currentPlugin: plugin,
                currentDocument: doc,
                bFromArchive: true,
                singleStudy: single,
                idx: table.currentRow,
                totalDocuments: table.model.count
            })
            if (!reviewPopup) {
                console.log("The review popup could not be made.")
                return
            }
            reviewPopup.closed.connect(selectCurrentDocument)
            reviewPopup.previousPressed.connect(() => navigateDocument(-1))
            reviewPopup.nextPressed.connect(() => navigateDocument(1))
            reviewPopup.open()
        } else {
            reviewPopup.currentDocument = doc
            reviewPopup.currentFile = plugin.getPluginReviewQMLFile(doc.getDocumentType())
            reviewPopup.currentStudy = table.currentStudy
            reviewPopup.update()
            const row = reviewPopup.idx
            table.table.selectionModel.clear()
            table.table.selectRow(row, false)
            table.table.positionViewAtRow(row, TableView.Contain)
            table.table.relayout()
        }
    }

    // The review's previous and next: the neighbouring row of the table as it is sorted and filtered,
    // fetched first when it lies past the pages the list holds.
    function navigateDocument(direction) {
        const table = documentsTable
        const target = reviewPopup.idx + direction
        if (target < 0 || !rowSearch.fetchRow(table.model, target))
            return
        reviewPopup.idx = target
        const fields = table.model.get(target)
        const found = table.getStudyAndPlugin(fields.sd_studyID)
        table.table.currentDocumentID = fields.document_id
        table.table.currentStudy = found ? found[0] : null
        table.table.currentPlugin = found ? found[1] : null
        openCurrentDocumentReview()
    }

    ListRowSearch {
        id: rowSearch
    }

    ExportDocumentsPopup {
        id: exportDocPopup
        objectName: "exportDocPopup"
        parent: overlayOVTDialog
        showAggregatedOption: documentsTableButtons.selected > 1
        onMakeExport: documentsTableButtons.makeExport_fromDocuments()
    }

    FolderSelectDialog {
        id: exportDocumentsFileDialog
        objectName: "exportDocumentsFileDialog"

        property string exportType: ""
        property string errors: ""
        property var allDocuments: []
        property int currentDocIndex: 0
        property int numTotalDocuments: 0

        selectFolder: true
        title: qsTr("Select folder where you want to export selected documents")
        onAccepted: documentsTableButtons.exportTables(fileUrl)
    }

    FolderSelectDialog {
        id: exportDocumentsPdfFileDialog
        objectName: "exportDocumentsPdfFileDialog"

        property var allDocuments: []
        property var currentExportingDoc
        property int currentDocIndex: -1
        property int numTotalDocuments: 0
        property string errors: ""

        selectFolder: true
        title: qsTr("Select folder where you want to export selected documents")
        onAccepted: documentsTableButtons.exportReports(fileUrl)
    }

    FileSaveDialog {
        id: mergeDialog
        objectName: "mergeDialog"

        property var currentPlugin
        property string documentType: ""
        property string exportType: ""
        property var selectedDocuments: []
        property int iCurrentDocument: -1
        property int numTotalDocuments: 0
        property string mergedResults: ""

        title: qsTr("Export aggregated results as CSV file")
        onAccepted: documentsTableButtons.exportAggregated(fileUrl)
    }

    OVTDialog {
        id: differentTypesSelected
        objectName: "differentTypesSelected"
        parent: overlayOVTDialog
        icon: ovtGS.iconCritical
        title: qsTr("Error")
        text: qsTr("It is not possible to export aggregated results of different document types!")
    }

    OVTDialog {
        id: confirmDocumentDeleteIconView
        objectName: "confirmDocumentDeleteIconView"
        parent: overlayOVTDialog
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Confirm document(s) deletion")
        text: qsTr("Are you sure to delete selected document(s)?")
        onYes: documentsTableButtons.deleteSelectedDocuments()
    }

    OVTDialog {
        id: notDeletedDialog
        objectName: "notDeletedDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Error")
    }

    OVTDialogWithProgressBar {
        id: mergingIndeterminateLoadingDialog
        objectName: "mergingIndeterminateLoadingDialog"
        displayedText: qsTr("Merging results for aggregated export...")
    }

    OVTDialogWithProgressBar {
        id: exportProgressDialog
        objectName: "exportProgressDialog"
    }

    OVTDialogWithProgressBar {
        id: loadingPopup
        objectName: "loadingPopup"
        displayedText: qsTr("Loading document...")
    }

    OVTDialog {
        id: exportCompletedDialog
        objectName: "exportCompletedDialog"
        parent: overlayOVTDialog
        title: qsTr("Done")
    }
}
