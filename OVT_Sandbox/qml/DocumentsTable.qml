import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// Analysis documents of a document list (`documentFilter`, or `documentSingleStudyFilter` in the study
// view with `singleStudyView`), with their tags as chips. A row selected alone grows to show the
// document's stored preview and picture. For the row selected last the table holds the document's id,
// its study loaded with its plug-in and, once loaded, the document; the action bar and the review work
// on these. Its host gives `multiSelectionEnabled_documents` and `viewEntity`, the parent of the study
// objects it makes.
SelectionTable {
    id: root

    property bool singleStudyView: false
    property alias currentDocumentID: tableEntities.currentDocumentID
    property alias currentDocument: tableEntities.currentDocument
    property alias currentStudy: tableEntities.currentStudy
    property alias currentPlugin: tableEntities.currentPlugin
    property alias header: root.horizontalHeader
    property alias documentPreview: documentPreview
    property color rowExpandedColor: ovtGS.table_RowExpandedColor

    // The row that shows its preview, and what it shows.
    property int expandedRow: -1
    property string previewText: ""
    property var previewPicture: null

    signal selectedRowChanged(real row)
    signal doubleClicked()
    signal documentLoaded(var doc)

    columnRoles: [" ", "doc_patient_fullname", "doc_patient_id_ovt", "document_type", "study_type", "all_tags",
                  "doc_creation_date", "doc_creator_fullname", "doc_modification_date", "doc_modifier_fullname",
                  "document_id_ovt", "study_id_ovt"]
    columnTitles: ["", qsTr("Patient Name"), qsTr("Patient ID"), qsTr("Document Type"), qsTr("Study Type"), qsTr("Tags"),
                   qsTr("Created on"), qsTr("Created by"), qsTr("Last Modified on"), qsTr("Last Modified by"),
                   qsTr("Document ID"), qsTr("Study ID")]
    storedWidths: [100, singleStudyView ? 0 : 160, singleStudyView ? 0 : 160, 130, 160, 450, 160, 160, 160, 160, 160,
                   singleStudyView ? 0 : 160]
    tableName: qsTr("DOCUMENTS TABLE")
    headerClearEndsMode: true
    chipsTop: 10
    multiSelection: multiSelectionEnabled_documents
    onMultiSelectionRequested: (on) => multiSelectionEnabled_documents = on
    onRowOpened: doubleClicked()
    onSelectionActed: updateExpansion()
    onDocumentLoaded: (doc) => currentDocument = doc
    table: tableEntities

    rowHeightOf: function(row) {
        return row === expandedRow ? 120 : rowHeight
    }
    bandHeight: ovtGS.table_RowHeight

    // The study and plug-in of the row come before the row is selected.
    beforeSelect: function(row) {
        selectedRowChanged(row)
        const fields = model.get(row)
        currentDocumentID = fields.document_id
        const found = getStudyAndPlugin(fields.sd_studyID)
        currentStudy = found ? found[0] : null
        currentPlugin = found ? found[1] : null
    }

    // Each entry is the tag's id, "#" and its name; negative ids are the system tags.
    chipsOf: function(fields) {
        const tags = fieldText(fields.all_tags)
        if (tags === "")
            return []
        return tags.split(",").map(entry => {
            const mark = entry.indexOf("#")
            const id = parseInt(mark >= 0 ? entry.substring(0, mark) : entry)
            return { text: mark >= 0 ? entry.substring(mark + 1) : entry,
                     style: id < 0 ? ovtGS.tagSystemFlagStyle : ovtGS.tagCustomFlagStyle }
        })
    }

    cellText: function(column, fields) {
        const value = fields[columnRoles[column]]
        switch (column) {
        case 3:
        case 4:
            return value ? stringsManager.getFriendlyName(value) : ""
        case 6:
        case 8:
            return dateText(value)
        default:
            return fieldText(value)
        }
    }

    // The preview of the expanded row, over columns 1 to 4, in the cell of column 4.
    cellExtraColumn: 4
    cellExtra: Component {
        Item {
            id: preview
            readonly property Item cell: parent ? parent.cell : null
            readonly property real reach: cell ? root.table.widths[1] + root.table.widths[2] + root.table.widths[3] : 0
            visible: cell !== null && cell.column === 4 && cell.row === root.expandedRow
            objectName: "previewArea"
            x: -reach
            y: 40
            width: cell ? reach + root.table.widths[4] : 0
            height: 80

            Rectangle {
                anchors.fill: parent
                anchors.margins: 5
                color: "transparent"
                border.width: 1
                border.color: "white"

                Row {
                    anchors.fill: parent
                    anchors.margins: 5
                    spacing: 5

                    ImageDataItem {
                        objectName: "previewPicture"
                        width: 75
                        height: 75
                        image: root.previewPicture !== null && root.previewPicture !== undefined
                               ? root.previewPicture : undefined
                    }

                    Text {
                        objectName: "previewText"
                        width: parent.width - 80
                        height: parent.height
                        clip: true
                        textFormat: Text.RichText
                        text: root.previewText
                        font.pixelSize: ovtGS.table_TextPixelSize
                        color: preview.cell && preview.cell.selected ? ovtGS.table_TextColorSelected
                                                                     : ovtGS.table_TextColor
                    }
                }
            }
        }
    }

    Component.onCompleted: setSortBindings()

    SelectionTableView {
        id: tableEntities
        owner: root

        // What the table keeps of the row selected last.
        property var currentDocumentID
        property var currentDocument: null
        property var currentStudy: null
        property var currentPlugin: null

        // The rows change while the view lays itself out: the expansion follows after that.
        onRowsChanged: Qt.callLater(root.updateExpansion)

        function currentDocumentDefined() {
            return currentDocument !== undefined && currentDocument !== null
        }

        function currentDocumentLoaded() {
            return currentDocumentDefined() && currentDocument.id === currentDocumentID
        }

        // The stored preview first; without one the document's own, stored for the next time.
        function getPreview() {
            let preview = docPreviewsFilter.getPreview(currentDocumentID)
            if (preview === "") {
                root.loadCurrentDocument()
                if (currentDocumentDefined()) {
                    preview = currentDocument.getPreview()
                    if (preview !== "")
                        docPreviewsFilter.addPreview(currentDocumentID, preview)
                }
            }
            return preview
        }
    }

    Component {
        id: studyComponent
        StudyEntity {}
    }

    // Placed by the duplicate's highlight; draws nothing.
    Item {
        id: documentPreview
        objectName: "documentPreview"
        visible: false
    }

    // Behind the rows: the background of the taller part of the expanded row.
    Rectangle {
        parent: root.behindRows
        width: parent.width
        height: Math.min(parent.height, root.table.contentHeight)
        color: root.rowExpandedColor
    }

    // A single selected row grows; the row it was returns to its height.
    function updateExpansion() {
        const single = selectionCount === 1 ? table.selectedRow() : -1
        if (single === expandedRow)
            return
        expandedRow = single
        if (single >= 0) {
            previewText = previewOf(model.get(single).document_id)
            previewPicture = previewText !== "" && table.currentDocumentLoaded()
                             && currentDocumentID === model.get(single).document_id ? currentDocument.picture : null
            selectedRowChanged(single)
        }
        table.relayout()
    }

    // The stored preview; the current document's own computed and stored when it has none.
    function previewOf(docId) {
        const stored = docPreviewsFilter.getPreview(docId)
        if (stored !== "" || docId !== currentDocumentID)
            return stored
        return table.getPreview()
    }

    function selectDocument(doc_id) {
        table.selectionModel.clear()
        recount()
        const n = rowCount()
        for (let i = 0; i < n; ++i) {
            if (model.get(i).document_id === doc_id) {
                currentRow = i
                table.selectRow(i, true)
                table.relayout()
                return
            }
        }
        updateExpansion()
    }

    // A new study object, loaded as the program loads one, and its plug-in; null when either fails.
    function getStudyAndPlugin(studyId) {
        const fields = studyFilter.getSingleStudy(studyId)
        const plugin = pluginManager.getPlugin(fields.plugin_uuid)
        const study = studyComponent.createObject(viewEntity)
        if (!plugin || !study || !study.loadWithFactory(plugin, studyId)) {
            console.log("An error occurred loading the study.")
            if (study)
                study.destroy()
            return null
        }
        return [study, plugin]
    }

    function loadCurrentDocument(async) {
        const doc = currentStudy ? currentStudy.getDocumentFromId(currentDocumentID) : null
        if (!doc) {
            currentDocument = null
            return
        }
        if (async) {
            const done = (loaded) => {
                doc.documentLoaded.disconnect(done)
                root.documentLoaded(loaded)
            }
            doc.documentLoaded.connect(done)
            doc.loadStudyDocumentAsync(doc.id)
        } else {
            doc.load(doc.id)
            currentDocument = doc
        }
    }

    function getSelectedDocumentsAndStudiesIds() {
        console.log("selected documents:")
        const result = {}
        for (const index of table.selectionModel.selectedRows(0)) {
            const fields = model.get(index.row)
            console.log("document = " + fields.document_id)
            const key = fields.sd_studyID
            if (!result[key])
                result[key] = []
            result[key].push(fields.document_id)
        }
        return result
    }
}
