import QtQuick
import OVTCommon.Text

// Two handles on a track choose a range between `from` and `to`; the bar between them moves both.
// The handles' pixel positions are the state and the values follow from them. A finished change is
// reported once by `valuesChanged`: at the mouse release, or a second after the last arrow-key move.
Item {
    id: root

    width: 200
    height: handleSize

    property real from: 0
    property real to: 100
    property real minimumRange: 0
    property bool roundValues: true
    readonly property real lower: roundValues ? Math.round(rawLower) | 0 : rawLower
    readonly property real upper: roundValues ? Math.round(rawUpper) : rawUpper
    readonly property real range: upper - lower
    readonly property real maximumRange: to - from
    readonly property bool slideOn: range < maximumRange
    property real oldLower: 0
    property real oldUpper: 0
    property real handleSize: 30
    property real handleRadius: 4
    property real minimumRangeHandleSize: 8
    property real trackThickness: 16
    property real trackRadius: 4
    property real trackBorderWidth: 1
    property color trackColor: "transparent"
    property color trackBorderColor: "darkgrey"
    property color lowerHandleColorOn: "#FFEEEEEE"
    property color lowerHandleColorOff: "#c2c2c2"
    property color lowerHandleColor: lower > from ? lowerHandleColorOn : lowerHandleColorOff
    property color lowerLabelColor: "black"
    property color upperHandleColorOn: "#FFEEEEEE"
    property color upperHandleColorOff: "#c2c2c2"
    property color upperHandleColor: upper < to ? upperHandleColorOn : upperHandleColorOff
    property color upperLabelColor: "black"
    property color rangeHandleColorOn: "lightblue"
    property color rangeHandleColorOff: "#c2c2c2"
    property color rangeHandleColor: slideOn ? rangeHandleColorOn : rangeHandleColorOff
    property real labelValueY: height / 2 - lowerLabelBox.height / 2

    // The pixel span that the values use, and the values it stands for.
    readonly property real spanPixels: width - (2 * handleSize + minimumRangeHandleSize)
    readonly property real spanValues: to - (from + minimumRange)
    readonly property real rawLower: from + (lowerHandle.x / spanPixels) * spanValues
    readonly property real rawUpper: from + minimumRange
                                     + ((upperHandle.x - handleSize - minimumRangeHandleSize) / spanPixels) * spanValues

    signal valuesChanged()

    function resetSlider() {
        lowerHandle.x = 0
        upperHandle.x = width - handleSize
        checkForChanges()
    }

    function checkForChanges() {
        if (lower !== oldLower || upper !== oldUpper)
            valuesChanged()
    }

    function rememberValues() {
        oldLower = lower
        oldUpper = upper
    }

    function lowestX(handle) {
        return handle === lowerHandle ? 0 : lowerHandle.x + handleSize + minimumRangeHandleSize
    }

    function highestX(handle) {
        return handle === lowerHandle ? upperHandle.x - handleSize - minimumRangeHandleSize : width - handleSize
    }

    // One pixel by key; a step past the limit moves nothing and leaves the key to the holders.
    function keyStep(handle, dx) {
        const x = handle.x + dx
        if (x < lowestX(handle) || x > highestX(handle))
            return false
        if (!checkTimer.running)
            rememberValues()
        checkTimer.stop()
        handle.x = x
        checkTimer.start()
        return true
    }

    function pressed() {
        keys.leaveKeyboardMode()
        rememberValues()
    }

    FocusKeys {
        id: keys
        target: root
    }

    Timer {
        id: checkTimer
        objectName: "checkTimer"
        interval: 1000
        onTriggered: root.checkForChanges()
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        lowerHandle.forceActiveFocus()
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Rectangle {
        objectName: "track"
        x: root.handleSize / 2
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - root.handleSize
        height: root.trackThickness
        radius: root.trackRadius
        color: root.trackColor
        border.width: root.trackBorderWidth
        border.color: root.trackBorderColor
    }

    Rectangle {
        objectName: "rangeBar"
        x: lowerHandle.x + root.handleSize / 2
        anchors.verticalCenter: parent.verticalCenter
        width: upperHandle.x - lowerHandle.x
        height: root.trackThickness - 2
        color: root.rangeHandleColor
    }

    // The visible gap between the handles; dragging it moves both.
    Item {
        id: gap
        objectName: "gap"
        // The gap's width at the start of a drag.
        property real heldWidth: 0

        x: lowerHandle.x + root.handleSize
        width: upperHandle.x - lowerHandle.x - root.handleSize
        height: root.height

        onXChanged: {
            if (!gapArea.drag.active)
                return
            lowerHandle.x = x - root.handleSize
            upperHandle.x = x + heldWidth
        }

        MouseArea {
            id: gapArea
            objectName: "gapArea"
            anchors.fill: parent
            drag.target: gap
            drag.axis: Drag.XAxis
            drag.minimumX: root.handleSize
            drag.maximumX: root.width - gap.heldWidth - root.handleSize
            drag.threshold: Qt.styleHints.startDragDistance

            onPressed: {
                gap.heldWidth = gap.width
                root.pressed()
            }
            onReleased: {
                gap.x = Qt.binding(() => lowerHandle.x + root.handleSize)
                root.checkForChanges()
            }
            onDoubleClicked: root.resetSlider()
        }
    }

    Rectangle {
        id: lowerHandle
        objectName: "lowerHandle"
        x: 0
        width: root.handleSize
        height: root.handleSize
        radius: root.handleRadius
        color: root.lowerHandleColor
        border.width: activeFocus ? 3 : 1
        border.color: activeFocus ? ovtGS.focusOutlineColor : "darkgray"

        Keys.onPressed: (event) => handleKeys.press(lowerHandle, event)

        MouseArea {
            objectName: "lowerArea"
            anchors.fill: parent
            drag.target: lowerHandle
            drag.axis: Drag.XAxis
            drag.minimumX: root.lowestX(lowerHandle)
            drag.maximumX: root.highestX(lowerHandle)
            onPressed: root.pressed()
            onReleased: root.checkForChanges()
            onDoubleClicked: root.resetSlider()
        }
    }

    Rectangle {
        id: upperHandle
        objectName: "upperHandle"
        // Follows the right end until it is first moved.
        x: root.width - root.handleSize
        width: root.handleSize
        height: root.handleSize
        radius: root.handleRadius
        color: root.upperHandleColor
        border.width: activeFocus ? 3 : 1
        border.color: activeFocus ? ovtGS.focusOutlineColor : "darkgrey"

        Keys.onPressed: (event) => handleKeys.press(upperHandle, event)

        MouseArea {
            id: upperArea
            objectName: "upperArea"
            anchors.fill: parent
            drag.target: upperHandle
            drag.axis: Drag.XAxis
            drag.minimumX: root.lowestX(upperHandle)
            drag.maximumX: root.highestX(upperHandle)
            drag.onActiveChanged: {
                if (drag.active)
                    upperHandle.x = upperHandle.x
            }
            onPressed: root.pressed()
            onReleased: root.checkForChanges()
            onDoubleClicked: root.resetSlider()
        }
    }

    // The keys of a focused handle.
    QtObject {
        id: handleKeys

        function press(handle, event) {
            const isLower = handle === lowerHandle
            if (event.key === Qt.Key_Tab) {
                if (isLower)
                    upperHandle.forceActiveFocus()
                else
                    focusManager.focusNextGroup()
                keys.enterKeyboardMode()
                event.accepted = true
                return
            }
            if (event.key === Qt.Key_Backtab) {
                if (isLower)
                    root.forceActiveFocus()
                else
                    lowerHandle.forceActiveFocus()
                keys.enterKeyboardMode()
                event.accepted = true
                return
            }
            keys.enterKeyboardMode()
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                event.accepted = root.keyStep(handle, event.key === Qt.Key_Left ? -1 : 1)
                return
            }
            if (event.key === Qt.Key_Escape) {
                root.forceActiveFocus()
                event.accepted = true
                return
            }
            event.accepted = false
        }
    }

    Item {
        id: lowerLabelBox
        objectName: "lowerLabelBox"
        x: lowerHandle.x + root.handleSize / 2 - 15
        y: root.labelValueY
        width: 30
        height: lowerLabel.height + 4

        TextLabel {
            id: lowerLabel
            objectName: "lowerLabel"
            anchors.centerIn: parent
            text: root.lower === root.from ? "-" : String(root.lower)
            color: root.lowerLabelColor
        }
    }

    Item {
        objectName: "upperLabelBox"
        x: upperHandle.x + root.handleSize / 2 - 15
        y: root.labelValueY
        width: 30
        height: lowerLabelBox.height

        TextLabel {
            objectName: "upperLabel"
            anchors.centerIn: parent
            text: root.upper === root.to ? "-" : String(root.upper)
            color: root.upperLabelColor
        }
    }
}
