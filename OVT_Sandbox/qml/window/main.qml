import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0
import "validators.js" as Rules

// The program's one window: menu bar, the screen loader, the dialogs several screens share, the
// settings popup, the style object, the focus manager and the window-wide keyboard state. Every view
// reaches these by their ids through the QML scope.
ApplicationWindow {
    id: mainItem

    width: 1366
    height: 768
    minimumWidth: 1366
    minimumHeight: 768
    visible: true
    title: "Orvanta"

    // Made with the first dashboard; the views that use them check that they are ready.
    property var reviewComponent: null
    property var addDocumentWindowComponent: null
    property var archiveComponent: null
    // False while a message or progress dialog is shown (the dialogs set it themselves).
    property bool enableClose: true
    readonly property string supportedVideoFileExts: settingsManager.getSupportedVideoFileExts()
    readonly property string supportedImageFileExts: settingsManager.getSupportedImageFileExts()
    readonly property string dicomFileExts: settingsManager.getDicomFileExts()
    // Read at creation; the settings screen assigns them again after saving the general settings.
    property bool enableAccessibility: generalSetting("enable_accessibility")
    property bool enableKeyboardNavigation: generalSetting("enable_keyboard_navigation")
    property bool keyboardActive: false
    // The deployment's web site, opened by the Help menu.
    readonly property string webSite: "https://www.nuvrel.example/"

    function generalSetting(key) {
        return settingsManager.getGeneralSettings()[key] === true
    }

    // What quitting now would lose, as the quit question says it: the analysis view in the loader
    // tells whether its analysis or live recording runs (dataCollecting) or holds results not saved
    // (dataVoid, dataSaved). Empty on any other screen and when nothing is at stake.
    function unsavedWorkText() {
        const screen = mainLoader.item
        if (!screen || screen.dataCollecting === undefined)
            return ""
        const recording = screen.isOnlineSource === true
        if (screen.dataCollecting === true)
            return recording ? qsTr("The running recording is not saved and will be lost.")
                             : qsTr("The running analysis is not saved and will be lost.")
        if (screen.dataVoid === false && screen.dataSaved === false)
            return recording ? qsTr("The recording is not saved and will be lost.")
                             : qsTr("The analysis is not saved and will be lost.")
        return ""
    }

    // Keyboard navigation starts at the first selectable group of the screen in front.
    onKeyboardActiveChanged: {
        if (keyboardActive) {
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
        }
    }

    // The window closes only through the quit confirmation.
    onClosing: (close) => {
        close.accepted = false
        if (enableClose)
            quitDialog.open()
    }

    Component.onCompleted: {
        if (settingsManager.getConfigSettingValue("HIDE_WINDOW_TITLE_BAR") === true)
            flags = Qt.Window | Qt.FramelessWindowHint
        if (settingsManager.getConfigSettingValue("TESTING_BUILD") === true)
            preliminaryMessage.open()
        else
            showLoginScreen()
    }

    // The login, or with the automatic log-in of a password-less installation the dashboard.
    function showLoginScreen() {
        if (settingsManager.getConfigSettingValue("AUTO_LOGIN") === true
                && settingsManager.getAdvancedSettingValue("require_login_password") === false) {
            if (authenticationManager.login(1)) {
                console.log("AUTO_LOGIN: operator 1 logged in without a credential")
                logoutAction.enabled = false
                showDashboardScreen()
                return
            }
            console.log("AUTO_LOGIN: operator 1 could not be logged in; showing the login screen")
        }
        mainLoader.source = Qt.resolvedUrl("Login.qml")
    }

    // A new dashboard at every call, with the archive lists' conditions emptied.
    function showDashboardScreen() {
        // Made with the first dashboard, not at start: the wizard's modules and the review's frame are
        // not the login screen's.
        if (!addDocumentWindowComponent)
            addDocumentWindowComponent = Qt.createComponent("StudyCreationPopup.qml")
        if (!reviewComponent)
            reviewComponent = Qt.createComponent("ReviewPopup.qml")
        // The archive's files are compiled off the GUI thread while the dashboard shows, and kept: the
        // archive screens the loader makes find them compiled.
        if (!archiveComponent)
            archiveComponent = Qt.createComponent("Archive.qml", Component.Asynchronous)
        patientFilter.conditions = []
        tagsFilter.conditions = []
        protocolsFilter.conditions = []
        mainLoader.source = ""
        mainLoader.source = Qt.resolvedUrl("Dashboard.qml")
    }

    // The archive with the most recently modified study first and selected.
    function showArchiveScreen() {
        mainLoader.setSource(Qt.resolvedUrl("Archive.qml"), { highlightLast: true })
    }

    function showArchiveScreenAndOpenStudy(studyId) {
        mainLoader.setSource(Qt.resolvedUrl("Archive.qml"), { studyOpen: true, studyToOpen: studyId })
    }

    // Asked for by assigning a plug-in's uuid to settingsManager.pluginUuid.
    function openSettingsPopup() {
        const plugin = pluginManager.getPlugin(settingsManager.pluginUuid)
        if (!plugin)
            return
        if (!authenticationManager.canEditSettings()) {
            console.log("Settings refused:", authenticationManager.username(), "may not edit settings")
            operationNotAllowed.open()
            return
        }
        settingsPopup.open()
        if (loader.item && loader.item.settingsLoader)
            loader.item.settingsLoader.source = plugin.getPluginSettingsQMLFile()
        else
            console.log("Settings screen not loaded:", loader.source)
    }

    function closeSettingsPopup() {
        if (settingsPopup.visible)
            settingsPopup.close()
    }

    // The panel shown in the settings screen of the popup, if any.
    function settingsPanel() {
        const screen = loader.item
        return screen && screen.settingsLoader ? screen.settingsLoader.item : null
    }

    Connections {
        target: settingsManager
        function onPluginUuidChanged() {
            mainItem.openSettingsPopup()
        }
    }

    GlobalStyle {
        id: ovtGS
    }

    FocusManager {
        id: focusManager
        objectName: "focusManager"
    }

    // The archive's own rule of user names, so that a form refuses what the archive would.
    UsernameValidator {
        id: usernameValidator
        objectName: "usernameValidator"
    }

    RegularExpressionValidator {
        id: passwordValidator
        objectName: "passwordValidator"
        regularExpression: Rules.password
    }

    Action {
        id: quitAction
        objectName: "quitAction"
        // Set by the keyboard shortcut, so that a quit asked for from the keyboard starts keyboard mode.
        property bool triggeredByShortcut: false
        text: qsTr("Quit")
        onTriggered: {
            if (triggeredByShortcut && !keyboardActive)
                keyboardActive = true
            if (enableClose)
                quitDialog.open()
            triggeredByShortcut = false
        }
    }

    Action {
        id: logoutAction
        objectName: "logoutAction"
        text: qsTr("Logout")
        enabled: false
        onTriggered: {
            authenticationManager.logout()
            enabled = false
            mainItem.showLoginScreen()
        }
    }

    Action {
        id: manualAction
        objectName: "manualAction"
        text: qsTr("User Manual...")
        onTriggered: userManual.open()
    }

    Action {
        id: onlineDocumentationAction
        objectName: "onlineDocumentationAction"
        text: qsTr("Nuvrel web site...")
        onTriggered: Qt.openUrlExternally(mainItem.webSite)
    }

    Action {
        id: aboutAction
        objectName: "aboutAction"
        text: qsTr("About")
        onTriggered: aboutDialog.open()
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: {
            quitAction.triggeredByShortcut = true
            quitAction.trigger()
        }
    }

    menuBar: MenuBar {
        objectName: "menuBar"
        height: 20

        delegate: MenuBarItem {
            id: entry
            implicitHeight: 20

            contentItem: Text {
                text: entry.text
                font: entry.font
                color: "black"
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                opacity: entry.enabled ? 1 : 0.3
            }

            background: Rectangle {
                implicitWidth: 40
                implicitHeight: 10
                color: entry.highlighted ? "#C0C0C0" : "transparent"
                opacity: entry.enabled ? 1 : 0.3
            }
        }

        AutoSizingMenu {
            objectName: "fileMenu"
            title: qsTr("File")
            MenuItem { objectName: "quitItem"; action: quitAction }
        }
        AutoSizingMenu {
            objectName: "sessionMenu"
            title: qsTr("Session")
            MenuItem { objectName: "logoutItem"; action: logoutAction }
        }
        AutoSizingMenu {
            objectName: "helpMenu"
            title: qsTr("Help")
            MenuItem { objectName: "manualItem"; action: manualAction }
            MenuItem { objectName: "webSiteItem"; action: onlineDocumentationAction }
            MenuItem { objectName: "aboutItem"; action: aboutAction }
        }
    }

    // The screen area below the menu bar.
    Rectangle {
        id: mainContent
        objectName: "mainContent"
        anchors.fill: parent

        Loader {
            id: mainLoader
            objectName: "mainLoader"
            anchors.fill: parent
            focus: true
        }
    }

    // The parent of the progress dialogs; lets every press through to the screen.
    Rectangle {
        id: overlayOVTDialog
        objectName: "overlayOVTDialog"
        anchors.fill: parent
        color: "transparent"
        z: 1000
    }

    Popup {
        id: settingsPopup
        objectName: "settingsPopup"
        width: 500
        height: mainContent.height - ovtGS.popup_window_vertical_padding
        anchors.centerIn: Overlay.overlay
        padding: 0
        modal: true

        Overlay.modal: Rectangle {
            color: ovtGS.bgDimColorDark
        }

        background: Rectangle {
            color: "#000"
        }

        // The panel takes the current values once the popup is up, and saves them as it goes.
        onOpened: {
            const panel = mainItem.settingsPanel()
            if (panel && typeof panel.updateCurrentSettings === "function")
                panel.updateCurrentSettings()
        }
        onAboutToHide: {
            const panel = mainItem.settingsPanel()
            if (panel && typeof panel.saveCurrentSettings === "function")
                panel.saveCurrentSettings()
        }

        contentItem: Loader {
            id: loader
            objectName: "settingsScreenLoader"
            active: settingsPopup.visible
            Component.onCompleted: setSource(Qt.resolvedUrl("Settings.qml"), { darkStyle: true })
        }
    }

    OVTDialog {
        id: preliminaryMessage
        objectName: "preliminaryMessage"
        icon: ovtGS.iconCritical
        title: qsTr("Preliminary")
        text: qsTr("This is a preliminary version of Orvanta.\nIt can be unstable and could cause crashes or data loss.\nIt is intended for testing only.")
        onYes: mainItem.showLoginScreen()
    }

    // A manual that is missing or does not open is told, whichever of its links was used.
    Connections {
        target: userManual
        function onOpenFailed(message) {
            manualFailedDialog.text = message
            manualFailedDialog.open()
        }
    }

    OVTDialog {
        id: manualFailedDialog
        objectName: "manualFailedDialog"
        icon: ovtGS.iconWarning
        title: qsTr("User Manual")
    }

    OVTDialog {
        id: quitDialog
        objectName: "quitDialog"
        icon: ovtGS.iconWarning
        readonly property string losing: mainItem.unsavedWorkText()
        title: qsTr("Are you sure?")
        text: (losing !== "" ? losing + " " : "") + qsTr("Are you sure you want to quit Orvanta?")
        standardButtons: ovtGS.buttonNo | ovtGS.buttonYes
        onYes: Qt.quit()
    }

    OVTDialog {
        id: aboutDialog
        objectName: "aboutDialog"
        icon: ovtGS.iconInformation
        title: qsTr("About Orvanta")
        text: "\n" + qsTr("Version") + " " + settingsManager.softwareVersion
        detailedText: "Orvanta\n"
                      + qsTr("Version") + " " + settingsManager.softwareVersion + "\n"
                      + qsTr("Released on") + " "
                      + settingsManager.softwareReleaseDate.toLocaleDateString(Qt.locale(), Locale.ShortFormat) + "\n"
                      + settingsManager.copyrightStatement
    }

    OVTDialog {
        id: operationNotAllowed
        objectName: "operationNotAllowed"
        icon: ovtGS.iconCritical
        title: qsTr("Cannot perform this operation")
        text: qsTr("You are not allowed to perform this operation!")
    }
}
