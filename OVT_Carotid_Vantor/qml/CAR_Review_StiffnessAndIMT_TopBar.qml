import QtQuick
import OVTCommon 1.0

// The top bar of the stiffness and IMT review: navigation between the documents of the list, tags,
// notes and information on the left and centre, the document's commands on the right. It only reports
// the presses; the review acts on them.
Rectangle {
    id: topBar

    property string title: ""
    property color lineColor: "#666666"
    // Position of the document in the host's list, and the list's length.
    property int documentIdx: 0
    property int documentCount: 0
    property bool fromArchive: false
    property int tagCount: 0
    property bool modified: false
    property bool solverShown: false
    property bool canReadArchives: false
    property bool canWriteArchives: false

    // The buttons in the review's focus order.
    readonly property var focusGroups: [previousButton, nextButton, tagsButton, notesButton, appIcon, infoButton,
                                        solverButton, exportButton, deleteButton, saveButton, reanalysisButton,
                                        closeButton]

    signal previousClicked()
    signal nextClicked()
    signal tagsClicked()
    signal notesClicked()
    signal appIconClicked()
    signal infoClicked()
    signal solverClicked()
    signal exportClicked()
    signal deleteClicked()
    signal saveClicked()
    signal reanalysisClicked()
    signal closeClicked()

    height: ovtGS.topBarHeight
    color: "black"

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: topBar.lineColor
    }

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: ovtGS.topBarSpacing

        ButtonSet02 {
            id: previousButton
            objectName: "previousButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/previous.png"
            tooltipText: qsTr("Previous document")
            enabled: topBar.documentIdx > 0
            onClicked: topBar.previousClicked()
        }

        ButtonSet02 {
            id: nextButton
            objectName: "nextButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/next.png"
            tooltipText: qsTr("Next document")
            enabled: topBar.documentIdx < topBar.documentCount - 1
            onClicked: topBar.nextClicked()
        }

        Text {
            objectName: "positionLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: (topBar.documentIdx + 1) + " / " + topBar.documentCount
            font.pixelSize: 13
            color: "#2fa0f7"
        }

        Item {
            width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
            height: 1
        }

        ButtonSet02 {
            id: tagsButton
            objectName: "tagsButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/tag.png"
            tooltipText: qsTr("Tags management")
            viewBadge: topBar.tagCount > 0
            badgeValue: String(topBar.tagCount)
            onClicked: topBar.tagsClicked()
        }

        ButtonSet02 {
            id: notesButton
            objectName: "notesButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/note.png"
            tooltipText: qsTr("Notes")
            onClicked: topBar.notesClicked()
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: ovtGS.topBarSpacing

        AppIcon {
            id: appIcon
            objectName: "appIcon"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            plugin: CAR
            onClicked: topBar.appIconClicked()
        }

        Text {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: topBar.title
            font.family: ovtGS.textTitle1FontFamily
            font.pixelSize: ovtGS.textTitle1Size
            font.bold: ovtGS.textTitle1Bold
            color: ovtGS.textTitle1Color
        }

        ButtonSet02 {
            id: infoButton
            objectName: "infoButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/info.png"
            tooltipEnabled: false
            onClicked: topBar.infoClicked()
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: ovtGS.topBarSpacing

        ButtonSet02 {
            id: solverButton
            objectName: "solverButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            visible: topBar.solverShown
            imageSource: "qrc:/OVT_Common/images/vozididez.png"
            tooltipText: qsTr("Run VOZIdidez")
            onClicked: topBar.solverClicked()
        }

        ButtonSet02 {
            id: exportButton
            objectName: "exportButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/export-document.png"
            tooltipText: qsTr("Export ..")
            enabled: topBar.canReadArchives
            onClicked: topBar.exportClicked()
        }

        ButtonSet02 {
            id: deleteButton
            objectName: "deleteButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/trash.png"
            tooltipText: qsTr("Delete the document")
            enabled: topBar.canWriteArchives
            onClicked: topBar.deleteClicked()
        }

        ButtonSet02 {
            id: saveButton
            objectName: "saveButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/save.png"
            tooltipText: qsTr("Save the document")
            enabled: topBar.modified && topBar.canWriteArchives
            viewBadge: topBar.modified
            badgeValue: "*"
            badgeColor: "red"
            badgeTextSize: 16
            onClicked: {
                forceActiveFocus()
                topBar.saveClicked()
            }
        }

        ButtonSet02 {
            id: reanalysisButton
            objectName: "reanalysisButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/reanalysis.png"
            tooltipText: qsTr("Re-analyze the document")
            enabled: topBar.fromArchive && topBar.canWriteArchives
            onClicked: topBar.reanalysisClicked()
        }

        ButtonSet02 {
            id: closeButton
            objectName: "closeButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/close.png"
            tooltipText: qsTr("Close")
            onClicked: topBar.closeClicked()
        }
    }
}
