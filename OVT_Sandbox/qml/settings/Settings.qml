import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The settings screen: the general and (for administrators) advanced settings and every plug-in's
// settings view, one section at a time. There is no Save button: a section writes its map when it is
// left through the screen (another section or Home) or when the host popup hides. In the dark style (the
// main window's settings popup) only the section is shown.
Item {
    id: settingsPanel
    objectName: "settingsPanel"

    property bool darkStyle: false
    property int buttonDim: 28
    property color optionColor: darkStyle ? "transparent" : "#f8f8f8"
    property color optionBorder: darkStyle ? "#333" : "#e9e9e9"
    property color optionTextColor: darkStyle ? "white" : "#000"
    // Each plug-in button appends itself.
    property var pluginButtons: []
    property var focusGroups: [generalSettingsButton, advancedSettingsButton].concat(pluginButtons)
                              .concat(settingsLoader.item && settingsLoader.item.focusGroups
                                      ? settingsLoader.item.focusGroups : [])
                              .concat([homeButton])
    property alias settingsLoader: contentLoader

    // Fixed when the screen is made.
    readonly property bool advancedShown: authenticationManager.isAdmin()
    property bool groupsPushed: false

    function addPluginButton(button) {
        const buttons = pluginButtons.slice()
        buttons.push(button)
        pluginButtons = buttons
    }

    // Every section offers the same few functions; a plug-in view that did not load offers none.
    function sectionCall(name) {
        const section = contentLoader.item
        if (section && typeof section[name] === "function")
            section[name]()
    }

    function saveCurrentSettings() {
        sectionCall("saveCurrentSettings")
    }

    function showBuiltInSection(component) {
        saveCurrentSettings()
        if (contentLoader.sourceComponent !== component)
            contentLoader.sourceComponent = component
    }

    // A fresh view every time, the shown plug-in's included.
    function showPluginSection(plugin) {
        saveCurrentSettings()
        contentLoader.sourceComponent = null
        contentLoader.source = ""
        contentLoader.setSource(plugin.getPluginSettingsQMLFile(), { darkStyle: settingsPanel.darkStyle })
    }

    function goHome() {
        saveCurrentSettings()
        showDashboardScreen()
        closeSettingsPopup()
    }

    Component.onCompleted: {
        contentLoader.sourceComponent = generalSettingsPanel
        if (enableKeyboardNavigation || enableAccessibility) {
            focusManager.pushGroups(focusGroups, settingsPanel)
            groupsPushed = true
        }
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    Component {
        id: generalSettingsPanel
        GeneralSettingsSection {}
    }

    Component {
        id: advancedSettingsPanel
        AdvancedSettingsSection {}
    }

    Rectangle {
        id: statusBar
        objectName: "statusBar"
        visible: !settingsPanel.darkStyle
        width: parent.width
        height: visible ? 40 : 0
        color: "black"

        ButtonSet02 {
            id: homeButton
            objectName: "homeButton"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: settingsPanel.buttonDim
            height: settingsPanel.buttonDim
            imageSource: "qrc:/OVT_Common/images/home.png"
            tooltipText: qsTr("Home")
            onClicked: settingsPanel.goHome()
        }

        Text {
            objectName: "screenTitle"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Settings Manager")
            font.pixelSize: ovtGS.textTitle2Size
            font.bold: ovtGS.textTitle2Bold
            color: ovtGS.textTitle2Color
        }
    }

    Rectangle {
        id: leftColumn
        objectName: "leftColumn"
        visible: !settingsPanel.darkStyle
        y: statusBar.height
        width: visible ? 300 : 0
        height: parent.height - y
        color: "#e9e9e9"

        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: "#d7d7d7"
        }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 50
            y: 50
            spacing: 10

            SettingsSectionButton {
                id: generalSettingsButton
                objectName: "generalSettingsButton"
                label: qsTr("General")
                onClicked: settingsPanel.showBuiltInSection(generalSettingsPanel)
            }

            SettingsSectionButton {
                id: advancedSettingsButton
                objectName: "advancedSettingsButton"
                visible: settingsPanel.advancedShown
                label: qsTr("Advanced")
                onClicked: settingsPanel.showBuiltInSection(advancedSettingsPanel)
            }

            // 20 px between the built-in sections and the plug-ins.
            Column {
                topPadding: 10
                spacing: 10

                Repeater {
                    model: pluginManager.plugins

                    SettingsSectionButton {
                        required property var modelData
                        required property int index

                        objectName: "pluginSettingsButton" + index
                        iconSource: "image://plugins/" + index
                        label: modelData.getPluginName()
                        Component.onCompleted: settingsPanel.addPluginButton(this)
                        onClicked: settingsPanel.showPluginSection(modelData)
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "contentColumn"
        x: leftColumn.width
        y: statusBar.height
        width: parent.width - x
        height: parent.height - y
        color: settingsPanel.darkStyle ? "black" : "white"
        border.width: settingsPanel.darkStyle ? 1 : 0
        border.color: ovtGS.colorOn

        Loader {
            id: contentLoader
            objectName: "settingsLoader"
            anchors.fill: parent
        }
    }

    OVTDialog {
        id: confirmDeleteDialog
        objectName: "confirmDeleteDialog"
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        title: qsTr("Restore default setting?")
        text: qsTr("Are you sure you want to restore the default settings?")
        onYes: settingsPanel.sectionCall("loadDefaultSettings")
    }

    DicomServerPopup {
        id: dicomServerPopup
        objectName: "dicomServerPopup"
    }
}
