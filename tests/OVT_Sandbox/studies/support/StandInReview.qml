import QtQuick
import OVTCommon 1.0

// A review view as the plug-ins' review views meet the review popup: the document and study it is
// given, the position, previous and next, deletion and re-analysis through the popup's dialogs (the
// FMD document's re-analysis from the player's position, 2.5 s here), and the close.
Rectangle {
    id: view
    objectName: "standInReview"

    property var currentDocument
    property var currentStudy
    property var focusGroups: [previousButton, nextButton, closeButton]
    readonly property string position: (reviewPopup.currentDocumentIdx + 1) + " / " + reviewPopup.totalDocuments

    color: "#202020"

    Text {
        objectName: "position"
        color: "white"
        text: view.position
    }

    Row {
        y: 40
        spacing: 10

        TextButton {
            id: previousButton
            objectName: "previousButton"
            text: "previous"
            enabled: reviewPopup.currentDocumentIdx > 0
            onClicked: reviewPopup.previousPressed()
        }
        TextButton {
            id: nextButton
            objectName: "nextButton"
            text: "next"
            enabled: reviewPopup.currentDocumentIdx < reviewPopup.totalDocuments - 1
            onClicked: reviewPopup.nextPressed()
        }
        TextButton {
            objectName: "deleteButton"
            text: "delete"
            onClicked: {
                confirmDocumentDeletionFromReview.document = view.currentDocument
                confirmDocumentDeletionFromReview.study = view.currentStudy
                confirmDocumentDeletionFromReview.open()
            }
        }
        TextButton {
            objectName: "reAnalyseButton"
            text: "re-analyse"
            enabled: reviewPopup.bFromArchive && authenticationManager.canWriteArchives()
            onClicked: {
                const type = view.currentDocument.getDocumentType()
                const video = type === "StiffnessAndIMT" || type === "FMD"
                confirmDocumentReAnalize.plugin = reviewPopup.currentPlugin
                confirmDocumentReAnalize.document = view.currentDocument
                confirmDocumentReAnalize.study = view.currentStudy
                confirmDocumentReAnalize.videoFile = video
                confirmDocumentReAnalize.time = type === "FMD" ? 2.5 : (video ? view.currentDocument.endTime : -1)
                confirmDocumentReAnalize.open()
            }
        }
        TextButton {
            id: closeButton
            objectName: "closeButton"
            text: "close"
            onClicked: reviewPopup.close()
        }
    }
}
