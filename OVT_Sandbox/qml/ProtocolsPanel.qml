import QtQuick
import OVTCommon 1.0

// The protocols tab of the archive screen: for now the protocols table over the page, its list read
// again whenever the tab is shown; the search, the record popup and the add button come with the
// record panels.
Item {
    id: protocolsPanel
    objectName: "protocolsPanel"

    property var focusGroups: [tableEntities.table]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    ProtocolsTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
