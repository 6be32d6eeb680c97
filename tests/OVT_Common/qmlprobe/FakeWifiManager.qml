import QtQuick

// A Wi-Fi manager as the panel reaches it: the test says whether the computer is on a probe network,
// which pass phrases the system holds and which join works, publishes scans with publish(), and reads
// what the panel asked for in `calls` (the pass phrase of a join apart, in `joins`).
QtObject {
    property bool connectedToProbe: false
    property var directWifiNetworks: []
    // Network name to the pass phrase the system holds for it.
    property var savedPassPhrases: ({})
    // Network name to the pass phrase that joins it.
    property var passPhrases: ({})
    property bool autoScanning: false
    property var calls: []
    property var joins: []

    signal wifiNetworksChanged()

    function record(call) {
        calls = calls.concat([call])
    }

    function count(call) {
        return calls.filter(c => c === call).length
    }

    function publish(networks) {
        directWifiNetworks = networks
        wifiNetworksChanged()
    }

    function isConnectedToProbe() { record("isConnectedToProbe"); return connectedToProbe }
    function autoScanNetworks() { record("autoScanNetworks"); autoScanning = true }
    function stopAutoScanningNetworks() { record("stopAutoScanningNetworks"); autoScanning = false }

    function checkSavedPassword(network) {
        record("checkSavedPassword " + network)
        autoScanning = false
        return savedPassPhrases[network] !== undefined
    }

    function connectToNetwork(network, passPhrase) {
        record("connectToNetwork " + network)
        joins = joins.concat([{ network: network, passPhrase: passPhrase }])
        const used = passPhrase === "" ? savedPassPhrases[network] : passPhrase
        const joined = passPhrases[network] !== undefined && used === passPhrases[network]
        if (!joined)
            autoScanning = true
        return joined
    }
}
