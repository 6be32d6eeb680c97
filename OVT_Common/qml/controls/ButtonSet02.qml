import QtQuick
import QtQuick.Controls.impl

// The image button: one icon picture painted in a single colour chosen by the button's state. A
// disarmed button reacts to the mouse but reports its clicks as `disarmedClicked`.
Rectangle {
    id: root

    width: 50
    height: 50
    radius: 0

    property int minDim: Math.floor(Math.min(width, height))
    property int margin: 3
    property string imageSource: "qrc:/OVT_Common/images/settings-64.png"
    property bool valid: true
    property bool disarmed: false
    property bool borderOn: true
    property bool backgroundOn: false
    property bool invertMask: false
    property bool darkBackground: true

    // The colour chain: a holder that sets one link keeps the links above it working.
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property color colorHovered: "white"
    property color colorNormal: valid ? colorOn : "red"
    property color colorDisarmed: colorOff
    property color colorArmed: hovered ? colorHovered : colorNormal
    property color colorEnabled: disarmed ? colorDisarmed : colorArmed
    property color backLightDisabledColor: "#262626"
    property color backLight: enabled ? colorEnabled : backLightDisabledColor

    property color borderEnabledColor: !borderOn ? "transparent" : (standardHovered ? colorOn : colorOff)
    property color borderDisabledColor: borderOn ? colorOff : "transparent"
    property color focusBorderColor: ovtGS.focusOutlineColor
    property color backgroundColor: "transparent"
    property color backgroundColorHovered: "transparent"

    property bool standardHovered: mouseArea.containsMouse && !disarmed
    property bool disarmedHovered: mouseArea.containsMouse && disarmed
    property bool hovered: standardHovered || disarmedHovered
    property bool cto: false
    property bool disarmed_cto: false

    property bool viewBadge: false
    property string badgeValue: "999"
    property color badgeColor: "gray"
    property int badgeTextSize: 11

    property string tooltipText: "---"
    property bool tooltipEnabled: true
    property alias enabledMA: mouseArea.enabled
    // The tooltip, made at the first hover or here.
    function tooltipItem() {
        return tips.item()
    }

    signal clicked()
    signal disarmedClicked()
    signal clickedEnd()
    signal pressed()
    signal released()
    signal entered()
    signal exited()
    signal disarmedEntered()
    signal disarmedExited()

    // The margin table, by the exact value of `minDim`.
    function setMargin() {
        switch (minDim) {
        case 18: margin = borderOn ? 2 : 0; break
        case 20: margin = 0; break
        case 25: margin = 2; break
        case 28: margin = 3; break
        case 40: margin = 5; break
        case 50: margin = 8; break
        case 55: margin = 12; break
        default: margin = 3
        }
    }

    onMinDimChanged: setMargin()
    Component.onCompleted: setMargin()

    color: backgroundOn ? (hovered ? backgroundColorHovered : backgroundColor) : "transparent"
    border.width: keys.outlineShown ? 3 : 1
    border.color: keys.outlineShown ? focusBorderColor : (enabled ? borderEnabledColor : borderDisabledColor)

    Accessible.role: Accessible.Button
    Accessible.name: tooltipText

    FocusKeys {
        id: keys
        target: root
    }

    ToolTipOnUse {
        id: tips
        owner: root
        text: root.tooltipText
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        if (root.disarmed)
            root.disarmedClicked()
        else
            root.clicked()
        focusManager.ensureValidFocus(root)
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Rectangle {
        objectName: "pressShade"
        anchors.fill: parent
        radius: root.radius
        color: mouseArea.holding ? (root.darkBackground ? "#40FFFFFF" : "#40000000") : "transparent"
    }

    // The icon in the state's colour: the picture's own pixels recoloured, or with an inverted mask
    // the colour everywhere but the picture, painted by a file of its own that only the buttons that
    // ask for it load.
    Item {
        id: icon
        objectName: "icon"
        readonly property int side: root.minDim - 2 * root.margin
        anchors.centerIn: parent
        width: mouseArea.holding ? 0.8 * side : side
        height: width

        ColorImage {
            id: picture
            objectName: "iconPicture"
            anchors.fill: parent
            // Twice the drawn size, so that the icon stays sharp on high-density screens.
            sourceSize: Qt.size(2 * icon.side, 2 * icon.side)
            source: root.imageSource
            smooth: true
            color: root.backLight
            // Recolouring skips a clear colour; a clear colour draws nothing.
            visible: !root.invertMask && root.backLight.a > 0
        }

        Loader {
            objectName: "invertedIcon"
            anchors.fill: parent
            active: root.invertMask
            source: active ? Qt.resolvedUrl("InvertedIconMask.qml") : ""
            onLoaded: {
                item.button = root
                item.picture = picture
            }
        }
    }

    Rectangle {
        objectName: "badge"
        visible: root.viewBadge
        x: root.width + 5 - width
        y: -5
        width: Math.max(13, badgeText.implicitWidth + 8)
        height: 13
        radius: 6
        color: root.badgeColor

        Text {
            id: badgeText
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            text: root.badgeValue
            color: "white"
            font.pixelSize: root.badgeTextSize
        }
    }

    MouseArea {
        id: mouseArea
        // Pressed with the pointer still inside: the shade and the smaller icon show.
        readonly property bool holding: pressed && containsMouse && !root.disarmed

        anchors.fill: parent
        // Disabled items still get hover events; a disabled button takes none.
        hoverEnabled: root.enabled
        onPressed: root.pressed()
        onReleased: root.released()
        onClicked: {
            keys.leaveKeyboardMode()
            root.cto = true
            tips.hide()
            if (root.disarmed) {
                root.disarmed_cto = true
                root.disarmedClicked()
            } else {
                root.clicked()
            }
            root.clickedEnd()
        }
        onEntered: {
            tips.show(root.tooltipEnabled)
            if (root.disarmed)
                root.disarmedEntered()
            else
                root.entered()
        }
        onExited: {
            root.cto = false
            root.disarmed_cto = false
            tips.hide()
            if (root.disarmed)
                root.disarmedExited()
            else
                root.exited()
        }
    }
}
