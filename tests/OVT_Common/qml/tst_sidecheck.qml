import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The 80 px strip beside a form section.
    Component {
        id: stripComponent
        Item {
            property alias marker: inner
            x: 100
            y: 100
            width: 80
            height: 120
            SideCheck { id: inner }
        }
    }

    Component {
        id: addComponent
        AddButton {
            x: 300
            y: 100
        }
    }

    OVTTestCase {
        name: "SideCheck"

        function part(strip, name) {
            return findChild(strip.marker, name)
        }

        function test_halfLinesMeetAtTheCentre() {
            const strip = createTemporaryObject(stripComponent, window,
                                                { "marker.leftL": true, "marker.rightL": true })
            const m = strip.marker
            compare(m.width, 80)
            compare(m.height, 120)
            compareColor(m.color, "transparent")
            const top = part(strip, "topLine"), bottom = part(strip, "bottomLine")
            const left = part(strip, "leftLine"), right = part(strip, "rightLine")
            // A 1 px line lies on whole pixels, half a pixel off the exact centre at most.
            fuzzyCompare(top.x + top.width / 2, 40, 0.5)
            compare([top.y, top.width, top.height], [0, 1, 60])
            fuzzyCompare(bottom.x + bottom.width / 2, 40, 0.5)
            compare([bottom.y + bottom.height, bottom.height], [120, 60])
            fuzzyCompare(left.y + left.height / 2, 60, 0.5)
            compare([left.x, left.width, left.height], [0, 40, 1])
            fuzzyCompare(right.y + right.height / 2, 60, 0.5)
            compare([right.x + right.width, right.width], [80, 40])
            for (const line of [top, bottom, left, right])
                compareColor(line.color, "#dddddd")
        }

        function test_lineSwitches_data() {
            return [
                { tag: "default", props: {}, lines: [true, true, false, false] },
                { tag: "first section", props: { topL: false }, lines: [false, true, false, false] },
                { tag: "closing section", props: { bottomL: false, rightL: true }, lines: [true, false, false, true] },
                { tag: "none", props: { topL: false, bottomL: false }, lines: [false, false, false, false] }
            ]
        }

        function test_lineSwitches(row) {
            const strip = createTemporaryObject(stripComponent, window)
            for (const name in row.props)
                strip.marker[name] = row.props[name]
            const names = ["topLine", "bottomLine", "leftLine", "rightLine"]
            compare(names.map((n) => part(strip, n).visible), row.lines)
        }

        function test_circle() {
            const strip = createTemporaryObject(stripComponent, window)
            const circle = part(strip, "circle")
            compare(circle.visible, true)
            compare(circle.width, 38)
            compare(circle.radius, 19)
            compare(circle.x + circle.width / 2, 40)
            compare(circle.y + circle.height / 2, 60)
            compareColor(circle.color, "white")
            compare(circle.border.width, 1)
            compareColor(circle.border.color, "#d0d0d0")
        }

        function test_validDimMovesTheCircleUnlessSet() {
            const strip = createTemporaryObject(stripComponent, window)
            strip.marker.validDim = 30
            compare(part(strip, "circle").width, 42)
            compare(part(strip, "okMark").width, 30)
            strip.marker.circleDim = 50
            strip.marker.validDim = 20
            compare(part(strip, "circle").width, 50)
        }

        // Which marks show, and in which colour.
        function test_marks_data() {
            return [
                { tag: "nothing", props: {}, ok: false, fail: false },
                { tag: "check", props: { check: true }, ok: true, fail: false, okColor: "#8DDD44" },
                { tag: "check while adding", props: { check: true, trigger: true }, ok: true, fail: false,
                  okColor: "#d0d0d0" },
                { tag: "fail", props: { fail: true }, ok: false, fail: true },
                { tag: "both", props: { check: true, fail: true }, ok: true, fail: true, okColor: "#8DDD44" },
                { tag: "filler", props: { check: true, fail: true, checkVisible: false }, ok: false, fail: false }
            ]
        }

        function test_marks(row) {
            const strip = createTemporaryObject(stripComponent, window)
            for (const name in row.props)
                strip.marker[name] = row.props[name]
            const ok = part(strip, "okMark"), fail = part(strip, "failMark")
            compare(ok.visible, row.ok)
            compare(fail.visible, row.fail)
            compare(part(strip, "circle").visible, row.props.checkVisible !== false)
            if (row.okColor)
                compareColor(ok.backLight, row.okColor)
            if (row.fail) {
                compareColor(fail.backLight, "red")
                verify(fail.z >= ok.z)
            }
        }

        // Disarmed marks without tooltip, each a disc of validDim - 6 with the shape cut out.
        function test_markSetup() {
            const strip = createTemporaryObject(stripComponent, window, { "marker.check": true, "marker.fail": true })
            for (const name of ["okMark", "failMark"]) {
                const mark = part(strip, name)
                compare(mark.width, 26)
                compare(mark.radius, 13)
                compare(mark.margin, 3)
                compare(findChild(mark, "icon").width, 20)
                compare(mark.disarmed, true)
                compare(mark.borderOn, false)
                compare(mark.tooltipEnabled, false)
                compare(mark.invertMask, true)
                compare(mark.x + mark.width / 2, 40)
                compare(mark.y + mark.height / 2, 60)
            }
            compare(part(strip, "okMark").imageSource, "qrc:/OVT_Common/images/ok.png")
            compare(part(strip, "failMark").imageSource, "qrc:/OVT_Common/images/cancel.png")
        }

        function test_marksDoNotReactToTheMouse() {
            const strip = createTemporaryObject(stripComponent, window, { "marker.check": true })
            const ok = part(strip, "okMark")
            mouseMove(strip, 40, 60)
            compareColor(ok.backLight, "#8DDD44")
            mousePress(strip, 40, 60)
            compare(findChild(ok, "icon").width, 20)
            mouseRelease(strip, 40, 60)
        }

        function test_nothingButTheArea() {
            const strip = createTemporaryObject(stripComponent, window,
                                                { "marker.topL": false, "marker.bottomL": false,
                                                  "marker.checkVisible": false, "marker.sectionLColor": "#112233" })
            compareColor(strip.marker.color, "#112233")
            const image = grabImage(strip)
            for (const [x, y] of [[40, 60], [40, 2], [2, 60], [79, 119]])
                compareColor(image.pixel(x, y), "#112233")
        }

        function test_disabledAncestorTakesTheMarkColoursOnly() {
            const strip = createTemporaryObject(stripComponent, window,
                                                { "marker.check": true, "marker.fail": true, enabled: false })
            compareColor(part(strip, "okMark").backLight, "#262626")
            compareColor(part(strip, "failMark").backLight, "#262626")
            compareColor(part(strip, "circle").color, "white")
            compareColor(part(strip, "topLine").color, "#dddddd")
        }

        // What a mark looks like as the tests' software renderer draws it: a disc of the mark's colour
        // with its shape cut out, the background showing through the cut. The marks were masked by a
        // shader effect, which that renderer does not draw: ticks, crosses and "+" all stayed blank.
        function test_marksArePainted_data() {
            return [
                { tag: "tick", props: { "marker.check": true }, mark: "okMark", colour: "#8DDD44" },
                { tag: "grey tick", props: { "marker.check": true, "marker.trigger": true }, mark: "okMark",
                  colour: "#d0d0d0" },
                { tag: "cross", props: { "marker.fail": true }, mark: "failMark", colour: "red" },
                { tag: "add sign", props: {}, mark: "", colour: "steelblue" }
            ]
        }

        function test_marksArePainted(row) {
            const holder = createTemporaryObject(row.mark === "" ? addComponent : stripComponent, window, row.props)
            const mark = row.mark === "" ? findChild(holder, "innerButton") : part(holder, row.mark)
            const loader = findChild(mark, "invertedIcon")
            tryVerify(() => loader.item && loader.item.drawn, 5000, "icon painted")
            waitForRendering(window)
            // The window as it is drawn (a grab of the item alone leaves a painted canvas out).
            const icon = findChild(mark, "icon")
            const origin = icon.mapToItem(window, 0, 0)
            const image = grabImage(window)
            const side = icon.width
            const want = Qt.color(row.colour)
            let inColour = 0, cutOut = 0
            const near = (a, b) => Math.abs(a - b) <= 24
            for (let y = 0; y < side; ++y) {
                for (let x = 0; x < side; ++x) {
                    const dx = x + 0.5 - side / 2, dy = y + 0.5 - side / 2
                    // Inside the disc, off its anti-aliased rim.
                    if (dx * dx + dy * dy > Math.pow(side / 2 - 2, 2))
                        continue
                    const px = Math.round(origin.x) + x, py = Math.round(origin.y) + y
                    if (near(image.red(px, py), want.r * 255) && near(image.green(px, py), want.g * 255)
                            && near(image.blue(px, py), want.b * 255))
                        ++inColour
                    else if (image.red(px, py) > 230 && image.green(px, py) > 230 && image.blue(px, py) > 230)
                        ++cutOut
                }
            }
            const area = Math.PI * Math.pow(side / 2 - 2, 2)
            verify(inColour > area / 3, inColour + " of " + Math.round(area) + " disc pixels in the colour")
            verify(cutOut > area / 20, cutOut + " pixels of the cut-out shape")
        }
    }
}
