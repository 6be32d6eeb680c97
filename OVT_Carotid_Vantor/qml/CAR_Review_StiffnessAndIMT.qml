import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0
import "CAR_Review_StiffnessAndIMT_Logic.js" as Logic

// The review of one stored stiffness-and-IMT document: the diameter and IMT charts with their editing,
// the recorded clip with the stored regions and calibration lines over each frame, the tags and the data
// panel. Every edit goes into the document object at once and the document recomputes its values; the
// archive copy changes only on save.
Rectangle {
    id: carotidReview
    objectName: "carotidReview"

    property OVTCarotidDocumentStiffnessAndIMT currentDocument: OVTCarotidDocumentStiffnessAndIMT {}
    property var currentStudy: null
    property string title: qsTr("Stiffness and IMT - Review")
    readonly property bool hasValidData: currentDocument ? currentDocument.hasValidData() : false
    property bool dopplerEnabled: false
    readonly property var player: videoSection.player
    property bool bLoadedDocument: false

    // Working copies of the document's series: the charts edit these, never the document's own.
    readonly property GraphValues instantDiameterData: GraphValues {}
    readonly property GraphValues imtData: GraphValues {}
    readonly property GraphValues velocityPosData: GraphValues {}
    readonly property GraphValues velocityNegData: GraphValues {}
    readonly property GraphValues velocityMaxData: GraphValues {}
    readonly property GraphValues velocityMinData: GraphValues {}
    readonly property GraphValues velocityEdData: GraphValues {}
    // Heart-cycle records [t0, t1, t2, valid].
    property var pulses: []
    // The document's own lists, only read.
    property var diameterRects: null
    property var dopplerRects: null
    property var diameterCalibrationLines: null
    property var dopplerX_CalibrationLines: null
    property var dopplerY_CalibrationLines: null
    // What a clip time gains to read them: 0 for lists that start with the clip, at the document's
    // start time; the start time for lists stored whole from the recording's start.
    property real frameListsOffset: 0
    property real calibrationValue: 0
    property real calibrationValueDopplerX: 0
    property real calibrationValueDopplerY: 0

    // Display lists of the valid cycles.
    property var visualizedPulseIntervals: []
    property var visualizedIntervalsIndices: []
    property var visualizedMinMax: []

    property bool noValidHeartCycles: false
    property bool fewValidHeartCycles: false
    property bool noValidImtValues: false
    property bool fewValidImtValues: false

    property alias modified_notes: notesEditor.modified_notes
    property alias modified_tags: tagsManager.modified_tags
    property alias modified_pressure: dataPanel.modified_pressure
    property bool modified_meanDiameterGraph: false
    property bool modified_imtGraph: false
    readonly property bool modifiedDocument: modified_notes || modified_tags || modified_pressure
                                             || modified_meanDiameterGraph || modified_imtGraph

    // The document operation the next CSV or TSV file is written by.
    property var exportFunction: null
    // Reports started and not yet complete: each completion is told once, to its own export.
    property int pendingReports: 0
    property url reportUrl
    property bool reportPending: false
    // The last central-pressure request gathered, with what the completion popup gave.
    property var solverRequest: null

    property bool editAction: false
    property bool eyeAction: false
    property int nTagSaved: 0

    // The overlay items, stored by the video section's work area as each is completed.
    property alias guiDiameterRoi: videoSection.guiDiameterRoi
    property alias guiDopplerRoi: videoSection.guiDopplerRoi
    property alias guiDiameterCalibrationLine: videoSection.guiDiameterCalibrationLine
    property alias guiDopplerXCalibrationLine: videoSection.guiDopplerXCalibrationLine
    property alias guiDopplerYCalibrationLine: videoSection.guiDopplerYCalibrationLine

    // The panels' parts the review's own steps use.
    readonly property alias diameterGraph: chartsSide.diameterGraph
    readonly property alias imtGraph: chartsSide.imtGraph
    readonly property alias bloodPressureSettingsArea: dataPanel.bloodPressureSettingsArea

    readonly property color lineColor: "#666666"
    readonly property color dataLabelColor: "#AAA"
    readonly property int infoPointWidth: 18
    readonly property CAR_GlobalStyle carGS: CAR_GlobalStyle {}
    // Shared with the hosted popups.
    readonly property color colorOn: ovtGS.menuItemColorOn
    readonly property color colorOff: ovtGS.menuItemColorOff
    readonly property bool showDopplerInstResults: settingsManager.getConfigSettingValue("SHOW_DOPPLER_INST_RESULTS") === true
    readonly property bool vozididezEnabled: settingsManager.getConfigSettingValue("ENABLE_VOZIDIDEZ") === true
    readonly property bool calibrationError: !isValidNumber(calibrationValue)
                                             || (dopplerEnabled && (!isValidNumber(calibrationValueDopplerX)
                                                                    || !isValidNumber(calibrationValueDopplerY)))
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    // The top bar's buttons, the command bar's, the video section, then the data panel's icons with the
    // blood pressure editor among them.
    property var focusGroups: [].concat(topBar.focusGroups, chartsSide.focusGroups, [videoSection], dataPanel.focusGroups)

    signal docDeleted(var docId)

    color: "#0d0d0d"
    state: "default"
    states: [
        State { name: "default" },
        State { name: "enlarged" }
    ]

    function isValidNumber(value) {
        return Logic.isValidNumber(value, instantDiameterData)
    }

    // ---- Loading ----

    function loadFromDocument(doc) {
        instantDiameterData.copyFrom(doc.instantDiameter)
        imtData.copyFrom(doc.imt)
        velocityPosData.copyFrom(doc.velocityPositive)
        velocityNegData.copyFrom(doc.velocityNegative)
        velocityMaxData.copyFrom(doc.velocityMax)
        velocityMinData.copyFrom(doc.velocityMin)
        velocityEdData.copyFrom(doc.velocityEd)
        dopplerEnabled = doc.dopplerEnabled
        diameterRects = doc.roisDiameter
        dopplerRects = doc.roisDoppler
        diameterCalibrationLines = doc.calibrationLines
        dopplerX_CalibrationLines = doc.dopplerX_CalibrationLines
        dopplerY_CalibrationLines = doc.dopplerY_CalibrationLines
        frameListsOffset = doc.startTime - doc.frameListsStartTime()
        pulses = doc.pulses
        calibrationValue = doc.calibrationValue
        calibrationValueDopplerX = doc.calibrationValueDopplerX
        calibrationValueDopplerY = doc.calibrationValueDopplerY
        const cuts = doc.imtEditing.slice()
        for (let i = 0; i < cuts.length; ++i)
            imtGraph.deleteInterval([cuts[i][0], cuts[i][1]])
        for (let j = 0; j < pulses.length; ++j) {
            const record = pulses[j]
            if (record.length >= 4 && !record[3])
                instantDiameterData.deleteIntervalOpenRight(record[0], spanEnd(record))
        }
    }

    function loadOnce() {
        if (bLoadedDocument)
            return
        loadFromDocument(currentDocument)
        bLoadedDocument = true
        resetModifications()
    }

    function pageReady() {
        loadOnce()
    }

    function saveToDocument(doc) {
        doc.pulses = pulses
        doc.imtEditing = imtGraph.getAppliedHistory()
    }

    function updateValues() {
        saveToDocument(currentDocument)
        currentDocument.computeImplicitValues()
        currentDocument.computeResults()
    }

    // Stores the document and, when they changed, its tags; false (with a log line) when nothing was
    // stored, so that the caller keeps the edits marked unsaved.
    function saveDocument(doc) {
        if (!authenticationManager.canWriteArchives()) {
            console.log("CAR_Review_StiffnessAndIMT: the operator may not write archives; not saved")
            return false
        }
        if (!(doc.id > 0)) {
            console.log("orphan documents cannot be saved")
            return false
        }
        if (!doc.save()) {
            console.log("CAR_Review_StiffnessAndIMT: the document", doc.id, "was not saved")
            return false
        }
        if (modified_tags)
            tagsManager.saveAssociation(doc.id)
        return true
    }

    function flashCharts() {
        chartsSide.flash()
    }

    // The Save of the top bar and of the unsaved-changes question; only what was stored counts as saved.
    function saveEdits() {
        updateValues()
        if (!saveDocument(currentDocument)) {
            saveFailedDialog.open()
            return false
        }
        flashCharts()
        resetModifications()
        return true
    }

    // ---- Exports ----

    function makeExport_fromReviewDocument() {
        const base = currentDocument.getIdDate()
        const choice = exportDocPopup.popup
        if (choice._pdf) {
            pdfDialog.filename = base
            pdfDialog.nameFilters = ["(*.pdf)"]
            pdfDialog.open()
            return
        }
        const doc = currentDocument
        const data = choice._data
        const tsv = choice._tsv
        if (tsv)
            exportFunction = data ? (url => doc.exportDataTsv(url)) : (url => doc.exportResultsTsv(url))
        else
            exportFunction = data ? (url => doc.exportDataCsv(url)) : (url => doc.exportResultsCsv(url))
        const dialog = tsv ? tsvDialog : csvDialog
        dialog.filename = base + (data ? "_data" : "_results")
        dialog.nameFilters = [tsv ? "(*.tsv)" : "(*.csv)"]
        dialog.open()
    }

    function showExportResult(ok) {
        exportResultDialog.icon = ok ? ovtGS.iconInformation : ovtGS.iconCritical
        exportResultDialog.text = ok ? qsTr("Export successfully completed!") : qsTr("An error occurred during export!")
        exportResultDialog.open()
    }

    function exportToFile(fileUrl) {
        const progress = exportProgressDialog.open()
        saveToDocument(currentDocument)
        const ok = exportFunction ? exportFunction(fileUrl) : false
        progress.closeProgressDialog()
        if (!ok)
            console.log("Error exporting to file:", fileUrl)
        showExportResult(ok)
    }

    // The report prints in the background while the progress dialog fades in, from the next turn of
    // the event loop: a dialog opened and closed in the same turn stays on screen and takes every click.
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
        saveToDocument(currentDocument)
        ++pendingReports
        const started = currentDocument.exportReportAsync(reportUrl)
        console.log("Export launched", started)
        // A report refused before its printing has told its failure already.
        if (!started && pendingReports > 0) {
            --pendingReports
            exportProgressDialog.make().closeProgressDialog()
            showExportResult(false)
        }
    }

    function exportComplete(result, fileUrl) {
        exportProgressDialog.make().closeProgressDialog()
        if (result)
            console.log("Document exported to PDF:", fileUrl)
        else
            console.log("Error exporting to PDF:", fileUrl)
        showExportResult(result)
    }

    // ---- Central-pressure request ----

    // Whole years from `birthdate` to `referenceDate`; -1 when either is not a date.
    function calculateAge(birthdate, referenceDate) {
        return DateUtils.calculateAge(birthdate, referenceDate)
    }

    // The patient's age at the study's creation, the date the study's information shows it at: the
    // patient record may be years older than the study.
    function solverAge() {
        const patient = currentStudy ? currentStudy.patient : null
        return patient ? calculateAge(patient.birthdate, currentStudy.creation_date) : -1
    }

    // What the central-pressure service is sent, from the document's own stored diameter series; with
    // `complete` false when a value the service cannot do without is missing, or when the systolic
    // pressure is not above the diastolic one.
    function solverInputs() {
        const wave = Logic.diameterWave(currentDocument.instantDiameter, currentDocument.startTime,
                                        currentDocument.endTime)
        const sex = Logic.sexCode(currentStudy ? currentStudy.patient : null)
        const inputs = { sbp: Math.round(currentDocument.systolicPressure),
                         dbp: Math.round(currentDocument.diastolicPressure), map: -1, age: solverAge(), sex: sex,
                         height: -1, width: -1, diameterWave: wave.values, tDiameterWave: wave.times, calibration: 2,
                         bpLocation: 1 }
        inputs.complete = inputs.sbp !== 0 && inputs.dbp !== 0 && inputs.sbp > inputs.dbp && inputs.sex !== 0
                          && inputs.age !== -1
        return inputs
    }

    // The results popup sends what it is given when it has opened.
    function openSolverResults(inputs) {
        const resultsPopup = resultsPopupHost.make()
        resultsPopup.sbp = inputs.sbp
        resultsPopup.dbp = inputs.dbp
        resultsPopup.map = inputs.map
        resultsPopup.age = inputs.age
        resultsPopup.sex = inputs.sex
        resultsPopup.diameterHeight = inputs.height
        resultsPopup.diameterWidth = inputs.width
        resultsPopup.diameterWave = inputs.diameterWave
        resultsPopup.tDiameterWave = inputs.tDiameterWave
        resultsPopup.calibration = inputs.calibration
        resultsPopup.bpLocation = inputs.bpLocation
        resultsPopup.open()
    }

    // The completion popup first when an input is missing or the pressures are reversed, else the
    // results at once.
    function requestSolver() {
        const inputs = solverInputs()
        solverRequest = inputs
        // Both made at the first request, whichever opens first.
        const completion = dataCompletePopup.make()
        resultsPopupHost.make()
        if (inputs.complete) {
            openSolverResults(inputs)
            return
        }
        completion.newSbpValue = inputs.sbp
        completion.newDbpValue = inputs.dbp
        const patient = currentStudy ? currentStudy.patient : null
        if (patient && DateUtils.isValidDate(patient.birthdate))
            completion.birthdate = patient.birthdate
        completion.newAgeValue = solverAge()
        completion.newSexValue = inputs.sex
        completion.open()
    }

    function requestClose() {
        if (modifiedDocument)
            unsavedChangesDialog.open()
        else
            reviewPopup.close()
    }

    function resetModifications() {
        modified_notes = false
        modified_tags = false
        modified_pressure = false
        modified_meanDiameterGraph = false
        modified_imtGraph = false
    }

    // A cycle's span ends at the next foot; the incomplete last one (peak = end) at the analysed end.
    function spanEnd(record) {
        return Logic.spanEnd(record, currentDocument.endTime)
    }

    function rebuildDisplayLists() {
        const lists = Logic.displayLists(pulses, currentDocument.endTime)
        visualizedPulseIntervals = lists.intervals
        visualizedIntervalsIndices = lists.indices
        visualizedMinMax = lists.minMax
        updateError()
    }

    function updateError() {
        const n = Logic.validCycleCount(pulses)
        const s = imtData.fps > 0
                ? imtData.countValidData(currentDocument.startTime, currentDocument.endTime) / imtData.fps : 0
        noValidHeartCycles = n <= 0
        fewValidHeartCycles = n > 0 && n < 3
        noValidImtValues = s <= 0
        fewValidImtValues = s > 0 && s < 3
    }

    onPulsesChanged: rebuildDisplayLists()

    // ---- Chart editing ----

    // The position of the first cycle, valid or not, whose span holds `t`; -1 for none.
    function cycleAt(t) {
        return Logic.cycleAt(pulses, t, currentDocument.endTime)
    }

    function setCycleValid(index, valid) {
        const copy = Logic.withCycleValid(pulses, index, valid)
        const record = copy[index]
        pulses = copy
        if (valid) {
            instantDiameterData.restoreIntervalOpenRight(record[0], spanEnd(record))
        } else {
            instantDiameterData.deleteIntervalOpenRight(record[0], spanEnd(record))
            diameterGraph.hoverInterval = -1
        }
        updateValues()
        diameterGraph.update()
    }

    function toggleCycleAt(t) {
        const index = cycleAt(t)
        if (index < 0)
            return
        setCycleValid(index, !pulses[index][3])
    }

    function invalidateHoveredCycle() {
        const index = Logic.validCyclePosition(pulses, diameterGraph.hoverInterval)
        if (index >= 0)
            setCycleValid(index, false)
        else
            diameterGraph.update()
    }

    function restoreGraphs() {
        imtGraph.restore()
        pulses = Logic.allCyclesValid(pulses)
        instantDiameterData.copyFrom(currentDocument.instantDiameter)
        updateValues()
    }

    function toggleCut() {
        eyeAction = false
        editAction = !editAction
        if (editAction)
            focusManager.pushGroups([chartsSide.cycleArea, imtGraph, chartsSide.cutButton], carotidReview)
        else
            focusManager.popGroups()
    }

    function toggleCursor() {
        editAction = false
        eyeAction = !eyeAction
        if (eyeAction)
            focusManager.pushGroups([chartsSide.diameterTooltip, chartsSide.imtTooltip, chartsSide.cursorButton], carotidReview)
        else
            focusManager.popGroups()
    }

    // ---- Overlays of the shown frame ----

    function showRoi(roi, list, t) {
        if (!roi)
            return
        const entry = Logic.entryAt(list, t)
        roi.visible = entry !== null
        if (entry !== null) {
            roi.setRectExt(entry)
            roi.update()
        }
    }

    function showLine(line, list, t) {
        if (!line)
            return
        const entry = Logic.entryAt(list, t)
        line.visible = entry !== null
        if (entry !== null) {
            line.logicalLength = entry.logicalLength
            line.value = entry.value
            line.setFromPoints(entry.p0, entry.p1)
        }
    }

    // `time` runs from the clip's start.
    function drawOverlay(time) {
        if (!diameterRects) {
            if (guiDiameterRoi)
                guiDiameterRoi.reset()
            if (guiDopplerRoi)
                guiDopplerRoi.reset()
            return
        }
        const t = time + frameListsOffset
        showRoi(guiDiameterRoi, diameterRects, t)
        showLine(guiDiameterCalibrationLine, diameterCalibrationLines, t)
        if (dopplerEnabled) {
            showRoi(guiDopplerRoi, dopplerRects, t)
            showLine(guiDopplerXCalibrationLine, dopplerX_CalibrationLines, t)
            showLine(guiDopplerYCalibrationLine, dopplerY_CalibrationLines, t)
        }
    }

    // ---- Commands ----

    function showWarning(accent, message, content) {
        const warningMessage = warningMessageHost.make()
        warningMessage.accentColor = accent
        warningMessage.message = message
        warningMessage.content = content
        warningMessage.open()
    }

    function requestDeletion() {
        confirmDocumentDeletionFromReview.document = currentDocument
        confirmDocumentDeletionFromReview.study = currentStudy
        confirmDocumentDeletionFromReview.open()
        reviewPopup.docDeleted.connect(carotidReview.docDeleted)
    }

    function requestReAnalysis() {
        confirmDocumentReAnalize.plugin = CAR
        confirmDocumentReAnalize.document = currentDocument
        confirmDocumentReAnalize.study = currentStudy
        confirmDocumentReAnalize.videoFile = true
        confirmDocumentReAnalize.time = currentDocument.endTime
        confirmDocumentReAnalize.open()
    }

    function tabNavigation(event, forward) {
        if (!navigationOn)
            return
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
        event.accepted = true
    }

    Connections {
        target: carotidReview.currentDocument
        function onExportReportComplete(result) {
            if (carotidReview.pendingReports <= 0)
                return
            --carotidReview.pendingReports
            carotidReview.exportComplete(result, carotidReview.reportUrl)
        }
    }

    Connections {
        target: carotidReview.imtGraph
        function onEdited() {
            carotidReview.updateValues()
            carotidReview.updateError()
        }
    }

    Connections {
        target: carotidReview.currentDocument
        function onSystolicPressureChanged() { carotidReview.updateValues() }
        function onDiastolicPressureChanged() { carotidReview.updateValues() }
    }

    Connections {
        target: carotidReview.instantDiameterData
        function onUpdated() { carotidReview.modified_meanDiameterGraph = true }
    }

    Connections {
        target: carotidReview.imtData
        function onUpdated() { carotidReview.modified_imtGraph = true }
    }

    Connections {
        target: videoSection.player
        function onRealPositionChanged() {
            const player = videoSection.player
            if (player.realPosition >= 0)
                carotidReview.drawOverlay(player.realPosition - player.startAt)
        }
    }

    Component.onCompleted: {
        loadOnce()
        if (!hasValidData)
            invalidDataDialog.open()
    }

    // ---- Layout ----

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 30
        anchors.topMargin: 20

        CAR_Review_StiffnessAndIMT_TopBar {
            id: topBar
            objectName: "topBar"
            width: parent.width
            title: carotidReview.title
            lineColor: carotidReview.lineColor
            documentIdx: reviewPopup.currentDocumentIdx
            documentCount: reviewPopup.totalDocuments
            fromArchive: reviewPopup.bFromArchive
            tagCount: carotidReview.nTagSaved
            modified: carotidReview.modifiedDocument
            solverShown: carotidReview.vozididezEnabled
            canReadArchives: authenticationManager.canReadArchives()
            canWriteArchives: authenticationManager.canWriteArchives()
            onPreviousClicked: reviewPopup.previousPressed()
            onNextClicked: reviewPopup.nextPressed()
            onTagsClicked: tagsManager.open()
            onNotesClicked: notesEditor.open()
            onAppIconClicked: infoGlobal.open()
            onInfoClicked: infoMessageHost.open()
            onSolverClicked: carotidReview.requestSolver()
            onExportClicked: exportDocPopup.open()
            onDeleteClicked: carotidReview.requestDeletion()
            onSaveClicked: carotidReview.saveEdits()
            onReanalysisClicked: carotidReview.requestReAnalysis()
            onCloseClicked: carotidReview.requestClose()
        }

        Row {
            id: mainRow
            y: topBar.height
            width: parent.width
            height: parent.height - topBar.height
            spacing: ovtGS.topBarSpacing

            CAR_Review_StiffnessAndIMT_Charts {
                id: chartsSide
                objectName: "chartsSide"
                width: carotidReview.state === "enlarged" ? 350 : mainRow.width - rightSide.width - mainRow.spacing
                height: parent.height
                instantDiameterData: carotidReview.instantDiameterData
                imtData: carotidReview.imtData
                velocityPosData: carotidReview.velocityPosData
                velocityNegData: carotidReview.velocityNegData
                velocityMaxData: carotidReview.velocityMaxData
                velocityMinData: carotidReview.velocityMinData
                velocityEdData: carotidReview.velocityEdData
                pulses: carotidReview.pulses
                endTime: carotidReview.currentDocument.endTime
                pulseIntervals: carotidReview.visualizedPulseIntervals
                intervalIndices: carotidReview.visualizedIntervalsIndices
                minMax: carotidReview.visualizedMinMax
                maxDuration: carotidReview.currentDocument.maxDuration
                player: videoSection.player
                editAction: carotidReview.editAction
                eyeAction: carotidReview.eyeAction
                navigationOn: carotidReview.navigationOn
                showDopplerInstResults: carotidReview.showDopplerInstResults
                graphLabelsColor: carGS.graphLabelsColor
                lineColor: carotidReview.lineColor
                onCycleClicked: (t) => carotidReview.toggleCycleAt(t)
                onHoveredCycleChosen: carotidReview.invalidateHoveredCycle()
                onNavigate: (event, forward) => carotidReview.tabNavigation(event, forward)
                onCutClicked: carotidReview.toggleCut()
                onRestoreClicked: carotidReview.restoreGraphs()
                onCursorClicked: carotidReview.toggleCursor()
            }

            Column {
                id: rightSide
                objectName: "rightSide"
                width: carotidReview.state === "enlarged" ? mainRow.width - 350 - mainRow.spacing : 450
                height: parent.height

                CAR_Review_StiffnessAndIMT_Video {
                    id: videoSection
                    objectName: "videoSection"
                    width: parent.width
                    height: parent.height - tagsStrip.height - dataPanel.height
                    document: carotidReview.currentDocument
                    carStyle: carGS
                    enlarged: carotidReview.state === "enlarged"
                    navigationOn: carotidReview.navigationOn
                    focusOwner: carotidReview
                    onWorkAreaReady: carotidReview.pageReady()
                    onEnlargeClicked: carotidReview.state = carotidReview.state === "enlarged" ? "default" : "enlarged"
                    onNavigate: (event, forward) => carotidReview.tabNavigation(event, forward)
                }

                Item {
                    id: tagsStrip
                    objectName: "tagsStrip"
                    width: parent.width
                    height: 40

                    TagsOSD {
                        id: tagsOSD
                        objectName: "tagsOSD"
                        anchors.fill: parent
                        verticalMode: false
                        tagLimit: true
                        tagMaxWidth: 100
                        model: tagsManager.selectedTags
                    }
                }

                CAR_Review_StiffnessAndIMT_DataPanel {
                    id: dataPanel
                    objectName: "dataPanel"
                    width: parent.width
                    height: carotidReview.state === "enlarged" ? 0 : 330
                    currentDocument: carotidReview.currentDocument
                    lineColor: carotidReview.lineColor
                    dataLabelColor: carotidReview.dataLabelColor
                    infoPointWidth: carotidReview.infoPointWidth
                    nullCheck: carotidReview.instantDiameterData
                    dopplerEnabled: carotidReview.dopplerEnabled
                    noValidHeartCycles: carotidReview.noValidHeartCycles
                    fewValidHeartCycles: carotidReview.fewValidHeartCycles
                    noValidImtValues: carotidReview.noValidImtValues
                    fewValidImtValues: carotidReview.fewValidImtValues
                    calibrationError: carotidReview.calibrationError
                    calibrationValue: carotidReview.calibrationValue
                    calibrationValueDopplerX: carotidReview.calibrationValueDopplerX
                    calibrationValueDopplerY: carotidReview.calibrationValueDopplerY
                    onWarning: (accent, message, content) => carotidReview.showWarning(accent, message, content)
                }
            }
        }
    }

    // ---- Popups ----
    // Those most openings never show are made at their first use (PopupOnUse, which keeps the popup's
    // id and stands for it: `popup` is the popup once made); the tags and notes hold the document's
    // state and are made with the view.

    TagsArea {
        id: tagsManager
        objectName: "tagsManager"
        docId: carotidReview.currentDocument.id
        documentType: carotidReview.currentDocument.getDocumentType()
        onModelUpdated: tagsOSD.model = selectedTags
    }

    NotesEditor {
        id: notesEditor
        objectName: "notesEditor"
        document: carotidReview.currentDocument
    }

    InfoGlobal {
        id: infoGlobal
        objectName: "infoGlobal"
        plugin: CAR
        study: carotidReview.currentStudy
        document: carotidReview.currentDocument
    }

    PopupOnUse {
        id: infoMessageHost

        InfoMessage {
            objectName: "infoMessage"
            title: carotidReview.title
            infoModel: [
                { section: qsTr("CHARTS"),
                  content: qsTr("You can use the Cut function to remove diameter or IMT values that are considered outliers.") + " "
                           + qsTr("For the diameter, click the Cut button, and then click the heart cycle that you want to delete in the diameter chart.") + " "
                           + qsTr("For the IMT, click the Cut button, and then click the IMT chart and drag horizontally.") + "<br>"
                           + qsTr("Click Undo/Redo to undo/redo changes, click Restore to restore the original data.") + "<br><br>"
                           + qsTr("Click the Cursor button to enable a time cursor that is synchronised with the video clip.") },
                { section: qsTr("DATA PANEL"),
                  content: qsTr("Mean IMT [mm]: averaged value of the data in the IMT Chart.") + "<br>"
                           + qsTr("IMT Minimum/Maximum/Std Dev [mm]: Minimum/Maximum/Standard Deviation of the data in the IMT Chart.") + "<br><br>"
                           + qsTr("Mean diameter [mm]: averaged value of the data present in the Diameter chart.") + "<br>"
                           + qsTr("Systolic/Diastolic diameter [mm]: average value of the systolic/diastolic diameters present in the Diameter chart.") + "<br><br>"
                           + qsTr("Blood pressure [mmHg]: diastolic pressure and systolic pressure.") + "<br><br>"
                           + qsTr("Distension [mm]: stroke change in diameter.") + "<br>"
                           + qsTr("Compliance [10<sup>-6</sup>·m<sup>2</sup>·kPa<sup>-1</sup>]: absolute change in lumen area for a given pressure change.") + "<br>"
                           + qsTr("Distensibility [10<sup>-3</sup>· kPa<sup>-1</sup>]: relative change in lumen area during systole for a given pressure change.") + "<br>"
                           + qsTr("Carotid Stiffness [m·s<sup>-1</sup>]: stiffness value computed by Bramwell-Hill equation.") + "<br>"
                           + qsTr("Young’s modulus [kPa]: Young’s elastic modulus.") }
            ]
        }
    }

    PopupOnUse {
        id: warningMessageHost

        WarningMessagePopup {
            objectName: "warningMessage"
        }
    }

    OVTDialog {
        id: invalidDataDialog
        objectName: "invalidDataDialog"
        icon: ovtGS.iconCritical
        title: qsTr("Invalid Data")
        text: qsTr("This document does not contain valid data. It may be corrupted or it may be created with a more recent version of the software")
        onOk: reviewPopup.close()
    }

    PopupOnUse {
        id: exportDocPopup

        ExportDocumentsPopup {
            objectName: "exportDocPopup"
            onMakeExport: carotidReview.makeExport_fromReviewDocument()
        }
    }

    FileSaveDialog {
        id: csvDialog
        objectName: "csvDialog"
        title: qsTr("Export as CSV file")
        onAccepted: carotidReview.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: tsvDialog
        objectName: "tsvDialog"
        title: qsTr("Export as TSV file")
        onAccepted: carotidReview.exportToFile(fileUrl)
    }

    FileSaveDialog {
        id: pdfDialog
        objectName: "pdfDialog"
        title: qsTr("Export as PDF file")
        onAccepted: carotidReview.exportPdf(fileUrl)
    }

    PopupOnUse {
        id: exportProgressDialog

        OVTDialogWithProgressBar {
            objectName: "exportProgressDialog"
            displayedText: qsTr("Exporting document...")
            indeterminateProgressBar: true
            canBeAborted: false

            onOpened: {
                if (carotidReview.reportPending)
                    carotidReview.startReport()
            }
        }
    }

    OVTDialog {
        id: exportResultDialog
        objectName: "exportResultDialog"
        title: qsTr("Done")
    }

    PopupOnUse {
        id: dataCompletePopup

        VozIdidezDataCompletePopup {
            objectName: "dataCompletePopup"
            referenceDate: carotidReview.currentStudy ? carotidReview.currentStudy.creation_date : undefined
            onDataCompleted: {
                const request = carotidReview.solverRequest
                request.sbp = newSbpValue
                request.dbp = newDbpValue
                request.sex = newSexValue
                request.age = newAgeValue
                carotidReview.solverRequest = request
                carotidReview.openSolverResults(request)
            }
        }
    }

    PopupOnUse {
        id: resultsPopupHost

        VozIdidezPopup {
            objectName: "resultsPopup"
        }
    }

    OVTDialog {
        id: unsavedChangesDialog
        objectName: "unsavedChangesDialog"
        icon: ovtGS.iconWarning
        title: qsTr("Attention")
        text: qsTr("Do you want to save the changes made to the document?")
        standardButtons: ovtGS.buttonDiscard | ovtGS.buttonNo | ovtGS.buttonSave
        onDiscard: {
            carotidReview.resetModifications()
            reviewPopup.close()
        }
        onSave: {
            if (carotidReview.saveEdits())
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
}
