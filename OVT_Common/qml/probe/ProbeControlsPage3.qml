import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "probeControls.js" as ProbeControls

// The third control page of the probe kinds other than Clarius: one time-gain-compensation slider per
// TGC point of the probe, and the colour-flow switch with its power and gain.
ColumnLayout {
    id: page

    property bool initialized: false
    // The TGC sliders in the order their rows were made.
    property var tgcSliderComponents: []
    readonly property var focusGroups: tgcSliderComponents.concat([buttonCFM, cfmPowerSlider, cfmGainSlider])

    width: 200
    spacing: 50

    function initControls() {
        if (initialized)
            return
        initialized = true

        tgcRepeater.model = probeManager.getNumTgcPoints()
        // The sliders of rows a new count removed leave the list.
        const rows = []
        for (let row = 0; row < tgcRepeater.count; ++row)
            rows.push(tgcRepeater.itemAt(row).slider)
        tgcSliderComponents = tgcSliderComponents.filter(function(slider) { return rows.indexOf(slider) >= 0 })
        const tgcRange = probeManager.getTgcRange()
        const points = probeManager.getNumTgcPoints()
        for (let i = 0; i < points && i < tgcRepeater.count; ++i) {
            const slider = tgcRepeater.itemAt(i).slider
            ProbeControls.applyRange(slider, tgcRange)
            slider.value = probeManager.getTgcValue(i)
        }

        buttonCFM.enabled = probeManager.hasCFM()
        buttonCFM.checked = probeManager.isCFMEnabled()
        enableCfmSliders(probeManager.isCFMEnabled())

        const gainRange = probeManager.getCfmGainRange()
        ProbeControls.applyRange(cfmGainSlider, gainRange)
        cfmGainSlider.value = probeManager.getCfmGainValue()
        console.debug("cfm gain min = " + gainRange.min + " max = " + gainRange.max + " value = " + cfmGainSlider.value)

        cfmPowerSlider.from = 0
        cfmPowerSlider.to = 100
        cfmPowerSlider.stepSize = 1
        const powerRange = probeManager.getCfmPowerRange()
        const power = probeManager.getCfmPowerValue()
        if (ProbeControls.hasEntries(powerRange))
            cfmPowerSlider.value = ProbeControls.percentPosition(power, powerRange)
        console.debug("cfm power min = " + powerRange.min + " max = " + powerRange.max + " value = " + power
                      + " perc = " + cfmPowerSlider.value)

        enableCfmSliders(probeManager.isCFMEnabled())
    }

    function enableCfmSliders(on) {
        cfmPowerSlider.enabled = on
        cfmGainSlider.enabled = on
    }

    Rectangle {
        objectName: "tgcBlock"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.preferredHeight: 50 + tgcColumn.height
        color: "#11EEEEEE"

        Text {
            anchors.top: parent.top
            anchors.topMargin: 2
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("TGC")
            color: "#EEE"
        }

        Column {
            id: tgcColumn
            y: 50
            width: parent.width
            spacing: 10

            Repeater {
                id: tgcRepeater
                objectName: "tgcRepeater"
                model: 0

                // Row i stands for TGC point i.
                delegate: Column {
                    id: tgcRow

                    required property int index
                    readonly property alias slider: tgcSlider
                    // The point's depth in mm, read when the row is made.
                    property int depth: 0

                    width: tgcColumn.width
                    Component.onCompleted: depth = probeManager.getTgcPointDepth(index)

                    Text {
                        objectName: "tgcText" + tgcRow.index
                        text: tgcRow.depth + qsTr("mm ") + Math.trunc(tgcSlider.value) + "%"
                        color: "#EEE"
                    }

                    KeyboardSlider {
                        id: tgcSlider
                        objectName: "tgcSlider" + tgcRow.index
                        width: parent.width
                        onMoved: {
                            console.debug("slider [" + tgcRow.index + "] new value = " + value)
                            probeManager.setTgcValue(tgcRow.index, Math.trunc(value))
                        }
                        // A new list each time, so that users of the property see the change.
                        Component.onCompleted: page.tgcSliderComponents = page.tgcSliderComponents.concat([tgcSlider])
                    }
                }
            }
        }
    }

    Item {
        Layout.fillHeight: true
    }

    ColumnLayout {
        objectName: "cfmBlock"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: 120
        spacing: 10

        KeyboardButton {
            id: buttonCFM
            objectName: "buttonCFM"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("CFM")
            checkable: true
            // The button has toggled when this runs.
            onClicked: {
                probeManager.enableCFM(checked)
                page.enableCfmSliders(checked)
            }
        }

        SliderBlock {
            objectName: "cfmPowerBlock"
            title: qsTr("CFM Power")

            KeyboardSlider {
                id: cfmPowerSlider
                objectName: "cfmPowerSlider"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 40
                from: 1
                to: 100
                opacity: enabled ? 1.0 : 0.5
                onMoved: {
                    const range = probeManager.getCfmPowerRange()
                    if (!ProbeControls.hasEntries(range)) {
                        console.debug("CFM power slider moved without a CFM power range: nothing sent")
                        return
                    }
                    probeManager.setCfmPowerValue(ProbeControls.valueAtPercent(value, range))
                }
            }
        }

        SliderBlock {
            objectName: "cfmGainBlock"
            title: qsTr("CFM Gain")

            KeyboardSlider {
                id: cfmGainSlider
                objectName: "cfmGainSlider"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 40
                from: 1
                to: 100
                opacity: enabled ? 1.0 : 0.5
                onMoved: probeManager.setCfmGainValue(Math.trunc(value))
            }
        }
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
