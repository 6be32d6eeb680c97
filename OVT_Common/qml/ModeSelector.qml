import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// The current analysis mode (icon, optionally its name) with a drop indicator; its modal popup lists
// the modes. A choice only writes `targetIndex`: the holder answers it by setting `modelIndex`.
Rectangle {
    id: root

    color: "transparent"
    height: 50
    width: realWidth
    implicitWidth: realWidth

    property var model: []
    property int modelIndex: -1
    property int targetIndex: -1
    property bool locked: false
    property bool showLabel: false
    property int labelSize: 16
    property color labelColor: "white"
    property string labelPostText: ""
    property bool missingList: false
    property bool showDot: true
    property int elementHeight: 30
    property string indicatorIcon: "arrow"
    property var allModes: []
    property var missingModes: []
    property real realWidth: row.implicitWidth
    property bool hovered: mouseArea.containsMouse

    function refresh() {
        getModes()
        getMissingModes()
    }

    function closePopup() {
        popup.close()
    }

    function modeCount() {
        return model && model.count !== undefined ? model.count : 0
    }

    function getModes() {
        allModes = []
        const modes = []
        for (let i = 0; i < modeCount(); ++i)
            modes.push(model.get(i))
        allModes = modes
    }

    function getMissingModes() {
        missingModes = []
        const modes = []
        for (let i = 0; i < modeCount(); ++i) {
            if (i !== modelIndex)
                modes.push(model.get(i))
        }
        missingModes = modes
    }

    function isMode(rIndex) {
        return rIndex >= 0 && rIndex < modeCount()
    }

    function getAnalysisModeIcon(rIndex) {
        return isMode(rIndex) ? model.get(rIndex).iconPath : ""
    }

    function getAnalysisModeName(rIndex) {
        return isMode(rIndex) ? model.get(rIndex).name : ""
    }

    function getModeEnabled(rIndex) {
        return isMode(rIndex) && rIndex < allModes.length ? allModes[rIndex].enabled : false
    }

    // Every choice notifies a change, also of the mode chosen last time.
    function choose(value) {
        popup.close()
        targetIndex = -1
        targetIndex = value
    }

    Component.onCompleted: refresh()
    onModelIndexChanged: getMissingModes()
    onHoveredChanged: {
        indicator.requestPaint()
        mouseArea.focus = hovered && !keyboardActive
    }

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn || root.locked)
            return
        popup.open()
        event.accepted = true
        keys.enterKeyboardMode()
    }

    Rectangle {
        objectName: "frame"
        x: row.x - 10
        width: row.width + 20
        height: root.height
        color: "transparent"
        border.width: keyboardActive && root.activeFocus ? 3 : 1
        border.color: keyboardActive && root.activeFocus ? ovtGS.focusOutlineColor
                                                         : (!keyboardActive && root.hovered ? ovtGS.colorOn
                                                                                            : ovtGS.colorOff)

        MouseArea {
            id: mouseArea
            objectName: "mouseArea"
            anchors.fill: parent
            hoverEnabled: true
            enabled: root.enabled && !root.locked
            onClicked: {
                keys.leaveKeyboardMode()
                popup.open()
            }
        }
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        Item {
            objectName: "currentIcon"
            readonly property bool fullColour: root.enabled && root.getModeEnabled(root.modelIndex)
            width: root.height - 4
            height: width

            Image {
                id: currentPicture
                objectName: "currentPicture"
                anchors.fill: parent
                // Twice the drawn size, for sharpness.
                sourceSize: Qt.size(2 * width, 2 * height)
                source: root.getAnalysisModeIcon(root.modelIndex)
                visible: parent.fullColour
            }

            // Recoloured when loaded, not masked by a shader effect: it shows with every renderer.
            ColorImage {
                objectName: "greyIcon"
                anchors.fill: parent
                sourceSize: currentPicture.sourceSize
                source: currentPicture.source
                color: "#666"
                visible: !parent.fullColour
            }
        }

        Text {
            objectName: "label"
            visible: root.showLabel
            anchors.verticalCenter: parent.verticalCenter
            text: root.getAnalysisModeName(root.modelIndex) + root.labelPostText
            font.pixelSize: root.labelSize
            color: root.enabled && root.getModeEnabled(root.modelIndex) ? root.labelColor : "#666"
        }

        Item {
            width: 10
            height: 1
        }

        Canvas {
            id: indicator
            objectName: "indicator"
            readonly property bool square: root.indicatorIcon === "square"
            readonly property bool pointsUp: popup.visible
            readonly property color fill: popup.visible || root.hovered ? "white" : ovtGS.colorOn
            anchors.verticalCenter: parent.verticalCenter
            width: square ? 8 : 11
            height: 8

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = fill
                if (square) {
                    ctx.fillRect(0, 0, width, height)
                    return
                }
                ctx.beginPath()
                if (pointsUp) {
                    ctx.moveTo(0, height)
                    ctx.lineTo(width / 2, 0)
                    ctx.lineTo(width, height)
                } else {
                    ctx.moveTo(0, 0)
                    ctx.lineTo(width, 0)
                    ctx.lineTo(width / 2, height)
                }
                ctx.closePath()
                ctx.fill()
            }
        }
    }

    Popup {
        id: popup
        objectName: "popup"
        modal: true
        focus: true
        width: 280
        height: list.contentHeight + 20
        padding: 10
        x: Math.round((root.width - width) / 2)
        y: root.height + 5

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
        }

        background: Rectangle {
            objectName: "popupBackground"
            color: "black"
            border.width: 1
            // The holding view's accent, where it defines one.
            border.color: typeof colorOff !== "undefined" ? colorOff : ovtGS.menuItemColorOff
        }

        onClosed: indicator.requestPaint()
        onVisibleChanged: {
            if (!keys.navigationOn)
                return
            if (visible)
                focusManager.pushGroups([list])
            else
                focusManager.popGroups()
        }

        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            clip: true
            spacing: 5
            model: root.missingList ? root.missingModes : root.allModes

            delegate: Rectangle {
                id: entry
                objectName: "entry" + index
                readonly property bool enabledMode: modelData.enabled
                width: 260
                height: ovtGS.topBarButtonDim + 10
                focus: ListView.isCurrentItem
                color: (keyboardActive && activeFocus) || (!keyboardActive && entryMouse.containsMouse) ? "#555" : "#333"
                border.width: enableKeyboardNavigation && !enableAccessibility && keyboardActive && activeFocus ? 3 : 0
                border.color: ovtGS.focusOutlineColor

                Keys.onPressed: (event) => {
                    if (!keys.isActivationKey(event) || !keys.navigationOn)
                        return
                    root.choose(modelData.value)
                    keys.enterKeyboardMode()
                    event.accepted = true
                }

                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        keys.leaveKeyboardMode()
                        root.choose(modelData.value)
                    }
                }

                Row {
                    anchors.fill: parent
                    anchors.margins: 5
                    spacing: 5

                    Rectangle {
                        objectName: "dot"
                        visible: root.showDot
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: !root.missingList && index === root.modelIndex ? "red" : "transparent"
                    }

                    Item {
                        objectName: "entryIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.elementHeight
                        height: root.elementHeight

                        Image {
                            id: entryPicture
                            anchors.fill: parent
                            sourceSize: Qt.size(2 * width, 2 * height)
                            source: modelData.iconPath
                            visible: entry.enabledMode
                        }

                        ColorImage {
                            objectName: "entryGreyIcon"
                            anchors.fill: parent
                            sourceSize: entryPicture.sourceSize
                            source: entryPicture.source
                            color: "#777777"
                            visible: !entry.enabledMode
                        }
                    }

                    Text {
                        objectName: "entryText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name + root.labelPostText
                        color: entry.enabledMode ? "white" : "#777777"
                    }
                }
            }
        }
    }
}
