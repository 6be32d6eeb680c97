import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The media player as the tooltip sees one.
    Component {
        id: playerComponent
        QtObject {
            property real realPosition: 0
            property real startAt: 0
            property var seeks: []
            function seekToPlayer(seconds) {
                seeks = seeks.concat([seconds])
            }
        }
    }

    // 400 px for 10 s; values 0 .. 10 on 200 px at FixedScaling; no value from 4 s to 6 s.
    Component {
        id: graphComponent
        GraphItem {
            x: 40
            y: 40
            width: 400
            height: 200
            interval: 10
            scaling: GraphItem.FixedScaling
            min: 0
            max: 10
            property alias tooltip: tooltip
            property var player
            GraphTooltip { id: tooltip; targetPlayer: parent.player }
        }
    }

    OVTTestCase {
        name: "GraphTooltip"

        function makeGraph(startAt) {
            const player = createTemporaryObject(playerComponent, window, { startAt: startAt || 0 })
            const graph = createTemporaryObject(graphComponent, window, { player: player })
            for (let i = 0; i < 251; ++i)
                graph.values.append(i >= 100 && i <= 150 ? graph.values.nullValue() : 5)
            return graph
        }

        function part(graph, name) {
            return findChild(graph.tooltip, name)
        }

        function test_playerPointAndLabel() {
            const graph = makeGraph(0)
            graph.player.realPosition = 2
            const point = part(graph, "playerPoint")
            const label = part(graph, "playerLabel")
            verify(point.visible)
            compare(point.x + point.width / 2, 80)
            compare(point.y + point.height / 2, 100)
            compareColor(point.color, "#600000FF")
            compare(label.text, "5.00  00:02.000")
            compareColor(label.color, "#A00000FF")
        }

        // No value at the player's time: a hollow point at mid height, no label to read.
        function test_playerWhereTheSeriesHasNoValue() {
            const graph = makeGraph(0)
            graph.player.realPosition = 5
            const point = part(graph, "playerPoint")
            compareColor(point.color, "transparent")
            compare(point.y + point.height / 2, 100)
            compareColor(part(graph, "playerLabel").color, "transparent")
        }

        function test_timeAtStartIsRoundedOnce() {
            const graph = makeGraph(12.3456)
            for (let i = 251; i < 501; ++i)
                graph.values.append(5)
            compare(graph.tooltip.timeAtStart, 12.346)
            graph.player.startAt = 20
            compare(graph.tooltip.timeAtStart, 12.346)
            graph.player.realPosition = 13.5
            compare(part(graph, "playerLabel").text, "5.00  00:01.154")
            graph.player.realPosition = 12
            compare(part(graph, "playerLabel").text, "")
        }

        function test_barShowsTheFrameUnderThePointer() {
            const graph = makeGraph(0.5)
            const bar = part(graph, "bar")
            verify(!bar.visible)
            mouseMove(graph, 121, 50)
            verify(bar.visible)
            // 121 px is 3.025 s: frame 76 at 3.04 s, 121.6 px.
            compare(graph.tooltip.frame, 76)
            fuzzyCompare(bar.x + bar.width / 2, 121.6, 1e-9)
            const barPoint = part(graph, "barPoint")
            verify(barPoint.visible)
            compare(barPoint.y + barPoint.height / 2, 100)
            compare(part(graph, "barText").text, "5.00\n00:02.540")
            const label = part(graph, "barLabel")
            fuzzyCompare(label.x, 121 - label.width * 121 / 400, 1e-9)
        }

        function test_barPointHiddenWithoutValue() {
            const graph = makeGraph(0)
            mouseMove(graph, 200, 50)
            verify(part(graph, "bar").visible)
            verify(!part(graph, "barPoint").visible)
            verify(!part(graph, "barLabel").visible)
        }

        function test_clickSeeksTheFrame() {
            const graph = makeGraph(0)
            keyboardActive = true
            mouseClick(graph, 121, 50)
            verify(!keyboardActive)
            compare(graph.player.seeks.length, 1)
            fuzzyCompare(graph.player.seeks[0], 3.04, 1e-9)
        }

        // In keyboard mode the bar follows keyboardX, kept inside the limits.
        function test_keyboardBarStaysInsideTheLimits() {
            const graph = makeGraph(0)
            graph.tooltip.xMinLimit = 80
            graph.tooltip.keyboardX = 10
            enableKeyboardNavigation = true
            focusManager.groups = [graph.tooltip]
            keyboardActive = true
            verify(graph.tooltip.activeFocus)
            const bar = part(graph, "bar")
            verify(bar.visible)
            compare(graph.tooltip.frame, 50)
            compare(bar.x + bar.width / 2, 80)
            keyClick(Qt.Key_Right)
            compare(graph.tooltip.keyboardX, 11)
            compare(graph.tooltip.frame, 50)
            keyClick(Qt.Key_Space)
            compare(graph.player.seeks.length, 1)
            fuzzyCompare(graph.player.seeks[0], 2, 1e-9)
            keyClick(Qt.Key_Escape)
            compare(graph.player.seeks.length, 1)
        }

        function test_withoutPlayer() {
            const graph = createTemporaryObject(graphComponent, window)
            graph.values.append(1)
            verify(!part(graph, "playerPoint").visible)
            compare(part(graph, "playerLabel").text, "")
            mouseClick(graph, 100, 50)
        }
    }
}
