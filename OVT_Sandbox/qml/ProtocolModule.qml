import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The record editor of one examination protocol in the record popup: its name and description, stored
// as typed. A protocol linked to a study is kept.
Item {
    id: root

    property string moduleName: qsTr("Protocol")
    property Protocol protocol: Protocol {}
    readonly property Protocol item: protocol
    readonly property int id: protocol ? protocol.id : -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    readonly property bool erasable: relatedStudies === 0
    property var errorList: []
    property bool hasPassword: false
    property int vSpacing: 12
    property var focusGroups: [name, description]

    function load(targetID) {
        protocol.load(targetID)
        relatedStudies = protocol.countStudies()
        name.text = protocol.name
        description.text = protocol.description
    }

    // The archive gives a new protocol its id code when it is first stored.
    function newId() {
    }

    function validate() {
        errorList = []
        if (name.text === "") {
            const message = qsTr("Please enter the Protocol name").toUpperCase()
            errorList = [message]
            name.error_text = message
            name.errorFlag = true
        }
        return errorList.length === 0
    }

    function save() {
        protocol.name = name.text
        protocol.description = description.text
        if (!protocol.save()) {
            const message = moduleName + "module > " + "ERROR while saving protocol data"
            errorList = errorList.concat([message])
            console.log(message)
        }
        return errorList.length === 0
    }

    function clear() {
        protocol = protocolComponent.createObject(root)
        relatedStudies = -1
        name.text = ""
        description.text = ""
        clearFlags()
    }

    function clearFlags() {
        name.errorFlag = false
    }

    function remove() {
        return protocol.remove()
    }

    function openPasswordPopup() {
    }

    Component.onCompleted: modified = false

    Component {
        id: protocolComponent
        Protocol {}
    }

    Row {
        x: ovtGS.scLeftMargin
        y: ovtGS.scTopMargin
        width: parent.width - ovtGS.scLeftMargin - ovtGS.scRightMargin
        height: parent.height - ovtGS.scTopMargin - ovtGS.scBottomMargin
        spacing: 50

        Column {
            id: leftColumn
            width: (parent.width - parent.spacing) / 2
            height: parent.height
            spacing: root.vSpacing

            RecordTextField {
                id: name
                objectName: "name"
                width: parent.width
                label: qsTr("NAME")
                star: !isViewMode()
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            RecordTextField {
                id: description
                objectName: "description"
                width: parent.width
                label: qsTr("DESCRIPTION")
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }
        }

        Rectangle {
            objectName: "rightPanel"
            width: leftColumn.width
            height: parent.height
            color: "transparent"
            border.width: 1
            border.color: "#eee"
        }
    }
}
