import QtQuick
import QtQuick.Controls

// The push button of the controls library in the focus-group keyboard model. After every click
// `keyboardActive` tells whether the click came from the keys.
Button {
    id: root

    // Set just before a click that the keys start; read and cleared by the click handler below.
    property bool keyboardTriggeredClick: false

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        root.keyboardTriggeredClick = true
        // As a mouse click does: a checkable button has toggled when its holder hears the click.
        if (root.checkable)
            root.toggle()
        root.clicked()
        event.accepted = true
    }

    // Runs before the holder's handler of the same click.
    onClicked: {
        keyboardActive = keyboardTriggeredClick
        keyboardTriggeredClick = false
    }

    Rectangle {
        objectName: "focusOutline"
        anchors.fill: parent
        z: 1000
        color: "transparent"
        border.width: 3
        border.color: ovtGS.focusOutlineColor
        visible: keys.outlineShown
    }
}
