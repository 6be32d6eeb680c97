import QtQuick
import OVTCommon 1.0

// The picture of a record editor: the record's stored picture through the archive's picture provider,
// a button that chooses a new picture file and one that removes the picture. The box only holds the
// choice in `imageSource`; the hosting editor stores it (`pictureStep`) and calls reset() whenever it
// loads or clears a record.
Item {
    id: root

    // The provider URL of the record's table up to the id ("image://provider/institutes/"), and the id.
    property string imageProviderUrl: ""
    property int imageId: -1
    // The stored picture, until the user chooses a file or removes the picture.
    property url imageSource: imageProviderUrl + imageId
    property Item defaultFocusItem: frame
    // The picture dialog, a file of its own made at the first choice (the tests give a stand-in).
    property url dialogSource: Qt.resolvedUrl("PictureFileDialog.qml")

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    // "image:" and "-1": the user removed the picture.
    readonly property bool removed: String(imageSource).startsWith("image:") && String(imageSource).endsWith("-1")
    readonly property bool chosenFile: String(imageSource) !== "" && !String(imageSource).startsWith("image:")

    width: row.implicitWidth
    height: 80
    implicitWidth: row.implicitWidth
    implicitHeight: 80

    function reset() {
        imageSource = Qt.binding(() => root.imageProviderUrl + root.imageId)
    }

    function removePicture() {
        imageSource = imageProviderUrl + "-1"
    }

    function choosePicture() {
        dialogLoader.active = true
        const dialog = dialogLoader.item
        if (!dialog) {
            console.warn("PictureBox: the picture dialog did not load:", dialogLoader.source)
            return
        }
        dialog.title = qsTr("Please choose a file")
        dialog.open()
    }

    // The step of a hosting editor's save, with its record's saveImage: the removal becomes an empty
    // URL, a chosen file is stored, an untouched picture stores nothing. True unless a choice was
    // dropped because storing it failed.
    function pictureStep(saveImage) {
        if (removed)
            imageSource = ""
        if (saveImage(imageSource))
            reset()
        if (!String(imageSource).startsWith("image:")) {
            reset()
            return false
        }
        return true
    }

    function enterKeyboardMode() {
        if (!keyboardActive)
            keyboardActive = true
    }

    // Tab and Backtab inside the box keep the focus manager on the box; out of it, the next or previous
    // group. The buttons leave their keys to the box.
    Keys.onPressed: (event) => {
        if (!root.navigationOn)
            return
        const tab = event.key === Qt.Key_Tab
        const backtab = event.key === Qt.Key_Backtab
        const activation = event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
        if (frame.activeFocus) {
            if (tab)
                addButton.forceActiveFocus()
            else if (backtab)
                focusManager.focusPreviousGroup()
            else
                return
        } else if (addButton.activeFocus) {
            if (tab)
                removeButton.forceActiveFocus()
            else if (backtab)
                frame.forceActiveFocus()
            else if (activation)
                addButton.clicked()
            else
                return
        } else if (removeButton.activeFocus) {
            if (tab)
                focusManager.focusNextGroup()
            else if (backtab)
                addButton.forceActiveFocus()
            else if (activation)
                removeButton.clicked()
            else
                return
        } else {
            return
        }
        enterKeyboardMode()
        event.accepted = true
    }

    Loader {
        id: dialogLoader
        objectName: "pictureDialogLoader"
        active: false
        source: root.dialogSource
    }

    Connections {
        target: dialogLoader.item
        ignoreUnknownSignals: true

        function onAccepted() {
            root.imageSource = dialogLoader.item.selectedFile
            console.log("PictureBox: picture chosen:", root.imageSource)
        }
    }

    Row {
        id: row
        spacing: 10

        Rectangle {
            id: frame
            objectName: "pictureFrame"

            readonly property bool outlined: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                             && activeFocus

            width: 80
            height: 80
            color: "transparent"
            border.width: outlined ? 3 : 1
            border.color: outlined ? ovtGS.focusOutlineColor : "#FF999999"
            activeFocusOnTab: false

            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Picture")

            Image {
                id: picture
                objectName: "picture"
                anchors.fill: parent
                anchors.margins: 3
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(2 * width, 2 * height)
                // The provider's URL of a record stays the same when its stored picture changes.
                cache: false
                // A record not stored yet has no picture but the file just chosen for it.
                source: root.imageId !== -1 || root.chosenFile ? root.imageSource : ""
            }
        }

        ButtonSet02_archive {
            id: addButton
            objectName: "addPictureButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            imageSource: "qrc:/OVT_Common/images/MD-ZoomIn.png"
            tooltipText: qsTr("Add New Picture")
            Keys.enabled: false
            onClicked: root.choosePicture()
        }

        ButtonSet02_archive {
            id: removeButton
            objectName: "removePictureButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            imageSource: "qrc:/OVT_Common/images/MD-ZoomOut.png"
            tooltipText: qsTr("Remove Picture")
            Keys.enabled: false
            onClicked: root.removePicture()
        }
    }
}
