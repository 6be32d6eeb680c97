import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls

// The control page of a Clarius wireless probe: imaging mode, PW baseline, gain and dynamic range steps
// and the depth. Every control acts on the probe through the panel's `probeManager`; the page shows
// what the probe holds and keeps no value of its own.
ColumnLayout {
    id: page

    property bool initialized: false
    // The probe's real depth in mm with three decimals, written by the panel at each depth report.
    property string depthValue: ""
    property bool isPWMode: false
    property bool recording: false
    readonly property var focusGroups: [buttonBmode, buttonBPWDmode, baselineSlider, gainDecButton, gainIncButton]
                                       .concat(spinComboDepth.focusGroups, [dynamicDecButton, dynamicIncButton])

    width: 200
    spacing: 30

    function initControls() {
        if (initialized)
            return
        initialized = true
        console.debug("initControls called")

        const baseline = probeManager.getBaseline()
        baselineSlider.from = 0
        baselineSlider.to = 100
        baselineSlider.stepSize = 5
        baselineSlider.value = baseline
        baselineText.text = qsTr("PW Baseline: ") + baseline
        baselineSlider.enabled = true

        buttonBmode.enabled = Qt.binding(function() { return !page.recording })
        buttonBPWDmode.enabled = Qt.binding(function() { return !page.recording })
        showMode()

        gainDecButton.enabled = true
        gainIncButton.enabled = true
        dynamicDecButton.enabled = true
        dynamicIncButton.enabled = true

        const depth = String(probeManager.getDepthValue())
        console.debug("Depth value = " + depth)
        const depths = probeManager.getDepthValues()
        spinComboDepth.model = depths
        spinComboDepth.currentIndex = probeManager.findIdx(depths, depth)
        spinComboDepth.enabled = true
    }

    function disableControls() {
        initialized = false
        baselineSlider.enabled = false
        buttonBmode.enabled = false
        buttonBPWDmode.enabled = false
        gainDecButton.enabled = false
        gainIncButton.enabled = false
        dynamicDecButton.enabled = false
        dynamicIncButton.enabled = false
        spinComboDepth.enabled = false
    }

    // The marks follow the probe, never a click.
    function showMode() {
        const pw = probeManager.isPWMode()
        buttonBmode.checked = !pw
        buttonBPWDmode.checked = pw
    }

    // The entry nearest to the probe's real depth, the earlier one on a tie; -1 for an empty list.
    function selectNearestDepth() {
        const depths = probeManager.getDepthValues()
        const real = probeManager.getRealDepthValue()
        let nearest = -1
        let smallest = Infinity
        for (let i = 0; i < depths.length; ++i) {
            const difference = Math.abs(Number(depths[i]) - real)
            if (difference < smallest) {
                smallest = difference
                nearest = i
            }
        }
        spinComboDepth.currentIndex = nearest
    }

    onIsPWModeChanged: showMode()

    Rectangle {
        objectName: "modeBlock"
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
                    onClicked: {
                        if (probeManager.isPWMode())
                            probeManager.setBMode()
                    }
                }

                KeyboardButton {
                    id: buttonBPWDmode
                    objectName: "buttonBPWDmode"
                    Layout.maximumWidth: 85
                    text: qsTr("B+PWD")
                    font.pixelSize: 18
                    onClicked: {
                        if (!probeManager.isPWMode())
                            probeManager.setBPWDMode()
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "baselineBlock"
        Layout.fillWidth: true
        Layout.preferredHeight: 60
        color: "#11EEEEEE"

        Text {
            id: baselineText
            objectName: "baselineText"
            anchors.top: parent.top
            anchors.topMargin: 2
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 18
            color: "#EEE"
        }

        KeyboardSlider {
            id: baselineSlider
            objectName: "baselineSlider"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 30
            handle.implicitWidth: 25
            handle.implicitHeight: 25
            enabled: false
            // The label shows what the probe holds: a refused value leaves it as it was.
            onMoved: {
                const baseline = Math.trunc(value)
                if (baseline === probeManager.getBaseline())
                    return
                probeManager.setBaseline(baseline)
                baselineText.text = qsTr("PW Baseline: ") + probeManager.getBaseline()
            }
        }
    }

    StepBlock {
        objectName: "gainBlock"
        title: qsTr("Gain")

        StepButton {
            id: gainDecButton
            objectName: "gainDecButton"
            anchors.left: parent.left
            anchors.leftMargin: 20
            text: "-"
            onClicked: probeManager.setGainValue(-1)
        }

        StepButton {
            id: gainIncButton
            objectName: "gainIncButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            text: "+"
            onClicked: probeManager.setGainValue(0)
        }
    }

    SpinCombo {
        id: spinComboDepth
        objectName: "spinComboDepth"
        Layout.fillWidth: true
        title: page.depthValue === "" ? qsTr("Depth (mm)") : qsTr("Depth (mm): ") + page.depthValue
        enabled: false

        // A pick or a step; the page's own selections are no choice.
        combo.onActivated: (index) => {
            const depths = spinComboDepth.model
            if (!depths)
                return
            probeManager.setDepthValue(Number(depths[index]))
            probeContainer.updateDepthScale()
        }
        // A new depth report: the list shows the entry nearest to the depth the probe took.
        onTitleChanged: page.selectNearestDepth()
    }

    StepBlock {
        objectName: "dynamicBlock"
        title: qsTr("Dynamic")

        StepButton {
            id: dynamicDecButton
            objectName: "dynamicDecButton"
            anchors.left: parent.left
            anchors.leftMargin: 20
            text: "-"
            onClicked: probeManager.setDynamicValue(-1)
        }

        StepButton {
            id: dynamicIncButton
            objectName: "dynamicIncButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            text: "+"
            onClicked: probeManager.setDynamicValue(0)
        }
    }

    Item {
        Layout.fillHeight: true
    }

    // A row of one setting the probe steps itself: its title and, along the bottom, the strip that
    // holds its two buttons.
    component StepBlock: Rectangle {
        property alias title: blockTitle.text
        default property alias buttons: strip.data

        Layout.fillWidth: true
        Layout.preferredHeight: 85
        color: "#11EEEEEE"

        Text {
            id: blockTitle
            anchors.top: parent.top
            anchors.topMargin: 10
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
            anchors.bottomMargin: 10
            height: 40
        }
    }

    component StepButton: KeyboardButton {
        width: 60
        height: 40
        font.bold: true
        font.pixelSize: 20
        enabled: false
    }
}
