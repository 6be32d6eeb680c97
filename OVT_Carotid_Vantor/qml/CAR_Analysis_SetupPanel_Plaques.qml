import QtQuick
import OVTCommon 1.0
import ROIs 1.0

// The "BORDERS AND PLAQUES" page: the two vessel borders traced on the still frame, the centre line
// between them, up to three plaques between the borders, and the measures of the plaque data
// processor written to the analysis view's plaque read-outs. The drawing lives on the work area's
// plaque canvas, which outlives the page.
Item {
    id: carodit_plaques
    objectName: "plaquesPage"

    property var canvas: null
    property real calibration: 0
    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.hovered || externalHovered
    property bool focused: false
    readonly property var focusGroups: [buttonBorders, buttonPlaques, buttonClearPlaque]
    readonly property int maxPlaques: 3
    readonly property int finishedPlaques: canvas ? canvas.numPlacche : 0
    readonly property bool keyboardOn: enableKeyboardNavigation && keyboardActive
    readonly property alias placcheControls: placcheControls
    readonly property alias cancelBorderDialog: cancelBorderDialog

    function computeCenterLine() { placcheControls.computeCenterLine() }
    function performComputation() { placcheControls.performComputation() }

    Keys.onPressed: (event) => pageKeyPressed(carodit_plaques, event)

    HoverHandler { id: hoverArea }

    DataProcessor {
        id: dataProcessor
    }

    Connections {
        target: carodit_plaques.canvas
        ignoreUnknownSignals: true
        function onSelectedElementChanged() { placcheControls.updatePlaqueInfos() }
        function onDeletePlaque() { placcheControls.deletePlaque() }
    }

    Connections {
        target: diameterCalibrationLine
        ignoreUnknownSignals: true
        function onModified() { placcheControls.performComputation() }
    }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: carodit_plaques.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
        Text {
            anchors.centerIn: parent
            text: qsTr("BORDERS AND PLAQUES")
            font.pixelSize: 12
            color: carodit_plaques.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }
    }

    Rectangle {
        id: placcheControls
        objectName: "placcheControls"
        anchors.top: header.bottom
        width: parent.width
        height: ovtGS.spcContentHeight
        color: carodit_plaques.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        readonly property var canvas: carodit_plaques.canvas

        function elementScale() {
            return 1 / mediaPanel.areaScale.xScale
        }

        function creationByKeyboard(on) {
            canvas.enableKeyboardCreation(on && carodit_plaques.keyboardOn)
        }

        function focusOn(item) {
            if (carodit_plaques.keyboardOn)
                item.forceActiveFocus()
        }

        function isPlaque(element) {
            return !!element && String(element.name).startsWith("plaque_")
        }

        function bordersClicked() {
            if (!canvas)
                return
            if (carodit_plaques.finishedPlaques > 0)
                cancelBorderDialog.open()
            else
                traceBorder0()
        }

        function traceBorder0() {
            if (canvas.centerLine) {
                console.log("bordi presenti => reset")
                canvas.reset()
            }
            creationByKeyboard(true)
            if (canvas.bordo0)
                return
            canvas.drawingBorder0 = true
            const border = canvas.createSpline()
            border.scaleFactor = elementScale()
            border.name = "border_0"
            canvas.bordo0 = border
            border.creationCompleted.connect(() => traceBorder1())
            border.editingDone.connect(() => {
                computeCenterLine()
                performComputation()
            })
        }

        function traceBorder1() {
            canvas.drawingBorder0 = false
            if (canvas.bordo1)
                return
            canvas.drawingBorder1 = true
            const border = canvas.createSpline()
            border.scaleFactor = elementScale()
            border.name = "border_1"
            canvas.bordo1 = border
            border.creationCompleted.connect(() => {
                creationByKeyboard(false)
                focusOn(buttonBorders)
                computeCenterLine()
            })
            border.editingDone.connect(() => {
                computeCenterLine()
                performComputation()
            })
        }

        function computeCenterLine() {
            if (!canvas || !canvas.bordo0 || !canvas.bordo1)
                return
            if (canvas.centerLine)
                canvas.removeElement(canvas.centerLine)
            canvas.drawingBorder1 = false
            const line = dataProcessor.computeCenterLine(canvas.bordo0, canvas.bordo1)
            if (!line) {
                console.log("CAR_Analysis_SetupPanel_Plaques: no centre line between the borders")
                canvas.centerLine = null
                return
            }
            line.name = "centerLine"
            line.color = "#AA0000"
            line.scaleFactor = elementScale()
            canvas.addElement(line)
            canvas.centerLine = line
            canvas.deselectAll()
            performComputation()
            line.editingDone.connect(() => performComputation())
        }

        function fixed(value, decimals) {
            return Number(value).toFixed(decimals)
        }

        function performComputation() {
            if (!canvas || !canvas.bordo0 || !canvas.bordo1 || !canvas.centerLine)
                return
            const image = getCurrentImage()
            if (!image) {
                console.log("CAR_Analysis_SetupPanel_Plaques: no frame to measure")
                return
            }
            if (canvas.result) {
                canvas.removeElement(canvas.result)
                canvas.result = null
            }
            dataProcessor.clearGraphicalElements()
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i)
                dataProcessor.fillGraphicalElements(elements[i])
            const normalized = currentSettings["grayLevelNormalization"] !== false
            const result = dataProcessor.startComputation(image, carodit_plaques.calibration, normalized)
            if (result) {
                result.scaleFactor = elementScale()
                canvas.addElement(result)
                canvas.result = result
                canvas.image = result.getImage()
                canvas.update()
            }
            updatePlaqueInfos()
            canvas.drawingPlaque = false
            if (!result)
                return
            plaqueMinDiameter = fixed(result.getDiameterMin(), 2)
            plaqueMaxDiameter = fixed(result.getDiameterMax(), 2)
            plaqueLinearStenosis = "-.-"
            plaqueAreaStenosis = "-.-"
            if (result.getStenosi() >= 0) {
                plaqueLinearStenosis = fixed(result.getStenosi(), 1)
                plaqueAreaStenosis = fixed(result.getStenosiCirc(), 1)
            }
            plaqueBlackValue = result.getBlackValue() === -1 ? "---" : String(result.getBlackValue())
            plaqueWhiteValue = result.getWhiteValue() === -1 ? "---" : String(result.getWhiteValue())
        }

        function startPlaque() {
            if (!canvas || !canvas.centerLine || carodit_plaques.finishedPlaques >= carodit_plaques.maxPlaques)
                return
            canvas.drawingPlaque = true
            const plaque = canvas.addConstrainedSpline(canvas.bordo0, canvas.bordo1)
            if (!plaque) {
                canvas.drawingPlaque = false
                return
            }
            plaque.setCanvas(canvas)
            plaque.scaleFactor = elementScale()
            plaque.name = "plaque_" + canvas.numPlacche
            creationByKeyboard(true)
            plaque.creationCompleted.connect(() => {
                canvas.deselectAll()
                canvas.numPlacche += 1
                creationByKeyboard(false)
                focusOn(canvas.numPlacche < carodit_plaques.maxPlaques ? buttonPlaques : buttonClearPlaque)
                performComputation()
            })
            plaque.editingDone.connect(() => performComputation())
        }

        // The plaques after the deleted one move down one index.
        function deletePlaque() {
            const element = canvas ? canvas.selectedElement : null
            if (isPlaque(element)) {
                canvas.deselectAll()
                const index = Number(String(element.name).substring(7))
                for (let i = index + 1; i < canvas.numPlacche; ++i)
                    canvas.renameElementByName("plaque_" + i, "plaque_" + (i - 1))
                canvas.removeElement(element)
                canvas.numPlacche -= 1
                performComputation()
            }
            focusOn(canvas && canvas.numPlacche > 0 ? buttonClearPlaque : buttonPlaques)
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
            if (!isPlaque(element))
                return
            plaqueNumber = String(element.name).substring(7)
            plaqueArea = fixed(element.area, 1)
            plaquePerimeter = fixed(element.perimeter, 1)
            plaqueMean = fixed(element.mean, 1)
            plaqueStdDev = fixed(element.stddev, 1)
            plaqueSkewness = fixed(element.skewness, 2)
            plaqueKurtosis = fixed(element.kurtosis, 2)
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 10

            ButtonSet02 {
                id: buttonBorders
                objectName: "buttonBorders"
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                height: 50
                imageSource: "qrc:/OVT_Common/images/borders.png"
                tooltipText: qsTr("Trace the borders")
                onClicked: placcheControls.bordersClicked()
            }
            ButtonSet02 {
                id: buttonPlaques
                objectName: "buttonPlaques"
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                height: 50
                imageSource: "qrc:/OVT_Common/images/plaques.png"
                tooltipText: qsTr("Trace the plaques")
                disarmed: !carodit_plaques.canvas || !carodit_plaques.canvas.centerLine
                          || carodit_plaques.finishedPlaques >= carodit_plaques.maxPlaques
                onClicked: placcheControls.startPlaque()
            }
            Item {
                width: parent.width - 3 * 50 - 3 * parent.spacing
                height: 1
            }
            ButtonSet02 {
                id: buttonClearPlaque
                objectName: "buttonClearPlaque"
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                height: 50
                imageSource: "qrc:/OVT_Common/images/trash.png"
                tooltipText: qsTr("Delete the selected plaque")
                readonly property bool byKeyboard: carodit_plaques.keyboardOn && carodit_plaques.finishedPlaques > 0
                enabled: byKeyboard || (!!carodit_plaques.canvas && carodit_plaques.canvas.plaqueSelected)
                onClicked: {
                    if (byKeyboard)
                        carodit_plaques.canvas.enablePlaqueKeyboardDeletion()
                    else
                        placcheControls.deletePlaque()
                }
            }
        }
    }

    Corners {
        anchors.fill: parent
        dim: 10
        visible: carodit_plaques.elementHovered
        colorTrigger: carodit_plaques.elementHovered
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ovtGS.focusOutlineColor
        visible: focusOutlineShown(carodit_plaques)
    }

    OVTDialog {
        id: cancelBorderDialog
        objectName: "cancelBorderDialog"
        title: qsTr("Delete the borders")
        text: qsTr("Redrawing the borders will result in deleting also the plaques") + ".<br>"
              + qsTr("Are you sure you want to proceed?")
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: {
            carodit_plaques.canvas.deselectAll()
            carodit_plaques.canvas.reset()
            placcheControls.traceBorder0()
        }
    }
}
