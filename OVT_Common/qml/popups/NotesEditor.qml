import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Regions
import OVTCommon.Text

// The notes of one analysis document, at most 250 characters: read-only until a click (or an
// activation key under keyboard navigation) by an operator who may write the archive. However the
// popup closes, the text goes into the document's `notes` and `modified_notes` tells whether it changed
// them; storing the document is the host's.
Popup {
    id: root

    property var document: null
    property bool modified_notes: false
    property int numChr: 0
    property bool sectionPaddingVisible: false
    property int sectionPadding: sectionPaddingVisible ? ovtGS.popup_sectionPadding : 0
    property bool squareVisible: true
    property bool cornersVisible: false
    readonly property bool notesHovered: clickArea.containsMouse || notesScrollBar.hovered
    property var focusGroups: [notesArea, clearButton, closeButton]

    // Whether the logged-in operator may write the archive, asked at each opening and each edit.
    property bool writer: false
    readonly property bool editing: !notesArea.readOnly
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool keyboardShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    readonly property bool areaFocusShown: keyboardShown && notesArea.activeFocus
    readonly property int maxLength: 250
    property bool groupsPushed: false

    function mayWrite() {
        const user = authenticationManager.getLoggedUser()
        return user !== null && user.canWriteArchives()
    }

    function showNotes() {
        notesArea.text = document ? document.notes : ""
    }

    function readOnlyAgain() {
        notesArea.readOnly = true
        clickArea.enabled = true
        clickArea.hoverEnabled = true
    }

    function updateNotes(text) {
        if (document) {
            const before = document.notes
            document.notes = text
            if (text !== before)
                modified_notes = true
        }
        readOnlyAgain()
    }

    function goEdit() {
        writer = mayWrite()
        if (!writer)
            return
        notesArea.readOnly = false
        notesArea.forceActiveFocus()
        clickArea.enabled = false
        clickArea.hoverEnabled = false
    }

    function cancelNotes() {
        showNotes()
        readOnlyAgain()
    }

    onDocumentChanged: showNotes()
    onAboutToShow: {
        writer = mayWrite()
        showNotes()
    }
    // Every way out applies the text.
    onAboutToHide: updateNotes(notesArea.text)

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    modal: true
    focus: false
    padding: 0
    width: 700
    height: 450
    anchors.centerIn: parent

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        color: "#000"
        border.width: 1
        border.color: ovtGS.colorOn
    }

    Column {
        id: body
        x: ovtGS.popup_margins
        y: ovtGS.popup_margins
        width: parent.width - 2 * ovtGS.popup_margins
        spacing: ovtGS.popup_vertical_padding

        Item {
            id: header
            width: parent.width
            height: Math.max(title.implicitHeight, closeButton.height)

            MultiLabel {
                id: title
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                index: 7
                text: qsTr("Edit Document Notes")
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.archiveTopButtonGroupSpacing

                ButtonSet02 {
                    id: clearButton
                    objectName: "clearButton"
                    width: ovtGS.archiveTopButtonDim
                    height: ovtGS.archiveTopButtonDim
                    imageSource: "qrc:/OVT_Common/images/clear.png"
                    tooltipText: qsTr("Clear")
                    onClicked: notesArea.text = ""
                }

                ButtonSet02 {
                    id: closeButton
                    objectName: "closeButton"
                    width: ovtGS.archiveTopButtonDim
                    height: ovtGS.archiveTopButtonDim
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Close")
                    onClicked: root.close()
                }
            }
        }

        Column {
            id: notesSection
            width: parent.width
            height: 220
            spacing: ovtGS.popup_sectionSpacing

            Row {
                spacing: 5
                height: 12

                Rectangle {
                    objectName: "square"
                    visible: root.squareVisible
                    width: 12
                    height: 12
                    color: root.notesHovered || root.editing ? ovtGS.colorOn : ovtGS.colorOff
                }

                Text {
                    objectName: "notesLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("NOTES")
                    font.pixelSize: 12
                    color: root.notesHovered || root.editing ? ovtGS.colorOn : "#999"
                }
            }

            Item {
                id: notesBox
                objectName: "notesBox"
                width: parent.width
                height: 200

                Corners {
                    objectName: "corners"
                    visible: root.cornersVisible
                    anchors.fill: parent
                    dim: 10
                    cutMode: false
                    colorTrigger: clickArea.containsMouse
                    colorOn: ovtGS.colorOn
                    colorOff: ovtGS.colorOff
                }

                Item {
                    id: inner
                    anchors.fill: parent
                    anchors.margins: root.sectionPadding

                    Rectangle {
                        anchors.fill: parent
                        color: "black"
                    }

                    Flickable {
                        id: notesFlick
                        objectName: "notesFlick"
                        anchors.fill: parent
                        anchors.rightMargin: 8
                        contentWidth: width
                        contentHeight: notesArea.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: notesScrollBar

                        TextArea.flickable: TextArea {
                            id: notesArea
                            objectName: "notesArea"
                            readOnly: true
                            wrapMode: TextEdit.Wrap
                            selectByMouse: true
                            color: "white"
                            background: null

                            onTextChanged: {
                                root.numChr = length
                                if (length > root.maxLength)
                                    remove(root.maxLength, length)
                            }

                            Keys.onPressed: (event) => {
                                if (!root.navigationOn) {
                                    // Tab and Backtab go nowhere without keyboard navigation.
                                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                                        event.accepted = true
                                    return
                                }
                                if (event.key === Qt.Key_Tab) {
                                    focusManager.focusNextGroup()
                                } else if (event.key === Qt.Key_Backtab) {
                                    focusManager.focusPreviousGroup()
                                } else if (notesArea.readOnly && (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                                                  || event.key === Qt.Key_Return)) {
                                    root.goEdit()
                                } else {
                                    return
                                }
                                if (!keyboardActive)
                                    keyboardActive = true
                                event.accepted = true
                            }
                        }
                    }

                    ScrollBar {
                        id: notesScrollBar
                        objectName: "notesScrollBar"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.topMargin: 1
                        anchors.rightMargin: 1
                        width: 8
                        padding: 1
                        policy: ScrollBar.AlwaysOn

                        background: Rectangle {
                            color: "black"

                            Rectangle {
                                anchors.centerIn: parent
                                width: 6
                                height: parent.height
                                radius: 4
                                color: "#333"
                            }
                        }

                        contentItem: Rectangle {
                            implicitWidth: 6
                            radius: 3
                            color: notesScrollBar.pressed ? "#999" : (notesScrollBar.hovered ? "#777" : "#555")
                        }
                    }

                    // Over the text while it is read-only: a click starts the editing.
                    MouseArea {
                        id: clickArea
                        objectName: "clickArea"
                        anchors.fill: parent
                        anchors.rightMargin: 8
                        hoverEnabled: true
                        onClicked: {
                            if (keyboardActive)
                                keyboardActive = false
                            root.goEdit()
                        }
                    }
                }

                Rectangle {
                    objectName: "notesFrame"
                    anchors.fill: parent
                    color: "transparent"
                    border.width: root.areaFocusShown ? 3 : 1
                    border.color: !root.writer ? ovtGS.colorOff
                                               : root.editing ? "red"
                                                              : root.areaFocusShown ? ovtGS.focusOutlineColor
                                                                                    : root.notesHovered ? ovtGS.colorOn
                                                                                                        : ovtGS.colorOff
                }
            }
        }

        Text {
            objectName: "counter"
            visible: root.editing
            text: root.maxLength - root.numChr
            font.pixelSize: 12
            color: ovtGS.colorOn
        }
    }
}
