import QtQuick

// The setup frame of the FMD analysis view: for now only the members the view reads, with no page
// shown; its timeline, B-mode, Doppler and blood pressure pages come later.
Item {
    id: setupPanel

    property int idxItem: -1
    property var activeSelector: null
    property var focusGroups: []
    readonly property color textElementColorOn: "#cccccc"

    function goNext(idx) {
    }

    function goBack(idx) {
    }
}
