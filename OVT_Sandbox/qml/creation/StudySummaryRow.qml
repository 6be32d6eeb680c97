import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// One step of the wizard's summary: its mark on the line of steps, its icon, caption and texts, and
// the arrow to the step; a click (or Space, Enter, Return under keyboard navigation) asks for the step.
Rectangle {
    id: row
    property string caption
    property string iconSource
    property bool complete: false
    property bool firstRow: false
    property bool alwaysTicked: false
    property bool rowEnabled: true
    // The steps of a stored study are shown, not chosen: their ticks are grey.
    property bool greyTick: false
    // The red cross of an incomplete step: while the start is pointed at or focused.
    property bool showFail: false
    // No hovering while the wizard's stack is in a transition.
    property bool busy: false
    property bool navigationOn: false
    property color colorOn: ovtGS.menuItemColorOn
    default property alias content: texts.data
    readonly property bool hoveredRow: rowArea.containsMouse && !keyboardActive && !row.busy && rowEnabled
    readonly property bool focusedRow: activeFocus && keyboardActive
    signal activated()

    Layout.fillWidth: true
    Layout.preferredHeight: 90
    color: "transparent"
    activeFocusOnTab: false

    Keys.onPressed: event => {
        if (!row.navigationOn)
            return
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            keyboardActive = true
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            event.accepted = true
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            keyboardActive = true
            if (row.rowEnabled)
                row.activated()
            event.accepted = true
        }
    }

    // The step mark fills its column.
    Item {
        anchors.left: parent.left
        width: 80
        height: parent.height

        SideCheck {
            objectName: "check"
            topL: !row.firstRow
            bottomL: true
            check: row.complete || row.alwaysTicked
            fail: !row.complete && !row.alwaysTicked && row.showFail
            trigger: row.greyTick
        }
    }

    Rectangle {
        id: section
        anchors.fill: parent
        anchors.leftMargin: 85
        anchors.rightMargin: 5
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        visible: row.rowEnabled
        color: row.hoveredRow || row.focusedRow ? Qt.rgba(row.colorOn.r, row.colorOn.g, row.colorOn.b, 0.1)
                                                : "#0c000000"
        border.width: enableKeyboardNavigation && !enableAccessibility && row.focusedRow ? 3 : 1
        border.color: enableKeyboardNavigation && !enableAccessibility && row.focusedRow
                      ? ovtGS.focusOutlineColor : (row.hoveredRow ? row.colorOn : ovtGS.scLineColor)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 105
        anchors.rightMargin: 85
        spacing: 15

        ButtonSet02 {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            enabled: false
            borderOn: false
            tooltipEnabled: false
            imageSource: row.iconSource
            backLightDisabledColor: row.hoveredRow && !keyboardActive ? row.colorOn : "gray"
        }

        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 2

            MultiLabel {
                index: 5
                text: row.caption
            }
        }
    }

    ButtonSet02 {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 80
        visible: row.rowEnabled
        enabled: false
        borderOn: false
        tooltipEnabled: false
        imageSource: "qrc:/OVT_Common/images/next.png"
        backLightDisabledColor: row.hoveredRow || row.focusedRow ? row.colorOn : "gray"
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        hoverEnabled: true
        enabled: row.rowEnabled
        onClicked: {
            keyboardActive = false
            row.activated()
        }
    }
}
