import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0

// The FMD review's exports: the results or data table as CSV or TSV, or the PDF report, always with the
// values the view shows, saved or not (the view writes them into the document object first, the
// archive is not touched). One export at a time: the progress dialog is modal until the outcome.
Item {
    id: exports
    objectName: "reviewExports"

    // The review view: `currentDocument` and `saveToDocument(doc)`.
    property var review: null
    // The export operation chosen last, bound to the document: takes a file URL, returns a bool.
    property var exportFunction: null
    // The report whose completion is awaited.
    property var reportDocument: null
    property url reportUrl: ""

    readonly property alias exportDocPopup: exportDocPopup

    function open() {
        exportDocPopup.open()
    }

    // Prepares and opens the file dialog of the choice; the choice popup stays open under it.
    function makeExport_fromReviewDocument() {
        const doc = review.currentDocument
        const base = doc.getIdDate()
        if (exportDocPopup._pdf) {
            pdfDialog.filename = base
            pdfDialog.nameFilters = ["(*.pdf)"]
            pdfDialog.open()
            return
        }
        const data = exportDocPopup._data
        const tsv = exportDocPopup._tsv
        if (tsv)
            exportFunction = data ? (url => doc.exportDataTsv(url)) : (url => doc.exportResultsTsv(url))
        else
            exportFunction = data ? (url => doc.exportDataCsv(url)) : (url => doc.exportResultsCsv(url))
        const dialog = tsv ? tsvDialog : csvDialog
        dialog.filename = base + (data ? "_data" : "_results")
        dialog.nameFilters = [tsv ? "(*.tsv)" : "(*.csv)"]
        dialog.open()
    }

    function showOutcome(ok) {
        fileExportCompleted.icon = ok ? ovtGS.iconInformation : ovtGS.iconCritical
        fileExportCompleted.text = ok ? qsTr("Export successfully completed!") : qsTr("An error occurred during export!")
        fileExportCompleted.open()
    }

    function exportToFile(fileUrl) {
        exportProgressDialog.open()
        if (String(fileUrl) === "" || !exportFunction) {
            console.log("No file selected or no export function defined")
            exportProgressDialog.closeProgressDialog()
            return
        }
        review.saveToDocument(review.currentDocument)
        const ok = exportFunction(fileUrl)
        exportProgressDialog.closeProgressDialog()
        if (!ok)
            console.log("Error exporting to file:", fileUrl)
        showOutcome(ok)
    }

    function exportPdf(fileUrl) {
        exportProgressDialog.open()
        const doc = review.currentDocument
        review.saveToDocument(doc)
        reportDocument = doc
        reportUrl = fileUrl
        doc.exportReportComplete.connect(reportComplete)
        // Printed in the background: the window goes on while the printer runs.
        const started = doc.exportReportAsync(fileUrl)
        console.log("Export launched", started)
        // Not started: no completion will come.
        if (!started)
            reportComplete(false)
    }

    function reportComplete(result) {
        if (reportDocument)
            reportDocument.exportReportComplete.disconnect(reportComplete)
        reportDocument = null
        console.log("Export result", result)
        exportProgressDialog.closeProgressDialog()
        if (result)
            console.log("Document exported to PDF:", reportUrl)
        else
            console.log("Error exporting to PDF:", reportUrl)
        showOutcome(result)
    }

    // A report still running when the view goes answers nobody.
    Component.onDestruction: {
        if (reportDocument)
            reportDocument.exportReportComplete.disconnect(reportComplete)
    }

    // This item has no size of its own: the popups centre in the window instead.
    ExportDocumentsPopup {
        id: exportDocPopup
        objectName: "exportDocPopup"
        parent: Overlay.overlay
        onMakeExport: exports.makeExport_fromReviewDocument()
    }

    FileSaveDialog {
        id: csvDialog
        objectName: "csvDialog"
        title: qsTr("Select CSV file")
        onAccepted: exports.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: tsvDialog
        objectName: "tsvDialog"
        title: qsTr("Select TSV file")
        onAccepted: exports.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        title: qsTr("Select PDF file")
        onAccepted: exports.exportPdf(fileUrl)
    }

    OVTDialogWithProgressBar {
        id: exportProgressDialog
        objectName: "exportProgressDialog"
        parent: Overlay.overlay
        displayedText: qsTr("Exporting document...")
        indeterminateProgressBar: true
        canBeAborted: false
    }

    OVTDialog {
        id: fileExportCompleted
        objectName: "fileExportCompleted"
        parent: Overlay.overlay
        title: qsTr("Done")
    }
}
