import QtQuick
import QtQuick.Layouts
import OVTCommon.Controls

// The right column of the live probe panel: what the probe tells of itself, its parameters (not for the
// Clarius kind, whose page shows its own), the presets button, the address and port a Clarius probe is
// reached at, and the scan button that connects, scans or freezes. The panel writes the texts and
// answers the buttons.
Rectangle {
    id: rightColumn

    property bool isClarius: false
    // The probe's description; empty while no probe is connected.
    property string probeInfo: ""
    property string powerText: "--"
    property string depthText: "--"
    property string gainText: "--"
    property string frequencyText: "--"
    property string dynamicText: "--"
    property string focusText: "--"
    // What the scan button does: "Connect", "Scan" or "Freeze".
    property string scanState: "Scan"
    property bool scanEnabled: true
    readonly property string ipAddress: ipBox.field.text
    readonly property string port: portBox.field.text
    readonly property var focusGroups: [presetsButton, ipBox.field, portBox.field, scanButton]
    readonly property alias scanButton: scanButton

    signal presetsPressed()
    signal scanPressed()

    // The parameter grid's texts: names and values, and the units in a column of their own.
    component ParameterText: Text {
        color: "#EEE"
    }
    component UnitText: Text {
        color: "#EEE"
        Layout.preferredWidth: 30
    }

    width: 200
    color: "#55DDDDDD"
    border.color: "#888888"
    border.width: 1

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        Text {
            text: ""
        }

        Item {
            Layout.preferredHeight: 40
        }

        Text {
            id: probeInfos
            objectName: "probeInfos"
            Layout.fillWidth: true
            font.pixelSize: 14
            color: "#EEE"
            wrapMode: Text.Wrap
            text: rightColumn.probeInfo !== "" ? rightColumn.probeInfo : qsTr("NO PROBE CONNECTED")
        }

        GridLayout {
            objectName: "parameterGrid"
            visible: !rightColumn.isClarius
            columns: 3
            columnSpacing: 5
            rowSpacing: 5

            ParameterText { text: qsTr("Power:") }
            ParameterText { id: labelPower; objectName: "labelPower"; text: rightColumn.powerText; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
            UnitText { text: "%" }
            ParameterText { text: qsTr("Depth:") }
            ParameterText { id: labelDepth; objectName: "labelDepth"; text: rightColumn.depthText; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
            UnitText { text: "mm" }
            ParameterText { text: qsTr("Gain:") }
            ParameterText { id: labelGain; objectName: "labelGain"; text: rightColumn.gainText }
            UnitText { text: "%" }
            ParameterText { text: qsTr("Frequency:") }
            ParameterText { id: labelFrequency; objectName: "labelFrequency"; text: rightColumn.frequencyText }
            UnitText { text: "MHz" }
            ParameterText { text: qsTr("Dynamic:") }
            ParameterText { id: labelDynamic; objectName: "labelDynamic"; text: rightColumn.dynamicText }
            UnitText { text: "dB" }
            ParameterText { text: qsTr("Focus:") }
            ParameterText { id: labelFocus; objectName: "labelFocus"; text: rightColumn.focusText }
            UnitText { text: "mm" }
        }

        Item {
            Layout.fillHeight: true
        }

        KeyboardButton {
            id: presetsButton
            objectName: "presetsButton"
            Layout.fillWidth: true
            text: qsTr("Presets management")
            onClicked: rightColumn.presetsPressed()
        }

        ProbeAddressBox {
            id: ipBox
            objectName: "ipBox"
            visible: rightColumn.isClarius
            title: qsTr("IP address")
            field.objectName: "clariusIpAddress"
            field.text: "192.168.1.1"
            field.validator: RegularExpressionValidator {
                regularExpression: /((25[0-5]|2[0-4]\d|1\d{2}|[1-9]?\d)\.){3}(25[0-5]|2[0-4]\d|1\d{2}|[1-9]?\d)/
            }
        }

        ProbeAddressBox {
            id: portBox
            objectName: "portBox"
            visible: rightColumn.isClarius
            title: qsTr("Port")
            field.objectName: "clariusPort"
            field.validator: RegularExpressionValidator {
                regularExpression: /\d{5}/
            }
        }

        KeyboardButton {
            id: scanButton
            objectName: "scanButton"
            Layout.fillWidth: true
            text: rightColumn.scanState === "Connect" ? qsTr("Connect")
                                                      : (rightColumn.scanState === "Freeze" ? qsTr("Freeze") : qsTr("Scan"))
            enabled: rightColumn.scanEnabled
            onClicked: rightColumn.scanPressed()
        }
    }
}
