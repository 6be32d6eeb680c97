import QtQuick
import OVTCommon 1.0

// A record editor that does what the test tells it and notes every call of the record popup, with the
// popup's mode, title and state and its own flags at that moment.
Item {
    property string moduleName: "Thing"
    property QtObject item: QtObject {
        objectName: "thingRecord"
    }
    property int id: -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    property bool erasable: false
    property var errorList: []
    property bool hasPassword: false
    property var focusGroups: [field]

    // What the test sets: the answers of validate(), save() and remove(), and the id a save gives.
    property bool validates: true
    property bool saves: true
    property bool removes: true
    property int savedId: 7
    property var popup: null
    property var calls: []
    readonly property alias field: field

    function note(what) {
        calls.push(what + " mode=" + popup.mode + " title=" + popup.title + " modified=" + modified
                   + " enabled=" + fieldEnabled + " open=" + popup.visible)
    }

    onModifiedChanged: calls.push("modified=" + modified)
    onFieldEnabledChanged: calls.push("fieldEnabled=" + fieldEnabled)

    // Like a real editor, filling the fields marks it modified.
    function load(targetID) {
        note("load " + targetID)
        id = targetID
        modified = true
    }

    function newId() {
        note("newId")
        modified = true
    }

    function validate() {
        note("validate")
        errorList = validates ? [] : ["THING IS WRONG"]
        return validates
    }

    function save() {
        note("save")
        if (!saves) {
            errorList = ["Thing module > ERROR while saving"]
            return false
        }
        id = savedId
        return true
    }

    function clear() {
        note("clear")
        id = -1
        modified = true
    }

    function clearFlags() {
        note("clearFlags")
    }

    function remove() {
        note("remove")
        if (!removes) {
            errorList = ["Thing ERROR while removing"]
            return false
        }
        id = -1
        return true
    }

    function openPasswordPopup() {
        note("openPasswordPopup")
    }

    TextFieldCustom {
        id: field
        objectName: "thingField"
        x: 50
        y: 20
        width: 300
        label: "THING"
        enabled: fieldEnabled
    }
}
