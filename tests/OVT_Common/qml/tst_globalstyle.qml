import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: styleComponent
        GlobalStyle {}
    }

    OVTTestCase {
        name: "GlobalStyle"

        function test_defaults_data() {
            return [
                { tag: "colorOn", name: "colorOn", value: "#2fa0f7" },
                { tag: "colorOff", name: "colorOff", value: "#22486f" },
                { tag: "primary", name: "primary", value: "#20273c" },
                { tag: "focusOutlineColor", name: "focusOutlineColor", value: "#327fdf" },
                { tag: "disabledTextColor", name: "disabledTextColor", value: "#FF888888" },
                { tag: "textWrongColor", name: "textWrongColor", value: "red" },
                { tag: "textNormalColor", name: "textNormalColor", value: "black" },
                { tag: "textLabelColor", name: "textLabelColor", value: "#666666" },
                { tag: "textInfoColor", name: "textInfoColor", value: "black" },
                { tag: "bgWrong, alpha first", name: "bgWrong", value: Qt.rgba(1, 0, 0, 0x44 / 255) },
                { tag: "bgDimColorDark, alpha first", name: "bgDimColorDark", value: Qt.rgba(0, 0, 0, 0x80 / 255) },
                { tag: "scrollBarBackground, nearly transparent", name: "scrollBarBackground",
                  value: Qt.rgba(0, 0, 0, 0x0c / 255) },
                { tag: "r_sectionBGColor, nearly transparent", name: "r_sectionBGColor",
                  value: Qt.rgba(1, 1, 1, 0x11 / 255) },
                { tag: "tableHeaderTextColor, three digits", name: "tableHeaderTextColor", value: "#888888" },
                { tag: "tooltipBackgroundColor", name: "tooltipBackgroundColor", value: "#c5e3fa" },
                { tag: "tooltipBorderColor", name: "tooltipBorderColor", value: "#2fa0f7" },
                { tag: "tfBorderColorEnabled", name: "tfBorderColorEnabled", value: "gold" },
                { tag: "tfColorActive", name: "tfColorActive", value: "#ebfafe" },
                { tag: "scLineColor", name: "scLineColor", value: "#d1d7dd" },
                { tag: "textTitle2ColorDefault", name: "textTitle2ColorDefault", value: "black" },
                { tag: "textTitle2Color differs from its default", name: "textTitle2Color", value: "#dddddd" },
                { tag: "carColor", name: "carColor", value: "#B10000" },
                { tag: "fmdColor", name: "fmdColor", value: "#004E82" }
            ]
        }

        function test_defaults(row) {
            const style = createTemporaryObject(styleComponent, window)
            compareColor(style[row.name], row.value, row.name)
        }

        function test_numbersAndTexts_data() {
            return [
                { tag: "textNormalSize", name: "textNormalSize", value: 15 },
                { tag: "textLabelSize", name: "textLabelSize", value: 13 },
                { tag: "textInfoSize", name: "textInfoSize", value: 12 },
                { tag: "textSliderSize", name: "textSliderSize", value: 13 },
                { tag: "textNormalFontFamily", name: "textNormalFontFamily", value: "Arial" },
                { tag: "textTitle1FontFamily", name: "textTitle1FontFamily", value: "Arial" },
                { tag: "tooltipBorderWidth", name: "tooltipBorderWidth", value: 2 },
                { tag: "tooltipRadius", name: "tooltipRadius", value: 5 },
                { tag: "tooltipDelay", name: "tooltipDelay", value: 500 },
                { tag: "tooltipTimeout", name: "tooltipTimeout", value: 5000 },
                { tag: "topBarButtonDim", name: "topBarButtonDim", value: 28 },
                { tag: "archiveTopButtonDim", name: "archiveTopButtonDim", value: 32 },
                { tag: "scBottomHeight", name: "scBottomHeight", value: 60 },
                { tag: "fadeIn", name: "fadeIn", value: 200 },
                { tag: "scTopLine", name: "scTopLine", value: true },
                { tag: "tableHeaderBold", name: "tableHeaderBold", value: true },
                { tag: "tableAlternateRows", name: "tableAlternateRows", value: false },
                { tag: "sheetLeftMargin is negative", name: "sheetLeftMargin", value: -10 },
                { tag: "sheetLeftMarginNew is positive", name: "sheetLeftMarginNew", value: 10 },
                { tag: "popupExitZoomAniTime is a zoom factor", name: "popupExitZoomAniTime", value: 0.7 },
                { tag: "popupEnterOpacityAniTime", name: "popupEnterOpacityAniTime", value: 0 },
                { tag: "popupEnterAniZoom", name: "popupEnterAniZoom", value: 0.7 },
                { tag: "spInitialZoom", name: "spInitialZoom", value: 0.85 },
                { tag: "spcHeight", name: "spcHeight", value: 78 },
                { tag: "editClosePolicy", name: "editClosePolicy", value: 0 },
                { tag: "protocolFlagStyle", name: "protocolFlagStyle", value: 1 },
                { tag: "tagSystemFlagStyle", name: "tagSystemFlagStyle", value: 2 },
                { tag: "tagCustomFlagStyle", name: "tagCustomFlagStyle", value: 3 }
            ]
        }

        function test_numbersAndTexts(row) {
            const style = createTemporaryObject(styleComponent, window)
            compare(style[row.name], row.value, row.name)
        }

        // The message dialog's codes are those of Qt's message box, Add new taking Ignore's flag.
        function test_dialogCodes_data() {
            return [
                { tag: "iconNoIcon", name: "iconNoIcon", value: 0 },
                { tag: "iconInformation", name: "iconInformation", value: 1 },
                { tag: "iconWarning", name: "iconWarning", value: 2 },
                { tag: "iconCritical", name: "iconCritical", value: 3 },
                { tag: "iconQuestion", name: "iconQuestion", value: 4 },
                { tag: "buttonSave", name: "buttonSave", value: 0x800 },
                { tag: "buttonYes", name: "buttonYes", value: 0x4000 },
                { tag: "buttonNo", name: "buttonNo", value: 0x10000 },
                { tag: "buttonAddNew", name: "buttonAddNew", value: 0x100000 },
                { tag: "buttonDiscard", name: "buttonDiscard", value: 0x800000 }
            ]
        }

        function test_dialogCodes(row) {
            const style = createTemporaryObject(styleComponent, window)
            compare(style[row.name], row.value)
        }

        function test_buttonFlagsCombine() {
            const style = createTemporaryObject(styleComponent, window)
            const flags = style.buttonYes | style.buttonNo | style.buttonDiscard
            verify(flags & style.buttonNo)
            verify(!(flags & style.buttonSave))
            compare(flags, 0x814000)
        }

        // Each computed property follows its source when the source changes at run time.
        function test_computedFollowSource_data() {
            return [
                { tag: "colorOn -> menuItemColorOn", source: "colorOn", value: "#112233",
                  targets: ["menuItemColorOn", "editBorder", "spcTitleColor", "r_titleColor"] },
                { tag: "colorOff -> menuItemColorOff", source: "colorOff", value: "#445566",
                  targets: ["menuItemColorOff", "r_titleBorderColor"] },
                { tag: "primary -> spc colours", source: "primary", value: "#336699",
                  targets: ["spcHeaderColor", "spcContentColor"] },
                { tag: "table_RowColorSelected", source: "table_RowColorSelected", value: "#00ff00",
                  targets: ["table_RowExpandedColor"] },
                { tag: "textStackColorDefault", source: "textStackColorDefault", value: "#010203",
                  targets: ["textStackColor"] },
                { tag: "textBigColorDefault", source: "textBigColorDefault", value: "#010203",
                  targets: ["textBigColor"] },
                { tag: "textPanelTitleColorDefault", source: "textPanelTitleColorDefault", value: "#010203",
                  targets: ["textPanelTitleColor"] },
                { tag: "textPanelSectionColorDefault", source: "textPanelSectionColorDefault", value: "#010203",
                  targets: ["textPanelSectionColor"] },
                { tag: "textNormalColor -> combo box", source: "textNormalColor", value: "#0a0b0c",
                  targets: ["textComboBox1ColorDefault", "textComboBox1Color"] }
            ]
        }

        function test_computedFollowSource(row) {
            const style = createTemporaryObject(styleComponent, window)
            style[row.source] = row.value
            for (const target of row.targets)
                compareColor(style[target], row.value, target)
        }

        function test_computedNumbersFollowSource_data() {
            return [
                { tag: "table_TextPixelSize", source: "table_TextPixelSize", value: 21,
                  target: "table_TextPixelSizeSelected", expected: 21 },
                { tag: "textNormalSize -> combo box", source: "textNormalSize", value: 19,
                  target: "textComboBox1Size", expected: 19 },
                { tag: "textNormalFontFamily -> combo box", source: "textNormalFontFamily", value: "Courier",
                  target: "textComboBox1FontFamily", expected: "Courier" },
                { tag: "spcHeaderHeight -> spcHeight", source: "spcHeaderHeight", value: 30,
                  target: "spcHeight", expected: 90 },
                { tag: "spcContentHeight -> spcHeight", source: "spcContentHeight", value: 10,
                  target: "spcHeight", expected: 28 }
            ]
        }

        function test_computedNumbersFollowSource(row) {
            const style = createTemporaryObject(styleComponent, window)
            style[row.source] = row.value
            compare(style[row.target], row.expected)
        }

        function test_colorHoverOnIsColorOnAtAlphaFifth() {
            const style = createTemporaryObject(styleComponent, window)
            compareColor(style.colorHoverOn, Qt.rgba(0x2f / 255, 0xa0 / 255, 0xf7 / 255, 0.2))
            style.colorOn = "#ff8000"
            compareColor(style.colorHoverOn, Qt.rgba(1, 0x80 / 255, 0, 0.2))
        }

        // Darkened by 1.1: the HSV value divided by 1.1, hue and saturation kept.
        function test_hoveredSetupColoursArePrimaryDarkened() {
            const style = createTemporaryObject(styleComponent, window)
            style.primary = "#c86432"
            for (const name of ["spcHeaderColorHovered", "spcContentColorHovered"]) {
                const c = style[name]
                compare(Math.round(c.hsvValue * 255), Math.round(0xc8 / 1.1), name + " value")
                compare(c.hsvHue.toFixed(2), Qt.color("#c86432").hsvHue.toFixed(2), name + " hue")
            }
        }

        // Nothing reads the style but through the main window's scope: a change reaches every binding.
        function test_changeReachesReaders() {
            const reader = createTemporaryObject(readerComponent, window)
            ovtGS.colorOn = "#123456"
            compareColor(reader.color, "#123456")
        }

        Component {
            id: readerComponent
            Rectangle { color: ovtGS.menuItemColorOn }
        }
    }
}
