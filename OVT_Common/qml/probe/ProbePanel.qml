import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Nuvrel 1.0
import ROIs 1.0
import "probePresets.js" as ProbePresets

// A live ultrasound probe inside an analysis view: it owns the probe facade, shows every frame in its
// probe player (which hands it to the plug-in and, while recording, to the recorder), draws the depth
// ruler and the probe's parameters beside it, and offers scan and freeze. A Clarius probe is brought on
// line here too: the Wi-Fi network of the probe, its pass phrase, the address and port, and the dialogs
// of a refused, lost or silent connection. Inside the panel `mainItem` is the panel's own background:
// its popups are parented to the panel explicitly.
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
    property alias areaLoader: mediaPlayer.imageAreaLoader
    property alias mediaController: mediaPlayer
    property alias recording: mediaPlayer.recording
    property alias plugin: mediaPlayer.plugin
    property alias outputFile: mediaPlayer.outputFile
    readonly property bool isScan: internal.buttonState === "Freeze"
    property bool isClarius: false
    property bool isInterson: false
    property bool isTelemed: false
    property var availableProbeModels: ["Clarius", "MPRO-L40S", "Curve5.0MHz"]
    property bool isPWMode: false
    readonly property bool isPWTelemed: isTelemed && isPWMode
    property int pwGraphHeight: 0
    readonly property real videoFps: Number(mediaPlayer.videoFps) || 0
    readonly property real videoResolutionHeight: mediaPlayer.videoResolution.height
    readonly property real videoResolutionWidth: mediaPlayer.videoResolution.width
    readonly property real mediaContainerAreaHeight: mediaPlayer.mediaContainerArea.height
    readonly property real mediaContainerAreaWidth: mediaPlayer.mediaContainerArea.width
    property real calibrationValue: 0
    property real depthValue: 0
    readonly property var currentControlPageFocusGroups: {
        const page = pagesContainer.shownPage()
        return page && page.focusGroups ? page.focusGroups : []
    }
    readonly property var focusGroups: currentControlPageFocusGroups.concat(
        [previousPageButton, nextPageButton], mediaPlayer.focusGroups,
        [presetsButton, ipBox.field, portBox.field, scanButton])
    property bool bInitialized: false
    // The probe presets of this probe model and plug-in, and their popup.
    readonly property alias presetInterface: presetPopup
    readonly property QtObject presets: QtObject {
        id: presetsObject

        function savePresetByName(presetName) {
            const modality = probeContainer.presetKey()
            console.debug("probe panel : savePresetByName", modality, presetName, probeContainer.isClarius)
            if (modality === "") {
                console.log("probe panel : without a plug-in or a preset store no preset is saved")
                return false
            }
            const preset = ProbePresets.build(probeManager, probeContainer.probeKind(), modality, presetName)
            if (!presetManager.savePreset(preset, presetName, "PROBES")) {
                console.log("probe panel : the preset", presetName, "of", modality, "was not saved")
                return false
            }
            presetInterface.currentPreset = presetName
            presetManager.updateLastUsedPreset(modality, presetName)
            return true
        }

        function createDefaultPreset(model) {
            const probeModel = model ? model : probeManager.getProbeModel()
            const modality = ProbePresets.modalityKey(probeModel, probeContainer.plugin.getPluginStudyExtension())
            if (presetManager.isPresetPresent(modality, "default")
                    || probeContainer.availableProbeModels.indexOf(probeModel) < 0)
                return
            console.debug("probe panel : createDefaultPreset", modality)
            const preset = ProbePresets.defaultPreset(probeModel, modality, probeManager.getNumTgcPoints())
            if (!presetManager.savePreset(preset, "default", "PROBES"))
                console.log("probe panel : the default preset of", modality, "was not saved")
            presetManager.refresh()
        }

        function useDifferentDefaultPreset() {
            if (!probeContainer.keepsPresets())
                return
            const index = probeContainer.isClarius ? 0 : (probeContainer.isTelemed ? 1 : (probeContainer.isInterson ? 2 : -1))
            if (index !== -1) {
                const reference = probeContainer.availableProbeModels[index]
                const modality = ProbePresets.modalityKey(reference, probeContainer.plugin.getPluginStudyExtension())
                if (!presetManager.isPresetPresent(modality, "default"))
                    createDefaultPreset(reference)
                defaultPresetNotPresent.availableModel = reference
            }
            if (defaultPresetNotPresent.askAgain)
                defaultPresetNotPresent.offer()
            else
                defaultPresetNotPresent.useAvailableModel()
        }

        function loadPresetbyName(modality, presetName) {
            if (!probeContainer.keepsPresets())
                return
            const preset = presetManager.getModalityPreset(modality, presetName)
            ProbePresets.apply(probeManager, preset)
            presetInterface.currentPreset = presetName
            pagesContainer.reinitAllControls()
            presetManager.updateLastUsedPreset(modality, presetName)
        }

        function loadInitPreset() {
            if (!probeContainer.keepsPresets()) {
                console.debug("probe panel : without a plug-in or a preset store no preset is loaded")
                return
            }
            const modality = probeContainer.presetKey()
            presetInterface.modality = modality
            createDefaultPreset("")
            const preset = presetManager.getLastUsedPreset(modality)
            if (preset !== "" && presetManager.isPresetPresent(modality, preset))
                loadPresetbyName(modality, preset)
            else
                Qt.callLater(presetsObject.loadDefaultPreset)
        }

        function loadDefaultPreset() {
            const modality = probeContainer.presetKey()
            if (modality === "")
                return
            if (presetManager.isPresetPresent(modality, "default"))
                loadPresetbyName(modality, "default")
            else
                useDifferentDefaultPreset()
        }

        function updatePresetsList() {
            if (!probeContainer.keepsPresets())
                return
            presetManager.refresh()
            presetInterface.presetView.model = presetManager.getModalityPresets(probeContainer.presetKey())
            presetInterface.presetView.update()
        }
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
        return mediaPlayer.getImage()
    }

    function startProbe() {
        if (probeManager.isScanOn)
            return
        probeManager.scan()
        internal.buttonState = "Freeze"
        mediaPlayer.zoomable = true
    }

    function stopProbe() {
        if (!probeManager.isScanOn)
            return
        probeManager.freeze()
        internal.buttonState = "Scan"
        mediaPlayer.zoomable = false
    }

    function refreshFrame() {
        mediaPlayer.setAndProcessImage(probeManager.getCurrentImage())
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

    function probeKind() {
        return ProbePresets.kindOf(isClarius, isTelemed, isInterson)
    }

    // Presets need the plug-in's study extension and the program's preset store; a view made without
    // either (the probe test view has no plug-in) keeps none.
    function keepsPresets() {
        return !!plugin && typeof presetManager !== "undefined" && !!presetManager
    }

    // The probe model and the plug-in's study extension; empty while no presets are kept.
    function presetKey() {
        return keepsPresets() ? ProbePresets.modalityKey(probeManager.getProbeModel(), plugin.getPluginStudyExtension()) : ""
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
        probeInfos.text = infos ? infos : qsTr("NO PROBE CONNECTED")
    }

    // The frame row `row` on the ruler, whose height shows the frame's height.
    function rulerRow(row) {
        const frameHeight = mediaPlayer.videoResolution.height
        return frameHeight > 0 ? row / frameHeight * depthScale.height : 0
    }

    function updateDepthScale() {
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
        depthScale.clearCurrentFocusPoints()
        const first = probeManager.getFocusPointIndex()
        for (let i = 0; i < probeManager.getNumActiveFocusPoints(); ++i)
            depthScale.addCurrentFocusPoint(first + i)
        depthScale.update()
    }

    // The depth last chosen on control page 1, -1 while none was chosen there.
    function chosenDepth() {
        const page = pagesContainer.pages.find(p => p && p.spinBoxDepthValue !== undefined)
        return page ? page.spinBoxDepthValue : -1
    }

    function showDepthOnPages(text) {
        for (const page of pagesContainer.pages) {
            if (page && page.depthValue !== undefined)
                page.depthValue = text
        }
    }

    // The share of a setting within its range, in whole percent; the label stays without a range.
    function percentText(value, range, label) {
        if (!range || range.min === undefined || range.max === undefined || range.max <= range.min)
            return label.text
        return (100 * (value - range.min) / (range.max - range.min)).toFixed(0)
    }

    function updateParameterLabels() {
        labelDepth.text = probeManager.getDepthValue()
        labelGain.text = percentText(probeManager.getGainValue(), probeManager.getGainRange(), labelGain)
        labelPower.text = percentText(probeManager.getPowerValue(), probeManager.getPowerRange(), labelPower)
        labelFrequency.text = probeManager.getFrequencyValue() / 1000000
        labelDynamic.text = probeManager.getDynamicValue()
        const focusValues = probeManager.getFocusValues()
        const focus = probeManager.getFocusPointIndex()
        if (focus >= 0 && focus < focusValues.length)
            labelFocus.text = focusValues[focus]
    }

    function pressScanButton() {
        if (internal.buttonState === "Connect") {
            connectProbe()
            return
        }
        if (!probeManager.isScanOn) {
            probeManager.scan()
            // No depth chosen yet: the probe keeps its own.
            const depth = chosenDepth()
            if (depth >= 0)
                probeManager.setDepthValue(depth)
        } else {
            probeManager.freeze()
        }
        internal.buttonState = probeManager.isScanOn ? "Freeze" : "Scan"
        mediaPlayer.zoomable = probeManager.isScanOn
    }

    function connectProbe() {
        // Before the call: a refusal comes back at once, inside it.
        internal.connecting = true
        probeManager.connectProbe(ipBox.field.text.replace(/\s/g, ""), portBox.field.text.replace(/\s/g, ""))
    }

    function joinFailedText(network) {
        return qsTr("Failed to connect to the network %1, please try again.").arg(network)
    }

    // A saved pass phrase joins at once; otherwise the operator types one.
    function chooseNetwork(network) {
        if (!wifiManager.checkSavedPassword(network)) {
            passwordDialog.networkName = network
            passwordInput.text = ""
            passwordDialog.open()
            return
        }
        joinNetwork(network, "")
    }

    function joinNetwork(network, passPhrase) {
        if (wifiManager.connectToNetwork(network, passPhrase)) {
            errorMessage.text = ""
            networkPopup.close()
        } else {
            errorMessage.text = joinFailedText(network)
        }
    }

    Connections {
        target: probeManager

        function onImageChanged() {
            probeContainer.refreshFrame()
        }

        function onVideoFpsChanged() {
            mediaPlayer.videoFps = probeManager.videoFps
            probeContainer.updateProbeInfos()
        }

        function onScanStateChanged() {
            // A probe not connected stays to be connected, whatever its kit last reported.
            if (!(internal.buttonState === "Connect" && !probeManager.isScanOn))
                internal.buttonState = probeManager.isScanOn ? "Freeze" : "Scan"
            mediaPlayer.zoomable = probeManager.isScanOn
            if (probeManager.isScanOn && firewallWarning.visible)
                firewallWarning.close()
        }

        function onDepthChanged() {
            probeContainer.depthValue = probeManager.getRealDepthValue()
            const text = probeContainer.depthValue.toFixed(3)
            labelDepth.text = text
            probeContainer.showDepthOnPages(text)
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
            mediaPlayer.videoFps = probeManager.videoFps
            internal.probeReady = true
            const page = pagesContainer.shownPage()
            if (page)
                page.initControls()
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
                clariusConnectionWarning.open()
        }

        function onConnectionLost() {
            clariusConnectionLost.open()
            internal.connecting = false
            internal.buttonState = "Connect"
            probeInfos.text = qsTr("NO PROBE CONNECTED")
            for (const page of pagesContainer.pages) {
                if (page && typeof page.disableControls === "function")
                    page.disableControls()
            }
        }

        function onCheckFirewallSettings() {
            firewallWarning.open()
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

            Rectangle {
                id: leftColumn
                objectName: "leftColumn"
                width: 200
                height: parent.height
                clip: true
                color: "#55DDDDDD"
                border.color: "#888888"
                border.width: 1
                enabled: internal.probeReady

                // The control pages of the probe kind, one shown at a time.
                Rectangle {
                    id: pagesContainer
                    objectName: "pagesContainer"
                    anchors.fill: parent
                    color: "transparent"
                    scale: 0.7

                    property int currentIndex: 0
                    // The pages of the probe kind.
                    property var pages: probeContainer.isClarius ? [clariusControlsPage]
                                      : probeContainer.isTelemed ? [controlsPage1, controlsPage2, telemedControlsPage1,
                                                                    telemedControlsPage2, controlsPage3]
                                      : [controlsPage1, controlsPage2, controlsPage3]

                    function initControls() {
                        const page = shownPage()
                        if (page)
                            page.initControls()
                    }

                    // After a preset: every page reads the probe again, shown or not.
                    function reinitAllControls() {
                        for (const page of pages) {
                            page.initialized = false
                            page.initControls()
                        }
                    }

                    function shownPage() {
                        return currentIndex >= 0 && currentIndex < pages.length ? pages[currentIndex] : null
                    }

                    function showPage(index) {
                        currentIndex = index
                        const page = shownPage()
                        if (page)
                            page.initControls()
                    }

                    ProbeControlsPage1 {
                        id: controlsPage1
                        objectName: "controlsPage1"
                        height: parent.height
                        visible: pagesContainer.shownPage() === controlsPage1
                        isPWMode: probeContainer.isPWMode
                        recording: probeContainer.recording
                    }

                    ProbeControlsPage2 {
                        id: controlsPage2
                        objectName: "controlsPage2"
                        height: parent.height
                        visible: pagesContainer.shownPage() === controlsPage2
                        recording: probeContainer.recording
                    }

                    TelemedControlsPage1 {
                        id: telemedControlsPage1
                        objectName: "telemedControlsPage1"
                        height: parent.height
                        visible: pagesContainer.shownPage() === telemedControlsPage1
                        isPWMode: probeContainer.isPWMode
                    }

                    TelemedControlsPage2 {
                        id: telemedControlsPage2
                        objectName: "telemedControlsPage2"
                        height: parent.height
                        visible: pagesContainer.shownPage() === telemedControlsPage2
                        isPWMode: probeContainer.isPWMode
                    }

                    ProbeControlsPage3 {
                        id: controlsPage3
                        objectName: "controlsPage3"
                        height: parent.height
                        visible: pagesContainer.shownPage() === controlsPage3
                    }

                    ClariusControlsPage {
                        id: clariusControlsPage
                        objectName: "clariusControlsPage"
                        height: parent.height
                        visible: pagesContainer.shownPage() === clariusControlsPage
                        isPWMode: probeContainer.isPWMode
                        recording: probeContainer.recording
                    }
                }

                Item {
                    objectName: "pageNavigation"
                    visible: !probeContainer.isClarius
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 5
                    height: 40

                    KeyboardButton {
                        id: previousPageButton
                        objectName: "previousPageButton"
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        text: "<<"
                        enabled: pagesContainer.currentIndex > 0
                        onClicked: pagesContainer.showPage(pagesContainer.currentIndex - 1)
                    }

                    KeyboardButton {
                        id: nextPageButton
                        objectName: "nextPageButton"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        text: ">>"
                        enabled: pagesContainer.currentIndex < pagesContainer.pages.length - 1
                        onClicked: pagesContainer.showPage(pagesContainer.currentIndex + 1)
                    }
                }
            }

            MediaPanel {
                id: mediaPanel
                objectName: "mediaPanel"
                width: parent.width - leftColumn.width - rightColumn.width - 2 * parent.spacing
                height: parent.height

                // Filled by the host's overlay with its Doppler region.
                property AbstractROI aROI_rectangleVP_doppler: null

                Row {
                    anchors.fill: parent

                    DepthScale {
                        id: depthScale
                        objectName: "depthScale"
                        width: 40
                        height: parent.height
                        fillColor: "black"
                        zoomFactor: mediaPanel.areaZoom.xScale
                        translateY: mediaPlayer.videoResolution.height > 0
                                    ? mediaPlayer.zoomCenter.y / mediaPlayer.videoResolution.height : 0.5
                    }

                    ProbePlayer {
                        id: mediaPlayer
                        objectName: "mediaPlayer"
                        width: parent.width - depthScale.width
                        height: parent.height
                        clip: true
                        // The manager a host handed in may go first when the host ends.
                        zoomable: probeManager ? probeManager.isScanOn : false
                        videoFps: probeManager ? probeManager.videoFps : 0

                        function isPlaying() {
                            return !!probeManager && probeManager.isScanOn
                        }

                        // With a visible area set by a host, the ruler covers the part of the height it shows.
                        function updateScale() {
                            if (!visibleArea)
                                return
                            const ratio = Math.min(1, (visibleArea.height / height) / (visibleArea.width / width))
                            console.debug("w0, h0 = ", width, height)
                            console.debug("w1, h1 = ", visibleArea.width, visibleArea.height)
                            depthScale.height = height * ratio
                            console.debug("depthScale height = ", depthScale.height)
                        }

                        onWidthChanged: {
                            probeContainer.updateDepthScale()
                            updateScale()
                        }
                        onHeightChanged: {
                            probeContainer.updateDepthScale()
                            updateScale()
                        }
                        onVideoResolutionChanged: probeContainer.updateDepthScale()
                        onVisibleAreaChanged: updateScale()
                        onRecordingFailed: (file) => {
                            recordingFailedWarning.open()
                            probeContainer.recordingFailed(file)
                        }
                    }
                }
            }

            Rectangle {
                id: rightColumn
                objectName: "rightColumn"
                width: 200
                height: parent.height
                color: "#55DDDDDD"
                border.color: "#888888"
                border.width: 1

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10

                    Text {
                        text: ""
                    }

                    Item {
                        Layout.preferredHeight: 40
                    }

                    Text {
                        id: probeInfos
                        objectName: "probeInfos"
                        Layout.fillWidth: true
                        font.pixelSize: 14
                        color: "#EEE"
                        wrapMode: Text.Wrap
                        text: qsTr("NO PROBE CONNECTED")
                    }

                    GridLayout {
                        objectName: "parameterGrid"
                        visible: !probeContainer.isClarius
                        columns: 3
                        columnSpacing: 5
                        rowSpacing: 5

                        ParameterText { text: qsTr("Power:") }
                        ParameterText { id: labelPower; objectName: "labelPower"; text: "--"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                        UnitText { text: "%" }
                        ParameterText { text: qsTr("Depth:") }
                        ParameterText { id: labelDepth; objectName: "labelDepth"; text: "--"; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
                        UnitText { text: "mm" }
                        ParameterText { text: qsTr("Gain:") }
                        ParameterText { id: labelGain; objectName: "labelGain"; text: "--" }
                        UnitText { text: "%" }
                        ParameterText { text: qsTr("Frequency:") }
                        ParameterText { id: labelFrequency; objectName: "labelFrequency"; text: "--" }
                        UnitText { text: "MHz" }
                        ParameterText { text: qsTr("Dynamic:") }
                        ParameterText { id: labelDynamic; objectName: "labelDynamic"; text: "--" }
                        UnitText { text: "dB" }
                        ParameterText { text: qsTr("Focus:") }
                        ParameterText { id: labelFocus; objectName: "labelFocus"; text: "--" }
                        UnitText { text: "mm" }
                    }

                    Item {
                        Layout.fillHeight: true
                    }

                    KeyboardButton {
                        id: presetsButton
                        objectName: "presetsButton"
                        Layout.fillWidth: true
                        text: qsTr("Presets management")
                        onClicked: presetPopup.open()
                    }

                    AddressBox {
                        id: ipBox
                        objectName: "ipBox"
                        visible: probeContainer.isClarius
                        title: qsTr("IP address")
                        field.objectName: "clariusIpAddress"
                        field.text: "192.168.1.1"
                        field.validator: RegularExpressionValidator {
                            regularExpression: /((25[0-5]|2[0-4]\d|1\d{2}|[1-9]?\d)\.){3}(25[0-5]|2[0-4]\d|1\d{2}|[1-9]?\d)/
                        }
                    }

                    AddressBox {
                        id: portBox
                        objectName: "portBox"
                        visible: probeContainer.isClarius
                        title: qsTr("Port")
                        field.objectName: "clariusPort"
                        field.validator: RegularExpressionValidator {
                            regularExpression: /\d{5}/
                        }
                    }

                    KeyboardButton {
                        id: scanButton
                        objectName: "scanButton"
                        Layout.fillWidth: true
                        text: internal.buttonState === "Connect" ? qsTr("Connect")
                                                                 : (internal.buttonState === "Freeze" ? qsTr("Freeze") : qsTr("Scan"))
                        enabled: !(probeContainer.recording && probeContainer.isScan) && !internal.connecting
                        onClicked: probeContainer.pressScanButton()
                    }
                }
            }
        }
    }

    // The parameter grid's texts: names and values, and the units in a column of their own.
    component ParameterText: Text {
        color: "#EEE"
    }
    component UnitText: Text {
        color: "#EEE"
        Layout.preferredWidth: 30
    }

    // An address or port entry of the right column: its title above a framed field.
    component AddressBox: Rectangle {
        id: box

        property alias title: boxTitle.text
        readonly property alias field: boxField

        Layout.fillWidth: true
        Layout.preferredHeight: 70
        color: "#11EEEEEE"

        Text {
            id: boxTitle
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 14
            color: "#EEE"
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            height: 30
            color: "#EEE"
            border.width: keys.outlineShown ? 2 : 1
            border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "lightgray"

            TextInput {
                id: boxField
                anchors.fill: parent
                clip: true
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 14
                color: "#353637"

                FocusKeys {
                    id: keys
                    target: boxField
                }

                // Under the keyboard model Tab moves between the groups; otherwise it is the field's.
                Keys.onTabPressed: (event) => {
                    if (keys.navigationOn)
                        keys.nextGroup(event)
                    else
                        event.accepted = false
                }
                Keys.onBacktabPressed: (event) => {
                    if (keys.navigationOn)
                        keys.previousGroup(event)
                    else
                        event.accepted = false
                }

                TapHandler {
                    onTapped: {
                        keys.leaveKeyboardMode()
                        boxField.forceActiveFocus()
                    }
                }
            }
        }
    }

    // The probes' Wi-Fi networks, offered once, at the start, when the computer is on none of them.
    Popup {
        id: networkPopup
        objectName: "networkPopup"

        // Unknown until the first scan has published its list.
        property var networksAvailable: undefined
        readonly property var focusGroups: [networkList, cancelButton]
        property bool groupsPushed: false

        parent: probeContainer
        anchors.centerIn: parent
        width: 300
        height: 400
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose

        Overlay.modal: Rectangle {
            color: ovtGS.bgDimColorDark
        }

        background: Rectangle {
            color: ovtGS.scContentColor
        }

        onVisibleChanged: {
            if (visible) {
                if (enableKeyboardNavigation || enableAccessibility) {
                    focusManager.pushGroups(focusGroups)
                    groupsPushed = true
                }
            } else if (groupsPushed) {
                groupsPushed = false
                focusManager.popGroups()
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: ovtGS.scTopHeight
                color: ovtGS.scTopColor

                Text {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Select Wi-Fi Network")
                    font.family: "Helvetica"
                    font.pixelSize: 20
                    font.weight: Font.Thin
                    color: "#999"
                }

                ButtonSet02 {
                    id: cancelButton
                    objectName: "cancelButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    colorOn: "#888"
                    colorHovered: "#444"
                    darkBackground: false
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        wifiManager.stopAutoScanningNetworks()
                        networkPopup.close()
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: ovtGS.scLineColor
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 250
                Layout.topMargin: 20
                Layout.leftMargin: 30
                Layout.rightMargin: 30
                Layout.bottomMargin: 10
                color: "transparent"
                border.color: "steelblue"
                clip: true

                ListView {
                    id: networkList
                    objectName: "networkList"
                    anchors.fill: parent
                    spacing: 5
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    focus: true
                    visible: networkPopup.networksAvailable === true
                    model: wifiManager ? wifiManager.directWifiNetworks : []

                    delegate: CustomListElement {
                        objectName: "network_" + index
                        height: 40
                        text: modelData
                        elide: Text.ElideMiddle
                        darkBackground: false
                        defaultButton: 1
                        b2Visible: false
                        clip: true
                        focus: ListView.isCurrentItem
                        onB1Clicked: probeContainer.chooseNetwork(modelData)
                    }

                    ScrollBar.vertical: ScrollBar {
                        id: networkScrollBar
                        width: 8
                        active: true
                        policy: ScrollBar.AlwaysOn

                        background: Rectangle {
                            implicitWidth: 8
                            color: "white"
                            border.color: "#888"
                            radius: 4
                        }

                        contentItem: Rectangle {
                            implicitWidth: 8
                            implicitHeight: 100
                            radius: width / 2
                            color: networkScrollBar.pressed ? "#555" : (networkScrollBar.hovered ? "#777" : "#999")
                        }
                    }
                }

                Text {
                    objectName: "networkListText"
                    anchors.fill: parent
                    anchors.margins: 5
                    visible: !networkList.visible
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                    text: networkPopup.networksAvailable === undefined
                          ? qsTr("Searching for networks...")
                          : qsTr("There are no available direct Wi-Fi networks. Please ensure that the Clarius ultrasound is properly connected to the mobile app.")
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 30
                Layout.rightMargin: 30
                Layout.bottomMargin: 10
                clip: true

                Text {
                    id: errorMessage
                    objectName: "errorMessage"
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "red"
                    font.pixelSize: 14
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    // The pass phrase of a network the system holds none for; it stays only in the field, which is
    // emptied at every opening, and goes only to the join.
    Dialog {
        id: passwordDialog
        objectName: "passwordDialog"

        property string networkName: ""

        parent: probeContainer
        anchors.centerIn: parent
        width: 250
        height: 105
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        standardButtons: Dialog.Ok | Dialog.Cancel

        TextField {
            id: passwordInput
            objectName: "passwordInput"
            width: parent.width
            placeholderText: qsTr("Enter password")
            echoMode: TextInput.Password
            focus: true
            onAccepted: passwordDialog.accept()
        }

        onAccepted: probeContainer.joinNetwork(networkName, passwordInput.text)
        onRejected: wifiManager.autoScanNetworks()
    }

    OVTDialog {
        id: clariusConnectionWarning
        objectName: "clariusConnectionWarning"
        parent: probeContainer
        title: qsTr("Clarius Connection Warning")
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes
        text: qsTr("Connection can not be established with the ultrasound device.") + "<br><br>"
              + qsTr("Please check the following:") + "<br><br>"
              + qsTr("- Verify that the IP address and port settings are correct;") + "<br>"
              + qsTr("- Ensure that you are connected to the correct Wi-Fi network;") + "<br>"
              + qsTr("- Make sure the Clarius mobile app is currently active and running on your device.")
    }

    OVTDialog {
        id: clariusConnectionLost
        objectName: "clariusConnectionLost"
        parent: probeContainer
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes
        text: qsTr("Connection with the ultrasound device was lost.") + "<br>" + qsTr("Please try to reconnect.")
    }

    // Asks for the application to be let through, never for the firewall to be turned off.
    OVTDialog {
        id: firewallWarning
        objectName: "firewallWarning"
        parent: probeContainer
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes
        text: qsTr("No images arrive from the ultrasound device.") + "<br>"
              + qsTr("Please make sure that the firewall on this device allows this application to receive the probe's images, and that probe scanning is active on the mobile app.")
    }

    OVTDialog {
        id: recordingFailedWarning
        objectName: "recordingFailedWarning"
        parent: probeContainer
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes
        text: qsTr("The recording could not be written and has stopped.") + "<br>"
              + qsTr("Please check the free space of the disk and record again.")
    }

    ProbePresetInterface {
        id: presetPopup
        objectName: "presetInterface"
        parent: probeContainer
        anchors.centerIn: parent
        presets: probeContainer.presets
        accentColor: ovtGS.colorOn
    }

    OVTDialog {
        id: presetOverwriteDialog
        objectName: "presetOverwriteDialog"

        property string newPresetName: ""

        parent: probeContainer
        title: qsTr("Overwrite confirmation")
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        text: qsTr("Preset already exists! Overwrite?")
        onYes: presetPopup.savePreset(newPresetName)
    }

    OVTDialog {
        id: confirmPresetDeletion
        objectName: "confirmPresetDeletion"

        property string presetName: ""

        parent: probeContainer
        title: qsTr("Preset deletion confirmation")
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        text: qsTr("Are you sure you want to delete the preset") + " \"" + presetName + "\"?"
        onYes: {
            const modality = probeContainer.presetKey()
            if (!presetManager.deletePreset("PROBES", modality, presetName))
                console.log("probe panel : the preset", presetName, "of", modality, "was not deleted")
            presets.updatePresetsList()
        }
    }

    // The probe model has no default preset: the kind's reference model's is offered, once asked for
    // and accepted, then used without asking. A kind without a reference model is only told.
    OVTDialog {
        id: defaultPresetNotPresent
        objectName: "defaultPresetNotPresent"

        property string availableModel: ""
        property bool askAgain: true

        function offer() {
            text = qsTr("Default preset for probe model ") + probeManager.getProbeModel() + qsTr(" does not exist.")
                   + (availableModel !== "" ? "<br><br>" + qsTr("Do you want to use default preset for a probe model ")
                                              + availableModel + "?" : "")
            open()
        }

        function useAvailableModel() {
            if (availableModel === "" || !probeContainer.keepsPresets())
                return
            askAgain = false
            presets.loadPresetbyName(ProbePresets.modalityKey(availableModel, probeContainer.plugin.getPluginStudyExtension()),
                                     "default")
        }

        parent: probeContainer
        icon: ovtGS.iconWarning
        standardButtons: availableModel !== "" ? (ovtGS.buttonYes | ovtGS.buttonNo) : ovtGS.buttonYes
        onYes: useAvailableModel()
    }
}
