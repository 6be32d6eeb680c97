import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The dashboard's picture button and plug-in tile, alone in the harness's window: their looks under
// the mouse, pressed and disabled, the labels, the click that counts, the keys and the focus outline.
TestMainWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: holderComponent
        Item {
            property int received: 0
            width: 800
            height: 500
            Keys.onPressed: ++received
        }
    }

    OVTTestCase {
        name: "DashButtons"

        function make(file, properties) {
            const component = Qt.createComponent("qrc:/qml/" + file)
            compare(component.status, Component.Ready, component.errorString())
            const item = createTemporaryObject(component, properties && properties.parent ? properties.parent : window,
                                               properties)
            verify(item)
            return item
        }

        function button(properties) {
            return make("DashButton.qml", Object.assign({ x: 200, y: 150 }, properties || {}))
        }

        function tile(properties) {
            return make("DashAppIcon.qml", Object.assign({ x: 200, y: 150, img_source: "image://plugins/7" },
                                                         properties || {}))
        }

        function clicks(item) {
            return createTemporaryObject(spyComponent, window, { target: item, signalName: "clicked" })
        }

        function picture(item) {
            return findChild(item, "picture")
        }

        function label(item) {
            return findChild(item, "label")
        }

        function test_buttonDefaults() {
            const b = button()
            compare([b.width, b.height, b.radius], [100, 100, 4])
            compare(b.bt_label, "default button")
            compare(b.img_source, "qrc:/OVT_Common/images/default_button.png")
            compare(b.imageScale, 0.7)
            compare(label(b).text, "default button")
            compare([label(b).font.family, label(b).font.pixelSize], ["Arial", 18])
            compare(label(b).y, b.height + 4)
        }

        // At rest, under the mouse, pressed inside, dragged out: frame, picture, fill and label.
        function test_buttonLooks() {
            const b = button()
            const spy = clicks(b)
            compare(b.border.width, 1)
            compareColor(b.border.color, "#888888")
            compareColor(b.bl, "#888888")
            compareColor(b.color, "transparent")
            compare(picture(b).width, 70)
            compare(label(b).opacity, 0)
            mouseMove(b, 50, 50)
            verify(b.hovered)
            compareColor(b.border.color, "#999999")
            compareColor(b.bl, "#999999")
            compare(label(b).opacity, 1)
            compareColor(label(b).color, "#888888")
            mousePress(b, 50, 50)
            compareColor(b.color, "#20000000")
            compare(picture(b).width, 63)
            mouseMove(b, 150, 50)
            compareColor(b.color, "transparent")
            compare(picture(b).width, 70)
            mouseRelease(b, 150, 50)
            compare(spy.count, 0)
            mouseClick(b, 50, 50)
            compare(spy.count, 1)
        }

        // The picture shows in the button's colour with the renderer the tests draw with (the software
        // one, where a shader effect draws nothing): the default picture's dot at the centre.
        function test_pictureShowsInItsColour() {
            const b = button()
            tryVerify(() => Qt.colorEqual(grabImage(b).pixel(50, 50), "#888888"), 5000, "the picture at rest")
            mouseMove(b, 50, 50)
            tryVerify(() => Qt.colorEqual(grabImage(b).pixel(50, 50), "#999999"), 5000, "the picture hovered")
            const off = button({ x: 400, enabled: false })
            tryVerify(() => Qt.colorEqual(grabImage(off).pixel(50, 50), "gray"), 5000, "the picture disabled")
        }

        function test_disabledButton() {
            const b = button({ enabled: false })
            compareColor(b.bc, "gray")
            compareColor(b.bl, "gray")
            compareColor(b.tc, "red")
            const spy = clicks(b)
            mouseClick(b, 50, 50)
            compare(spy.count, 0)
        }

        // The 50 px test buttons' labels reach beyond both sides, centred on the button.
        function test_wideLabelStaysCentred() {
            const b = button({ width: 50, height: 50, bt_label: "TEST VIDEO UTILITES" })
            verify(label(b).width > 50)
            fuzzyCompare(label(b).x + label(b).width / 2, 25, 0.5)
            compare(picture(b).width, 35)
        }

        // A click leaves the keyboard mode before it is reported.
        function test_clickLeavesTheKeyboardMode_data() {
            return [ { tag: "button", file: "DashButton.qml", at: 50 }, { tag: "tile", file: "DashAppIcon.qml", at: 62 } ]
        }

        function test_clickLeavesTheKeyboardMode(row) {
            const item = make(row.file, { x: 200, y: 150 })
            let activeAtClick = null
            item.clicked.connect(() => { activeAtClick = keyboardActive })
            enableKeyboardNavigation = true
            keyboardActive = true
            mouseClick(item, row.at, row.at)
            compare(activeAtClick, false)
            verify(!keyboardActive)
        }

        function test_keys_data() {
            const rows = []
            for (const file of ["DashButton.qml", "DashAppIcon.qml"]) {
                for (const key of [Qt.Key_Space, Qt.Key_Enter, Qt.Key_Return])
                    rows.push({ tag: file + " " + key + " with navigation", file: file, key: key, navigation: true,
                                accessibility: false, clicked: 1 })
                rows.push({ tag: file + " with accessibility", file: file, key: Qt.Key_Space, navigation: false,
                            accessibility: true, clicked: 1 })
                rows.push({ tag: file + " with neither", file: file, key: Qt.Key_Space, navigation: false,
                            accessibility: false, clicked: 0 })
            }
            return rows
        }

        function test_keys(row) {
            const item = make(row.file, { x: 200, y: 150 })
            const spy = clicks(item)
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            item.forceActiveFocus()
            keyClick(row.key)
            compare(spy.count, row.clicked)
            compare(keyboardActive, row.clicked === 1)
        }

        // Tab and Backtab move between the groups and start the keyboard mode; the window then starts over
        // at the first group.
        function test_tabMovesBetweenGroups_data() {
            return [ { tag: "button", file: "DashButton.qml" }, { tag: "tile", file: "DashAppIcon.qml" } ]
        }

        function test_tabMovesBetweenGroups(row) {
            const first = make(row.file, { x: 100, y: 150 })
            const second = make(row.file, { x: 300, y: 150 })
            const third = make(row.file, { x: 500, y: 150 })
            enableKeyboardNavigation = true
            focusManager.groups = [first, second, third]
            focusManager.focusGroup(1)
            keyClick(Qt.Key_Tab)
            verify(keyboardActive)
            verify(first.activeFocus, "the window started over")
            keyClick(Qt.Key_Tab)
            verify(second.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(first.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(third.activeFocus)
        }

        // Without navigation the keys are not taken: they go on to the holder.
        function test_keysTravelOnWithoutNavigation_data() {
            return [ { tag: "button", file: "DashButton.qml" }, { tag: "tile", file: "DashAppIcon.qml" } ]
        }

        function test_keysTravelOnWithoutNavigation(row) {
            const holder = createTemporaryObject(holderComponent, window)
            const item = make(row.file, { parent: holder, x: 200, y: 150 })
            const spy = clicks(item)
            item.forceActiveFocus()
            for (const key of [Qt.Key_Tab, Qt.Key_Backtab, Qt.Key_Space, Qt.Key_Return])
                keyClick(key)
            compare(holder.received, 4)
            compare(spy.count, 0)
            verify(!keyboardActive)
        }

        // The outline: keyboard navigation on, accessibility off, keyboard mode and the focus.
        function test_outline_data() {
            return [
                { tag: "navigation", navigation: true, accessibility: false, active: true, outline: true, label: 1 },
                { tag: "accessibility too", navigation: true, accessibility: true, active: true, outline: false, label: 1 },
                { tag: "accessibility", navigation: false, accessibility: true, active: true, outline: false, label: 1 },
                { tag: "mouse mode", navigation: true, accessibility: false, active: false, outline: false, label: 0 }
            ]
        }

        function test_outline(row) {
            const b = button()
            const t = tile({ x: 400 })
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            keyboardActive = row.active
            for (const item of [b, t]) {
                item.forceActiveFocus()
                compare(item.border.width, row.outline ? 3 : (item === b ? 1 : 0), item.objectName)
                if (row.outline)
                    compareColor(item.border.color, ovtGS.focusOutlineColor)
                tryCompare(label(item), "opacity", row.label)
            }
        }

        function test_tileDefaults() {
            const t = tile()
            compare([t.width, t.height, t.radius, t.iconDim, t.iconDimZoom], [125, 125, 6, 120, 125])
            compareColor(t.color, "transparent")
            compare(t.border.width, 0)
            compare(t.app_name, "app name")
            compare([picture(t).width, picture(t).height], [120, 120])
            compare(label(t).y, 125 + 10)
            compare([label(t).font.family, label(t).font.pixelSize], ["Arial", 20])
            compareColor(label(t).color, "#222222")
            compare(findChild(t, "mouseArea").width, 120)
        }

        // Under the mouse the picture grows in 50 ms and the name fades in in 100 ms; held down it
        // returns to its size; the pointer gone, both go back.
        function test_tileUnderTheMouse() {
            const t = tile({ app_name: "FMD" })
            testClock.take()
            mouseMove(t, 62, 62)
            verify(t.hovered)
            testClock.advance(16)
            verify(picture(t).width > 120 && picture(t).width < 125)
            testClock.advance(48)
            compare(picture(t).width, 125)
            compare(findChild(t, "mouseArea").width, 125)
            verify(label(t).opacity < 1)
            testClock.advance(48)
            compare(label(t).opacity, 1)
            mousePress(t, 62, 62)
            testClock.advance(64)
            compare(picture(t).width, 120)
            mouseRelease(t, 62, 62)
            testClock.advance(64)
            compare(picture(t).width, 125)
            mouseMove(t, 300, 62)
            testClock.advance(112)
            compare(picture(t).width, 120)
            compare(label(t).opacity, 0)
        }

        // In keyboard mode hovering neither grows the picture nor shows the name.
        function test_tileInKeyboardMode() {
            const t = tile()
            const other = tile({ x: 500 })
            enableKeyboardNavigation = true
            keyboardActive = true
            other.forceActiveFocus()
            testClock.take()
            mouseMove(t, 62, 62)
            verify(t.hovered)
            testClock.advance(120)
            compare(picture(t).width, 120)
            compare(label(t).opacity, 0)
            compare(findChild(t, "mouseArea").width, 120)
        }

        // The clickable area is 120 px at rest, centred: a click 1 px inside the tile does not count.
        function test_tileClickableArea() {
            const t = tile()
            const spy = clicks(t)
            mouseClick(t, 1, 62)
            compare(spy.count, 0)
            mouseClick(t, 4, 62)
            compare(spy.count, 1)
        }
    }
}
