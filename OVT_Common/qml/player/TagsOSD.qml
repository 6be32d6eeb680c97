import QtQuick
import OVTCommon.Controls

// The tags of the document in hand as chips over a view, in a column or a row, for reading only. The
// host gives it the tags popup's choice each time the popup signals a change (`model = selectedTags`).
Rectangle {
    id: root

    property var model: []
    // What is shown: rebuilt from `model` at each assignment, so a later change of `tagLimit` or of the
    // given list alone shows nothing new.
    property var listModel: []
    property int numTag: model ? model.length : 0
    property bool tagLimit: false
    property bool verticalMode: true
    property int myHeight: Math.max(40, numTag * 25 - 5 + 20)
    // Accepted from the hosts; the chips keep the width limit of their style.
    property int tagMaxWidth: tagsList.width

    readonly property int limitedCount: 4

    function rebuild() {
        const tags = model ? model : []
        if (tagLimit && tags.length > limitedCount) {
            const shown = []
            for (let i = 0; i < limitedCount; ++i)
                shown.push(tags[i])
            shown.push({ name: "...", id: "" })
            listModel = shown
        } else {
            listModel = tags
        }
    }

    onModelChanged: rebuild()

    x: 0
    y: 100
    width: verticalMode ? 150 : (parent ? parent.width : 0)
    height: verticalMode ? myHeight : 50
    color: "transparent"

    ListView {
        id: tagsList
        objectName: "tagsList"
        anchors.fill: parent
        anchors.margins: 10
        orientation: root.verticalMode ? ListView.Vertical : ListView.Horizontal
        spacing: 5
        snapMode: ListView.SnapToItem
        // Only shows: the chips neither react to the mouse nor take the focus.
        enabled: false
        model: root.listModel

        delegate: Flag {
            text: modelData.name
            style: Number(modelData.id) < 0 ? ovtGS.tagSystemFlagStyle : ovtGS.tagCustomFlagStyle
        }
    }
}
