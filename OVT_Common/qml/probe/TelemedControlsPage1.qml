import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "probeControls.js" as ProbeControls

// The B-mode image enhancement and speckle reduction, the rejection, and the Doppler sound volume, wall
// filter and scale of a Telemed probe. Each control acts on the probe through the panel's
// `probeManager`; the slider texts show the value the probe took, read back after each move.
ColumnLayout {
    id: page

    property bool initialized: false
    property bool isPWMode: false
    readonly property bool dopplerEnabled: initialized && isPWMode
    readonly property var focusGroups: spinComboImageEnhancement.focusGroups.concat(
        [checkImageEnhancement], spinComboSpeckleReduction.focusGroups,
        [checkSpeckleReduction, rejectionSlider, soundVolumeSlider, wallFilterSlider], scaleSpinCombo.focusGroups)

    width: 200
    spacing: 10

    QtObject {
        id: internal
        // While a list takes its new values: the selection it passes through is no change.
        property bool filling: false
    }

    function initControls() {
        if (initialized)
            return
        initialized = true

        fill(spinComboImageEnhancement, probeManager.getImageEnhancementValues(), probeManager.getImageEnhancement())
        spinComboImageEnhancement.comboInitialized = true
        checkImageEnhancement.checked = probeManager.getImageEnhancementEnabled()

        fill(spinComboSpeckleReduction, probeManager.getSpeckleReductionValues(), probeManager.getSpeckleReduction())
        spinComboSpeckleReduction.comboInitialized = true
        checkSpeckleReduction.checked = probeManager.getSpeckleReductionEnabled()

        ProbeControls.applyRange(rejectionSlider, probeManager.getRejectionRange())
        rejectionSlider.value = probeManager.getRejection()
        showRejection()

        ProbeControls.applyRange(soundVolumeSlider, probeManager.getSoundVolumeRange())
        soundVolumeSlider.value = probeManager.getSoundVolume()
        showSoundVolume()

        ProbeControls.applyRange(wallFilterSlider, probeManager.getWallFilterRange())
        wallFilterSlider.value = probeManager.getWallFilter()
        showWallFilter()

        fill(scaleSpinCombo, probeManager.getScaleValues(), probeManager.getScaleValue())
        scaleSpinCombo.comboInitialized = true
    }

    // Only the selection the list ends with is a change: the first entry it passes through on the way
    // is not sent to the probe.
    function fill(row, values, current) {
        const list = ProbeControls.plainList(values)
        internal.filling = true
        row.model = list
        row.currentIndex = -1
        internal.filling = false
        row.currentIndex = probeManager.findIdx(list, current)
    }

    // The selected entry of a list whose changes are to be sent; undefined otherwise.
    function chosenEntry(row) {
        if (internal.filling || !row.comboInitialized || row.currentIndex < 0 || !row.model
                || row.currentIndex >= row.model.length)
            return undefined
        return row.model[row.currentIndex]
    }

    function showRejection() { rejectionText.text = qsTr("Rejection: ") + probeManager.getRejection() }
    function showSoundVolume() { soundVolumeText.text = qsTr("Sound volume: ") + probeManager.getSoundVolume() + "%" }
    function showWallFilter() { wallFilterText.text = qsTr("Wall filter: ") + probeManager.getWallFilter() + "%" }

    SwitchBlock {
        objectName: "imageEnhancementBlock"

        BlockTitle { text: qsTr("Image Enhancement") }

        SpinCombo {
            id: spinComboImageEnhancement
            objectName: "spinComboImageEnhancement"

            property bool comboInitialized: false

            Layout.fillWidth: true
            Layout.preferredHeight: 50
            color: "transparent"
            enabled: checkImageEnhancement.checked && page.initialized
            combo.onCurrentIndexChanged: {
                const level = page.chosenEntry(spinComboImageEnhancement)
                if (level !== undefined)
                    probeManager.setImageEnhancement(Number(level))
            }
        }

        CheckFrame {
            objectName: "imageEnhancementFrame"
            box: checkImageEnhancement

            CheckBoxRow {
                id: checkImageEnhancement
                objectName: "checkImageEnhancement"
                anchors.centerIn: parent
                label: qsTr("Enable")
                labelColor: "white"
                labelSize: 18
                checked: true
                onClicked: {
                    checked = !checked
                    probeManager.setImageEnhancementEnabled(checked)
                }
            }
        }
    }

    SwitchBlock {
        objectName: "speckleReductionBlock"

        BlockTitle { text: qsTr("Speckle Reduction") }

        SpinCombo {
            id: spinComboSpeckleReduction
            objectName: "spinComboSpeckleReduction"

            property bool comboInitialized: false

            Layout.fillWidth: true
            Layout.preferredHeight: 50
            color: "transparent"
            comboPopupWidth: 180
            enabled: checkSpeckleReduction.checked && page.initialized
            combo.onCurrentIndexChanged: {
                const reduction = page.chosenEntry(spinComboSpeckleReduction)
                if (reduction !== undefined)
                    probeManager.setSpeckleReduction(String(reduction))
            }
        }

        CheckFrame {
            objectName: "speckleReductionFrame"
            box: checkSpeckleReduction

            CheckBoxRow {
                id: checkSpeckleReduction
                objectName: "checkSpeckleReduction"
                anchors.centerIn: parent
                label: qsTr("Enable")
                labelColor: "white"
                labelSize: 18
                checked: true
                onClicked: {
                    checked = !checked
                    probeManager.setSpeckleReductionEnabled(checked)
                }
            }
        }
    }

    SliderBlock {
        objectName: "rejectionBlock"
        ValueText { id: rejectionText; objectName: "rejectionText"; text: qsTr("Rejection") }

        BlockSlider {
            id: rejectionSlider
            objectName: "rejectionSlider"
            enabled: page.initialized
            onMoved: {
                probeManager.setRejection(Math.trunc(value))
                page.showRejection()
            }
        }
    }

    SliderBlock {
        objectName: "soundVolumeBlock"
        ValueText { id: soundVolumeText; objectName: "soundVolumeText" }

        BlockSlider {
            id: soundVolumeSlider
            objectName: "soundVolumeSlider"
            enabled: page.initialized
            opacity: enabled ? 1.0 : 0.5
            onMoved: {
                probeManager.setSoundVolume(Math.trunc(value))
                page.showSoundVolume()
            }
        }
    }

    SliderBlock {
        objectName: "wallFilterBlock"
        ValueText { id: wallFilterText; objectName: "wallFilterText" }

        BlockSlider {
            id: wallFilterSlider
            objectName: "wallFilterSlider"
            enabled: page.dopplerEnabled
            opacity: enabled ? 1.0 : 0.5
            onMoved: {
                probeManager.setWallFilter(Math.trunc(value))
                page.showWallFilter()
            }
        }
    }

    SpinCombo {
        id: scaleSpinCombo
        objectName: "scaleSpinCombo"

        property bool comboInitialized: false

        Layout.fillWidth: true
        title: qsTr("Scale")
        enabled: page.dopplerEnabled
        combo.onCurrentIndexChanged: {
            const scale = page.chosenEntry(scaleSpinCombo)
            if (scale !== undefined)
                probeManager.setScaleValue(Number(scale))
        }
    }

    Item {
        Layout.fillHeight: true
    }

    // A setting with a switch: its title, the list of its values and the check box that turns it on.
    component SwitchBlock: Rectangle {
        default property alias content: blockColumn.data

        Layout.fillWidth: true
        Layout.preferredHeight: 120
        color: "#11EEEEEE"

        ColumnLayout {
            id: blockColumn
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            spacing: 5
        }
    }

    component BlockTitle: Text {
        Layout.alignment: Qt.AlignHCenter
        font.pixelSize: 18
        color: "#EEE"
    }

    // The check box's own frame carries the keyboard focus mark.
    component CheckFrame: Rectangle {
        id: frame

        required property Item box

        Layout.leftMargin: 5
        Layout.topMargin: -5
        Layout.preferredWidth: box.width
        Layout.preferredHeight: 30
        color: "transparent"
        border.width: frameKeys.outlineShown ? 3 : 0
        border.color: ovtGS.focusOutlineColor

        FocusKeys {
            id: frameKeys
            target: frame.box
        }
    }

    // A slider setting: its value text at the top, the slider along the bottom.
    component SliderBlock: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 70
        color: "#11EEEEEE"
    }

    component ValueText: Text {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 18
        color: "#EEE"
    }

    component BlockSlider: KeyboardSlider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
    }
}
