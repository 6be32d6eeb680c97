import QtQuick
import "../dateUtils.js" as DateUtils

// The application and plug-in panel of the information popup: the plug-in's icon, name and colour, a
// second line given by the host, and the program's version and release date.
Rectangle {
    id: root

    property var plugin
    property string modalityInfo: ""
    property color accentColor: "white"
    property int messageMargin: 15

    width: 700
    height: row.height + 2 * messageMargin
    radius: 4
    color: plugin ? plugin.getPluginColor() : "transparent"
    border.width: 1
    border.color: accentColor

    Row {
        id: row
        x: root.messageMargin
        y: root.messageMargin
        width: parent.width - 2 * root.messageMargin
        spacing: 20

        Rectangle {
            objectName: "iconCircle"
            width: 60
            height: 60
            radius: 30
            color: "white"

            Image {
                objectName: "pluginIcon"
                anchors.centerIn: parent
                width: 40
                height: 40
                sourceSize: Qt.size(40, 40)
                source: root.plugin ? "image://plugins/" + root.plugin.getPluginUUID() : ""
            }
        }

        Column {
            id: names
            spacing: 5

            Text {
                objectName: "pluginName"
                text: root.plugin ? root.plugin.getPluginName() : ""
                font.pixelSize: 30
                color: "white"
            }

            Text {
                objectName: "modalityInfo"
                text: root.modalityInfo
                font.pixelSize: 20
                color: "white"
            }
        }

        Item {
            width: Math.max(0, row.width - 60 - names.width - versionText.width - 3 * row.spacing)
            height: 1
        }

        Text {
            id: versionText
            objectName: "versionText"
            text: qsTr("Orvanta\n") + qsTr("Version") + " " + settingsManager.softwareVersion + "\n"
                  + qsTr("Released on") + " " + DateUtils.toLongDate(settingsManager.softwareReleaseDate) + "\n"
            font.pixelSize: 13
            color: "white"
        }
    }
}
