import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // 400 px for 10 s at 25 fps; values 0 .. 10 on 200 px at FixedScaling, so 5 lies at y 100.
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
            valueLabels: false
            property int changes: 0
            onValuesChanged: changes++
        }
    }

    // Bands declared as a view declares them.
    Component {
        id: bandsComponent
        GraphItem {
            x: 40
            y: 40
            width: 400
            height: 200
            interval: 10
            color: "transparent"
            valueLabels: false
            intervalsLabels: false
            intervalEvenColor: "#101010"
            intervalOddColor: "#202020"
            intervalHoverColor: "#c0c0c0"
            intervals: [2, 3]
            timedIntervals: [[6, 7]]
            intervalIndices: [0]
        }
    }

    Component {
        id: areaComponent
        GraphArea {}
    }

    Component {
        id: pointsComponent
        GraphPoints {}
    }

    Component {
        id: eyeComponent
        GraphEye {}
    }

    Component {
        id: titleComponent
        GraphTitle {}
    }

    Component {
        id: displayComponent
        ValueDisplay {
            x: 500
            y: 300
        }
    }

    // A carotid review view with its style object.
    Component {
        id: carotidViewComponent
        Item {
            x: 500
            y: 300
            property QtObject carGS: QtObject {
                property color graphLabelsColorOn: "#123456"
            }
            property alias display: display
            ValueDisplay { id: display }
        }
    }

    OVTTestCase {
        name: "GraphOverlays"

        // Every sample 5 but none from 4 s to 6 s.
        function makeGraph(props) {
            const graph = createTemporaryObject(graphComponent, window, props || {})
            const series = graph.values
            for (let i = 0; i < 251; ++i)
                series.append(i >= 100 && i <= 150 ? series.nullValue() : 5)
            return graph
        }

        function near(actual, expected, tolerance, message) {
            verify(Math.abs(actual - expected) <= tolerance, message + ": got " + actual + ", expected " + expected)
        }

        function test_graphPaintsInTheScene() {
            const graph = makeGraph({ thickness: 4, color: "#0000ff" })
            waitForRendering(graph)
            const image = grabImage(graph)
            compareColor(image.pixel(60, 99), "#0000ff")
            compareColor(image.pixel(60, 100), "#0000ff")
            compareColor(image.pixel(200, 100), "#ffffff")
            compareColor(image.pixel(60, 150), "#ffffff")
        }

        // Bands as views set them: durations, [start, end] lists with colour indices, and one added.
        function test_bandsFromQml() {
            const graph = createTemporaryObject(bandsComponent, window)
            graph.values.append(1)
            graph.addIntervals([8, 9])
            graph.hoverInterval = 1
            compare(graph.timedIntervals.length, 2)
            compare(graph.timedIntervals[1], [8, 9])
            graph.update()
            waitForRendering(graph)
            const image = grabImage(graph)
            compareColor(image.pixel(40, 20), "#101010")
            compareColor(image.pixel(160, 20), "#202020")
            compareColor(image.pixel(220, 20), "#ffffff")
            compareColor(image.pixel(260, 20), "#101010")
            compareColor(image.pixel(340, 20), "#c0c0c0")
        }

        // A pass that appends many samples at once makes one notice.
        function test_manyAppendsNotifyOnce() {
            const graph = createTemporaryObject(graphComponent, window)
            compare(graph.changes, 0)
            for (let i = 0; i < 2000; ++i)
                graph.values.append(i)
            compare(graph.changes, 0)
            tryCompare(graph, "changes", 1)
            wait(0)
            compare(graph.changes, 1)
        }

        function test_areaColumns_data() {
            return [
                { tag: "curve above the baseline", baseline: 150, filled: true },
                { tag: "curve below the baseline everywhere", baseline: 50, filled: false }
            ]
        }

        function test_areaColumns(row) {
            const graph = makeGraph({ color: "transparent" })
            const area = createTemporaryObject(areaComponent, graph,
                                               { graphBaseline: row.baseline, areaInterval: [100, 300] })
            compare(area.lineNumber, 400)
            waitForRendering(area)
            const image = grabImage(graph)
            // Green at alpha 0.4 over the white window: red 153.
            const expectedRed = row.filled ? 153 : 255
            near(image.red(101, 120), expectedRed, 3, "first column inside")
            near(image.red(150, 120), expectedRed, 3, "a column inside")
            near(image.red(299, 120), expectedRed, 3, "last column inside")
            compare(image.red(100, 120), 255, "the area's left bound is excluded")
            compare(image.red(300, 120), 255, "the area's right bound is excluded")
            compare(image.red(200, 120), 255, "no value from 4 s to 6 s")
            compare(image.red(150, 80), 255, "above the curve")
            if (row.filled) {
                near(image.red(150, 150), 153, 3, "down to the bottom of the baseline dot")
                compare(image.red(150, 152), 255, "below the baseline")
            }
        }

        function test_areaHighlightAndPoints() {
            const graph = makeGraph({ color: "transparent" })
            const area = createTemporaryObject(areaComponent, graph, {
                graphBaseline: 150, areaInterval: [100, 300], highlightInterval: [120, 140],
                showHighlight: true, showPoints: true, pointColor: "red"
            })
            waitForRendering(area)
            const image = grabImage(graph)
            // Green at alpha 0.8: red 51.
            near(image.red(130, 120), 51, 3, "highlighted column")
            near(image.red(120, 120), 153, 3, "the highlight's bound is excluded")
            // The baseline dots, also outside the area.
            compareColor(image.pixel(50, 150), "#ff0000")
        }

        function test_areaIsOneItem() {
            const graph = makeGraph()
            graph.width = 1200
            const area = createTemporaryObject(areaComponent, graph)
            compare(area.lineNumber, 1200)
            compare(area.children.length, 1)
        }

        function test_areaFollowsTheGraph() {
            const graph = makeGraph({ color: "transparent" })
            const area = createTemporaryObject(areaComponent, graph, { graphBaseline: 150, areaInterval: [100, 300] })
            waitForRendering(area)
            compare(grabImage(graph).red(150, 95), 255)
            // With max 5, the curve value 5 rises to 0.15 h = 30 px.
            graph.max = 5
            waitForRendering(area)
            near(grabImage(graph).red(150, 95), 153, 3, "filled from the new curve position")
        }

        function test_pointsAlternateColours() {
            const graph = makeGraph({ color: "transparent" })
            const points = createTemporaryObject(pointsComponent, graph, { values: [1, 2, 3, 5] })
            waitForRendering(points)
            tryVerify(() => {
                const image = grabImage(graph)
                return Qt.colorEqual(image.pixel(40, 100), "blue") && Qt.colorEqual(image.pixel(80, 100), "red")
                    && Qt.colorEqual(image.pixel(120, 100), "blue")
            })
            // 5 s has no value: its dot lies at y -100, outside.
            const image = grabImage(graph)
            compareColor(image.pixel(200, 100), "white")
        }

        function test_pointsFollowTheSeries() {
            const graph = makeGraph({ color: "transparent" })
            const points = createTemporaryObject(pointsComponent, graph, { values: [1] })
            tryVerify(() => Qt.colorEqual(grabImage(graph).pixel(40, 100), "blue"))
            graph.values.clear()
            for (let i = 0; i < 251; ++i)
                graph.values.append(0)
            tryVerify(() => Qt.colorEqual(grabImage(graph).pixel(40, 170), "blue"))
        }

        // The dots follow their own times and the graph's range at once, with no change of the series.
        function test_pointsFollowTheirTimesAndTheRange() {
            const graph = makeGraph({ color: "transparent" })
            const points = createTemporaryObject(pointsComponent, graph, { values: [1] })
            tryVerify(() => Qt.colorEqual(grabImage(graph).pixel(40, 100), "blue"))
            points.values = [3, 8]
            tryVerify(() => {
                const image = grabImage(graph)
                return Qt.colorEqual(image.pixel(120, 100), "blue") && Qt.colorEqual(image.pixel(320, 100), "red")
            }, 5000, "the dots move to their new times")
            compareColor(grabImage(graph).pixel(40, 100), "white")
            graph.max = 20
            const y = Math.round(graph.valueToPx(5))
            verify(y > 120 && y < 190, "5 of 0 .. 20 lies lower: " + y)
            tryVerify(() => Qt.colorEqual(grabImage(graph).pixel(120, y), "blue"), 5000, "the dots follow the range")
            compareColor(grabImage(graph).pixel(120, 100), "white")
            points.values = []
            tryVerify(() => Qt.colorEqual(grabImage(graph).pixel(120, y), "white"), 5000, "no times, no dots")
            compareColor(grabImage(graph).pixel(320, y), "white")
        }

        function test_valueDisplayWidthAndColours() {
            const display = createTemporaryObject(displayComponent, window, { label: "L", value: "7" })
            compare(display.width, 60)
            compareColor(display.valueColor, "#CCCCCC")
            compareColor(display.labelColor, ovtGS.menuItemColorOn)
            compare(display.uomFormat, "[MM]")
            display.label = "A much longer label than sixty pixels"
            verify(display.width > 60)
            compare(display.width, findChild(display, "label").implicitWidth)
        }

        function test_valueDisplayTakesTheCarotidStyle() {
            const view = createTemporaryObject(carotidViewComponent, window)
            compareColor(view.display.valueColor, "#123456")
            view.display.uom = "mm<sup>2</sup>"
            compare(findChild(view.display, "unit").textFormat, Text.RichText)
            compare(view.display.uomFormat, "[mm<sup>2</sup>]")
        }

        function test_titlePlate() {
            const graph = makeGraph()
            const title = createTemporaryObject(titleComponent, graph, { text: "<b>Diameter</b>" })
            compare(title.height, 26)
            compare(title.width, 400)
            const plate = findChild(title, "plate")
            compare(plate.width, 130)
            compare(plate.height, 22)
            compare(plate.radius, 4)
            compareColor(plate.color, "black")
            waitForRendering(title)
            compareColor(grabImage(graph).pixel(120, 11), "black")
        }

        function test_eyeOnTheCurve_data() {
            return [
                { tag: "a value", time: 2, x: 80, y: 100, outer: "#60FFFF00", inner: "yellow" },
                { tag: "no value", time: 5, x: 200, y: 100, outer: "#60000000", inner: "darkgray" },
                { tag: "outside the series", time: -100, x: -4000, y: 100, outer: "#60000000", inner: "darkgray" }
            ]
        }

        function test_eyeOnTheCurve(row) {
            const graph = makeGraph()
            const eye = createTemporaryObject(eyeComponent, graph, { time: row.time })
            compare(eye.x, row.x)
            compare(eye.y, row.y)
            compareColor(eye.outerColor, row.outer)
            compareColor(eye.innerColor, row.inner)
            compare(findChild(eye, "outer").width, 18)
            compare(findChild(eye, "inner").width, 6)
        }
    }
}
