import QtQuick
import OVTCommon 1.0

// One active filter of the Studies tab: its kind's icon, for operator and date chips the list it
// applies to, its text and a delete button; a click, or Space, Enter or Return, asks for its removal.
// `warned` is set by its holder while the button that removes every chip is hovered.
Rectangle {
    id: filterElem
    objectName: "filterChip"

    property string text: ""
    property string conditionId: ""
    property string attribute: ""
    property string table: "studies"
    property color deleteColor: "red"
    property bool showIcon: true
    property var attributes: ({})
    property bool warned: false
    property color fill: "#FFEEEEEE"

    readonly property bool listIconShown: attribute === "operator" || attribute === "date"
    readonly property bool keyboardShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive && activeFocus
    readonly property bool hot: chipMouse.containsMouse || warned

    signal removeTrigger(var elem)

    width: label.implicitWidth + 72 + (listIconShown ? 25 : 0)
    height: 40
    radius: 2
    color: fill
    border.width: keyboardShown ? 3 : 1
    border.color: keyboardShown ? ovtGS.focusOutlineColor : (hot ? deleteColor : "darkgrey")
    activeFocusOnTab: false
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("REMOVE FILTER") + " " + text

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            if (!enableKeyboardNavigation && !enableAccessibility)
                return
            keyboardActive = true
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            event.accepted = true
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            event.accepted = true
            filterElem.removeTrigger(filterElem)
        }
    }

    // The red tint while the chip would go.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "red"
        opacity: 0.1
        visible: filterElem.hot
    }

    Row {
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Image {
            objectName: "chipIcon"
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            visible: filterElem.showIcon
            source: filterElem.attributes[filterElem.attribute] ? filterElem.attributes[filterElem.attribute][0] : ""
            sourceSize: Qt.size(52, 52)
            fillMode: Image.PreserveAspectFit
        }

        Image {
            objectName: "listIcon"
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            visible: filterElem.listIconShown
            source: filterElem.table === "studies" ? "qrc:/OVT_Common/images/study.png"
                                                   : "qrc:/OVT_Common/images/document.png"
            sourceSize: Qt.size(40, 40)
            fillMode: Image.PreserveAspectFit
        }

        TextNormal {
            id: label
            objectName: "chipText"
            anchors.verticalCenter: parent.verticalCenter
            text: filterElem.text
            font.pixelSize: 14
            color: chipMouse.containsMouse ? "black" : "#555555"
        }

        ButtonSet02 {
            objectName: "chipDelete"
            width: 26
            height: 26
            radius: 13
            anchors.verticalCenter: parent.verticalCenter
            visible: filterElem.hot || filterElem.keyboardShown
            imageSource: "qrc:/OVT_Common/images/cancel.png"
            colorOn: "red"
            borderOn: false
            tooltipText: qsTr("remove filter")
            onClicked: filterElem.removeTrigger(filterElem)
        }
    }

    MouseArea {
        id: chipMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (keyboardActive)
                keyboardActive = false
            filterElem.removeTrigger(filterElem)
        }
    }
}
