import QtQuick
import OVTCommon.Text

// One entry of a choice list: a row 40 px high with its text and up to four small action buttons in
// its corners, or a compact tag chip. A click on the row, or an activation key while it has the focus,
// performs the default button's action; Delete and Backspace perform b2's. The item registers no focus
// group: its list is the group, and the list's current entry holds the focus.
Rectangle {
    id: control

    property alias text: elementText.text
    property alias imageSource: elementIcon.imageSource
    property int idTag: 0
    property alias elide: elementText.elide
    property alias textColor: elementText.textColor
    property bool hovered: cArea.containsMouse
    property bool selected: false
    property bool darkBackground: true
    property bool horizontalList: false
    property bool twoRows: b3Shown || b4Shown
    property color borderOffLightBG: "darkgray"
    property color borderOffDarkBG: "#333"
    property color elementBorderColor: selected ? selectedColor : (darkBackground ? borderOffDarkBG : borderOffLightBG)
    property color selectedColor: "yellow"
    property bool buttonBorderVisible: false
    property int buttonSize: 30
    property int buttonRadius: 0
    property int maxControlWidth: 200
    property int kLeft: buttonSize + 5
    property int kRight: buttonSize + 5
    property bool elementIconVisible: false
    property int kIcon: elementIconVisible ? buttonSize + 5 : 0
    property bool viewAsTag: false
    property int tagHeight: 18
    property color tagColor: idTag < 0 ? tagSystemColor : tagNormalColor
    property color tagNormalColor: "gray"
    property color tagSystemColor: "steelblue"
    property color tagHoveredColor: "red"
    property color tagTextColor: "white"
    property color tagTextHoveredColor: "#333"
    property bool tagBorder: false
    property color tagBorderColor: "orange"
    property bool tagFlag: false
    property int viewAsTextWidth: Math.floor(Math.min(maxControlWidth, kLeft + kIcon + dummyText.width + kRight + 4))
    property int kFlag: tagFlag ? 5 : 0
    property int viewAsTagWidth: Math.floor(Math.min(maxControlWidth, dummyTagText.width + 2 + 8 + kFlag))
    property int contentWidth: viewAsTag ? viewAsTagWidth : viewAsTextWidth
    property int myWidth: !horizontalList && !viewAsTag && parent ? Math.floor(parent.width) : contentWidth
    property int defaultButton: 0
    property bool b1Visible: true
    property bool b2Visible: true
    property bool b3Visible: false
    property bool b4Visible: false
    property string b1Icon: "qrc:/OVT_Common/images/ok.png"
    property string b2Icon: "qrc:/OVT_Common/images/cancel.png"
    property string b3Icon: "qrc:/OVT_Common/images/eye.png"
    property string b4Icon: "qrc:/OVT_Common/images/player-stop.png"
    property string b1Tooltip: selected ? qsTr("Selected") : qsTr("Select")
    property string b2Tooltip: qsTr("Delete")
    property string b3Tooltip: qsTr("View")
    property string b4Tooltip: qsTr("...")
    property color offColor: "#555"
    property color b1Color: ovtGS.colorOn
    property color b2Color: "red"
    property color b3Color: "green"
    property color b4Color: "fuchsia"
    property var buttonColors: [offColor, b1Color, b2Color, b3Color, b4Color]
    property real lightAlpha: 0.1
    property color b1LightColor: Qt.rgba(b1Color.r, b1Color.g, b1Color.b, lightAlpha)
    property color b2LightColor: Qt.rgba(b2Color.r, b2Color.g, b2Color.b, lightAlpha)
    property color b3LightColor: Qt.rgba(b3Color.r, b3Color.g, b3Color.b, lightAlpha)
    property color b4LightColor: Qt.rgba(b4Color.r, b4Color.g, b4Color.b, lightAlpha)
    property var buttonLightColors: ["transparent", b1LightColor, b2LightColor, b3LightColor, b4LightColor]

    // The keyboard-focus look; accessibility alone enables the keys but not this look.
    readonly property bool focusShown: activeFocus && enableKeyboardNavigation && keyboardActive
    readonly property bool b1Shown: ((hovered || focusShown) && b1Visible) || selected
    readonly property bool b2Shown: (hovered || activeFocus) && b2Visible
    readonly property bool b3Shown: (hovered || focusShown) && b3Visible
    readonly property bool b4Shown: (hovered || focusShown) && b4Visible
    readonly property bool validDefaultButton: defaultButton >= 0 && defaultButton <= 4

    signal clicked()
    signal doubleClicked()
    signal b1Clicked()
    signal b2Clicked()
    signal b3Clicked()
    signal b4Clicked()

    // The default button's action; a value outside 0 to 4 emits nothing.
    function performDefault(byMouse) {
        switch (defaultButton) {
        case 0:
            if (byMouse)
                console.debug("DEFAULT BUTTON NOT SET")
            control.clicked()
            break
        case 1: control.b1Clicked(); break
        case 2: control.b2Clicked(); break
        case 3: control.b3Clicked(); break
        case 4: control.b4Clicked(); break
        }
    }

    // A button's icon colour: its own under the pointer, or under keyboard focus alone while it is the
    // default button and the pointer is over none of the others.
    function iconColor(number, button) {
        const others = [b1, b2, b3, b4].filter((b, i) => i !== number - 1)
        const keyboardLit = focusShown && defaultButton === number && !others.some(b => b.hovered)
        return button.hovered || hovered || keyboardLit ? buttonColors[number] : offColor
    }

    function buttonBorder(number, button) {
        if (!buttonBorderVisible)
            return "transparent"
        return button.hovered || focusShown ? buttonColors[number] : offColor
    }

    width: myWidth
    height: viewAsTag ? tagHeight : 40
    color: darkBackground ? "transparent" : "#eee"
    border.width: focusShown ? 2 : 1
    border.color: focusShown ? ovtGS.focusOutlineColor : elementBorderColor

    FocusKeys {
        id: keys
        target: control
    }

    Keys.onPressed: (event) => {
        switch (event.key) {
        case Qt.Key_Tab:
            keys.nextGroup(event)
            return
        case Qt.Key_Backtab:
            keys.previousGroup(event)
            return
        }
        if (!keys.navigationOn) {
            event.accepted = false
            return
        }
        if (keys.isActivationKey(event)) {
            keys.enterKeyboardMode()
            control.performDefault(false)
            event.accepted = true
        } else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
            control.b2Clicked()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    // The pointer's states restyle the border and the tint; at most one applies.
    states: [
        State {
            name: "default"
            when: control.hovered && !b1.hovered && !b2.hovered && !b3.hovered && !b4.hovered
            PropertyChanges {
                target: control
                border.color: control.selected ? control.selectedColor
                                               : (control.validDefaultButton ? control.buttonColors[control.defaultButton]
                                                                             : control.offColor)
            }
            PropertyChanges {
                target: colorFilter
                color: control.selected || !control.validDefaultButton
                       ? "transparent" : control.buttonLightColors[control.defaultButton]
            }
        },
        State {
            name: "ok"
            when: b1.hovered
            PropertyChanges {
                target: control
                border.color: control.selected ? control.selectedColor : control.b1Color
            }
            PropertyChanges {
                target: colorFilter
                color: control.selected ? "transparent" : control.b1LightColor
            }
        },
        State {
            name: "cancel"
            when: b2.hovered
            PropertyChanges { target: control; border.color: control.b2Color }
            PropertyChanges { target: colorFilter; color: control.b2LightColor }
        },
        State {
            name: "b3state"
            when: b3.hovered
            PropertyChanges { target: control; border.color: control.b3Color }
            PropertyChanges { target: colorFilter; color: control.b3LightColor }
        },
        State {
            name: "b4state"
            when: b4.hovered
            PropertyChanges { target: control; border.color: control.b4Color }
            PropertyChanges { target: colorFilter; color: control.b4LightColor }
        }
    ]

    MouseArea {
        id: cArea
        objectName: "cArea"
        anchors.fill: parent
        // Disabled items still get hover events; a disabled entry takes none.
        hoverEnabled: control.enabled
        onClicked: {
            keys.leaveKeyboardMode()
            control.performDefault(true)
        }
        onDoubleClicked: control.doubleClicked()

        Rectangle {
            id: colorFilter
            objectName: "colorFilter"
            anchors.fill: parent
            color: "transparent"
        }

        Text {
            id: dummyTagText
            visible: false
            text: control.text
            font.family: ovtGS.textTitle1FontFamily
            font.pixelSize: ovtGS.table_TextPixelSize - 2
        }

        Rectangle {
            objectName: "flagBar"
            visible: control.tagFlag
            width: 5
            height: control.tagHeight
            color: control.hovered || control.focusShown ? control.tagHoveredColor : control.tagBorderColor
        }

        Rectangle {
            id: tagBackground
            objectName: "tagBackground"
            visible: control.viewAsTag
            x: control.tagFlag ? 5 : 0
            width: control.width - x
            height: control.tagHeight
            anchors.verticalCenter: parent.verticalCenter
            color: control.hovered || control.focusShown ? control.tagHoveredColor : control.tagColor
            border.width: control.focusShown ? 2 : 1
            border.color: control.focusShown ? ovtGS.focusOutlineColor
                                             : (!control.tagBorder ? "transparent"
                                                                   : (control.hovered ? control.tagHoveredColor
                                                                                      : control.tagBorderColor))
        }

        TextNormalElided {
            id: controlTextAsTag
            objectName: "controlTextAsTag"
            visible: control.viewAsTag
            anchors.centerIn: tagBackground
            width: Math.max(0, tagBackground.width - 8)
            height: control.tagHeight
            horizontalAlignment: Text.AlignHCenter
            text: control.text
            textPixelSize: ovtGS.table_TextPixelSize - 2
            textColor: control.hovered || control.focusShown ? control.tagTextHoveredColor : control.tagTextColor
        }

        Text {
            id: dummyText
            visible: false
            text: control.text
            font.family: ovtGS.textTitle1FontFamily
            font.pixelSize: 14
        }

        ButtonSet02 {
            id: elementIcon
            objectName: "elementIcon"
            visible: control.elementIconVisible
            enabled: false
            x: control.kLeft
            anchors.verticalCenter: parent.verticalCenter
            width: control.buttonSize
            height: control.buttonSize
            borderOn: false
            tooltipEnabled: false
            backLight: control.hovered || control.focusShown || control.selected ? "#000" : "#888"
        }

        TextNormalElided {
            id: elementText
            objectName: "elementText"
            visible: !control.viewAsTag
            x: control.kLeft + control.kIcon
            width: Math.max(0, control.width - x - control.kRight)
            anchors.verticalCenter: parent.verticalCenter
            text: "empty"
            textPixelSize: 14
            textColor: control.enabled ? (control.darkBackground ? "white" : "black") : "#888"
        }

        ButtonSet02 {
            id: b1
            objectName: "b1"
            visible: control.b1Shown
            width: control.buttonSize
            height: control.twoRows ? control.height / 2 : control.height
            radius: control.buttonRadius
            imageSource: control.b1Icon
            tooltipText: control.b1Tooltip
            borderOn: control.buttonBorderVisible
            borderEnabledColor: control.buttonBorder(1, b1)
            backLight: control.selected ? control.selectedColor : control.iconColor(1, b1)
            onClicked: control.b1Clicked()
        }

        ButtonSet02 {
            id: b2
            objectName: "b2"
            visible: control.b2Shown
            x: control.width - width
            width: control.buttonSize
            height: control.twoRows ? control.height / 2 : control.height
            radius: control.buttonRadius
            imageSource: control.b2Icon
            tooltipText: control.b2Tooltip
            borderOn: control.buttonBorderVisible
            borderEnabledColor: control.buttonBorder(2, b2)
            backLight: control.iconColor(2, b2)
            onClicked: control.b2Clicked()
        }

        ButtonSet02 {
            id: b3
            objectName: "b3"
            visible: control.b3Shown
            x: control.width - width
            y: control.height / 2
            width: control.buttonSize
            height: control.height / 2
            radius: control.buttonRadius
            imageSource: control.b3Icon
            tooltipText: control.b3Tooltip
            borderOn: control.buttonBorderVisible
            borderEnabledColor: control.buttonBorder(3, b3)
            backLight: control.iconColor(3, b3)
            onClicked: control.b3Clicked()
        }

        ButtonSet02 {
            id: b4
            objectName: "b4"
            visible: control.b4Shown
            y: control.height / 2
            width: control.buttonSize
            height: control.height / 2
            radius: control.buttonRadius
            imageSource: control.b4Icon
            tooltipText: control.b4Tooltip
            borderOn: control.buttonBorderVisible
            borderEnabledColor: control.buttonBorder(4, b4)
            backLight: control.iconColor(4, b4)
            onClicked: control.b4Clicked()
        }
    }
}
