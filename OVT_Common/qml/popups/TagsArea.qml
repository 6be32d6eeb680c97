import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Dialogs
import OVTCommon.Regions
import OVTCommon.Text

// The tags of one analysis document: the chosen tags as chips (a click removes one), the system tags
// of the document's type and the archive's custom tags as rows (a click adds one), and an entry for a
// new custom tag, stored in the archive at once. A document holds at most one system tag. The choice
// lives here and reaches the archive only through saveAssociation(); the host shows its size
// (`nTagSaved`) and gives `selectedTags` to its tag strip after each `modelUpdated`.
Popup {
    id: root

    property int docId: -1
    property var documentType: ""
    property bool modified_tags: false
    property var currentTags: []
    property var selectedTags: currentTags
    property bool sectionPaddingVisible: false
    property bool squareVisible: true
    property bool cornersVisible: false
    property real focusedViewCurrentIndex: -1
    property var focusGroups: [currentTagsView, availableSystemTagsView, availableCustomTagsView, inputField,
                               addNewTagButton, closeButton]
    property int nSystemSaved: 0
    property int nCustomSaved: 0
    property bool groupsPushed: false

    readonly property bool customTagsOn: settingsManager.getConfigSettingValue("USE_CUSTOM_TAGS") === true
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property int sectionInset: sectionPaddingVisible ? ovtGS.popup_sectionPadding : 0

    signal modelUpdated()

    function isSystem(tag) {
        return parseInt(tag.id) < 0
    }

    function chosenNames() {
        return currentTags.map(tag => tag.name)
    }

    function tagRows() {
        const rows = []
        const count = tagsFilter.rowCount()
        for (let i = 0; i < count; ++i)
            rows.push(tagsFilter.get(i))
        return rows
    }

    function reloadTags() {
        tagsFilter.conditions = []
        tagsFilter.refresh()
    }

    function getMissingSystemTags() {
        const chosen = chosenNames()
        const remaining = tagsFilter.getDocumentTypeTags(String(documentType))
            .map(tag => tag.name).filter(name => chosen.indexOf(name) < 0)
        reloadTags()
        return tagRows().filter(row => parseInt(row.id) < 0 && remaining.indexOf(row.name) >= 0)
    }

    function getMissingCustomTags() {
        if (!customTagsOn)
            return []
        const chosen = chosenNames()
        reloadTags()
        return tagRows().filter(row => parseInt(row.id) > 0 && chosen.indexOf(row.name) < 0)
    }

    function updateTagsList() {
        currentTagsView.model = currentTags
        nCustomSaved = currentTags.filter(tag => parseInt(tag.id) > 0).length
        nSystemSaved = currentTags.length - nCustomSaved
        availableCustomTagsView.model = getMissingCustomTags()
        availableSystemTagsView.model = getMissingSystemTags()
        nTagSaved = currentTags.length
        modelUpdated()
        if (!navigationOn)
            return
        // After a keyboard change the same list keeps the focus, at the same place or its last item.
        const focused = [currentTagsView, availableSystemTagsView, availableCustomTagsView].find(view => view.activeFocus)
        if (!focused)
            return
        const index = Math.min(focusedViewCurrentIndex, focused.count - 1)
        if (index < 0)
            focusManager.focusNextGroup()
        else
            focused.currentIndex = index
    }

    // A system tag takes the place of the one chosen before and stands first.
    function addTag(tag) {
        if (isSystem(tag))
            currentTags = [tag].concat(currentTags.filter(chosen => !isSystem(chosen)))
        else
            currentTags = currentTags.concat([tag])
        updateTagsList()
        modified_tags = true
    }

    function removeTag(tag) {
        currentTags = currentTags.filter(chosen => parseInt(chosen.id) !== parseInt(tag.id))
        updateTagsList()
        modified_tags = true
    }

    function clearEntry() {
        inputField.text = ""
        inputField.focus = false
    }

    // The typed name, trimmed and in lower case: an existing tag of that name (a system tag's too) is
    // chosen, otherwise a new custom tag is stored and chosen. A tag that is not stored keeps the id -1,
    // a system tag's, so it never joins the choice; the operator is told and the text stays.
    function submitTag() {
        const text = inputField.text.trim().toLowerCase()
        if (text === "") {
            inputField.text = ""
            return
        }
        for (const row of tagRows()) {
            if (String(row.name).toLowerCase() !== text)
                continue
            if (!currentTags.some(chosen => parseInt(chosen.id) === parseInt(row.id)))
                addTag(row)
            updateTagsList()
            clearEntry()
            return
        }
        console.debug("tag [", text, "] not found -> adding it")
        if (!authenticationManager.canWriteArchives()) {
            tagNotStoredDialog.text = qsTr("You may not write to the archive: the tag \"%1\" was not stored.").arg(text)
            tagNotStoredDialog.open()
            return
        }
        const tag = tagComponent.createObject(root, { name: text, system: false })
        if (!tag.save() || tag.id < 0) {
            tag.destroy()
            tagNotStoredDialog.text = qsTr("The tag \"%1\" could not be stored in the archive.").arg(text)
            tagNotStoredDialog.open()
            return
        }
        addTag(tag)
        tagsFilter.refresh()
        updateTagsList()
        clearEntry()
    }

    // Replaces the stored tags of document `id` by the choice; the archive logs its own failures.
    // Without custom tags the popup neither shows nor offers them, so the document's custom-tag links
    // are not its to change and stay.
    function saveAssociation(id) {
        const documentId = String(id)
        if (customTagsOn) {
            tagsFilter.removeAssociatedTags(documentId)
        } else {
            for (const tag of tagsFilter.getAssociatedTags(documentId)) {
                if (tag.system)
                    tagsFilter.removeDocumentTagAssociation(documentId, String(tag.id))
            }
        }
        for (const tag of currentTags)
            tagsFilter.associateTagToDocument(String(tag.id), documentId)
    }

    Component.onCompleted: {
        if (docId === -1)
            return
        const stored = tagsFilter.getAssociatedTags(String(docId))
        currentTags = customTagsOn ? stored : stored.filter(tag => tag.system)
        nTagSaved = currentTags.length
        modelUpdated()
    }

    onAboutToShow: updateTagsList()
    onClosed: inputField.text = ""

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
    focus: true
    padding: 0
    anchors.centerIn: parent
    width: 440 + (systemSection.visible ? 340 : 0)
    height: parent ? parent.height - ovtGS.popup_window_vertical_padding : 0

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

    Component {
        id: tagComponent
        Tag {}
    }

    OVTDialog {
        id: tagNotStoredDialog
        objectName: "tagNotStoredDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Tag not stored")
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: ovtGS.popup_margins

        Item {
            id: header
            width: parent.width
            height: Math.max(title.implicitHeight, closeButton.height)

            MultiLabel {
                id: title
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                index: 7
                text: qsTr("Select Tags")
            }

            ButtonSet02 {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: root.close()
            }
        }

        Section {
            id: selectedSection
            objectName: "selectedSection"
            y: header.height + ovtGS.popup_vertical_padding
            width: parent.width
            height: 60
            title: qsTr("SELECTED TAGS")
            titleColorOn: colorOn
            squareColorOn: ovtGS.colorOn
            squareOn: root.squareVisible
            cornersOn: root.cornersVisible
            inset: root.sectionInset

            ListView {
                id: currentTagsView
                objectName: "currentTagsView"
                width: parent.width
                height: parent.height
                orientation: ListView.Horizontal
                spacing: 5
                snapMode: ListView.SnapToItem
                clip: true
                ScrollBar.horizontal: TagScrollBar {}

                delegate: Flag {
                    text: modelData.name
                    style: root.isSystem(modelData) ? ovtGS.tagSystemFlagStyle : ovtGS.tagCustomFlagStyle
                    focus: ListView.isCurrentItem
                    onClicked: {
                        root.focusedViewCurrentIndex = currentTagsView.currentIndex
                        root.removeTag(modelData)
                    }
                }
            }
        }

        Item {
            id: columns
            y: selectedSection.y + selectedSection.height + ovtGS.popup_vertical_padding
            width: parent.width
            height: parent.height - y
            readonly property real halfWidth: (width - 40) / 2

            Section {
                id: systemSection
                objectName: "systemSection"
                visible: root.nSystemSaved > 0 || availableSystemTagsView.count > 0
                width: columns.halfWidth
                height: parent.height
                title: qsTr("SYSTEM TAGS")
                titleColorOn: ovtGS.colorOn
                squareColorOn: ovtGS.colorOn
                squareOn: root.squareVisible
                cornersOn: root.cornersVisible
                inset: root.sectionInset

                ListView {
                    id: availableSystemTagsView
                    objectName: "availableSystemTagsView"
                    width: parent.width
                    height: parent.height
                    spacing: 5
                    clip: true
                    ScrollBar.vertical: TagScrollBar { id: systemScrollBar }

                    delegate: CustomListElement {
                        text: stringsManager.getFriendlyName(modelData.name)
                        idTag: parseInt(modelData.id)
                        myWidth: availableSystemTagsView.width - (systemScrollBar.visible ? 20 : 0)
                        defaultButton: 1
                        b2Visible: false
                        focus: ListView.isCurrentItem
                        onB1Clicked: {
                            root.focusedViewCurrentIndex = availableSystemTagsView.currentIndex
                            root.addTag(modelData)
                        }
                    }
                }
            }

            Column {
                id: rightColumn
                x: systemSection.visible ? systemSection.width + 40 : 0
                width: systemSection.visible ? columns.halfWidth : columns.width
                spacing: 20

                Section {
                    id: customSection
                    objectName: "customSection"
                    visible: root.nCustomSaved > 0 || availableCustomTagsView.count > 0
                    width: parent.width
                    // The list as long as its rows, up to the room the new-tag entry leaves.
                    readonly property real room: columns.height - (newTagSection.visible ? newTagSection.height + 20 : 0)
                    height: Math.min(room, contentTop + availableCustomTagsView.contentHeight + 2 * root.sectionInset)
                    title: qsTr("CUSTOM TAGS")
                    titleColorOn: colorOn
                    squareColorOn: colorOn
                    squareOn: root.squareVisible
                    cornersOn: root.cornersVisible
                    inset: root.sectionInset

                    ListView {
                        id: availableCustomTagsView
                        objectName: "availableCustomTagsView"
                        width: parent.width
                        height: parent.height
                        spacing: 5
                        snapMode: ListView.SnapToItem
                        clip: true
                        ScrollBar.vertical: TagScrollBar { id: customScrollBar }

                        delegate: CustomListElement {
                            text: modelData.name
                            idTag: parseInt(modelData.id)
                            myWidth: availableCustomTagsView.width - (customScrollBar.visible ? 20 : 0)
                            defaultButton: 1
                            b2Visible: false
                            focus: ListView.isCurrentItem
                            onB1Clicked: {
                                root.focusedViewCurrentIndex = availableCustomTagsView.currentIndex
                                root.addTag(modelData)
                            }
                        }
                    }
                }

                Section {
                    id: newTagSection
                    objectName: "newTagSection"
                    visible: root.customTagsOn
                    width: parent.width
                    height: 65
                    title: qsTr("NEW CUSTOM TAG")
                    titleColorOn: ovtGS.colorOn
                    squareColorOn: ovtGS.colorOn
                    squareOn: root.squareVisible

                    Rectangle {
                        id: entryFrame
                        objectName: "entryFrame"
                        width: parent.width
                        height: 40
                        color: "transparent"
                        border.width: 1
                        border.color: entryHover.hovered ? ovtGS.colorOn : "#333"

                        HoverHandler {
                            id: entryHover
                        }

                        TextField {
                            id: inputField
                            objectName: "inputField"
                            x: 5
                            width: parent.width - 5 - 40
                            anchors.verticalCenter: parent.verticalCenter
                            placeholderText: qsTr("new tag name...")
                            placeholderTextColor: "#777"
                            color: ovtGS.colorOn
                            background: Rectangle {
                                color: "#444"
                                border.width: inputKeys.outlineShown ? 3 : 1
                                border.color: inputKeys.outlineShown ? ovtGS.focusOutlineColor : "#333"
                            }

                            FocusKeys {
                                id: inputKeys
                                target: inputField
                            }

                            // Tab and Backtab keep their usual meaning without keyboard navigation.
                            Keys.onTabPressed: (event) => {
                                if (inputKeys.navigationOn)
                                    inputKeys.nextGroup(event)
                                else
                                    event.accepted = false
                            }
                            Keys.onBacktabPressed: (event) => {
                                if (inputKeys.navigationOn)
                                    inputKeys.previousGroup(event)
                                else
                                    event.accepted = false
                            }
                            onAccepted: root.submitTag()
                        }

                        ButtonSet02 {
                            id: addNewTagButton
                            objectName: "addNewTagButton"
                            visible: inputField.text.trim() !== ""
                            anchors.right: parent.right
                            width: 40
                            height: 40
                            radius: 0
                            borderOn: false
                            imageSource: "qrc:/OVT_Common/images/new.png"
                            tooltipText: qsTr("Add new tag")
                            onClicked: root.submitTag()
                        }
                    }
                }
            }
        }
    }

    // A titled section: the square and the title light up while the mouse is over the section; its
    // content (the children) sits under the title.
    component Section: Item {
        id: section

        default property alias content: contentArea.data
        property string title
        property color titleColorOn
        property color squareColorOn
        property bool squareOn: true
        property bool cornersOn: false
        property int inset: 0
        readonly property real contentTop: sectionTitle.height + ovtGS.popup_sectionSpacing
        readonly property bool lit: sectionHover.hovered

        HoverHandler {
            id: sectionHover
        }

        Corners {
            objectName: "corners"
            visible: section.cornersOn
            anchors.fill: parent
            dim: 10
            colorTrigger: section.lit
            colorOn: ovtGS.colorOn
            colorOff: ovtGS.colorOff
        }

        Item {
            anchors.fill: parent
            anchors.margins: section.inset

            Row {
                id: sectionTitle
                spacing: 5
                height: 12

                Rectangle {
                    objectName: "square"
                    visible: section.squareOn
                    width: 12
                    height: 12
                    color: section.lit ? section.squareColorOn : ovtGS.colorOff
                }

                Text {
                    objectName: "sectionTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.title
                    font.pixelSize: 12
                    color: section.lit ? section.titleColorOn : "#999"
                }
            }

            Item {
                id: contentArea
                y: section.contentTop
                width: parent.width
                height: Math.max(0, parent.height - y)
            }
        }
    }

    // Shown only while the content overflows: a 6 px bar on an 8 px clear track.
    component TagScrollBar: ScrollBar {
        id: bar

        policy: ScrollBar.AlwaysOn
        visible: size < 1.0
        implicitWidth: 8
        implicitHeight: 8
        padding: 1

        background: Rectangle {
            color: "transparent"

            Rectangle {
                anchors.centerIn: parent
                width: bar.orientation === Qt.Vertical ? 6 : parent.width
                height: bar.orientation === Qt.Vertical ? parent.height : 6
                radius: 4
                color: "#22ffffff"
            }
        }

        contentItem: Rectangle {
            implicitWidth: 6
            implicitHeight: 6
            radius: Math.min(width, height) / 2
            color: bar.pressed ? "#44ffffff" : (bar.hovered ? "#33ffffff" : "#22ffffff")
        }
    }
}
