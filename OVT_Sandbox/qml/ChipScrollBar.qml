import QtQuick
import QtQuick.Controls

// The horizontal scroll bar of a row of filter chips, shown only while the chips are wider than the
// view that holds them (`overflowing`).
ScrollBar {
    property bool overflowing: false

    objectName: "chipScrollBar"
    height: 6
    policy: overflowing ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    background: Rectangle {
        radius: 10
        color: "#33ffffff"
    }
    contentItem: Rectangle {
        implicitHeight: 6
        radius: 10
        color: "#888"
    }
}
