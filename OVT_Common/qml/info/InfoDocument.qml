import QtQuick
import "../dateUtils.js" as DateUtils
import "../infoPanel.js" as InfoPanel

// The document panel of the information popup: its id (a click copies it), its creation and last
// modification with their operators; "---" where there is nothing to show.
InfoPanelFrame {
    id: root

    property var document
    readonly property bool created: document ? DateUtils.isValidDate(document.creation_date) : false
    readonly property bool modified: document ? DateUtils.isValidDate(document.modification_date) : false

    titleText: qsTr("Document")

    InfoRow {
        label: qsTr("Document ID:")
        copyable: root.created
        value: root.created ? root.document.getIdDate() : InfoPanel.none
        valueName: "documentId"
    }

    InfoRow {
        label: qsTr("Created on:")
        value: root.created ? InfoPanel.dateAndTime(root.document.creation_date) : InfoPanel.none
        valueName: "documentCreated"
        byLabel: qsTr(" by:")
        byName: root.document ? InfoPanel.userName(root.document.creator) : ""
    }

    InfoRow {
        label: qsTr("Last modified on :")
        value: root.modified ? InfoPanel.dateAndTime(root.document.modification_date) : InfoPanel.none
        valueName: "documentModified"
        byLabel: qsTr(" by:")
        byName: root.document ? InfoPanel.userName(root.document.lastModifier) : ""
    }
}
