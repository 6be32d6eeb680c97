import QtQuick
import OVTCommon 1.0

// The wizard's protocols step: the protocol manager on the study's protocols. A new study's choice
// stays pending until the start; each change is handed to the wizard.
StudyStepFrame {
    id: protocolsView
    objectName: "protocolsView"
    title: qsTr("Select protocols")
    backButton.objectName: "protocolBackButton"
    infoButton.objectName: "infoProtocolSelector"
    cancelButton.objectName: "protocolCancelButton"
    property var focusGroups: [backButton, infoButton, cancelButton].concat(pManager.focusGroups)
    property bool newStudy: true
    property var protocolsList: []
    property var studyId: -1
    signal protocolsEdited(var protocols)
    onInfoRequested: protocolInfo.open()

    ProtocolManager {
        id: pManager
        objectName: "pManager"
        anchors.fill: parent
        newStudyProtocols: protocolsView.protocolsList
        studyID: protocolsView.studyId
        onVisibleChanged: if (visible) refresh()
        Component.onCompleted: refresh()
        onProtocolChanged: {
            protocolsView.protocolsEdited(protocolsView.newStudy
                ? newStudyProtocols : protocolsFilter.getAssociatedProtocols(protocolsView.studyId))
        }
    }

    WarningMessagePopup {
        id: protocolInfo
        accentColor: ovtGS.menuItemColorOn
        info: true
        message: "INFO"
        content: qsTr("Select one or more protocols in the table to be associated to the study, then go back.") + "<br>"
                 + qsTr("If you want to create a new protocol, click on the Add New Protocol button.")
    }
}
