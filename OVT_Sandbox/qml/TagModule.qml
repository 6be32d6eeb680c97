import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0

// The record editor of one document tag in the record popup: its name and description, stored
// as typed. A tag carried by a document is kept.
Item {
    id: root

    property string moduleName: qsTr("Tag")
    property Tag tag: Tag {}
    readonly property Tag item: tag
    readonly property int id: tag ? tag.id : -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    readonly property bool erasable: relatedDocuments === 0
    property var errorList: []
    property bool hasPassword: false
    property int vSpacing: 12
    property var focusGroups: [name, description]

    function load(targetID) {
        tag.load(targetID)
        relatedDocuments = tag.countDocuments()
        name.text = tag.name
        description.text = tag.description
    }

    // The archive gives a new tag its id code when it is first stored.
    function newId() {
    }

    function validate() {
        errorList = []
        if (name.text === "") {
            const message = qsTr("Please enter the Tag name").toUpperCase()
            errorList = [message]
            name.error_text = message
            name.errorFlag = true
        }
        return errorList.length === 0
    }

    function save() {
        tag.name = name.text
        tag.description = description.text
        if (!tag.save()) {
            const message = moduleName + "module > " + "ERROR while saving tag data"
            errorList = errorList.concat([message])
            console.log(message)
        }
        return errorList.length === 0
    }

    function clear() {
        tag = tagComponent.createObject(root)
        relatedDocuments = -1
        name.text = ""
        description.text = ""
        clearFlags()
    }

    function clearFlags() {
        name.errorFlag = false
    }

    function remove() {
        return tag.remove()
    }

    function openPasswordPopup() {
    }

    Component.onCompleted: modified = false

    Component {
        id: tagComponent
        Tag {}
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
