import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Dialogs
import OVTCommon.Regions
import OVTCommon.Text
import "../dateUtils.js" as DateUtils

// The documents saved in the study under analysis, newest first unless the operator turns the order:
// a row opens its document in the window's review popup (loaded in the background first), which can
// step to the previous or next row, or deletes it after a confirmation. A document that does not read
// opens no review; the operator is told.
Popup {
    id: root

    property var plugin_
    property int buttonSize: 30
    property bool sectionPaddingVisible: false
    property int sectionPadding: sectionPaddingVisible ? ovtGS.popup_sectionPadding : 0
    property bool cornersVisible: false
    property var currDoc: null
    property int openingDocumentIdx: -1
    property bool delegatesDisabled: false
    property var reviewPopup: null
    property bool descendingOrder: true
    property var focusGroups: [documentsView]

    // The listed documents, in the order shown; each is the study's own document object.
    property var documents: []
    // The row of the document the review popup shows, for a step whose document does not read.
    property int reviewedIdx: -1
    property var pendingDeletion: null

    readonly property color hostColorOn: colorOn
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    function studyDocuments() {
        const study = plugin_ ? plugin_.currentStudy : null
        return study ? study.documents : []
    }

    function listSavedDocuments() {
        documents = []
        documents = studyDocuments()
        sortDocumentsByCreationDate()
    }

    function sortDocumentsByCreationDate() {
        const sorted = documents.slice()
        sorted.sort(compareDates)
        documents = sorted
    }

    function compareDates(a, b) {
        const tA = a.creation_date.getTime()
        const tB = b.creation_date.getTime()
        return descendingOrder ? tB - tA : tA - tB
    }

    function reviewFile(doc) {
        return plugin_.getPluginReviewQMLFile(doc.getDocumentType())
    }

    function loadDocument(doc) {
        currDoc = doc
        currDoc.loadStudyDocumentAsync(currDoc.id)
    }

    function closeAndReviewFunction2(i) {
        console.debug("close and review function")
        if (i < 0 || i >= studyDocuments().length)
            return
        openingDocumentIdx = i
        delegatesDisabled = true
        loadDocument(documents[i])
    }

    // Previous and next of the review popup: the row before or after the one it shows.
    function stepReview(step) {
        reviewPopup.idx = reviewPopup.idx + step
        loadDocument(documents[reviewPopup.idx])
    }

    function endOpening() {
        openingDocumentIdx = -1
        delegatesDisabled = false
    }

    function documentLoaded(doc) {
        if (player.isPlaying)
            player.pausePlayer()
        if (!doc.loaded) {
            // The review would show an empty document as if it were the stored one.
            if (reviewPopup)
                reviewPopup.idx = reviewedIdx
            endOpening()
            notReadDialog.open()
            return
        }
        if (reviewComponent.status !== Component.Ready) {
            console.log(reviewComponent.errorString())
            endOpening()
            return
        }
        if (reviewPopup === null) {
            const popup = reviewComponent.createObject(mainItem, {
                currentPlugin: plugin_,
                currentDocument: doc,
                currentFile: reviewFile(doc),
                currentStudy: plugin_.currentStudy,
                idx: openingDocumentIdx,
                totalDocuments: studyDocuments().length
            })
            popup.docDeleted.connect(listSavedDocuments)
            popup.previousPressed.connect(() => stepReview(-1))
            popup.nextPressed.connect(() => stepReview(1))
            reviewPopup = popup
            reviewedIdx = openingDocumentIdx
            popup.open()
            endOpening()
        } else {
            reviewPopup.currentDocument = doc
            reviewPopup.currentFile = reviewFile(doc)
            reviewPopup.currentStudy = plugin_.currentStudy
            reviewedIdx = reviewPopup.idx
            reviewPopup.update()
        }
    }

    function askDeletion(doc) {
        pendingDeletion = doc
        deletionDialog.open()
    }

    function deleteConfirmed() {
        const doc = pendingDeletion
        pendingDeletion = null
        if (!doc)
            return
        console.debug("document '" + doc.getIdDate() + "' deletion")
        documentUtils.deleteDoc(plugin_.currentStudy, doc.id)
        listSavedDocuments()
    }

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

    Connections {
        target: root.currDoc
        function onDocumentLoaded(doc) {
            root.documentLoaded(doc)
        }
    }

    // Not modal, dimmed as if it were: a press outside closes it and still reaches what it was made
    // on (after a review closed over it, the first press on Home or Archive went to closing it alone).
    modal: false
    dim: true
    padding: 0
    width: 440
    height: parent ? parent.height - ovtGS.popup_window_vertical_padding : 0
    x: parent ? parent.width - width - 70 : 0
    y: 70

    Overlay.modeless: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        color: "black"
        border.width: 1
        border.color: ovtGS.colorOn
    }

    DocumentUtils {
        id: documentUtils
        objectName: "documentUtils"
    }

    OVTDialog {
        id: deletionDialog
        objectName: "deletionDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconQuestion
        title: qsTr("Document deletion confirmation")
        text: qsTr("Are you sure you want to delete the document?")
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: root.deleteConfirmed()
        onNo: root.pendingDeletion = null
    }

    OVTDialog {
        id: notReadDialog
        objectName: "notReadDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Document not read")
        text: qsTr("The document could not be read from the archive; it is not opened.")
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: ovtGS.popup_margins

        MultiLabel {
            id: title
            objectName: "title"
            index: 7
            text: qsTr("Documents Review")
        }

        Item {
            id: listArea
            objectName: "listArea"
            y: title.height + ovtGS.popup_vertical_padding
            width: parent.width
            height: Math.max(0, parent.height - y)

            HoverHandler {
                id: areaHover
            }

            Corners {
                objectName: "corners"
                visible: root.cornersVisible
                anchors.fill: parent
                dim: 10
                colorTrigger: areaHover.hovered
                colorOn: ovtGS.colorOn
                colorOff: ovtGS.colorOff
            }

            Item {
                anchors.fill: parent
                anchors.margins: root.sectionPadding

                Item {
                    id: sortControl
                    objectName: "sortControl"
                    anchors.right: parent.right
                    width: sortRow.width
                    height: 12
                    readonly property color shade: sortArea.containsMouse ? ovtGS.colorOn : "#999"

                    Row {
                        id: sortRow
                        spacing: 4
                        height: parent.height

                        Canvas {
                            id: sortArrow
                            objectName: "sortArrow"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12
                            height: 9
                            readonly property bool down: root.descendingOrder
                            readonly property color shade: sortControl.shade
                            onDownChanged: requestPaint()
                            onShadeChanged: requestPaint()
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.fillStyle = shade
                                ctx.beginPath()
                                if (down) {
                                    ctx.moveTo(0, 0)
                                    ctx.lineTo(width, 0)
                                    ctx.lineTo(width / 2, height)
                                } else {
                                    ctx.moveTo(0, height)
                                    ctx.lineTo(width, height)
                                    ctx.lineTo(width / 2, 0)
                                }
                                ctx.closePath()
                                ctx.fill()
                            }
                        }

                        Text {
                            objectName: "sortLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("CREATED ON")
                            font.pixelSize: 12
                            color: sortControl.shade
                        }
                    }

                    MouseArea {
                        id: sortArea
                        objectName: "sortArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            root.descendingOrder = !root.descendingOrder
                            root.sortDocumentsByCreationDate()
                        }
                    }
                }

                ListView {
                    id: documentsView
                    objectName: "documentsView"
                    y: sortControl.height + ovtGS.popup_sectionSpacing
                    width: parent.width
                    height: Math.max(0, parent.height - y)
                    spacing: 5
                    snapMode: ListView.SnapToItem
                    clip: true
                    model: root.documents
                    ScrollBar.vertical: DocumentsScrollBar { id: documentsScrollBar }

                    delegate: DocumentRow {
                        document: modelData
                        rowIndex: index
                        width: documentsView.width - (documentsScrollBar.visible ? 20 : 0)
                        focus: ListView.isCurrentItem
                    }
                }
            }
        }
    }

    // One document: type and creation date and time, id code, tags; open and delete buttons at its
    // ends while the pointer or the keyboard is on it.
    component DocumentRow: Item {
        id: row

        property var document
        property int rowIndex: -1
        readonly property bool loading: root.openingDocumentIdx === rowIndex
        readonly property bool rowHovered: rowArea.containsMouse
        readonly property bool keyboardFocused: activeFocus && keyboardActive
        readonly property bool buttonsShown: (rowHovered && !keyboardActive) || keyboardFocused
        readonly property bool focusShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                           && activeFocus
        // Read once, when the row is made.
        readonly property var tags: document ? tagsFilter.getAssociatedTags(String(document.id)) : []

        height: content.height + 20

        FocusKeys {
            id: rowKeys
            target: row
        }

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Tab) {
                rowKeys.nextGroup(event)
                return
            }
            if (event.key === Qt.Key_Backtab) {
                rowKeys.previousGroup(event)
                return
            }
            if (!rowKeys.navigationOn)
                return
            if (rowKeys.isActivationKey(event)) {
                root.closeAndReviewFunction2(rowIndex)
                event.accepted = true
            } else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
                root.askDeletion(document)
                event.accepted = true
            }
        }

        MouseArea {
            id: rowArea
            objectName: "rowArea"
            anchors.fill: parent
            enabled: !root.delegatesDisabled
            hoverEnabled: enabled
            onClicked: {
                if (keyboardActive)
                    keyboardActive = false
                root.closeAndReviewFunction2(row.rowIndex)
            }

            Rectangle {
                objectName: "tint"
                anchors.fill: parent
                opacity: row.loading ? 0.2 : 1
                color: deleteButton.hovered ? Qt.rgba(1, 0, 0, 0.1)
                                            : row.rowHovered ? Qt.rgba(root.hostColorOn.r, root.hostColorOn.g,
                                                                       root.hostColorOn.b, 0.1)
                                                             : "transparent"
            }

            Column {
                id: content
                objectName: "content"
                x: root.buttonSize + 5
                y: 10
                width: parent.width - 2 * (root.buttonSize + 5)
                spacing: 3
                opacity: row.loading ? 0.2 : 1

                Item {
                    width: parent.width
                    height: Math.max(typeText.implicitHeight, dateText.implicitHeight)

                    Text {
                        id: typeText
                        objectName: "typeText"
                        text: row.document ? row.document.getDocumentType() : ""
                        color: "white"
                        font.pixelSize: ovtGS.table_TextPixelSize
                    }

                    Text {
                        id: dateText
                        objectName: "dateText"
                        anchors.right: parent.right
                        text: row.document ? DateUtils.toShortDate(row.document.creation_date) + " "
                                             + Qt.formatTime(row.document.creation_date, "hh:mm:ss")
                                           : ""
                        color: "white"
                        font.pixelSize: ovtGS.table_TextPixelSize
                    }
                }

                Text {
                    objectName: "codeText"
                    text: row.document ? row.document.getIdDate() : ""
                    color: "white"
                    font.pixelSize: ovtGS.table_TextPixelSize
                }

                Item {
                    objectName: "tagStrip"
                    width: parent.width
                    height: 18
                    clip: true

                    Row {
                        spacing: 10

                        Repeater {
                            model: row.tags

                            Rectangle {
                                objectName: "tag"
                                height: 18
                                width: tagName.implicitWidth + 8
                                color: Number(modelData.id) < 0 ? "steelblue" : "gray"

                                Text {
                                    id: tagName
                                    objectName: "tagName"
                                    x: 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData.name
                                    color: "white"
                                    font.pixelSize: ovtGS.table_TextPixelSize - 2
                                }
                            }
                        }
                    }
                }
            }

            ButtonSet02 {
                id: openButton
                objectName: "openButton"
                visible: row.buttonsShown
                opacity: row.loading ? 0.2 : 1
                enabledMA: !root.delegatesDisabled
                width: root.buttonSize
                height: row.height
                borderOn: false
                imageSource: "qrc:/OVT_Common/images/ok.png"
                tooltipText: qsTr("Open the document")
                backLight: ((openButton.hovered || row.rowHovered) && !deleteButton.hovered && !keyboardActive)
                           || row.keyboardFocused ? root.hostColorOn : "#555"
                onClicked: root.closeAndReviewFunction2(row.rowIndex)
            }

            ButtonSet02 {
                id: deleteButton
                objectName: "deleteButton"
                visible: row.buttonsShown
                opacity: row.loading ? 0.2 : 1
                enabledMA: !root.delegatesDisabled
                x: parent.width - width
                width: root.buttonSize
                height: row.height
                borderOn: false
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Delete the document")
                backLight: deleteButton.hovered && !openButton.hovered ? "red" : "#555"
                onClicked: root.askDeletion(row.document)
            }

            BusyIndicator {
                objectName: "busyIndicator"
                anchors.centerIn: parent
                visible: row.loading
                running: row.loading
                palette.dark: "white"
            }
        }

        Rectangle {
            objectName: "frame"
            anchors.fill: parent
            color: "transparent"
            border.width: row.focusShown ? 3 : 1
            border.color: row.focusShown ? ovtGS.focusOutlineColor
                                         : deleteButton.hovered ? "red"
                                                                : row.rowHovered && !keyboardActive ? root.hostColorOn
                                                                                                    : "#333"
        }
    }

    // Shown only while the rows are taller than the list: a 6 px bar on an 8 px track.
    component DocumentsScrollBar: ScrollBar {
        id: bar

        policy: ScrollBar.AlwaysOn
        visible: size < 1.0
        implicitWidth: 8
        padding: 1
        minimumSize: height > 0 ? Math.min(1, 100 / height) : 0

        background: Rectangle {
            color: "transparent"

            Rectangle {
                anchors.centerIn: parent
                width: 6
                height: parent.height
                radius: 4
                color: "#22ffffff"
            }
        }

        contentItem: Rectangle {
            implicitWidth: 6
            radius: width / 2
            color: bar.pressed ? "#44ffffff" : (bar.hovered ? "#33ffffff" : "#22ffffff")
        }
    }
}
