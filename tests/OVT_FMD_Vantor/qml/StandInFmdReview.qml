import QtQuick
import "qrc:/OVT_FMD_Vantor/qml"

// The names of the FMD review that its top bar reads, with values of the test's own, a mean-diameter
// chart that counts its flashes and a player whose frame is a 64 x 48 picture.
Rectangle {
    id: review

    property string analysisMode: "FMD"
    property var currentDocument: null
    property var currentStudy: null
    readonly property string title: analysisMode === "FMD" ? qsTr("FMD - Review") : qsTr("Vasodilation - Review")
    property int nTagSaved: 0

    property real baselineDiameter: 4.1
    property real maximumDiameter: 4.5
    property real recoveryDiameter: 4.2
    property real maximumTimeDiameter: 130
    property real baselineShear: 100
    property real maximumShear: 400
    property real baselineVelocity: 20
    property real maximumVelocity: 60
    property real areaVasodilationShear: 1000
    property real areaVasodilationToMaxShear: 500
    property real areaVasodilationVelocity: 50
    property real areaVasodilationToMaxVelocity: 25
    property real fmd: 0.0976
    property real fmdr: 0.0714
    readonly property QtObject intervalHolder: QtObject {
        property var values: [60, 300, 180]
    }

    property alias modified_notes: topBar.modified_notes
    property alias modified_tags: topBar.modified_tags
    property bool modified_pressure: false
    property bool modified_meanDiameterGraph: false
    property bool modified_shearRateGraph: false
    readonly property bool modifiedDocument: modified_notes || modified_tags || modified_pressure
                                             || modified_meanDiameterGraph || modified_shearRateGraph

    readonly property alias topBar: topBar
    readonly property alias chart: chart
    readonly property alias player: player

    function resetModifications() {
        modified_notes = false
        modified_tags = false
        modified_pressure = false
        modified_meanDiameterGraph = false
        modified_shearRateGraph = false
    }

    function saveToDocument(doc) {
        topBar.saveToDocument(doc)
    }

    function saveDocument(doc) {
        return topBar.saveDocument(doc)
    }

    function makeExport_fromReviewDocument() {
        topBar.exports.makeExport_fromReviewDocument()
    }

    function exportToFile(fileUrl) {
        topBar.exports.exportToFile(fileUrl)
    }

    color: "#0d0d0d"

    QtObject {
        id: chart
        property real min: 3.5
        property real max: 5.25
        property var applied: []
        property int flashes: 0
        function getAppliedHistory() {
            return applied
        }
        function flash() {
            ++flashes
        }
    }

    QtObject {
        id: player
        property real realPosition: 12.5
        function getImagePreview() {
            return fmdTest.frame(64, 48)
        }
    }

    FMD_Review_TopBar {
        id: topBar
        review: review
        meanDiameterGraph: chart
        player: player
    }
}
