import QtQuick
import QtQuick.Controls

// The study creation popup as the dashboard uses it: made with the plug-in, shown with open(), modal.
Popup {
    property var plugin: null
    property bool newStudy: true

    objectName: "studyCreationStandIn"
    width: 920
    height: 600
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
}
