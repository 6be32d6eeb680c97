import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    OVTTestCase {
        name: "RoiUtils"

        function compareRect(actual, expected, message) {
            compare([actual.x, actual.y, actual.width, actual.height], expected, message)
        }

        function test_roiFromDragTakesTheCornersInAnyOrder_data() {
            return [
                { tag: "down right", begin: Qt.point(10, 20), end: Qt.point(50, 80), rect: [10, 20, 40, 60] },
                { tag: "up left", begin: Qt.point(50, 80), end: Qt.point(10, 20), rect: [10, 20, 40, 60] },
                { tag: "up right", begin: Qt.point(10, 80), end: Qt.point(50, 20), rect: [10, 20, 40, 60] },
                { tag: "one point", begin: Qt.point(7, 9), end: Qt.point(7, 9), rect: [7, 9, 0, 0] }
            ]
        }

        function test_roiFromDragTakesTheCornersInAnyOrder(row) {
            compareRect(RoiUtils.roiFromDrag(row.begin, row.end), row.rect)
        }

        function test_textToRoi_data() {
            return [
                { tag: "region", text: "120x80-(10,20)", rect: [10, 20, 120, 80] },
                { tag: "zeros", text: "0x0-(0,0)", rect: [0, 0, 0, 0] },
                { tag: "blank", text: "120x80-(10, 20)", rect: [0, 0, 0, 0] },
                { tag: "leading blank", text: " 120x80-(10,20)", rect: [0, 0, 0, 0] },
                { tag: "sign", text: "120x80-(-10,20)", rect: [0, 0, 0, 0] },
                { tag: "plus", text: "+120x80-(10,20)", rect: [0, 0, 0, 0] },
                { tag: "decimal point", text: "120.5x80-(10,20)", rect: [0, 0, 0, 0] },
                { tag: "size only", text: "120x80", rect: [0, 0, 0, 0] },
                { tag: "empty", text: "", rect: [0, 0, 0, 0] },
                { tag: "not a text", text: undefined, rect: [0, 0, 0, 0] }
            ]
        }

        function test_textToRoi(row) {
            compareRect(RoiUtils.textToRoi(row.text), row.rect)
        }

        function test_textToPosAndSize_data() {
            return [
                { tag: "position", pos: "(7,9)", size: "", posValue: [7, 9], sizeValue: [0, 0] },
                { tag: "size", pos: "", size: "640x480", posValue: [0, 0], sizeValue: [640, 480] },
                { tag: "position with a blank", pos: "(7, 9)", size: "640 x480", posValue: [0, 0], sizeValue: [0, 0] },
                { tag: "signs", pos: "(-7,9)", size: "640x-480", posValue: [0, 0], sizeValue: [0, 0] },
                { tag: "decimals", pos: "(7.5,9)", size: "640x480.5", posValue: [0, 0], sizeValue: [0, 0] },
                { tag: "each other's form", pos: "640x480", size: "(7,9)", posValue: [0, 0], sizeValue: [0, 0] }
            ]
        }

        function test_textToPosAndSize(row) {
            const pos = RoiUtils.textToPos(row.pos)
            compare([pos.x, pos.y], row.posValue)
            const size = RoiUtils.textToSize(row.size)
            compare([size.width, size.height], row.sizeValue)
        }

        function test_textFormsRoundHalvesAwayFromZero_data() {
            return [
                { tag: "region", text: RoiUtils.roiToText(Qt.rect(10.4, 20.5, 120, 80)), expected: "120x80-(10,21)" },
                { tag: "region of fractions", text: RoiUtils.roiToText(Qt.rect(0.49, 1.5, 99.5, 2.5)), expected: "100x3-(0,2)" },
                { tag: "position", text: RoiUtils.posToText(Qt.point(7.5, 8.49)), expected: "(8,8)" },
                { tag: "position of a region", text: RoiUtils.roiToPosText(Qt.rect(3.5, 4, 10, 10)), expected: "(4,4)" },
                { tag: "size", text: RoiUtils.sizeToText(Qt.size(639.5, 480.4)), expected: "640x480" },
                { tag: "size of a region", text: RoiUtils.roiToSizeText(Qt.rect(1, 2, 30.5, 40)), expected: "31x40" }
            ]
        }

        function test_textFormsRoundHalvesAwayFromZero(row) {
            compare(row.text, row.expected)
        }

        function test_textFormsReadBack() {
            const region = Qt.rect(12, 34, 560, 78)
            compareRect(RoiUtils.textToRoi(RoiUtils.roiToText(region)), [12, 34, 560, 78])
            const pos = RoiUtils.textToPos(RoiUtils.roiToPosText(region))
            compare([pos.x, pos.y], [12, 34])
            const size = RoiUtils.textToSize(RoiUtils.roiToSizeText(region))
            compare([size.width, size.height], [560, 78])
        }

        function test_partsMakeTheRegion() {
            const region = Qt.rect(5, 6, 70, 80)
            const pos = RoiUtils.roiToPos(region)
            const size = RoiUtils.roiToSize(region)
            compare([pos.x, pos.y, size.width, size.height], [5, 6, 70, 80])
            compareRect(RoiUtils.createRoi(pos, size), [5, 6, 70, 80])
        }

        function test_textUnitToSize_data() {
            return [
                { tag: "decimals", text: "10.5x3", resolution: 12.3, size: [129, 37] },
                { tag: "whole numbers", text: "2x4", resolution: 10, size: [20, 40] },
                { tag: "decimal without a leading digit", text: ".5x.25", resolution: 10, size: [5, 3] },
                { tag: "resolution 0", text: "10.5x3", resolution: 0, size: [0, 0] },
                { tag: "empty width", text: "x3", resolution: 10, size: [0, 30] },
                { tag: "x alone", text: "x", resolution: 10, size: [0, 0] },
                { tag: "blank", text: "10.5 x3", resolution: 10, size: [0, 0] },
                { tag: "two x", text: "1x2x3", resolution: 10, size: [0, 0] },
                { tag: "comma", text: "10,5x3", resolution: 10, size: [0, 0] }
            ]
        }

        function test_textUnitToSize(row) {
            const size = RoiUtils.textUnitToSize(row.text, row.resolution)
            compare([size.width, size.height], row.size)
        }

        function test_sizeToTextUnit_data() {
            return [
                { tag: "three digits", size: Qt.point(123, 45), resolution: 10, text: "12.3x4.5" },
                { tag: "trailing zeros dropped", size: Qt.point(200, 10), resolution: 4, text: "50x2.5" },
                { tag: "rounded to three digits", size: Qt.point(100, 200), resolution: 3, text: "33.3x66.7" },
                { tag: "resolution 0", size: Qt.point(123, 45), resolution: 0, text: "0x0" }
            ]
        }

        function test_sizeToTextUnit(row) {
            compare(RoiUtils.sizeToTextUnit(row.size, row.resolution), row.text)
        }
    }
}
