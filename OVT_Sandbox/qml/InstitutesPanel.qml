import QtQuick
import OVTCommon 1.0

// The institutes tab of the archive screen: for now the institutes table over the page, its list read
// again whenever the tab is shown; the search, the record popup and the add button come with the
// record panels.
Item {
    id: institutesPanel
    objectName: "institutesPanel"

    property var focusGroups: [tableEntities.table]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    InstitutesTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
