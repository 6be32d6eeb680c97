import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: boxComponent
        ExtendedComboBox {
            x: 100
            y: 100
            width: 200
            height: 40
            label: "Patient:"
            model: ["alpha", "beta", "gamma"]
        }
    }

    Component {
        id: bareComponent
        ExtendedComboBox {
            x: 100
            y: 100
        }
    }

    Component {
        id: patientsComponent
        ListModel {
            ListElement { first_name: "Anna"; last_name: "Berg"; id_ovt: "P1" }
            ListElement { first_name: "Carl"; last_name: "Dahl"; id_ovt: "P2" }
        }
    }

    Component {
        id: buttonComponent
        ButtonSet02 {
            x: 600
            y: 100
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ExtendedComboBox"

        function make(props) {
            return createTemporaryObject(boxComponent, window, props || {})
        }

        function part(box, name) {
            return findChild(box, name)
        }

        function popupPart(box, name) {
            return findChild(box.popup.contentItem, name)
        }

        function entry(box, i) {
            return popupPart(box, "entry" + i)
        }

        function searchText(box) {
            return findChild(popupPart(box, "search"), "textField")
        }

        // Opened by mouse; the list makes its rows when it is next laid out.
        function openList(box) {
            mouseClick(box, 150, 20)
            verify(box.popup.visible)
            tryVerify(() => box.count === 0 || entry(box, Math.min(box.count, 3) - 1))
        }

        // The box as the current focus group in keyboard mode, with the focus on it.
        function navigate(box) {
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = true
            verify(box.activeFocus)
            verify(box.comboboxFocus)
        }

        function test_fieldShowsTheLabelOnly() {
            const box = make({ currentIndex: 2 })
            const text = part(box, "fieldText")
            compare(text.text, "Patient:")
            compare(box.Accessible.name, "Patient:")
            compare(box.displayText, "gamma")
            const changes = createTemporaryObject(spyComponent, window, { target: box, signalName: "contentTextChanged" })
            box.label = "Tag:"
            compare(text.text, "Tag:")
            compare(changes.count, 1)
            box.label = Qt.binding(() => box.displayText)
            compare(text.text, "gamma")
        }

        function test_defaultLabel() {
            const box = createTemporaryObject(bareComponent, window)
            compare(part(box, "fieldText").text, "empty")
        }

        function test_icon_data() {
            return [
                { tag: "shown", visible: true, padding: 40 },
                { tag: "hidden", visible: false, padding: 12 }
            ]
        }

        function test_icon(row) {
            const box = make({ iconVisible: row.visible, imageSource: "qrc:/OVT_Common/images/zoom.png" })
            const icon = part(box, "icon")
            compare(icon.visible, row.visible)
            compare([icon.x, icon.y, icon.width, icon.height], [5, 5, 30, 30])
            compare(icon.imageSource, "qrc:/OVT_Common/images/zoom.png")
            compare(icon.borderOn, false)
            compare(icon.tooltipEnabled, false)
            const text = part(box, "fieldText")
            compare([text.leftPadding, text.rightPadding, text.topPadding, text.bottomPadding], [row.padding, 1, 6, 6])
        }

        function test_defaultIcon() {
            compare(part(make(), "icon").imageSource, "qrc:/OVT_Common/images/settings-64.png")
        }

        // The icon's colour by hover and popup state; a press on the icon opens the list.
        function test_iconColour() {
            const box = make()
            const icon = part(box, "icon")
            compareColor(icon.backLight, "#bbb")
            mouseMove(box, 150, 20)
            compareColor(icon.backLight, "#777")
            mouseClick(icon)
            verify(box.popup.visible)
            compareColor(icon.backLight, "white")
        }

        function test_openLook() {
            const box = make({ textColor: "navy" })
            const text = part(box, "fieldText")
            compareColor(part(box, "field").color, "#eeeeee")
            compareColor(text.color, "navy")
            compare(part(box, "openShade").visible, false)
            openList(box)
            const shade = part(box, "openShade")
            compare(shade.visible, true)
            compare([shade.x, shade.y, shade.width, shade.height], [2, 2, 196, 36])
            compareColor(shade.color, "#666666")
            compareColor(text.color, "white")
        }

        // The outline is the field's while the list is closed and the frame's while it is open.
        function test_outline_data() {
            return [
                { tag: "current group, closed", keyboard: true, current: true, open: false, field: 3, frame: 1 },
                { tag: "current group, open", keyboard: true, current: true, open: true, field: 0, frame: 3 },
                { tag: "not the current group", keyboard: true, current: false, open: false, field: 0, frame: 1 },
                { tag: "not the current group, open", keyboard: true, current: false, open: true, field: 0, frame: 1 },
                { tag: "mouse mode", keyboard: false, current: true, open: true, field: 0, frame: 1 }
            ]
        }

        function test_outline(row) {
            const box = make()
            const other = createTemporaryObject(buttonComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = row.current ? [box, other] : [other, box]
            keyboardActive = row.keyboard
            focusManager.currentIndex = 0
            compare(box.comboboxFocus, row.current)
            if (row.open)
                box.popup.open()
            compare(part(box, "field").border.width, row.field)
            compareColor(part(box, "field").border.color, ovtGS.focusOutlineColor)
            const frame = popupPart(box, "frame")
            compare(frame.border.width, row.frame)
            compareColor(frame.border.color, ovtGS.focusOutlineColor)
        }

        // The popup lies over the field, as wide as the box; the list fills what is left.
        function test_popupLayout_data() {
            return [
                { tag: "plain", search: false, shift: 0 },
                { tag: "with search", search: true, shift: 0 },
                { tag: "with header room", search: true, shift: 40 }
            ]
        }

        function test_popupLayout(row) {
            const box = make({ searchAreaVisible: row.search, popupVerticalShift: row.shift })
            openList(box)
            compare(box.popup.y, 0)
            compare(box.popup.width, 200)
            compare(box.popup.modal, true)
            const strips = 40 + row.shift + (row.search ? 40 : 0)
            tryCompare(box.popup, "height", strips + 3 * 40 + 2)
            compare(popupPart(box, "topStrip").height, 40 + row.shift)
            compare(popupPart(box, "searchStrip").visible, row.search)
            const listArea = popupPart(box, "listArea")
            const inFrame = listArea.mapToItem(popupPart(box, "frame"), 0, 0)
            compare([inFrame.x, inFrame.y, listArea.width], [1, strips, 198])
            compareColor(listArea.color, "white")
            compare([entry(box, 0).width, entry(box, 0).height], [196, 40])
            compare(popupPart(box, "scrollBar").policy, ScrollBar.AlwaysOff)
        }

        function test_searchStrip() {
            const box = make({ searchAreaVisible: true })
            openList(box)
            const strip = popupPart(box, "searchStrip")
            compare(strip.height, 40)
            compareColor(strip.color, "#e9e9e9")
            const search = popupPart(box, "search")
            compare([search.x, search.y, search.width, search.height], [10, 5, 178, 30])
        }

        // A long list is cut at the room below the box's top edge, which gets a scroll bar.
        function test_heightClamp() {
            const many = []
            for (let i = 0; i < 30; ++i)
                many.push("entry " + i)
            const box = make({ y: 600, model: many })
            compare(box.position, Qt.point(100, 600))
            compare(box.popupHeightAvailable, window.height - 600)
            openList(box)
            tryCompare(box.popup, "height", window.height - 600)
            const bar = popupPart(box, "scrollBar")
            compare(bar.policy, ScrollBar.AlwaysOn)
            compare(bar.visible, true)
            const area = popupPart(box, "listArea")
            compare([bar.x + bar.width, bar.y, bar.height, bar.width], [area.width - 3, 5, area.height - 10, 3])
            compareColor(bar.contentItem.color, "#666666")
            compare(bar.contentItem.radius, 1.5)
        }

        function test_holderSetsTheRoom() {
            const box = make({ popupHeightAvailable: 100 })
            openList(box)
            tryCompare(box.popup, "height", 100)
        }

        // Taken once, when the box is completed.
        function test_positionIsTakenOnce() {
            const box = make()
            box.y = 300
            compare(box.position, Qt.point(100, 100))
            compare(box.popupHeightAvailable, window.height - 100)
        }

        function test_emptyPopupForHoldersWithTheirOwn() {
            const box = make()
            box.popup.implicitHeight = 0
            mouseClick(box, 150, 20)
            verify(box.popup.visible)
            compare(box.popup.height, 0)
            verify(box.popup.clip)
        }

        function test_clickOnTheTopStripCloses() {
            const box = make()
            const activated = createTemporaryObject(spyComponent, window, { target: box, signalName: "activated" })
            openList(box)
            mouseClick(popupPart(box, "topStrip"))
            compare(box.popup.visible, false)
            compare(activated.count, 0)
        }

        function test_noRowsWhileHidden() {
            const box = make()
            const list = popupPart(box, "list")
            compare(list.count, 0)
            openList(box)
            compare(list.count, 3)
            box.popup.close()
            compare(list.count, 0)
        }

        function test_upOnTheFirstRow_data() {
            return [
                { tag: "header and search", header: true, search: true, signals: 1, focus: "search" },
                { tag: "header only", header: true, search: false, signals: 1, focus: "box" },
                { tag: "search only", header: false, search: true, signals: 0, focus: "search" },
                { tag: "neither", header: false, search: false, signals: 0, focus: "box" }
            ]
        }

        // To the holder's header, then to the search field; the box stays the current group.
        function test_upOnTheFirstRow(row) {
            const box = make({ hasCustomHeaderDelegate: row.header, searchAreaVisible: row.search })
            const header = createTemporaryObject(spyComponent, window, { target: box, signalName: "focusHeaderComponent" })
            let focusAtSignal = null
            box.focusHeaderComponent.connect(() => focusAtSignal = box.activeFocus)
            navigate(box)
            keyClick(Qt.Key_Space)
            verify(box.popup.visible)
            box.forceActiveFocus()
            compare(box.highlightedIndex, 0)
            keyClick(Qt.Key_Up)
            compare(header.count, row.signals)
            if (row.signals)
                compare(focusAtSignal, true, "the header is told before the search field takes the focus")
            verify(row.focus === "search" ? searchText(box).activeFocus : box.activeFocus)
            compare(box.popup.visible, true)
            compare(box.highlightedIndex, 0)
            compare(focusManager.currentIndex, 0)
        }

        function test_openingPutsTheFocusInTheSearchField() {
            const box = make({ searchAreaVisible: true })
            navigate(box)
            keyClick(Qt.Key_Space)
            verify(box.popup.visible)
            verify(searchText(box).activeFocus)
            compare(box.headerFocused, true)
            compareColor(popupPart(box, "highlight").color, "transparent")
            keyClick(Qt.Key_B)
            compare(box.textToFilter, "b")
            compare(box.popup.visible, true)
            keyClick(Qt.Key_Down)
            verify(box.activeFocus)
            compare(box.headerFocused, false)
            compareColor(popupPart(box, "highlight").color, ovtGS.colorHoverOn)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(box.currentIndex, 1)
            compare(box.popup.visible, false)
        }

        // The filter text is the holder's to read and reset.
        function test_textToFilter() {
            const box = make({ searchAreaVisible: true })
            box.textToFilter = "smi"
            openList(box)
            compare(searchText(box).text, "smi")
            box.textToFilter = ""
            compare(searchText(box).text, "")
        }

        function test_downInTheSearchFieldWithNavigationOff() {
            const box = make({ searchAreaVisible: true })
            keyClick(Qt.Key_A)
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(searchText(box).activeFocus)
            keyClick(Qt.Key_Down)
            verify(searchText(box).activeFocus)
        }

        function test_holderBindsTheHeaderFocus() {
            const box = make({ headerFocused: true })
            openList(box)
            compareColor(popupPart(box, "highlight").color, "transparent")
            compare(popupPart(box, "highlight").radius, 4)
        }

        function test_entryTexts_data() {
            return [
                { tag: "plain list", model: ["one", "two"], textRole: "", presenter: null, texts: ["one", "two"] },
                { tag: "objects by role", model: [{ name: "one" }, { name: "two" }], textRole: "name",
                  presenter: null, texts: ["one", "two"] },
                { tag: "list model by role", model: "patients", textRole: "last_name", presenter: null,
                  texts: ["Berg", "Dahl"] },
                { tag: "presenter", model: [1, 2], textRole: "", presenter: (value) => "#" + value,
                  texts: ["#1", "#2"] }
            ]
        }

        function test_entryTexts(row) {
            const model = row.model === "patients" ? createTemporaryObject(patientsComponent, window) : row.model
            const box = make({ model: model, textRole: row.textRole, itemPresenter: row.presenter })
            openList(box)
            for (let i = 0; i < row.texts.length; ++i) {
                const oneRow = findChild(entry(box, i), "oneRow")
                compare(oneRow.text, row.texts[i])
                compare(oneRow.visible, true)
                compare(oneRow.elide, Text.ElideRight)
                compare(entry(box, i).Accessible.name, row.texts[i])
                compare(findChild(entry(box, i), "twoRows").visible, false)
            }
        }

        function test_twoRows_data() {
            return [
                { tag: "list model", model: "patients" },
                { tag: "objects", model: [{ first_name: "Anna", last_name: "Berg", id_ovt: "P1" },
                                          { first_name: "Carl", last_name: "Dahl", id_ovt: "P2" }] }
            ]
        }

        function test_twoRows(row) {
            const model = row.model === "patients" ? createTemporaryObject(patientsComponent, window) : row.model
            const box = make({ model: model, customLayout: 0, textRole: "last_name" })
            openList(box)
            const item = entry(box, 1)
            compare([item.width, item.height], [196, 50])
            compare(findChild(item, "oneRow").visible, false)
            compare(findChild(item, "twoRows").visible, true)
            const name = findChild(item, "nameRow")
            const id = findChild(item, "idRow")
            compare(name.text, "Carl Dahl")
            compare(name.font.bold, true)
            compare(id.text, "P2")
            compare(id.font.pixelSize, 12)
            compare(item.Accessible.name, "Carl DahlP2")
        }

        function test_indicator_data() {
            return [
                { tag: "arrow", icon: "arrow", width: 11 },
                { tag: "square", icon: "square", width: 8 }
            ]
        }

        function test_indicator(row) {
            const box = make({ indicatorIcon: row.icon })
            const shape = part(box, "shape")
            compare([shape.width, shape.height], [row.width, 8])
            compare(part(box, "indicator").width, 25)
            compareColor(shape.fill, "#aaaaaa")
            compare(shape.pointsUp, false)
            mouseMove(box, 150, 20)
            compareColor(shape.fill, "#666666")
            mousePress(box, 150, 20)
            compareColor(shape.fill, "#333333")
            mouseRelease(box, 150, 20)
            verify(box.popup.visible)
            compare(shape.pointsUp, true)
            compareColor(shape.fill, "white")
            mouseMove(window, 700, 700)
            compareColor(shape.fill, "#bbbbbb")
        }
    }
}
