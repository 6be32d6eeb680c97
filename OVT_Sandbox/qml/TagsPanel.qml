import QtQuick
import OVTCommon 1.0

// The tags tab of the archive screen: for now the tags table over the page, its list read
// again whenever the tab is shown; the search, the record popup and the add button come with the
// record panels.
Item {
    id: tagsPanel
    objectName: "tagsPanel"

    property var focusGroups: [tableEntities.table]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    TagsTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
