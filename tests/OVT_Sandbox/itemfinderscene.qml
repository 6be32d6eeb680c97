// A window with what roads meet: a name in two places, a hidden and a transparent part, a popup whose
// content shows in the overlay, and properties of several kinds (tst_itemfinder).
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 400
    height: 300
    visible: true

    property var view: popup
    property var names: ["a", "b"]
    property color tint: "#ff0000"
    property url link: "file:///x/y.mp4"
    property int count: 3
    property real ratio: 0.5
    property var nothing: null

    Item {
        objectName: "login"
        anchors.fill: parent
        TextField { objectName: "passwordInput"; text: "first" }
        Item { objectName: "hidden"; visible: false; Rectangle { objectName: "inner"; width: 5; height: 5 } }
        Item { objectName: "faded"; opacity: 0; Rectangle { objectName: "inFaded"; width: 5; height: 5 } }
        Image { objectName: "picture" }
    }
    Item {
        objectName: "reset"
        TextField { objectName: "passwordInput"; text: "second"; visible: false }
    }
    Popup {
        id: popup
        objectName: "quitDialog"
        contentItem: Item {
            implicitWidth: 100
            implicitHeight: 50
            Button { objectName: "okButton"; text: "Yes" }
        }
    }
    Timer { objectName: "ticker" }
}
