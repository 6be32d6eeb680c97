import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The home screen: the logos, one tile per analysis plug-in (which starts a new study), the archive,
// settings, manual and exit buttons, the developers' test views when the flags ask for them, and the
// account menu. It holds no data: plug-ins, rights and flags come from the program's services.
Item {
    id: dashboardMain
    objectName: "dashboard"

    property color bgColor: "white"
    property color accentColor: "#bbbbbb"
    property int logoDim: 80
    property int plateDim: 140
    // Each tile appends itself; the list is assigned anew so that bindings on it follow.
    property var dashIcons: []
    property var focusGroups: [userButton].concat(dashIcons).concat([archiveButton, settingsButton, manualButton,
                                                                    exitButton, grabberButton, encoderButton,
                                                                    videoUtilitesButton, probesButton])

    // Read once, when the view is made; an unknown flag reads as false.
    readonly property bool partnerLogos: settingsManager.getConfigSettingValue("KORUMI_LOGO") === true
    readonly property bool testPlayers: settingsManager.getConfigSettingValue("ENABLE_TEST_PLAYERS") === true
    readonly property bool testProbes: settingsManager.getConfigSettingValue("ENABLE_PROBES") === true
    // Vertical measures that scale follow the screen's height against this reference.
    readonly property real heightRatio: height / 686
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    function addDashIcon(icon) {
        const icons = dashIcons.slice()
        icons.push(icon)
        dashIcons = icons
    }

    function startStudy(plugin) {
        if (!authenticationManager.canWriteArchives()) {
            cannotCreateDialog.open()
            return
        }
        const component = pluginRepeater.newStudyComponent
        if (!component || component.status !== Component.Ready) {
            console.log("Study creation cannot open:", component ? component.errorString() : "no component")
            return
        }
        const popup = component.createObject(dashboardMain, { plugin: plugin })
        if (popup)
            popup.open()
        else
            console.log("Study creation could not be made:", component.errorString())
    }

    function openArchive() {
        if (authenticationManager.canReadArchives() || authenticationManager.canWriteArchives())
            mainLoader.setSource(Qt.resolvedUrl("Archive.qml"), { highlightLast: false })
        else
            operationNotAllowed.open()
    }

    function openSettings() {
        if (authenticationManager.canEditSettings())
            mainLoader.setSource(Qt.resolvedUrl("Settings.qml"))
        else
            operationNotAllowed.open()
    }

    // A test view is made by its file at the first activation and shown again afterwards; a view that
    // does not load leaves the dashboard as it is.
    function openTestView(button) {
        button.viewLoader.source = button.viewSource
        if (button.view)
            button.view.open()
        else
            console.log("Test view not loaded:", button.viewSource)
    }

    Component.onCompleted: {
        dummyanimation.start()
        if (navigationOn) {
            focusManager.groups = focusGroups
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
        }
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: dashboardMain.bgColor
    }

    Rectangle {
        objectName: "topLine"
        width: parent.width
        height: 1
        color: "#bbbbbb"
    }

    Item {
        id: centralSection
        objectName: "centralSection"
        width: parent.width
        height: 550 * dashboardMain.heightRatio
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            id: band
            objectName: "band"
            width: parent.width
            height: 440 * dashboardMain.heightRatio
            color: dashboardMain.accentColor

            // The disc's centre lies on the band's top edge; from 30 px above the edge down it shows.
            Item {
                objectName: "makerPlate"
                visible: !dashboardMain.partnerLogos
                x: Math.round((band.width - dashboardMain.plateDim) / 2)
                y: -30
                width: dashboardMain.plateDim
                height: dashboardMain.plateDim / 2 + 30
                clip: true

                Rectangle {
                    objectName: "disc"
                    y: -(dashboardMain.plateDim / 2 - 30)
                    width: dashboardMain.plateDim
                    height: dashboardMain.plateDim
                    radius: dashboardMain.plateDim / 2
                    color: dashboardMain.bgColor

                    Image {
                        objectName: "makerLogo"
                        x: 21
                        y: 40
                        width: dashboardMain.logoDim
                        height: dashboardMain.logoDim
                        source: "qrc:/OVT_Common/images/Logo_NUVREL_Q.png"
                        sourceSize: Qt.size(2 * dashboardMain.logoDim, 2 * dashboardMain.logoDim)
                    }
                }
            }

            Rectangle {
                objectName: "partnerStrip"
                visible: dashboardMain.partnerLogos
                width: band.width
                height: dashboardMain.plateDim / 2 - 10
                color: dashboardMain.bgColor

                Image {
                    objectName: "partnerLogo"
                    width: 260
                    height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 20
                    source: dashboardMain.partnerLogos ? "qrc:/OVT_Common/images/Logo_KORUMI.png" : ""
                }
            }

            Image {
                objectName: "productLogo"
                width: 500
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                x: Math.round((band.width - width) / 2)
                y: (130 - height) * dashboardMain.heightRatio
                source: dashboardMain.partnerLogos ? "qrc:/images/pellumor_logo.png" : "qrc:/images/ovt_logo.png"
            }
        }

        Grid {
            id: appGrid
            objectName: "appGrid"
            anchors.centerIn: parent
            rows: 2
            columns: pluginRepeater.count
            spacing: 40

            Repeater {
                id: pluginRepeater
                objectName: "pluginRepeater"

                // Made once per dashboard; relative to this file, so the popup of the same folder.
                property var newStudyComponent: Qt.createComponent("StudyCreationPopup.qml")

                model: pluginManager.plugins

                DashAppIcon {
                    required property var modelData
                    required property int index
                    property var plugin: modelData

                    objectName: "pluginIcon" + index
                    img_source: "image://plugins/" + index
                    app_name: plugin.getPluginName()

                    Component.onCompleted: dashboardMain.addDashIcon(this)
                    onClicked: dashboardMain.startStudy(plugin)
                }
            }

            OVTDialog {
                id: cannotCreateDialog
                objectName: "cannotCreateDialog"
                title: qsTr("Permission denied")
                text: qsTr("You are not allowed to create new study")
                icon: ovtGS.iconWarning
                standardButtons: ovtGS.buttonYes
            }
        }
    }

    Grid {
        id: menuGrid
        objectName: "menuGrid"
        anchors.horizontalCenter: parent.horizontalCenter
        y: centralSection.y + band.height + 20
        // One row of as many columns as buttons are shown: a fixed column count would add the spacing
        // of the empty columns to the width and move the row off the centre.
        rows: 1
        spacing: 15
        verticalItemAlignment: Grid.AlignBottom

        DashButton {
            id: archiveButton
            objectName: "archiveButton"
            bt_label: qsTr("archive")
            img_source: "qrc:/images/archive.png"
            onClicked: dashboardMain.openArchive()
        }

        DashButton {
            id: settingsButton
            objectName: "settingsButton"
            bt_label: qsTr("settings")
            img_source: "qrc:/images/settings.png"
            onClicked: dashboardMain.openSettings()
        }

        DashButton {
            id: manualButton
            objectName: "manualButton"
            bt_label: qsTr("manual")
            img_source: "qrc:/images/manual.png"
            onClicked: userManual.open()
        }

        DashButton {
            id: exitButton
            objectName: "exitButton"
            bt_label: qsTr("exit")
            img_source: "qrc:/images/exit.png"
            onClicked: quitDialog.open()
        }

        TestViewButton {
            id: grabberButton
            objectName: "grabberButton"
            bt_label: "TEST PLAYER"
            visible: dashboardMain.testPlayers
            viewSource: Qt.resolvedUrl("TestPlayerMdk.qml")
            viewLoader: grabberLoader
            view: testgrabber
            property var testgrabber: null

            Loader {
                id: grabberLoader
                objectName: "grabberLoader"
                onLoaded: grabberButton.testgrabber = item
            }
        }

        TestViewButton {
            id: encoderButton
            objectName: "encoderButton"
            bt_label: "TEST ENCODER"
            visible: dashboardMain.testPlayers
            viewSource: Qt.resolvedUrl("TestEncoder.qml")
            viewLoader: encoderLoader
            view: testencoder
            property var testencoder: null

            Loader {
                id: encoderLoader
                objectName: "encoderLoader"
                onLoaded: encoderButton.testencoder = item
            }
        }

        TestViewButton {
            id: videoUtilitesButton
            objectName: "videoUtilitesButton"
            bt_label: "TEST VIDEO UTILITES"
            visible: dashboardMain.testPlayers
            viewSource: Qt.resolvedUrl("TestVideoUtilities.qml")
            viewLoader: videoUtilitiesLoader
            view: testvideoutilities
            property var testvideoutilities: null

            Loader {
                id: videoUtilitiesLoader
                objectName: "videoUtilitiesLoader"
                onLoaded: videoUtilitesButton.testvideoutilities = item
            }
        }

        TestViewButton {
            id: probesButton
            objectName: "probesButton"
            bt_label: "TEST PROBES"
            visible: dashboardMain.testPlayers && dashboardMain.testProbes
            viewSource: Qt.resolvedUrl("TestProbe.qml")
            viewLoader: probesLoader
            view: testprobes
            property var testprobes: null

            Loader {
                id: probesLoader
                objectName: "probesLoader"
                onLoaded: probesButton.testprobes = item
            }
        }
    }

    ButtonSet02_archive {
        id: userButton
        objectName: "userButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: 10
        width: 40
        height: 40
        imageSource: "qrc:/OVT_Common/images/operator.png"
        tooltipText: qsTr("Logout")
        enabled: logoutAction.enabled
        onClicked: testMenu.open()

        Popup {
            id: testMenu
            objectName: "testMenu"
            x: userButton.width - width
            y: userButton.height + 5
            width: 200
            height: 100
            padding: 0
            modal: false
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

            background: Rectangle {
                color: "#222222"
                radius: 6
            }

            property bool groupsPushed: false

            onVisibleChanged: {
                if (visible && dashboardMain.navigationOn) {
                    focusManager.pushGroups([logoutButton])
                    groupsPushed = true
                } else if (!visible && groupsPushed) {
                    focusManager.popGroups()
                    groupsPushed = false
                }
            }

            // Logout from the menu ends the dashboard with the menu open.
            Component.onDestruction: {
                if (groupsPushed)
                    focusManager.popGroups()
            }

            Column {
                anchors.centerIn: parent
                spacing: 10

                // As wide as the button below: a long name is elided, never wider than the menu.
                Text {
                    objectName: "userName"
                    width: logoutButton.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: authenticationManager.username()
                    color: "gray"
                }

                TextButton {
                    id: logoutButton
                    objectName: "logoutButton"
                    width: 180
                    height: 40
                    textButton: qsTr("Logout")
                    tooltipEnabled: false
                    onClicked: logoutAction.trigger()
                }
            }
        }
    }

    // Keeps the window repainting for a second after the dashboard comes back from another screen.
    Rectangle {
        id: dummyrect
        objectName: "dummyrect"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: 10
        height: 10
        visible: false

        ColorAnimation on color {
            id: dummyanimation
            objectName: "dummyanimation"
            running: false
            from: "red"
            to: "black"
            duration: 1000
        }
    }

    // A test button with the file of its view, the loader that makes it and the view once made.
    component TestViewButton: DashButton {
        property url viewSource
        property Loader viewLoader
        property var view: null

        width: 50
        height: 50
        onClicked: dashboardMain.openTestView(this)
    }
}
