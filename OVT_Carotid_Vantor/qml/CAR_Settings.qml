import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The carotid plug-in's page of the settings screen: the default B-mode ROI size, the grey-level
// normalisation of the plaque analysis and the duration of a stiffness-and-IMT analysis. Edits a copy
// of the plug-in's settings map; the screen asks for it to be written back.
Item {
    id: root
    objectName: "carotidSettings"

    property var currentSettings: CAR.getPluginSettings()
    property int durationIndex: 1
    property int fieldWidth: 360
    property bool darkStyle: true
    property var focusGroups: [roiWidthInput, roiHeightInput, greyLevelsCheckBox, recordingTimeCombobox,
                               restoreButton, restoreButtonDark]
    // False when the last save could not write the file.
    property bool lastSaveFailed: false

    readonly property var recordingDurations: [
        { text: "5", duration: 5 },
        { text: "10", duration: 10 },
        { text: "15", duration: 15 },
        { text: "20", duration: 20 }
    ]
    readonly property bool focusOutlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    readonly property color optionTextColor: darkStyle ? "white" : "#000"

    function setDuration(value) {
        const index = recordingDurations.findIndex(entry => entry.duration === Number(value))
        if (index >= 0)
            durationIndex = index
    }

    function setValue(key, value) {
        const settings = Object.assign({}, currentSettings)
        settings[key] = value
        currentSettings = settings
    }

    function updateCurrentSettings() {
        currentSettings = CAR.getPluginSettings()
        setDuration(currentSettings["recordingTime"])
        recordingTimeCombobox.currentIndex = durationIndex
    }

    // Written every time; a file that could not be written is told to the operator.
    function saveCurrentSettings() {
        lastSaveFailed = !CAR.setPluginSettings(currentSettings)
        if (lastSaveFailed) {
            console.warn("CAR_Settings: the carotid settings could not be saved")
            saveFailedDialog.open()
        }
        return !lastSaveFailed
    }

    function loadDefaultSettings() {
        CAR.resetPluginSettings()
        updateCurrentSettings()
    }

    component SectionHeader: Item {
        property string title: ""
        property string unit: ""
        width: root.fieldWidth
        height: 20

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
                text: parent.parent.title.toUpperCase()
                font.pixelSize: 12
                color: "#999"
            }
        }
        TextNormal {
            visible: !root.darkStyle
            anchors.verticalCenter: parent.verticalCenter
            text: parent.title + parent.unit
            font.bold: true
        }
    }

    component OptionBox: Rectangle {
        width: root.fieldWidth
        color: root.darkStyle ? "transparent" : "#f8f8f8"
        border.color: root.darkStyle ? "#333" : "#e9e9e9"
        radius: 5
    }

    // A 40-px option row, outlined while its control has the keyboard focus.
    component OptionRow: Rectangle {
        property bool focused: false
        width: root.fieldWidth
        height: 40
        color: "transparent"
        border.width: root.focusOutlineShown && focused ? 3 : 0
        border.color: ovtGS.focusOutlineColor
    }

    component SizeField: ValueInputAd {
        textFieldWidth: 30
        labelOn: false
        fieldMin: 5
        fieldMax: 20
        validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,2}\.\d{1,2}$/ }
        valid: !isNaN(fieldValue) && fieldValue >= fieldMin && fieldValue <= fieldMax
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
                text: qsTr("Carotid Vantor Settings")
                font.pixelSize: 24
                color: root.darkStyle ? "white" : "#222"
            }
            Image {
                objectName: "pluginIcon"
                visible: !root.darkStyle
                anchors.right: parent.right
                width: 50
                height: 50
                source: root.darkStyle ? "" : "image://plugins/" + CAR.getPluginUUID().toString()
            }
        }

        SectionHeader {
            title: qsTr("Default ROI size")
            unit: " [mm]"
        }

        OptionBox {
            height: 81

            Column {
                anchors.fill: parent

                OptionRow {
                    focused: roiWidthInput.textFieldFocus
                    TextNormal {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Width") + ":"
                        color: root.optionTextColor
                    }
                    SizeField {
                        id: roiWidthInput
                        objectName: "roiWidthInput"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        externalValue: root.currentSettings["bmodeRoiWidth"]
                        Keys.onReleased: {
                            if (valid)
                                root.setValue("bmodeRoiWidth", fieldValue)
                        }
                    }
                }
                Rectangle {
                    width: root.fieldWidth
                    height: 1
                    color: root.darkStyle ? "#333" : "#e9e9e9"
                }
                OptionRow {
                    focused: roiHeightInput.textFieldFocus
                    TextNormal {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Height") + ":"
                        color: root.optionTextColor
                    }
                    SizeField {
                        id: roiHeightInput
                        objectName: "roiHeightInput"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        externalValue: root.currentSettings["bmodeRoiHeight"]
                        Keys.onReleased: {
                            if (valid)
                                root.setValue("bmodeRoiHeight", fieldValue)
                        }
                    }
                }
            }
        }

        SectionHeader {
            title: qsTr("Plaque Analysis")
        }

        OptionBox {
            height: 40

            OptionRow {
                focused: greyLevelsCheckBox.activeFocus
                CheckBoxRow {
                    id: greyLevelsCheckBox
                    objectName: "greyLevelsCheckBox"
                    x: 12
                    width: parent.width - 24
                    height: parent.height
                    label: qsTr("Use gray levels normalization")
                    color: root.darkStyle ? "white" : "black"
                    checked: root.currentSettings["grayLevelNormalization"] === true
                    onClicked: root.setValue("grayLevelNormalization",
                                             !(root.currentSettings["grayLevelNormalization"] === true))
                }
            }
        }

        SectionHeader {
            title: qsTr("Stiffness and IMT analysis time")
            unit: " [sec]"
        }

        ExtendedComboBox {
            id: recordingTimeCombobox
            objectName: "recordingTimeCombobox"
            Layout.preferredWidth: root.fieldWidth
            Layout.preferredHeight: 40
            iconVisible: false
            model: root.recordingDurations
            textRole: "text"
            label: currentIndex >= 0 ? root.recordingDurations[currentIndex].text : ""
            onActivated: (index) => root.setValue("recordingTime", root.recordingDurations[index].duration)
            Component.onCompleted: {
                root.setDuration(root.currentSettings["recordingTime"])
                currentIndex = root.durationIndex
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
        message: qsTr("ERROR: The carotid settings could not be saved")
        content: qsTr("The settings file could not be written; the former settings are kept.")
    }
}
