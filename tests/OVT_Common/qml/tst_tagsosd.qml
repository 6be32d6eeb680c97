import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The view that holds the strip.
    Component {
        id: hostComponent
        Item {
            property alias strip: inner
            x: 50
            y: 50
            width: 900
            height: 500
            TagsOSD { id: inner }
        }
    }

    OVTTestCase {
        name: "TagsOSD"

        function tags(count, firstId) {
            const list = []
            for (let i = 0; i < count; ++i)
                list.push({ id: firstId + i, name: "tag " + i })
            return list
        }

        // The chips shown, in order.
        function chips(strip) {
            const list = findChild(strip, "tagsList")
            const shown = []
            for (let i = 0; i < list.count; ++i) {
                list.currentIndex = i
                shown.push(list.currentItem)
            }
            return shown
        }

        function test_columnHeightCountsEveryTag_data() {
            return [
                { tag: "none", count: 0, height: 40 },
                { tag: "one", count: 1, height: 40 },
                { tag: "two", count: 2, height: 65 },
                { tag: "three", count: 3, height: 90 },
                { tag: "six, also when limited", count: 6, height: 165, limited: true }
            ]
        }

        function test_columnHeightCountsEveryTag(row) {
            const host = createTemporaryObject(hostComponent, window)
            const strip = host.strip
            strip.tagLimit = !!row.limited
            strip.model = tags(row.count, 1)
            compare(strip.numTag, row.count)
            compare(strip.myHeight, row.height)
            compare(strip.height, row.height)
            compare(strip.width, 150)
            compare(strip.x, 0)
            compare(strip.y, 100)
        }

        function test_limitedModeShowsFourAndAnEllipsis_data() {
            return [
                { tag: "four", count: 4, shown: ["tag 0", "tag 1", "tag 2", "tag 3"] },
                { tag: "five", count: 5, shown: ["tag 0", "tag 1", "tag 2", "tag 3", "..."] },
                { tag: "seven", count: 7, shown: ["tag 0", "tag 1", "tag 2", "tag 3", "..."] }
            ]
        }

        function test_limitedModeShowsFourAndAnEllipsis(row) {
            const host = createTemporaryObject(hostComponent, window)
            const strip = host.strip
            strip.verticalMode = false
            strip.tagLimit = true
            // System tags only: the "..." chip still has the custom-tag look.
            strip.model = tags(row.count, -row.count)
            compare(strip.numTag, row.count)
            compare(strip.listModel.length, row.shown.length)
            const shown = chips(strip)
            compare(shown.map(chip => chip.text), row.shown)
            for (let i = 0; i < shown.length; ++i)
                compare(shown[i].style, shown[i].text === "..." ? ovtGS.tagCustomFlagStyle : ovtGS.tagSystemFlagStyle)
            // The row mode is as wide as the view that holds it.
            compare(strip.width, 900)
            compare(strip.height, 50)
        }

        function test_unlimitedModeShowsEveryTag() {
            const host = createTemporaryObject(hostComponent, window)
            host.strip.model = tags(6, 1)
            compare(chips(host.strip).length, 6)
        }

        function test_chipsTakeTheStyleOfTheirTag() {
            const host = createTemporaryObject(hostComponent, window)
            host.strip.model = [{ id: -1, name: "Anterior Left" }, { id: 4, name: "follow-up" }]
            const shown = chips(host.strip)
            compare(shown[0].style, ovtGS.tagSystemFlagStyle)
            compareColor(shown[0].bgColor, "#c2f2f5")
            compareColor(shown[0].bColor, "#63b7fd")
            compare(shown[1].style, ovtGS.tagCustomFlagStyle)
            compareColor(shown[1].bgColor, "#ddd")
            compareColor(shown[1].bColor, "#777")
            // In a column every chip starts at the list's left edge, 20 px high.
            for (const chip of shown) {
                compare(chip.x, 0)
                compare(chip.height, 20)
            }
            compare(shown[1].y, 25)
        }

        function test_onlyAnAssignmentRebuildsTheShownList() {
            const host = createTemporaryObject(hostComponent, window)
            const strip = host.strip
            const list = tags(6, 1)
            strip.model = list
            compare(chips(strip).length, 6)
            strip.tagLimit = true
            compare(chips(strip).length, 6)
            list.push({ id: 9, name: "one more" })
            compare(chips(strip).length, 6)
            // The same list once more.
            strip.model = list
            compare(chips(strip).map(chip => chip.text), ["tag 0", "tag 1", "tag 2", "tag 3", "..."])
            compare(strip.numTag, 7)
        }

        function test_chipsOnlyShow() {
            const host = createTemporaryObject(hostComponent, window)
            host.strip.model = tags(2, 1)
            const chip = chips(host.strip)[0]
            let clicks = 0
            chip.clicked.connect(() => clicks++)
            mouseMove(chip, 5, 5)
            verify(!chip.hovered)
            compareColor(findChild(chip, "background").color, "#ddd")
            mouseClick(chip, 5, 5)
            compare(clicks, 0)
            verify(!chip.activeFocus)
        }
    }
}
