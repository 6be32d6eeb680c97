import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The studies of the archive (`studyFilter`), newest first: one or several selected, a study opened in
// the single study popup, its folder shown in the file browser (Ctrl+O). The archive screen's two
// one-shot requests (the most recently modified study highlighted, or one study opened) are served
// on the list read anew, so that the study an analysis view has just saved is there: when the table
// is made, or, with `requestsByHost`, when its host has set the list up. Its host gives
// `multiSelectionEnabled_studies` and `viewEntity`, the parent of the study objects it makes.
SelectionTable {
    id: root

    property var singleStudyComponent: null

    signal doubleClicked(real row)

    model: studyFilter
    table: tableEntities
    columnRoles: ["", "patient_fullname", "patient_id_ovt", "study_type", "numdocs", "all_protocols",
                  "study_creation_date", "creator_fullname", "study_modification_date", "modifier_fullname",
                  "institute_name", "study_id_ovt"]
    columnTitles: ["", qsTr("Patient Name"), qsTr("Patient ID"), qsTr("Study Type"), qsTr("N° Docs"), qsTr("Protocols"),
                   qsTr("Created on"), qsTr("Created by"), qsTr("Last modified on"), qsTr("Last modified by"),
                   qsTr("Institute Name"), qsTr("Study ID")]
    storedWidths: [100, 160, 160, 110, 80, 300, 160, 160, 160, 160, 160, 160]
    tableName: qsTr("STUDIES TABLE")
    multiSelection: multiSelectionEnabled_studies
    onMultiSelectionRequested: (on) => multiSelectionEnabled_studies = on
    onRowOpened: (row) => doubleClicked(row)

    chipsOf: function(fields) {
        const names = fieldText(fields.all_protocols)
        if (names === "")
            return []
        return names.split(",").map(name => ({ text: name, style: ovtGS.protocolFlagStyle }))
    }

    cellText: function(column, fields) {
        const value = fields[columnRoles[column]]
        switch (column) {
        case 3:
            return value ? stringsManager.getFriendlyName(value) : ""
        case 4:
            return value ? fieldText(value) : ""
        case 6:
        case 8:
            return dateText(value)
        default:
            return fieldText(value)
        }
    }

    // The host serves the requests itself, after its own first read of the list.
    property bool requestsByHost: false
    listRead: false

    Component.onCompleted: {
        setSortBindings()
        if (!requestsByHost)
            serveRequests()
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_O && event.modifiers === Qt.ControlModifier) {
            openStudyFolder()
            event.accepted = true
        }
    }

    SelectionTableView {
        id: tableEntities
        owner: root
    }

    ListRowSearch {
        id: rowSearch
    }

    Component {
        id: studyComponent
        StudyEntity {}
    }

    // Once, on the list read anew (the study to open is normally the one an analysis view has just
    // saved): the flags are cleared whatever comes of them. The list follows the header's sort already
    // (set when the table is made, or by the host before).
    function serveRequests() {
        listRead = true
        model.refresh()
        if (highlightLast) {
            horizontalHeader.sortColumn = 8
            horizontalHeader.sortOrder = Qt.DescendingOrder
            table.selectRow(0, false)
            highlightLast = false
        }
        if (studyOpen) {
            const row = studyRow(studyToOpen)
            if (row >= 0) {
                table.selectRow(row, false)
                table.showRow(row)
                openStudy(row)
            }
            studyOpen = false
        }
    }

    // The row of the study in the list as it stands (on whatever page); -1 with a log line when the
    // list does not hold it.
    function studyRow(studyId) {
        if (model.getSingleStudy(studyId).id < 0) {
            console.log("The study to open is not in the archive:", studyId)
            return -1
        }
        const row = rowSearch.rowOf(model, "study_id", studyId)
        if (row < 0)
            console.log("The study to open is not in the studies list:", studyId)
        return row
    }

    // The study's row, on whatever page of the list it lies, selected alone.
    function selectStudy(study_id) {
        const row = rowSearch.rowOf(model, "study_id", study_id)
        if (row >= 0)
            table.selectRow(row, false)
    }

    function openStudy(iRow) {
        const currentStudy = model.get(iRow)
        const studyId = currentStudy.study_id
        const plugin = pluginManager.getPlugin(currentStudy.plugin_uuid)
        if (!singleStudyComponent)
            singleStudyComponent = Qt.createComponent("SingleStudy.qml")
        if (singleStudyComponent.status !== Component.Ready) {
            console.log("single study popup error", singleStudyComponent.errorString())
            return
        }
        const popup = singleStudyComponent.createObject(mainItem, {
            studies_model: model,
            study_idx: iRow,
            currentPlugin: plugin,
            currentStudyId: studyId,
            currentStudy: currentStudy,
            x: mainItem.x + 50,
            y: mainItem.y + 50
        })
        if (!popup) {
            console.log("single study popup error")
            return
        }
        popup.open()
        popup.reloadStudy()
    }

    // The storage folder of the one selected study, in the system's file browser.
    function openStudyFolder() {
        if (selectionCount === 0) {
            console.log("It is not possible to open the study folder: no study selected.")
            return
        }
        if (selectionCount > 1) {
            console.log("It is not possible to open the study folder: more than one study selected")
            return
        }
        const fields = model.get(currentRow)
        const plugin = pluginManager.getPlugin(fields.plugin_uuid)
        const study = studyComponent.createObject(viewEntity)
        if (!plugin || !study || !study.loadWithFactory(plugin, fields.study_id)) {
            console.log("An error occurred loading the study.")
            return
        }
        const url = study.getStudyDirPath()
        Qt.openUrlExternally(url)
        console.log("Opening the archive folder " + url)
    }
}
