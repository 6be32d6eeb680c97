import QtQuick
import ROIs 1.0
import OVTCommon 1.0

// The work area over the frame of the FMD analysis view, one unit per frame pixel: the B-mode and
// Doppler regions, the size label of the B-mode region and the three calibration lines with their
// selectors. Each object hands itself to the view when it is made; the view's connections, setup pages
// and presets work on them from then on; a pointer layer gives presses to the region under the pointer.
// Reached by name: the hosting player `mediaPlayer`, its media panel `mediaPanel` and the view
// `fmdAnalysis`.
Rectangle {
    id: workArea

    readonly property real scaleFactor: 1 / (mediaPanel.areaScale.xScale * mediaPanel.areaZoom.xScale)
    property var rois: []

    color: "transparent"
    width: mediaPlayer.videoResolution.width
    height: mediaPlayer.videoResolution.height
    transformOrigin: Item.TopLeft
    transform: [mediaPanel.areaZoom, mediaPanel.areaScale, mediaPanel.areaTranslate]

    ROI_Rectangle {
        id: aROI_rectangle
        objectName: "aROI_rectangle"
        z: 0
        anchors.fill: parent
        visible: false
        scaleFactor: workArea.scaleFactor
        rotationEnabled: false
        minWidth: FMD.diameterRoiMinWidth
        minHeight: FMD.diameterRoiMinHeight
        maxWidth: FMD.diameterRoiMaxWidth
        maxHeight: FMD.diameterRoiMaxHeight
        defaultColor: fmdGS.diameterROIstillColor
        modificationColor: fmdGS.diameterROIresizeColor
        keyboardActivated: keyboardActive
        keyboardControlEnabled: enableKeyboardNavigation && keyboardActive && activeFocus
        onTabNavigation: (forward) => workArea.tabAway(forward)
        Component.onCompleted: {
            mediaPanel.aROI_rectangleVP = aROI_rectangle
            fmdAnalysis.diameterRoi = aROI_rectangle
        }
    }

    ROI_Rectangle {
        id: aROI_rectangle_doppler
        objectName: "aROI_rectangle_doppler"
        z: 1
        anchors.fill: parent
        visible: false
        enabled: fmdAnalysis.dopplerEnabled
        scaleFactor: workArea.scaleFactor
        rotationEnabled: false
        minWidth: FMD.dopplerRoiMinWidth
        minHeight: FMD.dopplerRoiMinHeight
        maxWidth: FMD.dopplerRoiMaxWidth
        maxHeight: FMD.dopplerRoiMaxHeight
        defaultColor: fmdGS.dopplerROIstillColor
        modificationColor: fmdGS.dopplerROIresizeColor
        keyboardActivated: keyboardActive
        keyboardControlEnabled: enableKeyboardNavigation && keyboardActive && activeFocus
        onTabNavigation: (forward) => workArea.tabAway(forward)
        Component.onCompleted: {
            mediaPanel.aROI_rectangleVP_doppler = aROI_rectangle_doppler
            fmdAnalysis.dopplerRoi = aROI_rectangle_doppler
        }
    }

    Text {
        id: roiText
        objectName: "roiText"
        z: 0
        text: ""
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        scale: workArea.scaleFactor
        visible: aROI_rectangle.valid && (aROI_rectangle.state === AbstractROI.CREATION || aROI_rectangle.hovered)
        Component.onCompleted: fmdAnalysis.roi_text = roiText
    }

    // Only the region under the pointer takes presses; where both lie, the B-mode region.
    RoiHoverLayer {
        id: pointerLayer
        objectName: "pointerLayer"
        z: 5
        anchors.fill: parent
        rois: workArea.rois
    }

    CalibrationLine {
        id: diameterCalibrationLine
        objectName: "diameterCalibrationLine"
        z: 10
        activeColor: fmdGS.diameterCalibrationLineColor
        inactiveColor: fmdGS.diameterCalibrationLineColor
        scaleFactor: workArea.scaleFactor
        orientation: Qt.Vertical
        linePosition: Qt.AlignRight
        showLogicalValue: true
        unitString: qsTr("mm")
        minValue: FMD.diameterCalibrationMin
        maxValue: FMD.diameterCalibrationMax
        resizable: !fmdAnalysis.dataCollecting
        Component.onCompleted: fmdAnalysis.diameterCalibrationLine = diameterCalibrationLine
    }

    CalibrationLineSelector {
        id: diameterCalibrationLineSelector
        objectName: "diameterCalibrationLineSelector"
        z: 10
        anchors.fill: parent
        enabled: false
        targetLine: diameterCalibrationLine
        Component.onCompleted: fmdAnalysis.diameterCalibrationLineSelector = diameterCalibrationLineSelector
    }

    CalibrationLine {
        id: dopplerXCalibrationLine
        objectName: "dopplerXCalibrationLine"
        z: 11
        enabled: fmdAnalysis.dopplerEnabled
        activeColor: fmdGS.dopplerCalibrationLineColor
        inactiveColor: fmdGS.dopplerCalibrationLineColor
        scaleFactor: workArea.scaleFactor
        orientation: Qt.Horizontal
        linePosition: Qt.AlignBottom
        showLogicalValue: true
        unitString: qsTr("sec")
        minValue: FMD.dopplerCalibrationXMin
        maxValue: FMD.dopplerCalibrationXMax
        resizable: !fmdAnalysis.dataCollecting
        Component.onCompleted: fmdAnalysis.dopplerXCalibrationLine = dopplerXCalibrationLine
    }

    CalibrationLineSelector {
        id: dopplerXCalibrationLineSelector
        objectName: "dopplerXCalibrationLineSelector"
        z: 11
        anchors.fill: parent
        enabled: false
        targetLine: dopplerXCalibrationLine
        Component.onCompleted: fmdAnalysis.dopplerXCalibrationLineSelector = dopplerXCalibrationLineSelector
    }

    CalibrationLine {
        id: dopplerYCalibrationLine
        objectName: "dopplerYCalibrationLine"
        z: 12
        enabled: fmdAnalysis.dopplerEnabled
        activeColor: fmdGS.dopplerCalibrationLineColor
        inactiveColor: fmdGS.dopplerCalibrationLineColor
        scaleFactor: workArea.scaleFactor
        orientation: Qt.Vertical
        linePosition: Qt.AlignBottom | Qt.AlignRight
        showLogicalValue: true
        unitString: qsTr("cm/sec")
        minValue: FMD.dopplerCalibrationYMin
        maxValue: FMD.dopplerCalibrationYMax
        resizable: !fmdAnalysis.dataCollecting
        Component.onCompleted: fmdAnalysis.dopplerYCalibrationLine = dopplerYCalibrationLine
    }

    CalibrationLineSelector {
        id: dopplerYCalibrationLineSelector
        objectName: "dopplerYCalibrationLineSelector"
        z: 12
        anchors.fill: parent
        enabled: false
        targetLine: dopplerYCalibrationLine
        Component.onCompleted: fmdAnalysis.dopplerYCalibrationLineSelector = dopplerYCalibrationLineSelector
    }

    function tabAway(forward) {
        if (!(enableKeyboardNavigation || enableAccessibility))
            return
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        if (!keyboardActive)
            keyboardActive = true
    }

    Component.onCompleted: {
        mediaPanel.aWorkAreaVP = workArea
        rois = [aROI_rectangle, aROI_rectangle_doppler]
    }
}
