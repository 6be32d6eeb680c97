import QtQuick
import OVTCommon 1.0

// The operators tab of the archive screen: for now the operators table over the page, its list read
// again whenever the tab is shown; the search, the record popup and the add button come with the
// record panels.
Item {
    id: operatorsPanel
    objectName: "operatorsPanel"

    property var focusGroups: [tableEntities.table]

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    OperatorsTable {
        id: tableEntities
        objectName: "tableEntities"
        anchors.fill: parent
        anchors.margins: windowPadding
    }
}
