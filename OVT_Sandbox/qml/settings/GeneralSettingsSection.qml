import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The general settings of the program ("general.cfg"): study creation, accessibility and keyboard
// navigation, the DICOM server and the use of DICOM data. Edits a copy in memory; saved when the
// section is left through the screen.
SettingsSection {
    id: section
    objectName: "generalSection"

    property var currentSettings: settingsManager.getGeneralSettings()
    readonly property bool accessibilityShown: settingsManager.getConfigSettingValue("ENABLE_ACCESSIBILITY") === true
    readonly property bool dicomServerShown: settingsManager.getConfigSettingValue("ENABLE_DICOMSERVER") === true
    // The order of the keys, not the screen's.
    property var focusGroups: [transcodeRow.checkBox, protocolRow.checkBox, serverRow, patientDataRow.checkBox,
                               bModeRow.checkBox, dopplerRow.checkBox, accessibilityRow.checkBox,
                               keyboardRow.checkBox, restoreButton]

    title: qsTr("General Settings")

    function toggle(key) {
        const settings = Object.assign({}, currentSettings)
        settings[key] = !(settings[key] === true)
        currentSettings = settings
    }

    // The window's keyboard switches follow what was written.
    function saveCurrentSettings() {
        settingsManager.setGeneralSettings(currentSettings)
        const stored = settingsManager.getGeneralSettings()
        enableAccessibility = stored["enable_accessibility"] === true
        enableKeyboardNavigation = stored["enable_keyboard_navigation"] === true
    }

    function updateCurrentSettings() {
        currentSettings = settingsManager.getGeneralSettings()
    }

    function loadDefaultSettings() {
        settingsManager.resetGeneralSettings()
        updateCurrentSettings()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        SettingsGroup {
            objectName: "studyCreationGroup"
            title: qsTr("Study creation")

            SettingsCheckRow {
                id: transcodeRow
                objectName: "video_transcode_checked"
                label: qsTr("Convert video files")
                checked: section.currentSettings["video_transcode_checked"] === true
                onClicked: section.toggle("video_transcode_checked")
            }
            SettingsCheckRow {
                id: protocolRow
                objectName: "remember_last_used_protocol"
                label: qsTr("Remember last used protocol")
                lastRow: true
                checked: section.currentSettings["remember_last_used_protocol"] === true
                onClicked: section.toggle("remember_last_used_protocol")
            }
        }

        Item {
            Layout.fillWidth: true
        }

        SettingsGroup {
            objectName: "accessibilityGroup"
            visible: section.accessibilityShown
            title: qsTr("Accessibility & Keyboard Navigation")

            SettingsCheckRow {
                id: accessibilityRow
                objectName: "enable_accessibility"
                label: qsTr("Use accessibility")
                checked: section.currentSettings["enable_accessibility"] === true
                onClicked: section.toggle("enable_accessibility")
            }
            SettingsCheckRow {
                id: keyboardRow
                objectName: "enable_keyboard_navigation"
                label: qsTr("Use keyboard navigation")
                lastRow: true
                checked: section.currentSettings["enable_keyboard_navigation"] === true
                onClicked: section.toggle("enable_keyboard_navigation")
            }
        }

        Item {
            Layout.preferredWidth: 50
        }
    }

    Column {
        objectName: "dicomServerGroup"
        visible: section.dicomServerShown
        spacing: 5

        TextNormal {
            text: qsTr("Dicom Server")
            font.bold: true
            color: settingsPanel.optionTextColor
        }

        DicomServerRow {
            id: serverRow
            objectName: "dicomServerRow"
        }
    }

    SettingsGroup {
        objectName: "dicomGroup"
        title: qsTr("Dicom")

        SettingsCheckRow {
            id: patientDataRow
            objectName: "use_dicom_patient_data"
            label: qsTr("Use DICOM Patient data")
            checked: section.currentSettings["use_dicom_patient_data"] === true
            onClicked: section.toggle("use_dicom_patient_data")
        }
        SettingsCheckRow {
            id: bModeRow
            objectName: "use_dicom_bmode_calibration"
            label: qsTr("Use DICOM B-Mode calibration")
            checked: section.currentSettings["use_dicom_bmode_calibration"] === true
            onClicked: section.toggle("use_dicom_bmode_calibration")
        }
        SettingsCheckRow {
            id: dopplerRow
            objectName: "use_dicom_doppler_calibration"
            label: qsTr("Use DICOM Doppler calibration")
            lastRow: true
            checked: section.currentSettings["use_dicom_doppler_calibration"] === true
            onClicked: section.toggle("use_dicom_doppler_calibration")
        }
    }
}
