import QtQuick
import QtQuick.Controls

// Developer tool: the live probe panel alone in a popup, to find, connect, scan and freeze a probe
// without an analysis plug-in. Closing freezes a scanning probe and keeps the connection; the next
// opening shows the same panel.
Popup {
    id: root
    objectName: "testProbe"

    // The panel, a file of its own so that the view loads without it.
    property url panelSource: Qt.resolvedUrl("TestProbePanel.qml")
    readonly property Item panel: panelLoader.item
    property bool groupsPushed: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 1024
    height: 768
    padding: 0
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    onVisibleChanged: {
        if (visible) {
            if (panel && (enableKeyboardNavigation || enableAccessibility)) {
                focusManager.pushGroups(panel.focusGroups, panel)
                groupsPushed = true
            }
            return
        }
        if (groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
        // Never left scanning behind a closed popup.
        if (panel)
            panel.stopProbe()
    }

    Loader {
        id: panelLoader
        objectName: "panelLoader"
        anchors.fill: parent
        source: root.panelSource
        onLoaded: item.initialize("")
    }
}
