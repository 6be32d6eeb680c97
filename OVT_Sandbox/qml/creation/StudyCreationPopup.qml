import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon 1.0
import "studyCreation.js" as Creation

// The wizard through which every examination starts: source, patient, protocols and institute on one
// summary page, then the plug-in creates the study and the analysis view is loaded. With `newStudy`
// false only a further source is chosen for a stored study. The summary page and the steps are panels
// of their own; the wizard holds the choices, the start and the dialogs.
Popup {
    id: studyCreationPopup
    objectName: "studyCreationPopup"

    property bool newStudy: true
    property bool fromAnalysis: false
    property var plugin: null
    property QtObject study: StudyEntity {}
    property var sourceType
    property var sourceFilenames: []
    property var dicom_data: null
    property bool dicomFileDownloading: false
    // The cache file of the chosen server instance whose download is awaited; only its end ends the wait.
    property string dicomAwaitedFile: ""
    property bool live: false
    property var grabDevice: null
    property string liveDevice: ""
    property bool transcode: settingsManager.getGeneralSettingValue("video_transcode_checked") === true

    property bool editingSource: false
    property bool sourceDefined: false
    property bool isImageFile: false
    property string onlineSource: ""
    property bool isSourceOnline: false
    property bool studyStarted: false
    property var protocolsList: []
    readonly property var lastInstitute: {
        const ids = settingsManager.retrieveLastInstitute()
        return ids && ids.length > 0 ? ids[0] : undefined
    }
    readonly property var loggedUserId: {
        const user = authenticationManager.getLoggedUser()
        return user ? user.id : -1
    }
    readonly property bool stackBusy: stack.busy
    readonly property bool isSummaryCurrentComp: stack.currentItem === summary
    property bool groupsPushed: false
    readonly property alias errorCreating: errorCreating
    property bool stepGroupsPushed: false

    readonly property bool sourceValid: (sourceFilenames && sourceFilenames.length > 0) || isSourceOnline
    readonly property bool patientValid: patient.id > 0
    readonly property bool instituteValid: institute.id > 0
    readonly property bool readyToGo: sourceValid && patientValid && instituteValid

    readonly property color colorOn: ovtGS.menuItemColorOn
    readonly property int cTopMargin: ovtGS.scTopMargin
    readonly property int cBottomMargin: ovtGS.scBottomMargin
    readonly property int cLeftMargin: ovtGS.scLeftMargin
    readonly property int cRightMargin: ovtGS.scRightMargin
    readonly property color cTopColor: ovtGS.scTopColor
    readonly property color cContentColor: ovtGS.scContentColor
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    // The red crosses of the missing steps: while the start is pointed at or focused.
    readonly property bool showFails: summary.showFails
    property var focusGroups: newStudy
        ? [summary.infoButton, summary.closeButton, summary.sourceRow, summary.patientRow, summary.protocolRow,
           summary.instituteRow, summary.startButton]
        : [summary.infoButton, summary.closeButton, summary.sourceRow, summary.startButton]

    signal creationCompleted()

    width: 920
    height: 600
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    enter: null
    exit: null

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: "#eaeaea"
        radius: 10
    }

    Patient {
        id: patient
    }

    Institute {
        id: institute
    }

    User {
        id: creator
    }

    User {
        id: lastModifier
    }

    function loadRecord(record, id) {
        if (id !== undefined && id !== null && id !== -1)
            record.load(id)
    }

    Connections {
        target: studyCreationPopup.study
        function onPatientIdChanged() { studyCreationPopup.loadRecord(patient, studyCreationPopup.study.patient_id) }
        function onInstituteIdChanged() { studyCreationPopup.loadRecord(institute, studyCreationPopup.study.institute_id) }
        function onCreatorIdChanged() { studyCreationPopup.loadRecord(creator, studyCreationPopup.study.creator_id) }
        function onLastModifierIdChanged() { studyCreationPopup.loadRecord(lastModifier, studyCreationPopup.study.last_modifier_id) }
    }

    Component.onCompleted: {
        patientFilter.conditions = []
        tagsFilter.conditions = []
        protocolsFilter.conditions = []
        if (newStudy) {
            study.creator_id = loggedUserId
            if (lastInstitute !== undefined)
                study.institute_id = lastInstitute
            protocolsList = settingsManager.getGeneralSettingValue("remember_last_used_protocol") === true
                ? settingsManager.retrieveLastProtocols() : []
        } else {
            protocolsList = protocolsFilter.getAssociatedProtocols(study.id)
        }
        loadRecord(patient, study.patient_id)
        loadRecord(institute, study.institute_id)
        loadRecord(creator, study.creator_id)
        loadRecord(lastModifier, study.last_modifier_id)
        updateIsImageFile()
    }

    // A start abandoned while waiting for a download is not run by a later one.
    onClosed: {
        studyStarted = false
        patientStepWarmUp.finish()
    }
    onOpened: if (newStudy) patientStepWarmUp.start()
    // A page still being made in the background when the wizard goes would be made in a gone context.
    Component.onDestruction: patientStepWarmUp.finish()

    // The patient step is made once ahead, so that its first visit is quick.
    StudyStepWarmUp {
        id: patientStepWarmUp
        step: patientSelector
    }

    onSourceTypeChanged: updateIsImageFile()
    onSourceFilenamesChanged: {
        sourceDefined = true
        updateIsImageFile()
    }

    function updateIsImageFile() {
        const file = plugin ? plugin.currentStudyFile : null
        isImageFile = !Creation.isLive(sourceType) && !!file
                      && Creation.isImageExtension(file.ext, mainItem.supportedImageFileExts)
    }

    onEditingSourceChanged: {
        if (editingSource)
            return
        if (plugin)
            plugin.removeDicomFile()
        if (newStudy && Creation.hasDicomPatient(dicom_data))
            resolveDicomPatient()
    }

    // The focus groups of the page on top, pushed while navigation is on and the wizard shows.
    onVisibleChanged: {
        if (!navigationOn && !groupsPushed)
            return
        if (visible) {
            focusManager.pushGroups(focusGroups, studyCreationPopup)
            groupsPushed = true
            if (!isSummaryCurrentComp && stack.currentItem) {
                focusManager.pushGroups(stack.currentItem.focusGroups, stack.currentItem)
                stepGroupsPushed = true
            }
        } else if (groupsPushed) {
            if (stepGroupsPushed) {
                focusManager.popGroups()
                stepGroupsPushed = false
            }
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    function stepArrived() {
        if (!navigationOn || !visible)
            return
        if (isSummaryCurrentComp) {
            if (stepGroupsPushed) {
                focusManager.popGroups()
                stepGroupsPushed = false
            }
        } else if (stack.currentItem && stack.currentItem.focusGroups) {
            if (stepGroupsPushed)
                focusManager.popGroups()
            focusManager.pushGroups(stack.currentItem.focusGroups, stack.currentItem)
            stepGroupsPushed = true
        }
    }

    // The texts under the source type: the live source's name, or the chosen files.
    function sourceEntries() {
        return Creation.sourceEntries(sourceDefined, sourceValid, onlineSource, sourceFilenames)
    }

    function popStep() {
        stack.pop()
    }

    function openSourceStep() {
        editingSource = true
        stack.push(sourceSelectorComponent, { parentWindow: studyCreationPopup,
                                              singleImageModality: plugin ? plugin.pluginSupportsImages() : false })
    }

    function errorText() {
        return qsTr("ERROR ") + plugin.studyCreationErrorNumber() + ": " + plugin.studyCreationErrorString()
    }

    function showError(text) {
        errorCreating.text = text
        errorCreating.open()
    }

    function startStudy() {
        if (dicomFileDownloading) {
            studyStarted = true
            dicomDownloadingDialog.init()
            dicomDownloadingDialog.open()
            return
        }
        studyStarted = false
        if (newStudy)
            study.plugin_uuid = plugin.getPluginUUID().toString()
        settingsManager.saveLastInstitute(study.institute_id)
        studyCreationDialog.init()
        studyCreationDialog.open()
        if (Creation.isLive(sourceType)) {
            onlineSource = sourceFilenames[0]
            sourceFilenames = []
            isSourceOnline = true
        }
        plugin.currentStudy = study
        if (sourceType === "Stored video file") {
            // A save that fails opens no analysis on a study the archive does not hold.
            if (!study.save(false)) {
                console.warn("The study could not be saved before its analysis")
                studyCreationDialog.closeProgressDialog()
                showError(qsTr("An error occurred while creating the study!"))
                return
            }
            creationComplete(true)
            return
        }
        plugin.studyCreateComplete.connect(creationComplete)
        plugin.studyProgress.connect(studyCreationDialog.setProgress)
        studyCreationDialog.onAbort.connect(plugin.processAborted)
        if (!plugin.createStudy(study, Creation.fileList(sourceFilenames), newStudy, isImageFile, transcode,
                                Qt.rect(0, 0, 0, 0))) {
            disconnectStart()
            studyCreationDialog.closeProgressDialog()
            showError(errorText())
            return
        }
        if (newStudy) {
            settingsManager.clearLastProtocols()
            const ids = []
            for (let i = 0; i < protocolsList.length; ++i) {
                ids.push(String(protocolsList[i].id))
                settingsManager.insertLastProtocol(protocolsList[i].id)
            }
            // A live study is stored later, when its recording begins: its links wait for its id.
            protocolsFilter.associateProtocolsOnceStored(study, ids)
        }
    }

    function disconnectStart() {
        plugin.studyCreateComplete.disconnect(creationComplete)
        plugin.studyProgress.disconnect(studyCreationDialog.setProgress)
        studyCreationDialog.onAbort.disconnect(plugin.processAborted)
    }

    function creationComplete(ok) {
        if (sourceType !== "Stored video file")
            disconnectStart()
        studyCreationDialog.closeProgressDialog()
        if (!ok) {
            showError(errorText())
            return
        }
        creationCompleted()
        plugin.currentStudy = study
        close()
        mainLoader.setSource(plugin.getPluginAnalysisQMLFile(),
                             Creation.analysisProperties(live, liveDevice, grabDevice, dicom_data, isImageFile, sourceType))
    }

    function readsDicomData() {
        return settingsManager.getGeneralSettingValue("use_dicom_patient_data") === true
            || settingsManager.getGeneralSettingValue("use_dicom_bmode_calibration") === true
            || settingsManager.getGeneralSettingValue("use_dicom_doppler_calibration") === true
    }

    // The DICOM information of a chosen file, when a DICOM setting asks for it.
    function readDicomData(url) {
        if (readsDicomData())
            dicom_data = plugin.preprocessFile(url)
    }

    function showDownloadFailure(reason) {
        showError(reason !== "" ? qsTr("The DICOM file could not be downloaded from the server: %1.").arg(reason)
                                : qsTr("The DICOM file could not be downloaded from the server."))
    }

    function awaitDicomFile(url) {
        dicomAwaitedFile = String(url)
        dicomFileDownloading = true
    }

    StudyDicomDownload {
        downloading: studyCreationPopup.dicomFileDownloading
        awaitedFile: studyCreationPopup.dicomAwaitedFile
        onEnded: (file, ready) => studyCreationPopup.dicomDownloadEnded(file, ready)
    }

    function dicomDownloadEnded(awaited, ready) {
        dicomFileDownloading = false
        dicomAwaitedFile = ""
        dicomDownloadingDialog.close()
        // Read once the file is there; a choice made before is resolved against the patient now.
        const isSource = sourceType === "DICOM file" && sourceFilenames.length === 1
                         && String(sourceFilenames[0]) === awaited
        // A source whose download failed is no source: the operator is told why and chooses again,
        // also when a start waited for it.
        if (!ready && isSource) {
            studyStarted = false
            sourceType = ""
            sourceFilenames = []
            // After the list: the wizard marks a source as defined on every change of its list.
            sourceDefined = false
            showDownloadFailure(dicomManager.downloadError)
            return
        }
        if (ready && isSource && !editingSource && readsDicomData()) {
            readDicomData(awaited)
            if (newStudy && !studyStarted && Creation.hasDicomPatient(dicom_data))
                resolveDicomPatient()
        }
        if (studyStarted)
            startStudy()
    }

    // The DICOM patient against the chosen one, or looked up in the archive when none is chosen.
    function resolveDicomPatient() {
        if (patientValid) {
            patientSelectionDialog.compareSelectedPatient(patient, dicom_data)
        } else {
            patientSelectionDialog.newPatientData = dicom_data
            patientSelectionDialog.isDicomPatientPresentInDatabase()
        }
    }

    contentItem: StackView {
        id: stack
        objectName: "stack"
        clip: true
        initialItem: summary
        onCurrentItemChanged: if (currentItem !== summary || depth === 1) studyCreationPopup.stepArrived()
    }

    StudySummary {
        id: summary
        objectName: "summary"
        visible: false
        plugin: studyCreationPopup.plugin
        newStudy: studyCreationPopup.newStudy
        study: studyCreationPopup.study
        sourceType: studyCreationPopup.sourceType
        sourceDefined: studyCreationPopup.sourceDefined
        sourceValid: studyCreationPopup.sourceValid
        onlineSource: studyCreationPopup.onlineSource
        sourceFilenames: studyCreationPopup.sourceFilenames
        patientRecord: patient
        patientValid: studyCreationPopup.patientValid
        instituteRecord: institute
        instituteValid: studyCreationPopup.instituteValid
        creatorRecord: creator
        lastModifierRecord: lastModifier
        protocolsList: studyCreationPopup.protocolsList
        readyToGo: studyCreationPopup.readyToGo
        busy: studyCreationPopup.stackBusy
        navigationOn: studyCreationPopup.navigationOn
        colorOn: studyCreationPopup.colorOn
        onInfoRequested: infoSummaryMessage.open()
        onCloseRequested: studyCreationPopup.close()
        onSourceRequested: studyCreationPopup.openSourceStep()
        onPatientRequested: {
            patientStepWarmUp.finish()
            stack.push(patientSelector)
        }
        onProtocolsRequested: stack.push(protocolSelector)
        onInstituteRequested: stack.push(instituteSelector)
        onStartRequested: studyCreationPopup.startStudy()
    }

    Component {
        id: patientSelector
        PatientStep {
            plugin: studyCreationPopup.plugin
            onBackRequested: studyCreationPopup.popStep()
            onCancelRequested: studyCreationPopup.close()
            onChosen: recordId => {
                studyCreationPopup.study.patient_id = recordId
                stack.pop()
            }
        }
    }

    Component {
        id: instituteSelector
        InstituteStep {
            plugin: studyCreationPopup.plugin
            onBackRequested: studyCreationPopup.popStep()
            onCancelRequested: studyCreationPopup.close()
            onChosen: recordId => {
                studyCreationPopup.study.institute_id = recordId
                stack.pop()
            }
        }
    }

    Component {
        id: protocolSelector
        ProtocolsStep {
            plugin: studyCreationPopup.plugin
            newStudy: studyCreationPopup.newStudy
            protocolsList: studyCreationPopup.protocolsList
            studyId: studyCreationPopup.study.id
            onBackRequested: studyCreationPopup.popStep()
            onCancelRequested: studyCreationPopup.close()
            onProtocolsEdited: protocols => studyCreationPopup.protocolsList = protocols
        }
    }

    Component {
        id: sourceSelectorComponent
        SourceSelector {}
    }

    WarningMessagePopup {
        id: infoSummaryMessage
        objectName: "infoSummaryMessage"
        accentColor: ovtGS.menuItemColorOn
        info: true
        message: "INFO"
        content: qsTr("Select the SOURCE of the analysis: video/image file or video capture device.") + "<br>"
                 + (studyCreationPopup.newStudy
                    ? qsTr("Select the PATIENT.") + "<br>"
                      + qsTr("Optionally select one or more PROTOCOLS to be associated to the study.") + "<br>"
                      + qsTr("Select the INSTITUTE.") + "<br><br>"
                      + qsTr("Then, you can create the new study and start the analysis.")
                    : "<br><br>" + qsTr("Then, you can start the analysis."))
    }

    OVTDialogWithProgressBar {
        id: studyCreationDialog
        objectName: "studyCreationDialog"
        displayedText: qsTr("Creating study ...")
        canBeAborted: (studyCreationPopup.transcode || studyCreationPopup.sourceType === "DICOM file"
                       || studyCreationPopup.sourceType === "DICOM files") && !studyCreationPopup.isImageFile
    }

    OVTDialogWithProgressBar {
        id: dicomDownloadingDialog
        objectName: "dicomDownloadingDialog"
        displayedText: qsTr("Downloading file ...")
        canBeAborted: false
    }

    OVTDialog {
        id: errorCreating
        objectName: "errorCreating"
        icon: ovtGS.iconCritical
        title: qsTr("Error")
        text: qsTr("An error occurred while creating the study!")
    }

    PatientSelection {
        id: patientSelectionDialog
        objectName: "patientSelectionDialog"
    }
}
