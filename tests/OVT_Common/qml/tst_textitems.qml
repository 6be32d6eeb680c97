import QtQuick
import QtQuick.Layouts
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component { id: normalComponent; TextNormal { text: "Normal" } }
    Component { id: labelComponent; TextLabel { text: "Label" } }
    Component { id: infoComponent; TextInfo { text: "Info" } }
    Component { id: sheetTextComponent; SheetText { text: "Value" } }
    Component { id: userColourComponent; TextNormal { text: "Mine"; color: "#00ff00" } }
    Component { id: elidedComponent; TextNormalElided { x: 100; y: 100 } }
    Component { id: userTextColourComponent; TextNormalElided { x: 100; y: 100; textColor: "#0000ff" } }
    Component { id: sheetLabelComponent; SheetLabel { x: 100; y: 100; text: "Name" } }

    Component {
        id: sheetLayoutComponent
        RowLayout {
            property alias value: inner
            width: 300
            spacing: 0
            Rectangle { implicitWidth: 100; implicitHeight: 10 }
            SheetText { id: inner; text: "A value longer than the rest of its row, so that it must be cut at the end" }
        }
    }

    OVTTestCase {
        name: "TextItems"

        function components() {
            return { normal: normalComponent, label: labelComponent, info: infoComponent, sheet: sheetTextComponent }
        }

        // Colour by state: disabled first, then valid or not; the info text is never dimmed.
        function test_colours_data() {
            return [
                { tag: "normal", item: "normal", props: {}, color: "textNormalColor" },
                { tag: "normal invalid", item: "normal", props: { valid: false }, color: "textWrongColor" },
                { tag: "normal disabled", item: "normal", props: { enabled: false }, color: "disabledTextColor" },
                { tag: "normal disabled invalid", item: "normal", props: { enabled: false, valid: false },
                  color: "disabledTextColor" },
                { tag: "label", item: "label", props: {}, color: "textLabelColor" },
                { tag: "label invalid", item: "label", props: { valid: false }, color: "textWrongColor" },
                { tag: "label disabled invalid", item: "label", props: { enabled: false, valid: false },
                  color: "disabledTextColor" },
                { tag: "info", item: "info", props: {}, color: "textInfoColor" },
                { tag: "info disabled", item: "info", props: { enabled: false }, color: "textInfoColor" },
                { tag: "sheet text invalid", item: "sheet", props: { valid: false }, color: "textWrongColor" },
                { tag: "sheet text disabled", item: "sheet", props: { enabled: false }, color: "disabledTextColor" }
            ]
        }

        function test_colours(row) {
            const text = createTemporaryObject(components()[row.item], window, row.props)
            compareColor(text.color, ovtGS[row.color], row.color)
            // The rule reads the style, so a change of the style reaches it.
            ovtGS[row.color] = "#010203"
            compareColor(text.color, "#010203")
        }

        function test_fonts_data() {
            return [
                { tag: "normal", item: "normal", family: "textNormalFontFamily", size: "textNormalSize", px: 15 },
                { tag: "label", item: "label", family: "textLabelFontFamily", size: "textLabelSize", px: 13 },
                { tag: "info", item: "info", family: "textInfoFontFamily", size: "textInfoSize", px: 12 },
                { tag: "sheet text", item: "sheet", family: "textNormalFontFamily", size: "textNormalSize", px: 15 }
            ]
        }

        function test_fonts(row) {
            const text = createTemporaryObject(components()[row.item], window)
            compare(text.font.pixelSize, row.px)
            compare(text.font.family, "Arial")
            ovtGS[row.size] = 21
            ovtGS[row.family] = "Courier"
            compare(text.font.pixelSize, 21)
            compare(text.font.family, "Courier")
        }

        function test_userColourReplacesRule() {
            const text = createTemporaryObject(userColourComponent, window)
            text.valid = false
            compareColor(text.color, "#00ff00")
            text.enabled = false
            compareColor(text.color, "#00ff00")
        }

        function test_sheetTextIsOneCutLine() {
            const row = createTemporaryObject(sheetLayoutComponent, window)
            const value = row.value
            compare(value.width, 200)
            compare(value.lineCount, 1)
            verify(value.truncated)
            compare(value.elide, Text.ElideRight)
        }

        function test_sheetLabel_data() {
            return [
                { tag: "optional", required: false, valid: false, color: "#666666" },
                { tag: "optional and valid", required: false, valid: true, color: "#666666" },
                { tag: "mandatory, empty", required: true, valid: false, color: "red" },
                { tag: "mandatory, valid", required: true, valid: true, color: "black" }
            ]
        }

        function test_sheetLabel(row) {
            const label = createTemporaryObject(sheetLabelComponent, window,
                                                { required: row.required, valid: row.valid })
            compareColor(label.textColor, row.color)
            compare(label.width, 110)
            const text = findChild(label, "controlText")
            compare(text.font.pixelSize, 13)
            compare(text.font.weight, Font.DemiBold)
        }

        function test_newMandatorySheetLabelIsRed() {
            const label = createTemporaryObject(sheetLabelComponent, window, { required: true })
            compareColor(label.textColor, "red")
            label.valid = true
            compareColor(label.textColor, "black")
        }

        function test_elidedDefaults() {
            const item = createTemporaryObject(elidedComponent, window)
            compare(item.width, 50)
            compare(item.height, 22)
            compareColor(item.color, "transparent")
            const text = findChild(item, "controlText")
            compare(text.font.pixelSize, 14)
            compare(text.font.family, ovtGS.textTitle1FontFamily)
            compare(text.horizontalAlignment, Text.AlignLeft)
            compare(text.elide, Text.ElideRight)
            compare(text.width, 50)
            compare(item.eliding, false)
        }

        // Eliding exactly when the whole text is wider than the item; equal widths fit.
        function test_eliding() {
            const item = createTemporaryObject(elidedComponent, window, { text: "A caption of some length" })
            const natural = findChild(item, "controlText").implicitWidth
            item.width = natural
            compare(item.eliding, false)
            item.width = natural - 1
            compare(item.eliding, true)
            verify(findChild(item, "controlText").truncated)
            item.textPixelSize = 10
            compare(item.eliding, false)
        }

        // The tooltip opens while enabled, eliding and pointed at; the elide mode does not matter.
        function test_tooltip_data() {
            const longText = "A caption much too long for fifty pixels"
            return [
                { tag: "eliding", text: longText, props: {}, shown: true },
                { tag: "eliding left", text: longText, props: { elide: Text.ElideLeft }, shown: true },
                { tag: "elision off", text: longText, props: { elide: Text.ElideNone }, shown: true },
                { tag: "tooltip off", text: longText, props: { tooltipEnabled: false }, shown: false },
                { tag: "fits", text: "Ok", props: {}, shown: false },
                { tag: "empty", text: "", props: {}, shown: false }
            ]
        }

        function test_tooltip(row) {
            ovtGS.tooltipDelay = 0
            const props = Object.assign({ text: row.text }, row.props)
            const item = createTemporaryObject(elidedComponent, window, props)
            item.tooltipItem()
            const tip = findChild(item, "tooltip")
            compare(tip.visible, false)
            mouseMove(item, 10, 10)
            compare(tip.visible, row.shown)
            if (row.shown)
                compare(tip.text, row.text)
            mouseMove(window, 5, 5)
            compare(tip.visible, false)
        }

        function test_tooltipExactFit() {
            ovtGS.tooltipDelay = 0
            const item = createTemporaryObject(elidedComponent, window, { text: "Exactly as wide" })
            item.width = findChild(item, "controlText").implicitWidth
            mouseMove(item, 5, 5)
            compare(findChild(item, "tooltip").visible, false)
        }

        function test_tooltipTimes() {
            const item = createTemporaryObject(elidedComponent, window)
            item.tooltipItem()
            const tip = findChild(item, "tooltip")
            compare(tip.delay, ovtGS.tooltipDelay)
            compare(tip.timeout, ovtGS.tooltipTimeout)
        }

        function test_elidedColours() {
            const item = createTemporaryObject(elidedComponent, window, { text: "x" })
            compareColor(item.textColor, "#cccccc")
            compareColor(findChild(item, "controlText").color, "#cccccc")
            item.enabled = false
            compareColor(item.textColor, "gray")
            const mine = createTemporaryObject(userTextColourComponent, window, { text: "x", enabled: false })
            compareColor(mine.textColor, "#0000ff")
        }

        function test_largeTextKeepsHeightAndIsCentred() {
            const item = createTemporaryObject(elidedComponent, window, { text: "Tall", textPixelSize: 28 })
            const text = findChild(item, "controlText")
            compare(item.height, 22)
            verify(text.height > 22)
            fuzzyCompare(text.y, (22 - text.height) / 2, 0.5)
            verify(text.y < 0)
            verify(text.y + text.height > 22)
        }

        function test_elidedAliasesAndWeight() {
            const item = createTemporaryObject(elidedComponent, window,
                                               { text: "x", horizontalAlignment: Text.AlignRight,
                                                 fontWeight: Font.Light })
            const text = findChild(item, "controlText")
            compare(text.horizontalAlignment, Text.AlignRight)
            compare(text.font.weight, Font.Light)
            item.textBold = true
            verify(text.font.bold)
        }

        function test_elideTestOverlay() {
            const item = createTemporaryObject(elidedComponent, window, { text: "Much too long to fit", elideTest: true })
            const natural = findChild(item, "controlText").implicitWidth
            compare(item.eliding, true)
            verify(findChild(item, "elideTestWord").visible)
            compareColor(findChild(item, "elideTestWord").color, "red")
            compare(findChild(item, "elideTestWord").y, 72)
            compare(findChild(item, "elideTestSizes").text, "cW:50 mT:" + natural)
        }
    }
}
