import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// The pass phrase of a probe network the system holds none for. It stays only in the field, which is
// emptied at every opening, and goes only out with `passPhraseEntered`.
Dialog {
    id: passwordDialog

    property string networkName: ""

    signal passPhraseEntered(string network, string passPhrase)

    // Asks for the pass phrase of `network`.
    function ask(network) {
        networkName = network
        passwordInput.text = ""
        open()
    }

    anchors.centerIn: parent
    width: 250
    height: 105
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    standardButtons: Dialog.Ok | Dialog.Cancel

    TextField {
        id: passwordInput
        objectName: "passwordInput"
        width: parent.width
        placeholderText: qsTr("Enter password")
        echoMode: TextInput.Password
        focus: true
        onAccepted: passwordDialog.accept()
    }

    onAccepted: passPhraseEntered(networkName, passwordInput.text)
}
