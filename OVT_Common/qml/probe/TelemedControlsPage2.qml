import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "probeControls.js" as ProbeControls

// The pulsed-wave Doppler settings of a Telemed probe: PW line, sample volume position and size, PW
// gain, PRF, PW dynamic range, baseline, sweep speed, steering angle, angle correction and the
// inversion of the spectrum. The controls act only once the page was filled and while the probe is in
// B plus PW Doppler mode; each slider's text shows the value the probe took.
ColumnLayout {
    id: page

    property bool initialized: false
    property bool isPWMode: false
    readonly property bool controlsEnabled: initialized && isPWMode
    readonly property var focusGroups: [linePosButtonDec, linePosButtonInc, sampleVolumePosButtonDec,
                                        sampleVolumePosButtonInc, sampleVolumeSizeButtonDec,
                                        sampleVolumeSizeButtonInc, gainSlider, prfSlider, dynamicRngSlider,
                                        baselineSlider].concat(sweepSpeedSpinCombo.focusGroups,
                                                               steeringAngleSpinCombo.focusGroups,
                                                               [correctionAngleSlider, invertCheckBox])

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
        console.debug("initControls called")

        ProbeControls.applyRange(gainSlider, probeManager.getPwGainRange())
        gainSlider.value = probeManager.getPwGain()
        showGain()

        ProbeControls.applyRange(prfSlider, probeManager.getPwPrfRange())
        prfSlider.value = probeManager.getPwPrf()
        showPrf()

        ProbeControls.applyRange(dynamicRngSlider, probeManager.getPwDynamicRange())
        dynamicRngSlider.value = probeManager.getPwDynamicValue()
        showDynamic()

        ProbeControls.applyRange(baselineSlider, probeManager.getBaselineRange())
        baselineSlider.value = probeManager.getBaseline()
        showBaseline()

        fill(sweepSpeedSpinCombo, probeManager.getSweepSpeedValues(), probeManager.getSweepSpeed())
        sweepSpeedSpinCombo.comboInitialized = true
        fill(steeringAngleSpinCombo, probeManager.getPwAngleValues(), probeManager.getPwAngle())
        steeringAngleSpinCombo.comboInitialized = true

        ProbeControls.applyRange(correctionAngleSlider, probeManager.getCorrectionAngleRange())
        correctionAngleSlider.value = probeManager.getCorrectionAngle()
        showCorrectionAngle()

        invertCheckBox.checked = probeManager.getInvertState()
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

    // The selected entry's number of a list whose changes are to be sent; undefined otherwise.
    function chosenNumber(row) {
        if (internal.filling || !row.comboInitialized || row.currentIndex < 0 || !row.model
                || row.currentIndex >= row.model.length)
            return undefined
        return Number(row.model[row.currentIndex])
    }

    function showGain() { gainText.text = qsTr("PW Gain: ") + probeManager.getPwGain() + "%" }
    function showPrf() { prfText.text = qsTr("PW PRF: ") + probeManager.getPwPrf() / 1000 + qsTr(" kHz") }
    function showDynamic() { dynamicText.text = qsTr("PW Dynamic: ") + probeManager.getPwDynamicValue() + qsTr(" dB") }
    function showBaseline() { baselineText.text = qsTr("PW Baseline: ") + probeManager.getBaseline() }
    function showCorrectionAngle() {
        correctionAngleText.text = qsTr("Correction Angle: ") + probeManager.getCorrectionAngle() + "°"
    }

    StepBlock {
        objectName: "linePosBlock"
        title: qsTr("PW Line Position")

        StepButton {
            id: linePosButtonDec
            objectName: "linePosButtonDec"
            anchors.left: parent.left
            anchors.leftMargin: 20
            text: "-"
            onClicked: probeManager.changePwLinePosition(-1)
        }

        StepButton {
            id: linePosButtonInc
            objectName: "linePosButtonInc"
            anchors.right: parent.right
            anchors.rightMargin: 20
            text: "+"
            onClicked: probeManager.changePwLinePosition(1)
        }
    }

    StepBlock {
        objectName: "sampleVolumePosBlock"
        title: qsTr("Sample Volume Position")

        StepButton {
            id: sampleVolumePosButtonDec
            objectName: "sampleVolumePosButtonDec"
            anchors.left: parent.left
            anchors.leftMargin: 20
            text: "-"
            onClicked: probeManager.changeSamleVolumePosition(-1)
        }

        StepButton {
            id: sampleVolumePosButtonInc
            objectName: "sampleVolumePosButtonInc"
            anchors.right: parent.right
            anchors.rightMargin: 20
            text: "+"
            onClicked: probeManager.changeSamleVolumePosition(1)
        }
    }

    StepBlock {
        objectName: "sampleVolumeSizeBlock"
        title: qsTr("Sample Volume Size")

        StepButton {
            id: sampleVolumeSizeButtonDec
            objectName: "sampleVolumeSizeButtonDec"
            anchors.left: parent.left
            anchors.leftMargin: 20
            text: "-"
            onClicked: probeManager.changeSampleVolumeSize(-1)
        }

        StepButton {
            id: sampleVolumeSizeButtonInc
            objectName: "sampleVolumeSizeButtonInc"
            anchors.right: parent.right
            anchors.rightMargin: 20
            text: "+"
            onClicked: probeManager.changeSampleVolumeSize(1)
        }
    }

    SliderBlock {
        objectName: "gainBlock"
        ValueText { id: gainText; objectName: "gainText" }

        BlockSlider {
            id: gainSlider
            objectName: "gainSlider"
            onMoved: {
                probeManager.setPwGain(Math.trunc(value))
                page.showGain()
            }
        }
    }

    SliderBlock {
        objectName: "prfBlock"
        ValueText { id: prfText; objectName: "prfText" }

        BlockSlider {
            id: prfSlider
            objectName: "prfSlider"
            onMoved: {
                probeManager.setPwPrf(value)
                page.showPrf()
            }
        }
    }

    SliderBlock {
        objectName: "dynamicBlock"
        ValueText { id: dynamicText; objectName: "dynamicText" }

        BlockSlider {
            id: dynamicRngSlider
            objectName: "dynamicRngSlider"
            onMoved: {
                probeManager.setPwDynamicValue(Math.trunc(value))
                page.showDynamic()
            }
        }
    }

    SliderBlock {
        objectName: "baselineBlock"
        ValueText { id: baselineText; objectName: "baselineText" }

        BlockSlider {
            id: baselineSlider
            objectName: "baselineSlider"
            onMoved: {
                probeManager.setBaseline(Math.trunc(value))
                page.showBaseline()
            }
        }
    }

    SpinCombo {
        id: sweepSpeedSpinCombo
        objectName: "sweepSpeedSpinCombo"

        property bool comboInitialized: false

        Layout.fillWidth: true
        Layout.preferredHeight: 70
        componentsHeight: 35
        enabled: page.controlsEnabled
        title: qsTr("Sweep Speed (s)")
        combo.onCurrentIndexChanged: {
            const speed = page.chosenNumber(sweepSpeedSpinCombo)
            if (speed !== undefined)
                probeManager.setSweepSpeed(speed)
        }
    }

    SpinCombo {
        id: steeringAngleSpinCombo
        objectName: "steeringAngleSpinCombo"

        property bool comboInitialized: false

        Layout.fillWidth: true
        Layout.preferredHeight: 70
        componentsHeight: 35
        enabled: page.controlsEnabled
        title: qsTr("Steering Angle (°)")
        combo.onCurrentIndexChanged: {
            const angle = page.chosenNumber(steeringAngleSpinCombo)
            if (angle !== undefined)
                probeManager.setPwAngle(angle)
        }
    }

    SliderBlock {
        objectName: "correctionAngleBlock"
        ValueText { id: correctionAngleText; objectName: "correctionAngleText" }

        BlockSlider {
            id: correctionAngleSlider
            objectName: "correctionAngleSlider"
            onMoved: {
                probeManager.setCorrectionAngle(Math.trunc(value))
                page.showCorrectionAngle()
            }
        }
    }

    // The check box's own frame carries the keyboard focus mark.
    Rectangle {
        objectName: "invertFrame"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: -5
        Layout.preferredWidth: invertCheckBox.width
        Layout.preferredHeight: 30
        color: "transparent"
        border.width: invertKeys.outlineShown ? 3 : 0
        border.color: ovtGS.focusOutlineColor

        CheckBoxRow {
            id: invertCheckBox
            objectName: "invertCheckBox"
            anchors.centerIn: parent
            label: qsTr("Invert")
            labelColor: "white"
            labelSize: 18
            enabled: page.controlsEnabled
            onClicked: {
                checked = !checked
                probeManager.setInvertState(checked)
            }
        }

        FocusKeys {
            id: invertKeys
            target: invertCheckBox
        }
    }

    Item {
        Layout.fillHeight: true
    }

    // A setting the probe steps itself: its title and, along the bottom, the strip with its buttons.
    component StepBlock: Rectangle {
        property alias title: blockTitle.text
        default property alias buttons: strip.data

        Layout.fillWidth: true
        Layout.preferredHeight: 60
        color: "#11EEEEEE"

        Text {
            id: blockTitle
            anchors.top: parent.top
            anchors.topMargin: 2
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 18
            color: "#EEE"
        }

        Item {
            id: strip
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.bottomMargin: 5
            height: 30
        }
    }

    component StepButton: KeyboardButton {
        width: 60
        height: 30
        font.bold: true
        font.pixelSize: 20
        enabled: page.controlsEnabled
    }

    // A slider setting: its value text at the top, the slider along the bottom.
    component SliderBlock: Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        color: "#11EEEEEE"
    }

    component ValueText: Text {
        anchors.top: parent.top
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 18
        color: "#EEE"
    }

    component BlockSlider: KeyboardSlider {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 30
        handle.implicitWidth: 25
        handle.implicitHeight: 25
        enabled: page.controlsEnabled
        opacity: enabled ? 1.0 : 0.5
    }
}
