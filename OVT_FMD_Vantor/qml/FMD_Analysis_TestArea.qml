import QtQuick
import OVTCommon 1.0

// A diagnostic readout of the FMD analysis view for test builds, only with "ENABLE_TEST_AREAS": the
// view's state flags in colour, its source and mode, the player's media and the sample counts of
// three series. The counts are refreshed by the view at each diameter result, not bound.
Column {
    id: testArea
    objectName: "testArea"

    readonly property bool allowed: settingsManager.getConfigSettingValue("ENABLE_TEST_AREAS") === true
    readonly property alias button: testAreaButton
    readonly property alias column: areaTest

    // Nothing of it exists on screen without the flag.
    visible: allowed
    spacing: 0

    // The counts at creation; afterwards only what refresh() writes.
    Component.onCompleted: refresh()

    function refresh() {
        instantDiameterVizDataSize.data = fmdAnalysis.instantDiameterVizData.datasize()
        instantDiameterDataSize.data = fmdAnalysis.instantDiameterData.datasize()
        meanDiameterDataSize.data = fmdAnalysis.meanDiameterData.datasize()
    }

    ButtonSet02 {
        id: testAreaButton
        objectName: "testAreaButton"
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
        visible: testArea.allowed
        imageSource: "qrc:/OVT_Common/images/next.png"
        tooltipText: qsTr("TEST AREA")
        onClicked: areaTest.visible = !areaTest.visible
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

    component Count: Note {
        property int data: 0
    }

    component Gap: Item {
        property int size: 6
        width: 1
        height: size
    }

    Column {
        id: areaTest
        objectName: "areaTest"
        visible: false
        spacing: 0

        Gap { size: 20 }
        Flag { text: "dataCollecting"; on: fmdAnalysis.dataCollecting }
        Flag { text: "dataVoid"; on: fmdAnalysis.dataVoid }
        Flag { text: "dataSaved"; on: fmdAnalysis.dataSaved }
        Gap {}
        Flag { text: "reAnalizeMode"; on: fmdAnalysis.reAnalizeMode }
        Gap {}
        Flag { text: "timelineValid"; on: fmdAnalysis.timelineValid }
        Flag { text: "bmodeValid"; on: fmdAnalysis.bmodeValid }
        Flag { text: "dopplerValid"; on: fmdAnalysis.dopplerValid }
        Flag { text: "recReady"; on: fmdAnalysis.recReady }
        Gap {}
        Flag { text: "objectCreationMode"; on: fmdAnalysis.objectCreationMode }
        Flag { text: "objectEditMode"; on: fmdAnalysis.objectEditMode }
        Flag { text: "objectModifyMode"; on: fmdAnalysis.objectModifyMode }
        Gap {}
        Flag { text: "isGrabberSource"; on: fmdAnalysis.isGrabberSource }
        Gap {}
        Note { text: "ROI State: " + (fmdAnalysis.diameterRoi ? fmdAnalysis.diameterRoi.state : "") }
        Gap {}
        Note { color: "yellow"; text: "sourceOrigin: " + fmdAnalysis.sourceOrigin }
        Note { color: "yellow"; text: "processingMode: " + fmdAnalysis.processingMode }
        Gap {}
        Note {
            text: "currentAnalysisMode: " + (fmdAnalysis.isFmdAnalysisMode() ? "FMDAnalysis" : "VasodilationAnalysis")
        }
        Note { text: "Player source: " + fmdAnalysis.player.source }
        Note { text: "Player outputFile: " + fmdAnalysis.player.outputFile }
        Note { text: "Player grabberDevice: " + (fmdAnalysis.player.grabberDevice ? fmdAnalysis.player.grabberDevice : "") }
        Gap {}
        Count {
            id: instantDiameterVizDataSize
            objectName: "instantDiameterVizDataSize"
            text: "instantDiameterVizData size: " + data
        }
        Count {
            id: instantDiameterDataSize
            objectName: "instantDiameterDataSize"
            text: "instantDiameterData size: " + data
        }
        Count {
            id: meanDiameterDataSize
            objectName: "meanDiameterDataSize"
            text: "meanDiameterData size: " + data
        }
    }
}
