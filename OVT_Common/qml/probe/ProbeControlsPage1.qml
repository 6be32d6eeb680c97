import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "probeControls.js" as ProbeControls

// The first control page of the probe kinds other than Clarius: imaging mode (Telemed probes only),
// power, gain, depth, dynamic range, frequency and frame averaging. It reads the probe through the
// panel's `probeManager` when the panel asks it to and sends every change straight back; the probe is
// the only store.
ColumnLayout {
    id: page

    property bool initialized: false
    // The probe's real depth in mm with three decimals, written by the panel at each depth report.
    property string depthValue: ""
    // The depth last chosen in the depth list; the panel sends it when it starts a scan.
    property int spinBoxDepthValue: -1
    property bool isPWMode: false
    property bool recording: false
    readonly property var focusGroups: [buttonBmode, buttonBPWDmode, powerSlider, gainSlider]
                                       .concat(spinComboDepth.focusGroups, spinComboDynamic.focusGroups,
                                               spinComboFrequency.focusGroups, spinComboFrameAveraging.focusGroups)

    width: 200
    spacing: 10

    QtObject {
        id: internal
        // Decided once, when the page is complete.
        property bool modeBlockShown: false
        // While a list takes its new values: the selection it passes through is no change.
        property bool filling: false
        // The probe's frequencies in Hz, at the positions of the MHz list shown.
        property var frequenciesHz: []
    }

    Component.onCompleted: internal.modeBlockShown = probeManager.getProbeName() === "TELEMED"

    function initControls() {
        if (initialized)
            return
        initialized = true
        console.debug("initControls called")

        buttonBmode.enabled = Qt.binding(function() { return !page.recording })
        buttonBPWDmode.enabled = Qt.binding(function() { return !page.recording })
        showMode()

        powerSlider.enabled = true
        gainSlider.enabled = true

        const gainRange = probeManager.getGainRange()
        ProbeControls.applyRange(gainSlider, gainRange)
        gainSlider.value = probeManager.getGainValue()
        console.debug("gain min = " + gainRange.min + " max = " + gainRange.max + " value = " + gainSlider.value)

        powerSlider.from = 0
        powerSlider.to = 100
        powerSlider.stepSize = 1
        const powerRange = probeManager.getPowerRange()
        const power = probeManager.getPowerValue()
        if (ProbeControls.hasEntries(powerRange)) {
            const percent = ProbeControls.percentPosition(power, powerRange)
            console.debug("power min = " + powerRange.min + " max = " + powerRange.max + " value = " + power
                          + " perc = " + percent)
            powerSlider.value = percent
        }

        const depth = String(probeManager.getDepthValue())
        console.debug("Depth value = " + depth)
        fill(spinComboDepth, probeManager.getDepthValues(), depth)
        fill(spinComboDynamic, probeManager.getDynamicValues(), String(probeManager.getDynamicValue()))

        const frequency = String(probeManager.getFrequencyValue())
        internal.frequenciesHz = ProbeControls.plainList(probeManager.getFrequencyValues())
        const shown = internal.frequenciesHz.map(ProbeControls.megahertzText)
        const frequencyIndex = probeManager.findIdx(internal.frequenciesHz, frequency)
        fillAt(spinComboFrequency, shown, frequencyIndex)

        fill(spinComboFrameAveraging, probeManager.getFrameAveragingValues(),
             String(probeManager.getFrameAveragingValue()))
    }

    // The row shows `values` with the entry equal to `current` selected, none when there is none.
    function fill(row, values, current) {
        const list = ProbeControls.plainList(values)
        fillAt(row, list, probeManager.findIdx(list, current))
    }

    // Only the selection the row ends with is a change: the first entry it passes through on the way
    // is not sent to the probe.
    function fillAt(row, list, index) {
        internal.filling = true
        row.model = list
        row.currentIndex = -1
        internal.filling = false
        row.currentIndex = index
    }

    // The entry the row shows as a number; undefined with no entry selected.
    function chosenNumber(row) {
        if (internal.filling || row.currentIndex < 0 || !row.model || row.currentIndex >= row.model.length)
            return undefined
        return Number(row.model[row.currentIndex])
    }

    // The marks follow the probe: the buttons are not checkable.
    function showMode() {
        const pw = probeManager.isPWMode()
        buttonBPWDmode.checked = pw
        buttonBmode.checked = !pw
    }

    onIsPWModeChanged: showMode()

    Rectangle {
        objectName: "modeBlock"
        visible: internal.modeBlockShown
        Layout.fillWidth: true
        Layout.preferredHeight: 85
        color: "#11EEEEEE"

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            anchors.leftMargin: 10
            anchors.rightMargin: 10

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Mode")
                font.pixelSize: 18
                color: "#EEE"
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10

                KeyboardButton {
                    id: buttonBmode
                    objectName: "buttonBmode"
                    Layout.maximumWidth: 85
                    text: qsTr("B mode")
                    font.pixelSize: 18
                    checked: true
                    onClicked: probeManager.setBMode()
                }

                KeyboardButton {
                    id: buttonBPWDmode
                    objectName: "buttonBPWDmode"
                    Layout.maximumWidth: 85
                    text: qsTr("B+PWD")
                    font.pixelSize: 18
                    onClicked: probeManager.setBPWDMode()
                }
            }
        }
    }

    SliderBlock {
        objectName: "powerBlock"
        title: qsTr("Power")

        KeyboardSlider {
            id: powerSlider
            objectName: "powerSlider"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 40
            from: 1
            to: 100
            onMoved: {
                const range = probeManager.getPowerRange()
                if (!ProbeControls.hasEntries(range)) {
                    console.debug("power slider moved without a power range: nothing sent")
                    return
                }
                const power = ProbeControls.valueAtPercent(value, range)
                console.debug("new slider value = " + value)
                console.debug("new power value = " + power)
                probeManager.setPowerValue(power)
            }
        }
    }

    SliderBlock {
        objectName: "gainBlock"
        title: qsTr("Gain")

        KeyboardSlider {
            id: gainSlider
            objectName: "gainSlider"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 40
            from: 1
            to: 100
            onMoved: probeManager.setGainValue(Math.trunc(value))
        }
    }

    SpinCombo {
        id: spinComboDepth
        objectName: "spinComboDepth"
        Layout.fillWidth: true
        title: page.depthValue === "" ? qsTr("Depth (mm)") : qsTr("Depth (mm): ") + page.depthValue
        combo.onCurrentIndexChanged: {
            const depth = page.chosenNumber(spinComboDepth)
            if (depth === undefined)
                return
            page.spinBoxDepthValue = depth
            probeManager.setDepthValue(depth)
            probeContainer.updateDepthScale()
        }
    }

    SpinCombo {
        id: spinComboDynamic
        objectName: "spinComboDynamic"
        Layout.fillWidth: true
        title: qsTr("Dynamic (dB)")
        combo.onCurrentIndexChanged: {
            const dynamic = page.chosenNumber(spinComboDynamic)
            if (dynamic !== undefined)
                probeManager.setDynamicValue(dynamic)
        }
    }

    SpinCombo {
        id: spinComboFrequency
        objectName: "spinComboFrequency"
        Layout.fillWidth: true
        title: qsTr("Frequency (MHz)")
        combo.onCurrentIndexChanged: {
            const index = spinComboFrequency.currentIndex
            if (internal.filling || index < 0 || index >= internal.frequenciesHz.length)
                return
            probeManager.setFrequencyValue(Number(internal.frequenciesHz[index]))
        }
    }

    SpinCombo {
        id: spinComboFrameAveraging
        objectName: "spinComboFrameAveraging"
        Layout.fillWidth: true
        title: qsTr("Frame Averaging")
        combo.onCurrentIndexChanged: {
            const averaging = page.chosenNumber(spinComboFrameAveraging)
            if (averaging !== undefined)
                probeManager.setFrameAveragingValue(averaging)
        }
    }

    Item {
        Layout.fillHeight: true
    }

    // A slider setting: its title 10 from the top, the slider along the bottom.
    component SliderBlock: Rectangle {
        property alias title: blockTitle.text

        Layout.fillWidth: true
        Layout.preferredHeight: 70
        color: "#11EEEEEE"

        Text {
            id: blockTitle
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#EEE"
        }
    }
}
