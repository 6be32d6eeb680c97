import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nuvrel 1.0
import OVTCommon 1.0

// The wizard through which every examination starts: source, patient, protocols and institute on one
// summary page, then the plug-in creates the study and the analysis view is loaded. With `newStudy`
// false only a further source is chosen for a stored study.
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
    readonly property bool showFails: (startArea.containsMouse && !keyboardActive)
                                      || (startStudyButton.activeFocus && keyboardActive)
    property var focusGroups: newStudy
        ? [infoSummary, closeButton, summarySource, summaryPatient, summaryProtocol, summaryInstitute, startStudyButton]
        : [infoSummary, closeButton, summarySource, startStudyButton]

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

    // The patient step is made once in the background while the summary shows, and dropped: its
    // types, pictures and the list's first page are then loaded before the operator first opens it.
    // A timer, not the opening itself: the wizard's first frames go before it.
    Timer {
        id: patientStepWarmUp

        property var incubator: null

        interval: 250
        onTriggered: begin()

        function begin() {
            if (incubator)
                return
            // Hidden: a hidden table lays nothing out.
            incubator = patientSelector.incubateObject(null, { visible: false }, Qt.Asynchronous)
            if (incubator.status === Component.Ready)
                drop()
            else
                incubator.onStatusChanged = status => { if (status === Component.Ready) drop() }
        }

        function drop() {
            if (incubator.object)
                incubator.object.destroy()
        }

        // Before the step binds the shared patient list's sort, so that the dropped page's binding
        // never replaces the step's.
        function finish() {
            stop()
            if (incubator && incubator.status === Component.Loading)
                incubator.forceCompletion()
        }
    }

    onSourceTypeChanged: updateIsImageFile()
    onSourceFilenamesChanged: {
        sourceDefined = true
        updateIsImageFile()
    }

    function updateIsImageFile() {
        if (sourceType === "Video Grabber" || sourceType === "Probe" || !plugin || !plugin.currentStudyFile) {
            isImageFile = false
            return
        }
        const ext = String(plugin.currentStudyFile.ext || "").toLowerCase()
        isImageFile = ext !== "" && mainItem.supportedImageFileExts.split(" ").indexOf("*." + ext) >= 0
    }

    onEditingSourceChanged: {
        if (editingSource)
            return
        if (plugin)
            plugin.removeDicomFile()
        if (newStudy && dicom_data && dicom_data.PatientID && dicom_data.PatientFirstName)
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

    function sourceIcon() {
        switch (sourceType) {
        case "Video file": return "qrc:/OVT_Common/images/sourceVideo.png"
        case "Video files": return "qrc:/OVT_Common/images/sourceVideos.png"
        case "Image file": return "qrc:/OVT_Common/images/sourceImage.png"
        case "DICOM file": return "qrc:/OVT_Common/images/sourceDicom.png"
        case "DICOM files": return "qrc:/OVT_Common/images/sourceDicoms.png"
        case "Video Grabber": return "qrc:/OVT_Common/images/sourceGrabber.png"
        case "Probe": return "qrc:/OVT_Common/images/sourceProbe.png"
        default: return "qrc:/OVT_Common/images/noSource.png"
        }
    }

    // The texts under the source type: the live source's name, or the chosen files.
    function sourceEntries() {
        if (!sourceDefined || !sourceValid)
            return []
        if (onlineSource !== "")
            return [onlineSource]
        const entries = []
        for (let i = 0; i < sourceFilenames.length; ++i)
            entries.push(String(sourceFilenames[i]).replace(/^file:\/\/\//, ""))
        return entries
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
        if (sourceType === "Video Grabber" || sourceType === "Probe") {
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
        const files = []
        for (let i = 0; i < sourceFilenames.length; ++i)
            files.push(String(sourceFilenames[i]))
        if (!plugin.createStudy(study, files, newStudy, isImageFile, transcode, Qt.rect(0, 0, 0, 0))) {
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
        let properties
        if (live && liveDevice !== "") {
            properties = { grabberDevice: liveDevice, sourceOrigin: "PROBE", processingMode: "ANALYSIS_MODE" }
        } else if (live) {
            properties = { grabberDevice: grabDevice, sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE" }
        } else {
            const image = dicom_data ? dicom_data.single_image === true : isImageFile
            properties = { dicom_data: dicom_data, sourceOrigin: image ? "IMAGEFILE" : "VIDEOFILE",
                           processingMode: "ANALYSIS_MODE", sourceType: sourceType }
        }
        mainLoader.setSource(plugin.getPluginAnalysisQMLFile(), properties)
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

    // A file URL or a path, as a path.
    function localPath(file) {
        const text = String(file)
        return text.startsWith("file://") ? decodeURIComponent(text.substring(7)) : text
    }

    Connections {
        target: dicomManager
        function onInstanceReady(fileUrl, ready) {
            const w = studyCreationPopup
            // The download of an instance chosen earlier is not the one the wizard waits for.
            if (!w.dicomFileDownloading || w.localPath(fileUrl) !== w.localPath(w.dicomAwaitedFile))
                return
            const awaited = w.dicomAwaitedFile
            w.dicomFileDownloading = false
            w.dicomAwaitedFile = ""
            dicomDownloadingDialog.close()
            // Read once the file is there; a choice made before is resolved against the patient now.
            const isSource = w.sourceType === "DICOM file" && w.sourceFilenames.length === 1
                             && String(w.sourceFilenames[0]) === awaited
            // A source whose download failed is no source: the operator is told why and chooses again,
            // also when a start waited for it.
            if (!ready && isSource) {
                w.studyStarted = false
                w.sourceType = ""
                w.sourceFilenames = []
                // After the list: the wizard marks a source as defined on every change of its list.
                w.sourceDefined = false
                w.showDownloadFailure(dicomManager.downloadError)
                return
            }
            if (ready && isSource && !w.editingSource && w.readsDicomData()) {
                w.readDicomData(awaited)
                if (w.newStudy && !w.studyStarted && w.dicom_data && w.dicom_data.PatientID && w.dicom_data.PatientFirstName)
                    w.resolveDicomPatient()
            }
            if (w.studyStarted)
                w.startStudy()
        }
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

    Item {
        id: summary
        objectName: "summary"
        visible: false
        readonly property string title: qsTr("Study Review")

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: ovtGS.scTopHeight
                color: ovtGS.scTopColor
                radius: 10

                Rectangle {
                    visible: ovtGS.scTopLine
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ovtGS.scLineColor
                }

                Row {
                    anchors.centerIn: parent
                    spacing: 8

                    AppIcon {
                        width: 40
                        height: 40
                        plugin: studyCreationPopup.plugin
                    }

                    MultiLabel {
                        objectName: "summaryTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        index: 4
                        text: studyCreationPopup.newStudy ? qsTr("New Study") : qsTr("Add Analysis")
                    }

                    ButtonSet02_archive {
                        id: infoSummary
                        objectName: "infoSummary"
                        anchors.verticalCenter: parent.verticalCenter
                        width: ovtGS.archiveTopButtonDim
                        height: ovtGS.archiveTopButtonDim
                        radius: ovtGS.archiveTopButtonRadius
                        imageSource: "qrc:/OVT_Common/images/info.png"
                        tooltipText: qsTr("Info")
                        onClicked: infoSummaryMessage.open()
                    }
                }

                ButtonSet02_archive {
                    id: closeButton
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.rightMargin: ovtGS.scRightMargin
                    anchors.verticalCenter: parent.verticalCenter
                    width: ovtGS.archiveTopButtonDim
                    height: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: studyCreationPopup.close()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: ovtGS.scContentColor

                ColumnLayout {
                    anchors.fill: parent
                    anchors.topMargin: ovtGS.scTopMargin
                    anchors.bottomMargin: ovtGS.scBottomMargin
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    spacing: 0

                    StepRow {
                        wizard: studyCreationPopup
                        id: summarySource
                        objectName: "summarySource"
                        caption: qsTr("SOURCE")
                        iconSource: studyCreationPopup.sourceIcon()
                        firstRow: true
                        complete: studyCreationPopup.sourceValid
                        onActivated: studyCreationPopup.openSourceStep()

                        Row {
                            spacing: 8
                            Layout.fillWidth: true
                            MultiLabel {
                                index: 6
                                visible: !studyCreationPopup.sourceType
                                text: qsTr("... choose a source")
                            }
                            Text {
                                objectName: "sourceTypeText"
                                visible: !!studyCreationPopup.sourceType
                                text: studyCreationPopup.sourceType ? qsTr(studyCreationPopup.sourceType) : ""
                                font.bold: true
                                font.family: ovtGS.textNormalFontFamily
                                font.pixelSize: ovtGS.textNormalSize
                            }
                        }

                        Repeater {
                            objectName: "sourceEntries"
                            model: {
                                const entries = studyCreationPopup.sourceEntries()
                                return entries.length > 3 ? entries.slice(0, 3).concat(["... ..."]) : entries
                            }
                            delegate: TextNormalElided {
                                required property string modelData
                                Layout.fillWidth: true
                                Layout.preferredHeight: 16
                                text: modelData
                                textColorOn: "black"
                                tooltipEnabled: false
                                elide: Text.ElideLeft
                            }
                        }
                    }

                    StepRow {
                        wizard: studyCreationPopup
                        id: summaryPatient
                        objectName: "summaryPatient"
                        caption: "PATIENT"
                        iconSource: "qrc:/OVT_Common/images/patient.png"
                        complete: studyCreationPopup.patientValid
                        rowEnabled: studyCreationPopup.newStudy
                        onActivated: {
                            patientStepWarmUp.finish()
                            stack.push(patientSelector)
                        }

                        MultiLabel {
                            index: 6
                            visible: !studyCreationPopup.patientValid
                            text: qsTr("... choose a patient")
                        }
                        TextNormalElided {
                            objectName: "patientName"
                            visible: studyCreationPopup.patientValid
                            Layout.fillWidth: true
                            Layout.preferredHeight: 16
                            text: [patient.first_name, patient.middle_name, patient.last_name]
                                  .filter(t => t !== undefined && t !== null && t !== "").join(" ")
                            textColorOn: "black"
                            tooltipEnabled: false
                        }
                        Row {
                            visible: studyCreationPopup.patientValid
                            spacing: 20
                            Text { text: qsTr("ID") + ": " + (patient.id_ovt || "") }
                            Text {
                                text: qsTr("SEX") + ": " + (patient.sex === "M" ? qsTr("Male") : (patient.sex === "F" ? qsTr("Female") : ""))
                            }
                            Text {
                                text: qsTr("BIRTH DATE") + ": " + (patient.birthdate && !isNaN(patient.birthdate.getTime())
                                      ? patient.birthdate.toLocaleDateString(Qt.locale(), Locale.LongFormat) : "-")
                            }
                        }
                    }

                    StepRow {
                        wizard: studyCreationPopup
                        id: summaryProtocol
                        objectName: "summaryProtocol"
                        caption: "PROTOCOLS"
                        iconSource: "qrc:/OVT_Common/images/protocol.png"
                        alwaysTicked: true
                        rowEnabled: studyCreationPopup.newStudy
                        onActivated: stack.push(protocolSelector)

                        ListView {
                            objectName: "protocolChips"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 30
                            orientation: ListView.Horizontal
                            interactive: false
                            clip: true
                            spacing: 5
                            snapMode: ListView.SnapToItem
                            model: studyCreationPopup.protocolsList
                            delegate: Flag {
                                required property var modelData
                                height: 30
                                style: ovtGS.protocolFlagStyle
                                text: modelData.name
                            }
                        }
                    }

                    StepRow {
                        wizard: studyCreationPopup
                        id: summaryInstitute
                        objectName: "summaryInstitute"
                        caption: "INSTITUTE"
                        iconSource: "qrc:/OVT_Common/images/institute.png"
                        complete: studyCreationPopup.instituteValid
                        rowEnabled: studyCreationPopup.newStudy
                        onActivated: stack.push(instituteSelector)

                        MultiLabel {
                            index: 6
                            visible: !studyCreationPopup.instituteValid
                            text: qsTr("... choose an institute")
                        }
                        TextNormalElided {
                            objectName: "instituteName"
                            visible: studyCreationPopup.instituteValid
                            Layout.fillWidth: true
                            Layout.preferredHeight: 16
                            text: institute.name || ""
                            textColorOn: "black"
                            tooltipEnabled: false
                        }
                    }

                    Item {
                        Layout.fillHeight: studyCreationPopup.sourceValid
                        Layout.fillWidth: true
                        Rectangle {
                            x: 39
                            width: 1
                            height: parent.height
                            color: "#dddddd"
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 70

                        Rectangle {
                            x: 39
                            width: 1
                            height: parent.height / 2
                            color: "#dddddd"
                        }

                        Rectangle {
                            x: 39
                            anchors.verticalCenter: parent.verticalCenter
                            width: startStudyButton.x - x
                            height: 1
                            color: "#dddddd"
                        }

                        Rectangle {
                            id: startStudyButton
                            objectName: "startStudyButton"
                            readonly property bool hoveredStart: startArea.containsMouse && !keyboardActive && goButton.enabled
                            readonly property bool focusedStart: activeFocus && keyboardActive
                            anchors.right: parent.right
                            width: 120
                            height: 70

                            color: "transparent"

                            Keys.onPressed: event => {
                                if (!studyCreationPopup.navigationOn)
                                    return
                                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                                    keyboardActive = true
                                    if (event.key === Qt.Key_Tab)
                                        focusManager.focusNextGroup()
                                    else
                                        focusManager.focusPreviousGroup()
                                    event.accepted = true
                                } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                                    keyboardActive = true
                                    if (studyCreationPopup.readyToGo)
                                        studyCreationPopup.startStudy()
                                    event.accepted = true
                                }
                            }

                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: 5
                                color: startStudyButton.hoveredStart || (startStudyButton.focusedStart && goButton.enabled)
                                       ? Qt.rgba(studyCreationPopup.colorOn.r, studyCreationPopup.colorOn.g, studyCreationPopup.colorOn.b, 0.1)
                                       : "#0c000000"
                                border.width: enableKeyboardNavigation && !enableAccessibility && startStudyButton.focusedStart ? 3 : 1
                                border.color: enableKeyboardNavigation && !enableAccessibility && startStudyButton.focusedStart
                                              ? ovtGS.focusOutlineColor
                                              : (startStudyButton.hoveredStart ? studyCreationPopup.colorOn : ovtGS.scLineColor)
                            }

                            ButtonSet02 {
                                id: goButton
                                objectName: "goButton"
                                anchors.centerIn: parent
                                width: 50
                                height: 50
                                enabled: studyCreationPopup.readyToGo
                                borderOn: false
                                imageSource: "qrc:/OVT_Common/images/go.png"
                                tooltipText: qsTr("Start the Study")
                                colorHovered: ovtGS.menuItemColorOn
                            }

                            MouseArea {
                                id: startArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: {
                                    keyboardActive = false
                                    if (studyCreationPopup.readyToGo)
                                        studyCreationPopup.startStudy()
                                }
                            }
                        }
                    }

                    Item {
                        Layout.fillHeight: !studyCreationPopup.sourceValid
                        Layout.fillWidth: true
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: ovtGS.scBottomHeight
                color: ovtGS.scBottomColor
                radius: 10

                RowLayout {
                    objectName: "studyDates"
                    visible: !studyCreationPopup.newStudy
                    anchors.fill: parent
                    anchors.leftMargin: ovtGS.scLeftMargin
                    anchors.rightMargin: ovtGS.scRightMargin

                    Repeater {
                        model: [
                            { caption: qsTr("CREATION DATE"), value: studyCreationPopup.dateBy(studyCreationPopup.study.creation_date, creator) },
                            { caption: qsTr("STUDY ID"), value: studyCreationPopup.study.id_ovt || "" },
                            { caption: qsTr("LAST MODIFIED"), value: studyCreationPopup.dateBy(studyCreationPopup.study.modification_date, lastModifier) }
                        ]
                        delegate: Column {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            Layout.alignment: index === 0 ? Qt.AlignLeft : (index === 1 ? Qt.AlignHCenter : Qt.AlignRight)
                            Text {
                                text: modelData.caption
                                font.family: "Helvetica"
                                font.pixelSize: 11
                                color: "#777"
                            }
                            Text {
                                text: modelData.value
                                font.family: "Helvetica"
                                font.pixelSize: 13
                                color: "#222"
                            }
                        }
                    }
                }
            }
        }
    }

    component StepRow: Rectangle {
        id: row
        required property var wizard
        property string caption
        property string iconSource
        property bool complete: false
        property bool firstRow: false
        property bool alwaysTicked: false
        property bool rowEnabled: true
        default property alias content: texts.data
        readonly property bool hoveredRow: rowArea.containsMouse && !keyboardActive && !row.wizard.stackBusy && rowEnabled
        readonly property bool focusedRow: activeFocus && keyboardActive
        signal activated()

        Layout.fillWidth: true
        Layout.preferredHeight: 90
        color: "transparent"
        activeFocusOnTab: false

        Keys.onPressed: event => {
            if (!row.wizard.navigationOn)
                return
            if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                keyboardActive = true
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else
                    focusManager.focusPreviousGroup()
                event.accepted = true
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                keyboardActive = true
                if (row.rowEnabled)
                    row.activated()
                event.accepted = true
            }
        }

        // The step mark fills its column.
        Item {
            anchors.left: parent.left
            width: 80
            height: parent.height

            SideCheck {
                objectName: "check"
                topL: !row.firstRow
                bottomL: true
                check: row.complete || row.alwaysTicked
                fail: !row.complete && !row.alwaysTicked && row.wizard.showFails
                // The steps of a stored study are shown, not chosen: their ticks are grey.
                trigger: !row.wizard.newStudy && !row.firstRow
            }
        }

        Rectangle {
            id: section
            anchors.fill: parent
            anchors.leftMargin: 85
            anchors.rightMargin: 5
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            visible: row.rowEnabled
            color: row.hoveredRow || row.focusedRow ? Qt.rgba(row.wizard.colorOn.r, row.wizard.colorOn.g,
                                                              row.wizard.colorOn.b, 0.1) : "#0c000000"
            border.width: enableKeyboardNavigation && !enableAccessibility && row.focusedRow ? 3 : 1
            border.color: enableKeyboardNavigation && !enableAccessibility && row.focusedRow
                          ? ovtGS.focusOutlineColor : (row.hoveredRow ? row.wizard.colorOn : ovtGS.scLineColor)
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 105
            anchors.rightMargin: 85
            spacing: 15

            ButtonSet02 {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                enabled: false
                borderOn: false
                tooltipEnabled: false
                imageSource: row.iconSource
                backLightDisabledColor: row.hoveredRow && !keyboardActive ? row.wizard.colorOn : "gray"
            }

            ColumnLayout {
                id: texts
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 2

                MultiLabel {
                    index: 5
                    text: row.caption
                }
            }
        }

        ButtonSet02 {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 80
            visible: row.rowEnabled
            enabled: false
            borderOn: false
            tooltipEnabled: false
            imageSource: "qrc:/OVT_Common/images/next.png"
            backLightDisabledColor: row.hoveredRow || row.focusedRow ? row.wizard.colorOn : "gray"
        }

        MouseArea {
            id: rowArea
            anchors.fill: parent
            hoverEnabled: true
            enabled: row.rowEnabled
            onClicked: {
                keyboardActive = false
                row.activated()
            }
        }
    }

    function dateBy(date, user) {
        if (!date)
            return ""
        return Qt.locale().toString(new Date(date), Locale.ShortFormat) + " " + qsTr("by") + " "
               + [user.first_name || "", user.last_name || ""].join(" ")
    }

    // The frame of the patient, institute and protocol steps: back, title, info and cancel.
    component StepFrame: Item {
        id: frame
        required property var wizard
        property string title
        property alias backButton: back
        property alias infoButton: info
        property alias cancelButton: cancel
        default property alias content: area.data
        signal infoRequested()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: ovtGS.scTopHeight
                color: ovtGS.scTopColor
                radius: 10

                Rectangle {
                    visible: ovtGS.scTopLine
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ovtGS.scLineColor
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10 + ovtGS.scLeftMargin
                    anchors.rightMargin: ovtGS.scRightMargin
                    spacing: 8

                    ButtonSet02_archive {
                        id: back
                        Layout.preferredWidth: ovtGS.archiveTopButtonDim
                        Layout.preferredHeight: ovtGS.archiveTopButtonDim
                        radius: ovtGS.archiveTopButtonRadius
                        imageSource: "qrc:/OVT_Common/images/previous.png"
                        tooltipText: qsTr("Back")
                        onClicked: frame.wizard.popStep()
                    }
                    Item { Layout.fillWidth: true }
                    AppIcon {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        plugin: frame.wizard.plugin
                    }
                    MultiLabel {
                        index: 4
                        text: frame.title
                    }
                    ButtonSet02_archive {
                        id: info
                        Layout.preferredWidth: ovtGS.archiveTopButtonDim
                        Layout.preferredHeight: ovtGS.archiveTopButtonDim
                        radius: ovtGS.archiveTopButtonRadius
                        imageSource: "qrc:/OVT_Common/images/info.png"
                        tooltipText: qsTr("Info")
                        onClicked: frame.infoRequested()
                    }
                    Item { Layout.fillWidth: true }
                    ButtonSet02_archive {
                        id: cancel
                        Layout.preferredWidth: ovtGS.archiveTopButtonDim
                        Layout.preferredHeight: ovtGS.archiveTopButtonDim
                        radius: ovtGS.archiveTopButtonRadius
                        imageSource: "qrc:/OVT_Common/images/cancel.png"
                        tooltipText: qsTr("Cancel")
                        onClicked: frame.wizard.close()
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: ovtGS.scContentColor

                Item {
                    id: area
                    anchors.fill: parent
                    anchors.topMargin: ovtGS.scTopMargin
                    anchors.bottomMargin: ovtGS.scBottomMargin
                    anchors.leftMargin: ovtGS.scLeftMargin
                    anchors.rightMargin: ovtGS.scRightMargin
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: ovtGS.scBottomHeight
                color: ovtGS.scBottomColor
                radius: 10
            }
        }
    }

    Component {
        id: patientSelector

        StepFrame {
            wizard: studyCreationPopup
            id: patientView
            objectName: "patientView"
            title: qsTr("Select the patient")
            backButton.objectName: "patientBackButton"
            infoButton.objectName: "infoPatientSelector"
            cancelButton.objectName: "patientCancelButton"
            property var focusGroups: [backButton, infoButton, cancelButton, patientsTable.table, patientAddButton]
            onInfoRequested: patientInfo.open()

            function select(id) {
                study.patient_id = id
                stack.pop()
            }

            PatientsTable {
                id: patientsTable
                objectName: "patientsTable"
                anchors.fill: parent
                focus: true
                onDoubleClicked: row => patientView.select(model.get(row).id)
            }

            AddButton {
                id: patientAddButton
                objectName: "patientAddButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 20
                tooltipText: qsTr("Add New Patient")
                onClicked: {
                    patientModule.moduleSource = "PatientModule.qml"
                    patientModule.add()
                }
            }

            // Its form is loaded at the first add: most visits of the step only choose a patient.
            ModuleManager {
                id: patientModule
                objectName: "patientModule"
                onSaveEvent: {
                    close()
                    patientFilter.refresh()
                    patientsTable.headerView.sortColumn = patientsTable.columnRoles.length - 1
                    patientsTable.headerView.sortOrder = Qt.DescendingOrder
                    patientsTable.table.selectRow(0)
                }
            }

            WarningMessagePopup {
                id: patientInfo
                accentColor: ovtGS.menuItemColorOn
                info: true
                message: "INFO"
                content: qsTr("Select a patient in the table and go back.") + "<br>"
                         + qsTr("If you want to create a new patient, click the Add New Patient button.")
            }
        }
    }

    Component {
        id: instituteSelector

        StepFrame {
            wizard: studyCreationPopup
            id: instituteView
            objectName: "instituteView"
            title: qsTr("Select the institute")
            backButton.objectName: "instituteBackButton"
            infoButton.objectName: "infoInstituteSelector"
            cancelButton.objectName: "instituteCancelButton"
            property var focusGroups: [backButton, infoButton, cancelButton, institutesTable.table, instituteAddButton]
            onInfoRequested: instituteInfo.open()

            function select(id) {
                study.institute_id = id
                stack.pop()
            }

            InstitutesTable {
                id: institutesTable
                objectName: "institutesTable"
                anchors.fill: parent
                focus: true
                onDoubleClicked: row => instituteView.select(model.get(row).id)
            }

            AddButton {
                id: instituteAddButton
                objectName: "instituteAddButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 20
                tooltipText: qsTr("Add New Institute")
                onClicked: {
                    instituteModule.moduleSource = "InstituteModule.qml"
                    instituteModule.add()
                }
            }

            // Its form is loaded at the first add, as the patient step's.
            ModuleManager {
                id: instituteModule
                objectName: "instituteModule"
                onSaveEvent: {
                    close()
                    institutesTable.model.refresh()
                    institutesTable.headerView.sortColumn = institutesTable.columnRoles.length - 1
                    institutesTable.headerView.sortOrder = Qt.DescendingOrder
                    institutesTable.table.selectRow(0)
                }
            }

            WarningMessagePopup {
                id: instituteInfo
                accentColor: ovtGS.menuItemColorOn
                info: true
                message: "INFO"
                content: qsTr("Select an institute in the table and go back.") + "<br>"
                         + qsTr("If you want to create a new institute, click the Add New Institute button.")
            }
        }
    }

    Component {
        id: protocolSelector

        StepFrame {
            wizard: studyCreationPopup
            id: protocolsView
            objectName: "protocolsView"
            title: qsTr("Select protocols")
            backButton.objectName: "protocolBackButton"
            infoButton.objectName: "infoProtocolSelector"
            cancelButton.objectName: "protocolCancelButton"
            property var focusGroups: [backButton, infoButton, cancelButton].concat(pManager.focusGroups)
            onInfoRequested: protocolInfo.open()

            ProtocolManager {
                id: pManager
                objectName: "pManager"
                anchors.fill: parent
                newStudyProtocols: studyCreationPopup.protocolsList
                studyID: study.id
                onVisibleChanged: if (visible) refresh()
                Component.onCompleted: refresh()
                onProtocolChanged: {
                    studyCreationPopup.protocolsList = studyCreationPopup.newStudy
                        ? newStudyProtocols : protocolsFilter.getAssociatedProtocols(study.id)
                }
            }

            WarningMessagePopup {
                id: protocolInfo
                accentColor: ovtGS.menuItemColorOn
                info: true
                message: "INFO"
                content: qsTr("Select one or more protocols in the table to be associated to the study, then go back.") + "<br>"
                         + qsTr("If you want to create a new protocol, click on the Add New Protocol button.")
            }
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
