import QtQuick
import OVTCommon 1.0

// The Studies tab of the archive screen: for now the studies table over the page; the documents, the
// filters, the import and the export come with the study views.
Item {
    id: studiesPanel
    objectName: "studiesPanel"

    property var focusGroups: [tableEntities_studies.table]
    // The multi-selection modes of its tables.
    property bool multiSelectionEnabled_studies: false
    property bool multiSelectionEnabled_documents: false

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    // The parent of the study objects the tables make; never shown.
    Item {
        id: viewEntity
        visible: false
    }

    // The list is read and the archive screen's requests served once the panel has set it up.
    Component.onCompleted: tableEntities_studies.serveRequests()

    StudiesTable {
        id: tableEntities_studies
        objectName: "tableEntities_studies"
        requestsByHost: true
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
