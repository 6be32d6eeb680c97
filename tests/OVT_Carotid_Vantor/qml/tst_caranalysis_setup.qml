import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Setup"

        function storedView(properties) {
            const video = archiveTest.writeVideo("setup.mp4", 25)
            const study = currentStudy([video], 1)
            const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", width: 1100 }, properties || {}))
            return { view: view, study: study, file: CAR.currentStudyFile }
        }

        function panelOf(view) {
            return findChild(view, "vantorSetupPanel")
        }

        // The file's calibration columns as the archive holds them.
        function storedRow(study) {
            verify(study.save(), "the study is saved")
            const rows = archiveTest.rows("SELECT cal_line_start_point, cal_line_end_point, cal_line_length, "
                                          + "cal_line_value, doppler_enabled, doppler_x_value, doppler_x_start_point, "
                                          + "doppler_roi_pos, doppler_roi_size, doppler_zero_line, doppler_sensitivity "
                                          + "FROM files")
            compare(rows.length, 1)
            return rows[0]
        }

        function test_pointTexts_data() {
            return [
                { tag: "rounded", point: Qt.point(12.346, 7), text: "(12.35, 7)" },
                { tag: "shortest form", point: Qt.point(10.50, 20.00), text: "(10.5, 20)" },
                { tag: "negative", point: Qt.point(-3.004, 0.126), text: "(-3, 0.13)" },
            ]
        }

        function test_pointTexts(data) {
            const view = storedView().view
            compare(view.pointFToString(data.point), data.text)
        }

        function test_pointTextsRead_data() {
            return [
                { tag: "blanks", text: "( 3.5 ,4 )", point: Qt.point(3.5, 4) },
                { tag: "plain", text: "(12.35, 7)", point: Qt.point(12.35, 7) },
                { tag: "empty", text: "", point: undefined },
                { tag: "no point", text: "(a, 4)", point: undefined },
                { tag: "one number", text: "(4)", point: undefined },
            ]
        }

        function test_pointTextsRead(data) {
            const view = storedView().view
            compare(view.stringToPointF(data.text), data.point)
        }

        // ---- DICOM ----

        function test_theDicomCalibration_data() {
            const empty = { hasBModeCalibration: "", hasDopplerCalibration: "", bmode_x0: "", bmode_x1: "",
                            bmode_y0: "", bmode_calib: "", doppler_x0: "", doppler_x1: "", doppler_y0: "",
                            doppler_y1: "", doppler_calibx: "", doppler_caliby: "" }
            return [
                { tag: "region corner", dicom: Object.assign({}, empty, { hasBModeCalibration: "TRUE", bmode_x0: "5",
                      bmode_x1: "200", bmode_y0: "12", bmode_calib: "4" }),
                  begin: Qt.point(190, 22), end: Qt.point(190, 102), value: 4, doppler: false },
                { tag: "no region", dicom: Object.assign({}, empty, { hasBModeCalibration: "TRUE", bmode_calib: "5" }),
                  begin: Qt.point(10, 10), end: Qt.point(10, 110), value: 5, doppler: false },
                { tag: "Doppler without values", dicom: Object.assign({}, empty, { hasDopplerCalibration: "TRUE" }),
                  value: 0, doppler: true },
            ]
        }

        function test_theDicomCalibration(data) {
            const made = storedView({ dicom_data: data.dicom })
            const view = made.view
            const panel = panelOf(view)
            view.player.playerInitialized()
            const line = view.diameterCalibrationLine
            compare(line.value, data.value)
            if (data.begin) {
                compare(line.getBegin(), data.begin)
                compare(line.getEnd(), data.end)
                compare(panel.calibrationIndex, 3, "20 mm")
                compare(line.logicalLength, 20)
            }
            compare(view.dopplerEnabled, data.doppler)
            compare(view.dicom_data, null, "applied once")
        }

        function test_theDicomDopplerLines() {
            const dicom = { hasBModeCalibration: "", hasDopplerCalibration: "TRUE", doppler_x0: "10", doppler_x1: "230",
                            doppler_y0: "120", doppler_y1: "230", doppler_calibx: "50", doppler_caliby: "0.5" }
            const view = storedView({ dicom_data: dicom }).view
            const panel = panelOf(view)
            view.player.playerInitialized()
            compare(view.dopplerEnabled, true)
            compare(view.dopplerXCalibrationLine.getBegin(), Qt.point(20, 220))
            compare(view.dopplerXCalibrationLine.getEnd(), Qt.point(120, 220), "2 s at 50 px/s")
            compare(view.dopplerXCalibrationLine.value, 50)
            compare(panel.dopplerCalibrationXIndex, 1, "2 s")
            compare(view.dopplerYCalibrationLine.getBegin(), Qt.point(220, 220))
            compare(view.dopplerYCalibrationLine.getEnd(), Qt.point(220, 170), "100 cm/s upwards")
            compare(view.dopplerYCalibrationLine.value, 0.5)
            compare(panel.dopplerCalibrationYIndex, 0, "100 cm/s")
        }

        // ---- the stored file ----

        function test_aStoredFileBringsItsLines_data() {
            return [
                { tag: "both points", start: "(30, 40)", end: "(30, 190)", value: 10, length: 15, restored: true },
                { tag: "no start point", start: "", end: "(30, 190)", value: 10, length: 15, restored: false },
            ]
        }

        function test_aStoredFileBringsItsLines(data) {
            const video = archiveTest.writeVideo("stored.mp4", 25)
            currentStudy([video], 1)
            const file = CAR.currentStudyFile
            file.calLineStartPoint = data.start
            file.calLineEndPoint = data.end
            file.calLineValue = data.value
            file.calLineLength = data.length
            file.dopplerRoiPos = "(100, 150)"
            file.dopplerRoiSize = "(120, 60)"
            file.dopplerSensitivity = 33
            file.dopplerZeroLine = 21.5
            file.dopplerEnabled = true
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100, sourceType: "Stored video file" })
            view.player.playerInitialized()
            const line = view.diameterCalibrationLine
            if (data.restored) {
                compare(line.getBegin(), Qt.point(30, 40))
                compare(line.getEnd(), Qt.point(30, 190))
                compare(line.value, 10, "150 px over 15 mm")
                compare(panelOf(view).calibrationIndex, 2)
            } else {
                compare(line.value, 0, "no line without its start point")
            }
            compare(view.dopplerEnabled, true)
            compare(view.dopplerRoi.roiPosition, Qt.point(100, 150))
            compare(view.dopplerRoi.roiSize, Qt.point(120, 60))
            compare(CAR.dopplerThreshold, 33)
            compare(view.dopplerZeroLine, CAR.dopplerZeroLine)
        }

        // ---- the probe's depth ----

        function test_theProbeDepthGivesTheLine_data() {
            return [ { tag: "42 mm", depth: 42, length: 40, index: 7 }, { tag: "4 mm", depth: 4, length: 0, index: 5 },
                     { tag: "5 mm", depth: 5, length: 5, index: 0 } ]
        }

        function test_theProbeDepthGivesTheLine(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "CLARIUS", width: 1100 })
            const probe = view.probePanel
            probe.calibrationValue = 4
            probe.depthValue = data.depth
            verify(view.probeCalibrationResetPending, "a frozen probe calibrates at its next scan")
            view.setProbeCalibrationLine()
            const line = view.diameterCalibrationLine
            const x = probe.videoResolutionWidth - 10
            const y0 = (probe.videoResolutionHeight - probe.pwGraphHeight - data.depth * 4) / 2
            compare(line.getBegin(), Qt.point(x, y0))
            compare(line.getEnd(), Qt.point(x, y0 + data.length * 4))
            compare(line.logicalLength, data.length)
            // A depth that holds no listed length leaves no calibration.
            compare(line.value, data.length > 0 ? 4 : 0)
            compare(panelOf(view).calibrationIndex, data.index)
        }

        // ---- changes reach the engine and the study file ----

        function test_aCalibrationReachesTheEngineAfter50ms() {
            const made = storedView()
            const view = made.view
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(120, 160), 0)
            view.diameterRoi.state = AbstractROI.NORMAL
            view.diameterCalibrationLine.setValue(10)
            testClock.advance(50)
            view.player.deliverFrame(0.0)
            tryVerify(() => view.instantDiameter > 0, 5000, "a diameter at 10 px/mm")
            const at10 = view.instantDiameter
            view.diameterCalibrationLine.setValue(20)
            testClock.advance(40)
            view.player.deliverFrame(0.0)
            tryVerify(() => view.player.feeder.frames === 2)
            wait(0)
            compare(view.instantDiameter, at10, "not before 50 ms")
            testClock.advance(10)
            view.player.deliverFrame(0.0)
            tryVerify(() => Math.abs(view.instantDiameter - at10 / 2) < 0.01, 5000, "half the diameter at 20 px/mm")
        }

        function test_theLineIsStoredWithTheFile() {
            const made = storedView()
            const view = made.view
            const line = view.diameterCalibrationLine
            panelOf(view).setCalibrationLength(15)
            line.setFromPoints(Qt.point(30.004, 40), Qt.point(30.004, 190.126))
            testClock.advance(50)
            let row = storedRow(made.study)
            compare(row.cal_line_start_point, "(30, 40)")
            compare(row.cal_line_end_point, "(30, 190.13)")
            compare(row.cal_line_length, 15)
            compare(row.cal_line_value, line.value)
            verify(line.value > 10)
            line.reset()
            testClock.advance(50)
            row = storedRow(made.study)
            compare(row.cal_line_value, 0)
            compare(row.cal_line_start_point, "", "a line without value has no points")
            compare(row.cal_line_end_point, "")
        }

        function test_theDopplerSetUpIsStoredWithTheFile() {
            const made = storedView()
            const view = made.view
            view.dopplerEnabled = true
            view.dopplerXCalibrationLine.setValue(50)
            view.dopplerRoi.setData(Qt.point(120, 150), Qt.point(100, 60), 0)
            let row = storedRow(made.study)
            compare(row.doppler_enabled, 1)
            compare(row.doppler_x_value, 50)
            verify(row.doppler_x_start_point !== "")
            compare(row.doppler_roi_pos, "(120, 150)")
            compare(row.doppler_roi_size, "(100, 60)")
            CAR.dopplerThreshold = 44
            CAR.dopplerZeroLine = 12.345
            row = storedRow(made.study)
            compare(row.doppler_sensitivity, 44)
            compare(row.doppler_zero_line, Math.round(CAR.dopplerZeroLine * 100) / 100)
            view.dopplerRoi.setData(Qt.point(120, 150), Qt.point(10, 10), 0)
            verify(!view.dopplerRoi.valid)
            row = storedRow(made.study)
            compare(row.doppler_roi_pos, "", "an invalid region is not stored")
            compare(row.doppler_roi_size, "")
            compare(row.doppler_zero_line, 0)
        }

        function test_theRegionTextFollowsTheRegion() {
            const view = storedView().view
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(105, 64), 0)
            testClock.advance(50)
            compare(view.roi_text.text, "(--- x ---)\nrot 0.0°")
            view.diameterCalibrationLine.setValue(10)
            testClock.advance(50)
            compare(view.roi_text.text, "(10.50x6.40)\nrot 0.0°")
        }

        // ---- saved and restored around review ----

        function test_theSetUpComesBackOnceAfterReview() {
            const made = storedView()
            const view = made.view
            makeReady(view, Qt.point(120, 120), Qt.point(100, 80))
            view.diameterCalibrationLine.setValue(10)
            view.saveRoiAndCal()
            verify(view.rectRoiTemp)
            view.diameterRoi.setData(Qt.point(100, 100), Qt.point(60, 60), 0)
            view.diameterCalibrationLine.value = 7
            view.restoreRoiAndCal()
            compare(view.diameterRoi.roiSize, Qt.point(100, 80))
            compare(view.diameterCalibrationLine.value, 10)
            compare(view.rectRoiTemp, null, "the held region is dropped")
            verify(view.calibValueTemp, "the calibration records stay for review")
            view.diameterRoi.setData(Qt.point(100, 100), Qt.point(60, 60), 0)
            view.restoreRoiAndCal()
            compare(view.diameterRoi.roiSize, Qt.point(60, 60), "nothing held: nothing restored")
        }
    }
}
