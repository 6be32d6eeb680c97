import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Modes"

        function seriesAndLists(view) {
            return [view.unfilteredDiameterData, view.instantDiameterData, view.instantDiameterGraphData,
                    view.postProcDiameterData, view.imtData, view.imtGraphData, view.velocityPosData,
                    view.velocityNegData, view.velocityMaxData, view.velocityMinData,
                    view.velocityEdData].concat(view.frameLists)
        }

        function test_imageSourceNeverOffersStiffness() {
            const study = currentStudy([], 0)
            const view = makeView({ sourceOrigin: "IMAGEFILE" })
            compare(view.currentAnalysisMode, view.imtMode, "a study remembered in Stiffness and IMT opens in IMT")
            compare(study.measurements, 1)
            compare(view.analysisModes.get(0).enabled, false)
            compare(view.analysisModes.get(1).enabled, true)
            compare(view.analysisModes.get(2).enabled, true)
            verify(view.isImageFileSource && view.isFileSource && !view.isOnlineSource)
        }

        function test_openingMode_data() {
            return [
                { tag: "new study, video", source: "VIDEOFILE", measurements: 0, mode: 0 },
                { tag: "new study, grabber", source: "GRABBER", measurements: 0, mode: 0 },
                { tag: "IMT study, video", source: "VIDEOFILE", measurements: 1, mode: 1 },
                { tag: "plaque study, image", source: "IMAGEFILE", measurements: 2, mode: 2 },
            ]
        }

        function test_openingMode(data) {
            const study = currentStudy([], data.measurements)
            const view = makeView({ sourceOrigin: data.source })
            compare(view.currentAnalysisMode, data.mode)
            compare(study.measurements, data.mode)
        }

        function test_modeChangeIsRememberedWithTheStudy() {
            const study = currentStudy([])
            compare(study.measurements, 0, "a new study")
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(view.currentAnalysisMode, view.stiffnessMode)
            view.setPlaqueAnalysis()
            compare(study.measurements, 2)
            view.setImtAnalysis()
            compare(study.measurements, 1)
            compare(view.getCurrentDocumentType(), CAR.documentTypeCarotidIMT())
        }

        function test_plaqueTurnsDopplerOffAndLeavingRestoresIt_data() {
            return [ { tag: "back to Stiffness and IMT", back: 0 }, { tag: "on to IMT", back: 1 } ]
        }

        function test_plaqueTurnsDopplerOffAndLeavingRestoresIt(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            view.dopplerEnabled = true
            compare(CAR.enableDoppler, true)
            view.setPlaqueAnalysis()
            compare(view.dopplerEnabled, false)
            compare(CAR.enableDoppler, false)
            verify(view.mediaPanel.canvas.visible, "the plaque canvas shows")
            verify(!view.diameterRoi.visible)
            view.currentAnalysisMode = data.back
            compare(view.dopplerEnabled, true, "the state last used in Stiffness and IMT")
            verify(!view.mediaPanel.canvas.visible)
            verify(view.diameterRoi.visible)
        }

        function test_seriesFollowTheSourceRate_data() {
            return [ { tag: "image", source: "IMAGEFILE", fps: 0 }, { tag: "video", source: "VIDEOFILE", fps: 25 } ]
        }

        function test_seriesFollowTheSourceRate(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: data.source })
            const all = seriesAndLists(view)
            compare(all.length, 25)
            for (let i = 0; i < all.length; ++i)
                compare(all[i].fps, data.fps, "series or list " + i)
        }

        function test_imageResultsLandOnFrameZero() {
            currentStudy([], 1)
            const view = makeView({ sourceOrigin: "IMAGEFILE" })
            CAR.diameterReady(diameterResult(3.2))
            compare(view.diameterPointsLIBuffer.listSize(), 1)
            compare(view.centerPointsBuffer.listSize(), 1)
        }

        function test_startUpRestartsThePlayerAfter50ms() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(view.player.count("restartPlayer"), 0)
            testClock.advance(40)
            compare(view.player.count("restartPlayer"), 0)
            testClock.advance(20)
            compare(view.player.count("restartPlayer"), 1)
            compare(CAR.fps, 25, "the engine runs at the player's rate")
        }

        // A probe is analysed in the probe panel and its recording reviewed in the file player, each with
        // a work area of its own over its frame.
        function test_aProbeStudyIsReviewedInTheFilePlayer() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "CLARIUS" })
            verify(view.probePanel)
            verify(view.isProbePlayerActive())
            compare(view.mediaPanel, view.probePanel.mediaPanel)
            verify(view.probePanel.visible)
            verify(view.diameterRoi)
            const probeRoi = view.diameterRoi
            compare(view.player.videoAreaLoader.source.toString(), "")
            view.saveRoiAndCal()
            view.setReviewMode()
            verify(view.isFilePlayerActive())
            compare(view.mediaPanel, view.mediaPanel1)
            verify(!view.probePanel.visible)
            verify(view.diameterRoi !== probeRoi, "a new work area over the file player's frame")
            compare(view.mediaPanel1.aROI_rectangleVP, view.diameterRoi)
            compare(view.probePanel.areaLoader.source.toString(), "")
        }

        function test_settingsChangeTakesTheRecordingTimeAndClears() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(view.studyDuration, CAR.getPluginSettings()["recordingTime"])
            makeReady(view)
            view.startAcquisition()
            CAR.diameterReady(diameterResult(0.2))
            compare(view.dataVoid, false)
            const settings = CAR.getPluginSettings()
            settings["recordingTime"] = 7
            verify(CAR.setPluginSettings(settings))
            compare(view.studyDuration, 7)
            compare(view.currentSettings["recordingTime"], 7)
            compare(view.instantDiameterData.datasize(), 0)
            compare(view.dataVoid, true)
            CAR.resetPluginSettings()
        }

        function test_dopplerSwitchReachesTheEngineAndTheStudyFile() {
            const video = archiveTest.writeVideo("doppler.mp4", 5)
            currentStudy([video])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            const refreshes = view.player.count("refreshFrame")
            view.dopplerEnabled = true
            compare(CAR.enableDoppler, true)
            compare(CAR.currentStudyFile.dopplerEnabled, true)
            verify(view.dopplerRoi.visible)
            compare(view.player.count("refreshFrame"), refreshes + 1, "the paused frame is analysed again")
            view.imtThreshold = 63
            compare(CAR.imtThreshold, 63)
            compare(view.player.count("refreshFrame"), refreshes + 2)
        }

        function test_reviewModeColoursAndPlayButton() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            view.setReviewMode()
            compare(CAR.isReviewMode, true)
            compare(view.player.disablePlayButton, true)
            compareColor(view.diameterRoi.defaultColor, view.carGS.diameterROInactiveColor)
            view.setImtAnalysis()
            compare(view.isAnalysisMode(), true, "a mode change leaves review")
            compare(CAR.isReviewMode, false)
            compare(view.player.disablePlayButton, false)
            compareColor(view.diameterRoi.defaultColor, view.carGS.diameterROIstillColor)
        }
    }
}
