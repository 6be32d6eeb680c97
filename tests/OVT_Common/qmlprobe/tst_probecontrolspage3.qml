import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The names of the live probe panel the page reaches.
    property QtObject probeManager: null
    property QtObject probeContainer: null
    property bool isTelemed: false

    Component {
        id: managerComponent
        FakeProbeManager {
            tgcValues: [50, 40, 30, 60, 70]
            tgcDepths: [20, 40, 60, 80, 100]
            cfm: true
            cfmEnabled: true
        }
    }

    Component {
        id: containerComponent
        FakeProbeContainer {}
    }

    Component {
        id: pageComponent
        ProbeControlsPage3 {
            x: 20
            y: 10
            height: 740
        }
    }

    OVTTestCase {
        name: "ProbeControlsPage3"

        property var page: null

        function init() {
            prepare()
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            tryVerify(function() { return part("cfmGainSlider").width === 200 && part("cfmBlock").y > 0 })
            return page
        }

        function initializedPage() {
            makePage()
            page.initControls()
            probeManager.calls = []
            probeManager.reads = []
            // The rows are sized and stacked at a later frame; until then they lie on each other.
            tryVerify(function() {
                const sliders = page.tgcSliderComponents
                if (sliders.length === 0)
                    return true
                for (let i = 0; i < sliders.length; ++i) {
                    if (sliders[i].width !== 200)
                        return false
                    if (i > 0 && sliders[i].mapToItem(page, 0, 0).y <= sliders[i - 1].mapToItem(page, 0, 0).y)
                        return false
                }
                return true
            })
            return page
        }

        function part(name) {
            return findChild(page, name)
        }

        function moveByKeys(slider, steps) {
            enableKeyboardNavigation = true
            slider.forceActiveFocus()
            for (let i = 0; i < Math.abs(steps); ++i)
                keyClick(steps > 0 ? Qt.Key_Right : Qt.Key_Left)
        }

        function test_layout() {
            makePage()
            compare(page.width, 200)
            compare(page.spacing, 50)
            compare(part("tgcRepeater").count, 0, "no rows before initControls()")
            compare(page.tgcSliderComponents, [])
            compare(part("cfmPowerBlock").height, 70)
            compare(part("cfmGainBlock").height, 70)
            compare(part("cfmPowerSlider").height, 40)
            compare([part("cfmPowerSlider").from, part("cfmPowerSlider").to], [1, 100])
            verify(part("buttonCFM").checkable)
            compare(part("buttonCFM").text, "CFM")
            const bottom = part("cfmBlock").mapToItem(page, 0, part("cfmBlock").height).y
            compare(bottom, page.height - 120)
            compare(part("tgcBlock").y, 0)
        }

        // One row per TGC point: its depth, "mm ", the slider's value and "%", the slider in the
        // probe's TGC range.
        function test_tgcRows() {
            makePage()
            page.initControls()
            compare(part("tgcRepeater").count, 5)
            compare(page.tgcSliderComponents.length, 5)
            for (let i = 0; i < 5; ++i) {
                const slider = page.tgcSliderComponents[i]
                compare(slider, part("tgcSlider" + i), "in the order of the rows")
                compare([slider.from, slider.to, slider.stepSize], [0, 100, 1])
                compare(slider.value, probeManager.tgcValues[i])
            }
            compare(part("tgcText0").text, "20mm 50%")
            compare(part("tgcText4").text, "100mm 70%")
            compareColor(part("tgcText0").color, "#EEE")
            compare(probeManager.calls.filter(c => c.startsWith("setTgcValue")), [], "filling sends nothing")
        }

        // A move sends the row's point and the slider's position; the text follows at once.
        function test_tgcMove() {
            initializedPage()
            moveByKeys(part("tgcSlider2"), 2)
            compare(probeManager.calls, ["setTgcValue 2 31", "setTgcValue 2 32"])
            compare(part("tgcText2").text, "60mm 32%")
            const slider = part("tgcSlider0")
            mouseClick(slider, slider.width / 3, slider.height / 2)
            compare(probeManager.calls[2], "setTgcValue 0 " + Math.trunc(slider.value))
            compare(part("tgcText0").text, "20mm " + Math.trunc(slider.value) + "%")
        }

        // Without a TGC range the sliders keep the toolkit's 0 to 1.
        function test_tgcWithoutARange() {
            probeManager.tgcRange = ({})
            probeManager.tgcValues = [0, 1]
            probeManager.tgcDepths = [10, 20]
            initializedPage()
            compare([part("tgcSlider0").from, part("tgcSlider0").to], [0, 1])
            compare(part("tgcSlider1").value, 1)
        }

        // A new count of TGC points rebuilds the rows; the list holds the sliders of the rows that exist.
        function test_tgcCountChanges() {
            initializedPage()
            probeManager.tgcValues = [10, 20]
            probeManager.tgcDepths = [30, 60]
            page.initialized = false
            page.initControls()
            compare(part("tgcRepeater").count, 2)
            compare(page.tgcSliderComponents.length, 2)
            compare(page.tgcSliderComponents[1].value, 20)
            compare(part("tgcText1").text, "60mm 20%")
        }

        function test_cfm_data() {
            return [
                { tag: "no CFM", has: false, on: false, button: false, sliders: false },
                { tag: "CFM off", has: true, on: false, button: true, sliders: false },
                { tag: "CFM on", has: true, on: true, button: true, sliders: true }
            ]
        }

        function test_cfm(row) {
            probeManager.cfm = row.has
            probeManager.cfmEnabled = row.on
            initializedPage()
            const button = part("buttonCFM")
            compare(button.enabled, row.button)
            compare(button.checked, row.on)
            for (const name of ["cfmPowerSlider", "cfmGainSlider"]) {
                compare(part(name).enabled, row.sliders, name)
                compare(part(name).opacity, row.sliders ? 1.0 : 0.5, name)
            }
        }

        // A click toggles, sends the new state and switches both sliders with it.
        function test_cfmClick() {
            initializedPage()
            const button = part("buttonCFM")
            mouseClick(button)
            verify(!button.checked)
            verify(!part("cfmPowerSlider").enabled)
            verify(!part("cfmGainSlider").enabled)
            mouseClick(button)
            verify(button.checked)
            verify(part("cfmPowerSlider").enabled)
            compare(probeManager.calls, ["enableCFM false", "enableCFM true"])
        }

        function test_cfmGain() {
            initializedPage()
            const slider = part("cfmGainSlider")
            compare([slider.from, slider.to, slider.stepSize, slider.value], [0, 40, 2, 10])
            moveByKeys(slider, 1)
            compare(probeManager.calls, ["setCfmGainValue 12"])
        }

        function test_cfmPower_data() {
            return [
                { tag: "0 to 255, at the top", range: { min: 0, max: 255, step: 1 }, value: 255, start: 100, to: 50, sent: 127 },
                { tag: "fraction dropped toward 0", range: { min: -10, max: 5, step: 1 }, value: -10, start: 0, to: 50, sent: -2 },
                { tag: "min equals max", range: { min: 7, max: 7, step: 1 }, value: 7, start: 0, to: 3, sent: 7 }
            ]
        }

        // The percent rule of page 1's power slider.
        function test_cfmPower(row) {
            probeManager.cfmPowerRange = row.range
            probeManager.cfmPower = row.value
            initializedPage()
            const slider = part("cfmPowerSlider")
            compare([slider.from, slider.to, slider.stepSize], [0, 100, 1])
            compare(slider.value, row.start)
            moveByKeys(slider, row.to - row.start)
            compare(probeManager.calls.length, Math.abs(row.to - row.start))
            compare(probeManager.calls[probeManager.calls.length - 1], "setCfmPowerValue " + row.sent)
        }

        // Without a probe: no rows, the CFM button and sliders disabled.
        function test_withoutAProbe() {
            probeManager.tgcValues = []
            probeManager.cfm = false
            probeManager.cfmEnabled = false
            probeManager.cfmPower = -1
            probeManager.cfmGain = -1
            probeManager.cfmPowerRange = ({})
            probeManager.cfmGainRange = ({})
            initializedPage()
            compare(part("tgcRepeater").count, 0)
            verify(!part("buttonCFM").enabled)
            verify(!part("cfmPowerSlider").enabled)
            compare(part("cfmGainSlider").value, 1, "the declared range holds -1 at its bottom")
        }

        function test_secondInitControlsReadsNothing() {
            initializedPage()
            page.initControls()
            compare(probeManager.reads, [])
            compare(probeManager.calls, [])
        }

        // The TGC sliders, CFM, CFM power, CFM gain; round again.
        function test_tabOrder() {
            initializedPage()
            const order = page.tgcSliderComponents.concat([part("buttonCFM"), part("cfmPowerSlider"), part("cfmGainSlider")])
            compare(page.focusGroups, order)
            compare(order.length, 8)
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            for (let i = 0; i < order.length; ++i) {
                verify(order[i].activeFocus, "stop " + i)
                keyClick(Qt.Key_Tab)
            }
            verify(order[0].activeFocus, "round again")
        }

        function test_cfmKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        function test_cfmKeys(row) {
            initializedPage()
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            focusManager.focusGroupItem(part("buttonCFM"))
            keyClick(row.key)
            compare(probeManager.calls, ["enableCFM false"])
            verify(!part("cfmGainSlider").enabled)
        }
    }
}
