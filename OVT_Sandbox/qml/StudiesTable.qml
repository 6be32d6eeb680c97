import QtQuick
import Nuvrel 1.0

// The studies of the archive (`studyFilter`), newest first, as far as the archive screen needs them
// before the studies panel comes: it serves the screen's two one-shot requests when it is made, the
// most recently modified study highlighted, or one study opened in the single-study popup.
RecordTable {
    id: studiesTable

    property var singleStudyComponent: null

    model: studyFilter
    columnRoles: ["patient_fullname", "patient_id_ovt", "study_creation_date", "study_modification_date",
                  "study_id_ovt", "study_id"]
    columnTitles: [qsTr("Patient Name"), qsTr("Patient ID"), qsTr("Created on"), qsTr("Last modified on"),
                   qsTr("Study ID")]
    defaultSortColumn: 2
    defaultSortOrder: Qt.DescendingOrder
    tableName: qsTr("STUDIES TABLE")
    // The dates (stored as UTC texts) in the locale's short date and time.
    cellText: function(column, fields) {
        const value = fields[columnRoles[column]]
        if ((column !== 2 && column !== 3) || !value)
            return fieldText(value)
        const date = value instanceof Date ? value : new Date(value)
        return isNaN(date.getTime()) ? fieldText(value) : date.toLocaleString(Qt.locale(), Locale.ShortFormat)
    }

    onSortBound: serveRequests()

    ListRowSearch {
        id: rowSearch
    }

    // Once, when the table is made: the flags are cleared whatever comes of them.
    function serveRequests() {
        if (highlightLast) {
            headerView.sortColumn = 3
            headerView.sortOrder = Qt.DescendingOrder
            table.selectRow(0)
            highlightLast = false
        }
        if (studyOpen) {
            const row = studyRow(studyToOpen)
            if (row >= 0) {
                table.selectRow(row)
                table.showRow(row)
                openStudy(row)
            }
            studyOpen = false
        }
    }

    // The row of the study in the list as the archive holds it now (the study was just saved), on
    // whatever page; -1 with a log line when the list does not hold it.
    function studyRow(studyId) {
        if (model.getSingleStudy(studyId).id < 0) {
            console.log("The study to open is not in the archive:", studyId)
            return -1
        }
        model.refresh()
        const row = rowSearch.rowOf(model, "study_id", studyId)
        if (row < 0)
            console.log("The study to open is not in the studies list:", studyId)
        return row
    }

    function openStudy(row) {
        const currentStudy = model.get(row)
        const plugin = pluginManager.getPlugin(currentStudy.plugin_uuid)
        if (!singleStudyComponent)
            singleStudyComponent = Qt.createComponent("SingleStudy.qml")
        if (singleStudyComponent.status !== Component.Ready) {
            console.log("single study popup error")
            return
        }
        const popup = singleStudyComponent.createObject(mainItem, {
            studies_model: model,
            study_idx: row,
            currentPlugin: plugin,
            currentStudyId: currentStudy.study_id,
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
}
