import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The frame of a built-in settings section: the title with the settings icon, the groups, and the
// restore button at the bottom, which asks before the defaults come back.
Item {
    id: root

    property string title: ""
    default property alias groups: groupColumn.data
    readonly property alias restoreButton: restore

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 50
        spacing: 30

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 24
                color: settingsPanel.optionTextColor
            }

            Image {
                Layout.preferredWidth: 50
                Layout.preferredHeight: 50
                sourceSize: Qt.size(100, 100)
                source: "qrc:/OVT_Common/images/settings-64.png"
            }
        }

        ColumnLayout {
            id: groupColumn
            Layout.fillWidth: true
            spacing: 30
        }

        Item {
            Layout.fillHeight: true
        }

        ButtonSet02_archive {
            id: restore
            objectName: "restoreButton"
            width: 40
            height: 40
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            imageSource: "qrc:/OVT_Common/images/restore.png"
            tooltipText: qsTr("Restore default settings")
            onClicked: confirmDeleteDialog.open()
        }
    }
}
