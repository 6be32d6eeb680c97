import QtQuick
import QtQuick.Controls

// A developer's test view as the dashboard opens it: a modal popup that counts its openings and keeps
// what was done in it.
Popup {
    property int openings: 0
    property string note: ""

    objectName: "testViewStandIn"
    parent: Overlay.overlay
    width: 300
    height: 200
    modal: true
    onAboutToShow: ++openings
}
