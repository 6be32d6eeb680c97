import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The study view's actions on its study, with their dialogs: the whole-study report, the export to a
// study folder, the deletion and the wizard that adds an analysis. The view places the buttons; this
// item says when they are offered and runs them. It reaches the view's host, `singleStudyPopup` and
// (when there is one) `tableEntities_studies`, by name. A deletion the archive refuses keeps the study
// shown, with the error told.
Item {
    id: actions

    property var study: null
    property var plugin: null
    // The studies table of the archive screen under the popup; null without one.
    property var studiesTable: null

    readonly property bool canWrite: authenticationManager.canWriteArchives()
    readonly property bool reportAvailable: !!study && !!plugin && plugin.exportStudyReportAvailable()
                                            && study.documents.length > 0
    readonly property bool exportAvailable: canWrite && !!plugin
    readonly property bool addAvailable: canWrite && !!study && !!pluginManager.getPlugin(study.plugin_uuid)

    // The study shown by the popup changed under the view (after a deletion).
    signal studyReplaced()
    // The documents area goes, ahead of the analysis view that takes the screen.
    signal takeDownRequested()

    visible: false

    // Whole-study report --------------------------------------------------------------------------------

    // The question before a report of only part of the study, or without the patient's birth date;
    // empty when there is nothing to ask.
    function reportQuestion(tagged, total, hasBirthDate) {
        let text = ""
        if (tagged < total) {
            text = tagged === 1 ? qsTr("The report will include only the document of the study that is associated with a system TAG")
                                : qsTr("The report will include only the") + " " + tagged + " "
                                  + qsTr("documents of the study that are associated with a system TAG")
        }
        if (!hasBirthDate) {
            if (tagged < total)
                text += "\n\n"
            text += qsTr("The patient birth date is not present. Some data in the report will be missing.")
        }
        return text
    }

    function taggedDocuments() {
        let count = 0
        for (const document of study.documents) {
            const tags = tagsFilter.getAssociatedTags(String(document.id))
            if (tags.some(tag => tag.system))
                ++count
        }
        return count
    }

    function startReport() {
        if (!study)
            return
        const hasBirthDate = !!study.patient && DateUtils.isValidDate(study.patient.birthdate)
        const tagged = taggedDocuments()
        const total = study.documents.length
        if (tagged === 0) {
            errorExportReport0.open()
            return
        }
        if (tagged === total && hasBirthDate) {
            saveReport()
            return
        }
        errorExportReport1.text = reportQuestion(tagged, total, hasBirthDate)
        errorExportReport1.open()
    }

    function saveReport() {
        pdfDialog.filename = "R" + study.getIdDate().substring(1)
        pdfDialog.nameFilters = ["(*.pdf)"]
        pdfDialog.open()
    }

    // The outcome comes with the completion signal, also when the plug-in gives up at once.
    function writeReport(fileUrl) {
        const reporter = plugin
        const complete = (result) => {
            reporter.exportStudyReportComplete.disconnect(complete)
            reportWritten(result)
        }
        reporter.exportStudyReportComplete.connect(complete)
        reporter.exportStudyReport(study, fileUrl)
    }

    function reportWritten(result) {
        if (result && settingsManager.getConfigSettingValue("SUCCESSFUL_EXPORT_DIALOG") !== true)
            return
        fileExportCompleted.icon = result ? ovtGS.iconInformation : ovtGS.iconCritical
        fileExportCompleted.text = result ? qsTr("Export successfully completed!") : qsTr("An error occurred during export!")
        fileExportCompleted.open()
    }

    // Study export ------------------------------------------------------------------------------------

    function askExport() {
        exportCurrentStudyDialog.filename = study.getIdDate()
        exportCurrentStudyDialog.nameFilters = ["(*." + plugin.getPluginStudyExtension() + ")"]
        exportCurrentStudyDialog.open()
    }

    // The file dialog's choice: an earlier export there is replaced only with the operator's yes, as
    // the Studies tab's export asks.
    function exportChosen(url) {
        if (!pluginManager.pluginForStudyImport(url)) {
            exportStudyTo(url)
            return
        }
        replaceExportDialog.destination = url
        replaceExportDialog.open()
    }

    // A job that does not start ends as a failed one: the progress dialog never waits for nothing.
    function exportStudyTo(url) {
        const dialog = exportCurrentStudyDialog
        studySavingDialog.open()
        dialog.exportingPlugin = plugin
        dialog.destination = url
        dialog.exportingPlugin.studyExportComplete.connect(studyExported)
        const started = dialog.exportingPlugin.exportStudy(url, study)
        dialog.log_data = study.exportLogGetData()
        if (!started)
            studyExported(false)
    }

    function studyExported(result) {
        const dialog = exportCurrentStudyDialog
        studySavingDialog.closeProgressDialog()
        if (!dialog.exportingPlugin)
            return
        dialog.exportingPlugin.studyExportComplete.disconnect(studyExported)
        dialog.exportingPlugin.exportStudiesLog(dialog.destination, dialog.log_data, true)
        dialog.log_data = ""
        dialog.exportingPlugin = null
        if (result)
            exportCompleted.open()
        else
            errorSavingStudy.open()
    }

    // Study deletion ------------------------------------------------------------------------------------

    function deleteStudy() {
        const popup = singleStudyPopup
        const code = study.getIdDate()
        const lastRow = popup.study_idx >= popup.studies_model.count - 1
        if (!study.remove()) {
            console.log("An error occurred deleting the study " + code)
            studyNotDeleted.text = qsTr("The study %1 could not be deleted.").arg(code)
            studyNotDeleted.open()
            return
        }
        if (lastRow) {
            if (studiesTable) {
                studiesTable.model.refresh()
                studiesTable.selectionModel.clearSelection()
            }
            popup.close()
            return
        }
        popup.studies_model.refresh()
        popup.reloadStudy()
        studyReplaced()
        if (studiesTable) {
            studiesTable.model.refresh()
            studiesTable.selectionModel.clearSelection()
            if (study)
                studiesTable.selectStudy(study.id)
        }
    }

    // Adding an analysis ----------------------------------------------------------------------------------

    // The wizard for a further source of the study, with `extra` initial properties; on its completion
    // the documents area goes and the popup closes, and the wizard loads the analysis view. Null, with
    // `failureLine` logged, when it cannot be made.
    function openWizard(extra, failureLine) {
        const component = Qt.createComponent("StudyCreationPopup.qml")
        if (component.status !== Component.Ready) {
            console.log(failureLine)
            return null
        }
        const properties = { newStudy: false, study: study, plugin: pluginManager.getPlugin(study.plugin_uuid) }
        for (const key in extra)
            properties[key] = extra[key]
        const wizard = component.createObject(mainItem, properties)
        if (!wizard) {
            console.log(failureLine)
            return null
        }
        wizard.creationCompleted.connect(() => {
            actions.takeDownRequested()
            singleStudyPopup.close()
        })
        wizard.open()
        return wizard
    }

    // The dialogs ---------------------------------------------------------------------------------------

    FileSaveDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        title: qsTr("Export as PDF file")
        onAccepted: actions.writeReport(fileUrl)
    }

    OVTDialog {
        id: fileExportCompleted
        objectName: "fileExportCompleted"
        parent: overlayOVTDialog
        title: qsTr("Done")
    }

    FileSaveDialog {
        id: exportCurrentStudyDialog
        objectName: "exportCurrentStudyDialog"

        property var exportingPlugin: null
        property string log_data: ""
        property url destination: ""

        title: qsTr("Select Output")
        onAccepted: actions.exportChosen(fileUrl)
    }

    OVTDialog {
        id: replaceExportDialog
        objectName: "replaceExportDialog"
        property url destination: ""
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Export already present")
        text: qsTr("The chosen folder holds an earlier export. Do you want to replace it?")
        onYes: actions.exportStudyTo(destination)
        onNo: console.log("study export canceled")
    }

    OVTDialogWithProgressBar {
        id: studySavingDialog
        objectName: "studySavingDialog"
        parent: overlayOVTDialog
        displayedText: qsTr("Saving study ...")
        indeterminateProgressBar: true
    }

    OVTDialog {
        id: errorSavingStudy
        objectName: "errorSavingStudy"
        parent: overlayOVTDialog
        title: qsTr("Error")
        icon: ovtGS.iconCritical
        text: qsTr("An error occurred while saving the study!")
    }

    OVTDialog {
        id: exportCompleted
        objectName: "exportCompleted"
        parent: overlayOVTDialog
        title: qsTr("Done")
        icon: ovtGS.iconInformation
        text: qsTr("Export successfully completed!")
    }

    OVTDialog {
        id: errorExportReport0
        objectName: "errorExportReport0"
        parent: overlayOVTDialog
        title: qsTr("Error")
        icon: ovtGS.iconInformation
        text: qsTr("None of the documents is associated with a system TAG. The study report includes only documents associated with a system TAG")
    }

    OVTDialog {
        id: errorExportReport1
        objectName: "errorExportReport1"
        parent: overlayOVTDialog
        title: qsTr("Information")
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: actions.saveReport()
    }

    OVTDialog {
        id: confirmStudyDeleteDialog
        objectName: "confirmStudyDeleteDialog"
        parent: overlayOVTDialog
        title: qsTr("Confirm study deletion")
        icon: ovtGS.iconQuestion
        text: qsTr("Are you sure to delete current study?")
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: actions.deleteStudy()
    }

    OVTDialog {
        id: studyNotDeleted
        objectName: "studyNotDeleted"
        parent: overlayOVTDialog
        title: qsTr("Error")
        icon: ovtGS.iconCritical
    }

    function confirmDeletion() {
        confirmStudyDeleteDialog.open()
    }
}
