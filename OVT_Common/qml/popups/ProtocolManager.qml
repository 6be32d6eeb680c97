import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Dialogs

// The protocols of one study: the chosen ones as chips (a click removes one), every other protocol of
// the archive as rows (a click adds one), and an entry for a new protocol, stored in the archive at once
// and added. For a new study (`studyID` -1) the choice is the pending list `newStudyProtocols`, which
// the host links when it creates the study; for a stored study every add and remove writes the link at
// once. The host reads the choice after each `protocolChanged` and calls refresh() when it shows the
// panel or its study changes.
Rectangle {
    id: root

    property string title: qsTr("Manage protocols")
    property var newStudyProtocols: []
    property int studyID: -1
    property real focusedViewCurrentIndex: -1
    property var focusGroups: [selectedView, protocolsView, nameField, addButton]

    // The lists the views show: the study's protocols, and every other protocol of the archive.
    property var selectedProtocols: []
    property var otherProtocols: []

    // The accent colour of the view that holds the panel.
    readonly property color hostColorOn: colorOn
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool newStudy: studyID === -1

    signal protocolChanged()

    function refresh() {
        const selected = newStudy ? newStudyProtocols : protocolsFilter.getAssociatedProtocols(String(studyID))
        selectedProtocols = selected ? selected : []
        const names = selectedProtocols.map(protocol => protocol.name)
        otherProtocols = protocolsFilter.getProtocols().filter(protocol => names.indexOf(protocol.name) < 0)
    }

    // The operator must be allowed to write before a link or a protocol goes to the archive.
    function mayWrite() {
        if (authenticationManager.canWriteArchives())
            return true
        console.log("ProtocolManager: the operator may not write the archive")
        return false
    }

    // After a keyboard change the same list keeps the focus at the same place, or its last row; an
    // emptied list hands the focus on.
    function keyboardStep(view) {
        if (!navigationOn || !view.activeFocus)
            return
        const index = Math.min(focusedViewCurrentIndex, view.count - 1)
        if (index < 0)
            focusManager.focusNextGroup()
        else
            view.currentIndex = index
    }

    function addProtocolToStudy(protocol) {
        if (Number(protocol.id) !== -1) {
            if (newStudy) {
                const pending = newStudyProtocols ? newStudyProtocols : []
                pending.push({ id: protocol.id, name: protocol.name })
                newStudyProtocols = pending
            } else if (mayWrite()) {
                protocolsFilter.associateProtocolToStudy(String(protocol.id), String(studyID))
            }
        }
        refresh()
        keyboardStep(protocolsView)
        protocolChanged()
    }

    function removeProtocolFromStudy(protocol) {
        if (Number(protocol.id) !== -1) {
            if (newStudy) {
                const pending = newStudyProtocols ? newStudyProtocols : []
                const index = pending.findIndex(entry => entry.id === protocol.id)
                if (index >= 0)
                    pending.splice(index, 1)
            } else if (mayWrite()) {
                protocolsFilter.removeStudyProtocolAssociation(String(studyID), String(protocol.id))
            }
        }
        refresh()
        keyboardStep(selectedView)
        protocolChanged()
    }

    // The typed name as it stands (blanks around it kept), stored at once and added; a refused name
    // stays in the field and the operator is told.
    function createProtocol() {
        const name = nameField.text
        if (name.trim() === "")
            return false
        if (!mayWrite()) {
            protocolNotStoredDialog.text = qsTr("You may not write to the archive: the protocol \"%1\" was not stored.").arg(name)
            protocolNotStoredDialog.open()
            return false
        }
        const protocol = protocolComponent.createObject(root, { name: name })
        if (!protocol.save()) {
            console.log("ERROR while saving protocol data")
            protocol.destroy()
            protocolNotStoredDialog.text = qsTr("The protocol \"%1\" could not be stored in the archive.").arg(name)
            protocolNotStoredDialog.open()
            return false
        }
        nameField.text = ""
        addProtocolToStudy(protocol)
        return true
    }

    Component.onCompleted: refresh()

    width: 400
    height: 300
    color: "transparent"

    Component {
        id: protocolComponent
        Protocol {}
    }

    OVTDialog {
        id: protocolNotStoredDialog
        objectName: "protocolNotStoredDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Protocol not stored")
    }

    Section {
        id: selectedSection
        objectName: "selectedSection"
        width: parent.width
        height: 90
        title: qsTr("SELECTED PROTOCOLS ")

        Rectangle {
            anchors.fill: parent
            color: ovtGS.lvBackground

            ListView {
                id: selectedView
                objectName: "selectedView"
                anchors.fill: parent
                anchors.margins: ovtGS.lvMargin
                orientation: ListView.Horizontal
                spacing: 5
                snapMode: ListView.SnapToItem
                clip: true
                model: root.selectedProtocols
                ScrollBar.horizontal: ProtocolScrollBar {}

                delegate: Flag {
                    text: modelData.name
                    style: ovtGS.protocolFlagStyle
                    focus: ListView.isCurrentItem
                    // The chip takes its style's height; the row is laid out again for it.
                    onStyleChanged: Qt.callLater(selectedView.forceLayout)
                    onClicked: {
                        root.focusedViewCurrentIndex = selectedView.currentIndex
                        root.removeProtocolFromStudy(modelData)
                    }
                }
            }
        }
    }

    Section {
        id: protocolsSection
        objectName: "protocolsSection"
        y: selectedSection.height + 20
        width: parent.width
        height: Math.max(0, parent.height - y - 20 - newSection.height)
        title: qsTr("PROTOCOLS")

        Rectangle {
            anchors.fill: parent
            color: ovtGS.lvBackground

            ListView {
                id: protocolsView
                objectName: "protocolsView"
                anchors.fill: parent
                anchors.margins: ovtGS.lvMargin
                spacing: 5
                snapMode: ListView.SnapToItem
                clip: true
                model: root.otherProtocols
                ScrollBar.vertical: ProtocolScrollBar { id: protocolsScrollBar }

                delegate: CustomListElement {
                    text: modelData.name
                    idTag: parseInt(modelData.id)
                    darkBackground: false
                    defaultButton: 1
                    b2Visible: false
                    myWidth: protocolsView.width - (protocolsScrollBar.visible ? 20 : 0)
                    focus: ListView.isCurrentItem
                    onB1Clicked: {
                        root.focusedViewCurrentIndex = protocolsView.currentIndex
                        root.addProtocolToStudy(modelData)
                    }
                }
            }
        }
    }

    Section {
        id: newSection
        objectName: "newSection"
        y: protocolsSection.y + protocolsSection.height + 20
        width: parent.width
        height: 65
        title: qsTr("NEW PROTOCOL")

        Rectangle {
            id: entryBox
            objectName: "entryBox"
            width: parent.width
            height: 40
            color: ovtGS.lvBackground

            HoverHandler {
                id: entryHover
            }

            TextField {
                id: nameField
                objectName: "nameField"
                x: 5
                width: parent.width - 5 - 40
                anchors.verticalCenter: parent.verticalCenter
                color: "black"
                placeholderText: qsTr("new protocol name...")
                placeholderTextColor: "#888888"
                background: Rectangle {
                    objectName: "nameFrame"
                    color: "transparent"
                    border.width: nameKeys.outlineShown ? 3 : 1
                    border.color: nameKeys.outlineShown ? ovtGS.focusOutlineColor
                                                        : (entryHover.hovered ? ovtGS.colorOn : "#888888")
                }

                FocusKeys {
                    id: nameKeys
                    target: nameField
                }

                // Tab and Backtab keep their usual meaning without keyboard navigation.
                Keys.onTabPressed: (event) => {
                    if (nameKeys.navigationOn)
                        nameKeys.nextGroup(event)
                    else
                        event.accepted = false
                }
                Keys.onBacktabPressed: (event) => {
                    if (nameKeys.navigationOn)
                        nameKeys.previousGroup(event)
                    else
                        event.accepted = false
                }
                onAccepted: root.createProtocol()
            }

            ButtonSet02 {
                id: addButton
                objectName: "addButton"
                visible: nameField.text.trim() !== ""
                anchors.right: parent.right
                width: 40
                height: 40
                radius: 0
                borderOn: false
                imageSource: "qrc:/OVT_Common/images/new.png"
                colorNormal: "#606060"
                colorHovered: root.hostColorOn
                tooltipText: qsTr("Add new protocol")
                onClicked: root.createProtocol()
            }
        }
    }

    // A titled section: the square and the title take the host's accent colour while the mouse is over
    // the section; its content (the children) sits under the title.
    component Section: Item {
        id: section

        default property alias content: contentArea.data
        property string title
        readonly property bool lit: sectionHover.hovered

        HoverHandler {
            id: sectionHover
        }

        Row {
            id: sectionTitle
            spacing: 5
            height: 12

            Rectangle {
                objectName: "square"
                width: 12
                height: 12
                color: section.lit ? root.hostColorOn : "#888888"
            }

            Text {
                objectName: "sectionTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                font.pixelSize: 12
                color: section.lit ? root.hostColorOn : "#888888"
            }
        }

        Item {
            id: contentArea
            y: sectionTitle.height + ovtGS.popup_sectionSpacing
            width: parent.width
            height: Math.max(0, parent.height - y)
        }
    }

    // Shown only while the content overflows: an 8 px outlined track and a pill-shaped handle.
    component ProtocolScrollBar: ScrollBar {
        id: bar

        policy: ScrollBar.AlwaysOn
        visible: size < 1.0
        implicitWidth: 8
        implicitHeight: 8
        minimumSize: orientation === Qt.Vertical ? (height > 0 ? Math.min(1, 100 / height) : 0)
                                                 : (width > 0 ? Math.min(1, 100 / width) : 0)

        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: 1
            border.color: "#888888"
        }

        contentItem: Rectangle {
            implicitWidth: 8
            implicitHeight: 8
            radius: Math.min(width, height) / 2
            color: bar.pressed ? ovtGS.sbPressed : (bar.hovered ? ovtGS.sbHovered : ovtGS.sbNormal)
        }
    }
}
