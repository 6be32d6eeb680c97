import QtQuick

// The names of the review host popup that a review view reads, with its two dialogs counting their
// openings instead of asking; the view is loaded as the host loads it.
Item {
    id: reviewPopup

    property int currentDocumentIdx: 0
    property int totalDocuments: 1
    property bool bFromArchive: true
    property int closed: 0
    property int previous: 0
    property int next: 0
    readonly property alias reviewLoader: reviewLoader

    signal docDeleted(var docId)
    signal previousPressed()
    signal nextPressed()

    onPreviousPressed: ++previous
    onNextPressed: ++next

    function close() {
        ++closed
    }

    function load(url, document, study) {
        reviewLoader.setSource(url, { currentDocument: document, currentStudy: study })
        return reviewLoader.item
    }

    Loader {
        id: reviewLoader
        anchors.fill: parent
    }

    QtObject {
        id: confirmDocumentDeletionFromReview
        objectName: "confirmDocumentDeletionFromReview"
        property var document
        property var study
        property int opened: 0
        function open() { ++opened }
    }

    QtObject {
        id: confirmDocumentReAnalize
        objectName: "confirmDocumentReAnalize"
        property var plugin
        property var document
        property var study
        property real time: -1
        property bool videoFile: false
        property int opened: 0
        function open() { ++opened }
    }

    readonly property var deletionDialog: confirmDocumentDeletionFromReview
    readonly property var reAnalysisDialog: confirmDocumentReAnalize
}
