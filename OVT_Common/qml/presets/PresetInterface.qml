import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import OVTCommon.Dialogs
import OVTCommon.Text
import "presetNames.js" as PresetNames

// The preset popup of the analysis views: the presets of `study_modality`, one applied by a click on
// its row (the popup then closes), deleted after the owner's question, and a new one saved under a
// typed name. It reads and writes no preset itself: the owner hands in `presets`, with
// loadPresetbyName(name), savePresetByName(name) (false when the store refused the save) and
// updatePresetsList(), and holds the dialogs `presetOverwriteDialog` (its Yes calls savePreset here with
// its `newPresetName`) and `confirmPresetDeletion` in its scope.
Popup {
    id: root

    property var study_modality: undefined
    property var presets: undefined
    readonly property alias presetView: presetList
    property bool sectionPaddingVisible: false
    property int sectionPadding: sectionPaddingVisible ? ovtGS.popup_sectionPadding : 0
    property bool squareVisible: true
    property bool cornersVisible: false
    // Set by the owners; nothing is drawn with it.
    property color accentColor: "orange"
    readonly property var focusGroups: [presetList, nameBox.field, nameBox.saveButton, closeButton]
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
    anchors.centerIn: parent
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
        spacing: ovtGS.popup_vertical_padding

        RowLayout {
            Layout.fillWidth: true

            MultiLabel {
                index: 7
                text: qsTr("Select Preset")
            }

            Item {
                Layout.fillWidth: true
            }

            ButtonSet02 {
                id: closeButton
                objectName: "closeButton"
                Layout.preferredWidth: ovtGS.archiveTopButtonDim
                Layout.preferredHeight: ovtGS.archiveTopButtonDim
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: root.close()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 20

            PresetSection {
                objectName: "listSection"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: root.sectionPadding
                Layout.rightMargin: root.sectionPadding
                visible: presetList.count > 0
                title: qsTr("PRESET LIST")
                squareVisible: root.squareVisible
                cornersVisible: root.cornersVisible

                PresetList {
                    id: presetList
                    objectName: "presetView"
                    anchors.fill: parent
                    model: root.study_modality !== undefined ? presetManager.getModalityPresets(root.study_modality) : []
                    onApplyRequested: (name) => {
                        root.presets.loadPresetbyName(name)
                        root.close()
                    }
                    onDeleteRequested: (name) => {
                        confirmPresetDeletion.presetName = name
                        confirmPresetDeletion.open()
                    }
                }
            }

            PresetSection {
                objectName: "newSection"
                Layout.fillWidth: true
                Layout.preferredHeight: 65
                title: qsTr("NEW PRESET")
                squareVisible: root.squareVisible

                PresetNameBox {
                    id: nameBox
                    width: parent.width
                    onSubmitted: (name) => root.submit(name)
                }
            }

            // Keeps the new-preset section under the title while no preset is listed.
            Item {
                objectName: "emptyFiller"
                Layout.fillHeight: true
                visible: presetList.count === 0
            }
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
