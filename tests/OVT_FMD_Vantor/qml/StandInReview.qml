import QtQuick
import Nuvrel 1.0
import "qrc:/OVT_FMD_Vantor/qml"

// Stands in for the FMD review around its charts column: the state names the column reads and writes,
// the real phase model, colour table and series copied from a real document, a player whose length and
// position the tests set, and the review's operations on the document, counted.
Item {
    id: root

    property string analysisMode: "FMD"
    property var currentDocument: null
    readonly property FMD_GlobalStyle fmdGS: FMD_GlobalStyle {}
    readonly property FMD_IntervalsManager intervalHolder: FMD_IntervalsManager {
        analysisMode: root.analysisMode === "FMD" ? "FMD" : "GTN"
        videoLength: Math.floor(root.player.durationSeconds)
    }
    readonly property QtObject player: QtObject {
        property real durationSeconds: 600
        property real realPosition: 0
        property real startAt: 0
        function seekToPlayer(t) {
            realPosition = t
        }
    }
    property var focusGroups: []
    // The windows of the reference values, which the review takes from the document's rules.
    readonly property var windows: {
        const v = intervalHolder.values
        const t1 = v[0] + v[1]
        const t2 = t1 + v[2]
        if (analysisMode !== "FMD")
            return { baseline: [0, v[0]], maximum: [t1, t2] }
        return { baseline: [0, v[0]], maximum: [t1, t1 + Math.min(120, v[2])], recovery: [Math.max(t1, t2 - 30), t2] }
    }
    property string pressedReferenceLine: ""

    readonly property GraphValues meanDiameterData: GraphValues {}
    readonly property GraphValues shearPosData: GraphValues {}
    readonly property GraphValues velocityPosData: GraphValues {}
    readonly property GraphValues velocityNegData: GraphValues {}
    readonly property GraphValues velocityMaxData: GraphValues {}
    readonly property GraphValues velocityMinData: GraphValues {}
    readonly property GraphValues velocityEdData: GraphValues {}

    property real baselineDiameter: 0
    property real maximumDiameter: 0
    property real recoveryDiameter: 0
    property real maximumTimeDiameter: 130
    property real baselineShear: 0
    property real maximumShear: 0
    property real baselineVelocity: 0
    property real maximumVelocity: 0
    property bool dopplerEnabled: false
    property real minMeanDiameterChartValue: 0
    property real maxMeanDiameterChartValue: 0

    property bool baselineAlert: false
    property bool baselineFault: false
    property bool maximumFault: false
    property bool recoveryAlert: false
    property bool recoveryFault: analysisMode !== "FMD"
    property bool videoDurationFault: false

    property bool editAction: false
    property bool eyeAction: false
    property bool showIntervalsGuides: false
    readonly property bool toolActive: editAction || eyeAction || showIntervalsGuides
    property bool shearRateGraphVisible: true
    property bool flowVelocityGraphVisible: false
    property bool modified_meanDiameterGraph: false
    property bool modified_shearRateGraph: false

    property int recomputeCount: 0
    property int documentTimesCount: 0
    property int restoreCount: 0
    readonly property alias charts: chartsColumn

    function load(doc) {
        currentDocument = doc
        meanDiameterData.copyFrom(doc.meanDiameter)
        shearPosData.copyFrom(doc.shearPositive)
        velocityPosData.copyFrom(doc.velocityPositive)
        velocityNegData.copyFrom(doc.velocityNegative)
        velocityMaxData.copyFrom(doc.velocityMax)
        velocityMinData.copyFrom(doc.velocityMin)
        velocityEdData.copyFrom(doc.velocityEd)
        dopplerEnabled = doc.dopplerEnabled
        intervalHolder.values = [doc.baselineDuration, analysisMode === "FMD" ? doc.ischemiaDuration : 0,
                                 doc.vasodilationDuration]
        intervalHolder.originalValues = intervalHolder.values.slice()
        takeValues(doc)
        chartsColumn.meanDiameterGraph.resetVisualization(true)
    }

    function takeValues(doc) {
        baselineDiameter = doc.baselineDiameter
        maximumDiameter = doc.maximumDiameter
        recoveryDiameter = analysisMode === "FMD" ? doc.recoveryDiameter : 0
        maximumTimeDiameter = doc.maximumTimeDiameter
        baselineShear = doc.baselineShear
        maximumShear = doc.maximumShear
        baselineVelocity = doc.baselineVelocity
        maximumVelocity = doc.maximumVelocity
    }

    function setDocumentTimes() {
        ++documentTimesCount
        currentDocument.baselineDuration = intervalHolder.values[0]
        if (analysisMode === "FMD")
            currentDocument.ischemiaDuration = intervalHolder.values[1]
        currentDocument.vasodilationDuration = intervalHolder.values[2]
    }

    function computeAlerts() {
        currentDocument.meanDiameterEditing = chartsColumn.meanDiameterGraph.getAppliedHistory()
        currentDocument.computeAlerts()
    }

    function recomputeValues() {
        ++recomputeCount
        computeAlerts()
        currentDocument.computeImplicitValues()
        takeValues(currentDocument)
    }

    function restoreDocument() {
        ++restoreCount
        intervalHolder.restoreOriginalTimeIntervals()
        setDocumentTimes()
        if (chartsColumn.meanDiameterGraph.canUndo || chartsColumn.meanDiameterGraph.canRedo)
            chartsColumn.meanDiameterGraph.restore()
        recomputeValues()
    }

    width: 800
    height: 700

    FMD_Review_Charts {
        id: chartsColumn
        anchors.fill: parent
        review: root
    }
}
