import QtQuick
import QtQml.Models
import OVTCommon.Dialogs

// The document operations of the views that list a study's documents: duplicate, delete, and select a
// fresh duplicate in a documents table. It keeps nothing between calls; a failed duplication or
// deletion opens `errorGeneric`. Each operation tells whether it went through, so that a view does not
// carry on as if a refused deletion had removed the document.
Item {
    id: root

    property alias errorGeneric: errorGeneric

    width: 0
    height: 0

    function duplicateDoc(study, docId) {
        const plugin = pluginManager.getPlugin(study.plugin_uuid)
        if (study.duplicateDoc(plugin, docId))
            return true
        errorGeneric.text = qsTr("The document could not be duplicated.")
        errorGeneric.open()
        return false
    }

    // A deletion the archive refuses puts the document back, at the end of the study's list. An id
    // that names no document of the study deletes nothing and writes nothing.
    function deleteDoc(study, docId) {
        const doc = study.getDocumentFromId(docId)
        if (!doc) {
            console.log("DocumentUtils: no document", docId, "in the study")
            return false
        }
        study.removeDocument(doc)
        if (study.save())
            return true
        study.addDocument(doc)
        errorGeneric.text = qsTr("The document could not be deleted.")
        errorGeneric.open()
        return false
    }

    function highlightDuplicated(tableDocuments, last) {
        tableDocuments.selectionModel.clear()
        if (last) {
            const n = tableDocuments.model.rowCount()
            tableDocuments.selectionModel.select(tableDocuments.model.index(n - 1, 0),
                                                 ItemSelectionModel.Select | ItemSelectionModel.Rows)
            tableDocuments.currentRow = n - 1
            tableDocuments.documentPreview.y = n * ovtGS.table_RowHeight
        } else {
            tableDocuments.header.sortColumn = 6
            tableDocuments.header.sortOrder = Qt.DescendingOrder
            tableDocuments.selectionModel.select(tableDocuments.model.index(0, 0),
                                                 ItemSelectionModel.Select | ItemSelectionModel.Rows)
            tableDocuments.currentRow = 0
            tableDocuments.documentPreview.y = 40
        }
    }

    OVTDialog {
        id: errorGeneric
        objectName: "errorGeneric"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Document operation failed")
    }
}
