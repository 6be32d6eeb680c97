import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The FMD plug-in's page of the settings screen: the default size of the B-mode ROI. Edits a copy of
// the plug-in's settings map; the screen asks for it to be written back.
Item {
    id: root
    objectName: "fmdSettings"

    property var currentSettings: FMD.getPluginSettings()
    property int fieldWidth: 360
    property bool darkStyle: true
    property var focusGroups: [widthRow.input, heightRow.input, restoreButton, restoreButtonDark]
    // True when the last save wrote nothing (a map of another plug-in, or no right to edit settings).
    property bool lastSaveFailed: false

    readonly property bool focusOutlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    readonly property color separatorColor: darkStyle ? "#333" : "#e9e9e9"

    function setValue(key, value) {
        const settings = Object.assign({}, currentSettings)
        settings[key] = value
        currentSettings = settings
    }

    function updateCurrentSettings() {
        currentSettings = FMD.getPluginSettings()
    }

    // Written every time; a map the plug-in refused is told to the operator.
    function saveCurrentSettings() {
        lastSaveFailed = !FMD.setPluginSettings(currentSettings)
        if (lastSaveFailed) {
            console.warn("FMD_Settings: the FMD settings were not saved")
            saveFailedDialog.open()
        }
        return !lastSaveFailed
    }

    function loadDefaultSettings() {
        FMD.resetPluginSettings()
        updateCurrentSettings()
    }

    // A labelled 40-px row with a size field, outlined while the field has the keyboard focus.
    component SizeRow: Rectangle {
        property alias label: rowLabel.text
        property alias input: sizeInput
        property string key: ""
        property alias inputName: sizeInput.objectName

        width: root.fieldWidth
        height: 40
        color: "transparent"
        border.width: root.focusOutlineShown && sizeInput.textFieldFocus ? 3 : 0
        border.color: ovtGS.focusOutlineColor

        TextNormal {
            id: rowLabel
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            color: root.darkStyle ? "white" : "#000"
        }
        ValueInputAd {
            id: sizeInput
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            // Room for a value with two decimals.
            textFieldWidth: 40
            labelOn: false
            fieldMin: 5
            fieldMax: 20
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,2}\.\d{1,2}$/ }
            valid: !isNaN(fieldValue) && fieldValue >= fieldMin && fieldValue <= fieldMax
            externalValue: root.currentSettings[parent.key]
            Keys.onReleased: {
                if (valid)
                    root.setValue(parent.key, fieldValue)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: root.darkStyle ? ovtGS.popup_margins : 50
        spacing: ovtGS.popup_vertical_padding

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 50

            Text {
                objectName: "settingsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("FMD Vantor Settings")
                font.pixelSize: 24
                color: root.darkStyle ? "white" : "#222"
            }
            Image {
                objectName: "pluginIcon"
                visible: !root.darkStyle
                anchors.right: parent.right
                width: 50
                height: 50
                source: root.darkStyle ? "" : "image://plugins/" + FMD.getPluginUUID().toString()
            }
        }

        Item {
            objectName: "roiSizeHeader"
            Layout.preferredWidth: root.fieldWidth
            Layout.preferredHeight: 20

            Row {
                visible: root.darkStyle
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    width: 12
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter
                    color: ovtGS.colorOff
                }
                Text {
                    objectName: "roiSizeTitleDark"
                    text: qsTr("Default ROI size").toUpperCase()
                    font.pixelSize: 12
                    color: "#999"
                }
            }
            TextNormal {
                objectName: "roiSizeTitle"
                visible: !root.darkStyle
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Default ROI size")
                font.bold: true
                color: "#000"
            }
        }

        Rectangle {
            Layout.preferredWidth: root.fieldWidth
            Layout.preferredHeight: 81
            color: root.darkStyle ? "transparent" : "#f8f8f8"
            border.color: root.separatorColor
            radius: 5

            Column {
                anchors.fill: parent

                SizeRow {
                    id: widthRow
                    label: qsTr("Width")
                    key: "bmodeRoiWidth"
                    inputName: "roiWidthInput"
                }
                Rectangle {
                    width: root.fieldWidth
                    height: 1
                    color: root.separatorColor
                }
                SizeRow {
                    id: heightRow
                    label: qsTr("Height")
                    key: "bmodeRoiHeight"
                    inputName: "roiHeightInput"
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ButtonSet02 {
            id: restoreButtonDark
            objectName: "restoreButtonDark"
            visible: root.darkStyle
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            imageSource: "qrc:/OVT_Common/images/restore.png"
            tooltipText: qsTr("Restore default settings")
            onClicked: confirmDeleteDialog.open()
        }
        ButtonSet02_archive {
            id: restoreButton
            objectName: "restoreButton"
            visible: !root.darkStyle
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            imageSource: "qrc:/OVT_Common/images/restore.png"
            tooltipText: qsTr("Restore default settings")
            onClicked: confirmDeleteDialog.open()
        }
    }

    // At the top centre of the whole settings screen when the view is one of its sections.
    OVTDialog {
        id: confirmDeleteDialog
        objectName: "confirmDeleteDialog"
        parent: typeof settingsPanel !== "undefined" ? settingsPanel : root
        title: qsTr("Restore default setting?")
        text: qsTr("Are you sure you want to restore the default settings?")
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: root.loadDefaultSettings()
    }

    WarningMessagePopup {
        id: saveFailedDialog
        objectName: "saveFailedDialog"
        parent: typeof settingsPanel !== "undefined" ? settingsPanel : root
        message: qsTr("ERROR: The FMD settings were not saved")
        content: qsTr("The settings file was not written; the former settings are kept.")
    }
}
