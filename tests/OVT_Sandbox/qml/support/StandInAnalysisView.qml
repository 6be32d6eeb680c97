import QtQuick

// An analysis view as the main window's quit question reads it: whether its analysis or live
// recording runs, and whether it holds results not yet saved.
Item {
    property bool dataCollecting: false
    property bool dataVoid: true
    property bool dataSaved: false
    property bool isOnlineSource: false
}
