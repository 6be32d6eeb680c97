import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window
    width: 1200
    height: 800

    // The general data line of the reviewed document, as the hosting review gives it.
    readonly property string documentLine: "D240305143000123;StiffnessAndIMT;2024/03/05;14:30:00;;"
    property QtObject currentDocument: QtObject {
        function getGeneralDocumentData() {
            return window.documentLine
        }
    }

    Component {
        id: popupComponent
        VozIdidezPopup {
            property var told: []
        }
    }

    OVTTestCase {
        name: "VozIdidezPopup"

        // The link's states.
        readonly property int idle: 0
        readonly property int running: 3
        readonly property int failed: 4
        // The longest a start of the service may take under load: its readiness poll alone may use 10 s.
        readonly property int linkWait: 60000

        function init() {
            prepare()
            solverStandIn.reset()
        }

        // A recording of 4 s at 50 samples a second whose diameter beats 75 times a minute.
        function beatingInputs() {
            const wave = []
            const times = []
            for (let i = 0; i < 200; ++i) {
                wave.push(6.5 + 0.3 * Math.sin(2 * Math.PI * 1.25 * i * 0.02))
                times.push(i * 20)
            }
            return { sbp: 120, dbp: 80, age: 61, sex: 2, diameterWave: wave, tDiameterWave: times }
        }

        // Waves of 2 s at 100 Hz with known values: the central one rises by 0.1 a sample, its forward
        // part by 0.05 from 70.
        function knownReply(values) {
            const central = []
            const forward = []
            for (let x = 0; x < 200; ++x) {
                central.push(80 + 0.1 * x)
                forward.push(70 + 0.05 * x)
            }
            return Object.assign({ cSBP: 118.4, cDBP: 79.6, sv: 62.2, hr: 72, pwv: 8.88, aix: 0.2, refMag: 0.667,
                                   pf_amp: 23.28, pb_amp: 15.52, iBP: 110.6, rp: 1.137, quality: 1,
                                   cCurve: central, cForwardWave: forward }, values || {})
        }

        function openPopup(inputs) {
            const popup = createTemporaryObject(popupComponent, window, Object.assign(beatingInputs(), inputs || {}))
            verify(popup)
            // What the operator was told, in turn.
            popup.told = []
            popup.statusTextChanged.connect(() => popup.told.push(popup.statusText))
            popup.open()
            tryVerify(() => popup.opened, 10000)
            return popup
        }

        // Opened and answered: the request went out once the link was up.
        function openAnswered(inputs) {
            const popup = openPopup(inputs)
            tryVerify(() => popup.status !== "waiting", linkWait, "the link's outcome")
            compare(popup.status, "", popup.statusText)
            verify(popup.result, "a reply")
            return popup
        }

        function tile(popup, key) {
            for (const name of ["largeTiles", "smallTiles"]) {
                const repeater = findChild(popup, name)
                verify(repeater, name)
                for (let i = 0; i < repeater.count; ++i) {
                    if (repeater.itemAt(i).objectName === "tile_" + key)
                        return repeater.itemAt(i)
                }
            }
            fail("no tile " + key)
        }

        // The test's window cannot show the file dialogs: the tests answer for them.
        function pressForDialog(popup, button) {
            ignoreWarning(new RegExp("has no file dialog to show"))
            mouseClick(findChild(popup, button))
        }

        function test_openingStartsTheServiceAndSendsTheRequest() {
            compare(vozIdidez.state, idle, "nothing starts the service before")
            const popup = openAnswered()
            compare(vozIdidez.state, running)
            compare(popup.told, ["Starting VOZIdidez...", ""], "the start is told while it lasts")
            compare(vozIdidez.studyDocumentData, documentLine)
            const requests = solverStandIn.requests()
            compare(requests.length, 1)
            const request = requests[0]
            compare(Object.keys(request).sort(), ["age", "bpLocation", "calibration", "dbp", "diameterWave", "height",
                                                  "map", "sbp", "sex", "tDiameterWave", "width"])
            compare(request.sbp, 120)
            compare(request.dbp, 80)
            compare(request.sex, 2)
            compare(request.age, 61)
            compare(request.map, -1)
            compare(request.height, -1)
            compare(request.width, -1)
            compare(request.calibration, 2)
            compare(request.bpLocation, 1)
            compare(request.tDiameterWave.length, 200)
            compare(request.diameterWave.length, 200)
            // The stand-in's own model: the pressures follow the diameter, the rate its beats.
            compare(tile(popup, "cSBP").text, popup.result.cSBP.toFixed(1))
            compare(tile(popup, "hr").text, "75")
            verify(!findChild(popup, "statusText").visible)
            compare(popup.plotData.times.length, 81)

            // A second opening sends a new request over the link that is up.
            popup.close()
            tryVerify(() => !popup.visible)
            popup.open()
            tryVerify(() => solverStandIn.requests().length === 2, linkWait)
            compare(vozIdidez.state, running)
        }

        function test_tiles_data() {
            return [ { tag: "exactly 0 is no value", key: "cSBP", values: { cSBP: 0 }, text: "--.-" },
                     { tag: "aix in percent", key: "aix", values: { aix: 0.253 }, text: "25.3" },
                     { tag: "refMag in percent", key: "refMag", values: { refMag: 0.5 }, text: "50.0" },
                     { tag: "pwv three decimals", key: "pwv", values: { pwv: 6.5 }, text: "6.500" },
                     { tag: "hr whole", key: "hr", values: { hr: 71.6 }, text: "72" },
                     { tag: "missing", key: "rp", values: { rp: undefined }, text: "-.---" },
                     { tag: "Aix@75 has no value in the reply", key: "aix75", values: {}, text: "-.---" } ]
        }

        function test_tiles(data) {
            solverStandIn.reply(knownReply(data.values))
            const popup = openAnswered()
            compare(tile(popup, data.key).text, data.text)
            compare(tile(popup, "cDBP").text, "79.6")
            compare(tile(popup, "iBP").text, "110.60")
            compare(tile(popup, "rp").text, data.key === "rp" ? data.text : "1.137")
        }

        function test_quality_data() {
            return [ { tag: "0", quality: 0, text: "Quality: " },
                     { tag: "1", quality: 1, text: "Quality: Good" },
                     { tag: "4", quality: 4, text: "Quality: Canceled" } ]
        }

        function test_quality(data) {
            solverStandIn.reply(knownReply({ quality: data.quality }))
            const popup = openAnswered()
            compare(findChild(popup, "qualityText").text, data.text)
        }

        function test_heartPeriodOnThePlot_data() {
            return [ { tag: "hr 72", hr: 72, samples: 85, last: 0.84 },
                     { tag: "hr 60", hr: 60, samples: 101, last: 1.0 },
                     { tag: "hr 0", hr: 0, samples: 0 } ]
        }

        function test_heartPeriodOnThePlot(data) {
            solverStandIn.reply(knownReply({ hr: data.hr }))
            const popup = openAnswered()
            const plot = popup.plotData
            compare(plot.times.length, data.samples)
            compare(plot.mean.length, data.samples)
            compare(plot.forward.length, data.samples)
            compare(plot.backward.length, data.samples)
            if (data.samples === 0)
                return
            compare(plot.times[0], 0)
            fuzzyCompare(plot.times[data.samples - 1], data.last, 1e-9)
            // Backward = central - forward + the forward wave's first value.
            const x = 40
            fuzzyCompare(plot.mean[x], 84, 1e-6)
            fuzzyCompare(plot.forward[x], 72, 1e-6)
            fuzzyCompare(plot.backward[x], 84 - 72 + 70, 1e-6)
        }

        function test_hoverReadsTheCurves() {
            solverStandIn.reply(knownReply())
            const popup = openAnswered()
            const graph = findChild(popup, "waveGraph")
            const tip = findChild(popup, "hoverTip")
            let hovered = ""
            graph.pointHovered.connect(text => hovered = text)
            // Down the middle of the plot until the pointer comes near a sample.
            for (let y = 2; y < graph.height - 2 && hovered === ""; y += 2)
                mouseMove(graph, graph.width / 2, y)
            verify(/^(Mean|Forward|Backward) wave: \(/.test(hovered), hovered)
            verify(tip.visible)
            compare(tip.text, hovered)
            // Off the plot the read-out goes.
            mouseMove(graph, graph.width / 2, -20)
            tryVerify(() => !tip.visible)
        }

        function test_serviceThatFailsIsToldAsSuch() {
            solverStandIn.set("exitAtStart", 1)
            const popup = openPopup()
            tryVerify(() => popup.status !== "waiting", linkWait)
            compare(vozIdidez.state, failed)
            compare(popup.status, "serviceFailed")
            const message = findChild(popup, "statusText")
            verify(message.visible)
            compare(message.text, "VOZIdidez could not be started: no results.")
            compare(popup.told, ["Starting VOZIdidez...", "VOZIdidez could not be started: no results."])
            verify(!popup.result, "no results")
            compare(tile(popup, "cSBP").text, "--.-")
            compare(findChild(popup, "qualityText").text, "Quality: -.---")
            compare(solverStandIn.requests().length, 0)

            // The next opening tries anew, and a service that starts answers.
            solverStandIn.reset()
            popup.close()
            tryVerify(() => !popup.visible)
            popup.open()
            tryVerify(() => popup.status !== "waiting" && popup.status !== "serviceFailed", linkWait)
            compare(popup.status, "")
            verify(popup.result)
        }

        // The service dies after it answered: the link is no longer Running, and the popup's next
        // opening starts the service again and shows its results.
        function test_serviceThatDiesIsStartedAgainByTheNextOpening() {
            const popup = openAnswered()
            compare(vozIdidez.state, running)
            popup.close()
            tryVerify(() => !popup.visible)
            verify(solverStandIn.killService())
            tryVerify(() => vozIdidez.state !== running, 20000, "the service's end noticed")
            compare(vozIdidez.state, failed)
            popup.told = []
            popup.open()
            tryVerify(() => popup.opened, 10000)
            tryVerify(() => popup.told.length === 2, linkWait, "the link's outcome")
            compare(popup.told, ["Starting VOZIdidez...", ""], "the start is told while it lasts")
            verify(popup.result, "a reply")
            compare(vozIdidez.state, running)
            compare(solverStandIn.events().filter(line => line.startsWith("started")).length, 2)
        }

        function test_refusedRequestIsNoResult() {
            // The stand-in refuses a recording without a diameter change.
            viewFixtures.captureLog()
            const popup = openPopup({ diameterWave: [6, 6, 6], tDiameterWave: [0, 20, 40], sbp: 120, dbp: 130 })
            tryVerify(() => popup.status !== "waiting", linkWait)
            compare(popup.status, "requestFailed")
            compare(findChild(popup, "statusText").text, "VOZIdidez did not return results.")
            verify(!popup.result)
            compare(tile(popup, "hr").text, "---")
            verify(viewFixtures.logged("VOZIdidez: Process failed") > 0)
        }

        function test_saveWritesTheExchangeFiles() {
            const popup = openAnswered()
            const firstCsbp = popup.result.cSBP
            const dialog = findChild(popup, "folderDialog")
            compare(dialog.title, "Please select folder where you want to save json files")
            pressForDialog(popup, "saveButton")
            const drawn = popup.plotData
            const done = findChild(window, "doneDialog")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            const folder = viewFixtures.makeFolder("exchange")
            popup.sbp = 140
            popup.saveFiles(folder)
            compare(told, 1, "the completion is told once")
            tryVerify(() => done.opened, 10000)
            compare(done.title, "Done")
            compare(done.text, "Export successfully completed!")
            const files = viewFixtures.filesIn(folder)
            compare(files.length, 2)
            verify(/^_\d{15}_in\.json$/.test(files[0]), files[0])
            verify(/^_\d{15}_out\.json$/.test(files[1]), files[1])
            compare(JSON.parse(viewFixtures.readFile(folder + "/" + files[0])).sbp, 140, "the current inputs")
            verify(popup.result.cSBP !== firstCsbp, "the tiles show the new reply")
            compare(tile(popup, "cSBP").text, popup.result.cSBP.toFixed(1))
            verify(popup.plotData === drawn, "the plot stays as drawn at opening")
            compare(solverStandIn.requests().length, 2)
        }

        function test_saveIntoAMissingFolderIsTold() {
            const popup = openAnswered()
            const done = findChild(window, "doneDialog")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            popup.saveFiles(viewFixtures.fileUrl("missing/folder"))
            compare(popup.status, "saveFailed")
            compare(findChild(popup, "statusText").text, "The json documents could not be saved.")
            verify(!popup.result)
            compare(tile(popup, "cSBP").text, "--.-")
            compare(told, 0)
        }

        function test_exportWritesTheResultsCsv() {
            const popup = openAnswered()
            pressForDialog(popup, "exportButton")
            const dialog = findChild(popup, "exportDialog")
            compare(dialog.title, "Please select folder where you want to save CSV export")
            verify(/^VOZIdidez\d{15}$/.test(dialog.filename), dialog.filename)
            compare(dialog.nameFilters, ["(*.csv)"])
            const done = findChild(window, "doneDialog")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            const file = viewFixtures.fileUrl("results.csv")
            popup.exportCsv(file)
            compare(told, 1)
            const text = viewFixtures.readFile(file)
            verify(text.indexOf(documentLine) >= 0, "the document's line")
            verify(text.indexOf(vozIdidez.serialNumber) >= 0, "the service's label")
            done.close()
            tryVerify(() => !done.visible)

            popup.exportCsv(viewFixtures.fileUrl("missing/folder/results.csv"))
            compare(popup.status, "exportFailed")
            compare(findChild(popup, "statusText").text, "The CSV export failed.")
            compare(told, 1, "no completion for a failed export")
        }

        function test_infoShowsTheServiceLabel() {
            const popup = openAnswered()
            mouseClick(findChild(popup, "infoButton"))
            const info = findChild(popup, "infoMessage")
            tryVerify(() => info.opened, 10000)
            compare(info.title, "VOZIdidez - Results")
            compare(info.infoModel[0].section, "RESULTS")
            compare(info.infoModel[0].content, "To be done.")
            compare(info.infoModel[1].section, "ABOUT VOZIdidez")
            const lines = info.infoModel[1].content.split("<br>")
            compare(lines.length, 7)
            compare(lines[0], "DATE: " + vozIdidez.dateOfManufacture)
            compare(lines[3], "REVISION: " + vozIdidez.revision)
            verify(vozIdidez.revision !== "", "the version reply filled the label")
            compare(lines[6], "EIFU: " + vozIdidez.eIFU)
        }

        function test_closeButtonAndEscape() {
            const popup = openAnswered()
            mouseClick(findChild(popup, "closeButton"))
            tryVerify(() => !popup.visible)
            popup.open()
            tryVerify(() => popup.opened, 10000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
        }

        function test_keyboardMovesBetweenTheButtons() {
            const before = focusManager.groupStack.length
            enableKeyboardNavigation = true
            const popup = openAnswered()
            const names = ["infoButton", "saveButton", "exportButton", "closeButton"]
            compare(focusManager.groups, names.map(name => findChild(popup, name)))
            tryVerify(() => findChild(popup, "infoButton").activeFocus, 5000)
            keyboardActive = true
            for (let i = 1; i < names.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(findChild(popup, names[i]).activeFocus, names[i])
            }
            keyClick(Qt.Key_Backtab)
            verify(findChild(popup, "exportButton").activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            tryVerify(() => !popup.visible)
            compare(focusManager.groupStack.length, before, "the popup's groups are taken back")
        }
    }
}
