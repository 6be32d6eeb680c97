import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The exports of the studies selected in `studiesTable`: each study as a study export folder with one
// study log per run, or every document of them as results or data tables (CSV, TSV) or PDF reports.
// One job at a time: each is started by the end of the one before; the failures are collected and
// the run ends with one result dialog. An earlier export at a destination is replaced only once the
// operator agreed. `loadStudy(fields)` gives the row's study (a child of the panel's study holder).
Item {
    id: exports
    objectName: "studyExports"

    property var studiesTable
    property var loadStudy: function(fields) { return null }
    property url folderDialogSource: Qt.resolvedUrl("ArchiveFolderDialog.qml")
    property url saveDialogSource: Qt.resolvedUrl("ArchiveSaveDialog.qml")
    readonly property alias exportDocPopup: exportDocPopup

    visible: false

    // The selected rows' fields, in the order they were selected.
    function selectedFields() {
        const table = studiesTable
        return table.selectionModel.selectedRows(0).map(index => table.model.get(index.row))
    }

    function pluginOf(study) {
        return study ? pluginManager.getPlugin(study.plugin_uuid) : null
    }

    // A destination that holds an export of ours already.
    function holdsExport(url) {
        return !!pluginManager.pluginForStudyImport(url)
    }

    function exportSelected() {
        if (studiesTable.selectionCount === 1)
            exportSingle()
        else
            multipleExportFileDialog.ask()
    }

    function exportDocuments() {
        exportDocPopup.nDocuments = 0
        exportDocPopup.nStudies = studiesTable.selectionCount
        exportDocPopup.open()
    }

    function makeExport_fromStudies() {
        if (exportDocPopup._pdf) {
            multipleDocsExportFileDialog_PDF.ask()
            return
        }
        const tsv = exportDocPopup._tsv
        multipleDocsExportFileDialog.exportType = (tsv ? "TSV" : "CSV") + (exportDocPopup._data ? "instant" : "")
        multipleDocsExportFileDialog.ask()
    }

    // One study -----------------------------------------------------------------------------------

    function exportSingle() {
        const fields = selectedFields()[0]
        viewEntity.fillEntity(fields)
        const study = viewEntity.study
        const plugin = pluginOf(study)
        if (!study || !plugin)
            return
        exportStudyDialog.nameFilters = ["(*." + plugin.getPluginStudyExtension() + ")"]
        exportStudyDialog.filename = study.getIdDate()
        exportStudyDialog.ask()
    }

    function singleChosen(url) {
        exportStudyDialog.destination = url
        if (holdsExport(url)) {
            replaceExportDialog.text = qsTr("The chosen folder holds an earlier export. Do you want to replace it?")
            replaceExportDialog.replaceAction = () => startSingle(url)
            replaceExportDialog.keepAction = () => console.log("study export canceled")
            replaceExportDialog.open()
            return
        }
        startSingle(url)
    }

    function startSingle(url) {
        const dialog = exportStudyDialog
        const study = viewEntity.study
        const plugin = pluginOf(study)
        studySavingDialog.open()
        dialog.exportingPlugin = plugin
        const complete = (result) => {
            plugin.studyExportComplete.disconnect(complete)
            studySavingDialog.closeProgressDialog()
            plugin.exportStudiesLog(url, dialog.log_data, true)
            dialog.log_data = ""
            dialog.exportingPlugin = null
            if (result)
                singleExportCompleted.open()
            else
                errorSavingStudy.open()
        }
        plugin.studyExportComplete.connect(complete)
        const started = plugin.exportStudy(url, study)
        dialog.log_data = study.exportLogGetData()
        if (!started)
            complete(false)
    }

    // Several studies -----------------------------------------------------------------------------

    function exportStudies(folderUrl) {
        const dialog = multipleExportFileDialog
        dialog.folder = String(folderUrl)
        dialog.indexString = selectedFields()
        dialog.currentExportingIndex = 0
        dialog.position = 0
        dialog.errors = ""
        dialog.log_data = ""
        dialog.logPlugin = null
        multipleStudiesExportDialog.indeterminateProgressBar = false
        multipleStudiesExportDialog.setTo(dialog.indexString.length)
        multipleStudiesExportDialog.setValue(0)
        multipleStudiesExportDialog.open()
        exportNextStudy()
    }

    function exportNextStudy() {
        const dialog = multipleExportFileDialog
        const n = dialog.indexString.length
        const fields = dialog.indexString[dialog.position]
        dialog.position++
        multipleStudiesExportDialog.setLabelText(qsTr("Saving study") + " " + dialog.position + "/" + n)
        const study = loadStudy(fields)
        const plugin = pluginOf(study)
        if (!study || !plugin) {
            dialog.errors += "study ID: " + fields.study_id_ovt + "\n"
            dialog.currentExportingIndex++
            studyDone()
            return
        }
        dialog.currentExportingStudy = study.getIdDate()
        const destination = dialog.folder + "/" + dialog.currentExportingStudy + "." + plugin.getPluginStudyExtension()
        if (holdsExport(destination)) {
            multipleStudiesExportDialog.close()
            replaceExportDialog.text = qsTr("The study %1 was exported to this folder before. Do you want to replace that export?")
                                       .arg(dialog.currentExportingStudy)
            replaceExportDialog.replaceAction = () => {
                multipleStudiesExportDialog.open()
                startStudy(study, plugin, destination)
            }
            replaceExportDialog.keepAction = () => {
                console.log("Study export skipped")
                multipleStudiesExportDialog.open()
                dialog.currentExportingIndex++
                studyDone()
            }
            replaceExportDialog.open()
            return
        }
        startStudy(study, plugin, destination)
    }

    function startStudy(study, plugin, destination) {
        const dialog = multipleExportFileDialog
        dialog.exportingPlugin = plugin
        const complete = (result) => {
            plugin.studyExportComplete.disconnect(complete)
            dialog.exportingPlugin = null
            if (!result)
                dialog.errors += "study ID: " + dialog.currentExportingStudy + "\n"
            studyDone()
        }
        plugin.studyExportComplete.connect(complete)
        dialog.currentExportingIndex++
        multipleStudiesExportDialog.setValue(dialog.currentExportingIndex)
        dialog.logPlugin = plugin
        dialog.log_data += study.exportLogGetData()
        if (!plugin.exportStudy(destination, study))
            complete(false)
    }

    // After each entry: the next one, or the log and the result after the last.
    function studyDone() {
        const dialog = multipleExportFileDialog
        if (dialog.position < dialog.indexString.length) {
            exportNextStudy()
            return
        }
        if (dialog.logPlugin && dialog.log_data !== "")
            dialog.logPlugin.exportStudiesLog(dialog.folder, dialog.log_data, false)
        multipleStudiesExportDialog.closeProgressDialog()
        showResult(dialog.errors, qsTr("Multiple export completed with error!\n\nErrors occurred when exporting following studies:"))
        dialog.indexString = []
        dialog.currentExportingIndex = 0
        dialog.position = 0
        dialog.currentExportingStudy = ""
        dialog.errors = ""
        dialog.log_data = ""
        dialog.logPlugin = null
    }

    function showResult(errors, failureText) {
        if (errors === "") {
            multipleExportCompleted.icon = ovtGS.iconInformation
            multipleExportCompleted.text = qsTr("Multiple export successfully completed!")
        } else {
            multipleExportCompleted.icon = ovtGS.iconCritical
            multipleExportCompleted.text = failureText + "\n" + errors
        }
        multipleExportCompleted.open()
    }

    // Documents as tables ---------------------------------------------------------------------------

    function exportDocumentTables(folderUrl) {
        const dialog = multipleDocsExportFileDialog
        dialog.folder = String(folderUrl)
        dialog.indexString = selectedFields()
        dialog.currentExportingIndex = 0
        dialog.errors = ""
        multipleDocsExportIndeterminateLoadingDialog.open()
        exportNextTables()
    }

    function exportNextTables() {
        const dialog = multipleDocsExportFileDialog
        if (dialog.currentExportingIndex >= dialog.indexString.length) {
            multipleDocsExportIndeterminateLoadingDialog.closeProgressDialog()
            showResult(dialog.errors, qsTr("Multiple export completed with error!\n\nErrors occurred when exporting following documents:"))
            dialog.indexString = []
            dialog.currentExportingIndex = 0
            dialog.currentExportingStudy = ""
            dialog.errors = ""
            dialog.exportType = ""
            return
        }
        const fields = dialog.indexString[dialog.currentExportingIndex]
        const study = loadStudy(fields)
        const plugin = pluginOf(study)
        dialog.currentExportingIndex++
        if (!study || !plugin) {
            dialog.errors += "study ID: " + fields.study_id_ovt + "\n"
            exportNextTables()
            return
        }
        dialog.currentExportingStudy = study.getIdDate()
        dialog.exportingPlugin = plugin
        const complete = (result) => {
            plugin.studyDocsExportComplete.disconnect(complete)
            dialog.exportingPlugin = null
            if (result !== "")
                dialog.errors += result
            exportNextTables()
        }
        plugin.studyDocsExportComplete.connect(complete)
        if (!plugin.exportDocsStudy(dialog.folder + "/" + dialog.currentExportingStudy, study, dialog.exportType))
            complete("study ID: " + dialog.currentExportingStudy + "\n")
    }

    // Documents as reports ----------------------------------------------------------------------------

    function exportDocumentReports(folderUrl) {
        const dialog = multipleDocsExportFileDialog_PDF
        dialog.folder = String(folderUrl)
        dialog.indexString_studies = selectedFields()
        const docs = []
        const codes = []
        for (const fields of dialog.indexString_studies) {
            const study = loadStudy(fields)
            if (!study) {
                // Nothing is written when one of the studies does not load.
                dialog.indexString_studies = []
                return
            }
            for (const doc of study.documents) {
                docs.push(doc)
                codes.push(study.getIdDate())
            }
        }
        dialog.allDocs = docs
        dialog.allStudies = codes
        dialog.currentExportingIndex = 0
        dialog.errors = ""
        if (docs.length === 0) {
            showResult("", "")
            resetReports()
            return
        }
        multipleDocsExportDialog.indeterminateProgressBar = false
        multipleDocsExportDialog.setTo(docs.length)
        multipleDocsExportDialog.setValue(0)
        multipleDocsExportDialog.open()
        exportNextReport()
    }

    function exportNextReport() {
        const dialog = multipleDocsExportFileDialog_PDF
        const i = dialog.currentExportingIndex
        const n = dialog.allDocs.length
        if (i >= n) {
            multipleDocsExportDialog.closeProgressDialog()
            showResult(dialog.errors, qsTr("Multiple export completed with error!\n\nErrors occurred when exporting following documents:"))
            resetReports()
            return
        }
        multipleDocsExportDialog.setLabelText(qsTr("Saving document ") + (i + 1) + "/" + n)
        const doc = dialog.allDocs[i]
        dialog.currentExportingStudy = dialog.allStudies[i]
        dialog.currentExportingDoc = doc.getIdDate()
        const destination = dialog.folder + "/" + dialog.currentExportingStudy + "_" + dialog.currentExportingDoc + ".pdf"
        const loaded = (document) => {
            doc.documentLoaded.disconnect(loaded)
            const target = document || doc
            dialog.exportingDoc = target
            const complete = (result) => {
                target.exportReportComplete.disconnect(complete)
                if (!result)
                    dialog.errors += "doc ID: " + dialog.currentExportingDoc + "\n"
                dialog.exportingDoc = null
                exportNextReport()
            }
            target.exportReportComplete.connect(complete)
            dialog.currentExportingIndex++
            multipleDocsExportDialog.setValue(dialog.currentExportingIndex)
            if (!document || !target.exportReport(destination))
                complete(false)
        }
        doc.documentLoaded.connect(loaded)
        doc.loadStudyDocumentAsync(doc.id)
    }

    function resetReports() {
        const dialog = multipleDocsExportFileDialog_PDF
        dialog.indexString_studies = []
        dialog.allDocs = []
        dialog.allStudies = []
        dialog.currentExportingIndex = 0
        dialog.exportingDoc = null
        dialog.currentExportingDoc = ""
        dialog.currentExportingStudy = ""
        dialog.errors = ""
    }

    // The dialogs ---------------------------------------------------------------------------------------

    ExportDocumentsPopup {
        id: exportDocPopup
        objectName: "exportDocPopup"
        parent: overlayOVTDialog
        showAggregatedOption: false
        onMakeExport: exports.makeExport_fromStudies()
    }

    StudyDialogHost {
        id: exportStudyDialog
        objectName: "exportStudyDialog"
        property var exportingPlugin: null
        property string log_data: ""
        property url destination: ""
        source_: exports.saveDialogSource
        title: qsTr("Select Output")
        onChosen: (url) => exports.singleChosen(url)
        onCanceled: console.log("study export canceled")
    }

    StudyDialogHost {
        id: multipleExportFileDialog
        objectName: "multipleExportFileDialog"
        property var exportingPlugin: null
        property var logPlugin: null
        property string folder: ""
        property var indexString: []
        property int currentExportingIndex: 0
        property int position: 0
        property string currentExportingStudy: ""
        property string errors: ""
        property string log_data: ""
        source_: exports.folderDialogSource
        title: qsTr("Please select folder where you want to export selected studies")
        onChosen: (url) => exports.exportStudies(url)
    }

    StudyDialogHost {
        id: multipleDocsExportFileDialog
        objectName: "multipleDocsExportFileDialog"
        property string folder: ""
        property var indexString: []
        property int currentExportingIndex: 0
        property var exportingPlugin: null
        property string currentExportingStudy: ""
        property string errors: ""
        property string exportType: ""
        source_: exports.folderDialogSource
        title: qsTr("Please select the folder where you want to export documents of selected studies")
        onChosen: (url) => exports.exportDocumentTables(url)
    }

    StudyDialogHost {
        id: multipleDocsExportFileDialog_PDF
        objectName: "multipleDocsExportFileDialog_PDF"
        property string folder: ""
        property var indexString_studies: []
        property var allDocs: []
        property var allStudies: []
        property int currentExportingIndex: 0
        property var exportingDoc: null
        property string currentExportingDoc: ""
        property string currentExportingStudy: ""
        property string errors: ""
        source_: exports.folderDialogSource
        title: qsTr("Select folder where you want to export selected documents")
        onChosen: (url) => exports.exportDocumentReports(url)
    }

    OVTDialogWithProgressBar {
        id: studySavingDialog
        objectName: "studySavingDialog"
        displayedText: qsTr("Saving study ...")
    }

    OVTDialogWithProgressBar {
        id: multipleStudiesExportDialog
        objectName: "multipleStudiesExportDialog"
        indeterminateProgressBar: false
    }

    OVTDialogWithProgressBar {
        id: multipleDocsExportIndeterminateLoadingDialog
        objectName: "multipleDocsExportIndeterminateLoadingDialog"
        displayedText: qsTr("Exporting documents ...")
    }

    OVTDialogWithProgressBar {
        id: multipleDocsExportDialog
        objectName: "multipleDocsExportDialog"
        indeterminateProgressBar: false
    }

    OVTDialog {
        id: errorSavingStudy
        objectName: "errorSavingStudy"
        parent: overlayOVTDialog
        icon: ovtGS.iconCritical
        title: qsTr("Error")
        text: qsTr("An error occurred while saving the study!")
    }

    OVTDialog {
        id: singleExportCompleted
        objectName: "singleExportCompleted"
        parent: overlayOVTDialog
        icon: ovtGS.iconInformation
        title: qsTr("Done")
        text: qsTr("Export successfully completed!")
    }

    OVTDialog {
        id: multipleExportCompleted
        objectName: "multipleExportCompleted"
        parent: overlayOVTDialog
        title: qsTr("Done")
    }

    // An earlier export at the destination goes only with the operator's yes.
    OVTDialog {
        id: replaceExportDialog
        objectName: "replaceExportDialog"
        property var replaceAction: function() {}
        property var keepAction: function() {}
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Export already present")
        onYes: replaceAction()
        onNo: keepAction()
    }
}
