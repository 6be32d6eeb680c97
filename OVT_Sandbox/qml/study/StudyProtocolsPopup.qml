import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The protocols associated with a stored study, edited through the protocol manager; each change is
// written to the archive at once and announced by `protocolChanged`.
Popup {
    id: protocolPopup
    objectName: "protocolPopup"

    property var study: null
    readonly property int targetWidth: 800
    readonly property int targetHeight: 600
    property var focusGroups: [closePorotocolsButton].concat(pm.focusGroups)
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    signal protocolChanged()

    width: targetWidth
    height: targetHeight
    anchors.centerIn: parent
    modal: true
    padding: 0

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    enter: ZoomFadeEnter {
        content: popupContent
        targetWidth: protocolPopup.targetWidth
        targetHeight: protocolPopup.targetHeight
    }

    exit: ZoomFadeExit {
        content: popupContent
        targetWidth: protocolPopup.targetWidth
        targetHeight: protocolPopup.targetHeight
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: protocolPopup
    }

    onAboutToShow: pm.refresh()

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups, protocolPopup)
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

    Item {
        id: popupContent
        objectName: "popupContent"
        anchors.fill: parent

        StudyPopupBar {
            id: topBar
            anchors.top: parent.top
            title: qsTr("Select Protocols")

            ButtonSet02_archive {
                id: closePorotocolsButton
                objectName: "closePorotocolsButton"
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: protocolPopup.close()
            }
        }

        Item {
            anchors.top: topBar.bottom
            anchors.bottom: bottomBar.top
            width: parent.width

            ProtocolManager {
                id: pm
                objectName: "pm"
                anchors.fill: parent
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                color: ovtGS.scContentColor
                studyID: protocolPopup.study ? protocolPopup.study.id : -1
                onStudyIDChanged: refresh()
                onProtocolChanged: protocolPopup.protocolChanged()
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
