import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import "presetNames.js" as PresetNames

// The entry of a new preset name in the preset popups: a framed field and its Save button. Only an
// acceptable name (presetNames.js) is submitted, by the button or by Enter in the field; the popup
// decides what a submitted name does.
Rectangle {
    id: box

    readonly property alias field: nameField
    readonly property alias saveButton: saveButton
    readonly property bool acceptable: PresetNames.isAcceptable(nameField.text)
    // The probe popup's look: a 40 px borderless button, shown only for an acceptable name; otherwise the
    // analysis views' square button with its border, enabled only for one.
    property bool probeLook: false

    signal submitted(string name)

    function submit() {
        if (acceptable)
            submitted(PresetNames.normalized(nameField.text))
    }

    // The field is emptied and lets go of the keyboard.
    function clear() {
        nameField.text = ""
        nameField.focus = false
    }

    height: 40
    color: "transparent"
    border.width: 1
    border.color: boxHover.hovered ? ovtGS.colorOn : "#333"

    HoverHandler {
        id: boxHover
    }

    TextField {
        id: nameField
        objectName: "nameField"
        x: 5
        width: parent.width - 5 - 40
        anchors.verticalCenter: parent.verticalCenter
        color: ovtGS.colorOn
        placeholderText: qsTr("new preset name...")
        placeholderTextColor: "#777"
        background: Rectangle {
            objectName: "nameFrame"
            color: "#444"
            border.width: nameKeys.outlineShown ? 3 : 1
            border.color: nameKeys.outlineShown ? ovtGS.focusOutlineColor : "#333"
        }

        FocusKeys {
            id: nameKeys
            target: nameField
        }

        // Tab and Backtab keep their usual meaning without keyboard navigation.
        Keys.onTabPressed: (event) => {
            if (nameKeys.navigationOn)
                nameKeys.nextGroup(event)
            else
                event.accepted = false
        }
        Keys.onBacktabPressed: (event) => {
            if (nameKeys.navigationOn)
                nameKeys.previousGroup(event)
            else
                event.accepted = false
        }
        onAccepted: box.submit()
    }

    ButtonSet02 {
        id: saveButton
        objectName: "savePresetButton"
        anchors.right: parent.right
        anchors.rightMargin: box.probeLook ? 0 : 4
        anchors.verticalCenter: parent.verticalCenter
        width: box.probeLook ? 40 : ovtGS.archiveTopButtonDim
        height: width
        radius: 0
        borderOn: !box.probeLook
        visible: !box.probeLook || box.acceptable
        enabled: box.acceptable
        imageSource: "qrc:/OVT_Common/images/save.png"
        tooltipText: qsTr("Save new preset")
        onClicked: box.submit()
    }

    // The probe look's icon margin, whenever the button's own table (which gives 5 for its size) has run.
    function applyProbeMargin() {
        if (probeLook && saveButton.margin !== 8)
            saveButton.margin = 8
    }

    Connections {
        target: saveButton
        function onMarginChanged() { box.applyProbeMargin() }
    }

    Component.onCompleted: applyProbeMargin()
}
