import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // What the guides edit: a time, a level, and a phase timing that clamps as the FMD views' does.
    Component {
        id: holderComponent
        QtObject {
            property real maxTime: 2
            property real baseline: 5
        }
    }

    Component {
        id: phasesComponent
        QtObject {
            property var values: [60, 300, 180]
            property var maxValues: [600, 600, 600]
            property var received: []
            function updateValueFromGuide(index, val) {
                received = received.concat([[index, val]])
                const next = values.slice()
                next[index] = val
                values = next
            }
        }
    }

    // 1200 px for 600 s: 2 px per second; fixed value range [0, 10] over 200 px.
    Component {
        id: phaseGraphComponent
        GraphItem {
            x: 40
            y: 40
            width: 1200
            height: 200
            interval: 600
            property alias guide: guide
            GraphVerticalLineAd { id: guide; label: "End" }
        }
    }

    // 400 px for 10 s: 40 px per second; values 0 .. 10 over 200 px at FixedScaling.
    Component {
        id: graphComponent
        GraphItem {
            x: 40
            y: 300
            width: 400
            height: 200
            interval: 10
            scaling: GraphItem.FixedScaling
            min: 0
            max: 10
            property alias vertical: vertical
            property alias horizontal: horizontal
            GraphVerticalLine { id: vertical; index: "maxTime"; label: "Max" }
            GraphHorizonatalLine { id: horizontal; index: "baseline"; label: "Base"; visualizeIntervals: [2, 7] }
        }
    }

    OVTTestCase {
        name: "GraphGuides"

        function makeGraph() {
            const graph = createTemporaryObject(graphComponent, window)
            for (let i = 0; i < 251; ++i)
                graph.values.append(i % 11)
            const holder = createTemporaryObject(holderComponent, window)
            graph.vertical.holder = holder
            graph.horizontal.holder = holder
            return graph
        }

        function makePhaseGraph(maxValues) {
            const graph = createTemporaryObject(phaseGraphComponent, window)
            const phases = createTemporaryObject(phasesComponent, window)
            if (maxValues)
                phases.maxValues = maxValues
            graph.guide.holder = phases
            graph.guide.index = 1
            graph.guide.enabled = true
            return graph
        }

        function line(guide) {
            return findChild(guide, "line")
        }

        // The phase guide stands at the end of its phase, or at the latest end its maximum allows.
        function test_phaseGuidePosition_data() {
            return [
                { tag: "end of phase 1", maxValues: null, x: 720 - 0.5 },
                { tag: "maximum of phase 1 is 240", maxValues: [600, 240, 600], x: 600 - 0.5 }
            ]
        }

        function test_phaseGuidePosition(row) {
            const graph = makePhaseGraph(row.maxValues)
            compare(line(graph.guide).x, row.x)
        }

        function test_phaseGuideHiddenUntilEnabled() {
            const graph = createTemporaryObject(phaseGraphComponent, window)
            verify(!line(graph.guide).visible)
            graph.guide.enabled = true
            verify(line(graph.guide).visible)
        }

        function test_phaseGuideDragSnaps_data() {
            return [
                { tag: "snaps within 5 px", alt: false, to: 803, expected: (806 - 120) / 2, flag: true },
                { tag: "Alt held: no snap", alt: true, to: 803, expected: (803 - 0.5 - 120) / 2, flag: false },
                { tag: "far from the mark", alt: false, to: 780, expected: (780 - 0.5 - 120) / 2, flag: false }
            ]
        }

        // Phase 1 starts at 60 s (120 px); snapX at 806 px. The line's left edge follows the pointer,
        // half a pixel left of it.
        function test_phaseGuideDragSnaps(row) {
            const graph = makePhaseGraph(null)
            const guide = graph.guide
            guide.snapX = 806
            guide.areaOn = true
            const released = createTemporaryObject(spyComponent, window, { target: guide, signalName: "released" })
            mousePress(graph, 720, 100)
            verify(guide.pressed)
            if (row.alt)
                keyPress(Qt.Key_Alt, Qt.AltModifier)
            mouseMove(graph, 760, 100)
            mouseMove(graph, row.to, 100)
            const phases = guide.holder
            const last = phases.received[phases.received.length - 1]
            compare(last[0], 1)
            fuzzyCompare(last[1], row.expected, 1e-6)
            compare(guide.showSnappingFlag, row.flag)
            const marks = findChild(guide, "snapMark")
            compare(marks.visible, row.flag)
            if (row.alt)
                keyRelease(Qt.Key_Alt, Qt.NoModifier)
            mouseRelease(graph, row.to, 100)
            verify(guide.snapEnabled)
            verify(!guide.showSnappingFlag)
            compare(released.count, 1)
        }

        function test_phaseGuideKeys() {
            const graph = makePhaseGraph(null)
            enableKeyboardNavigation = true
            focusManager.groups = [graph.guide]
            keyboardActive = true
            verify(graph.guide.focused)
            keyClick(Qt.Key_Right)
            const received = graph.guide.holder.received
            // One second (2 px) on from the line's left edge at 719.5 px.
            fuzzyCompare(received[received.length - 1][1], (719.5 + 2 - 120) / 2, 1e-6)
        }

        function test_verticalLineFollowsItsHolder() {
            const graph = makeGraph()
            compare(line(graph.vertical).x, 80 - 0.5)
            graph.vertical.holder.maxTime = 5
            compare(line(graph.vertical).x, 200 - 0.5)
            graph.interval = 20
            compare(line(graph.vertical).x, 100 - 0.5)
        }

        // A drag ends on a frame time: with 25 fps a multiple of 0.04 s.
        function test_verticalLineDragSnapsToFrames() {
            const graph = makeGraph()
            const holder = graph.vertical.holder
            mousePress(graph, 80, 150)
            // Below the horizontal guide, which lies over the vertical one at y 100.
            const positions = [93, 107, 133, 171]
            for (const x of positions) {
                mouseMove(graph, x, 150)
                const frames = holder.maxTime * 25
                fuzzyCompare(frames, Math.round(frames), 1e-6)
            }
            mouseRelease(graph, 171, 150)
            verify(Math.abs(holder.maxTime - 171 / 40) <= 0.04)
        }

        function test_verticalLineIgnoresMovesOffTheGraph() {
            const graph = makeGraph()
            const holder = graph.vertical.holder
            mousePress(graph, 80, 150)
            mouseMove(graph, 20, 150)
            const nearEdge = holder.maxTime
            verify(nearEdge < 1)
            mouseMove(graph, -30, 150)
            mouseMove(graph, -60, 150)
            compare(holder.maxTime, nearEdge)
            mouseRelease(graph, -60, 150)
        }

        function test_verticalLineKeysStepOnePixel() {
            const graph = makeGraph()
            enableKeyboardNavigation = true
            focusManager.groups = [graph.vertical]
            keyboardActive = true
            verify(graph.vertical.focused)
            compare(line(graph.vertical).width, 2)
            keyClick(Qt.Key_Right)
            fuzzyCompare(graph.vertical.holder.maxTime, 2.025, 1e-9)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            fuzzyCompare(graph.vertical.holder.maxTime, 1.975, 1e-9)
        }

        function test_verticalLineLabelWhileHovered() {
            const graph = makeGraph()
            const label = findChild(graph.vertical, "label")
            verify(!label.visible)
            mouseMove(graph, 81, 120)
            verify(graph.vertical.hovered)
            verify(label.visible)
            compareColor(line(graph.vertical).color, "red")
            verify(graph.vertical.spaceToRight)
            compare(label.x, 5)
            // 20 px above the pointer: the mouse area starts 5 px above the line.
            compare(label.y, 120 + 5 - label.height - 20)
        }

        function test_horizontalLineFollowsTheRange() {
            const graph = makeGraph()
            const guide = graph.horizontal
            // 5 on [0, 10] over 200 px: the middle.
            compare(line(guide).y, 100 - 0.5)
            compare(line(guide).x, 80)
            compare(line(guide).width, 200)
            graph.max = 20
            compare(line(guide).y, (0.15 + 0.7 * 0.75) * 200 - 0.5)
            graph.translation = 5
            compare(line(guide).y, 0.85 * 200 - 0.5)
            graph.interval = 20
            compare(line(guide).x, 40)
            compare(line(guide).width, 100)
        }

        function test_horizontalLineDrag() {
            const graph = makeGraph()
            const holder = graph.horizontal.holder
            mousePress(graph, 150, 100)
            mouseMove(graph, 150, 80)
            mouseMove(graph, 150, 30)
            // y 30 - 0.5 (the line's top) is 0.15 h: the top of the range.
            fuzzyCompare(holder.baseline, graph.pxToValue(29.5), 1e-9)
            mouseMove(graph, 150, -40)
            fuzzyCompare(holder.baseline, graph.pxToValue(29.5), 1e-9)
            mouseRelease(graph, 150, -40)
        }

        function test_horizontalLineKeys() {
            const graph = makeGraph()
            enableAccessibility = true
            focusManager.groups = [graph.horizontal]
            keyboardActive = true
            verify(graph.horizontal.focused)
            keyClick(Qt.Key_Up)
            // One second's width (40 px) up from y 100.
            fuzzyCompare(graph.horizontal.holder.baseline, graph.pxToValue(60), 1e-9)
        }

        function test_tabMovesOnWithNavigation() {
            const graph = makeGraph()
            enableKeyboardNavigation = true
            focusManager.groups = [graph.vertical, graph.horizontal]
            keyboardActive = true
            verify(graph.vertical.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(graph.horizontal.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(graph.vertical.activeFocus)
        }

        Component { id: spyComponent; SignalSpy {} }
    }
}
