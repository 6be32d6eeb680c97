import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The live probe panel as the probe test view uses it (initialize once, stopProbe, focusGroups) over a
// real probe manager, which the test connects to the probe simulator.
Item {
    id: root

    readonly property alias probeManager: manager
    property bool bInitialized: false
    property var initializeCalls: []
    property int stopCalls: 0
    property var focusGroups: [scanButton, otherButton]

    function initialize(probeName) {
        initializeCalls.push(probeName)
        if (bInitialized)
            return
        bInitialized = true
        manager.initialize(probeName)
    }

    function stopProbe() {
        ++stopCalls
        if (!manager.isScanOn)
            return
        manager.freeze()
        scanButton.text = "Scan"
    }

    ProbeManager {
        id: manager
    }

    Column {
        KeyboardButton {
            id: scanButton
            objectName: "scanButton"
            text: manager.isScanOn ? "Freeze" : "Scan"
            onClicked: manager.isScanOn ? manager.freeze() : manager.scan()
        }
        KeyboardButton {
            id: otherButton
            objectName: "otherButton"
            text: "Other"
        }
    }
}
