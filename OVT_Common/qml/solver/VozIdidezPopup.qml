import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Dialogs

// The central-pressure results of the reviewed diameter recording: one request to the service through
// `vozIdidez` each time the popup has opened, the reply's values in tiles and one heart period of the
// central wave with its forward and backward parts. The service is started here when its link is not
// up; a service that cannot be reached is told as such, never shown as empty results.
Popup {
    id: root

    // The request's inputs, set by the opener before open().
    property int sbp: 0
    property int dbp: 0
    property int map: -1
    property int age: -1
    property int sex: 0
    property int diameterHeight: -1
    property int diameterWidth: -1
    property var diameterWave: []
    property var tDiameterWave: []
    property int calibration: 2
    property int bpLocation: 1

    // The reply of the last request, a map; nothing after a failed one.
    property var result
    property var qualityMessages: ["", qsTr("Good"), qsTr("Medium"), qsTr("Poor"), qsTr("Canceled")]
    property string title: qsTr("VOZIdidez - Results")
    property int windowMargin: 30
    property int windowTopMargin: 40
    property color lineColor: "white"
    property color dataLabelColor: "#AAA"
    property var focusGroups: [infoButton, saveButton, exportButton, closeButton]
    property bool groupsPushed: false
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    // The link's states (VOZIdidezClient::ServerState).
    readonly property int linkStarting: 1
    readonly property int linkConnecting: 2
    readonly property int linkRunning: 3
    readonly property int linkFailed: 4

    // What the operator is told beside the results: "" (nothing to tell), "waiting" (the link is being
    // built), "serviceFailed", "requestFailed", "saveFailed" or "exportFailed".
    property string status: ""
    readonly property string statusText: {
        switch (status) {
        case "waiting": return qsTr("Starting VOZIdidez...")
        case "serviceFailed": return qsTr("VOZIdidez could not be started: no results.")
        case "requestFailed": return qsTr("VOZIdidez did not return results.")
        case "saveFailed": return qsTr("The json documents could not be saved.")
        case "exportFailed": return qsTr("The CSV export failed.")
        }
        return ""
    }
    // The plot as last drawn: the times and the three waves.
    property var plotData: ({ times: [], mean: [], forward: [], backward: [] })

    // Label, unit, reply key, factor, decimals and placeholder of each value, in reading order; the
    // first six are the large tiles. The reply carries no Aix@75.
    readonly property var tiles: [
        { label: qsTr("Central BP systolic"), unit: "[mmHg]", key: "cSBP", factor: 1, decimals: 1, placeholder: "--.-" },
        { label: qsTr("Central BP diastolic"), unit: "[mmHg]", key: "cDBP", factor: 1, decimals: 1, placeholder: "--.-" },
        { label: qsTr("Stroke Volume"), unit: "[ml]", key: "sv", factor: 1, decimals: 1, placeholder: "--.-" },
        { label: qsTr("Heart Rate"), unit: "[min<sup>-1</sup>]", key: "hr", factor: 1, decimals: 0, placeholder: "---" },
        { label: qsTr("PWV"), unit: "[m/s]", key: "pwv", factor: 1, decimals: 3, placeholder: "-.---" },
        { label: qsTr("Aix"), unit: "[%]", key: "aix", factor: 100, decimals: 1, placeholder: "--.-" },
        { label: qsTr("Reflection Magnitude"), unit: "[%]", key: "refMag", factor: 100, decimals: 1, placeholder: "--.-" },
        { label: qsTr("Ampl. Forward Prop. Wave"), unit: "[mmHg]", key: "pf_amp", factor: 1, decimals: 2, placeholder: "-.--" },
        { label: qsTr("Ampl. Backward Prop. Wave"), unit: "[mmHg]", key: "pb_amp", factor: 1, decimals: 2, placeholder: "-.--" },
        { label: qsTr("Inflection Point BP"), unit: "[mmHg]", key: "iBP", factor: 1, decimals: 2, placeholder: "-.--" },
        { label: qsTr("Peripheral Resistance"), unit: "[s·mmHg/ml]", key: "rp", factor: 1, decimals: 3, placeholder: "-.---" },
        { label: qsTr("Aix@75"), unit: "[%]", key: "", factor: 1, decimals: 3, placeholder: "-.---" }
    ]

    // The value of a tile, or its placeholder when there is no result or the value is missing or 0.
    function tileText(tile) {
        const value = result && tile.key ? result[tile.key] : undefined
        if (typeof value !== "number" || !isFinite(value) || value === 0)
            return tile.placeholder
        return (tile.factor * value).toFixed(tile.decimals)
    }

    function qualityText() {
        if (!result)
            return qsTr("Quality: ") + "-.---"
        const code = result.quality
        const word = Number.isInteger(code) && code >= 0 && code < qualityMessages.length ? qualityMessages[code]
                                                                                          : (code === undefined ? "" : String(code))
        return qsTr("Quality: ") + word
    }

    function buildRequest() {
        return { sbp: sbp, dbp: dbp, map: map, age: age, sex: sex, height: diameterHeight, width: diameterWidth,
                 diameterWave: diameterWave, tDiameterWave: tDiameterWave, calibration: calibration,
                 bpLocation: bpLocation }
    }

    function getResults() {
        result = vozIdidez.calculateDiameterResults(buildRequest())
        if (result) {
            status = ""
            populateGraphData()
        } else {
            status = "requestFailed"
            console.log("VOZIdidez: Process failed")
        }
    }

    // One heart period from the reply's 100 Hz waves: samples 0 .. ceil(6000 / hr), as far as the waves reach.
    function waveSamples(reply) {
        const samples = { times: [], mean: [], forward: [], backward: [] }
        const hr = reply ? reply.hr : undefined
        const central = reply && Array.isArray(reply.cCurve) ? reply.cCurve : []
        const forward = reply && Array.isArray(reply.cForwardWave) ? reply.cForwardWave : []
        if (typeof hr !== "number" || !(hr > 0))
            return samples
        const last = Math.min(Math.ceil(6000 / hr), central.length - 1, forward.length - 1)
        for (let x = 0; x <= last; ++x) {
            samples.times.push(x / 100)
            samples.mean.push(central[x])
            samples.forward.push(forward[x])
            samples.backward.push(central[x] - forward[x] + forward[0])
        }
        return samples
    }

    function populateGraphData() {
        plotData = waveSamples(result)
        graph.clearAll()
        const titles = [qsTr("Mean wave"), qsTr("Forward wave"), qsTr("Backward wave")]
        const values = [plotData.mean, plotData.forward, plotData.backward]
        for (let i = 0; i < titles.length; ++i)
            graph.setData(graph.addCurve(titles[i]), plotData.times, values[i])
    }

    // Sends the request once the link is up, starting the service when it is not; a failed start is
    // tried anew.
    function requestWhenRunning() {
        if (vozIdidez.state === linkRunning) {
            getResults()
            return
        }
        status = "waiting"
        if (vozIdidez.state === linkFailed)
            vozIdidez.stop()
        if (vozIdidez.state !== linkStarting && vozIdidez.state !== linkConnecting)
            vozIdidez.start()
        followLink()
    }

    function followLink() {
        if (status !== "waiting" || !visible)
            return
        if (vozIdidez.state === linkRunning) {
            getResults()
        } else if (vozIdidez.state === linkFailed) {
            result = undefined
            status = "serviceFailed"
            console.log("VOZIdidez: the service could not be started")
        }
    }

    function saveFiles(folderUrl) {
        result = vozIdidez.calculateAndSaveDiameterResults(buildRequest(), folderUrl)
        status = result ? "" : "saveFailed"
        if (!result)
            console.log("VOZIdidez: Save files process failed")
    }

    function exportCsv(fileUrl) {
        if (vozIdidez.exportResults(fileUrl))
            return
        status = "exportFailed"
        console.log("VOZIdidez: Export CSV process failed")
    }

    function openExport() {
        exportDialog.filename = "VOZIdidez" + vozIdidez.getCurrentTimestamp()
        exportDialog.nameFilters = ["(*.csv)"]
        exportDialog.open()
    }

    modal: true
    focus: true
    width: 900
    height: 600
    padding: 0
    anchors.centerIn: parent

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorBright
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        color: "black"
        radius: 4
        border.width: 1
        border.color: "white"
    }

    onOpened: {
        vozIdidez.studyDocumentData = currentDocument ? currentDocument.getGeneralDocumentData() : ""
        requestWhenRunning()
    }

    onClosed: {
        if (status === "waiting")
            status = ""
    }

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    Connections {
        target: vozIdidez
        // Later, not inside the link's own set-up, which is still on the stack when it reports.
        function onStateChanged() {
            Qt.callLater(root.followLink)
        }
        function onFilesSaved() {
            doneDialog.open()
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: root.windowMargin
        anchors.rightMargin: root.windowMargin
        anchors.bottomMargin: root.windowMargin
        anchors.topMargin: ovtGS.topBarButtonTopMargin

        Item {
            id: topBar
            width: parent.width
            height: ovtGS.topBarHeight

            Text {
                id: titleText
                objectName: "title"
                anchors.centerIn: parent
                text: root.title
                font.pixelSize: ovtGS.textTitle1Size
                font.bold: ovtGS.textTitle1Bold
                color: ovtGS.textTitle1Color
            }

            ButtonSet02 {
                id: infoButton
                objectName: "infoButton"
                anchors.left: titleText.right
                anchors.leftMargin: ovtGS.topBarGroupSpacing
                anchors.verticalCenter: parent.verticalCenter
                width: ovtGS.topBarButtonDim
                height: ovtGS.topBarButtonDim
                imageSource: "qrc:/OVT_Common/images/info.png"
                tooltipEnabled: false
                onClicked: infoMessage.open()
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.topBarSpacing

                ButtonSet02 {
                    id: saveButton
                    objectName: "saveButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save json documents")
                    onClicked: folderDialog.open()
                }

                ButtonSet02 {
                    id: exportButton
                    objectName: "exportButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/export-document.png"
                    tooltipText: qsTr("Export")
                    onClicked: root.openExport()
                }

                Item {
                    width: ovtGS.topBarGroupSpacing - ovtGS.topBarSpacing
                    height: 1
                }

                ButtonSet02 {
                    id: closeButton
                    objectName: "closeButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/close.png"
                    tooltipText: qsTr("Close")
                    onClicked: root.close()
                }
            }
        }

        Rectangle {
            id: topLine
            anchors.top: topBar.bottom
            width: parent.width
            height: 1
            color: root.lineColor
        }

        Item {
            id: mainArea
            anchors.top: topLine.bottom
            anchors.topMargin: root.windowTopMargin
            anchors.bottom: parent.bottom
            width: parent.width

            Column {
                id: tilesColumn
                width: 380
                spacing: 20

                Grid {
                    columns: 2
                    spacing: 20

                    Repeater {
                        objectName: "largeTiles"
                        model: root.tiles.slice(0, 6)

                        TextButton {
                            objectName: "tile_" + modelData.key
                            width: 180
                            height: 60
                            splitH: true
                            label: modelData.label
                            unit_measure: modelData.unit
                            labelColor: root.dataLabelColor
                            labelPixelSize: 12
                            fontPixelSize: 40
                            text: root.tileText(modelData)
                            borderOn: ovtGS.colorOff
                            borderOff: ovtGS.colorOff
                            tooltipEnabled: false
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.lineColor
                }

                Column {
                    spacing: 6

                    Repeater {
                        objectName: "smallTiles"
                        model: root.tiles.slice(6)

                        TextButton {
                            objectName: "tile_" + (modelData.key || "aix75")
                            width: 280
                            height: 22
                            split: true
                            valueWidth: 60
                            label: modelData.label
                            unit_measure: modelData.unit
                            labelColor: root.dataLabelColor
                            labelPixelSize: 12
                            text: root.tileText(modelData)
                            borderWidth: 0
                            tooltipEnabled: false
                        }
                    }
                }
            }

            Rectangle {
                id: divider
                anchors.left: tilesColumn.right
                anchors.leftMargin: root.windowMargin
                width: 1
                height: parent.height
                color: root.lineColor
            }

            Item {
                id: waveArea
                anchors.left: divider.right
                anchors.leftMargin: root.windowMargin
                anchors.right: parent.right
                height: parent.height

                Item {
                    id: waveHeader
                    width: parent.width
                    height: 30

                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Central Wave")
                        font.pixelSize: ovtGS.textHeaderSize
                        font.family: ovtGS.textHeaderFontFamily
                        color: ovtGS.textHeaderColor
                    }

                    Text {
                        objectName: "qualityText"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.qualityText()
                        font.pixelSize: ovtGS.textHeaderSize
                        font.family: ovtGS.textHeaderFontFamily
                        color: ovtGS.textHeaderColor
                    }
                }

                QwtGraphItem {
                    id: graph
                    objectName: "waveGraph"
                    anchors.top: waveHeader.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width
                    onPointHovered: (tooltipText) => {
                        hoverTip.text = tooltipText
                        hoverTip.visible = tooltipText !== ""
                    }

                    MouseArea {
                        objectName: "hoverArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                        onPositionChanged: (mouse) => {
                            hoverTip.x = mouse.x + 10
                            hoverTip.y = mouse.y - 10 - hoverTip.height
                            graph.handleHoverAt(mouse.x, mouse.y)
                        }
                        onExited: hoverTip.visible = false
                    }

                    Text {
                        objectName: "statusText"
                        visible: text !== ""
                        anchors.centerIn: parent
                        width: parent.width - 40
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: root.statusText
                        font.pixelSize: ovtGS.textHeaderSize
                        font.family: ovtGS.textHeaderFontFamily
                        color: root.status === "waiting" ? ovtGS.textHeaderColor : ovtGS.textWrongColor
                    }

                    Rectangle {
                        id: hoverTip
                        objectName: "hoverTip"
                        property alias text: hoverText.text
                        visible: false
                        z: 1
                        width: 220
                        height: 30
                        radius: 5
                        color: "#e0e0e0"
                        opacity: 0.8
                        border.color: "white"

                        Text {
                            id: hoverText
                            anchors.centerIn: parent
                            font.bold: true
                            color: "black"
                        }
                    }
                }
            }
        }
    }

    InfoMessage {
        id: infoMessage
        objectName: "infoMessage"
        title: root.title
        infoModel: [
            { section: qsTr("RESULTS"), content: qsTr("To be done.") },
            { section: qsTr("ABOUT VOZIdidez"),
              content: [qsTr("DATE: ") + vozIdidez.dateOfManufacture, qsTr("MANUFACTURER: ") + vozIdidez.manufacturer,
                        qsTr("NOTES: ") + vozIdidez.notes, qsTr("REVISION: ") + vozIdidez.revision,
                        qsTr("SERIAL NUMBER: ") + vozIdidez.serialNumber, qsTr("USE BY DATE: ") + vozIdidez.useByDate,
                        qsTr("EIFU: ") + vozIdidez.eIFU].join("<br>") }
        ]
    }

    FolderSelectDialog {
        id: folderDialog
        objectName: "folderDialog"
        title: qsTr("Please select folder where you want to save json files")
        onAccepted: root.saveFiles(fileUrl)
    }

    FileSaveDialog {
        id: exportDialog
        objectName: "exportDialog"
        title: qsTr("Please select folder where you want to save CSV export")
        onAccepted: root.exportCsv(fileUrl)
    }

    OVTDialog {
        id: doneDialog
        objectName: "doneDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconInformation
        title: qsTr("Done")
        text: qsTr("Export successfully completed!")
    }
}
