import QtQuick
import OVTCommon.Dialogs
import OVTCommon.Presets
import "probePresets.js" as ProbePresets

// The probe presets of a live probe panel, `panel`: the presets of its probe model and plug-in, saved,
// loaded and deleted in the program's preset store, the built-in default presets of the reference
// models, the preset popup and the questions it asks. The probe, the plug-in and the kind are read
// from the panel when they are needed (the plug-in tells no change); the popup and the dialogs are
// centred in the panel.
QtObject {
    id: presetsObject

    property Item panel: null
    readonly property alias popup: presetPopup

    // A preset reached the probe: the control pages read it again.
    signal presetApplied()

    function savePresetByName(presetName) {
        const modality = presetKey()
        console.debug("probe panel : savePresetByName", modality, presetName, panel.isClarius)
        if (modality === "") {
            console.log("probe panel : without a plug-in or a preset store no preset is saved")
            return false
        }
        const preset = ProbePresets.build(panel.probeManager, probeKind(), modality, presetName)
        if (!presetManager.savePreset(preset, presetName, "PROBES")) {
            console.log("probe panel : the preset", presetName, "of", modality, "was not saved")
            return false
        }
        presetPopup.currentPreset = presetName
        presetManager.updateLastUsedPreset(modality, presetName)
        return true
    }

    function createDefaultPreset(model) {
        const probeModel = model ? model : panel.probeManager.getProbeModel()
        const modality = ProbePresets.modalityKey(probeModel, panel.plugin.getPluginStudyExtension())
        if (presetManager.isPresetPresent(modality, "default")
                || panel.availableProbeModels.indexOf(probeModel) < 0)
            return
        console.debug("probe panel : createDefaultPreset", modality)
        const preset = ProbePresets.defaultPreset(probeModel, modality, panel.probeManager.getNumTgcPoints())
        if (!presetManager.savePreset(preset, "default", "PROBES"))
            console.log("probe panel : the default preset of", modality, "was not saved")
        presetManager.refresh()
    }

    function useDifferentDefaultPreset() {
        if (!keepsPresets())
            return
        const index = panel.isClarius ? 0 : (panel.isTelemed ? 1 : (panel.isInterson ? 2 : -1))
        if (index !== -1) {
            const reference = panel.availableProbeModels[index]
            const modality = ProbePresets.modalityKey(reference, panel.plugin.getPluginStudyExtension())
            if (!presetManager.isPresetPresent(modality, "default"))
                createDefaultPreset(reference)
            defaultPresetNotPresent.availableModel = reference
        }
        if (defaultPresetNotPresent.askAgain)
            defaultPresetNotPresent.offer()
        else
            defaultPresetNotPresent.useAvailableModel()
    }

    function loadPresetbyName(modality, presetName) {
        if (!keepsPresets())
            return
        const preset = presetManager.getModalityPreset(modality, presetName)
        ProbePresets.apply(panel.probeManager, preset)
        presetPopup.currentPreset = presetName
        presetApplied()
        presetManager.updateLastUsedPreset(modality, presetName)
    }

    function loadInitPreset() {
        if (!keepsPresets()) {
            console.debug("probe panel : without a plug-in or a preset store no preset is loaded")
            return
        }
        const modality = presetKey()
        presetPopup.modality = modality
        createDefaultPreset("")
        const preset = presetManager.getLastUsedPreset(modality)
        if (preset !== "" && presetManager.isPresetPresent(modality, preset))
            loadPresetbyName(modality, preset)
        else
            Qt.callLater(presetsObject.loadDefaultPreset)
    }

    function loadDefaultPreset() {
        const modality = presetKey()
        if (modality === "")
            return
        if (presetManager.isPresetPresent(modality, "default"))
            loadPresetbyName(modality, "default")
        else
            useDifferentDefaultPreset()
    }

    function updatePresetsList() {
        if (!keepsPresets())
            return
        presetManager.refresh()
        presetPopup.presetView.model = presetManager.getModalityPresets(presetKey())
        presetPopup.presetView.update()
    }

    function probeKind() {
        return ProbePresets.kindOf(panel.isClarius, panel.isTelemed, panel.isInterson)
    }

    // Presets need the plug-in's study extension and the program's preset store; a view made without
    // either (the probe test view has no plug-in) keeps none.
    function keepsPresets() {
        return !!panel.plugin && typeof presetManager !== "undefined" && !!presetManager
    }

    // The probe model and the plug-in's study extension; empty while no presets are kept.
    function presetKey() {
        return keepsPresets() ? ProbePresets.modalityKey(panel.probeManager.getProbeModel(),
                                                         panel.plugin.getPluginStudyExtension())
                              : ""
    }

    // The preset popup and the questions it asks, over the panel.
    readonly property list<QtObject> popups: [
        ProbePresetInterface {
            id: presetPopup
            objectName: "presetInterface"
            parent: presetsObject.panel
            anchors.centerIn: parent
            presets: presetsObject
            accentColor: ovtGS.colorOn
        },

        OVTDialog {
            id: presetOverwriteDialog
            objectName: "presetOverwriteDialog"

            property string newPresetName: ""

            parent: presetsObject.panel
            title: qsTr("Overwrite confirmation")
            icon: ovtGS.iconQuestion
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            text: qsTr("Preset already exists! Overwrite?")
            onYes: presetPopup.savePreset(newPresetName)
        },

        OVTDialog {
            id: confirmPresetDeletion
            objectName: "confirmPresetDeletion"

            property string presetName: ""

            parent: presetsObject.panel
            title: qsTr("Preset deletion confirmation")
            icon: ovtGS.iconQuestion
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            text: qsTr("Are you sure you want to delete the preset") + " \"" + presetName + "\"?"
            onYes: {
                const modality = presetsObject.presetKey()
                if (!presetManager.deletePreset("PROBES", modality, presetName))
                    console.log("probe panel : the preset", presetName, "of", modality, "was not deleted")
                presetsObject.updatePresetsList()
            }
        },

        // The probe model has no default preset: the kind's reference model's is offered, once asked for
        // and accepted, then used without asking. A kind without a reference model is only told.
        OVTDialog {
            id: defaultPresetNotPresent
            objectName: "defaultPresetNotPresent"

            property string availableModel: ""
            property bool askAgain: true

            function offer() {
                text = qsTr("Default preset for probe model ") + presetsObject.panel.probeManager.getProbeModel()
                       + qsTr(" does not exist.")
                       + (availableModel !== "" ? "<br><br>" + qsTr("Do you want to use default preset for a probe model ")
                                                  + availableModel + "?" : "")
                open()
            }

            function useAvailableModel() {
                if (availableModel === "" || !presetsObject.keepsPresets())
                    return
                askAgain = false
                presetsObject.loadPresetbyName(ProbePresets.modalityKey(availableModel,
                                                                        presetsObject.panel.plugin.getPluginStudyExtension()),
                                               "default")
            }

            parent: presetsObject.panel
            icon: ovtGS.iconWarning
            standardButtons: availableModel !== "" ? (ovtGS.buttonYes | ovtGS.buttonNo) : ovtGS.buttonYes
            onYes: useAvailableModel()
        }
    ]
}
