import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Intake"

        // A video file study in Stiffness and IMT with an acquisition running.
        function acquiring() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            makeReady(view)
            view.startAcquisition()
            verify(view.dataCollecting)
            return view
        }

        function test_resultsLandAtTheirFrame_data() {
            return [ { tag: "0.4 s", t: 0.4, frame: 10 }, { tag: "0.42 s", t: 0.42, frame: 11 },
                     { tag: "0.02 s, half way", t: 0.02, frame: 1 }, { tag: "0", t: 0, frame: 0 } ]
        }

        function test_resultsLandAtTheirFrame(data) {
            const view = acquiring()
            CAR.diameterReady(diameterResult(data.t))
            CAR.dopplerReady(dopplerResult(data.t))
            const series = [view.unfilteredDiameterData, view.instantDiameterData, view.instantDiameterGraphData,
                            view.imtData, view.imtGraphData, view.velocityPosData, view.velocityNegData,
                            view.velocityMaxData, view.velocityMinData, view.velocityEdData]
            for (let i = 0; i < series.length; ++i) {
                compare(series[i].datasize(), data.frame + 1, "series " + i)
                verify(series[i].isValid(series[i].valueAtPosition(data.frame)), "series " + i)
            }
            for (let j = 0; j < view.frameLists.length; ++j) {
                const list = view.frameLists[j]
                compare(list.listSize(), data.frame + 1, "list " + j)
            }
            compare(view.instantDiameterData.valueAtPosition(data.frame), 6.0)
            compare(view.unfilteredDiameterData.valueAtPosition(data.frame), 6.1)
            compare(view.velocityEdData.valueAtPosition(data.frame), 15)
            const record = view.diameterCalibrationLinesBuffer.at(data.frame)
            compare(record.value, 10)
            compare(view.centerPointsBuffer.at(data.frame).point0, Qt.point(120, 170))
            compare(view.centerPointsBuffer.at(data.frame).point1, Qt.point(120, 70))
            verify(!view.dopplerNegPeakPointsBuffer.isValid(view.dopplerNegPeakPointsBuffer.at(data.frame)),
                   "an empty list is stored as the null entry")
            compare(view.pwVelocityBuffer.datasize(), 2)
            compare(view.pwVelocityExtraBuffer.datasize(), 1)
            compare(view.pwVelocityStartTime, data.t)
            compare(view.dataVoid, false)
        }

        function test_notAboveZeroIsStoredNull_data() {
            return [ { tag: "zero", value: 0, valid: false }, { tag: "negative", value: -2.5, valid: false },
                     { tag: "positive", value: 0.4, valid: true } ]
        }

        function test_notAboveZeroIsStoredNull(data) {
            const view = acquiring()
            CAR.diameterReady(diameterResult(0.2, { diameter: data.value, unfilteredDiameter: data.value,
                                                    imt: data.value }))
            const lists = [view.instantDiameterData, view.instantDiameterGraphData, view.unfilteredDiameterData,
                           view.imtData, view.imtGraphData]
            for (let i = 0; i < lists.length; ++i) {
                compare(lists[i].datasize(), 6, "series " + i)
                compare(lists[i].isValid(lists[i].valueAtPosition(5)), data.valid, "series " + i)
            }
            compare(view.dataVoid, false, "a null result counts as recorded")
        }

        function test_validDataNeedsTwoValidValues() {
            const view = acquiring()
            CAR.diameterReady(diameterResult(0.0, { diameter: 0, imt: 0 }))
            CAR.diameterReady(diameterResult(0.04))
            compare(view.hasValidData, false, "one valid frame is not enough")
            CAR.diameterReady(diameterResult(0.08, { diameter: -1, imt: -1 }))
            compare(view.hasValidData, false)
            CAR.diameterReady(diameterResult(0.12, { imt: 0 }))
            compare(view.hasValidData, true)
        }

        function test_cyclesJoinThePulses() {
            const view = acquiring()
            CAR.diameterReady(diameterResult(0.5, { distensibilityAvailable: true, timeLocalMin: 0.3, timeLocalMax: 0.42 }))
            CAR.diameterReady(diameterResult(0.6, { distensibilityAvailable: true, timeLocalMin: -1, timeLocalMax: 0.5 }))
            CAR.diameterReady(diameterResult(0.7, { distensibilityAvailable: false, timeLocalMin: 1.1, timeLocalMax: 1.2 }))
            compare(view.pulses, [0.3, 0.42])
        }

        function test_nothingKeptOutsideAnAcquisition_data() {
            return [ { tag: "before the start", mode: 0, review: false }, { tag: "review", mode: 0, review: true },
                     { tag: "plaque", mode: 2, review: false } ]
        }

        function test_nothingKeptOutsideAnAcquisition(data) {
            currentStudy([], data.mode)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            if (data.review)
                view.setReviewMode()
            CAR.diameterReady(diameterResult(0.2))
            CAR.dopplerReady(dopplerResult(0.2))
            compare(view.instantDiameterData.datasize(), 0)
            compare(view.diameterPointsLIBuffer.listSize(), 0)
            compare(view.velocityPosData.datasize(), 0)
            compare(view.dataVoid, true)
        }

        function test_displays_data() {
            const nul = 3.4028234663852886e+38
            return [
                { tag: "values", diameter: 5.126, imt: 0.65449, vel: 40.005,
                  texts: ["5.13", "0.654", "40.01"] },
                { tag: "null values", diameter: nul, imt: nul, vel: nul, texts: ["-.--", "-.---", "-.--"] },
                { tag: "zero, as received in IMT", diameter: 0, imt: 0, vel: 0, texts: ["0.00", "0.000", "0.00"] },
            ]
        }

        function test_displays(data) {
            currentStudy([], 1)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(view.diameterDisplay, "---", "before the first refresh")
            compare(view.imtDisplay, "---")
            CAR.diameterReady(diameterResult(0.2, { diameter: data.diameter, imt: data.imt, imtMax: data.imt,
                                                    imtMin: data.imt, imtStd: data.imt }))
            CAR.dopplerReady(dopplerResult(0.2, { meanVelPos: data.vel, meanVelNeg: data.vel, maxVel: data.vel,
                                                  minVel: data.vel, edVel: data.vel }))
            testClock.advance(400)
            compare(view.diameterDisplay, data.texts[0])
            compare(view.imtDisplay, data.texts[1])
            compare(view.imtMaxDisplay, data.texts[1])
            compare(view.imtMinDisplay, data.texts[1])
            compare(view.imtStdDisplay, data.texts[1])
            compare(view.velocityPosDisplay, data.texts[2])
            compare(view.velocityNegDisplay, data.texts[2])
            compare(view.maxVelocityDisplay, data.texts[2])
            compare(view.minVelocityDisplay, data.texts[2])
            compare(view.edVelocityDisplay, data.texts[2])
        }

        // The engine itself, on frames from a player's thread.
        function test_dopplerOffGivesNullVelocities() {
            const view = acquiring()
            compare(view.dopplerEnabled, false)
            view.player.deliverFrame(0.2)
            view.player.deliverFrame(0.24)
            tryVerify(() => view.velocityPosData.datasize() === 7, 5000, "both frames' results arrived")
            const series = [view.velocityPosData, view.velocityNegData, view.velocityMaxData, view.velocityMinData,
                            view.velocityEdData]
            for (let i = 0; i < series.length; ++i)
                compare(series[i].countValidData(0, 1, true), 0, "series " + i)
            compare(view.dopplerPointsBuffer.listSize(), 7)
            verify(!view.dopplerPointsBuffer.isValid(view.dopplerPointsBuffer.at(6)))
            verify(view.dopplerRectsBuffer.isValid(view.dopplerRectsBuffer.at(6)),
                   "the hidden Doppler region is kept, aligned with the diameter")
            compare(view.instantDiameterData.datasize(), 7)
        }
    }
}
