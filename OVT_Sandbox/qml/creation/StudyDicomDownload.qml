import QtQuick
import "studyCreation.js" as Creation

// The end of the download the wizard awaits: the server instance chosen last. The end of an instance
// chosen earlier is not the awaited one.
QtObject {
    id: download
    property bool downloading: false
    property string awaitedFile: ""
    signal ended(string file, bool ready)

    readonly property Connections manager: Connections {
        target: dicomManager
        function onInstanceReady(fileUrl, ready) {
            if (!download.downloading || Creation.localPath(fileUrl) !== Creation.localPath(download.awaitedFile))
                return
            download.ended(download.awaitedFile, ready)
        }
    }
}
