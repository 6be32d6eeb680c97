import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    OVTTestCase {
        name: "DrawUtils"

        // A 2D context that writes down what is drawn.
        function recorder() {
            const calls = []
            const record = (name) => (...args) => calls.push(name + (args.length ? "(" + args.join(",") + ")" : ""))
            return {
                calls: calls,
                beginPath: record("beginPath"), closePath: record("closePath"), moveTo: record("moveTo"),
                lineTo: record("lineTo"), stroke: record("stroke"), fill: record("fill"), ellipse: record("ellipse")
            }
        }

        function test_nothingForNoPoints() {
            const context = recorder()
            DrawUtils.drawPoints(context, 3, true, [])
            DrawUtils.drawPointsClamped(context, 3, [], true, 10)
            compare(context.calls, [])
            DrawUtils.drawPoints(null, 3, true, [{ x: 1, y: 2 }])
        }

        function test_dotsFilledOnce() {
            const context = recorder()
            DrawUtils.drawPoints(context, 3, false, [{ x: 10, y: 20 }, { x: 30, y: 5 }])
            compare(context.calls, ["beginPath", "ellipse(7,17,6,6)", "ellipse(27,2,6,6)", "fill", "closePath"])
        }

        function test_polylineThenDots() {
            const context = recorder()
            DrawUtils.drawPoints(context, 1, true, [{ x: 0, y: 0 }, { x: 4, y: 2 }, { x: 8, y: 0 }])
            compare(context.calls, ["beginPath", "moveTo(0,0)", "lineTo(4,2)", "lineTo(8,0)", "stroke", "closePath",
                                    "beginPath", "ellipse(-1,-1,2,2)", "ellipse(3,1,2,2)", "ellipse(7,-1,2,2)",
                                    "fill", "closePath"])
        }

        function test_clampedDotsOnOneLine() {
            const context = recorder()
            DrawUtils.drawPointsClamped(context, 2, [{ x: 10, y: 20 }, { x: 30, y: 5 }], true, 50)
            compare(context.calls, ["beginPath", "ellipse(8,48,4,4)", "ellipse(28,48,4,4)", "fill", "closePath"])
            const free = recorder()
            DrawUtils.drawPointsClamped(free, 2, [{ x: 10, y: 20 }], false, 50)
            compare(free.calls, ["beginPath", "ellipse(8,18,4,4)", "fill", "closePath"])
        }
    }
}
