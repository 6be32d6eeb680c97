import QtQuick
import OVTCommon 1.0
import ROIs 1.0

// The review of a stored Plaque document: the image with the stored calibration line, vessel borders,
// centre line and plaque contours drawn over it, read-only; a plaque chosen with the mouse or the
// keyboard shows its values. Nothing is measured again.
CAR_Review_ImageFrame {
    id: plaqueReview
    objectName: "plaqueReview"

    title: qsTr("Plaque - Review")

    property var canvas: null
    property var diameterCalibrationLine: null
    property var plaqueItems: []
    property string plaqueMinDiameter: "-.--"
    property string plaqueMaxDiameter: "-.--"
    property string plaqueLinearStenosis: "-.-"
    property string plaqueAreaStenosis: "-.-"
    property string plaqueBlackValue: "---"
    property string plaqueWhiteValue: "---"
    property string plaqueNumber: ""
    property string plaqueArea: "-.-"
    property string plaquePerimeter: "-.-"
    property string plaqueMean: "-.-"
    property string plaqueStdDev: "-.-"
    property string plaqueSkewness: "-.--"
    property string plaqueKurtosis: "-.--"
    property int resultsSpacing: 20
    // The canvas's count once the plaques are loaded; the focus items are made from it.
    property int plaqueCount: 0

    readonly property real overlayScale: workArea ? workArea.scaleFactor : 1

    focusGroups: topBarGroups.concat(plaqueItems)

    infoRows: [
        { section: qsTr("DIAMETER"),
          content: qsTr("Minimum and Maximum Diameter [mm]: Minimum and Maximum Diameter of the data in the ROI.") },
        { section: qsTr("STENOSIS"),
          content: qsTr("Linear stenosis [%]: percent of linear stenosis (computed on the diameter).") + "<br>"
                   + qsTr("Area stenosis [%]: percent of area stenosis (computed on the cross section area).") },
        { section: qsTr("PLAQUE"),
          content: qsTr("Area [mm<sup>2</sup>]: area of the selected plaque.") + "<br>"
                   + qsTr("Perimeter [mm]: perimeter of the selected plaque.") + "<br>"
                   + qsTr("Mean/Std dev/Skewness/Kurtosis []: Mean/Std dev/Skewness/Kurtosis value of the grey levels in the selected plaque.") }
    ]

    function fixed(value, decimals) {
        return Number(value).toFixed(decimals)
    }

    function pageReady() {
        if (bLoadedDocument)
            return
        const doc = currentDocument
        loadFromDocument(doc)
        bLoadedDocument = true
        plaqueMinDiameter = fixed(doc.minDiam, 2)
        plaqueMaxDiameter = fixed(doc.maxDiam, 2)
        if (doc.stenosi >= 0) {
            plaqueLinearStenosis = fixed(doc.stenosi, 1)
            plaqueAreaStenosis = fixed(doc.stenosiCirc, 1)
        }
        plaqueBlackValue = doc.blackValue === -1 ? "---" : String(doc.blackValue)
        plaqueWhiteValue = doc.whiteValue === -1 ? "---" : String(doc.whiteValue)
        if (canvas)
            canvas.setPlaquesData(doc.plaques)
    }

    function loadFromDocument(doc) {
        if (diameterCalibrationLine) {
            diameterCalibrationLine.logicalLength = doc.calibrationLogicalLength
            diameterCalibrationLine.setFromPoints(doc.getCalibrationLineP1(), doc.getCalibrationLineP2())
            diameterCalibrationLine.value = doc.calibrationValue
        }
        if (!canvas)
            return
        canvas.reset()
        // Taken once: the elements keep the stroke of the fit at loading.
        const scale = 1 / mediaPanel.areaScale.xScale
        if (doc.getBorder0Size() !== 0)
            canvas.bordo0 = loadSpline("border_0", doc.border0, scale, "")
        if (doc.getBorder1Size() !== 0)
            canvas.bordo1 = loadSpline("border_1", doc.border1, scale, "")
        if (doc.getCenterLineSize() !== 0)
            canvas.centerLine = loadSpline("centerLine", doc.centerLine, scale, "#AA0000")
        const plaques = doc.plaques
        for (let i = 0; i < plaques.length; ++i) {
            const plaque = canvas.loadConstrainedSpline(canvas.bordo0, canvas.bordo1, plaques[i])
            if (!plaque)
                continue
            plaque.scaleFactor = scale
            plaque.name = "plaque_" + canvas.numPlacche
            canvas.numPlacche += 1
        }
        canvas.deselectAll()
        canvas.modified = false
        // Once, with every plaque loaded: a new count remakes all the focus items.
        plaqueItems = []
        plaqueCount = canvas.numPlacche
    }

    function loadSpline(name, points, scale, color) {
        const spline = canvas.createSpline()
        if (color !== "")
            spline.color = color
        spline.scaleFactor = scale
        spline.name = name
        spline.setPolygon(points)
        return spline
    }

    function updatePlaqueInfos() {
        plaqueNumber = ""
        plaqueArea = "-.-"
        plaquePerimeter = "-.-"
        plaqueMean = "-.-"
        plaqueStdDev = "-.-"
        plaqueSkewness = "-.--"
        plaqueKurtosis = "-.--"
        const element = canvas ? canvas.selectedElement : null
        if (!element || !element.name.startsWith("plaque"))
            return
        plaqueNumber = element.name.replace("plaque_", "")
        plaqueArea = fixed(element.area, 1)
        plaquePerimeter = fixed(element.perimeter, 1)
        plaqueMean = fixed(element.mean, 1)
        plaqueStdDev = fixed(element.stddev, 1)
        plaqueSkewness = fixed(element.skewness, 2)
        plaqueKurtosis = fixed(element.kurtosis, 2)
    }

    // The selection follows the keyboard focus while it is on a plaque item; leaving them clears it.
    function plaqueFocusLeft() {
        for (let i = 0; i < plaqueItems.length; ++i) {
            if (plaqueItems[i] && plaqueItems[i].activeFocus)
                return
        }
        if (canvas)
            canvas.selectPlaqueByIndex(-1)
    }

    Connections {
        target: plaqueReview.canvas
        function onSelectedElementChanged() { plaqueReview.updatePlaqueInfos() }
    }

    // One keyboard stop per loaded plaque, after the top bar's. They draw nothing.
    Repeater {
        model: plaqueReview.plaqueCount

        Item {
            required property int index
            objectName: "plaqueItem_" + index
            width: 0
            height: 0

            // Not taken out again when destroyed: the list changes only while the plaques load, never
            // while the dying view's groups would reach the focus manager.
            Component.onCompleted: plaqueReview.plaqueItems = plaqueReview.plaqueItems.concat([this])

            onActiveFocusChanged: {
                if (activeFocus && plaqueReview.canvas)
                    plaqueReview.canvas.selectPlaqueByIndex(index)
                else if (!activeFocus)
                    Qt.callLater(plaqueReview.plaqueFocusLeft)
            }

            Keys.onPressed: (event) => {
                if (!(enableKeyboardNavigation || enableAccessibility))
                    return
                if (event.key === Qt.Key_Tab)
                    focusManager.focusNextGroup()
                else if (event.key === Qt.Key_Backtab)
                    focusManager.focusPreviousGroup()
                else
                    return
                keyboardActive = true
                event.accepted = true
            }
        }
    }

    overlays: Component {
        Item {
            CalibrationLine {
                objectName: "diameterCalibrationLine"
                // Not editable, and shown all the same (a disabled line would hide itself).
                enabled: false
                visible: value > 0
                resizable: false
                showLogicalValue: true
                logicalLength: 30
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("mm")
                minValue: CAR.diameterCalibrationMin
                maxValue: CAR.diameterCalibrationMax
                activeColor: carGS.diameterCalibrationLineColor
                inactiveColor: carGS.diameterCalibrationLineColor
                scaleFactor: plaqueReview.overlayScale
                Component.onCompleted: plaqueReview.diameterCalibrationLine = this
            }

            CanvasManager {
                id: plaqueCanvas
                objectName: "canvas"
                anchors.fill: parent
                editable: false

                property var bordo0: null
                property var bordo1: null
                property var centerLine: null
                property int numPlacche: 0

                function reset() {
                    bordo0 = null
                    bordo1 = null
                    centerLine = null
                    numPlacche = 0
                    clear()
                }

                Component.onCompleted: plaqueReview.canvas = this
            }
        }
    }

    component Box: ValueDisplay {
        labelSize: 12
        valueSize: 20
    }

    resultSections: Component {
        Row {
            height: parent ? parent.height : 100
            spacing: ovtGS.r_sectionSpacing

            CAR_Review_ResultSection {
                objectName: "diameterSection"
                title: qsTr("DIAMETER")
                titleHeight: 20
                titleSize: 10
                contentSpacing: plaqueReview.resultsSpacing

                Box { objectName: "minDiameterBox"; label: qsTr("Min"); value: plaqueReview.plaqueMinDiameter; uom: qsTr("mm") }
                Box { objectName: "maxDiameterBox"; label: qsTr("Max"); value: plaqueReview.plaqueMaxDiameter; uom: qsTr("mm") }
            }

            CAR_Review_ResultSection {
                objectName: "stenosisSection"
                title: qsTr("STENOSIS")
                titleHeight: 20
                titleSize: 10
                contentSpacing: plaqueReview.resultsSpacing

                Box { objectName: "linearStenosisBox"; label: qsTr("Linear"); value: plaqueReview.plaqueLinearStenosis; uom: "%" }
                Box { objectName: "areaStenosisBox"; label: qsTr("Area"); value: plaqueReview.plaqueAreaStenosis; uom: "%" }
            }

            CAR_Review_ResultSection {
                objectName: "plaqueSection"
                title: qsTr("PLAQUE") + " " + plaqueReview.plaqueNumber
                titleRight: qsTr("Black") + ": " + plaqueReview.plaqueBlackValue + "   " + qsTr("White") + ": "
                            + plaqueReview.plaqueWhiteValue
                titleHeight: 20
                titleSize: 10
                contentSpacing: plaqueReview.resultsSpacing

                Box { objectName: "plaqueAreaBox"; label: qsTr("Area"); value: plaqueReview.plaqueArea; uom: "mm<sup>2</sup>" }
                Box { objectName: "plaquePerimeterBox"; label: qsTr("Perimeter"); value: plaqueReview.plaquePerimeter; uom: qsTr("mm") }
                Box { objectName: "plaqueMeanBox"; label: qsTr("Mean"); value: plaqueReview.plaqueMean; uom: "  " }
                Box { objectName: "plaqueStdDevBox"; label: qsTr("Std Dev"); value: plaqueReview.plaqueStdDev; uom: "  " }
                Box { objectName: "plaqueSkewnessBox"; label: qsTr("Skewness"); value: plaqueReview.plaqueSkewness; uom: "  " }
                Box { objectName: "plaqueKurtosisBox"; label: qsTr("Kurtosis"); value: plaqueReview.plaqueKurtosis; uom: "  " }
            }
        }
    }
}
