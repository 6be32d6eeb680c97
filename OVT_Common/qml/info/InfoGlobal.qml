import QtQuick
import QtQuick.Controls

// The information popup of the analysis and review views: the application and plug-in, the study and
// its patient and, when a document is given, the document. It only shows; Escape or a press outside
// closes it. The second line of the plug-in panel is `title` as the host view's scope names it.
Popup {
    id: root

    property var plugin
    property var study
    property var document

    modal: true
    focus: true
    padding: 0
    width: 700
    height: column.height
    anchors.centerIn: parent

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        color: "black"
        radius: 4
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        InfoApp {
            objectName: "infoApp"
            plugin: root.plugin
            modalityInfo: title
        }

        InfoStudy {
            objectName: "infoStudy"
            study: root.study
        }

        Loader {
            objectName: "documentLoader"
            active: root.document !== undefined && root.document !== null
            sourceComponent: InfoDocument {
                objectName: "infoDocument"
                document: root.document
            }
        }
    }
}
