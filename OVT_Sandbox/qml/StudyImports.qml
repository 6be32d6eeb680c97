import QtQuick
import OVTCommon 1.0

// Imports of study export folders: one chosen folder, or every export folder found in a chosen folder.
// The folder's plug-in is found from its study record; a study already in the archive is replaced,
// added as a new one or skipped, as the operator chooses. One import at a time, each started by the
// end of the one before; afterwards the studies list shows the imported studies by the "Last Import"
// chip of `lastImport`.
Item {
    id: imports
    objectName: "studyImports"

    property var lastImport
    property url folderDialogSource: Qt.resolvedUrl("ArchiveFolderDialog.qml")

    visible: false

    function importSingle() {
        importStudyDialog.nameFilters = pluginManager.plugins.map(plugin => "(" + plugin.getPluginName() + " *."
                                                                  + plugin.getPluginStudyExtension() + ")")
        importStudyDialog.ask()
    }

    function importMultiple() {
        multiImportStudyDialog.extensions = pluginManager.plugins.map(plugin => "*." + plugin.getPluginStudyExtension())
        multiImportStudyDialog.ask()
    }

    // One folder ------------------------------------------------------------------------------------

    function singleChosen(url) {
        const dialog = importStudyDialog
        dialog.file = String(url)
        dialog.importingPlugin = pluginManager.pluginForStudyImport(dialog.file)
        if (!dialog.importingPlugin) {
            openImportError("")
            return
        }
        console.log("Importing using " + dialog.importingPlugin.getPluginName() + " plugin")
        // A cut export is refused before anything is asked or stored, with what it lacks.
        const incomplete = dialog.importingPlugin.importStudyIncompleteness(dialog.file)
        if (incomplete !== "") {
            dialog.importingPlugin = null
            openImportError(incomplete)
            return
        }
        if (dialog.importingPlugin.checkImportStudyUnique(dialog.file))
            launchImport(true)
        else
            collisionDialog.open()
    }

    function launchImport(overwrite) {
        const dialog = importStudyDialog
        const plugin = dialog.importingPlugin
        studyImportLoading.open()
        plugin.studyImportComplete.connect(importComplete)
        if (!plugin.importStudy(dialog.file, overwrite)) {
            plugin.studyImportComplete.disconnect(importComplete)
            studyImportLoading.closeProgressDialog()
            dialog.importingPlugin = null
            openImportError("")
        }
    }

    function importComplete(result) {
        const dialog = importStudyDialog
        studyImportLoading.closeProgressDialog()
        dialog.importingPlugin.studyImportComplete.disconnect(importComplete)
        dialog.importingPlugin = null
        if (result === -1) {
            studyFilter.refresh()
            openImportError("")
            return
        }
        studyFilter.refresh()
        lastImport.clearImportedStudiesList()
        lastImport.addImportedStudiesList(result)
        lastImport.removeFilter()
        lastImport.applyFilter()
        singleImportCompleted.open()
    }

    // `text`, or the general error when empty.
    function openImportError(text) {
        errorImportingStudy.text = text !== "" ? text : errorImportingStudy.generalText
        errorImportingStudy.open()
    }

    // Every export folder of a folder -----------------------------------------------------------------

    function multipleChosen(url) {
        const dialog = multiImportStudyDialog
        dialog.folder = String(url)
        dialog.indexString = settingsManager.getFilesList(dialog.folder, dialog.extensions)
        if (dialog.indexString.length === 0) {
            multipleImportEmptyFolderError.open()
            resetMultiple()
            return
        }
        dialog.currentImportingIndex = 0
        dialog.errors = ""
        dialog.listCleared = false
        multipleStudiesImportLoading.indeterminateProgressBar = false
        multipleStudiesImportLoading.setTo(dialog.indexString.length)
        multipleStudiesImportLoading.open()
        importNext()
    }

    function importNext() {
        const dialog = multiImportStudyDialog
        const i = dialog.currentImportingIndex
        const n = dialog.indexString.length
        multipleStudiesImportLoading.setLabelText(qsTr("Importing study") + " " + (i + 1) + "/" + n)
        multipleStudiesImportLoading.setValue(i + 1)
        dialog.currentImportingStudy = dialog.indexString[i]
        dialog.file = dialog.folder + "/" + dialog.currentImportingStudy
        dialog.importingPlugin_multiple = pluginManager.pluginForStudyImport(dialog.file)
        if (!dialog.importingPlugin_multiple) {
            console.log("Error plugin for study import")
            dialog.errors += "study ID: " + dialog.currentImportingStudy + "\n"
            continueImport()
            return
        }
        const incomplete = dialog.importingPlugin_multiple.importStudyIncompleteness(dialog.file)
        if (incomplete !== "") {
            dialog.errors += "study ID: " + dialog.currentImportingStudy + " (" + incomplete + ")\n"
            continueImport()
            return
        }
        if (dialog.importingPlugin_multiple.checkImportStudyUnique(dialog.file)) {
            launchMultipleImport(true)
            return
        }
        multipleStudiesImportLoading.close()
        collisionDialog_multiImport.text = [qsTr("The study %1 is already present in the archive. ").arg(dialog.currentImportingStudy),
                                            qsTr("Do you want to overwrite the study?"), "",
                                            qsTr("Click 'Yes' to overwrite the study."),
                                            qsTr("Click 'Cancel' to skip this study."),
                                            qsTr("Click 'Add new' to import it as new study.")].join("\n")
        collisionDialog_multiImport.open()
    }

    function launchMultipleImport(overwrite) {
        const dialog = multiImportStudyDialog
        const plugin = dialog.importingPlugin_multiple
        plugin.studyImportComplete.connect(importComplete_multiple)
        if (!plugin.importStudy(dialog.file, overwrite)) {
            plugin.studyImportComplete.disconnect(importComplete_multiple)
            dialog.errors += "study ID: " + dialog.currentImportingStudy + "\n"
            continueImport()
        }
    }

    function importComplete_multiple(result) {
        const dialog = multiImportStudyDialog
        dialog.importingPlugin_multiple.studyImportComplete.disconnect(importComplete_multiple)
        dialog.importingPlugin_multiple = null
        if (!dialog.listCleared) {
            lastImport.clearImportedStudiesList()
            dialog.listCleared = true
        }
        if (result === -1)
            dialog.errors += "study ID: " + dialog.currentImportingStudy + "\n"
        else
            lastImport.addImportedStudiesList(result)
        continueImport()
    }

    function continueImport() {
        const dialog = multiImportStudyDialog
        dialog.currentImportingIndex++
        if (dialog.currentImportingIndex < dialog.indexString.length) {
            importNext()
            return
        }
        studyFilter.refresh()
        multipleStudiesImportLoading.closeProgressDialog()
        if (dialog.errors === "") {
            multipleImportCompleted.icon = ovtGS.iconInformation
            multipleImportCompleted.text = qsTr("Multiple import successfully completed!")
        } else {
            multipleImportCompleted.icon = ovtGS.iconCritical
            multipleImportCompleted.text = qsTr("Multiple import completed with error!\n\nErrors occurred when importing following studies:")
                                           + "\n" + dialog.errors
        }
        multipleImportCompleted.open()
        resetMultiple()
        lastImport.removeFilter()
        lastImport.applyFilter()
    }

    function resetMultiple() {
        const dialog = multiImportStudyDialog
        dialog.indexString = []
        dialog.currentImportingIndex = 0
        dialog.currentImportingStudy = ""
        dialog.errors = ""
        dialog.file = ""
        dialog.extensions = []
        dialog.importingPlugin_multiple = null
        dialog.listCleared = false
    }

    // The dialogs ---------------------------------------------------------------------------------------

    StudyDialogHost {
        id: importStudyDialog
        objectName: "importStudyDialog"
        property var importingPlugin: null
        property string file: ""
        source_: imports.folderDialogSource
        title: qsTr("Select File")
        onChosen: (url) => imports.singleChosen(url)
        onCanceled: console.log("study import canceled")
    }

    StudyDialogHost {
        id: multiImportStudyDialog
        objectName: "multiImportStudyDialog"
        property string folder: ""
        property string file: ""
        property var extensions: []
        property var importingPlugin_multiple: null
        property var indexString: []
        property int currentImportingIndex: 0
        property string currentImportingStudy: ""
        property string errors: ""
        // The previous last import goes at the run's first result.
        property bool listCleared: false
        source_: imports.folderDialogSource
        title: qsTr("Select folder from which you want to import studies")
        onChosen: (url) => imports.multipleChosen(url)
    }

    OVTDialogWithProgressBar {
        id: studyImportLoading
        objectName: "studyImportLoading"
        displayedText: qsTr("Importing study ...")
    }

    OVTDialogWithProgressBar {
        id: multipleStudiesImportLoading
        objectName: "multipleStudiesImportLoading"
        indeterminateProgressBar: false
    }

    OVTDialog {
        id: errorImportingStudy
        objectName: "errorImportingStudy"
        parent: overlayOVTDialog
        icon: ovtGS.iconCritical
        readonly property string generalText: qsTr("An error occurred while opening the study!")
        title: qsTr("Error")
        text: generalText
    }

    OVTDialog {
        id: collisionDialog
        objectName: "collisionDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo | ovtGS.buttonAddNew
        title: qsTr("Study already present")
        text: [qsTr("The study is already present in the archive. "), qsTr("Do you want to overwrite the study?"), "",
               qsTr("Click 'OK' to overwrite the study."), qsTr("Click 'Cancel' to abort the study import."),
               qsTr("Click 'Add new' to import it as new study.")].join("\n")
        onYes: imports.launchImport(true)
        onAddnew: imports.launchImport(false)
        onNo: importStudyDialog.importingPlugin = null
    }

    OVTDialog {
        id: collisionDialog_multiImport
        objectName: "collisionDialog_multiImport"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo | ovtGS.buttonAddNew
        title: qsTr("Study already present")
        onYes: {
            multipleStudiesImportLoading.open()
            imports.launchMultipleImport(true)
        }
        onAddnew: {
            multipleStudiesImportLoading.open()
            imports.launchMultipleImport(false)
        }
        onNo: {
            console.log("Study import skipped")
            multipleStudiesImportLoading.open()
            imports.continueImport()
        }
    }

    OVTDialog {
        id: singleImportCompleted
        objectName: "singleImportCompleted"
        parent: overlayOVTDialog
        icon: ovtGS.iconInformation
        title: qsTr("Done")
        text: qsTr("Import successfully completed!")
    }

    OVTDialog {
        id: multipleImportCompleted
        objectName: "multipleImportCompleted"
        parent: overlayOVTDialog
        title: qsTr("Done")
    }

    OVTDialog {
        id: multipleImportEmptyFolderError
        objectName: "multipleImportEmptyFolderError"
        parent: overlayOVTDialog
        icon: ovtGS.iconCritical
        title: qsTr("Error")
        text: qsTr("Unable to import studies from selected folder!")
    }
}
