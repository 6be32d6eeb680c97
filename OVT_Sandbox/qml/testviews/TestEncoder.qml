import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// Developer tool: joins and converts up to three video files into one MP4 file through the carotid
// plug-in's video conversion, with its progress and result. Closing only hides it: the chosen files
// stay chosen.
Popup {
    id: root
    objectName: "testEncoder"

    readonly property string carotidPluginUuid: "fc1c7cd3-9d41-489d-bd4e-428a33620fe5"
    property var plugin: null

    // The files as the dialogs give them (URL texts), handed on unchanged.
    property string file_in1: ""
    property string file_in2: ""
    property string file_in3: ""
    property string file_out1: ""

    property string conversionResult: ""
    property string percentagestring: ""
    property string timestring: ""
    property bool converting: false

    // The dialogs, files of their own made at first use.
    property url openDialogSource: Qt.resolvedUrl("VideoFileDialog.qml")
    property url saveDialogSource: Qt.resolvedUrl("TestSaveDialog.qml")
    // The input the open dialog is choosing.
    property int choosing: 1

    property var focusGroups: [selectIn1, clearIn1, selectIn2, clearIn2, selectIn3, clearIn3, selectOut, clearOut,
                               convertButton, closeButton]
    property bool groupsPushed: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 1024
    height: 300
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    Component.onCompleted: plugin = pluginManager.getPlugin(carotidPluginUuid)
    Component.onDestruction: disconnectPlugin()

    onVisibleChanged: {
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    // Remaining milliseconds as "h:mm:ss" from one hour up, "mm:ss" below.
    function remainingText(milliseconds) {
        const total = Math.max(0, Math.floor(milliseconds / 1000))
        const hours = Math.floor(total / 3600)
        const minutes = Math.floor(total % 3600 / 60)
        const seconds = total % 60
        const two = (n) => (n < 10 ? "0" : "") + n
        return hours >= 1 ? hours + ":" + two(minutes) + ":" + two(seconds) : two(minutes) + ":" + two(seconds)
    }

    function statusText() {
        let text = "Conversion: " + conversionResult
        if (percentagestring !== "")
            text += "   >>   " + percentagestring + "% - " + timestring
        return text
    }

    function handleProgress(percentage, estimation) {
        percentagestring = String(percentage)
        timestring = remainingText(estimation)
    }

    function handleCompletion(result) {
        disconnectPlugin()
        conversionResult = String(result)
        converting = false
    }

    function disconnectPlugin() {
        if (!converting || !plugin)
            return
        plugin.studyProgress.disconnect(handleProgress)
        plugin.videoConversionComplete.disconnect(handleCompletion)
    }

    // The inputs that are set, in their order; the handlers hear this conversion only.
    function convert() {
        if (file_out1 === "" || !plugin)
            return
        conversionResult = "In Progress"
        converting = true
        percentagestring = ""
        timestring = ""
        plugin.studyProgress.connect(handleProgress)
        plugin.videoConversionComplete.connect(handleCompletion)
        const inputs = [file_in1, file_in2, file_in3].filter((file) => file !== "")
        plugin.videoConvert(inputs, file_out1)
    }

    function chooseInput(index) {
        choosing = index
        openLoader.active = true
        if (openLoader.item)
            openLoader.item.open()
    }

    function setInput(index, file) {
        if (index === 1)
            file_in1 = file
        else if (index === 2)
            file_in2 = file
        else if (index === 3)
            file_in3 = file
    }

    function chooseOutput() {
        saveLoader.active = true
        if (saveLoader.item)
            saveLoader.item.open()
    }

    Loader {
        id: openLoader
        objectName: "openLoader"
        active: false
        source: root.openDialogSource
    }

    Connections {
        target: openLoader.item
        function onAccepted() {
            root.setInput(root.choosing, openLoader.item.selectedFile.toString())
        }
    }

    Loader {
        id: saveLoader
        objectName: "saveLoader"
        active: false
        source: root.saveDialogSource
    }

    Connections {
        target: saveLoader.item
        function onAccepted() {
            root.file_out1 = saveLoader.item.fileUrl.toString()
        }
        function onRejected() {
            saveLoader.item.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ButtonSet02_archive {
            id: closeButton
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: ovtGS.topBarButtonDim
            Layout.preferredHeight: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/close.png"
            tooltipText: qsTr("Close")
            onClicked: root.close()
        }

        RowLayout {
            spacing: 10
            KeyboardButton { id: selectIn1; objectName: "selectIn1"; text: "SelectFile"; onClicked: root.chooseInput(1) }
            KeyboardButton { id: clearIn1; objectName: "clearIn1"; text: "ClearFile"; onClicked: root.file_in1 = "" }
            TextNormal { objectName: "textIn1"; text: "FILE IN1: " + root.file_in1 }
        }

        RowLayout {
            spacing: 10
            KeyboardButton { id: selectIn2; objectName: "selectIn2"; text: "SelectFile"; onClicked: root.chooseInput(2) }
            KeyboardButton { id: clearIn2; objectName: "clearIn2"; text: "ClearFile"; onClicked: root.file_in2 = "" }
            TextNormal { objectName: "textIn2"; text: "FILE IN2: " + root.file_in2 }
        }

        RowLayout {
            spacing: 10
            KeyboardButton { id: selectIn3; objectName: "selectIn3"; text: "SelectFile"; onClicked: root.chooseInput(3) }
            KeyboardButton { id: clearIn3; objectName: "clearIn3"; text: "ClearFile"; onClicked: root.file_in3 = "" }
            TextNormal { objectName: "textIn3"; text: "FILE IN3: " + root.file_in3 }
        }

        RowLayout {
            spacing: 10
            KeyboardButton { id: selectOut; objectName: "selectOut"; text: "SelectFile"; onClicked: root.chooseOutput() }
            KeyboardButton { id: clearOut; objectName: "clearOut"; text: "ClearFile"; onClicked: root.file_out1 = "" }
            TextNormal { objectName: "textOut"; text: "FILE OUT: " + root.file_out1 }
        }

        RowLayout {
            spacing: 10
            KeyboardButton {
                id: convertButton
                objectName: "convertButton"
                text: "Convert"
                // One conversion at a time; without the carotid plug-in there is nothing to convert with.
                enabled: !root.converting && !!root.plugin
                onClicked: root.convert()
            }
            TextNormal { objectName: "status"; text: root.statusText() }
        }

        Item { Layout.fillHeight: true }
    }
}
