import QtQuick
import QtQuick.Controls.Universal
import Nuvrel 1.0

// A live ultrasound probe inside an analysis view: it owns the probe facade, shows every frame in its
// probe player (which hands it to the plug-in and, while recording, to the recorder), draws the depth
// ruler and the probe's parameters beside it, and offers scan and freeze. A Clarius probe is brought on
// line here too: the Wi-Fi network of the probe, its pass phrase, the address and port, and the dialogs
// of a refused, lost or silent connection. Inside the panel `mainItem` is the panel's own background:
// its popups are parented to the panel explicitly. The panel is made of its control pages, its picture,
// its information column, the presets and the popups; it drives them from the probe's signals.
ProbeContainer {
    id: probeContainer

    // The probe facade and the probes' Wi-Fi: the panel's own, unless a host hands in others when it
    // creates the panel (the tests' stand-ins).
    property QtObject probeManager: ProbeManager {
        id: ownProbeManager

        property bool presetLoaded: false

        // The index of the first element of `values` strictly equal to `value`, else -1.
        function findIdx(values, value) {
            for (let i = 0; i < values.length; ++i) {
                if (values[i] === value)
                    return i
            }
            return -1
        }

        function updateProbeInfos() {
            probeContainer.updateProbeInfos()
        }

        // The kinds need the host's initialize(), which its completion handler runs before this one.
        Component.onCompleted: {
            internal.managerComplete = true
            if (probeContainer.bInitialized)
                probeContainer.detectProbeKind()
        }
    }
    property QtObject wifiManager: WifiManager {}

    property alias mediaPanel: mediaPanel
    property alias areaLoader: mediaPanel.areaLoader
    property alias mediaController: mediaPanel.mediaPlayer
    property alias recording: mediaPanel.recording
    property alias plugin: mediaPanel.plugin
    property alias outputFile: mediaPanel.outputFile
    readonly property bool isScan: internal.buttonState === "Freeze"
    property bool isClarius: false
    property bool isInterson: false
    property bool isTelemed: false
    property var availableProbeModels: ["Clarius", "MPRO-L40S", "Curve5.0MHz"]
    property bool isPWMode: false
    readonly property bool isPWTelemed: isTelemed && isPWMode
    property int pwGraphHeight: 0
    readonly property real videoFps: Number(mediaController.videoFps) || 0
    readonly property real videoResolutionHeight: mediaController.videoResolution.height
    readonly property real videoResolutionWidth: mediaController.videoResolution.width
    readonly property real mediaContainerAreaHeight: mediaController.mediaContainerArea.height
    readonly property real mediaContainerAreaWidth: mediaController.mediaContainerArea.width
    property real calibrationValue: 0
    property real depthValue: 0
    readonly property var currentControlPageFocusGroups: leftColumn.currentPageFocusGroups
    readonly property var focusGroups: currentControlPageFocusGroups.concat(
        leftColumn.navigationFocusGroups, mediaController.focusGroups, rightColumn.focusGroups)
    property bool bInitialized: false
    // The ruler, the player, the page container and the scan button, which the pages, the host's
    // overlay and the hosts reach by these names.
    readonly property alias depthScale: mediaPanel.depthScale
    readonly property alias mediaPlayer: mediaPanel.mediaPlayer
    readonly property alias pagesContainer: leftColumn.pagesContainer
    readonly property alias scanButton: rightColumn.scanButton
    // The probe presets of this probe model and plug-in, and their popup.
    readonly property alias presetInterface: presetsObject.popup
    readonly property QtObject presets: ProbePresetManagement {
        id: presetsObject
        panel: probeContainer
        onPresetApplied: leftColumn.reinitAllControls()
    }

    // The video player's interface; the panel never emits these.
    signal videoRestarted()
    signal frameReceived()
    signal endOfVideoReached()
    // The recording could not be written and has ended (the operator is told); `recording` is the host's.
    signal recordingFailed(string file)

    QtObject {
        id: internal
        property bool managerComplete: false
        // The left column waits for a loaded probe.
        property bool probeReady: false
        // A connection attempt waits for its result.
        property bool connecting: false
        // The scan button's state: "Connect", "Scan" or "Freeze".
        property string buttonState: "Scan"
        // The network popup is to open once the panel is in a window.
        property bool networkPopupWanted: false
    }

    function initialize(probeName) {
        if (bInitialized)
            return
        bInitialized = true
        probeManager.initialize(probeName)
        // Called after the panel completed (the probe test view): the kind is known only now.
        if (internal.managerComplete)
            detectProbeKind()
    }

    function release() {
        if (probeManager)
            probeManager.release()
        bInitialized = false
    }

    function storeImage() {
        return mediaController.getImage()
    }

    function startProbe() {
        if (probeManager.isScanOn)
            return
        probeManager.scan()
        internal.buttonState = "Freeze"
        mediaController.zoomable = true
    }

    function stopProbe() {
        if (!probeManager.isScanOn)
            return
        probeManager.freeze()
        internal.buttonState = "Scan"
        mediaController.zoomable = false
    }

    function refreshFrame() {
        mediaController.setAndProcessImage(probeManager.getCurrentImage())
    }

    // Runs `cb` once, `delayTime` ms after the last call; a later call replaces a pending one.
    function delay(delayTime, cb) {
        timer.interval = delayTime
        timer.callback = cb
        timer.restart()
    }

    function detectProbeKind() {
        const name = probeManager.getProbeName()
        isClarius = name === "CLARIUS"
        isInterson = name === "INTERSON"
        isTelemed = name === "TELEMED"
        internal.buttonState = isClarius ? "Connect" : "Scan"
        if (isClarius && !wifiManager.isConnectedToProbe()) {
            wifiManager.autoScanNetworks()
            internal.networkPopupWanted = true
            openWantedNetworkPopup()
        }
        // A Clarius probe has its preset once it is connected.
        if (!isClarius)
            presets.loadInitPreset()
    }

    // A popup opens only in a window: a panel made in a view not shown yet shows it with the view.
    function openWantedNetworkPopup() {
        if (!internal.networkPopupWanted || !mainItem.inWindow)
            return
        internal.networkPopupWanted = false
        networkPopup.open()
    }

    function updateProbeInfos() {
        const infos = probeManager.getProbeInfos()
        rightColumn.probeInfo = infos ? infos : ""
    }

    // The frame row `row` on the ruler, whose height shows the frame's height.
    function rulerRow(row) {
        const frameHeight = mediaController.videoResolution.height
        return frameHeight > 0 ? row / frameHeight * mediaPanel.depthScale.height : 0
    }

    function updateDepthScale() {
        const depthScale = mediaPanel.depthScale
        const depth = probeManager.getDepthValue()
        depthScale.startY = rulerRow(probeManager.getZeroOfYScale())
        depthScale.min = 0
        depthScale.max = depth
        delay(500, function() {
            const pixels = probeManager.toPixel(0, depth)
            depthScale.endY = depthScale.startY + rulerRow(Number(pixels.y) || 0)
            depthScale.clearFocusPoints()
            for (let i = 0; i < probeManager.getNumFocusPoints(); ++i)
                depthScale.addFocusPoint(probeManager.getFocalZoneInfo(i).focusPoint)
            updateDepthScaleFocusPoints()
            depthScale.update()
        })
    }

    function updateDepthScaleFocusPoints() {
        const depthScale = mediaPanel.depthScale
        depthScale.clearCurrentFocusPoints()
        const first = probeManager.getFocusPointIndex()
        for (let i = 0; i < probeManager.getNumActiveFocusPoints(); ++i)
            depthScale.addCurrentFocusPoint(first + i)
        depthScale.update()
    }

    // The share of a setting within its range, in whole percent; the text shown stays without a range.
    function percentText(value, range, shown) {
        if (!range || range.min === undefined || range.max === undefined || range.max <= range.min)
            return shown
        return (100 * (value - range.min) / (range.max - range.min)).toFixed(0)
    }

    function updateParameterLabels() {
        rightColumn.depthText = probeManager.getDepthValue()
        rightColumn.gainText = percentText(probeManager.getGainValue(), probeManager.getGainRange(), rightColumn.gainText)
        rightColumn.powerText = percentText(probeManager.getPowerValue(), probeManager.getPowerRange(), rightColumn.powerText)
        rightColumn.frequencyText = probeManager.getFrequencyValue() / 1000000
        rightColumn.dynamicText = probeManager.getDynamicValue()
        const focusValues = probeManager.getFocusValues()
        const focus = probeManager.getFocusPointIndex()
        if (focus >= 0 && focus < focusValues.length)
            rightColumn.focusText = focusValues[focus]
    }

    function pressScanButton() {
        if (internal.buttonState === "Connect") {
            connectProbe()
            return
        }
        if (!probeManager.isScanOn) {
            probeManager.scan()
            // No depth chosen yet: the probe keeps its own.
            const depth = leftColumn.chosenDepth()
            if (depth >= 0)
                probeManager.setDepthValue(depth)
        } else {
            probeManager.freeze()
        }
        internal.buttonState = probeManager.isScanOn ? "Freeze" : "Scan"
        mediaController.zoomable = probeManager.isScanOn
    }

    function connectProbe() {
        // Before the call: a refusal comes back at once, inside it.
        internal.connecting = true
        probeManager.connectProbe(rightColumn.ipAddress.replace(/\s/g, ""), rightColumn.port.replace(/\s/g, ""))
    }

    // A saved pass phrase joins at once; otherwise the operator types one.
    function chooseNetwork(network) {
        if (!wifiManager.checkSavedPassword(network)) {
            passwordDialog.ask(network)
            return
        }
        joinNetwork(network, "")
    }

    function joinNetwork(network, passPhrase) {
        if (wifiManager.connectToNetwork(network, passPhrase)) {
            networkPopup.errorText = ""
            networkPopup.close()
        } else {
            networkPopup.errorText = qsTr("Failed to connect to the network %1, please try again.").arg(network)
        }
    }

    Connections {
        target: probeManager

        function onImageChanged() {
            probeContainer.refreshFrame()
        }

        function onVideoFpsChanged() {
            mediaController.videoFps = probeManager.videoFps
            probeContainer.updateProbeInfos()
        }

        function onScanStateChanged() {
            // A probe not connected stays to be connected, whatever its kit last reported.
            if (!(internal.buttonState === "Connect" && !probeManager.isScanOn))
                internal.buttonState = probeManager.isScanOn ? "Freeze" : "Scan"
            mediaController.zoomable = probeManager.isScanOn
            if (probeManager.isScanOn)
                messages.dismissNoImages()
        }

        function onDepthChanged() {
            probeContainer.depthValue = probeManager.getRealDepthValue()
            const text = probeContainer.depthValue.toFixed(3)
            rightColumn.depthText = text
            leftColumn.showDepth(text)
        }

        function onCalibrationChanged() {
            probeContainer.calibrationValue = probeManager.getRealCalibrationValue()
        }

        function onModeChanged() {
            probeContainer.depthValue = 0
            probeContainer.isPWMode = probeManager.isPWMode()
            if (!probeContainer.isPWMode)
                probeContainer.pwGraphHeight = 0
            else if (probeContainer.isTelemed)
                probeContainer.pwGraphHeight = 512
            else if (probeContainer.isClarius)
                probeContainer.pwGraphHeight = 128
        }

        function onProbeLoaded() {
            mediaController.videoFps = probeManager.videoFps
            internal.probeReady = true
            leftColumn.initControls()
            const depthScale = mediaPanel.depthScale
            depthScale.startY = probeManager.getZeroOfYScale()
            depthScale.clearCurrentFocusPoints()
            depthScale.addCurrentFocusPoint(0)
            depthScale.update()
            probeContainer.updateProbeInfos()
            if (probeContainer.isClarius && !ownProbeManager.presetLoaded) {
                ownProbeManager.presetLoaded = true
                probeContainer.presets.loadInitPreset()
            }
        }

        function onProbeSettingChanged() {
            probeContainer.updateParameterLabels()
        }

        function onConnectionStatusChanged(connection) {
            if (!probeContainer.isClarius)
                return
            internal.buttonState = connection ? "Scan" : "Connect"
            internal.connecting = false
            if (connection)
                probeManager.probeLoaded()
            else
                messages.tellConnectionRefused()
        }

        function onConnectionLost() {
            messages.tellConnectionLost()
            internal.connecting = false
            internal.buttonState = "Connect"
            rightColumn.probeInfo = ""
            leftColumn.disableControls()
        }

        function onCheckFirewallSettings() {
            messages.tellNoImages()
            internal.buttonState = "Scan"
        }
    }

    Connections {
        target: wifiManager

        function onWifiNetworksChanged() {
            networkPopup.networksAvailable = wifiManager.directWifiNetworks.length > 0
        }
    }

    Timer {
        id: timer
        objectName: "timer"
        repeat: false
        property var callback: null
        onTriggered: {
            const run = callback
            callback = null
            if (run)
                run()
        }
    }

    Rectangle {
        id: mainItem
        objectName: "mainItem"
        anchors.fill: parent
        color: "#000"
        Universal.theme: Universal.Dark

        // The dialogs inside the panel write this, the window's switch hidden by this item's id: it is
        // handed on, so that the quit confirmation never opens over them.
        property bool enableClose: true
        onEnableCloseChanged: {
            const window = probeContainer.Window.window
            if (window && window.enableClose !== undefined)
                window.enableClose = enableClose
        }

        Component.onDestruction: probeContainer.release()

        // Once the window is known to the popups too, after this change.
        readonly property bool inWindow: Window.window !== null
        onInWindowChanged: Qt.callLater(probeContainer.openWantedNetworkPopup)

        Row {
            anchors.fill: parent
            spacing: 10

            ProbeControlPages {
                id: leftColumn
                objectName: "leftColumn"
                height: parent.height
                enabled: internal.probeReady
                isClarius: probeContainer.isClarius
                isTelemed: probeContainer.isTelemed
                isPWMode: probeContainer.isPWMode
                recording: probeContainer.recording
            }

            ProbeMediaPanel {
                id: mediaPanel
                objectName: "mediaPanel"
                width: parent.width - leftColumn.width - rightColumn.width - 2 * parent.spacing
                height: parent.height
                probeManager: probeContainer.probeManager
                onFrameGeometryChanged: probeContainer.updateDepthScale()
                onRecordingFailed: (file) => {
                    messages.tellRecordingFailed()
                    probeContainer.recordingFailed(file)
                }
            }

            ProbeInfoColumn {
                id: rightColumn
                objectName: "rightColumn"
                height: parent.height
                isClarius: probeContainer.isClarius
                scanState: internal.buttonState
                scanEnabled: !(probeContainer.recording && probeContainer.isScan) && !internal.connecting
                onPresetsPressed: presetInterface.open()
                onScanPressed: probeContainer.pressScanButton()
            }
        }
    }

    // The probes' Wi-Fi networks, offered once, at the start, when the computer is on none of them.
    ProbeNetworkPopup {
        id: networkPopup
        objectName: "networkPopup"
        parent: probeContainer
        networks: wifiManager ? wifiManager.directWifiNetworks : []
        onNetworkChosen: (network) => probeContainer.chooseNetwork(network)
        onCancelled: {
            wifiManager.stopAutoScanningNetworks()
            networkPopup.close()
        }
    }

    ProbePasswordDialog {
        id: passwordDialog
        objectName: "passwordDialog"
        parent: probeContainer
        onPassPhraseEntered: (network, passPhrase) => probeContainer.joinNetwork(network, passPhrase)
        onRejected: wifiManager.autoScanNetworks()
    }

    ProbeMessageDialogs {
        id: messages
        panel: probeContainer
    }
}
