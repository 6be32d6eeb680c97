import QtQuick
import OVTCommon 1.0

// State indicators of the carotid analysis view for testing builds, only with "ENABLE_TEST_AREAS": a
// button that opens a column of the view's flags, green while they hold, and of its sources and modes.
Item {
    id: testArea
    objectName: "testArea"

    // The analysis view whose state is shown.
    required property Item analysis
    readonly property alias button: testAreaButton
    readonly property bool allowed: settingsManager.getConfigSettingValue("ENABLE_TEST_AREAS") === true
    property bool open: false

    width: 400
    height: testIndicators.y + testIndicators.height
    visible: allowed

    ButtonSet02 {
        id: testAreaButton
        objectName: "testAreaButton"
        width: 30
        height: 30
        imageSource: "qrc:/OVT_Common/images/next.png"
        tooltipText: qsTr("TEST AREA")
        onClicked: testArea.open = !testArea.open
    }

    component Flag: Text {
        property bool on: false
        font.pixelSize: 12
        font.bold: true
        color: on ? "lightGreen" : "red"
    }
    component Note: Text {
        font.pixelSize: 12
        font.bold: true
        color: "white"
    }

    Column {
        id: testIndicators
        objectName: "testIndicators"

        readonly property Item view: testArea.analysis
        readonly property var player: view.player

        y: testAreaButton.height + 20
        spacing: 6
        visible: testArea.allowed && testArea.open

        Column {
            Flag { text: "dataCollecting"; on: testIndicators.view.dataCollecting }
            Flag { text: "dataVoid"; on: testIndicators.view.dataVoid }
            Flag { text: "dataSaved"; on: testIndicators.view.dataSaved }
            Flag { text: "hasValidData"; on: testIndicators.view.hasValidData }
        }
        Column {
            Flag { text: "bmodeValid"; on: testIndicators.view.bmodeValid }
            Flag { text: "dopplerValid"; on: testIndicators.view.dopplerValid }
            Flag { text: "recReady"; on: testIndicators.view.recReady }
        }
        Column {
            Flag { text: "objectCreationMode"; on: testIndicators.view.objectCreationMode }
            Flag { text: "objectEditMode"; on: testIndicators.view.objectEditMode }
            Flag { text: "objectModifyMode"; on: testIndicators.view.objectModifyMode }
        }
        Flag { text: "isGrabberSource"; on: testIndicators.view.isGrabberSource }
        Column {
            Note { text: "ROI State: " + (testIndicators.view.diameterRoi ? testIndicators.view.diameterRoi.state : "") }
            Note { text: "Doppler ROI State: " + (testIndicators.view.dopplerRoi ? testIndicators.view.dopplerRoi.state : "") }
        }
        Column {
            Note { color: "yellow"; text: "sourceOrigin: " + testIndicators.view.sourceOrigin }
            Note { color: "yellow"; text: "processingMode: " + testIndicators.view.processingMode }
        }
        Column {
            Note {
                text: "currentAnalysisMode: " + (testIndicators.view.isPlaqueAnalysis() ? "plaqueAnalysis"
                                                 : testIndicators.view.isImtAnalysis() ? "imtAnalysis"
                                                 : "stiffnessAnalysis")
            }
            Note { text: "Player source: " + (testIndicators.player ? testIndicators.player.source : "") }
            Note { text: "Player outputFile: " + (testIndicators.player ? testIndicators.player.outputFile : "") }
            Note {
                text: "Player grabberDevice: " + (testIndicators.player && testIndicators.player.grabberDevice
                                                  ? testIndicators.player.grabberDevice : "")
            }
        }
    }
}
