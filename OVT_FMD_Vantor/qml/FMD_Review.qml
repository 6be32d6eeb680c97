import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0

// The review of one stored FMD or vasodilation document.
Rectangle {
    id: root
    objectName: "fmdReview"

    property string analysisMode
    color: "#0d0d0d"

    FMD_Review_Charts {
        id: chartsColumn
        objectName: "chartsColumn"
        review: root
    }
}
