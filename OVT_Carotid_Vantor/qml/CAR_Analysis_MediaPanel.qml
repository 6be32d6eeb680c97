import QtQuick
import OVTCommon 1.0
import ROIs 1.0

// The work area over the frame of the active player, in frame pixels: the diameter and Doppler regions
// with the diameter region's label, the three calibration lines with their selectors and the plaque
// canvas. Each item's limits come from the engine; each item is handed to the analysis view, which
// keeps it. The hover router gives the mouse to the one region under the pointer.
Rectangle {
    id: workArea
    objectName: "carotidWorkArea"

    // Frame pixels per screen pixel: handles, strokes and labels keep their size at any zoom.
    readonly property real scaleFactor: 1 / (mediaPanel.areaScale.xScale * mediaPanel.areaZoom.xScale)
    // The regions in the order the hover router asks them.
    property var rois: []

    width: mediaPlayer.videoResolution.width
    height: mediaPlayer.videoResolution.height
    color: "transparent"
    transformOrigin: Item.TopLeft
    transform: [mediaPanel.areaZoom, mediaPanel.areaScale, mediaPanel.areaTranslate]

    function tabNavigation(forward) {
        if (!enableKeyboardNavigation && !enableAccessibility)
            return
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
    }

    // The first region that claims the point takes the mouse; the others take no click.
    function routeHover(x, y) {
        const point = Qt.point(Math.round(x), Math.round(y))
        let selected = null
        for (let i = 0; i < rois.length; ++i) {
            if (rois[i].funcOnHover(point)) {
                selected = rois[i]
                break
            }
        }
        for (let j = 0; j < rois.length; ++j) {
            rois[j].z = rois[j] === selected ? 1 : 0
            rois[j].enabled = rois[j] === selected
        }
    }

    Component.onCompleted: {
        mediaPanel.canvas = canvas
        mediaPanel.aWorkAreaVP = workArea
        rois = [aROI_rectangle, aROI_rectangle_doppler]
    }

    ROI_Rectangle {
        id: aROI_rectangle
        objectName: "diameterRoi"
        anchors.fill: parent
        z: 0
        visible: false
        scaleFactor: workArea.scaleFactor
        minWidth: CAR.diameterRoiMinWidth
        minHeight: CAR.diameterRoiMinHeight
        maxWidth: CAR.diameterRoiMaxWidth
        maxHeight: CAR.diameterRoiMaxHeight
        defaultColor: carGS.diameterROIstillColor
        modificationColor: carGS.diameterROIresizeColor
        inactiveColor: carGS.diameterROInactiveColor
        keyboardActivated: keyboardActive
        keyboardControlEnabled: enableKeyboardNavigation && keyboardActive && activeFocus

        onTabNavigation: (forward) => workArea.tabNavigation(forward)

        Component.onCompleted: {
            mediaPanel.aROI_rectangleVP = aROI_rectangle
            diameterRoi = aROI_rectangle
        }
    }

    ROI_Rectangle {
        id: aROI_rectangle_doppler
        objectName: "dopplerRoi"
        anchors.fill: parent
        z: 1
        visible: false
        enabled: dopplerEnabled
        rotationEnabled: false
        scaleFactor: workArea.scaleFactor
        minWidth: CAR.dopplerRoiMinWidth
        minHeight: CAR.dopplerRoiMinHeight
        maxWidth: CAR.dopplerRoiMaxWidth
        maxHeight: CAR.dopplerRoiMaxHeight
        defaultColor: carGS.dopplerROIstillColor
        modificationColor: carGS.dopplerROIresizeColor
        keyboardActivated: keyboardActive
        keyboardControlEnabled: enableKeyboardNavigation && keyboardActive && activeFocus

        onTabNavigation: (forward) => workArea.tabNavigation(forward)

        Component.onCompleted: {
            mediaPanel.aROI_rectangleVP_doppler = aROI_rectangle_doppler
            dopplerRoi = aROI_rectangle_doppler
        }
    }

    Text {
        id: roiLabel
        objectName: "roiText"
        z: 0
        text: ""
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        scale: workArea.scaleFactor
        visible: aROI_rectangle.valid && (aROI_rectangle.state === AbstractROI.CREATION || aROI_rectangle.hovered
                                          || aROI_rectangle.inEditing)

        Component.onCompleted: roi_text = roiLabel
    }

    CanvasManager {
        id: canvas
        objectName: "plaqueCanvas"
        anchors.fill: parent
        z: 0
        visible: false
        scaleFactor: workArea.scaleFactor

        property bool drawingBorder0: false
        property bool drawingBorder1: false
        property bool drawingPlaque: false
        property var bordo0: null
        property var bordo1: null
        property var centerLine: null
        property int numPlacche: 0
        property bool plaqueSelected: false
        property var result: null

        function reset() {
            bordo0 = null
            bordo1 = null
            centerLine = null
            numPlacche = 0
            clear()
            drawingBorder0 = false
            drawingBorder1 = false
            drawingPlaque = false
        }

        // The contour being traced is the last plaque element: its index is the number of finished ones.
        function abortPlaqueCreation() {
            let plaques = 0
            for (let i = 0; i < numElements; ++i) {
                const element = getGraphicalElement(i)
                if (element && String(element.name).startsWith("plaque"))
                    ++plaques
            }
            selectedElement = null
            if (plaques > 0)
                removeElementByName("plaque_" + (plaques - 1))
            drawingPlaque = false
            update()
        }

        onActiveFocusChanged: onFocusReceived(enableKeyboardNavigation && keyboardActive && activeFocus)
        onKeyboardControlEnabledChanged: {
            if (enableKeyboardNavigation)
                keyboardActive = keyboardControlEnabled
        }
        onTabNavigation: (forward) => workArea.tabNavigation(forward)
        onAbortCreation: {
            if (drawingBorder0 || drawingBorder1)
                reset()
            else if (drawingPlaque)
                abortPlaqueCreation()
            if (enableKeyboardNavigation && keyboardActive)
                focusManager.focusGroup(focusManager.currentIndex)
        }
        onSelectedElementChanged: plaqueSelected = selectedElement !== null
                                                   && String(selectedElement.name).startsWith("plaque")
    }

    Rectangle {
        id: hoverLayer
        anchors.fill: parent
        z: 5
        color: "transparent"

        MouseArea {
            id: hoverRouter
            objectName: "hoverRouter"
            anchors.fill: parent
            hoverEnabled: !canvas.visible
            acceptedButtons: canvas.visible ? Qt.NoButton : (Qt.LeftButton | Qt.RightButton | Qt.MiddleButton)

            onPositionChanged: (mouse) => {
                workArea.routeHover(mouse.x, mouse.y)
                mouse.accepted = false
            }
            onPressed: (mouse) => {
                if (keyboardActive)
                    keyboardActive = false
                mouse.accepted = false
            }
        }
    }

    CalibrationLine {
        id: diameterLine
        objectName: "diameterCalibrationLine"
        z: 10
        orientation: Qt.Vertical
        linePosition: Qt.AlignRight
        showLogicalValue: true
        unitString: qsTr("mm")
        value: 0
        minValue: CAR.diameterCalibrationMin
        maxValue: CAR.diameterCalibrationMax
        activeColor: carGS.diameterCalibrationActiveLineColor
        inactiveColor: carGS.diameterCalibrationInactiveLineColor
        scaleFactor: workArea.scaleFactor

        onModified: {
            if (aROI_rectangle.valid)
                aROI_rectangle.modified = true
            if (canvas.centerLine)
                canvas.modified = true
        }

        Component.onCompleted: diameterCalibrationLine = diameterLine
    }

    CalibrationLineSelector {
        id: diameterLineSelector
        objectName: "diameterCalibrationLineSelector"
        z: 10
        enabled: false
        targetLine: diameterLine

        Component.onCompleted: diameterCalibrationLineSelector = diameterLineSelector
    }

    CalibrationLine {
        id: dopplerXLine
        objectName: "dopplerXCalibrationLine"
        z: 11
        orientation: Qt.Horizontal
        linePosition: Qt.AlignBottom
        showLogicalValue: true
        unitString: qsTr("sec")
        enabled: dopplerEnabled
        value: 0
        minValue: CAR.dopplerCalibrationXMin
        maxValue: CAR.dopplerCalibrationXMax
        activeColor: carGS.dopplerCalibrationLineColor
        inactiveColor: carGS.dopplerCalibrationLineColor
        scaleFactor: workArea.scaleFactor

        Component.onCompleted: dopplerXCalibrationLine = dopplerXLine
    }

    CalibrationLineSelector {
        id: dopplerXLineSelector
        objectName: "dopplerXCalibrationLineSelector"
        z: 11
        enabled: false
        targetLine: dopplerXLine

        Component.onCompleted: dopplerXCalibrationLineSelector = dopplerXLineSelector
    }

    CalibrationLine {
        id: dopplerYLine
        objectName: "dopplerYCalibrationLine"
        z: 12
        orientation: Qt.Vertical
        linePosition: Qt.AlignBottom | Qt.AlignRight
        showLogicalValue: true
        unitString: qsTr("cm/sec")
        enabled: dopplerEnabled
        value: 0
        minValue: CAR.dopplerCalibrationYMin
        maxValue: CAR.dopplerCalibrationYMax
        activeColor: carGS.dopplerCalibrationLineColor
        inactiveColor: carGS.dopplerCalibrationLineColor
        scaleFactor: workArea.scaleFactor

        Component.onCompleted: dopplerYCalibrationLine = dopplerYLine
    }

    CalibrationLineSelector {
        id: dopplerYLineSelector
        objectName: "dopplerYCalibrationLineSelector"
        z: 12
        enabled: false
        targetLine: dopplerYLine

        Component.onCompleted: dopplerYCalibrationLineSelector = dopplerYLineSelector
    }
}
