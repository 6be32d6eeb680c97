import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: archiveComponent
        ButtonSet02_archive {
            x: 100
            y: 100
        }
    }

    Component {
        id: addComponent
        AddButton {
            x: 100
            y: 100
        }
    }

    Component {
        id: iconComponent
        AppIcon {
            x: 100
            y: 100
        }
    }

    Component {
        id: pluginComponent
        FakePlugin {
            uuid: "{3f1d2a64-8c5b-4e7a-b0d9-6a2e1c4f7b38}"
        }
    }

    // A holder that counts the keys its control passes on.
    Component {
        id: addHolderComponent
        Item {
            property alias control: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 100
            height: 60
            Keys.onPressed: (event) => { passedKeys++ }
            AddButton { id: inner }
        }
    }

    Component {
        id: iconHolderComponent
        Item {
            property alias control: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 100
            height: 60
            Keys.onPressed: (event) => { passedKeys++ }
            AppIcon { id: inner }
        }
    }

    OVTTestCase {
        name: "ButtonPresets"

        function hover(item) {
            mouseMove(item, item.width / 2, item.height / 2)
        }

        function test_archiveDefaults() {
            const button = createTemporaryObject(archiveComponent, window)
            compare(button.width, 40)
            compare(button.height, 40)
            compare(button.radius, 2)
            compare(button.margin, 5)
            compare(button.darkBackground, false)
            button.width = ovtGS.archiveTopButtonDim
            button.height = ovtGS.archiveTopButtonDim
            compare(button.margin, 3)
        }

        function test_archiveColours_data() {
            const on = "#2fa0f7", grey = "#999999"
            return [
                { tag: "at rest", props: {}, hover: false, iconColor: "#606060", border: grey },
                { tag: "invalid at rest", props: { valid: false }, hover: false, iconColor: "#606060", border: grey },
                { tag: "hovered", props: {}, hover: true, iconColor: on, border: on },
                { tag: "disarmed", props: { disarmed: true }, hover: false, iconColor: "#606060", border: grey },
                { tag: "disarmed hovered", props: { disarmed: true }, hover: true, iconColor: "#606060", border: grey },
                { tag: "disabled", props: { enabled: false }, hover: false, iconColor: grey, border: grey },
                { tag: "no border flag", props: { borderOn: false }, hover: false, iconColor: "#606060", border: grey },
                { tag: "no border flag hovered", props: { borderOn: false }, hover: true, iconColor: on, border: on },
                { tag: "disabled, no border flag", props: { enabled: false, borderOn: false }, hover: false,
                  iconColor: grey, border: grey }
            ]
        }

        function test_archiveColours(row) {
            const button = createTemporaryObject(archiveComponent, window, row.props)
            if (row.hover)
                hover(button)
            compareColor(button.backLight, row.iconColor, "icon")
            compare(button.border.width, 1)
            compareColor(button.border.color, row.border, "border")
        }

        function test_archiveFocusOutlineAndShade() {
            const button = createTemporaryObject(archiveComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [button]
            keyboardActive = true
            compare(button.border.width, 3)
            compareColor(button.border.color, "#327fdf")
            mousePress(button)
            compareColor(findChild(button, "pressShade").color, "#40000000")
            mouseRelease(button)
        }

        function test_archiveDisarmedClick() {
            const button = createTemporaryObject(archiveComponent, window, { disarmed: true })
            const clicked = signalSpy.createObject(button, { target: button, signalName: "clicked" })
            const disarmedClicked = signalSpy.createObject(button, { target: button, signalName: "disarmedClicked" })
            mouseClick(button)
            compare(clicked.count, 0)
            compare(disarmedClicked.count, 1)
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }

        function test_addButtonLook() {
            const add = createTemporaryObject(addComponent, window)
            const inner = findChild(add, "innerButton")
            compare(add.radius, 25)
            compareColor(add.color, "white")
            compareColor(add.border.color, "steelblue")
            compare(add.border.width, 1)
            compare(inner.width, 50)
            compare(inner.height, 50)
            compare(inner.radius, 25)
            compare(inner.invertMask, true)
            compare(inner.borderOn, false)
            compareColor(inner.border.color, "transparent")
            compare(inner.imageSource, "qrc:/OVT_Common/images/new.png")
            compare(inner.margin, 8)
            compare(findChild(inner, "icon").width, 34)
            compareColor(inner.backLight, "steelblue")
            hover(add)
            compareColor(inner.backLight, ovtGS.menuItemColorOn)
            mousePress(add)
            compare(findChild(inner, "icon").width, 0.8 * 34)
            compareColor(findChild(inner, "pressShade").color, "#40FFFFFF")
            mouseRelease(add)
        }

        function test_addButtonPicturesLoad() {
            const add = createTemporaryObject(addComponent, window)
            tryCompare(findChild(findChild(add, "innerButton"), "iconPicture"), "status", Image.Ready)
        }

        function test_addButtonResizedKeepsInner() {
            const add = createTemporaryObject(addComponent, window, { width: 80, height: 80 })
            const inner = findChild(add, "innerButton")
            compare(add.radius, 40)
            compare(inner.width, 50)
            compare(inner.x, 0)
            compare(inner.y, 0)
            add.scale = 2
            const corner = inner.mapToItem(window, 50, 50)
            const origin = inner.mapToItem(window, 0, 0)
            compare(corner.x - origin.x, 100)
        }

        function test_addButtonTooltipAndName() {
            ovtGS.tooltipDelay = 0
            const add = createTemporaryObject(addComponent, window)
            compare(add.tooltipText, "NOT SET")
            add.tooltipText = "Add patient"
            const inner = findChild(add, "innerButton")
            compare(inner.tooltipText, "Add patient")
            compare(add.Accessible.name, "Add patient")
            compare(add.Accessible.role, Accessible.Button)
            hover(add)
            verify(findChild(inner, "tooltip").visible)
        }

        function test_addButtonClickEndsKeyboardMode() {
            const add = createTemporaryObject(addComponent, window)
            const spy = signalSpy.createObject(add, { target: add, signalName: "clicked" })
            keyboardActive = true
            mouseClick(add)
            compare(spy.count, 1)
            compare(keyboardActive, false)
        }

        function test_addButtonKeys_data() {
            return [
                { tag: "Space in mouse mode", key: Qt.Key_Space, nav: true, active: false, clicks: 1 },
                { tag: "Return in keyboard mode", key: Qt.Key_Return, nav: true, active: true, clicks: 1 },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, active: false, clicks: 1 },
                { tag: "navigation off", key: Qt.Key_Space, nav: false, active: false, clicks: 0 }
            ]
        }

        // The activation keys leave keyboard mode as it is.
        function test_addButtonKeys(row) {
            const holder = createTemporaryObject(addHolderComponent, window)
            const add = holder.control
            const spy = signalSpy.createObject(add, { target: add, signalName: "clicked" })
            enableKeyboardNavigation = row.nav
            focusManager.groups = [add]
            keyboardActive = row.active
            add.forceActiveFocus()
            keyClick(row.key)
            compare(spy.count, row.clicks)
            compare(keyboardActive, row.active)
            compare(holder.passedKeys, row.clicks ? 0 : 1)
        }

        function test_addButtonFocusRim() {
            const add = createTemporaryObject(addComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [add]
            keyboardActive = true
            verify(add.activeFocus)
            compare(add.border.width, 3)
            compareColor(add.border.color, "steelblue")
        }

        function test_pointColour_data() {
            return [
                { tag: "FMD", name: "FMD Vantor", color: "#2fa0f7" },
                { tag: "carotid", name: "Carotid Vantor", color: "red" },
                { tag: "other plug-in", name: "Other", color: "white" },
                { tag: "no plug-in", name: undefined, color: "white" }
            ]
        }

        function test_pointColour(row) {
            const plugin = row.name === undefined ? null : createTemporaryObject(pluginComponent, window,
                                                                                   { name: row.name })
            const icon = createTemporaryObject(iconComponent, window, { plugin: plugin })
            compareColor(icon.pointColor, row.color)
        }

        function test_laterPluginKeepsPointColour() {
            const icon = createTemporaryObject(iconComponent, window)
            icon.plugin = createTemporaryObject(pluginComponent, window, { name: "FMD Vantor" })
            compareColor(icon.pointColor, "white")
            icon.getPointColor()
            compareColor(icon.pointColor, "#2fa0f7")
        }

        // A UUID of its own, so that no earlier test's picture is in the toolkit's cache.
        function test_iconPictureFromPluginProvider() {
            const uuid = "{c41b7e09-52d3-4f6a-8e1c-0a9b3d5f2e77}"
            const plugin = createTemporaryObject(pluginComponent, window, { name: "FMD Vantor", uuid: uuid })
            const icon = createTemporaryObject(iconComponent, window, { plugin: plugin, width: 40, height: 40 })
            const picture = findChild(icon, "picture")
            compare(decodeURIComponent(picture.source), "image://plugins/" + uuid)
            tryCompare(picture, "status", Image.Ready)
            compare(pluginIcons.count(), 1)
            compare(pluginIcons.lastId(), uuid)
            compare(pluginIcons.lastSize(), Qt.size(40, 40))
        }

        // Enlarged 1.1 times under the pointer with the button up, requested again at that size.
        function test_enlarge_data() {
            return [
                { tag: "enlarge, at rest", enlarge: true, hover: false, press: false, side: 40 },
                { tag: "enlarge, under the pointer", enlarge: true, hover: true, press: false, side: 44 },
                { tag: "enlarge, held down", enlarge: true, hover: true, press: true, side: 40 },
                { tag: "no enlarge, under the pointer", enlarge: false, hover: true, press: false, side: 40 }
            ]
        }

        function test_enlarge(row) {
            const plugin = createTemporaryObject(pluginComponent, window, { name: "FMD Vantor" })
            const icon = createTemporaryObject(iconComponent, window,
                                               { plugin: plugin, width: 40, height: 40, enlarge: row.enlarge })
            const picture = findChild(icon, "picture")
            if (row.hover)
                hover(icon)
            if (row.press)
                mousePress(icon)
            compare(picture.width, row.side)
            compare(picture.height, row.side)
            compare(picture.x, (40 - row.side) / 2)
            compare(picture.sourceSize, Qt.size(row.side, row.side))
            // The provider fits the icon to the size asked for.
            tryCompare(picture, "status", Image.Ready)
            compare(picture.implicitWidth, row.side)
            compare(picture.implicitHeight, row.side)
            if (row.press)
                mouseRelease(icon)
        }

        // keyboardActive ends first, then clicked(), and only then cto; leaving clears it.
        function test_iconClick() {
            const icon = createTemporaryObject(iconComponent, window)
            let seen = null
            icon.clicked.connect(function() { seen = { cto: icon.cto, keyboardActive: keyboardActive } })
            keyboardActive = true
            hover(icon)
            mouseClick(icon)
            compare(seen, { cto: false, keyboardActive: false })
            compare(icon.cto, true)
            mouseMove(window, 5, 5)
            compare(icon.cto, false)
        }

        function test_iconKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, clicks: 1 },
                { tag: "Return, accessibility", key: Qt.Key_Return, nav: false, acc: true, clicks: 1 },
                { tag: "navigation off", key: Qt.Key_Space, nav: false, acc: false, clicks: 0 }
            ]
        }

        function test_iconKeys(row) {
            const holder = createTemporaryObject(iconHolderComponent, window)
            const icon = holder.control
            const spy = signalSpy.createObject(icon, { target: icon, signalName: "clicked" })
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            icon.forceActiveFocus()
            keyClick(row.key)
            compare(spy.count, row.clicks)
            compare(keyboardActive, row.clicks > 0)
            compare(holder.passedKeys, row.clicks ? 0 : 1)
        }

        function test_iconBorder() {
            const icon = createTemporaryObject(iconComponent, window)
            compare(icon.border.width, 1)
            compareColor(icon.border.color, "transparent")
            enableKeyboardNavigation = true
            focusManager.groups = [icon]
            keyboardActive = true
            compare(icon.border.width, 3)
            compareColor(icon.border.color, ovtGS.focusOutlineColor)
        }

        function test_pointShape() {
            const plugin = createTemporaryObject(pluginComponent, window, { name: "Carotid Vantor" })
            const icon = createTemporaryObject(iconComponent, window, { plugin: plugin })
            const point = findChild(icon, "point")
            compare(point.visible, false)
            icon.animation = true
            compare(point.visible, true)
            compare(point.width, 7)
            compare(point.radius, 3.5)
            compare(point.y, 50 - 3.5)
            compareColor(point.color, "red")
            compare(point.border.width, 1)
            compareColor(point.border.color, "black")
        }

        // One cycle of 2 x animationTime + 400 + animationPause ms: fade in, sweep out and back,
        // fade out, pause, then again.
        function test_pointCycle_data() {
            return [
                { tag: "defaults", time: 1000, pause: 500, steps: [
                    { at: 0, x: 0, opacity: 0 },
                    { at: 100, x: 0, opacity: 0.5 },
                    { at: 200, x: 0, opacity: 1 },
                    { at: 700, x: 21.5, opacity: 1 },
                    { at: 1200, x: 43, opacity: 1 },
                    { at: 1700, x: 21.5, opacity: 1 },
                    { at: 2200, x: 0, opacity: 1 },
                    { at: 2300, x: 0, opacity: 0.5 },
                    { at: 2400, x: 0, opacity: 0 },
                    { at: 2899, x: 0, opacity: 0 },
                    { at: 3000, x: 0, opacity: 0.5 },
                    { at: 3600, x: 21.5, opacity: 1 },
                    { at: 5800, x: 0, opacity: 0 }
                ] },
                { tag: "short sweeps and pause", time: 500, pause: 100, steps: [
                    { at: 200, x: 0, opacity: 1 },
                    { at: 450, x: 21.5, opacity: 1 },
                    { at: 700, x: 43, opacity: 1 },
                    { at: 1200, x: 0, opacity: 1 },
                    { at: 1400, x: 0, opacity: 0 },
                    { at: 1600, x: 0, opacity: 0.5 }
                ] }
            ]
        }

        function test_pointCycle(row) {
            const icon = createTemporaryObject(iconComponent, window,
                                               { animationTime: row.time, animationPause: row.pause })
            const point = findChild(icon, "point")
            testClock.take()
            icon.animation = true
            let now = 0
            for (const step of row.steps) {
                testClock.advance(step.at - now)
                now = step.at
                fuzzyCompare(point.x, step.x, 0.001, "x at " + step.at)
                fuzzyCompare(point.opacity, step.opacity, 0.001, "opacity at " + step.at)
            }
        }

        // Stopping leaves the point where it is and hides it; starting again begins with the fade-in,
        // where the point stays until the first sweep starts from the left.
        function test_pointStopsAndRestarts() {
            const icon = createTemporaryObject(iconComponent, window)
            const point = findChild(icon, "point")
            testClock.take()
            icon.animation = true
            testClock.advance(700)
            icon.animation = false
            compare(point.visible, false)
            testClock.advance(500)
            compare(point.x, 21.5)
            icon.animation = true
            testClock.advance(100)
            compare(point.x, 21.5)
            fuzzyCompare(point.opacity, 0.5, 0.001)
            testClock.advance(200)
            fuzzyCompare(point.x, 4.3, 0.001)
        }
    }
}
