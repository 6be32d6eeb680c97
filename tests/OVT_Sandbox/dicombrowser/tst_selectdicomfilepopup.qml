import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The DICOM server browser and its date range popup in the real study creation wizard, reached through
// the source step's "Download files", against the real DICOM manager and the servers of `browserTest`:
// the connection flow, the cards, the filters through the manager, the choice kept on its instance,
// the wait for its download, the reconnect timer, markup from a server, and Debian's Orthanc.
TestMainWindow {
    id: window

    readonly property string supportedVideoFileExts: settingsManager.getSupportedVideoFileExts()
    readonly property string supportedImageFileExts: settingsManager.getSupportedImageFileExts()
    readonly property string dicomFileExts: settingsManager.getDicomFileExts()
    readonly property QtObject mainLoader: QtObject {
        property var source: ""
        property var properties: ({})
        property int loads: 0

        function setSource(url, initial) {
            source = url
            properties = initial
            loads++
        }
    }

    readonly property var instances: [
        { id: "i1", patientName: "Doe^Jane", patientId: "P7", date: "20240312", time: "93015",
          description: "Carotid left", study: "1.2.3.1", sop: "1.2.3.1.1.1", physician: "Who^Doctor" },
        { id: "i2", patientName: "Smith^Ann", patientId: "P8", date: "20231201", time: "143000",
          description: "Brachial", study: "1.2.3.2", sop: "1.2.3.2.1.1", physician: "" },
        { id: "i3", patientName: "Roe^Rick", patientId: "P9", date: "", time: "", description: "Head",
          study: "1.2.3.3", sop: "1.2.3.3.1.1", modality: "MR" },
    ]

    Component {
        id: fakePluginComponent

        QtObject {
            property var currentStudy: null
            property var currentStudyFile: null
            property var calls: []
            property var preprocessed: []

            signal studyCreateComplete(bool result)
            signal studyProgress(int result, int estimation)

            function getPluginUUID() { return "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}" }
            function getPluginName() { return "Carotid Vantor" }
            function pluginSupportsImages() { return true }
            function getPluginAnalysisQMLFile() { return "qrc:/test/Analysis.qml" }
            function preprocessFile(url) {
                preprocessed = preprocessed.concat([{ url: String(url), there: browserTest.cachedDicom(String(url)) }])
                return { single_image: false, PatientID: "" }
            }
            function removeDicomFile() {}
            function processAborted() {}
            function studyCreationErrorNumber() { return 0 }
            function studyCreationErrorString() { return "" }
            function createStudy(study, files, newStudy, isImageFile, transcode, rect) {
                calls = calls.concat([{ files: files.map(String) }])
                Qt.callLater(() => studyCreateComplete(true))
                return true
            }
        }
    }

    Component {
        id: referenceText
        Text { textFormat: Text.PlainText }
    }

    OVTTestCase {
        name: "SelectDicomFilePopup"
        when: windowShown

        property var plugin: null
        property var made: null

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            archiveTest.setConfigFlag("ENABLE_DICOMSERVER", true)
            settingsManager.resetGeneralSettings()
            mainLoader.loads = 0
            testClock.take()
            GrabberManager.reset()
            plugin = createTemporaryObject(fakePluginComponent, window)
            verify(browserTest.useFake(), "the fake server listens")
            verify(browserTest.listInstances(instances))
        }

        function cleanup() {
            testClock.release()
            browserTest.useFont("Arial", 14)
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function settle(condition, message, timeout) {
            tryVerify(() => {
                testClock.advance(50)
                return condition()
            }, timeout || 20000, message)
        }

        function click(item) {
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function wizard() {
            const component = Qt.createComponent("qrc:/qml/StudyCreationPopup.qml")
            compare(component.status, Component.Ready, component.errorString())
            made = createTemporaryObject(component, window, { plugin: plugin })
            made.open()
            settle(() => made.opened, "wizard open")
            return made
        }

        function sourceStep() {
            click(part(made, "summarySource"))
            settle(() => made.contentItem.currentItem && made.contentItem.currentItem.objectName === "sourceSelector"
                   && !made.contentItem.busy, "source step on top")
            return made.contentItem.currentItem
        }

        // The browser opened through "Download files", its list in.
        function browser() {
            wizard()
            const page = sourceStep()
            click(part(page, "downloadButton"))
            const popup = part(page, "selectDicomFilePopup")
            settle(() => popup.opened && !dicomManager.hasPendingReplies && dicomManager.model.rowCount() > 0, "browser with its list")
            return popup
        }

        function card(popup, row) {
            const list = part(popup, "studiesView")
            let found = null
            tryVerify(() => {
                list.positionViewAtIndex(row, 0)
                found = list.itemAtIndex(row)
                return found !== null
            }, 5000, "card " + row)
            return found
        }

        // The chips shown, in their order.
        function chipsOf(popup) {
            const row = part(popup, "filtersRow")
            const chips = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].objectName === "chip")
                    chips.push(row.children[i])
            }
            return chips
        }

        function rowOfId(id) {
            return dicomManager.model.rowOf(id)
        }

        function cardOf(popup, id) {
            return card(popup, rowOfId(id))
        }

        function test_connectFlow() {
            // No answer within a second: the progress dialog, then the browser once the server answers.
            browserTest.systemDelayMs = 4000
            wizard()
            let page = sourceStep()
            const connecting = part(page, "connectingDialog")
            click(part(page, "downloadButton"))
            testClock.advance(900)
            verify(!connecting.visible, "not before a second")
            testClock.advance(200)
            tryVerify(() => connecting.visible, 5000, "after a second without answer")
            const popup = part(page, "selectDicomFilePopup")
            settle(() => popup.opened, "browser open once the server answered")
            settle(() => !connecting.visible, "progress closed")
            compare(browserTest.findQueries(), 1)
            part(popup, "browserCancelButton")
            click(part(popup, "browserCancelButton"))
            settle(() => !popup.visible, "browser closed")

            // A quick answer shows no progress at all.
            browserTest.systemDelayMs = 0
            click(part(page, "downloadButton"))
            settle(() => popup.opened, "browser open again")
            verify(!connecting.visible)
            // The browser may open before the fake server has counted the request.
            tryVerify(() => browserTest.findQueries() >= 2, 5000)
            compare(browserTest.findQueries(), 2, "one query per opening")
            click(part(popup, "browserCancelButton"))
            settle(() => !popup.visible, "browser closed")

            // A refusal: the dialog names the address, no browser.
            browserTest.refuseSystem = true
            click(part(page, "downloadButton"))
            const failed = part(page, "serverNotConnectedDialog")
            settle(() => failed.visible, "failure shown")
            verify(failed.text.indexOf("127.0.0.1") >= 0, failed.text)
            verify(!popup.visible)
        }

        function test_cards() {
            const popup = browser()
            compare(dicomManager.model.rowCount(), 3)
            compare(part(cardOf(popup, "i1"), "dateTimeText").text, "12/03/24 09:30:15")
            compare(part(cardOf(popup, "i2"), "dateTimeText").text, "01/12/23 14:30:00")
            compare(part(cardOf(popup, "i3"), "dateTimeText").text, "- ")
            compare(part(cardOf(popup, "i2"), "cardLine3").text, "Referring Physician: Unknown")
            compare(part(cardOf(popup, "i1"), "cardLine0").text, "Study Instance UID: 1.2.3.1")
            compare(part(cardOf(popup, "i1"), "patientNameText").text, "Jane Doe")
            compare(part(cardOf(popup, "i1"), "patientIdText").text, " (ID: P7)")
            // Newest first; the one without a date last.
            compare([rowOfId("i1"), rowOfId("i2"), rowOfId("i3")], [0, 1, 2])
            click(part(popup, "sortArea"))
            verify(dicomManager.sortAscending)
            compare([rowOfId("i2"), rowOfId("i1"), rowOfId("i3")], [0, 1, 2])
            compare(browserTest.findQueries(), 1, "sorting asks the server nothing")
        }

        function test_markupShownAsText_data() {
            return [
                { tag: "bold", name: "<b>Bold</b>^Ann" },
                { tag: "remote image", name: "<img src=\"http://127.0.0.1:9/x.png\">^Ann" },
            ]
        }

        function test_markupShownAsText(data) {
            verify(browserTest.listInstances([{ id: "m1", patientName: data.name, patientId: "<i>P</i>",
                                                date: "20240101", time: "100000", description: "<u>d</u>",
                                                study: "1.2.9", sop: "1.2.9.1", file: false }]))
            const popup = browser()
            const shown = part(card(popup, 0), "patientNameText")
            const expected = "Ann " + data.name.split("^")[0]
            compare(shown.text, expected)
            // Laid out as the characters themselves: as wide as the same text in plain form.
            const plain = createTemporaryObject(referenceText, window, { text: expected })
            verify(plain)
            plain.font.bold = true
            compare(shown.implicitWidth, plain.implicitWidth)
            compare(part(card(popup, 0), "cardLine2").text, "Study Description: <u>d</u>")
            const line = part(card(popup, 0), "cardLine2")
            const plainLine = createTemporaryObject(referenceText, window, { text: line.text })
            compare(line.implicitWidth, plainLine.implicitWidth)
        }

        function test_searchReachesTheManagerAfterTwoSeconds() {
            const popup = browser()
            const field = part(part(popup, "searchField"), "textField")
            field.forceActiveFocus()
            keyClick("s")
            testClock.advance(500)
            keyClick("m")
            testClock.advance(1000)
            compare(dicomManager.searchText, "", "not yet")
            testClock.advance(700)
            compare(dicomManager.searchText, "sm")
            compare(dicomManager.model.rowCount(), 1)
            compare(browserTest.findQueries(), 1)
        }

        function test_usOnlyAndReload() {
            const popup = browser()
            click(part(popup, "showFiltersEditingButton"))
            testClock.advance(400)
            const combo = part(popup, "comboUsOnly")
            settle(() => combo.visible, "option row shown")
            click(combo)
            tryVerify(() => dicomManager.usOnly)
            compare(dicomManager.model.rowCount(), 2)
            click(combo)
            testClock.advance(100)
            compare(chipsOf(popup).length, 1, "one US only chip")
            verify(!part(popup, "searchCancelButton").visible, "no Remove filters for one chip")
            click(part(popup, "refreshButton"))
            verify(!dicomManager.usOnly)
            settle(() => !dicomManager.hasPendingReplies && dicomManager.model.rowCount() === 3, "list again")
            compare(browserTest.findQueries(), 2)
            compare(chipsOf(popup).length, 0)
        }

        // The choice stays on its instance whatever the order; its download is awaited before the start.
        function test_selectDownloadsTheChosenInstance() {
            const settings = settingsManager.getGeneralSettings()
            settings.use_dicom_bmode_calibration = true
            verify(settingsManager.setGeneralSettings(settings))
            const patient = archiveTest.addPatient("Ada", "Lovelace", "P-1", "1980-02-03", "F")
            archiveTest.execSql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            browserTest.holdDownloads = true
            const popup = browser()
            const chosen = cardOf(popup, "i2")
            const url = chosen.fileUrl
            click(chosen)
            compare(popup.selectedIndex, rowOfId("i2"))
            click(part(popup, "sortArea"))
            compare(popup.selectedIndex, rowOfId("i2"), "the choice follows its instance")
            click(part(popup, "confirmButton"))
            settle(() => !popup.visible && made.isSummaryCurrentComp && !made.contentItem.busy, "summary on top")
            compare(made.sourceType, "DICOM file")
            compare(made.sourceFilenames.map(String), [url])
            verify(made.dicomFileDownloading)
            tryVerify(() => browserTest.downloads() === 1)
            compare(plugin.preprocessed.length, 0, "not read before the file is there")
            made.study.patient_id = patient
            made.study.institute_id = 7
            click(part(made, "startStudyButton"))
            verify(made.studyStarted)
            compare(plugin.calls.length, 0)
            browserTest.releaseDownloads()
            tryVerify(() => plugin.calls.length === 1, 20000, "the start ran once the download ended")
            compare(plugin.calls[0].files, [url])
            verify(browserTest.cachedDicom(url))
            compare(plugin.preprocessed, [{ url: url, there: true }])
            settle(() => mainLoader.loads === 1, "analysis view loaded")
            compare(mainLoader.properties.dicom_data.single_image, false)
        }

        // With keyboard navigation: Return on the sort control toggles the order, Space on a card
        // chooses it and selects it.
        function test_keys() {
            window.enableKeyboardNavigation = true
            const popup = browser()
            const sort = part(popup, "sortArea")
            sort.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(dicomManager.sortAscending)
            const chosen = cardOf(popup, "i2")
            const url = chosen.fileUrl
            chosen.forceActiveFocus()
            keyClick(Qt.Key_Space)
            settle(() => !popup.visible && made.isSummaryCurrentComp && !made.contentItem.busy, "summary on top")
            compare(made.sourceType, "DICOM file")
            compare(made.sourceFilenames.map(String), [url])
            window.enableKeyboardNavigation = false
        }

        // A double click chooses and selects: one download, the card's file the source.
        function test_doubleClickSelects() {
            const popup = browser()
            const chosen = cardOf(popup, "i1")
            const url = chosen.fileUrl
            mouseMove(chosen, chosen.width / 2, chosen.height / 2)
            mouseDoubleClickSequence(chosen, chosen.width / 2, chosen.height / 2)
            settle(() => !popup.visible && !made.dicomFileDownloading, "selected and downloaded")
            compare(made.sourceFilenames.map(String), [url])
            compare(browserTest.downloads(), 1)
            verify(browserTest.cachedDicom(url))
        }

        // Select without a card does what Cancel does.
        function test_selectWithoutACard() {
            const popup = browser()
            click(part(popup, "confirmButton"))
            settle(() => !popup.visible, "browser closed")
            compare(made.sourceType, "")
            compare(made.sourceFilenames, [])
            compare(browserTest.downloads(), 0)
            verify(!made.isSummaryCurrentComp, "the source step stays")
        }

        function test_cancelClearsTheSource() {
            const popup = browser()
            click(cardOf(popup, "i1"))
            click(part(popup, "browserCancelButton"))
            settle(() => !popup.visible, "browser closed")
            compare(made.sourceType, "")
            verify(!made.sourceDefined)
            compare(made.sourceFilenames, [])
            verify(!made.dicomFileDownloading)
            compare(browserTest.downloads(), 0)
        }

        function test_reconnectTimer() {
            const popup = browser()
            const page = made.contentItem.currentItem
            const reconnect = part(popup, "reconnectDialog")
            dicomManager.connectionLost()
            settle(() => reconnect.visible, "reconnecting")
            dicomManager.connectionRestored()
            settle(() => !reconnect.visible, "back")
            verify(popup.visible)
            dicomManager.connectionLost()
            settle(() => reconnect.visible, "reconnecting again")
            testClock.advance(29000)
            const lost = part(popup, "connectionLostDialog")
            verify(!lost.visible, "not before 30 s")
            testClock.advance(1500)
            settle(() => lost.visible, "given up after 30 s")
            verify(!reconnect.visible)
            verify(lost.text.indexOf("127.0.0.1") >= 0)
            click(part(lost, "okButton"))
            settle(() => !popup.visible, "browser closed")
            compare(made.contentItem.currentItem, page, "the source step stays")
        }

        function dateRange(popup) {
            if (!popup.optionsShown) {
                click(part(popup, "showFiltersEditingButton"))
                testClock.advance(400)
            }
            const combo = part(popup, "comboDate")
            settle(() => combo.visible, "option row shown")
            click(combo)
            const range = part(popup, "dateRangePopup")
            // Its list stays open under it until it hides.
            settle(() => range.opened && combo.popup.visible, "date range open over the combo's list")
            return range
        }

        function day(offsetDays, offsetYears) {
            const now = new Date()
            return new Date(now.getFullYear() + (offsetYears || 0), now.getMonth(), now.getDate() + offsetDays)
        }

        function dateChips(popup) {
            return chipsOf(popup).filter(item => item.attribute === "date")
        }

        function test_dateRange() {
            const popup = browser()
            let range = dateRange(popup)
            const from = part(range, "datePickerFrom")
            const to = part(range, "datePickerTo")
            compare(Qt.formatDate(from.selectedDate, "yyyyMMdd"), Qt.formatDate(day(0, -1), "yyyyMMdd"))
            compare(Qt.formatDate(to.selectedDate, "yyyyMMdd"), Qt.formatDate(day(1), "yyyyMMdd"))
            click(part(range, "submitArea"))
            settle(() => !range.visible, "submitted")
            compare(dicomManager.studyDateFrom, Number(Qt.formatDate(day(0, -1), "yyyyMMdd")))
            compare(dicomManager.studyDateTo, Number(Qt.formatDate(day(1), "yyyyMMdd")))
            compare(dateChips(popup).length, 1)
            compare(dateChips(popup)[0].text, "From " + Qt.formatDate(day(0, -1), "dd/MM/yy") + " to "
                    + Qt.formatDate(day(1), "dd/MM/yy"))

            // A preset, then a second submission: one chip, the new range.
            range = dateRange(popup)
            click(range.rangeItems[0])
            compare(Qt.formatDate(from.selectedDate, "yyyyMMdd"), Qt.formatDate(day(0), "yyyyMMdd"))
            click(part(range, "submitArea"))
            settle(() => !range.visible, "submitted again")
            compare(dateChips(popup).length, 1)
            compare(dicomManager.studyDateFrom, Number(Qt.formatDate(day(0), "yyyyMMdd")))

            // Dates picked by hand are not remembered: the next opening shows the last preset.
            range = dateRange(popup)
            from.setDate(day(-3))
            click(part(range, "submitArea"))
            settle(() => !range.visible, "submitted by hand")
            range = dateRange(popup)
            compare(Qt.formatDate(from.selectedDate, "yyyyMMdd"), Qt.formatDate(day(0), "yyyyMMdd"))

            // The whole range the controls allow submits nothing and stays open.
            const before = [dicomManager.studyDateFrom, dicomManager.studyDateTo]
            from.setDate(new Date(1900, 0, 1))
            to.setDate(day(0))
            click(part(range, "submitArea"))
            testClock.advance(200)
            verify(range.visible)
            compare([dicomManager.studyDateFrom, dicomManager.studyDateTo], before)

            // Removing the chip clears the range.
            part(range, "cancelButtonS")
            click(part(range, "cancelButtonS"))
            settle(() => !range.visible, "closed")
            compare(dateChips(popup).length, 1)
            // Till the popup's exit has run the window takes no clicks: clicked again until it has.
            tryVerify(() => {
                testClock.advance(50)
                const chips = dateChips(popup)
                if (chips.length > 0)
                    click(chips[0])
                return dateChips(popup).length === 0
            }, 10000, "chip removed")
            compare([dicomManager.studyDateFrom, dicomManager.studyDateTo], [0, 0])
            compare(dateChips(popup).length, 0)
        }

        // The date combo's list opens the range popup over it and stays open until the popup hides; the
        // popup's clicks and keys are its own, and nothing of either popup takes a click after.
        function test_dateComboKeepsItsListUnderTheRange() {
            const popup = browser()
            const combo = part(popup, "comboDate")
            let range = dateRange(popup)
            verify(range.z > combo.popup.z, "the range above the list")
            const from = part(range, "datePickerFrom")
            click(range.rangeItems[0])
            compare(Qt.formatDate(from.selectedDate, "yyyyMMdd"), Qt.formatDate(day(0), "yyyyMMdd"))
            verify(range.visible && combo.popup.visible)
            keyClick(Qt.Key_Escape)
            settle(() => !range.visible && !combo.popup.visible, "both closed by the key")
            compare(dateChips(popup).length, 0)
            const ascending = dicomManager.sortAscending
            // Till the popup's exit has run the window takes no clicks: clicked again until it has.
            tryVerify(() => {
                testClock.advance(50)
                if (dicomManager.sortAscending === ascending)
                    click(part(popup, "sortArea"))
                return dicomManager.sortAscending !== ascending
            }, 10000, "the next click reaches the browser")

            range = dateRange(popup)
            click(part(range, "submitArea"))
            settle(() => !range.visible && !combo.popup.visible, "both closed by the submission")
            compare(dateChips(popup).length, 1)
        }

        // At 1366 x 768 each card holds its lines and its rule inside its frame, in fonts of several
        // widths and line heights.
        function test_cardsFitAt1366x768_data() {
            return [
                { tag: "Arial", family: "Arial", size: 14 },
                { tag: "DejaVu Serif", family: "DejaVu Serif", size: 14 },
                { tag: "DejaVu Sans Mono", family: "DejaVu Sans Mono", size: 14 },
                { tag: "taller lines", family: "DejaVu Sans", size: 17 }
            ]
        }

        function test_cardsFitAt1366x768(row) {
            compare([window.width, window.height], [1366, 768])
            browserTest.useFont(row.family, row.size)
            const popup = browser()
            for (let i = 0; i < dicomManager.model.rowCount(); ++i) {
                const shown = card(popup, i)
                const box = part(shown, "cardBox")
                const inside = box.height - box.border.width
                let bottom = 0
                for (const name of ["patientNameText", "patientIdText", "dateTimeText", "cardLine0", "cardLine1",
                                    "cardLine2", "cardLine3", "cardLine4"]) {
                    const line = part(shown, name)
                    compare(line.font.pixelSize, row.size)
                    const at = line.mapToItem(box, 0, 0, line.width, line.height)
                    const what = name + " of card " + i + " \"" + line.text + "\""
                    verify(at.y >= box.border.width && at.y + at.height <= inside, what + " inside its frame")
                    verify(at.x >= 0 && at.x + at.width <= box.width, what + " inside its width")
                    verify(line.height >= line.contentHeight - 0.5, what + " not squeezed")
                    bottom = Math.max(bottom, at.y + at.height)
                }
                const rule = part(shown, "cardRule")
                const ruleAt = rule.mapToItem(box, 0, 0, rule.width, rule.height)
                verify(ruleAt.y >= bottom && ruleAt.y + ruleAt.height <= inside, "the rule of card " + i
                       + " below its lines, inside its frame")
            }
        }

        // A download that fails says why and leaves no source, "DICOM file" included; so does an instance
        // whose UIDs cannot name a cache file, at once.
        function test_failedDownloadChoosesNothing_data() {
            return [
                { tag: "not on the server", entry: { id: "gone", patientName: "Doe^Jane", patientId: "P7",
                  date: "20240312", study: "1.2.3.9", sop: "1.2.3.9.1.1", file: false },
                  told: "The DICOM file could not be downloaded from the server: the server answered with status 404." },
                { tag: "no usable UIDs", entry: { id: "bad", patientName: "Doe^Jane", patientId: "P7",
                  date: "20240312", study: "..", sop: "1.2.3.9.1.1", file: false },
                  told: "The DICOM file could not be downloaded from the server: the server gave no usable study "
                        + "and SOP instance UIDs for this instance." }
            ]
        }

        function test_failedDownloadChoosesNothing(row) {
            verify(browserTest.listInstances([row.entry]))
            const popup = browser()
            click(card(popup, 0))
            click(part(popup, "confirmButton"))
            const error = part(made, "errorCreating")
            settle(() => !popup.visible && error.visible, "the failure told")
            compare(error.text, row.told)
            compare(made.sourceType, "")
            compare(made.sourceFilenames, [])
            verify(!made.sourceDefined)
            verify(!made.dicomFileDownloading)
            compare(plugin.preprocessed.length, 0, "nothing read from a file that is not there")
        }

        // A query that fails leaves the list empty and says why.
        function test_failedListingSaysWhy() {
            browserTest.refuseFind = true
            wizard()
            const page = sourceStep()
            click(part(page, "downloadButton"))
            const popup = part(page, "selectDicomFilePopup")
            settle(() => popup.opened && !dicomManager.hasPendingReplies, "browser with its failed query")
            compare(dicomManager.model.rowCount(), 0)
            const why = part(popup, "listingError")
            verify(why.visible)
            verify(why.text.indexOf("The server's instances could not be listed") === 0, why.text)
            browserTest.refuseFind = false
            click(part(popup, "refreshButton"))
            settle(() => !dicomManager.hasPendingReplies && dicomManager.model.rowCount() === 3, "listed again")
            verify(!why.visible)
        }

        // Debian's Orthanc as the distribution ships it (1.10, no "RequestedTags") and behind the 1.11
        // answer shape: its instances as cards with their patients, one downloaded.
        function test_orthanc_data() {
            return [
                { tag: "as Debian ships it", front: false },
                { tag: "behind the 1.11 answer", front: true }
            ]
        }

        function test_orthanc(row) {
            if (!browserTest.useOrthanc(row.front))
                skip(browserTest.reason)
            const popup = browser()
            compare(dicomManager.model.rowCount(), 2)
            const loop = card(popup, 0)
            compare(part(loop, "dateTimeText").text, "12/03/24 09:30:15")
            compare(part(loop, "patientNameText").text, "Jane Doe")
            compare(part(card(popup, 1), "patientNameText").text, "Bob Anderson")
            compare(dicomManager.patientModel.rowCount(), 2)
            const url = loop.fileUrl
            verify(url !== "")
            click(loop)
            click(part(popup, "confirmButton"))
            settle(() => !made.dicomFileDownloading, "downloaded")
            verify(browserTest.cachedDicom(url))
            compare(made.sourceFilenames.map(String), [url])
            compare(made.sourceType, "DICOM file")
        }
    }
}
