import QtQuick
import QtTest
import OVTTest 1.0

// The phase-timing model of the FMD views on the real plug-in's limits: defaults, rescaling to a
// video, the phase guides, the editor's texts and the flags.
TestMainWindow {
    id: window

    Component {
        id: holderComponent
        Loader {
            source: "qrc:/OVT_FMD_Vantor/qml/FMD_IntervalsManager.qml"
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "FMD_IntervalsManager"

        function holder(properties) {
            const loader = createTemporaryObject(holderComponent, window)
            verify(loader.item, "the model loads")
            for (const key in properties)
                loader.item[key] = properties[key]
            return loader.item
        }

        function test_limitsOfTheModes_data() {
            return [
                { tag: "FMD", mode: "FMD", min: [5, 0, 5], max: [180, 420, 1200], alerts: [20, 0, 120],
                  defaults: [60, 300, 240] },
                { tag: "vasodilation", mode: "Vasodilation", min: [5, 0, 5], max: [300, 0, 1500],
                  alerts: [20, 0, 1], defaults: [60, 0, 240] },
            ]
        }

        function test_limitsOfTheModes(data) {
            const model = holder({ analysisMode: data.mode })
            compare(model.minValues, data.min)
            compare(model.maxValues, data.max)
            compare(model.minAlerts, data.alerts)
            compare(model.values, data.defaults, "follows the mode's defaults until assigned")
            verify(model.intervalsValid)
        }

        function test_rescaledToTheVideo_data() {
            return [
                { tag: "250 s", length: 250, values: [25, 125, 100], valid: true, intervals: true, total: true,
                  baselineAlert: false, vasodilationAlert: true },
                { tag: "61 s", length: 61, values: [6, 30, 24], valid: true, intervals: true, total: true,
                  baselineAlert: true, vasodilationAlert: true },
                { tag: "30 s", length: 30, values: [5, 14, 11], valid: true, intervals: true, total: true,
                  baselineAlert: true, vasodilationAlert: true },
                { tag: "10 s", length: 10, values: [5, 0, 5], valid: true, intervals: true, total: true,
                  baselineAlert: true, vasodilationAlert: true },
                { tag: "7 s", length: 7, values: [7, 0, 0], valid: false, intervals: false, total: true,
                  baselineAlert: true, vasodilationAlert: false },
                { tag: "1000 s", length: 1000, values: [60, 300, 240], valid: true, intervals: true, total: true,
                  baselineAlert: false, vasodilationAlert: false },
            ]
        }

        function test_rescaledToTheVideo(data) {
            const model = holder({ videoLengthRescale: true })
            const updates = createTemporaryObject(spyComponent, window, { target: model, signalName: "update" })
            model.videoLength = data.length
            compare(model.values, data.values)
            compare(model.valid, data.valid)
            compare(model.intervalsValid, data.intervals)
            compare(model.totalValid, data.total)
            compare(model.baselineLengthAlert, data.baselineAlert)
            compare(model.vasodilationLengthAlert, data.vasodilationAlert)
            compare(updates.count, 1)
            compare(updates.signalArguments[0][0], data.values)
        }

        function test_noRescaleWithoutTheFlagOrALength() {
            const model = holder({})
            model.videoLength = 30
            compare(model.values, [60, 300, 240])
            verify(!model.totalValid)
            const rescaling = holder({ videoLengthRescale: true })
            rescaling.videoLength = 250
            rescaling.videoLength = 0
            compare(rescaling.values, [25, 125, 100], "a length of 0 leaves the durations")
            verify(!rescaling.totalValid, "no video: any total is too long")
        }

        function test_guides_data() {
            return [
                { tag: "baseline end to 75.4 s", index: 0, duration: 75.4, values: [75, 285, 240] },
                { tag: "ischemia to 400 s", index: 1, duration: 400, values: [60, 400, 140] },
                { tag: "vasodilation to 300 s: no time left", index: 2, duration: 300, values: [60, 300, 240] },
                { tag: "vasodilation to 200 s", index: 2, duration: 200, values: [60, 300, 200] },
            ]
        }

        function test_guides(data) {
            const model = holder({ videoLength: 600 })
            model.updateValueFromGuide(data.index, data.duration)
            compare(model.values, data.values)
            compare(model.total, data.values[0] + data.values[1] + data.values[2])
        }

        function test_guideInTheVasodilationMode() {
            const model = holder({ analysisMode: "Vasodilation", videoLength: 300 })
            model.updateValueFromGuide(0, 100)
            compare(model.values, [100, 0, 200])
        }

        function test_editorTexts() {
            const model = holder({})
            model.updateValueFromPro(0, "250")
            compare(model.values, [250, 300, 240])
            verify(!model.baselineValid)
            verify(!model.intervalsValid)
            model.updateValueFromPro(0, "")
            compare(model.values, [0, 300, 240])
        }

        function test_updateValue() {
            const live = holder({})
            live.updateValue(1, 500)
            compare(live.values, [60, 420, 240], "live: clamped, no total")
            const video = holder({ videoLength: 400 })
            video.values = [60, 0, 240]
            video.updateValue(1, 300)
            compare(video.values, [60, 100, 240])
        }

        // The others alone exceed a video shorter than the minima: the changed phase stops at 0.
        function test_noNegativePhaseOnAShortVideo() {
            const model = holder({ videoLengthRescale: true })
            model.videoLength = 7
            compare(model.values, [7, 0, 0])
            model.analysisMode = "Vasodilation"
            model.updateValue(1, 0)
            compare(model.values, [7, 0, 0])
            verify(!model.valid)
            model.analysisMode = "FMD"
            model.updateValue(1, 300)
            compare(model.values, [7, 0, 0])
        }

        function test_editTransaction() {
            const model = holder({})
            model.originalValues = [50, 200, 100]
            model.saveValuesBeforeEdit()
            model.updateValueFromPro(2, "99")
            compare(model.values, [60, 300, 99])
            model.restoreValuesBeforeEdit()
            compare(model.values, [60, 300, 240])
            model.restoreOriginalTimeIntervals()
            compare(model.values, [50, 200, 100])
        }

        function test_sameArrayNotifies() {
            const model = holder({})
            const changes = createTemporaryObject(spyComponent, window, { target: model, signalName: "valuesChanged" })
            const values = model.values
            values[0] = 70
            model.values = values
            compare(changes.count, 1)
            compare(model.total, 610)
        }

        function test_arrayHelpers() {
            const model = holder({})
            const a = [200.7, -3, 2000]
            model.clampArray(a)
            compare(a, [180, 0, 1200])
            const b = ["12.9", "", 3.5]
            model.floorArray(b)
            compare(b, [12, 0, 3])
            const c = [1.5, 2.4, -2.5]
            model.roundArray(c)
            compare(c, [2, 2, -2])
            compare(model.sumArray([1, 2, 3]), 6)
            compare(model.clamp(5, 10, 3), 10, "the minimum wins when it exceeds the maximum")
        }
    }
}
