import QtQuick
import OVTCommon 1.0

// The administrator's settings ("advanced.cfg"). The login password switch is written at once; turning
// it off asks first.
SettingsSection {
    id: section
    objectName: "advancedSection"

    property var currentSettings: settingsManager.getAdvancedSettings()
    property var focusGroups: [passwordRow.checkBox, restoreButton]

    title: qsTr("Advanced Settings")

    function saveCurrentSettings() {
        settingsManager.setAdvancedSettings(currentSettings)
    }

    function updateCurrentSettings() {
        currentSettings = settingsManager.getAdvancedSettings()
    }

    function loadDefaultSettings() {
        settingsManager.resetAdvancedSettings()
        updateCurrentSettings()
    }

    function changeRequiredLoginPasswordSetting() {
        const settings = Object.assign({}, currentSettings)
        settings["require_login_password"] = !(settings["require_login_password"] === true)
        currentSettings = settings
        saveCurrentSettings()
    }

    SettingsGroup {
        objectName: "operatorLoginGroup"
        title: qsTr("Operator Login")

        SettingsCheckRow {
            id: passwordRow
            objectName: "require_login_password"
            label: qsTr("Require password for login")
            lastRow: true
            checked: section.currentSettings["require_login_password"] === true
            onClicked: {
                if (checked)
                    requiredPasswordDialog.open()
                else
                    section.changeRequiredLoginPasswordSetting()
            }
        }
    }

    OVTDialog {
        id: requiredPasswordDialog
        objectName: "requiredPasswordDialog"
        parent: settingsPanel
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Login without password?")
        text: qsTr("Are you sure you want to allow all the operators to login to the software without password?")
              + "\n\n"
              + qsTr("WARNING: if you disable password login, the software can be accessed by any operator without password protection")
        onYes: section.changeRequiredLoginPasswordSetting()
    }
}
