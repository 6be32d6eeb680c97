import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The editor of a study's notes, at most 2000 characters (typing and pasting are cut there). Every
// closing stores the study with the text, also without a change; a save the archive refuses is told.
Popup {
    id: studyNotesPopup
    objectName: "studyNotesPopup"

    property var study: null
    property int numChr: 0
    readonly property int maxLength: 2000
    readonly property int targetWidth: 800
    readonly property int targetHeight: 600
    property var focusGroups: [clearNotesButton, closeNotesButton, notesArea]
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    width: targetWidth
    height: targetHeight
    anchors.centerIn: parent
    modal: true
    padding: 0

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: "white"
    }

    enter: ZoomFadeEnter {
        content: popupContent
        targetWidth: studyNotesPopup.targetWidth
        targetHeight: studyNotesPopup.targetHeight
    }

    exit: ZoomFadeExit {
        content: popupContent
        targetWidth: studyNotesPopup.targetWidth
        targetHeight: studyNotesPopup.targetHeight
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: studyNotesPopup
    }

    onAboutToShow: notesArea.text = study ? study.notes : ""
    onAboutToHide: store()

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups, studyNotesPopup)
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

    function store() {
        if (!study)
            return
        study.notes = notesArea.text
        if (!study.save()) {
            console.log("The notes of the study could not be saved:", study.getIdDate())
            notesNotSaved.open()
        }
    }

    function clearNotes() {
        if (study)
            study.notes = ""
        notesArea.text = ""
    }

    OVTDialog {
        id: notesNotSaved
        objectName: "notesNotSaved"
        parent: overlayOVTDialog
        title: qsTr("Error")
        icon: ovtGS.iconCritical
        text: qsTr("The notes could not be saved in the archive.")
    }

    Item {
        id: popupContent
        objectName: "popupContent"
        anchors.fill: parent

        StudyPopupBar {
            id: topBar
            anchors.top: parent.top
            title: qsTr("Edit Study Notes")

            ButtonSet02_archive {
                id: clearNotesButton
                objectName: "clearNotesButton"
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/clear.png"
                tooltipText: qsTr("Clear")
                onClicked: studyNotesPopup.clearNotes()
            }

            Item {
                width: ovtGS.archiveTopButtonGroupSpacing
                height: 1
            }

            ButtonSet02_archive {
                id: closeNotesButton
                objectName: "closeNotesButton"
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: studyNotesPopup.close()
            }
        }

        Rectangle {
            anchors.top: topBar.bottom
            anchors.bottom: bottomBar.top
            width: parent.width
            color: ovtGS.scContentColor

            Column {
                anchors.fill: parent
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                spacing: 5

                Text {
                    text: qsTr("NOTES")
                    font.pixelSize: 11
                    color: "#777"
                }

                Rectangle {
                    id: notesBox
                    width: parent.width
                    height: 320
                    color: "white"
                    border.width: areaKeys.outlineShown ? 3 : 1
                    border.color: areaKeys.outlineShown ? ovtGS.focusOutlineColor : ovtGS.scLineColor

                    ScrollView {
                        id: notesScroll
                        anchors.fill: parent
                        anchors.rightMargin: 0
                        clip: true
                        ScrollBar.vertical: notesScrollBar

                        TextArea {
                            id: notesArea
                            objectName: "notesArea"
                            width: notesBox.width - 50
                            padding: 5
                            wrapMode: TextEdit.WordWrap
                            font.pixelSize: 13
                            color: "#222"
                            background: null
                            Accessible.name: qsTr("Notes")

                            FocusKeys {
                                id: areaKeys
                                target: notesArea
                            }

                            Keys.onTabPressed: (event) => areaKeys.nextGroup(event)
                            Keys.onBacktabPressed: (event) => areaKeys.previousGroup(event)

                            onTextChanged: {
                                if (length > studyNotesPopup.maxLength)
                                    remove(studyNotesPopup.maxLength, length)
                                studyNotesPopup.numChr = length
                            }
                        }
                    }

                    ScrollBar {
                        id: notesScrollBar
                        objectName: "notesScrollBar"
                        anchors.left: parent.right
                        anchors.leftMargin: 3
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        width: 8
                        policy: ScrollBar.AlwaysOn

                        background: Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 6
                            radius: 4
                            color: "#e0e0e0"
                        }

                        contentItem: Rectangle {
                            implicitWidth: 6
                            implicitHeight: 100
                            radius: width / 2
                            color: notesScrollBar.pressed ? "#777" : (notesScrollBar.hovered ? "#888" : "#999")
                        }
                    }
                }

                Text {
                    objectName: "freeCharacters"
                    text: studyNotesPopup.maxLength - studyNotesPopup.numChr
                    font.pixelSize: 11
                    color: "#777"
                }
            }
        }

        Rectangle {
            id: bottomBar
            anchors.bottom: parent.bottom
            width: parent.width
            height: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor

            Rectangle {
                visible: ovtGS.scBottomLine
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }
        }
    }
}
