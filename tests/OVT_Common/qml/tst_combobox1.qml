import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: boxComponent
        ComboBox1 {
            x: 100
            y: 100
            model: ["alpha", "beta", "gamma"]
        }
    }

    // Holds the focus within its own scope while the window's active focus is elsewhere.
    Component {
        id: scopeComponent
        FocusScope {
            property alias box: innerBox
            x: 100
            y: 300
            width: 200
            height: 50
            ComboBox1 {
                id: innerBox
                focus: true
                model: ["alpha"]
            }
        }
    }

    OVTTestCase {
        name: "ComboBox1"

        function make(props) {
            return createTemporaryObject(boxComponent, window, props || {})
        }

        function part(box, name) {
            return findChild(box, name)
        }

        function openList(box) {
            mouseClick(box)
            verify(box.popup.visible)
            // The list makes its rows when it is next laid out.
            tryVerify(() => findChild(box.popup.contentItem, "entry" + (box.count - 1)))
        }

        function test_defaultSize() {
            const box = make()
            compare([box.width, box.height], [60, 24])
        }

        function test_gradient_data() {
            return [
                { tag: "standard", set: "standard", enabled: true, index: 0, from: "#FFacacac", to: "#FF808080" },
                { tag: "medium (default)", set: undefined, enabled: true, index: 1, from: "#FF8eb1d3", to: "#FF5687c3" },
                { tag: "applestyle", set: "applestyle", enabled: true, index: 2, from: "#FF6cb3f6", to: "#FF1f83fa" },
                { tag: "unknown name", set: "fancy", enabled: true, index: 0, from: "#FFacacac", to: "#FF808080" },
                { tag: "disabled", set: "applestyle", enabled: false, index: 2, from: "lightgray", to: "gray" }
            ]
        }

        function test_gradient(row) {
            const props = { enabled: row.enabled }
            if (row.set !== undefined)
                props.modelCombo = row.set
            const box = make(props)
            compare(box.stringToModel(), row.index)
            compareColor(box.fromColor, row.from)
            compareColor(box.toColor, row.to)
            const button = part(box, "gradientButton")
            compareColor(button.gradient.stops[0].color, row.from)
            compareColor(button.gradient.stops[1].color, row.to)
        }

        // Only the right 25 px of the 30-px button show, beside a 20 x 20 arrow loaded at twice its size.
        function test_indicator() {
            const box = make({ width: 120 })
            const indicator = part(box, "indicator")
            compare([indicator.x, indicator.width, indicator.height, indicator.clip], [95, 25, 24, true])
            const button = part(box, "gradientButton")
            compare([button.x, button.width, button.radius, button.border.width], [-5, 30, 4, 1])
            compareColor(button.border.color, "#FF9a9a9a")
            box.darkMode = true
            compareColor(button.border.color, "#bbbbbb")
            const arrow = part(box, "arrow")
            compare([arrow.width, arrow.height, arrow.sourceSize.width, arrow.sourceSize.height], [20, 20, 40, 40])
            compare(arrow.source, "qrc:/OVT_Common/images/combo.png")
            compare(arrow.status, Image.Ready)
        }

        function test_fieldColours_data() {
            return [
                { tag: "light", dark: false, normal: "white", focused: "#eee", disabled: "#FFCCCCCC",
                  border: "darkgray", borderFocus: "steelblue", borderDisabled: "#ccc", text: "black" },
                { tag: "dark", dark: true, normal: "#333333", focused: "#444444", disabled: "#555555",
                  border: "#aaaaaa", borderFocus: "#80c0ff", borderDisabled: "#777777", text: "white" }
            ]
        }

        function test_fieldColours(row) {
            const box = make({ darkMode: row.dark })
            const field = part(box, "field")
            compare(field.radius, 4)
            compare(field.border.width, 1)
            compareColor(field.color, row.normal)
            compareColor(field.border.color, row.border)
            compareColor(part(box, "fieldText").color, row.text)
            box.forceActiveFocus()
            compareColor(field.color, row.focused)
            compareColor(field.border.color, row.borderFocus)
            box.enabled = false
            compareColor(field.color, row.disabled)
            compareColor(field.border.color, row.borderDisabled)
        }

        // The border follows the focus property, the fill the active focus.
        function test_focusWithoutActiveFocus() {
            const scope = createTemporaryObject(scopeComponent, window)
            const field = part(scope.box, "field")
            verify(scope.box.focus)
            verify(!scope.box.activeFocus)
            compareColor(field.border.color, "steelblue")
            compareColor(field.color, "white")
        }

        function test_holderColoursWin() {
            const box = make({ fieldEnabledColor: ovtGS.tfColorEnabled, borderEnabledColor: ovtGS.tfBorderColorEnabled })
            compareColor(part(box, "field").color, ovtGS.tfColorEnabled)
            compareColor(part(box, "field").border.color, ovtGS.tfBorderColorEnabled)
        }

        function test_focusOutline_data() {
            return [
                { tag: "keyboard focus", navigation: true, accessibility: false, keyboard: true, outline: true },
                { tag: "navigation off", navigation: false, accessibility: false, keyboard: true, outline: false },
                { tag: "accessibility on", navigation: true, accessibility: true, keyboard: true, outline: false },
                { tag: "mouse mode", navigation: true, accessibility: false, keyboard: false, outline: false }
            ]
        }

        function test_focusOutline(row) {
            const box = make()
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            focusManager.groups = [box]
            keyboardActive = row.keyboard
            box.forceActiveFocus()
            const field = part(box, "field")
            compare(field.border.width, row.outline ? 3 : 1)
            compareColor(field.border.color, row.outline ? ovtGS.focusOutlineColor : "steelblue")
        }

        function test_fieldText() {
            const box = make({ width: 120, currentIndex: 1 })
            const text = part(box, "fieldText")
            compare(text.text, "beta")
            compare(text.leftPadding, 10)
            compare(text.elide, Text.ElideRight)
            compare(text.verticalAlignment, Text.AlignVCenter)
        }

        function test_entryTexts_data() {
            return [
                { tag: "strings", model: ["one", "two"], textRole: "", texts: ["one", "two"] },
                { tag: "objects with text", model: [{ text: "one", id: 1 }, { text: "two", id: 2 }], textRole: "text",
                  texts: ["one", "two"] },
                { tag: "an object without text", model: [{ text: "one" }, { name: "two" }], textRole: "text",
                  texts: ["one", "[object Object]"] }
            ]
        }

        function test_entryTexts(row) {
            const box = make({ width: 120, model: row.model, textRole: row.textRole })
            openList(box)
            const texts = row.texts.map((text, i) => findChild(findChild(box.popup.contentItem, "entry" + i),
                                                               "entryText").text)
            compare(texts, row.texts)
            compare(part(box, "fieldText").text, row.texts[0])
        }

        // Under the field, as wide as it, as high as all its rows.
        function test_listGeometry() {
            const box = make({ width: 120 })
            openList(box)
            compare(box.popup.y, 24)
            compare(box.popup.width, 120)
            compare([box.popup.leftPadding, box.popup.topPadding], [0, 0])
            tryCompare(box.popup, "height", 3 * 24)
            const entry = findChild(box.popup.contentItem, "entry1")
            compare([entry.width, entry.height], [120, 24])
            compare(findChild(entry, "entryText").leftPadding, 12)
        }

        function test_entryColours_data() {
            return [
                { tag: "light", dark: false, popup: "white", popupBorder: "#cccccc", border: "#cccccc",
                  highlighted: "#dcdcdc", plain: "white", highlightedText: "black", plainText: "black" },
                { tag: "dark", dark: true, popup: "#222222", popupBorder: "#888888", border: "#666666",
                  highlighted: "#336699", plain: "#2b2b2b", highlightedText: "white", plainText: "#dddddd" }
            ]
        }

        function test_entryColours(row) {
            const box = make({ width: 120, darkMode: row.dark })
            openList(box)
            compareColor(box.popup.background.color, row.popup)
            compareColor(box.popup.background.border.color, row.popupBorder)
            compare(box.popup.background.radius, 4)
            const highlighted = findChild(box.popup.contentItem, "entry0")
            const plain = findChild(box.popup.contentItem, "entry1")
            compare(box.highlightedIndex, 0)
            compareColor(findChild(highlighted, "entryBackground").color, row.highlighted)
            compareColor(findChild(plain, "entryBackground").color, row.plain)
            compareColor(findChild(plain, "entryBackground").border.color, row.border)
            compare(findChild(plain, "entryBackground").radius, 2)
            compareColor(findChild(highlighted, "entryText").color, row.highlightedText)
            compareColor(findChild(plain, "entryText").color, row.plainText)
        }
    }
}
