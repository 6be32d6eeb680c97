import QtQuick
import OVTCommon 1.0

// The charts column of the FMD review.
Item {
    // The review view (FMD_Review) whose state the charts show and edit.
    property var review
    // What the review reaches of the column: the cuttable chart and the column's focus groups.
    readonly property alias meanDiameterGraph: meanDiameterGraph
    readonly property var focusGroups: []

    EditableGraphItem {
        id: meanDiameterGraph
        objectName: "meanDiameterGraph"
        anchors.fill: parent
        values: review ? review.meanDiameterData : null
        editingEnabled: review ? review.editAction : false
    }
}
