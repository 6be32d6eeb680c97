import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Dialogs as Platform
import Nuvrel 1.0
import OVTCommon 1.0

// The source step of the study creation wizard: a new file, merged files, a DICOM server instance, a
// frame grabber, a probe or a media file of the study. A choice is written into the wizard's source
// state and the page pops itself.
Item {
    id: sourceSelector
    objectName: "sourceSelector"

    property var parentWindow: null
    property bool multipleFiles: false
    property bool firstFileChosen: false
    property bool isFirstFileDicom: false
    property var fileNames: []
    property bool singleImageModality: false
    property string title: qsTr("Select the source")
    property color listBackground: "#0c000000"
    property int listMargin: 10
    property color bColor: parentWindow ? parentWindow.colorOn : ovtGS.menuItemColorOn
    property color hColor: Qt.rgba(bColor.r, bColor.g, bColor.b, 0.1)
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool probesEnabled: settingsManager.getConfigSettingValue("ENABLE_PROBES") === true
    readonly property bool dicomServerEnabled: settingsManager.getConfigSettingValue("ENABLE_DICOMSERVER") === true
    readonly property alias fileNamesModel: fileNamesModel
    readonly property alias devicesModel: devicesModel
    readonly property alias probesModel: probesModel
    readonly property alias genericFileDialog: genericFileDialog
    property var focusGroups: [backButton, infoButton, cancelButton, openButton, openFilesButton, downloadButton,
                               grabberSection.refreshButton, grabberSection.list, probeSection.refreshButton,
                               probeSection.list, storedList]

    function patterns(text) {
        return String(text).split(" ").filter(p => p.startsWith("*.")).map(p => p.substring(2))
    }

    // The kind of a file by the lower-cased text after the URL's last ".": "dicom", "image", "video" or "".
    function fileKind(url) {
        const text = String(url)
        const dot = text.lastIndexOf(".")
        const ext = dot < 0 ? "" : text.substring(dot + 1).toLowerCase()
        if (ext === "" || patterns(mainItem.dicomFileExts).indexOf(ext) >= 0)
            return "dicom"
        if (patterns(mainItem.supportedImageFileExts).indexOf(ext) >= 0)
            return "image"
        if (patterns(mainItem.supportedVideoFileExts).indexOf(ext) >= 0)
            return "video"
        return ""
    }

    function readsDicomData() {
        return parentWindow.readsDicomData()
    }

    function openNewFile() {
        console.debug("single image modality = " + singleImageModality)
        multipleFiles = false
        const video = mainItem.supportedVideoFileExts
        const image = mainItem.supportedImageFileExts
        const dicom = mainItem.dicomFileExts
        const filters = [qsTr("All supported files ") + " (" + video + " " + dicom + (singleImageModality ? " " + image : "") + ")"]
        if (singleImageModality)
            filters.push(qsTr("Image Files ") + " (" + image + ")")
        filters.push(qsTr("Video Files") + " (" + video + ")")
        filters.push(qsTr("Dicom Files") + " (" + dicom + ")")
        genericFileDialog.nameFilters = filters
        genericFileDialog.open()
    }

    // A file the dialog gave: refused when of no known kind; a video once its decoder has found a
    // picture in it (checked off the GUI thread); then the wizard's source.
    function acceptFile(url) {
        const kind = fileKind(url)
        if (kind === "") {
            refuseFile(qsTr("Invalid DICOM file extension."))
            return false
        }
        if (kind === "video")
            videoCheck.check(url)
        else
            takeFile(url, kind)
        return true
    }

    function refuseFile(reason) {
        parentWindow.errorCreating.text = qsTr("ERROR") + ": " + reason
        parentWindow.errorCreating.open()
    }

    function takeFile(url, kind) {
        const wizard = parentWindow
        wizard.live = false
        wizard.liveDevice = ""
        const file = wizard.study.createStudyFile(url)
        if (fileNames.length === 0)
            firstFileChosen = false
        if (!firstFileChosen)
            isFirstFileDicom = kind === "dicom"
        firstFileChosen = true
        fileNames = fileNames.concat([url])
        fileNamesModel.append({ filename: String(url).replace("file:///", ""), url: String(url) })
        wizard.plugin.currentStudyFile = file
        const several = fileNames.length > 1
        if (kind === "dicom")
            wizard.sourceType = several ? "DICOM files" : "DICOM file"
        else if (kind === "image")
            wizard.sourceType = "Image file"
        else
            wizard.sourceType = several ? "Video files" : "Video file"
        wizard.sourceFilenames = fileNames
        if (!multipleFiles) {
            if (kind === "dicom") {
                if (readsDicomData())
                    wizard.dicom_data = wizard.plugin.preprocessFile(url)
            } else {
                wizard.dicom_data = null
            }
            wizard.editingSource = false
            wizard.popStep()
        }
    }

    function chooseLive(name, device, probe) {
        const wizard = parentWindow
        wizard.live = true
        wizard.grabDevice = device
        wizard.liveDevice = probe ? name : ""
        wizard.sourceType = probe ? "Probe" : "Video Grabber"
        wizard.sourceFilenames = [name]
        if (wizard.editingSource)
            wizard.editingSource = false
        wizard.popStep()
    }

    function selectFile(fileSelected) {
        const wizard = parentWindow
        const owner = pluginManager.getPlugin(wizard.study.plugin_uuid) || wizard.plugin
        owner.currentStudy = wizard.study
        owner.currentStudyFile = fileSelected
        wizard.live = false
        wizard.liveDevice = ""
        wizard.dicom_data = null
        wizard.sourceFilenames = [fileSelected.fileUrl()]
        wizard.sourceType = "Stored video file"
    }

    function listGrabbers() {
        devicesModel.clear()
        grabberSection.busy.running = true
        grabberTimer.start()
    }

    function listProbes() {
        probesModel.clear()
        probeSection.busy.running = true
        probeTimer.start()
    }

    Component.onCompleted: {
        listGrabbers()
        if (probesEnabled)
            listProbes()
    }

    ListModel { id: fileNamesModel }
    ListModel { id: devicesModel }
    ListModel { id: probesModel }

    ProbeManager {
        id: probeManager
        onProbesReady: probes => {
            probeSection.busy.running = false
            for (let i = 0; i < probes.length; ++i) {
                console.log("Found ultrasound " + probes[i])
                probesModel.append({ name: probes[i], device: probes[i] })
            }
        }
    }

    Timer {
        id: grabberTimer
        interval: 0
        onTriggered: GrabberManager.getAvailableDevices()
    }

    Timer {
        id: probeTimer
        interval: 0
        onTriggered: probeManager.listConnectedProbes()
    }

    VideoFileCheck {
        id: videoCheck
        objectName: "videoCheck"
        onChecked: (file, problem) => {
            if (problem === "")
                sourceSelector.takeFile(file, "video")
            else
                sourceSelector.refuseFile(problem)
        }
        onRunningChanged: {
            if (running) {
                checkingTimer.start()
            } else {
                checkingTimer.stop()
                checkingDialog.closeProgressDialog()
            }
        }
    }

    // Shown only when a check takes long (a large file on a slow disk).
    Timer {
        id: checkingTimer
        interval: 1000
        onTriggered: {
            checkingDialog.init()
            checkingDialog.open()
        }
    }

    Timer {
        id: connectionTimer
        interval: 1000
        onTriggered: connectingDialog.open()
    }

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            grabberSection.busy.running = false
            for (let i = 0; i < devices.length; ++i) {
                console.log("Found " + devices[i].friendlyName + " source: " + devices[i].source)
                devicesModel.append({ name: devices[i].friendlyName, device: devices[i] })
            }
        }
    }

    Connections {
        target: dicomManager
        function onConnectionSuccessful() {
            dicomServerPopup.close()
            connectionTimer.stop()
            connectingDialog.close()
            selectDicomFilePopup.open()
        }
        function onConnectionRestored() {
            if (dicomServerPopup.opened) {
                dicomServerPopup.close()
                selectDicomFilePopup.open()
            }
        }
        function onConnectionFailed() {
            connectionTimer.stop()
            connectingDialog.close()
            if (!dicomServerPopup.opened)
                serverNotConnectedDialog.open()
        }
    }

    function downloadFiles() {
        if (dicomManager.hasConfiguration) {
            connectionTimer.start()
            dicomManager.connectToServer()
        } else {
            serverNotConfiguredDialog.open()
        }
    }

    component TopButton: ButtonSet02_archive {
        Layout.preferredWidth: ovtGS.archiveTopButtonDim
        Layout.preferredHeight: ovtGS.archiveTopButtonDim
        radius: ovtGS.archiveTopButtonRadius
    }

    // The sections below have fixed sizes and place their texts without a layout, so that no font
    // changes a section's size.
    component SectionTitle: Item {
        property alias text: label.text
        width: parent ? parent.width : 0
        height: 12
        Rectangle { width: 12; height: 12; color: "#aaa" }
        Text {
            id: label
            x: 17
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 12
            color: "#666"
        }
    }

    // A title over a big button, 97 px high.
    component ButtonSection: Item {
        property alias title: sectionTitle.text
        width: parent ? parent.width : 0
        height: 97
        SectionTitle { id: sectionTitle }
    }

    component ListBackground: Rectangle {
        y: 17
        width: parent ? parent.width : 0
        height: parent ? parent.height - y : 0
        color: sourceSelector.listBackground
    }

    component SourceScrollBar: ScrollBar {
        id: bar
        width: 8
        padding: 0
        hoverEnabled: true
        background: Rectangle {
            implicitWidth: 8
            color: "transparent"
            border.width: 1
            border.color: "#888"
            radius: 4
        }
        contentItem: Rectangle {
            objectName: "handle"
            implicitWidth: 8
            implicitHeight: 20
            radius: width / 2
            color: bar.pressed ? "#555" : (bar.hovered ? "#777" : "#999")
        }
    }

    // `severalRows`: the scroll bar shows only once the list holds more than one row.
    component SourceList: ListView {
        id: list
        property bool severalRows: false
        readonly property bool barShown: contentHeight > height && (!severalRows || count > 1)
        anchors.fill: parent
        anchors.margins: sourceSelector.listMargin
        clip: true
        spacing: 5
        ScrollBar.vertical: SourceScrollBar {
            objectName: list.objectName + "Bar"
            policy: list.barShown ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
    }

    component SourceRow: CustomListElement {
        width: ListView.view ? ListView.view.width - (ListView.view.barShown ? 20 : 0) : 0
        height: 40
        darkBackground: false
        elide: Text.ElideMiddle
        b2Visible: false
        defaultButton: 1
        focus: ListView.isCurrentItem
    }

    // A title with its refresh button over a device list: 99 px high, 149 px from two rows on.
    component DeviceSection: Item {
        id: section
        property alias title: sectionTitle.text
        property alias model: deviceList.model
        property alias refreshName: refresh.objectName
        property alias listName: deviceList.objectName
        property alias busyName: indicator.objectName
        readonly property alias refreshButton: refresh
        readonly property alias list: deviceList
        readonly property alias busy: indicator
        signal refreshed()
        signal chosen(string name, var device)
        Layout.fillWidth: true
        Layout.preferredHeight: deviceList.count > 1 ? 149 : 99
        SectionTitle { id: sectionTitle }
        ButtonSet02_archive {
            id: refresh
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: -4
            width: 20
            height: 20
            imageSource: "qrc:/OVT_Common/images/restore.png"
            tooltipText: qsTr("Refresh")
            onClicked: section.refreshed()
        }
        ListBackground {
            SourceList {
                id: deviceList
                severalRows: true
                delegate: SourceRow {
                    required property string name
                    required property var device
                    required property int index
                    objectName: "deviceRow" + index
                    text: name
                    onB1Clicked: section.chosen(name, device)
                }
            }
            BusyIndicator {
                id: indicator
                anchors.centerIn: parent
                running: false
            }
        }
    }

    component BigButton: Rectangle {
        id: big
        property string label
        property var host
        signal triggered()
        readonly property bool hoveredButton: bigArea.containsMouse && !keyboardActive
        y: 17
        width: parent ? parent.width : 0
        height: 80
        color: hoveredButton || (activeFocus && keyboardActive) ? host.hColor : "transparent"
        border.width: activeFocus && keyboardActive && enableKeyboardNavigation && !enableAccessibility ? 3 : 1
        border.color: activeFocus && keyboardActive && enableKeyboardNavigation && !enableAccessibility
                      ? ovtGS.focusOutlineColor : (hoveredButton ? host.bColor : "darkgray")
        Accessible.name: label
        Accessible.role: Accessible.Button
        Keys.onPressed: event => {
            if (!host.navigationOn)
                return
            if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                keyboardActive = true
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else
                    focusManager.focusPreviousGroup()
                event.accepted = true
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                keyboardActive = true
                big.triggered()
                event.accepted = true
            }
        }
        Text {
            anchors.centerIn: parent
            text: big.label
        }
        MouseArea {
            id: bigArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                keyboardActive = false
                big.triggered()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor
            radius: 10

            Rectangle {
                visible: ovtGS.scTopLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10 + ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
                spacing: 8

                TopButton {
                    id: backButton
                    objectName: "sourceBackButton"
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Back")
                    onClicked: sourceSelector.parentWindow.popStep()
                }
                Item { Layout.fillWidth: true }
                AppIcon {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    plugin: sourceSelector.parentWindow ? sourceSelector.parentWindow.plugin : null
                }
                MultiLabel {
                    index: 4
                    text: sourceSelector.title
                }
                TopButton {
                    id: infoButton
                    objectName: "infoSourceSelector"
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    tooltipText: qsTr("Info")
                    onClicked: infoSourceMessage.open()
                }
                Item { Layout.fillWidth: true }
                TopButton {
                    id: cancelButton
                    objectName: "sourceCancelButton"
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: sourceSelector.parentWindow.close()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: ovtGS.scContentColor

            Item {
                objectName: "sourceContent"
                anchors.fill: parent
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin

                Column {
                    id: leftColumn
                    objectName: "leftColumn"
                    width: 200
                    height: parent.height
                    spacing: 40

                    ButtonSection {
                        objectName: "newFileSection"
                        title: qsTr("NEW FILE")
                        BigButton {
                            id: openButton
                            objectName: "openButton"
                            host: sourceSelector
                            label: "Open"
                            onTriggered: sourceSelector.openNewFile()
                        }
                    }
                    ButtonSection {
                        objectName: "mergeSection"
                        title: qsTr("MERGE VIDEO FILES")
                        BigButton {
                            id: openFilesButton
                            objectName: "openFilesButton"
                            host: sourceSelector
                            label: "Open files"
                            onTriggered: mergeVideoFilesDialog.open()
                        }
                    }
                    ButtonSection {
                        objectName: "dicomServerSection"
                        visible: sourceSelector.dicomServerEnabled
                        title: qsTr("DICOM SERVER")
                        BigButton {
                            id: downloadButton
                            objectName: "downloadButton"
                            host: sourceSelector
                            label: "Download files"
                            onTriggered: sourceSelector.downloadFiles()
                        }
                    }
                }

                ColumnLayout {
                    objectName: "rightColumn"
                    x: leftColumn.width + 40
                    width: parent.width - x
                    height: parent.height
                    spacing: 40

                    DeviceSection {
                        id: grabberSection
                        objectName: "grabberSection"
                        title: qsTr("VIDEO CAPTURE DEVICES")
                        refreshName: "grabberRefresh"
                        listName: "devicesList"
                        busyName: "devicesBusy"
                        model: devicesModel
                        onRefreshed: sourceSelector.listGrabbers()
                        onChosen: (name, device) => {
                            console.log("SourceSelector > Video Capture Devices > SELECTED: " + name)
                            sourceSelector.chooseLive(name, device, false)
                        }
                    }

                    DeviceSection {
                        id: probeSection
                        objectName: "probeSection"
                        visible: sourceSelector.probesEnabled
                        title: "PROBE DEVICES"
                        refreshName: "probeRefresh"
                        listName: "probesList"
                        busyName: "probesBusy"
                        model: probesModel
                        onRefreshed: sourceSelector.listProbes()
                        onChosen: (name, device) => {
                            console.log("SourceSelector > Probe Devices > SELECTED: " + name)
                            sourceSelector.chooseLive(name, device, true)
                        }
                    }

                    Item {
                        objectName: "storedSection"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        SectionTitle { text: qsTr("STUDY MEDIA FILES") }
                        ListBackground {
                            SourceList {
                                id: storedList
                                objectName: "storedList"
                                model: sourceSelector.parentWindow ? sourceSelector.parentWindow.study.files : []
                                delegate: SourceRow {
                                    required property var modelData
                                    required property int index
                                    objectName: "storedRow" + index
                                    text: modelData.computePath()
                                    onB1Clicked: {
                                        sourceSelector.selectFile(modelData)
                                        sourceSelector.parentWindow.popStep()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor
            radius: 10

            Rectangle {
                visible: ovtGS.scBottomLine
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }
        }
    }

    Platform.FileDialog {
        id: genericFileDialog
        objectName: "genericFileDialog"
        title: qsTr("Please choose an input file")
        fileMode: Platform.FileDialog.OpenFile
        onAccepted: sourceSelector.acceptFile(selectedFile)
    }

    WarningMessagePopup {
        id: infoSourceMessage
        objectName: "infoSourceMessage"
        accentColor: ovtGS.menuItemColorOn
        info: true
        message: "INFO"
        content: [qsTr("Select the source of the analysis among:"),
                  qsTr("NEW FILE: a new video or image file"),
                  qsTr("MERGE VIDEO FILE: select multiple video files to be merged and analysed"),
                  qsTr("VIDEO CAPTURE DEVICE: a video grabber that is connected to the video output of your ultrasound device"),
                  qsTr("STUDY MEDIA FILE: a video/image file tha has been already added in the study")].join("<br>")
    }

    OVTDialog {
        id: serverNotConfiguredDialog
        objectName: "serverNotConfiguredDialog"
        icon: ovtGS.iconWarning
        title: qsTr("DICOM server is not configured")
        text: qsTr("The DICOM server is not configured, please proceed with the configuration of the server")
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: dicomServerPopup.open()
    }

    OVTDialog {
        id: serverNotConnectedDialog
        objectName: "serverNotConnectedDialog"
        icon: ovtGS.iconWarning
        title: qsTr("Unable to connect to the server")
        text: qsTr("Unable to connect to the DICOM server (%1). Please check the configuration and try again.").arg(dicomManager.ipAddress)
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: dicomServerPopup.open()
    }

    OVTDialogWithProgressBar {
        id: checkingDialog
        objectName: "checkingDialog"
        displayedText: qsTr("Checking the file ...")
        canBeAborted: false
    }

    OVTDialogWithProgressBar {
        id: connectingDialog
        objectName: "connectingDialog"
        displayedText: qsTr("Connecting to DICOM server…")
        canBeAborted: false
    }

    DicomServerPopup {
        id: dicomServerPopup
        objectName: "dicomServerPopup"
    }

    MergeVideoFilesDialog {
        id: mergeVideoFilesDialog
        sourceStep: sourceSelector
    }

    SelectDicomFilePopup {
        id: selectDicomFilePopup
        sourceStep: sourceSelector
    }
}
