import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: infoComponent
        InfoMessage {
            title: "CALIBRATION HELP"
            accentColor: "orange"
        }
    }

    Component {
        id: bareComponent
        InfoMessage {}
    }

    Component {
        id: warningComponent
        Item {
            property alias warning: warning
            width: 800
            height: 400

            WarningMessage {
                id: warning
            }
        }
    }

    OVTTestCase {
        name: "InfoMessage"

        function openInfo(component, props) {
            testClock.take()
            const popup = createTemporaryObject(component || infoComponent, window, props || {})
            popup.open()
            testClock.advance(ovtGS.fadeIn)
            verify(popup.opened)
            return popup
        }

        function block(popup, i) {
            return findChild(popup.contentItem, "block" + i)
        }

        function test_withoutAModel() {
            const popup = openInfo(bareComponent)
            compare(findChild(popup.contentItem, "title").text, "MESSAGE TITLE NOT SET")
            compare(findChild(popup.contentItem, "blocks").count, 1)
            const first = block(popup, 0)
            compare(findChild(first, "section").text, "")
            compare(findChild(first, "content").text, "")
            verify(findChild(first, "line").visible)
            compareColor(findChild(first, "line").color, "white")
            compareColor(popup.background.border.color, "white")
        }

        function test_look() {
            const popup = openInfo(infoComponent, { infoModel: [
                { section: "CALIBRATION", content: "Draw a line of known length.<br>Then type its length." },
                { section: "ROI", content: "Place the region on the far wall." }
            ] })
            compare(popup.width, 700)
            const column = findChild(popup.contentItem, "column")
            compare(popup.height, column.height + 30)
            const centre = popup.contentItem.mapToItem(window, popup.contentItem.width / 2, popup.contentItem.height / 2)
            compare(Math.round(centre.x), window.width / 2)
            compare(Math.round(centre.y), Math.round(window.height / 2))
            compareColor(popup.background.color, "black")
            compare(popup.background.radius, 4)
            compareColor(popup.background.border.color, "orange")
            const title = findChild(popup.contentItem, "title")
            compare(title.font.pixelSize, 24)
            compareColor(title.color, "white")
            const icon = findChild(popup.contentItem, "icon")
            compare([icon.width, icon.height, icon.radius], [30, 30, 15])
            compare(icon.imageSource, "qrc:/OVT_Common/images/info.png")
            verify(icon.invertMask)
            compareColor(icon.colorOn, "orange")
            compare(findChild(popup.contentItem, "titleStrip").height, 50)
            const second = block(popup, 1)
            compare(second.width, 670)
            const section = findChild(second, "section")
            const content = findChild(second, "content")
            compare(section.text, "ROI")
            compare(section.width, 150)
            compareColor(section.color, "#eee")
            compare(section.textFormat, Text.RichText)
            compare(content.width, 520)
            compare(content.font.pixelSize, 13)
            compare(second.height, content.height + 20)
            compare(content.mapToItem(second, 0, 0).y, 10)
            compareColor(findChild(second, "line").color, "orange")
            verify(block(popup, 0).height > block(popup, 1).height, "two lines of content are higher")
        }

        function test_fadesIn() {
            testClock.take()
            const popup = createTemporaryObject(infoComponent, window)
            popup.open()
            testClock.advance(ovtGS.fadeIn / 2)
            verify(popup.opacity > 0 && popup.opacity < 1, "halfway: " + popup.opacity)
            testClock.advance(ovtGS.fadeIn)
            compare(popup.opacity, 1)
        }

        function test_closing_data() {
            return [
                { tag: "press outside", action: "outside", closed: true },
                { tag: "press inside", action: "inside", closed: false },
                { tag: "Escape", action: "escape", closed: true }
            ]
        }

        function test_closing(row) {
            const popup = openInfo(infoComponent, { infoModel: [{ section: "A", content: "B" }] })
            if (row.action === "outside")
                mouseClick(window, 20, 20)
            else if (row.action === "inside")
                mouseClick(popup.contentItem, 20, 80)
            else
                keyClick(Qt.Key_Escape)
            compare(popup.visible, !row.closed)
            compare(mainItem.enableClose, true)
            compare(focusManager.groupStack.length, 0)
            if (!row.closed)
                return
            popup.open()
            testClock.advance(ovtGS.fadeIn)
            compare(findChild(block(popup, 0), "section").text, "A", "it keeps its model")
        }
    }

    OVTTestCase {
        name: "WarningMessage"

        function make(props) {
            const holder = createTemporaryObject(warningComponent, window)
            for (const name in props || {})
                holder.warning[name] = props[name]
            return holder.warning
        }

        function test_upperHalfOfItsParent() {
            const warning = make()
            compare([warning.width, warning.height], [800, 200])
            const box = findChild(warning, "box")
            compare(box.width, 500)
            compare([box.x + box.width / 2, box.y + box.height / 2], [400, 100])
            compareColor(box.color, "black")
            compareColor(box.border.color, "red")
            compare(findChild(warning, "message").text, "WARNING TEXT NOT SET")
        }

        function test_oneLineIsTheMinimum() {
            const warning = make({ message: "Calibration not constant" })
            tryCompare(findChild(warning, "box"), "height", 80)
            compare(findChild(warning, "contentRow").visible, false)
        }

        function test_contentGrowsTheBox() {
            const warning = make({ message: "Blood pressure missing",
                                   content: "Enter the systolic and diastolic pressures.<br>They are needed for the stiffness." })
            const box = findChild(warning, "box")
            const column = findChild(warning, "column")
            tryVerify(() => box.height === column.height + 30)
            verify(box.height > 80)
            const content = findChild(warning, "content")
            compare(content.mapToItem(box, 0, 0).x, findChild(warning, "message").mapToItem(box, 0, 0).x)
        }

        function test_icon_data() {
            return [
                { tag: "warning", info: false, image: "qrc:/OVT_Common/images/warning.png", radius: 0 },
                { tag: "information", info: true, image: "qrc:/OVT_Common/images/info.png", radius: 15 }
            ]
        }

        function test_icon(row) {
            const warning = make({ info: row.info, accentColor: "yellow" })
            const icon = findChild(warning, "icon")
            compare(icon.imageSource, row.image)
            compare(icon.radius, row.radius)
            compare(icon.invertMask, row.info)
            compare(icon.borderOn, false)
            compareColor(icon.colorOn, "yellow")
            compare(icon.enabledMA, false, "no mouse handling")
        }
    }
}
