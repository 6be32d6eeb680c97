import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: popupComponent
        WarningMessagePopup {}
    }

    OVTTestCase {
        name: "WarningMessagePopup"

        function make(props) {
            testClock.take()
            return createTemporaryObject(popupComponent, window, props || {})
        }

        function show(popup) {
            popup.open()
            testClock.advance(ovtGS.fadeIn)
            verify(popup.opened)
        }

        function part(popup, name) {
            return findChild(popup.contentItem, name)
        }

        function test_defaultTexts() {
            const popup = make({ message: "Blood pressure missing" })
            show(popup)
            compare(part(popup, "message").text, "Blood pressure missing")
            compare(part(popup, "content").text, "CONTENT")
            const bare = make()
            compare(bare.message, "MESSAGE")
            compare(bare.content, "CONTENT")
        }

        function test_textStyle_data() {
            return [
                { tag: "message", name: "message" },
                { tag: "content", name: "content" }
            ]
        }

        // White 13-px information text in styled-text format, wrapped, starting right of the icon's place.
        function test_textStyle(row) {
            const popup = make({ message: "Too few heart cycles", content: "At least <b>three</b> are needed." })
            show(popup)
            const text = part(popup, row.name)
            compare(text.textFormat, Text.StyledText)
            compare(text.wrapMode, Text.WordWrap)
            compare(text.font.pixelSize, 13)
            compare(text.font.family, ovtGS.textInfoFontFamily)
            compareColor(text.color, "white")
            compare(text.mapToItem(popup.contentItem, 0, 0).x, 50)
            compare(text.width, 470 - 50)
        }

        function test_card() {
            const popup = make({ accentColor: "yellow" })
            show(popup)
            compare(popup.modal, true)
            compare(popup.width, 500)
            compare(popup.padding, 15)
            compare(popup.contentItem.width, 470)
            compare(popup.height, part(popup, "column").height + 30)
            compareColor(popup.background.color, "black")
            compare(popup.background.radius, 4)
            compare(popup.background.border.width, 1)
            compareColor(popup.background.border.color, "yellow")
            compare(popup.enter.animations[0].duration, ovtGS.fadeIn)
            compare(popup.x, (window.width - 500) / 2)
            compare(popup.y, (window.height - popup.height) / 2)
        }

        function test_margin() {
            const popup = make({ messageMargin: 25 })
            show(popup)
            compare(popup.contentItem.width, 450)
            compare(popup.height, part(popup, "column").height + 50)
        }

        function test_icon_data() {
            return [
                { tag: "warning", info: false, image: "warning.png", radius: 0 },
                { tag: "information", info: true, image: "info.png", radius: 15 }
            ]
        }

        // An image button without action, tooltip, border or background, in the accent colour.
        function test_icon(row) {
            const popup = make({ info: row.info, accentColor: "orange" })
            show(popup)
            const icon = part(popup, "icon")
            compare(icon.imageSource, "qrc:/OVT_Common/images/" + row.image)
            compare([icon.width, icon.height, icon.margin, icon.radius], [30, 30, 3, row.radius])
            compare(icon.invertMask, row.info)
            compare(icon.borderOn, false)
            compare(icon.backgroundOn, false)
            compare(icon.tooltipEnabled, false)
            compareColor(icon.backLight, "orange")
            mouseMove(icon, 15, 15)
            compareColor(icon.backLight, "white")
        }

        function test_informationWithTheDefaultColourIsRed() {
            const popup = make({ info: true })
            compareColor(part(popup, "icon").backLight, "red")
        }

        function test_iconClickOnlyLeavesKeyboardMode() {
            const popup = make()
            enableKeyboardNavigation = true
            keyboardActive = true
            show(popup)
            compare(keyboardActive, true)
            mouseClick(part(popup, "icon"))
            compare(keyboardActive, false)
            compare(popup.visible, true)
        }

        function test_clickOnTheCardCloses_data() {
            return [
                { tag: "message", name: "message" },
                { tag: "content", name: "content" }
            ]
        }

        function test_clickOnTheCardCloses(row) {
            const popup = make()
            keyboardActive = true
            show(popup)
            mouseClick(part(popup, row.name), 5, 5)
            compare(popup.visible, false)
            compare(keyboardActive, false)
        }

        function test_escapeAndPressOutsideClose() {
            const popup = make()
            show(popup)
            verify(popup.activeFocus)
            keyClick(Qt.Key_Escape)
            compare(popup.visible, false)
            show(popup)
            mouseClick(window, 20, 20)
            compare(popup.visible, false)
        }

        // Black at half opacity over the window, outside the card.
        function test_dimsTheWindow() {
            const popup = make()
            const scene = window.parent
            compareColor(grabImage(scene).pixel(20, 20), "white")
            show(popup)
            const dimmed = grabImage(scene).pixel(20, 20)
            verify(Math.abs(dimmed.r - 0.5) < 0.02 && dimmed.r === dimmed.g && dimmed.g === dimmed.b, "dimmed: " + dimmed)
        }

        // A long second line wraps; the card grows and stays centred.
        function test_longContentGrows() {
            const popup = make()
            show(popup)
            const shortHeight = popup.height
            popup.content = "The recovery phase is too short: ".repeat(10)
            tryVerify(() => popup.height > shortHeight + 30)
            compare(popup.height, part(popup, "column").height + 30)
            tryCompare(popup, "y", (window.height - popup.height) / 2)
            compare(part(popup, "content").lineCount > 2, true)
        }

        function test_lineBreaks() {
            const popup = make({ content: "first<br>second" })
            show(popup)
            compare(part(popup, "content").lineCount, 2)
        }
    }
}
