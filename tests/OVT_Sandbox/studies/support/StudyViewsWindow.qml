import QtQuick
import OVTCommon 1.0
import OVTTest 1.0

// The main window and the studies panel as the study views reach them: the multi-selection modes,
// the parent of the study objects, the archive screen's one-shot requests, the document operations,
// the review popup's component and a main loader that records what it is asked to show.
TestMainWindow {
    id: window

    property bool multiSelectionEnabled_studies: false
    property bool multiSelectionEnabled_documents: false
    property bool highlightLast: false
    property bool studyOpen: false
    property var studyToOpen: -1
    property color colorOn: ovtGS.menuItemColorOn
    property int windowPadding: 25
    property var docUtils: utils
    readonly property Item viewEntity: entities
    property var reviewComponent: null
    // The archive screen's, as the Studies tab reaches them.
    property bool comboIconVisible: true
    property color filterAreaBackground: "#ccc"
    property bool customTags: true
    readonly property QtObject studiesTab: QtObject {
        property var patientIdFilter
        property var operatorIdFilter
        property var instituteIdFilter
        property var protocolIdFilter
        property var tagIdFilter
        property var tableFilter
        property var patientSelected
        property var operatorSelected
        property var instituteSelected
        property var protocolSelected
        property var tagSelected
    }
    readonly property string supportedVideoFileExts: settingsManager.getSupportedVideoFileExts()
    readonly property string supportedImageFileExts: settingsManager.getSupportedImageFileExts()
    readonly property string dicomFileExts: settingsManager.getDicomFileExts()
    readonly property QtObject mainLoader: QtObject {
        property var source: ""
        property var properties: ({})
        property int loads: 0

        function setSource(url, initial) {
            source = url
            properties = initial
            loads++
        }
    }

    // Back to the state of a new studies panel.
    function resetViews() {
        multiSelectionEnabled_studies = false
        multiSelectionEnabled_documents = false
        highlightLast = false
        studyOpen = false
        studyToOpen = -1
        mainLoader.source = ""
        mainLoader.properties = {}
        mainLoader.loads = 0
        customTags = true
        for (const name of ["patientIdFilter", "operatorIdFilter", "instituteIdFilter", "protocolIdFilter", "tagIdFilter",
                            "tableFilter", "patientSelected", "operatorSelected", "instituteSelected", "protocolSelected",
                            "tagSelected"])
            studiesTab[name] = undefined
        if (!reviewComponent)
            reviewComponent = Qt.createComponent("qrc:/qml/ReviewPopup.qml")
    }

    Item {
        id: entities
        visible: false
    }

    DocumentUtils {
        id: utils
        objectName: "docUtils"
    }
}
