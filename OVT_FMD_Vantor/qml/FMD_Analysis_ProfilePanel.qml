import QtQuick

// The profiling readout of the FMD analysis view: the plug-in's diameter and Doppler processing times
// of the last frame in microseconds, read four times a second while shown.
Rectangle {
    id: profilePanel

    width: 150
    height: 100
    color: "blue"

    Grid {
        anchors.fill: parent
        anchors.margins: 5
        columns: 2

        Text { text: qsTr("Diameter:"); color: "white" }
        Text { id: diameterTime; color: "white"; horizontalAlignment: Text.AlignRight }
        Text { text: qsTr("Doppler:"); color: "white" }
        Text { id: dopplerTime; color: "white"; horizontalAlignment: Text.AlignRight }
    }

    Timer {
        interval: 250
        repeat: true
        running: profilePanel.visible
        onTriggered: {
            diameterTime.text = Math.round(profilingManager.profileData0 / 1000).toLocaleString(Qt.locale(), "f", 0)
                                + " us"
            dopplerTime.text = Math.round(profilingManager.profileData1 / 1000).toLocaleString(Qt.locale(), "f", 0)
                               + " us"
        }
    }
}
