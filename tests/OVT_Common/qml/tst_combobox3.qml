import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: boxComponent
        ComboBox3 {
            x: 100
            y: 100
            width: 200
            height: 30
            model: ["alpha", "beta", "gamma"]
        }
    }

    Component {
        id: listModelComponent
        ListModel {
            ListElement { name: "Anna"; code: "A1" }
            ListElement { name: "Bert"; code: "B2" }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ComboBox3"

        function make(props) {
            return createTemporaryObject(boxComponent, window, props || {})
        }

        function fieldText(box) {
            return findChild(box, "fieldText")
        }

        function openList(box) {
            mouseClick(box)
            verify(box.popup.visible)
            // The list makes its rows when it is next laid out.
            tryVerify(() => findChild(box.popup.contentItem, "entry" + (box.count - 1)))
        }

        function entry(box, i) {
            return findChild(box.popup.contentItem, "entry" + i)
        }

        // The field shows each new non-empty current text, and keeps the last one otherwise.
        function test_fieldKeepsTheLastNonEmptyText() {
            const box = make({ model: ["alpha", "", "gamma"] })
            const changes = createTemporaryObject(spyComponent, window, { target: box, signalName: "contentTextChanged" })
            compare(fieldText(box).text, "alpha")
            box.currentIndex = 2
            compare(fieldText(box).text, "gamma")
            box.currentIndex = 1
            compare(box.currentText, "")
            compare(fieldText(box).text, "gamma")
            compare(changes.count, 1)
        }

        function test_singleEmptyEntryStartsEmpty() {
            const box = make({ model: [""], editable: true })
            compare(fieldText(box).text, "")
        }

        function test_typingReportsEveryChange() {
            const box = make({ model: [""], editable: true })
            const changes = createTemporaryObject(spyComponent, window, { target: box, signalName: "contentTextChanged" })
            mouseClick(fieldText(box))
            verify(fieldText(box).activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Backspace)
            compare(fieldText(box).text, "a")
            compare(box.editText, "a")
            compare(changes.count, 3)
        }

        // Enter and Return in the typed text of an editable box accept it and open no list.
        function test_editableAcceptsWithoutOpening_data() {
            return [
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter }
            ]
        }

        function test_editableAcceptsWithoutOpening(row) {
            const box = make({ model: [""], editable: true })
            const accepted = createTemporaryObject(spyComponent, window, { target: box, signalName: "accepted" })
            mouseClick(fieldText(box))
            keyClick(Qt.Key_A)
            keyClick(row.key)
            compare(accepted.count, 1)
            compare(box.editText, "a")
            verify(!box.popup.visible)
        }

        // Space in the typed text of an editable box is a character, not the list.
        function test_editableTypesSpace() {
            const box = make({ model: [""], editable: true })
            mouseClick(fieldText(box))
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_B)
            compare(box.editText, "a b")
            verify(!box.popup.visible)
        }

        // The focus manager hands the focus to the box itself; typing and Return still reach the text.
        function test_focusOnEditableBoxReachesTheText() {
            const box = make({ model: [""], editable: true })
            const accepted = createTemporaryObject(spyComponent, window, { target: box, signalName: "accepted" })
            box.forceActiveFocus()
            verify(fieldText(box).activeFocus)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Return)
            compare(fieldText(box).text, "b")
            compare(accepted.count, 1)
            verify(!box.popup.visible)
        }

        // A box that is not editable still opens its list on Return.
        function test_returnOpensAListThatIsNotEditable() {
            const box = make()
            box.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(box.popup.visible)
        }

        function test_textFieldSettings_data() {
            return [
                { tag: "not editable", editable: false, enabled: true, field: false, opacity: 1 },
                { tag: "editable", editable: true, enabled: true, field: true, opacity: 1 },
                { tag: "disabled", editable: false, enabled: false, field: false, opacity: 0.3 }
            ]
        }

        function test_textFieldSettings(row) {
            const box = make({ editable: row.editable, enabled: row.enabled })
            const field = fieldText(box)
            compare(field.enabled, row.field)
            compare(field.autoScroll, row.editable)
            compare(field.opacity, row.opacity)
            compare([field.leftPadding, field.rightPadding], [12, 1])
            compareColor(field.color, "#eee")
            compareColor(field.selectionColor, "#327fdf")
            compareColor(field.selectedTextColor, "white")
        }

        function test_editingPaddings() {
            const box = make({ editable: true })
            mouseClick(fieldText(box))
            verify(fieldText(box).activeFocus)
            compare([fieldText(box).leftPadding, fieldText(box).rightPadding], [12, 3])
        }

        // The keyboard focus colours the text of a box that is not editable.
        function test_visualFocusColour() {
            const box = make()
            box.forceActiveFocus(Qt.TabFocusReason)
            verify(box.visualFocus)
            compareColor(fieldText(box).color, "#327fdf")
            window.forceActiveFocus()
            box.forceActiveFocus(Qt.MouseFocusReason)
            compareColor(fieldText(box).color, "#eee")
        }

        function test_fieldBorder_data() {
            return [
                { tag: "resting", hover: false, keyboard: false, focus: false, width: 1, color: "off" },
                { tag: "hovered", hover: true, keyboard: false, focus: false, width: 1, color: "on" },
                { tag: "hovered in keyboard mode", hover: true, keyboard: true, focus: false, width: 1, color: "off" },
                { tag: "keyboard focus", hover: false, keyboard: true, focus: true, width: 3, color: "on" }
            ]
        }

        function test_fieldBorder(row) {
            const box = make({ borderColorOn: "orange", borderColorOff: "navy" })
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = row.keyboard
            if (!row.focus)
                window.forceActiveFocus()
            if (row.hover)
                mouseMove(box, 20, 15)
            const field = findChild(box, "field")
            compare(field.radius, 4)
            compare(field.border.width, row.width)
            compareColor(field.border.color, row.color === "on" ? "orange" : "navy")
        }

        function test_triangleColours_data() {
            return [
                { tag: "dark resting", light: false, hover: false, press: false, fill: "#2fa0f7" },
                { tag: "dark hovered", light: false, hover: true, press: false, fill: "white" },
                { tag: "dark pressed", light: false, hover: true, press: true, fill: "#22486f" },
                { tag: "light resting", light: true, hover: false, press: false, fill: "#888888" },
                { tag: "light hovered", light: true, hover: true, press: false, fill: "#666666" },
                { tag: "light pressed", light: true, hover: true, press: true, fill: "#333333" }
            ]
        }

        function test_triangleColours(row) {
            const box = make({ lightMode: row.light })
            const triangle = findChild(box, "triangle")
            compare([triangle.width, triangle.height], [9, 6])
            if (row.hover)
                mouseMove(box, 20, 15)
            if (row.press)
                mousePress(box, 20, 15)
            compareColor(triangle.fill, row.fill)
            if (row.press)
                mouseRelease(box, 20, 15)
        }

        // It points up while the list is open.
        function test_triangleDirection() {
            const box = make()
            const triangle = findChild(box, "triangle")
            compare(triangle.pointsUp, false)
            openList(box)
            compare(triangle.pointsUp, true)
            keyClick(Qt.Key_Escape)
            compare(triangle.pointsUp, false)
        }

        function test_separatorOnlyWhileEditableAndHovered_data() {
            return [
                { tag: "editable, hovered", editable: true, hover: true, shown: true },
                { tag: "editable", editable: true, hover: false, shown: false },
                { tag: "hovered", editable: false, hover: true, shown: false }
            ]
        }

        function test_separatorOnlyWhileEditableAndHovered(row) {
            const box = make({ editable: row.editable })
            if (row.hover)
                mouseMove(box, 190, 15)
            const separator = findChild(box, "separator")
            compare(separator.visible, row.shown)
            compare([separator.width, separator.height], [1, 24])
            compareColor(separator.color, "#bbbbbb")
        }

        function test_tooltip_data() {
            return [
                { tag: "enabled", enabled: true, shown: true },
                { tag: "switched off", enabled: false, shown: false }
            ]
        }

        // The tooltip is made at the first hover and shows then.
        function test_tooltipMadeAtFirstHover() {
            ovtGS.tooltipDelay = 0
            const box = make({ tooltipText: "Length" })
            compare(findChild(box, "tooltip"), null)
            mouseMove(box, 20, 15)
            const tip = findChild(box, "tooltip")
            verify(tip)
            compare(tip.visible, true)
            compare(tip.text, "Length")
            mouseMove(window, 700, 700)
            compare(tip.visible, false)
        }

        function test_tooltip(row) {
            ovtGS.tooltipDelay = 0
            const box = make({ tooltipText: "Length", tooltipEnabled: row.enabled })
            box.tooltipItem()
            const tip = findChild(box, "tooltip")
            compare(tip.text, "Length")
            compare(tip.delay, 0)
            compare(tip.timeout, ovtGS.tooltipTimeout)
            mouseMove(box, 20, 15)
            compare(tip.visible, row.shown)
            mouseMove(window, 700, 700)
            compare(tip.visible, false)
        }

        // The list has no rows while it is hidden.
        function test_noRowsWhileHidden() {
            const box = make()
            const list = box.popup.contentItem
            compare(list.count, 0)
            openList(box)
            compare(list.count, 3)
            keyClick(Qt.Key_Escape)
            compare(list.count, 0)
        }

        function test_listGeometry() {
            const box = make()
            openList(box)
            compare(box.popup.y, 30)
            compare(box.popup.width, 200)
            compareColor(box.popup.background.color, "#22486f")
            compare(box.popup.background.radius, 2)
            tryCompare(box.popup, "height", 3 * 40)
            compare([entry(box, 0).width, entry(box, 0).height], [200, 40])
            const background = findChild(entry(box, 0), "entryBackground")
            compare([background.x, background.y, background.width, background.height], [4, 1, 192, 38])
            compare(background.radius, 2)
            compare(findChild(entry(box, 0), "entryText").leftPadding, 12)
        }

        function test_entryLook() {
            const box = make({ currentIndex: 1, ibg: "#101010" })
            openList(box)
            const plain = entry(box, 0)
            const current = entry(box, 1)
            compareColor(findChild(current, "dot").color, "#2fa0f7")
            compareColor(findChild(plain, "dot").color, "transparent")
            compare([findChild(plain, "dot").x, findChild(plain, "dot").width, findChild(plain, "dot").radius], [5, 8, 4])
            compareColor(findChild(plain, "entryBackground").color, "#101010")
            compareColor(findChild(plain, "entryText").color, "white")
            mouseMove(plain, 50, 20)
            compareColor(findChild(plain, "entryBackground").color, "#2fa0f7")
            compareColor(findChild(plain, "entryText").color, "black")
        }

        function test_entryTexts_data() {
            return [
                { tag: "plain list", model: ["one", "two"], textRole: "", presenter: null, texts: ["one", "two"] },
                { tag: "objects by role", model: [{ length: "10 mm" }, { length: "20 mm" }], textRole: "length",
                  presenter: null, texts: ["10 mm", "20 mm"] },
                { tag: "list model by role", model: "listModel", textRole: "name", presenter: null,
                  texts: ["Anna", "Bert"] },
                { tag: "presenter", model: [10, 20], textRole: "", presenter: (value) => value + " mm",
                  texts: ["10 mm", "20 mm"] }
            ]
        }

        function test_entryTexts(row) {
            const model = row.model === "listModel" ? createTemporaryObject(listModelComponent, window) : row.model
            const box = make({ model: model, textRole: row.textRole, itemPresenter: row.presenter })
            openList(box)
            compare(row.texts.map((text, i) => findChild(entry(box, i), "entryText").text), row.texts)
        }

        // An entry longer than the list is elided inside its row, clear of the row's right edge; a short
        // one is shown whole.
        function test_longEntriesElided() {
            const wide = "Wide entry " + "W".repeat(60)
            const box = make({ model: [wide, "short"] })
            openList(box)
            const elided = findChild(entry(box, 0), "entryText")
            compare(elided.text, wide)
            verify(elided.truncated)
            compare(elided.rightPadding, 8)
            verify(elided.contentWidth <= elided.width - elided.leftPadding - elided.rightPadding + 0.5)
            verify(!findChild(entry(box, 1), "entryText").truncated)
        }
    }
}
