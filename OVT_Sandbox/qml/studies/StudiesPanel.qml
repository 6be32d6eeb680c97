import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The Studies tab of the archive screen: the filter area over a selector between two views, the
// studies (their imports, exports and deletion beside the studies table) and the documents (the
// document actions beside the documents table). The hosted tables, bar and popups find
// `multiSelectionEnabled_studies`, `multiSelectionEnabled_documents`, `viewEntity` (the parent of the
// study objects made here, with the study of the single export), `docUtils` and
// `tableEntities_studies` here by name.
Rectangle {
    id: studiesTabPanel
    objectName: "studiesPanel"

    property bool multiSelectionEnabled_studies: false
    property bool multiSelectionEnabled_documents: false
    property bool showFilterGrid: true
    property int menuOpenDuration: 300
    property int menuCloseDuration: 200
    property bool showIcon: true
    property bool fully_loaded: false
    property var oldPatientConditions: []
    property var oldTagsConditions: []
    property var oldProtocolsConditions: []
    // The shared lists' conditions are put back only once they were saved.
    property bool sharedConditionsSaved: false
    // The file dialogs (the tests give a stand-in).
    property url folderDialogSource: Qt.resolvedUrl("ArchiveFolderDialog.qml")
    property url saveDialogSource: Qt.resolvedUrl("ArchiveSaveDialog.qml")

    // The documents view (its table and action bar) is made at once, or, with `documentsViewLater`, when
    // its host activates `documentsSlot` (the archive screen does after its first frame) or when it
    // first shows.
    property bool documentsViewLater: false
    readonly property alias documentsSlot: documentsView
    readonly property Item tableEntities_documents: documentsView.item ? documentsView.item.table : null
    readonly property Item documentsTableButtons: documentsView.item ? documentsView.item.buttons : null

    readonly property bool studiesShown: studiesPanel.visible
    readonly property var filterObject: filters.filterObject
    readonly property var lastImport: filters.lastImport
    readonly property var focusGroups: [filterArea.showFiltersEditingButton].concat(filterObject.guiElements)
                                       .concat(filterArea.comboGroups)
                                       .concat([studiesButton, documentsButton, importStudyButton, importStudiesButton,
                                                exportStudiesButton, exportDocumentsButton, deleteStudiesButton])
                                       .concat(documentsTableButtons ? documentsTableButtons.focusGroups : [])
                                       .concat([tableEntities_studies.table])
                                       .concat(tableEntities_documents ? [tableEntities_documents.table] : [])

    color: "transparent"

    Component.onCompleted: {
        documentFilter.disconnectRebuildQuery()
        studyFilter.disconnectRebuildQuery()
        // The lists are shared with earlier archive screens: this one starts without their filters.
        studyFilter.conditions = []
        documentFilter.conditions = []
        studyFilter.innerClause = ""
        documentFilter.innerClause = ""
        // The lists take their tables' sort while they wait, so that each is read once below.
        tableEntities_studies.setSortBindings()
        if (tableEntities_documents)
            tableEntities_documents.setSortBindings()
        if (visible)
            saveSharedConditions()
        filters.detectPatientFilter()
        // The documents are read when their view shows (showDocuments), or here when they narrow the
        // studies.
        if (documentsPanel.visible || filterObject.documentsConditions.length > 0)
            documentFilter.refresh()
        documentFilter.connectRebuildQuery()
        studyFilter.connectRebuildQuery()
        // The studies list is read here, and the archive screen's requests served on it (the order a
        // request sets reads the list again).
        tableEntities_studies.serveRequests()
        fully_loaded = true
    }

    onVisibleChanged: {
        if (!fully_loaded)
            return
        if (visible) {
            saveSharedConditions()
            filters.detectRequests()
            studyFilter.refresh()
            documentFilter.refresh()
        } else if (sharedConditionsSaved) {
            patientFilter.conditions = oldPatientConditions
            tagsFilter.conditions = oldTagsConditions
            protocolsFilter.conditions = oldProtocolsConditions
            sharedConditionsSaved = false
        }
    }

    // The other tabs' lists offer every record while this tab is shown; their own conditions come back
    // when it is hidden.
    function saveSharedConditions() {
        oldPatientConditions = patientFilter.conditions
        oldTagsConditions = tagsFilter.conditions
        oldProtocolsConditions = protocolsFilter.conditions
        sharedConditionsSaved = true
        patientFilter.conditions = []
        tagsFilter.conditions = []
        protocolsFilter.conditions = []
    }

    function clearSearchField() {
        filterArea.searchField.text = ""
    }

    // The search of the view left goes before the list of the view shown is read, and that list is read
    // before its table shows: its table makes its cells once.
    function showStudies() {
        tableEntities_studies.selectionCount = 0
        documentsPanel.visible = false
        filters.dropSearch(false)
        clearSearchField()
        studyFilter.refresh()
        studiesPanel.visible = true
    }

    function showDocuments() {
        documentsView.active = true
        tableEntities_documents.selectionCount = 0
        if (tableEntities_documents.table.contentY < 0)
            tableEntities_documents.table.contentY = 0
        studiesPanel.visible = false
        filters.dropSearch(true)
        clearSearchField()
        documentFilter.refresh()
        documentsPanel.visible = true
    }

    // A new study object of the row (a child of `viewEntity`), loaded through its plug-in; null, with a
    // log line, when the plug-in is missing or the load fails.
    function loadRowStudy(fields) {
        const plugin = fields ? pluginManager.getPlugin(fields.plugin_uuid) : null
        const study = plugin ? studyComponent.createObject(viewEntity) : null
        if (!study || !study.loadWithFactory(plugin, fields.study_id)) {
            console.log("An error occurred loading the study.")
            if (study)
                study.destroy()
            return null
        }
        return study
    }

    // Every study is loaded before any is removed; a missing plug-in or a failed load removes none.
    // A study whose removal fails stays listed, and the operator is told.
    function deleteMultipleStudy(rows) {
        const studies = []
        for (const row of rows) {
            const study = loadRowStudy(studyFilter.get(row))
            if (!study) {
                notDeletedStudies.text = qsTr("No study was deleted: the study %1 could not be loaded.")
                                         .arg(studyFilter.get(row).study_id_ovt)
                notDeletedStudies.open()
                return
            }
            studies.push(study)
        }
        const failed = []
        for (const study of studies) {
            const code = study.getIdDate()
            if (!study.remove()) {
                console.log("An error occurred deleting the study " + code)
                failed.push(code)
            }
            studyFilter.refresh()
            tableEntities_studies.selectionModel.clear()
        }
        const table = tableEntities_studies
        if (rows.length === 1 && table.currentRow < studyFilter.rowCount())
            table.table.selectRow(table.currentRow, false)
        if (failed.length > 0) {
            notDeletedStudies.text = qsTr("These studies could not be deleted:") + "\n" + failed.join("\n")
            notDeletedStudies.open()
        }
    }

    function deleteSelectedStudies() {
        const rows = tableEntities_studies.selectionModel.selectedRows(0).map(index => index.row)
        deleteMultipleStudy(rows)
        tableEntities_studies.selectionCount = 0
        studyFilter.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    Item {
        id: viewEntity
        objectName: "viewEntity"
        visible: false

        property var study: null

        function fillEntity(row) {
            study = row ? studiesTabPanel.loadRowStudy(row) : null
        }
    }

    DocumentUtils {
        id: docUtils
        objectName: "docUtils"
    }

    Component {
        id: studyComponent
        StudyEntity {}
    }

    Component {
        id: chipComponent
        FilterChip {
            attributes: filters.filterObjects.attributes
            showIcon: studiesTabPanel.showIcon
            warned: filterArea.searchCancelButton.hovered
            fill: filters.filterObject.filterColorOn
        }
    }

    StudiesFilters {
        id: filters
        chipParent: filterArea.filtersRow
        chipComponent: chipComponent
        studiesShown: studiesTabPanel.studiesShown
        fully_loaded: studiesTabPanel.fully_loaded
        onStudiesViewRequested: studiesTabPanel.showStudies()
        onDocumentsViewRequested: studiesTabPanel.showDocuments()
    }

    Column {
        id: layout
        anchors.fill: parent
        anchors.margins: windowPadding
        spacing: 10

        StudiesFilterArea {
            id: filterArea
            anchors.horizontalCenter: parent.horizontalCenter
            filters: filters
            dateRangePopup: dateRangeOpener
            showFilterGrid: studiesTabPanel.showFilterGrid
            menuOpenDuration: studiesTabPanel.menuOpenDuration
            menuCloseDuration: studiesTabPanel.menuCloseDuration
            onShowFilterGridChanged: studiesTabPanel.showFilterGrid = showFilterGrid
            onSearchChanged: (text) => filters.searchFilterObject.textSearchField = text
        }

        Column {
            width: parent.width
            height: parent.height - filterArea.height - parent.spacing

            Item {
                id: selector
                objectName: "selector"
                width: parent.width
                height: 60

                Row {
                    anchors.centerIn: parent
                    spacing: 10

                    ViewButton {
                        id: studiesButton
                        objectName: "studiesButton"
                        text: qsTr("Studies")
                        shown: studiesPanel.visible
                        onAct: studiesTabPanel.showStudies()
                    }

                    Rectangle {
                        width: 1
                        height: 40
                        color: "#aaa"
                    }

                    ViewButton {
                        id: documentsButton
                        objectName: "documentsButton"
                        text: qsTr("Documents")
                        shown: documentsPanel.visible
                        onAct: studiesTabPanel.showDocuments()
                    }
                }
            }

            Item {
                width: parent.width
                height: 20
            }

            Item {
                id: tablesSection
                width: parent.width
                height: parent.height - selector.height - 20

                Rectangle {
                    id: studiesPanel
                    objectName: "studiesView"
                    anchors.fill: parent
                    color: "transparent"

                    Row {
                        anchors.fill: parent
                        spacing: 5

                        Column {
                            id: studyActions
                            objectName: "studyActions"
                            width: 50
                            height: parent.height
                            spacing: 5
                            readonly property bool canWrite: authenticationManager.canWriteArchives()
                            readonly property int selected: tableEntities_studies.selectionCount

                            Item {
                                width: 50
                                height: tableEntities_studies.headerHeight - 5
                            }

                            ButtonSet02_archive {
                                id: importStudyButton
                                objectName: "importStudyButton"
                                imageSource: "qrc:/OVT_Common/images/import-single.png"
                                tooltipText: qsTr("Import Study")
                                enabled: studyActions.canWrite
                                onClicked: imports.importSingle()
                            }

                            ButtonSet02_archive {
                                id: importStudiesButton
                                objectName: "importStudiesButton"
                                imageSource: "qrc:/OVT_Common/images/import-multi.png"
                                tooltipText: qsTr("Import Studies")
                                enabled: studyActions.canWrite
                                onClicked: imports.importMultiple()
                            }

                            Item {
                                width: 30
                                height: 7
                                anchors.horizontalCenter: parent.horizontalCenter
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 30
                                    height: 1
                                    color: "#ccc"
                                }
                            }

                            ButtonSet02_archive {
                                id: exportStudiesButton
                                objectName: "exportStudiesButton"
                                imageSource: studyActions.selected <= 1 ? "qrc:/OVT_Common/images/export-single.png"
                                                                        : "qrc:/OVT_Common/images/export-multi.png"
                                tooltipText: studyActions.selected <= 1 ? qsTr("Export selected study")
                                                                        : qsTr("Export selected studies")
                                enabled: studyActions.selected > 0 && studyActions.canWrite
                                onClicked: exports.exportSelected()
                            }

                            ButtonSet02_archive {
                                id: exportDocumentsButton
                                objectName: "exportDocumentsButton"
                                imageSource: "qrc:/OVT_Common/images/export-document.png"
                                tooltipText: qsTr("Export Documents")
                                enabled: studyActions.selected > 0 && studyActions.canWrite
                                onClicked: exports.exportDocuments()
                            }

                            ButtonSet02_archive {
                                id: deleteStudiesButton
                                objectName: "deleteStudiesButton"
                                imageSource: "qrc:/OVT_Common/images/trash.png"
                                tooltipText: studyActions.selected === 1 ? qsTr("Delete selected study")
                                                                         : qsTr("Delete selected studies")
                                enabled: studyActions.selected > 0 && studyActions.canWrite
                                onClicked: {
                                    const several = studyActions.selected > 1
                                    confirmStudyDeleteTableView.title = several ? qsTr("Confirm studies deletion")
                                                                                : qsTr("Confirm study deletion")
                                    confirmStudyDeleteTableView.text = several
                                        ? qsTr("Are you sure to delete all the selected studies?")
                                        : qsTr("Are you sure to delete the selected study?")
                                    confirmStudyDeleteTableView.open()
                                }
                            }
                        }

                        StudiesTable {
                            id: tableEntities_studies
                            objectName: "tableEntities_studies"
                            requestsByHost: true
                            width: parent.width - studyActions.width - parent.spacing
                            height: parent.height
                            onDoubleClicked: (row) => openStudy(row)
                        }
                    }
                }

                Rectangle {
                    id: documentsPanel
                    objectName: "documentsPanel"
                    anchors.fill: parent
                    color: "transparent"
                    visible: false

                    Loader {
                        id: documentsView
                        anchors.fill: parent
                        active: !studiesTabPanel.documentsViewLater

                        sourceComponent: Component {
                            Row {
                                readonly property alias table: tableEntities_documents
                                readonly property alias buttons: documentsTableButtons

                                spacing: 5

                                Column {
                                    width: 50
                                    height: parent.height

                                    Item {
                                        width: 50
                                        height: tableEntities_documents.headerHeight - 5
                                    }

                                    DocumentsTableButtons {
                                        id: documentsTableButtons
                                        objectName: "documentsTableButtons"
                                        verticalLayout: true
                                        documentsTable: tableEntities_documents
                                    }
                                }

                                Rectangle {
                                    width: parent.width - 50 - parent.spacing
                                    height: parent.height
                                    radius: 4
                                    color: "transparent"

                                    DocumentsTable {
                                        id: tableEntities_documents
                                        objectName: "tableEntities_documents"
                                        anchors.fill: parent
                                        model: documentFilter
                                        onDoubleClicked: documentsTableButtons.openCurrentDocumentReview()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The date popup's two calendars are made at its first opening.
    QtObject {
        id: dateRangeOpener

        property var popup: null

        function openFrom(chooser) {
            if (!popup)
                popup = dateRangeComponent.createObject(studiesTabPanel, { filters: filters })
            popup.openFrom(chooser)
        }
    }

    Component {
        id: dateRangeComponent
        DateRangeFilterPopup {}
    }

    StudyExports {
        id: exports
        studiesTable: tableEntities_studies
        loadStudy: studiesTabPanel.loadRowStudy
        folderDialogSource: studiesTabPanel.folderDialogSource
        saveDialogSource: studiesTabPanel.saveDialogSource
    }

    StudyImports {
        id: imports
        lastImport: filters.lastImport
        folderDialogSource: studiesTabPanel.folderDialogSource
    }

    OVTDialog {
        id: confirmStudyDeleteTableView
        objectName: "confirmStudyDeleteTableView"
        parent: overlayOVTDialog
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: studiesTabPanel.deleteSelectedStudies()
    }

    OVTDialog {
        id: notDeletedStudies
        objectName: "notDeletedStudies"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Error")
    }

    // One of the two view buttons: lit while its view is shown.
    component ViewButton: Rectangle {
        id: viewButton

        property string text
        property bool shown: false
        readonly property bool focusShown: enableKeyboardNavigation && focusManager.groups !== undefined
                                           && focusManager.groups !== null
                                           && focusManager.groups[focusManager.currentIndex] === viewButton
                                           && activeFocus
        readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

        signal act()

        width: 230
        height: 40
        radius: 4
        color: shown ? colorOn : "#ddd"
        border.width: focusShown ? 3 : 1
        border.color: focusShown ? ovtGS.focusOutlineColor : (!shown && viewMouse.containsMouse ? colorOn : "transparent")
        Accessible.role: Accessible.Button
        Accessible.name: text

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                act()
                event.accepted = true
            } else if ((event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) && navigationOn) {
                keyboardActive = true
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else
                    focusManager.focusPreviousGroup()
                event.accepted = true
            }
        }

        Text {
            objectName: "viewButtonText"
            anchors.centerIn: parent
            text: viewButton.text
            font.pixelSize: 14
            color: viewButton.shown ? "white" : (viewButton.focusShown || viewMouse.containsMouse ? "#000" : "#999")
        }

        MouseArea {
            id: viewMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                if (keyboardActive)
                    keyboardActive = false
                viewButton.act()
            }
        }
    }
}
