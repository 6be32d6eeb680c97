import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// The archive screen: a black strip with the Home button, the tabs of the studies and of the five
// record kinds and the title, over a stack that shows the selected tab's panel. The main window loads
// it anew each time, with its one-shot requests for the studies table (`highlightLast`, `studyOpen`
// with `studyToOpen`); the panels find the names below in its scope.
Item {
    id: archive
    objectName: "archive"

    property bool highlightLast: false
    property bool studyOpen: false
    property var studyToOpen: -1
    property color colorOn: ovtGS.menuItemColorOn
    property bool tabIconAlwaysOn: false
    property bool tabIconVisible: true
    property bool comboIconVisible: true
    property color filterAreaBackground: "#ccc"
    property int windowPadding: 25

    // Read once, when the screen is made.
    readonly property bool customTags: settingsManager.getConfigSettingValue("USE_CUSTOM_TAGS") === true
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property var tabs: [studiesTab, patientsTab, operatorsTab, institutesTab, protocolsTab, tagsTab]
    readonly property var panels: [studies, patients.item, operators.item, institutes.item, protocols.item, tags.item]
    readonly property var panelGroups: {
        const panel = panels[swipeView.currentIndex]
        return panel && panel.focusGroups ? panel.focusGroups : []
    }
    // The tabs, the shown panel's groups, then Home (last, although it stands at the left).
    property var focusGroups: tabs.concat(panelGroups).concat([homeButton])
    property bool groupsPushed: false

    Component.onCompleted: {
        // Without a window no frame comes: the panels follow at once.
        if (!Window.window)
            Qt.callLater(makeNextPanel)
        if (navigationOn) {
            focusManager.pushGroups(focusGroups, archive)
            groupsPushed = true
        }
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    Rectangle {
        id: strip
        objectName: "tabStrip"
        width: parent.width
        height: 40
        color: "black"

        ButtonSet02 {
            id: homeButton
            objectName: "homeButton"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            imageSource: "qrc:/OVT_Common/images/home.png"
            tooltipText: qsTr("Home")
            onClicked: showDashboardScreen()
        }

        TabBar {
            id: archiveTabs
            objectName: "archiveTabs"
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height
            contentHeight: 40
            spacing: 0
            padding: 0

            background: Rectangle {
                color: "black"
            }

            ArchiveTab {
                id: studiesTab
                objectName: "studiesTab"
                text: qsTr("Studies")
                iconName: "study.png"
                Accessible.description: qsTr("Switches to the studies")

                // A record panel's request to the Studies tab: the record and its id, and the list it
                // applies to; the Studies tab sets the id back to null once it has applied it.
                property var patientIdFilter
                property var operatorIdFilter
                property var instituteIdFilter
                property var protocolIdFilter
                property var tagIdFilter
                property var tableFilter
                property var patientSelected
                property var operatorSelected
                property var instituteSelected
                property var protocolSelected
                property var tagSelected
            }

            ArchiveTab {
                id: patientsTab
                objectName: "patientsTab"
                text: qsTr("Patients")
                iconName: "patient.png"
                Accessible.description: qsTr("Switches to the patients")
            }

            ArchiveTab {
                id: operatorsTab
                objectName: "operatorsTab"
                text: qsTr("Operators")
                iconName: "operator.png"
                Accessible.description: qsTr("Switches to the operators")
            }

            ArchiveTab {
                id: institutesTab
                objectName: "institutesTab"
                text: qsTr("Institutes")
                iconName: "institute.png"
                Accessible.description: qsTr("Switches to the institutes")
            }

            ArchiveTab {
                id: protocolsTab
                objectName: "protocolsTab"
                text: qsTr("Protocols")
                iconName: "protocol.png"
                Accessible.description: qsTr("Switches to the protocols")
            }

            ArchiveTab {
                id: tagsTab
                objectName: "tagsTab"
                visible: archive.customTags
                enabled: archive.customTags
                text: qsTr("Tags")
                iconName: "tag.png"
                Accessible.description: qsTr("Switches to the tags")
            }
        }

        Text {
            objectName: "screenTitle"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Archive")
            font.pixelSize: ovtGS.textTitle2Size
            font.bold: ovtGS.textTitle2Bold
            color: ovtGS.textTitle2Color
        }
    }

    StackLayout {
        id: swipeView
        objectName: "swipeView"
        y: strip.height
        width: parent.width
        height: parent.height - y
        clip: true
        currentIndex: archiveTabs.currentIndex

        StudiesPanel {
            id: studies
            documentsViewLater: true
        }

        PanelSlot {
            id: patients
            sourceComponent: PatientsPanel {}
        }

        PanelSlot {
            id: operators
            sourceComponent: OperatorsPanel {}
        }

        PanelSlot {
            id: institutes
            sourceComponent: InstitutesPanel {}
        }

        PanelSlot {
            id: protocols
            sourceComponent: ProtocolsPanel {}
        }

        PanelSlot {
            id: tags
            sourceComponent: TagsPanel {}
        }
    }

    // The Studies tab's documents view and the record tabs' panels are made with the screen, one at a
    // time once the Studies tab has shown, the window taking its input and frames between them:
    // together they cost the screen's first frame more than the Studies tab itself. A view or tab chosen
    // before it is made makes it at once.
    readonly property var panelSlots: [studies.documentsSlot, patients, operators, institutes, protocols, tags]
    readonly property bool panelsPending: panelSlots.some(slot => !slot.active)
    property bool panelsStarted: false
    property bool firstFrameSynced: false

    // The first frame that shows the screen is the one synchronised after it was made: a frame swapped
    // before that was drawn earlier. Both signals come from the render thread, in this order.
    Connections {
        target: archive.panelsStarted ? null : archive.Window.window
        function onAfterSynchronizing() {
            archive.firstFrameSynced = true
        }
        function onFrameSwapped() {
            if (!archive.firstFrameSynced || archive.panelsStarted)
                return
            archive.panelsStarted = true
            archive.makeNextPanel()
        }
    }

    function makeNextPanel() {
        const next = panelSlots.find(slot => !slot.active)
        if (!next)
            return
        next.active = true
        if (panelsPending)
            Qt.callLater(makeNextPanel)
    }

    component PanelSlot: Loader {
        active: false
        onVisibleChanged: {
            if (visible)
                active = true
        }
        // A panel made while its tab is shown takes the steps of being shown.
        onLoaded: {
            if (visible) {
                item.visible = false
                item.visible = true
            }
        }
    }

    // One tab of the strip: light while selected, its icon shown on the selected tab.
    component ArchiveTab: TabButton {
        id: tab

        property string iconName
        readonly property bool selected: TabBar.index === archiveTabs.currentIndex
        readonly property bool outlined: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

        // A hidden tab takes no place in the strip.
        width: visible ? 120 : 0
        height: 40
        implicitWidth: width
        implicitHeight: height
        hoverEnabled: true
        padding: 0

        Accessible.name: text
        Accessible.role: Accessible.PageTab

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                if (!archive.navigationOn)
                    return
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else
                    focusManager.focusPreviousGroup()
                if (!keyboardActive)
                    keyboardActive = true
                event.accepted = true
            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                archiveTabs.currentIndex = TabBar.index
                event.accepted = true
            }
        }

        background: Rectangle {
            objectName: "tabBackground"
            radius: 4
            color: tab.selected ? "#EEEEEE" : "#000000"
            border.width: 2
            border.color: tab.outlined ? ovtGS.focusOutlineColor : "transparent"
        }

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 2

                ButtonSet02 {
                    objectName: "tabIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    visible: archive.tabIconAlwaysOn || (archive.tabIconVisible && tab.selected)
                    borderOn: false
                    tooltipEnabled: false
                    // The tab takes the clicks.
                    enabledMA: false
                    imageSource: "qrc:/OVT_Common/images/" + tab.iconName
                    backLight: tab.selected ? "#000000" : (tab.hovered ? archive.colorOn : "#EEEEEE")
                }

                Text {
                    objectName: "tabText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.text
                    font.pixelSize: 14
                    color: tab.selected ? "#000000" : (tab.hovered ? archive.colorOn : "#EEEEEE")
                }
            }
        }
    }
}
