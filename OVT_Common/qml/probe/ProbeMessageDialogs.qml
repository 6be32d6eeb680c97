import QtQuick
import OVTCommon.Dialogs

// What the live probe panel tells the operator in dialogs of one button: a connection the probe
// refused, a connection lost, a probe that sends no images, a recording that could not be written.
// The dialogs show over `panel`; their button only closes them.
QtObject {
    id: messages

    property Item panel: null

    function tellConnectionRefused() {
        clariusConnectionWarning.open()
    }

    function tellConnectionLost() {
        clariusConnectionLost.open()
    }

    function tellNoImages() {
        firewallWarning.open()
    }

    // Images come again: the firewall question is answered.
    function dismissNoImages() {
        if (firewallWarning.visible)
            firewallWarning.close()
    }

    function tellRecordingFailed() {
        recordingFailedWarning.open()
    }

    // Over the panel.
    readonly property list<QtObject> dialogs: [
        OVTDialog {
            id: clariusConnectionWarning
            objectName: "clariusConnectionWarning"
            parent: messages.panel
            title: qsTr("Clarius Connection Warning")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes
            text: qsTr("Connection can not be established with the ultrasound device.") + "<br><br>"
                  + qsTr("Please check the following:") + "<br><br>"
                  + qsTr("- Verify that the IP address and port settings are correct;") + "<br>"
                  + qsTr("- Ensure that you are connected to the correct Wi-Fi network;") + "<br>"
                  + qsTr("- Make sure the Clarius mobile app is currently active and running on your device.")
        },

        OVTDialog {
            id: clariusConnectionLost
            objectName: "clariusConnectionLost"
            parent: messages.panel
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes
            text: qsTr("Connection with the ultrasound device was lost.") + "<br>" + qsTr("Please try to reconnect.")
        },

        // Asks for the application to be let through, never for the firewall to be turned off.
        OVTDialog {
            id: firewallWarning
            objectName: "firewallWarning"
            parent: messages.panel
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes
            text: qsTr("No images arrive from the ultrasound device.") + "<br>"
                  + qsTr("Please make sure that the firewall on this device allows this application to receive the probe's images, and that probe scanning is active on the mobile app.")
        },

        OVTDialog {
            id: recordingFailedWarning
            objectName: "recordingFailedWarning"
            parent: messages.panel
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes
            text: qsTr("The recording could not be written and has stopped.") + "<br>"
                  + qsTr("Please check the free space of the disk and record again.")
        }
    ]
}
