import QtQuick
import OVTCommon 1.0

// The Studies tab of the archive screen: for now the studies table over the page; the documents, the
// filters, the import and the export come with the study views.
Item {
    id: studiesPanel
    objectName: "studiesPanel"

    property var focusGroups: [tableEntities_studies.table]

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    StudiesTable {
        id: tableEntities_studies
        objectName: "tableEntities_studies"
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
