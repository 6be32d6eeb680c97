import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import OVTCommon.Dialogs
import "presetNames.js" as PresetNames

// The preset popup of the live probe panel: the probe's default preset, the presets of `modality` (the
// probe model and the plug-in's study extension), one applied by a click on its row while the popup
// stays open, deleted after the owner's question, and a new one saved under a typed name. The rows
// named `currentPreset` (the owner's preset in force) are marked. It reads and writes no preset
// itself: the owner hands in `presets`, with loadPresetbyName(modality, name), savePresetByName(name)
// (false when the store refused the save), updatePresetsList() and useDifferentDefaultPreset(), and
// holds the dialogs `presetOverwriteDialog` (its Yes calls savePreset here with its `newPresetName`) and
// `confirmPresetDeletion` in its scope.
Popup {
    id: root

    property var modality: undefined
    property var presets: undefined
    property string currentPreset: ""
    readonly property alias presetView: presetList
    property bool sectionPaddingVisible: false
    property int sectionPadding: sectionPaddingVisible ? ovtGS.popup_sectionPadding : 0
    property bool squareVisible: true
    property bool cornersVisible: false
    // Set by the owner; nothing is drawn with it.
    property color accentColor: "orange"
    readonly property var focusGroups: [defaultRow, presetList, nameBox.field, nameBox.saveButton]
    property bool groupsPushed: false

    // Saves under `name` and updates the list; a save the store refused is told, never shown as stored.
    function savePreset(name) {
        const saved = presets.savePresetByName(name) !== false
        presets.updatePresetsList()
        if (!saved) {
            presetNotSavedDialog.text = qsTr("The preset \"%1\" could not be saved.").arg(name)
            presetNotSavedDialog.open()
        }
        return saved
    }

    function submit(name) {
        if (PresetNames.isListed(presetList.model, name)) {
            console.debug("preset already present, overwrite?")
            presetOverwriteDialog.newPresetName = name
            presetOverwriteDialog.open()
            nameBox.clear()
            return
        }
        // A refused name stays in the field, to be mended.
        if (savePreset(name))
            nameBox.clear()
    }

    // The default preset in force is not loaded again; a model without one offers another's.
    function chooseDefault() {
        if (currentPreset === "default")
            return
        if (modality !== undefined && presetManager.isPresetPresent(modality, "default"))
            presets.loadPresetbyName(modality, "default")
        else
            presets.useDifferentDefaultPreset()
    }

    onVisibleChanged: {
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            groupsPushed = false
            focusManager.popGroups()
        }
    }
    onClosed: nameBox.clear()

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    width: 440
    height: parent ? parent.height - ovtGS.popup_window_vertical_padding : 0
    modal: true
    focus: true
    padding: 0

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        objectName: "presetBackground"
        color: "#000"
        border.color: ovtGS.colorOn
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: ovtGS.popup_margins
        spacing: 20

        PresetSection {
            objectName: "newSection"
            Layout.fillWidth: true
            Layout.preferredHeight: 65
            title: qsTr("NEW PRESET")
            squareVisible: root.squareVisible

            PresetNameBox {
                id: nameBox
                width: parent.width
                probeLook: true
                onSubmitted: (name) => root.submit(name)
            }
        }

        PresetSection {
            objectName: "defaultSection"
            Layout.fillWidth: true
            Layout.preferredHeight: 65
            Layout.leftMargin: root.sectionPadding
            Layout.rightMargin: root.sectionPadding
            title: qsTr("DEFAULT PRESET")
            squareVisible: root.squareVisible
            cornersVisible: root.cornersVisible

            CustomListElement {
                id: defaultRow
                objectName: "defaultRow"
                myWidth: parent.width
                text: "default"
                defaultButton: 1
                b1Color: ovtGS.colorOn
                b2Visible: false
                selected: root.currentPreset === "default"
                onB1Clicked: root.chooseDefault()
            }
        }

        PresetSection {
            objectName: "listSection"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: root.sectionPadding
            Layout.rightMargin: root.sectionPadding
            visible: presetList.count > 0
            title: qsTr("PROBE PRESET LIST")
            squareVisible: root.squareVisible
            cornersVisible: root.cornersVisible

            PresetList {
                id: presetList
                objectName: "presetView"
                anchors.fill: parent
                selectedName: root.currentPreset
                model: root.modality !== undefined ? presetManager.getModalityPresets(root.modality) : []
                onApplyRequested: (name) => root.presets.loadPresetbyName(root.modality, name)
                onDeleteRequested: (name) => {
                    confirmPresetDeletion.presetName = name
                    confirmPresetDeletion.open()
                }
            }
        }

        // Takes the list's place while no preset is listed.
        Item {
            objectName: "emptyFiller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: presetList.count === 0
        }
    }

    OVTDialog {
        id: presetNotSavedDialog
        objectName: "presetNotSavedDialog"
        parent: root.parent
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes
        title: qsTr("Preset not saved")
    }
}
