import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0
import VideoUtilities 1.0

// Developer tool: the three jobs of the video utilities on files picked by hand (the frame table of
// a video, the key frame before a position, a clip cut out of a video). Their results go to the log.
// Closing only hides it: the chosen files and values stay.
Popup {
    id: root
    objectName: "testVideoUtilities"

    // The files as the dialogs give them (URL texts), handed on unchanged.
    property string file_in1: ""
    property string file_in2: ""
    property string file_in3: ""
    property string file_out1: ""

    readonly property alias position: positionInput
    readonly property alias fromSec: fromInput
    readonly property alias durationSec: durationInput

    // The dialogs, files of their own made at first use.
    property url openDialogSource: Qt.resolvedUrl("VideoFileDialog.qml")
    property url saveDialogSource: Qt.resolvedUrl("TestSaveDialog.qml")
    // The input the open dialog is choosing.
    property int choosing: 1

    property var focusGroups: [selectFile1, clearFile1, getFramesInfo, selectFile2, clearFile2, positionInput,
                               getPreviousKeyFrame, selectFileIn, clearFileIn, selectFileOut, clearFileOut, fromInput,
                               durationInput, clipVideo, closeButton]
    property bool groupsPushed: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 1024
    height: 400
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    onVisibleChanged: {
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    function chooseInput(index) {
        choosing = index
        openLoader.active = true
        const dialog = openLoader.item
        if (!dialog)
            return
        // The clip's input opens at the file chosen before.
        if (index === 3 && file_in3 !== "")
            dialog.selectedFile = file_in3
        dialog.open()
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

    VideoUtilities {
        id: videoUtilities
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

    // A number of seconds: 100 px, a light grey border and the 2 px focus outline under the keyboard rule.
    component SecondsInput: TextField {
        id: input

        // Set once it holds a whole decimal number.
        readonly property bool isSet: text !== "" && acceptableInput
        readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
        readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                             && activeFocus

        implicitWidth: 100
        Layout.preferredWidth: 100
        validator: RegularExpressionValidator { regularExpression: /[0-9]+([.][0-9]*)?|[.][0-9]+/ }
        background: Rectangle {
            objectName: "inputBackground"
            color: "white"
            border.width: input.outlineShown ? 2 : 1
            border.color: input.outlineShown ? ovtGS.focusOutlineColor : "lightgrey"
        }

        onPressed: {
            keyboardActive = false
            forceActiveFocus()
        }
        Keys.onTabPressed: (event) => {
            if (navigationOn) {
                focusManager.focusNextGroup()
                keyboardActive = true
            }
            event.accepted = true
        }
        Keys.onBacktabPressed: (event) => {
            if (navigationOn) {
                focusManager.focusPreviousGroup()
                keyboardActive = true
            }
            event.accepted = true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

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

        // The frame table of a video.
        RowLayout {
            spacing: 10
            KeyboardButton { id: selectFile1; objectName: "selectFile1"; text: "SelectFile"; onClicked: root.chooseInput(1) }
            KeyboardButton { id: clearFile1; objectName: "clearFile1"; text: "ClearFile"; onClicked: root.file_in1 = "" }
            KeyboardButton {
                id: getFramesInfo
                objectName: "getFramesInfo"
                text: "GetFramesInfo"
                enabled: root.file_in1 !== ""
                onClicked: videoUtilities.processFramesInfo(root.file_in1)
            }
            TextNormal {
                objectName: "textIn1"
                visible: root.file_in1 !== ""
                text: "File in: " + root.file_in1
            }
        }

        // The key frame before a position.
        RowLayout {
            spacing: 10
            KeyboardButton { id: selectFile2; objectName: "selectFile2"; text: "SelectFile"; onClicked: root.chooseInput(2) }
            KeyboardButton { id: clearFile2; objectName: "clearFile2"; text: "ClearFile"; onClicked: root.file_in2 = "" }
            TextNormal { text: "Position(sec): " }
            SecondsInput { id: positionInput; objectName: "position" }
            KeyboardButton {
                id: getPreviousKeyFrame
                objectName: "getPreviousKeyFrame"
                text: "GetPreviousKeyFrame"
                enabled: root.file_in2 !== "" && positionInput.isSet
                onClicked: videoUtilities.processPreviousKeyFrameTimestamp(root.file_in2, Number(positionInput.text))
            }
            TextNormal {
                objectName: "textIn2"
                visible: root.file_in2 !== ""
                text: "File in: " + root.file_in2
            }
        }

        // A clip cut out of a video.
        RowLayout {
            spacing: 10
            KeyboardButton { id: selectFileIn; objectName: "selectFileIn"; text: "SelectFileIn"; onClicked: root.chooseInput(3) }
            KeyboardButton { id: clearFileIn; objectName: "clearFileIn"; text: "ClearFileIn"; onClicked: root.file_in3 = "" }
            KeyboardButton { id: selectFileOut; objectName: "selectFileOut"; text: "SelectFileOut"; onClicked: root.chooseOutput() }
            KeyboardButton { id: clearFileOut; objectName: "clearFileOut"; text: "ClearFileOut"; onClicked: root.file_out1 = "" }
            TextNormal { text: "From(sec): " }
            SecondsInput { id: fromInput; objectName: "from" }
            TextNormal { text: "Duration(sec): " }
            SecondsInput { id: durationInput; objectName: "duration" }
            KeyboardButton {
                id: clipVideo
                objectName: "clipVideo"
                text: "ClipVideo"
                enabled: root.file_in3 !== "" && root.file_out1 !== "" && fromInput.isSet && durationInput.isSet
                onClicked: videoUtilities.clipVideo(root.file_in3, root.file_out1, Number(fromInput.text),
                                                    Number(durationInput.text))
            }
        }

        ColumnLayout {
            spacing: 5
            TextNormal {
                objectName: "textIn3"
                visible: root.file_in3 !== ""
                text: "File in: " + root.file_in3
            }
            TextNormal {
                objectName: "textOut"
                visible: root.file_out1 !== ""
                text: "File out: " + root.file_out1
            }
        }

        Item { Layout.fillHeight: true }
    }
}
