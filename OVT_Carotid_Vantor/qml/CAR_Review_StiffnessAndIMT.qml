import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0
import ROIs 1.0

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
    readonly property var player: playerMDK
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
    property alias modified_pressure: bloodPressureSettingsArea.modified_pressure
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

    property var guiDiameterRoi: null
    property var guiDopplerRoi: null
    property var guiDiameterCalibrationLine: null
    property var guiDopplerXCalibrationLine: null
    property var guiDopplerYCalibrationLine: null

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
    property bool videoSectionEntered: false

    property var focusGroups: [previousButton, nextButton, tagsButton, notesButton, appIcon, infoButton,
                               solverButton, exportButton, deleteButton, saveButton, reanalysisButton, closeButton,
                               cutButton, undoButton, redoButton, restoreButton, cursorButton, videoSection,
                               noValidImtIcon, fewValidImtIcon, bloodPressureSettingsArea, noValidCyclesIcon,
                               fewValidCyclesIcon, calibrationIcon]

    signal docDeleted(var docId)

    color: "#0d0d0d"
    state: "default"
    states: [
        State { name: "default" },
        State { name: "enlarged" }
    ]

    function isValidNumber(value) {
        return value !== undefined && value !== null && isFinite(value) && instantDiameterData.isValid(value)
    }

    // The value with its decimals, or a dash, a point and as many dashes as decimals.
    function valueText(value, decimals) {
        if (isValidNumber(value) && currentDocument.isValid(value))
            return Number(value).toFixed(decimals)
        return decimals > 0 ? "-." + "-".repeat(decimals) : "-"
    }

    function calibrationText(value, decimals) {
        return isValidNumber(value) && value !== 0 ? Number(value).toFixed(decimals) : "-.--"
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
        diameterFlash.opacity = 1
        diameterFade.restart()
        imtGraph.flash()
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
        if (exportDocPopup._pdf) {
            pdfDialog.filename = base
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
        exportProgressDialog.open()
        saveToDocument(currentDocument)
        const ok = exportFunction ? exportFunction(fileUrl) : false
        exportProgressDialog.closeProgressDialog()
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
            exportProgressDialog.closeProgressDialog()
            showExportResult(false)
        }
    }

    function exportComplete(result, fileUrl) {
        exportProgressDialog.closeProgressDialog()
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
        const series = currentDocument.instantDiameter
        const nullValue = series.nullValue()
        const wave = []
        const times = []
        const step = series.fps > 0 ? 1 / series.fps : 0
        for (let t = currentDocument.startTime; step > 0 && t < currentDocument.endTime; t += step) {
            const value = series.valueAt(t)
            if (value === nullValue)
                continue
            wave.push(value)
            times.push(Math.floor(t * 1000 + 0.5))
        }
        const patient = currentStudy ? currentStudy.patient : null
        const sex = patient ? (patient.sex === "M" ? 1 : (patient.sex === "F" ? 2 : 0)) : 0
        const inputs = { sbp: Math.round(currentDocument.systolicPressure),
                         dbp: Math.round(currentDocument.diastolicPressure), map: -1, age: solverAge(), sex: sex,
                         height: -1, width: -1, diameterWave: wave, tDiameterWave: times, calibration: 2,
                         bpLocation: 1 }
        inputs.complete = inputs.sbp !== 0 && inputs.dbp !== 0 && inputs.sbp > inputs.dbp && inputs.sex !== 0
                          && inputs.age !== -1
        return inputs
    }

    // The results popup sends what it is given when it has opened.
    function openSolverResults(inputs) {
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
        if (inputs.complete) {
            openSolverResults(inputs)
            return
        }
        dataCompletePopup.newSbpValue = inputs.sbp
        dataCompletePopup.newDbpValue = inputs.dbp
        const patient = currentStudy ? currentStudy.patient : null
        if (patient && DateUtils.isValidDate(patient.birthdate))
            dataCompletePopup.birthdate = patient.birthdate
        dataCompletePopup.newAgeValue = solverAge()
        dataCompletePopup.newSexValue = inputs.sex
        dataCompletePopup.open()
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
        return record[1] === record[2] ? currentDocument.endTime : record[2]
    }

    function rebuildDisplayLists() {
        const intervals = []
        const indices = []
        const minMax = []
        for (let i = 0; i < pulses.length; ++i) {
            const record = pulses[i]
            if (record.length !== 4 || !record[3])
                continue
            intervals.push([record[0], spanEnd(record)])
            indices.push(i)
            minMax.push(record[0], record[1])
        }
        visualizedPulseIntervals = intervals
        visualizedIntervalsIndices = indices
        visualizedMinMax = minMax
        updateError()
    }

    function updateError() {
        let n = 0
        for (let i = 0; i < pulses.length; ++i) {
            if (pulses[i].length >= 4 && pulses[i][3])
                ++n
        }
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
        for (let i = 0; i < pulses.length; ++i) {
            const record = pulses[i]
            if (record.length >= 4 && record[0] <= t && t < spanEnd(record))
                return i
        }
        return -1
    }

    function setCycleValid(index, valid) {
        const copy = pulses.slice()
        const record = copy[index].slice()
        record[3] = valid
        copy[index] = record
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

    // The valid cycle under `t`, counted among the valid ones; -1 for none.
    function validCycleCountAt(t) {
        let count = -1
        let found = -1
        for (let i = 0; i < pulses.length; ++i) {
            const record = pulses[i]
            if (record.length < 4 || !record[3])
                continue
            ++count
            if (record[0] <= t && t < spanEnd(record))
                found = count
        }
        return found
    }

    function invalidateHoveredCycle() {
        let count = -1
        for (let i = 0; i < pulses.length; ++i) {
            if (pulses[i].length < 4 || !pulses[i][3])
                continue
            if (++count === diameterGraph.hoverInterval) {
                setCycleValid(i, false)
                return
            }
        }
        diameterGraph.update()
    }

    function restoreGraphs() {
        imtGraph.restore()
        // A list read from the document is handed out as a copy: the flags change in a copy assigned back.
        const copy = pulses.slice()
        for (let i = 0; i < copy.length; ++i) {
            if (copy[i].length >= 4 && !copy[i][3]) {
                copy[i] = copy[i].slice()
                copy[i][3] = true
            }
        }
        pulses = copy
        instantDiameterData.copyFrom(currentDocument.instantDiameter)
        updateValues()
    }

    function toggleCut() {
        eyeAction = false
        editAction = !editAction
        if (editAction)
            focusManager.pushGroups([cycleArea, imtGraph, cutButton], carotidReview)
        else
            focusManager.popGroups()
    }

    function toggleCursor() {
        editAction = false
        eyeAction = !eyeAction
        if (eyeAction)
            focusManager.pushGroups([diameterTooltip, imtTooltip, cursorButton], carotidReview)
        else
            focusManager.popGroups()
    }

    // ---- Overlays of the shown frame ----

    function entryAt(list, t) {
        if (!list || t > list.actual_length())
            return null
        // Past the list's last slot at() answers 0, which is no entry (a live recording that lost frames).
        const frame = list.frameFromTime(t)
        if (frame < 0 || frame >= list.listSize())
            return null
        const entry = list.at(frame)
        return entry === undefined || entry === null || !list.isValid(entry) ? null : entry
    }

    function showRoi(roi, list, t) {
        if (!roi)
            return
        const entry = entryAt(list, t)
        roi.visible = entry !== null
        if (entry !== null) {
            roi.setRectExt(entry)
            roi.update()
        }
    }

    function showLine(line, list, t) {
        if (!line)
            return
        const entry = entryAt(list, t)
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
        target: imtGraph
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
        target: playerMDK
        function onRealPositionChanged() {
            if (playerMDK.realPosition >= 0)
                carotidReview.drawOverlay(playerMDK.realPosition - playerMDK.startAt)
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
                color: lineColor
            }

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.topBarSpacing

                ButtonSet02 {
                    id: previousButton
                    objectName: "previousButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Previous document")
                    enabled: reviewPopup.currentDocumentIdx > 0
                    onClicked: reviewPopup.previousPressed()
                }

                ButtonSet02 {
                    id: nextButton
                    objectName: "nextButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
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

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                ButtonSet02 {
                    id: tagsButton
                    objectName: "tagsButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/tag.png"
                    tooltipText: qsTr("Tags management")
                    viewBadge: carotidReview.nTagSaved > 0
                    badgeValue: String(carotidReview.nTagSaved)
                    onClicked: tagsManager.open()
                }

                ButtonSet02 {
                    id: notesButton
                    objectName: "notesButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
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
                    text: carotidReview.title
                    font.family: ovtGS.textTitle1FontFamily
                    font.pixelSize: ovtGS.textTitle1Size
                    font.bold: ovtGS.textTitle1Bold
                    color: ovtGS.textTitle1Color
                }

                ButtonSet02 {
                    id: infoButton
                    objectName: "infoButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    tooltipEnabled: false
                    onClicked: infoMessage.open()
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.topBarSpacing

                ButtonSet02 {
                    id: solverButton
                    objectName: "solverButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    visible: carotidReview.vozididezEnabled
                    imageSource: "qrc:/OVT_Common/images/vozididez.png"
                    tooltipText: qsTr("Run VOZIdidez")
                    onClicked: carotidReview.requestSolver()
                }

                ButtonSet02 {
                    id: exportButton
                    objectName: "exportButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/export-document.png"
                    tooltipText: qsTr("Export ..")
                    enabled: authenticationManager.canReadArchives()
                    onClicked: exportDocPopup.open()
                }

                ButtonSet02 {
                    id: deleteButton
                    objectName: "deleteButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/trash.png"
                    tooltipText: qsTr("Delete the document")
                    enabled: authenticationManager.canWriteArchives()
                    onClicked: carotidReview.requestDeletion()
                }

                ButtonSet02 {
                    id: saveButton
                    objectName: "saveButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save the document")
                    enabled: carotidReview.modifiedDocument && authenticationManager.canWriteArchives()
                    viewBadge: carotidReview.modifiedDocument
                    badgeValue: "*"
                    badgeColor: "red"
                    badgeTextSize: 16
                    onClicked: {
                        forceActiveFocus()
                        carotidReview.saveEdits()
                    }
                }

                ButtonSet02 {
                    id: reanalysisButton
                    objectName: "reanalysisButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/reanalysis.png"
                    tooltipText: qsTr("Re-analyze the document")
                    enabled: reviewPopup.bFromArchive && authenticationManager.canWriteArchives()
                    onClicked: carotidReview.requestReAnalysis()
                }

                ButtonSet02 {
                    id: closeButton
                    objectName: "closeButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/close.png"
                    tooltipText: qsTr("Close")
                    onClicked: carotidReview.requestClose()
                }
            }
        }

        Row {
            id: mainRow
            y: topBar.height
            width: parent.width
            height: parent.height - topBar.height
            spacing: ovtGS.topBarSpacing

            // ---- Charts' side ----
            Item {
                id: chartsSide
                objectName: "chartsSide"
                width: carotidReview.state === "enlarged" ? 350 : mainRow.width - rightSide.width - mainRow.spacing
                height: parent.height

                Column {
                    anchors.fill: parent

                    Rectangle {
                        id: diameterPanel
                        objectName: "diameterPanel"
                        width: parent.width
                        height: (parent.height - commandBar.height) / 2
                        color: "transparent"
                        border.width: 2
                        border.color: keyboardActive && (diameterTooltip.activeFocus || cycleArea.activeFocus)
                                      ? ovtGS.focusOutlineColor
                                      : (carotidReview.editAction && !keyboardActive ? "red" : ovtGS.menuItemColorOff)

                        GraphItem {
                            id: diameterGraph
                            objectName: "diameterGraph"
                            anchors.fill: parent
                            anchors.margins: 8
                            clip: true
                            values: carotidReview.instantDiameterData
                            visualize: GraphItem.ScrollingVisualize
                            scaling: GraphItem.ComputedOnVisibleScaling
                            interval: carotidReview.currentDocument.maxDuration
                            color: "white"
                            valueLabelsColor: carGS.graphLabelsColor
                            timedIntervals: carotidReview.visualizedPulseIntervals
                            intervalIndices: carotidReview.visualizedIntervalsIndices
                            drawIntervals: carotidReview.editAction
                            intervalsLabels: false
                            drawIntervalsBoundaries: true
                            intervalEvenColor: "#998888"
                            intervalOddColor: "#888899"
                            intervalBoundaryColor: "black"

                            GraphPoints {
                                objectName: "diameterPoints"
                                anchors.fill: parent
                                values: carotidReview.visualizedMinMax
                                evenPointColor: "blue"
                                oddPointColor: "red"
                                pointRadius: 3
                            }

                            MouseArea {
                                id: cycleArea
                                objectName: "cycleArea"
                                anchors.fill: parent
                                enabled: carotidReview.editAction
                                hoverEnabled: true
                                onPositionChanged: (mouse) => {
                                    diameterGraph.hoverInterval = carotidReview.validCycleCountAt(diameterGraph.pxToTime(mouse.x))
                                    diameterGraph.update()
                                }
                                onExited: {
                                    diameterGraph.hoverInterval = -1
                                    diameterGraph.update()
                                }
                                onClicked: (mouse) => {
                                    keyboardActive = false
                                    carotidReview.toggleCycleAt(diameterGraph.pxToTime(mouse.x))
                                }
                                Keys.onPressed: (event) => {
                                    if (!carotidReview.navigationOn)
                                        return
                                    if (event.key === Qt.Key_Tab) {
                                        carotidReview.tabNavigation(event, true)
                                    } else if (event.key === Qt.Key_Backtab) {
                                        carotidReview.tabNavigation(event, false)
                                    } else if (event.key === Qt.Key_Left) {
                                        if (diameterGraph.hoverInterval > -1)
                                            diameterGraph.hoverInterval -= 1
                                        diameterGraph.update()
                                        event.accepted = true
                                    } else if (event.key === Qt.Key_Right) {
                                        if (diameterGraph.hoverInterval < carotidReview.pulses.length)
                                            diameterGraph.hoverInterval += 1
                                        diameterGraph.update()
                                        event.accepted = true
                                    } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                               || event.key === Qt.Key_Return) {
                                        carotidReview.invalidateHoveredCycle()
                                        event.accepted = true
                                    } else if (event.key === Qt.Key_Escape) {
                                        event.accepted = true
                                    }
                                }
                            }

                            GraphTooltip {
                                id: diameterTooltip
                                objectName: "diameterTooltip"
                                anchors.fill: parent
                                targetPlayer: playerMDK
                                enabled: carotidReview.eyeAction && !carotidReview.editAction
                                visible: enabled
                                verticalBarColor: "yellow"
                                playerPointColor: "#A0FFFF00"
                                playerLabelColor: "#A0FFFF00"
                                decimalDigits: 2
                            }
                        }

                        GraphTitle {
                            x: 2
                            y: 2
                            text: qsTr("Diameter [mm]")
                        }

                        Rectangle {
                            id: diameterFlash
                            objectName: "diameterFlash"
                            anchors.fill: diameterGraph
                            color: "#F0FFFFFF"
                            opacity: 0

                            TextNormal {
                                anchors.centerIn: parent
                                text: qsTr("SAVED")
                                font.pixelSize: ovtGS.savedSize
                                color: ovtGS.savedColor
                            }

                            NumberAnimation {
                                id: diameterFade
                                target: diameterFlash
                                property: "opacity"
                                to: 0
                                duration: 1000
                                easing.type: Easing.OutCubic
                            }
                        }
                    }

                    Item {
                        id: commandBar
                        objectName: "commandBar"
                        width: parent.width
                        height: 40

                        Rectangle {
                            width: parent.width
                            height: 1
                            color: lineColor
                        }

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: lineColor
                        }

                        Row {
                            x: 5
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 5

                            ButtonSet02 {
                                id: cutButton
                                objectName: "cutButton"
                                width: ovtGS.topBarButtonDim
                                height: ovtGS.topBarButtonDim
                                imageSource: "qrc:/OVT_Common/images/cut.png"
                                tooltipText: qsTr("Cut")
                                invertMask: carotidReview.editAction
                                onClicked: carotidReview.toggleCut()
                            }

                            ButtonSet02 {
                                id: undoButton
                                objectName: "undoButton"
                                width: ovtGS.topBarButtonDim
                                height: ovtGS.topBarButtonDim
                                imageSource: "qrc:/OVT_Common/images/undo.png"
                                tooltipText: qsTr("Undo")
                                enabled: imtGraph.canUndo
                                onClicked: imtGraph.undo()
                            }

                            ButtonSet02 {
                                id: redoButton
                                objectName: "redoButton"
                                width: ovtGS.topBarButtonDim
                                height: ovtGS.topBarButtonDim
                                imageSource: "qrc:/OVT_Common/images/redo.png"
                                tooltipText: qsTr("Redo")
                                enabled: imtGraph.canRedo
                                onClicked: imtGraph.redo()
                            }

                            ButtonSet02 {
                                id: restoreButton
                                objectName: "restoreButton"
                                width: ovtGS.topBarButtonDim
                                height: ovtGS.topBarButtonDim
                                imageSource: "qrc:/OVT_Common/images/restore.png"
                                tooltipText: qsTr("Restore")
                                onClicked: carotidReview.restoreGraphs()
                            }

                            ButtonSet02 {
                                id: cursorButton
                                objectName: "cursorButton"
                                width: ovtGS.topBarButtonDim
                                height: ovtGS.topBarButtonDim
                                imageSource: "qrc:/OVT_Common/images/cursor.png"
                                tooltipText: qsTr("Cursor")
                                invertMask: carotidReview.eyeAction
                                onClicked: carotidReview.toggleCursor()
                            }
                        }
                    }

                    Rectangle {
                        id: imtPanel
                        objectName: "imtPanel"
                        width: parent.width
                        height: (parent.height - commandBar.height) / 2
                        color: "transparent"
                        border.width: 2
                        border.color: keyboardActive && (imtTooltip.activeFocus || imtGraph.activeFocus)
                                      ? ovtGS.focusOutlineColor
                                      : (carotidReview.editAction && !keyboardActive ? "red" : ovtGS.menuItemColorOff)

                        EditableGraphItem {
                            id: imtGraph
                            objectName: "imtGraph"
                            anchors.fill: parent
                            anchors.margins: 8
                            values: carotidReview.imtData
                            visualize: GraphItem.ScrollingVisualize
                            scaling: GraphItem.ComputedOnVisibleScaling
                            interval: carotidReview.currentDocument.maxDuration
                            color: "white"
                            valueLabelsColor: carGS.graphLabelsColor
                            editingEnabled: carotidReview.editAction
                            selectionColor: Qt.rgba(1, 0, 0, 0.2)

                            GraphTooltip {
                                id: imtTooltip
                                objectName: "imtTooltip"
                                anchors.fill: parent
                                targetPlayer: playerMDK
                                enabled: carotidReview.eyeAction && !carotidReview.editAction
                                visible: enabled
                                verticalBarColor: "yellow"
                                playerPointColor: "#A0FFFF00"
                                playerLabelColor: "#A0FFFF00"
                                decimalDigits: 3
                            }
                        }

                        GraphTitle {
                            x: 2
                            y: 2
                            text: qsTr("IMT [mm]")
                        }
                    }
                }

                Rectangle {
                    id: dopplerInstBox
                    objectName: "dopplerInstBox"
                    width: 200
                    height: 100
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    color: "#A0000000"
                    visible: carotidReview.showDopplerInstResults

                    readonly property real time: playerMDK.realPosition - playerMDK.startAt

                    Column {
                        anchors.fill: parent
                        anchors.margins: 4

                        Repeater {
                            model: [
                                { label: qsTr("Mean Pos"), series: carotidReview.velocityPosData },
                                { label: qsTr("Mean Neg"), series: carotidReview.velocityNegData },
                                { label: qsTr("Max"), series: carotidReview.velocityMaxData },
                                { label: qsTr("Min"), series: carotidReview.velocityMinData },
                                { label: qsTr("Min Pos"), series: carotidReview.velocityEdData }
                            ]

                            TextButton1 {
                                required property var modelData
                                width: parent.width
                                height: 18
                                label: modelData.label
                                unit_measure: "[cm/sec]"
                                split: true
                                borderWidth: 0
                                tooltipEnabled: false
                                readonly property real sample: modelData.series.valueAt(dopplerInstBox.time)
                                text: carotidReview.isValidNumber(sample) ? sample.toFixed(2) : "---"
                            }
                        }
                    }
                }
            }

            // ---- Right side ----
            Column {
                id: rightSide
                objectName: "rightSide"
                width: carotidReview.state === "enlarged" ? mainRow.width - 350 - mainRow.spacing : 450
                height: parent.height

                Rectangle {
                    id: videoSection
                    objectName: "videoSection"
                    width: parent.width
                    height: parent.height - tagsStrip.height - dataPanel.height
                    color: "transparent"
                    border.width: keyboardActive && enableKeyboardNavigation && activeFocus ? 3 : 1
                    border.color: keyboardActive && enableKeyboardNavigation && activeFocus ? ovtGS.focusOutlineColor
                                                                                           : "transparent"
                    readonly property bool hovered: videoHover.hovered

                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Tab) {
                            carotidReview.tabNavigation(event, true)
                        } else if (event.key === Qt.Key_Backtab) {
                            carotidReview.tabNavigation(event, false)
                        } else if (carotidReview.navigationOn && (event.key === Qt.Key_Space
                                   || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)) {
                            if (!carotidReview.videoSectionEntered) {
                                carotidReview.videoSectionEntered = true
                                focusManager.pushGroups([enlargeButton].concat(playerMDK.focusGroups), carotidReview)
                            }
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape && carotidReview.videoSectionEntered) {
                            carotidReview.videoSectionEntered = false
                            focusManager.popGroups()
                            event.accepted = true
                        }
                    }

                    HoverHandler {
                        id: videoHover
                    }

                    MediaPanel {
                        id: mediaPanel
                        objectName: "mediaPanel"
                        anchors.fill: parent
                        anchors.margins: 2
                        clip: true

                        property AbstractROI aROI_rectangleVP_doppler: null
                    }

                    PlayerMdk {
                        id: playerMDK
                        objectName: "playerMDK"
                        anchors.fill: mediaPanel
                        plugin: CAR
                        zoomable: true
                        mouseAreaEnabled: true
                        source: carotidReview.currentDocument.fileUrl().toString()
                        startAt: carotidReview.currentDocument.startTime
                        maxDuration: Math.min(carotidReview.currentDocument.maxDuration,
                                              carotidReview.currentDocument.endTime
                                              - carotidReview.currentDocument.startTime)
                        videoAreaLoader.sourceComponent: workAreaComponent
                        onRightClicked: previewMenu.popup()
                        onEndOfVideoChanged: {
                            if (endOfVideo)
                                restartPlayer()
                        }
                    }

                    ButtonSet02 {
                        id: enlargeButton
                        objectName: "enlargeButton"
                        width: 30
                        height: 30
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 5
                        visible: videoSection.hovered || videoSection.activeFocus || activeFocus
                        imageSource: carotidReview.state === "enlarged" ? "qrc:/OVT_Common/images/reduce.png"
                                                                        : "qrc:/OVT_Common/images/enlarge.png"
                        tooltipText: carotidReview.state === "enlarged" ? qsTr("Reduce") : qsTr("Enlarge")
                        onClicked: carotidReview.state = carotidReview.state === "enlarged" ? "default" : "enlarged"
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        visible: !(keyboardActive && videoSection.activeFocus)
                        color: ovtGS.menuItemColorOff
                    }

                    AutoSizingMenu {
                        id: previewMenu
                        objectName: "previewMenu"
                        Action {
                            text: qsTr("Set this image as preview")
                            onTriggered: {
                                // A document without its archive row would be inserted as a new one.
                                const doc = carotidReview.currentDocument
                                if (!(doc.id > 0)) {
                                    console.log("orphan documents cannot be saved")
                                    return
                                }
                                // The picture alone: the edits not saved stay so, and Discard drops them.
                                if (!doc.savePicture(CAR, playerMDK.getImagePreview()))
                                    console.log("the preview of the document", doc.id, "was not saved")
                            }
                        }
                    }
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

                Rectangle {
                    id: dataPanel
                    objectName: "dataPanel"
                    width: parent.width
                    height: carotidReview.state === "enlarged" ? 0 : 330
                    visible: height > 0
                    clip: true
                    color: "#0b0b0b"

                    // Two columns of 210 and 240 px 20 px apart would not fit the 450 px of the side: the
                    // left one and the gap give way, so that nothing of the right one is cut off.
                    Row {
                        anchors.fill: parent
                        anchors.topMargin: 5
                        spacing: 10

                        // Left column: IMT, diameter and Doppler velocities.
                        Column {
                            width: Math.min(210, dataPanel.width - 240 - parent.spacing)
                            spacing: 2

                            SectionHeader {
                                objectName: "imtHeader"
                                text: qsTr("IMT [mm]")
                                value: carotidReview.valueText(carotidReview.currentDocument.meanImt, 3)

                                WarningIcon {
                                    id: noValidImtIcon
                                    objectName: "noValidImtIcon"
                                    accent: "red"
                                    visible: carotidReview.noValidImtValues
                                    onClicked: carotidReview.showWarning("red", qsTr("ATTENTION: no valid IMT values."),
                                        qsTr("Mean, minimum, maximum and std dev IMT are not computed."))
                                }
                                WarningIcon {
                                    id: fewValidImtIcon
                                    objectName: "fewValidImtIcon"
                                    accent: "yellow"
                                    visible: carotidReview.fewValidImtValues
                                    onClicked: carotidReview.showWarning("yellow", qsTr("ATTENTION: few valid IMT values."),
                                        qsTr("The quality of the IMT analysis may be poor."))
                                }
                            }
                            DataRow { objectName: "minImtRow"; label: qsTr("Min"); text: carotidReview.valueText(carotidReview.currentDocument.minImt, 3) }
                            DataRow { objectName: "maxImtRow"; label: qsTr("Max"); text: carotidReview.valueText(carotidReview.currentDocument.maxImt, 3) }
                            DataRow { objectName: "stdImtRow"; label: qsTr("Std dev"); text: carotidReview.valueText(carotidReview.currentDocument.stdImt, 3) }
                            Separator {}
                            SectionHeader {
                                objectName: "diameterHeader"
                                text: qsTr("Diameter [mm]")
                                value: carotidReview.valueText(carotidReview.currentDocument.meanDiameter, 2)
                            }
                            DataRow { objectName: "systolicDiameterRow"; label: qsTr("Systolic"); text: carotidReview.valueText(carotidReview.currentDocument.meanSystolicDiameter, 2) }
                            DataRow { objectName: "diastolicDiameterRow"; label: qsTr("Diastolic"); text: carotidReview.valueText(carotidReview.currentDocument.meanDiastolicDiameter, 2) }
                            Column {
                                id: dopplerSection
                                objectName: "dopplerSection"
                                width: parent.width
                                spacing: 2
                                visible: carotidReview.dopplerEnabled
                                Separator {}
                                SectionHeader { text: qsTr("Doppler Velocity [cm/sec]") }
                                DataRow { objectName: "meanPosVelRow"; label: qsTr("Mean Pos"); text: carotidReview.valueText(carotidReview.currentDocument.meanPosVel, 2) }
                                DataRow { objectName: "meanNegVelRow"; label: qsTr("Mean Neg"); text: carotidReview.valueText(carotidReview.currentDocument.meanNegVel, 2) }
                                DataRow { objectName: "maxVelRow"; label: qsTr("Max"); text: carotidReview.valueText(carotidReview.currentDocument.maxVel, 2) }
                                DataRow { objectName: "minVelRow"; label: qsTr("Min"); text: carotidReview.valueText(carotidReview.currentDocument.minVel, 2) }
                                DataRow { objectName: "edVelRow"; label: qsTr("Min Pos"); text: carotidReview.valueText(carotidReview.currentDocument.edVel, 2) }
                            }
                        }

                        // Right column: blood pressure, elastic parameters and calibrations.
                        Column {
                            width: 240
                            spacing: 2

                            CAR_Review_StiffnessAndIMT_BloodPressure {
                                id: bloodPressureSettingsArea
                                objectName: "bloodPressureSettingsArea"
                                width: 240
                                onNotLogicalPressureClicked: carotidReview.showWarning("yellow",
                                    qsTr("ATTENTION: Diastolic pressure is greater than systolic pressure"), "")
                                onNotValidPressureClicked: carotidReview.showWarning("red",
                                    qsTr("ATTENTION: Blood pressure is not set."), qsTr("Stiffness parameters are not computed."))
                            }
                            Separator {}
                            SectionHeader {
                                objectName: "elasticHeader"
                                text: qsTr("Elastic Parameters")

                                WarningIcon {
                                    id: noValidCyclesIcon
                                    objectName: "noValidCyclesIcon"
                                    accent: "red"
                                    visible: carotidReview.noValidHeartCycles
                                    onClicked: carotidReview.showWarning("red", qsTr("ATTENTION: no valid heart cycles."),
                                        qsTr("The report does not contain stiffness values."))
                                }
                                WarningIcon {
                                    id: fewValidCyclesIcon
                                    objectName: "fewValidCyclesIcon"
                                    accent: "yellow"
                                    visible: carotidReview.fewValidHeartCycles
                                    onClicked: carotidReview.showWarning("yellow", qsTr("ATTENTION: less than three heart cycles."),
                                        qsTr("The quality of the stiffness analysis may be poor."))
                                }
                            }
                            DataRow { objectName: "distensionRow"; label: qsTr("Distension"); unit: "[mm]"; text: carotidReview.valueText(carotidReview.currentDocument.distension, 3) }
                            DataRow { objectName: "distensibilityRow"; label: qsTr("Distensibility"); unit: "[10<sup>-3</sup>·kPa<sup>-1</sup>]"; text: carotidReview.valueText(carotidReview.currentDocument.distensibility, 2) }
                            DataRow { objectName: "complianceRow"; label: qsTr("Compliance"); unit: "[10<sup>-6</sup>·m<sup>2</sup>·kPa<sup>-1</sup>]"; text: carotidReview.valueText(carotidReview.currentDocument.compliance, 3) }
                            DataRow { objectName: "stiffnessRow"; label: qsTr("Stiffness"); unit: "[m·s<sup>-1</sup>]"; text: carotidReview.valueText(carotidReview.currentDocument.stiffness, 3) }
                            DataRow { objectName: "youngsModulusRow"; label: qsTr("Young's modulus"); unit: "[kPa]"; text: carotidReview.valueText(carotidReview.currentDocument.youngsModulus, 1) }
                            Separator {}
                            SectionHeader {
                                objectName: "calibrationHeader"
                                text: qsTr("Calibration")

                                WarningIcon {
                                    id: calibrationIcon
                                    objectName: "calibrationIcon"
                                    accent: "red"
                                    visible: carotidReview.calibrationError
                                    onClicked: carotidReview.showWarning("red", qsTr("ATTENTION: calibration value error."),
                                        qsTr("Calibration value is not constant during the analysis."))
                                }
                            }
                            DataRow { objectName: "bmodeCalibrationRow"; label: qsTr("B-Mode"); unit: "[px/mm]"; text: carotidReview.calibrationText(carotidReview.calibrationValue, 2) }
                            DataRow { objectName: "dopplerXCalibrationRow"; visible: carotidReview.dopplerEnabled; label: qsTr("Doppler X"); unit: "[px/sec]"; text: carotidReview.calibrationText(carotidReview.calibrationValueDopplerX, 2) }
                            DataRow { objectName: "dopplerYCalibrationRow"; visible: carotidReview.dopplerEnabled; label: qsTr("Doppler Y"); unit: "[px/cm/sec]"; text: carotidReview.calibrationText(carotidReview.calibrationValueDopplerY, 3) }
                        }
                    }
                }
            }
        }
    }

    // ---- The data panel's parts ----

    component Separator: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: lineColor
    }

    component WarningIcon: ButtonSet02 {
        property color accent: "red"
        width: infoPointWidth
        height: infoPointWidth
        imageSource: "qrc:/OVT_Common/images/warning.png"
        colorOn: accent
        borderOn: false
        tooltipEnabled: false
    }

    component SectionHeader: Item {
        id: sectionHeader
        property string text: ""
        property string value: ""
        default property alias icons: iconRow.data
        width: parent ? parent.width : 0
        height: 28

        TextNormal {
            id: headerLabel
            anchors.verticalCenter: parent.verticalCenter
            text: sectionHeader.text
            font.bold: true
            color: dataLabelColor
        }

        Row {
            id: iconRow
            anchors.left: headerLabel.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
        }

        Text {
            objectName: "headerValue"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: sectionHeader.value !== ""
            text: sectionHeader.value
            font.pixelSize: 20
            color: "white"
        }
    }

    component DataRow: TextButton {
        property string unit: ""
        width: parent ? parent.width : 0
        height: 18
        split: true
        valueWidth: 50
        labelColor: dataLabelColor
        unit_measure: unit
        borderWidth: 0
        borderOn: "transparent"
        borderOff: "transparent"
        tooltipEnabled: false
    }

    // ---- The work area over the frame ----

    Component {
        id: workAreaComponent

        WorkArea {
            id: workArea
            objectName: "reviewWorkArea"
            targetPlayer: playerMDK
            targetMedia: playerMDK

            function reportReady() {
                if (width > 0 && height > 0 && pw > 0 && ph > 0)
                    carotidReview.pageReady()
            }

            onWidthChanged: reportReady()
            onHeightChanged: reportReady()
            onPwChanged: reportReady()
            onPhChanged: reportReady()
            Component.onCompleted: {
                mediaPanel.aWorkAreaVP = workArea
                reportReady()
            }

            ROI_Rectangle {
                objectName: "diameterRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: carGS.diameterROInactiveColor
                inactiveColor: carGS.diameterROInactiveColor
                Component.onCompleted: carotidReview.guiDiameterRoi = this
            }

            ROI_Rectangle {
                objectName: "dopplerRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                rotationEnabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: carGS.dopplerROIstillColor
                modificationColor: carGS.dopplerROIresizeColor
                Component.onCompleted: carotidReview.guiDopplerRoi = this
            }

            CalibrationLine {
                objectName: "diameterCalibrationLine"
                resizable: false
                showLogicalValue: true
                logicalLength: 30
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("mm")
                minValue: CAR.diameterCalibrationMin
                maxValue: CAR.diameterCalibrationMax
                activeColor: carGS.diameterCalibrationLineColor
                inactiveColor: carGS.diameterCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                Component.onCompleted: carotidReview.guiDiameterCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerXCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Horizontal
                linePosition: Qt.AlignBottom
                unitString: qsTr("sec")
                minValue: CAR.dopplerCalibrationXMin
                maxValue: CAR.dopplerCalibrationXMax
                activeColor: carGS.dopplerCalibrationLineColor
                inactiveColor: carGS.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: carotidReview.guiDopplerXCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerYCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("cm/sec")
                minValue: CAR.dopplerCalibrationYMin
                maxValue: CAR.dopplerCalibrationYMax
                activeColor: carGS.dopplerCalibrationLineColor
                inactiveColor: carGS.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: carotidReview.guiDopplerYCalibrationLine = this
            }
        }
    }

    // ---- Popups ----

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

    InfoMessage {
        id: infoMessage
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

    WarningMessagePopup {
        id: warningMessage
        objectName: "warningMessage"
    }

    OVTDialog {
        id: invalidDataDialog
        objectName: "invalidDataDialog"
        icon: ovtGS.iconCritical
        title: qsTr("Invalid Data")
        text: qsTr("This document does not contain valid data. It may be corrupted or it may be created with a more recent version of the software")
        onOk: reviewPopup.close()
    }

    ExportDocumentsPopup {
        id: exportDocPopup
        objectName: "exportDocPopup"
        onMakeExport: carotidReview.makeExport_fromReviewDocument()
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

    OVTDialogWithProgressBar {
        id: exportProgressDialog
        objectName: "exportProgressDialog"
        displayedText: qsTr("Exporting document...")
        indeterminateProgressBar: true
        canBeAborted: false

        onOpened: {
            if (carotidReview.reportPending)
                carotidReview.startReport()
        }
    }

    OVTDialog {
        id: exportResultDialog
        objectName: "exportResultDialog"
        title: qsTr("Done")
    }

    VozIdidezDataCompletePopup {
        id: dataCompletePopup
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

    VozIdidezPopup {
        id: resultsPopup
        objectName: "resultsPopup"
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
