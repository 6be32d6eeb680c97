import QtQuick

// The charts column of the FMD review.
Item {
    // The review view (FMD_Review) whose state the charts show and edit.
    property var review
}
