import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0
import "mediaFiles.js" as MediaFiles

// One stored study on one sheet: the header with the steps through the popup's study list and the
// study actions, the patient, the protocols and notes (edited in their popups), the media files (played
// in the video player popup) and the study's documents with their actions, and the study's identity in
// the footer. The content of the single study popup, which it reaches as `singleStudyPopup`; the
// archive's studies table, `tableEntities_studies`, only when there is one.
Rectangle {
    id: studyView
    objectName: "studyView"

    property var study: null
    property var currentPlugin: null
    readonly property var studiesTable: typeof tableEntities_studies !== "undefined" ? tableEntities_studies : null
    // Gone once an added analysis takes the screen.
    readonly property var tableDocsSingleStudy: documentsArea.item ? documentsArea.item.table : null
    readonly property var documentsTableButtons: documentsArea.item ? documentsArea.item.buttons : null
    readonly property alias videoPlayerPopup: videoPlayerPopup
    readonly property alias actions: actions
    property var protocols: []
    readonly property bool shown: !!study && study.id !== -1 && (!studiesTable || studiesTable.selectionCount === 1)
    property var focusGroups: [buttonPrevious, buttonNext, reportGenButton, exportSingleMultiStudyButton,
                               deleteButtonStudiesTable, closeButton, protocolsTile, notesTile, mediaLV]
                              .concat(documentsTableButtons ? documentsTableButtons.focusGroups : [])
                              .concat(tableDocsSingleStudy ? [tableDocsSingleStudy.table] : [])
                              .concat([addButton])

    readonly property string creationDate: study ? dateTimeText(study.creation_date) : ""
    readonly property string modificationDate: study ? dateTimeText(study.modification_date) : ""
    readonly property string creatorName: study ? personName(study.creator) : ""
    readonly property string modifierName: study ? personName(study.lastModifier) : ""

    anchors.fill: parent
    color: ovtGS.windowColor

    Component.onCompleted: refreshStudy()

    onStudyChanged: {
        const table = tableDocsSingleStudy
        if (table) {
            table.selectionModel.clear()
            table.selectionCount = 0
        }
        if (!study)
            return
        documentSingleStudyFilter.conditions = [{ data_type: "single_value", comparison_type: "equal",
                                                  table: "documents", table_column: "study_id", value: study.id }]
        documentSingleStudyFilter.refresh()
        refreshProtocols()
    }

    function dateTimeText(date) {
        return date && !isNaN(date) ? date.toLocaleString(Qt.locale(), Locale.ShortFormat) : ""
    }

    function personName(user) {
        return user ? user.first_name + " " + user.last_name : ""
    }

    function patientName(patient) {
        if (!patient)
            return ""
        const first = patient.first_name !== "" ? patient.first_name : patient.id_ovt
        return [first, patient.middle_name, patient.last_name].filter(part => !!part).join(" ")
    }

    function birthDateText(patient) {
        const date = patient ? patient.birthdate : null
        return date && !isNaN(date) ? date.toLocaleDateString(Qt.locale(), Locale.ShortFormat) : "--.--.--"
    }

    function refreshStudy() {
        currentPlugin = study ? pluginManager.getPlugin(study.plugin_uuid) : null
        if (study && studiesTable && studiesTable.selectionCount === 1)
            studiesTable.selectStudy(study.id)
    }

    function unload() {
        const table = tableDocsSingleStudy
        if (table && table.currentDocument)
            table.currentDocument.unload()
    }

    function saveReport() {
        actions.saveReport()
    }

    function refreshProtocols() {
        protocols = study ? protocolsFilter.getAssociatedProtocols(String(study.id)) : []
    }

    function mayWrite() {
        const user = authenticationManager.getLoggedUser()
        return !!user && user.canWriteArchives()
    }

    function openProtocols(byKey) {
        keyboardActive = byKey
        if (mayWrite())
            protocolPopup.open()
    }

    function openNotes(byKey) {
        keyboardActive = byKey
        if (mayWrite())
            studyNotesPopup.open()
    }

    function playFile(index, byKey) {
        keyboardActive = byKey
        videoPlayerPopup.targetIndex = index
        videoPlayerPopup.open()
    }

    function step(previous) {
        const table = tableDocsSingleStudy
        if (table)
            table.selectionModel.clear()
        if (previous)
            singleStudyPopup.previousPressed()
        else
            singleStudyPopup.nextPressed()
        refreshStudy()
    }

    // The wizard of a further analysis of the study (used by the video player popup too).
    function openAddAnalysisWizard(extra, failureLine) {
        return actions.openWizard(extra, failureLine)
    }

    // A duplicated or deleted document: the study's lists are read again in place.
    function reloadInPlace() {
        if (singleStudyPopup.currentPlugin)
            study.loadWithFactory(singleStudyPopup.currentPlugin, singleStudyPopup.currentStudy.study_id)
    }

    StudyActions {
        id: actions
        objectName: "studyActions"
        study: studyView.study
        plugin: studyView.currentPlugin
        studiesTable: studyView.studiesTable
        onStudyReplaced: {
            studyView.refreshStudy()
            documentSingleStudyFilter.refresh()
        }
        onTakeDownRequested: documentsArea.active = false
    }

    Item {
        id: sheet
        objectName: "sheet"
        anchors.fill: parent
        visible: studyView.shown

        // Header ----------------------------------------------------------------------------------------
        Rectangle {
            id: header
            width: parent.width
            height: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.archiveTopButtonSpacing

                HeaderButton {
                    id: buttonPrevious
                    objectName: "buttonPrevious"
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Go to previous study")
                    enabled: singleStudyPopup.study_idx > 0
                    onClicked: studyView.step(true)
                }

                HeaderButton {
                    id: buttonNext
                    objectName: "buttonNext"
                    imageSource: "qrc:/OVT_Common/images/next.png"
                    tooltipText: qsTr("Go to next study")
                    enabled: !!singleStudyPopup.studies_model
                             && singleStudyPopup.study_idx < singleStudyPopup.studies_model.count - 1
                    onClicked: studyView.step(false)
                }

                Text {
                    objectName: "positionText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (singleStudyPopup.study_idx + 1) + " / "
                          + (singleStudyPopup.studies_model ? singleStudyPopup.studies_model.count : 0)
                    font.pixelSize: 13
                    color: "#777"
                }
            }

            Row {
                anchors.centerIn: parent
                spacing: 5

                Image {
                    objectName: "pluginIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    sourceSize: Qt.size(60, 60)
                    source: studyView.study && studyView.study.id !== -1 ? "image://plugins/" + studyView.study.plugin_uuid : ""
                }

                MultiLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    index: 4
                    text: "Study view"
                }
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.archiveTopButtonSpacing

                HeaderButton {
                    id: reportGenButton
                    objectName: "reportGenButton"
                    imageSource: "qrc:/OVT_Common/images/report.png"
                    tooltipText: qsTr("Generate study report")
                    enabled: actions.reportAvailable
                    onClicked: actions.startReport()
                }

                HeaderButton {
                    id: exportSingleMultiStudyButton
                    objectName: "exportSingleMultiStudyButton"
                    imageSource: "qrc:/OVT_Common/images/export-single.png"
                    tooltipText: qsTr("Export the study")
                    enabled: actions.exportAvailable
                    onClicked: actions.askExport()
                }

                HeaderButton {
                    id: deleteButtonStudiesTable
                    objectName: "deleteButtonStudiesTable"
                    imageSource: "qrc:/OVT_Common/images/trash.png"
                    tooltipText: qsTr("Delete the study")
                    enabled: actions.canWrite
                    onClicked: actions.confirmDeletion()
                }

                Item {
                    width: ovtGS.archiveTopButtonGroupSpacing
                    height: 1
                }

                HeaderButton {
                    id: closeButton
                    objectName: "closeButton"
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Close")
                    onClicked: singleStudyPopup.close()
                }
            }
        }

        // Tiles ---------------------------------------------------------------------------------------------
        Column {
            id: tiles
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 40
            anchors.rightMargin: 40
            spacing: 10

            Row {
                width: parent.width
                height: 65
                spacing: 10

                Column {
                    objectName: "patientArea"
                    width: (parent.width - parent.spacing) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Text {
                        objectName: "patientName"
                        width: parent.width
                        elide: Text.ElideRight
                        text: studyView.study ? studyView.patientName(studyView.study.patient) : ""
                        font.bold: true
                        font.pixelSize: 16
                        color: "#222"
                    }

                    Item {
                        width: parent.width
                        height: birthDate.implicitHeight

                        Text {
                            id: birthDate
                            objectName: "patientBirthDate"
                            text: studyView.study ? studyView.birthDateText(studyView.study.patient) : ""
                            font.pixelSize: 13
                            color: "#222"
                        }

                        Text {
                            objectName: "patientCode"
                            anchors.right: parent.right
                            text: studyView.study && studyView.study.patient ? studyView.study.patient.id_ovt : ""
                            font.pixelSize: 13
                            color: "#222"
                        }
                    }
                }

                Tile {
                    id: protocolsTile
                    objectName: "protocolsTile"
                    width: (parent.width - parent.spacing) / 2
                    height: parent.height
                    onActivated: (byKey) => studyView.openProtocols(byKey)

                    TileIcon {
                        visible: studyView.protocols.length === 0
                        imageSource: "qrc:/OVT_Common/images/protocol.png"
                    }

                    Flow {
                        objectName: "protocolChips"
                        anchors.fill: parent
                        spacing: 5
                        visible: studyView.protocols.length > 0

                        Repeater {
                            model: studyView.protocols

                            Flag {
                                required property var modelData
                                text: modelData.name
                                style: ovtGS.protocolFlagStyle
                                enabled: false
                            }
                        }
                    }
                }
            }

            Row {
                width: parent.width
                height: 160
                spacing: 10

                Tile {
                    id: notesTile
                    objectName: "notesTile"
                    width: (parent.width - parent.spacing) / 2
                    height: parent.height
                    onActivated: (byKey) => studyView.openNotes(byKey)

                    TileIcon {
                        visible: !studyView.study || studyView.study.notes === ""
                        imageSource: "qrc:/OVT_Common/images/note.png"
                    }

                    Text {
                        objectName: "notesText"
                        anchors.fill: parent
                        visible: !!studyView.study && studyView.study.notes !== ""
                        text: studyView.study ? studyView.study.notes : ""
                        wrapMode: Text.WordWrap
                        font.pixelSize: 13
                        color: "#222"
                    }
                }

                Tile {
                    id: mediaTile
                    objectName: "mediaTile"
                    width: (parent.width - parent.spacing) / 2
                    height: parent.height
                    focusOutline: false
                    onActivated: (byKey) => {
                        if (studyView.study && studyView.study.files.length > 0)
                            studyView.playFile(0, byKey)
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: mediaLV.count === 0
                        text: qsTr("MEDIA FILES")
                        font.pixelSize: 10
                        color: "#aaa"
                    }

                    ListView {
                        id: mediaLV
                        objectName: "mediaLV"
                        anchors.fill: parent
                        spacing: 5
                        clip: true
                        // A list that needs no scrolling leaves the clicks beside its rows to the tile.
                        interactive: contentHeight > height
                        model: studyView.study ? studyView.study.files : []

                        delegate: Rectangle {
                            id: mediaRow

                            required property var modelData
                            required property int index
                            readonly property string name: modelData.computePath()

                            objectName: "mediaRow" + index
                            width: mediaLV.width
                            height: 30
                            color: rowMouse.containsMouse ? ovtGS.colorHoverOn : "#f6f6f6"
                            border.width: 3
                            border.color: rowKeys.outlineShown ? ovtGS.focusOutlineColor : "transparent"
                            focus: ListView.isCurrentItem
                            Accessible.role: Accessible.Button
                            Accessible.name: name

                            FocusKeys {
                                id: rowKeys
                                target: mediaRow
                            }

                            Keys.onTabPressed: (event) => rowKeys.nextGroup(event)
                            Keys.onBacktabPressed: (event) => rowKeys.previousGroup(event)
                            Keys.onPressed: (event) => {
                                if (!rowKeys.isActivationKey(event))
                                    return
                                studyView.playFile(index, true)
                                event.accepted = true
                            }

                            MouseArea {
                                id: rowMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: studyView.playFile(mediaRow.index, false)
                            }

                            Row {
                                anchors.fill: parent
                                anchors.leftMargin: 20
                                anchors.rightMargin: 20
                                spacing: 10

                                ButtonSet02 {
                                    objectName: "typeIcon"
                                    width: 30
                                    height: 30
                                    imageSource: MediaFiles.typeIcon(mediaRow.name)
                                    borderOn: false
                                    enabledMA: false
                                    colorNormal: rowMouse.containsMouse ? "green" : "#888"
                                    tooltipText: "..."
                                }

                                Text {
                                    objectName: "fileName"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 40
                                    text: mediaRow.name
                                    elide: Text.ElideMiddle
                                    font.pixelSize: 13
                                    color: "#333"
                                }
                            }
                        }
                    }
                }
            }
        }

        // Documents -----------------------------------------------------------------------------------------
        Loader {
            id: documentsArea
            objectName: "documentsArea"
            anchors.top: tiles.bottom
            anchors.topMargin: 10
            anchors.bottom: footer.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 50
            anchors.rightMargin: 40

            sourceComponent: Row {
                readonly property alias table: tableDocsSingleStudy
                readonly property alias buttons: documentsTableButtons

                spacing: 5

                Column {
                    width: 50
                    height: parent.height

                    Item {
                        width: 50
                        height: ovtGS.table_headerHeight - 5
                    }

                    DocumentsTableButtons {
                        id: documentsTableButtons
                        objectName: "documentsTableButtons"
                        verticalLayout: true
                        documentsTable: tableDocsSingleStudy
                        onDocumentsChanged: studyView.reloadInPlace()
                    }
                }

                DocumentsTable {
                    id: tableDocsSingleStudy
                    objectName: "tableDocsSingleStudy"
                    width: parent.width - 50 - parent.spacing
                    height: parent.height
                    singleStudyView: true
                    model: documentSingleStudyFilter
                    onDoubleClicked: {
                        if (studyView.study && pluginManager.getPlugin(studyView.study.plugin_uuid))
                            documentsTableButtons.openCurrentDocumentReview()
                    }
                }
            }
        }

        AddButton {
            id: addButton
            objectName: "addButton"
            anchors.right: documentsArea.right
            anchors.bottom: documentsArea.bottom
            anchors.rightMargin: 20
            anchors.bottomMargin: 20
            tooltipText: qsTr("Add Analysis")
            visible: actions.addAvailable
            onClicked: actions.openWizard({}, "Add document window error")
        }

        // Footer --------------------------------------------------------------------------------------------
        Rectangle {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor

            Rectangle {
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            Item {
                anchors.fill: parent
                anchors.leftMargin: 50
                anchors.rightMargin: 50

                Column {
                    anchors.left: parent.left
                    anchors.right: studyCode.left
                    anchors.verticalCenter: parent.verticalCenter

                    FooterLabel {
                        text: qsTr("CREATION DATE")
                    }

                    FooterValue {
                        objectName: "creationText"
                        width: parent.width
                        text: studyView.creationDate + qsTr(" by ") + studyView.creatorName
                    }
                }

                Column {
                    id: studyCode
                    anchors.centerIn: parent
                    width: 200

                    FooterLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("STUDY ID")
                    }

                    TextEditCopy {
                        objectName: "studyCode"
                        anchors.horizontalCenter: parent.horizontalCenter
                        textToCopy: singleStudyPopup.currentStudy ? singleStudyPopup.currentStudy.study_id_ovt : ""
                        color: "#222"
                        fontPixelSize: 13
                    }
                }

                Column {
                    anchors.left: studyCode.right
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter

                    FooterLabel {
                        anchors.right: parent.right
                        text: qsTr("LAST MODIFIED")
                    }

                    FooterValue {
                        objectName: "modificationText"
                        width: parent.width
                        horizontalAlignment: Text.AlignRight
                        text: studyView.modificationDate + qsTr(" by ") + studyView.modifierName
                    }
                }
            }
        }
    }

    StudyNotesPopup {
        id: studyNotesPopup
        study: studyView.study
    }

    StudyProtocolsPopup {
        id: protocolPopup
        study: studyView.study
        onProtocolChanged: studyView.refreshProtocols()
    }

    VideoPlayerPopup {
        id: videoPlayerPopup
    }

    component HeaderButton: ButtonSet02_archive {
        width: ovtGS.archiveTopButtonDim
        height: ovtGS.archiveTopButtonDim
        radius: ovtGS.archiveTopButtonRadius
    }

    component FooterLabel: Text {
        font.family: "Helvetica"
        font.pixelSize: 11
        color: "#777"
    }

    component FooterValue: Text {
        elide: Text.ElideRight
        font.pixelSize: 13
        color: "#222"
    }

    // The inactive icon of an empty tile.
    component TileIcon: ButtonSet02 {
        anchors.centerIn: parent
        width: 30
        height: 30
        enabled: false
        borderOn: false
        tooltipEnabled: false
        backLightDisabledColor: "#A0A0A0"
    }

    // A white tile that opens its editor on a click, or on Space, Enter or Return while focused.
    component Tile: Rectangle {
        id: tile

        property bool focusOutline: true
        default property alias content: inner.data

        signal activated(bool byKey)

        color: "white"
        radius: 5
        border.width: focusOutline && tileKeys.outlineShown ? 3 : 1
        border.color: focusOutline && tileKeys.outlineShown ? ovtGS.focusOutlineColor
                                                            : (tileMouse.containsMouse ? ovtGS.colorOn : "#d0d0d0")
        Accessible.role: Accessible.Button

        FocusKeys {
            id: tileKeys
            target: tile
        }

        Keys.onTabPressed: (event) => tileKeys.nextGroup(event)
        Keys.onBacktabPressed: (event) => tileKeys.previousGroup(event)
        Keys.onPressed: (event) => {
            if (!tileKeys.isActivationKey(event))
                return
            tile.activated(true)
            event.accepted = true
        }

        MouseArea {
            id: tileMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: tile.activated(false)
        }

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: 10
            clip: true
        }
    }
}
