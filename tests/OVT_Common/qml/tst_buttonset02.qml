import QtQuick
import QtQuick.Layouts
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: buttonComponent
        ButtonSet02 {
            x: 100
            y: 100
        }
    }

    Component {
        id: declaredMarginComponent
        ButtonSet02 {
            x: 100
            y: 100
            margin: 0
        }
    }

    Component {
        id: boundBackLightComponent
        ButtonSet02 {
            x: 100
            y: 100
            backLight: "#123456"
        }
    }

    // A holder that counts the keys its button passes on.
    Component {
        id: holderComponent
        Item {
            property alias button: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 200
            height: 60
            Keys.onPressed: (event) => { passedKeys++ }
            ButtonSet02 { id: inner }
        }
    }

    Component {
        id: layoutComponent
        ColumnLayout {
            property alias button: inner
            x: 100
            y: 100
            width: 25
            height: 25
            ButtonSet02 {
                id: inner
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    TextMetrics {
        id: badgeMetrics
        font.pixelSize: 11
    }

    OVTTestCase {
        name: "ButtonSet02"

        // Signals of the button in the order they came, with cto and disarmed_cto at that moment.
        property var events: []

        function record(button) {
            events = []
            button.tooltipItem()
            const names = ["clicked", "disarmedClicked", "clickedEnd", "pressed", "released", "entered",
                           "exited", "disarmedEntered", "disarmedExited"]
            for (const name of names) {
                button[name].connect(function() {
                    events.push({ name: name, cto: button.cto, disarmed_cto: button.disarmed_cto,
                                  keyboardActive: keyboardActive,
                                  tooltip: findChild(button, "tooltip").visible })
                })
            }
        }

        function names() {
            return events.map((e) => e.name)
        }

        function icon(button) {
            return findChild(button, "icon")
        }

        function hover(button) {
            mouseMove(button, button.width / 2, button.height / 2)
        }

        function test_marginTable_data() {
            return [
                { tag: "18 with border", w: 18, h: 18, borderOn: true, margin: 2 },
                { tag: "18 without border", w: 18, h: 18, borderOn: false, margin: 0 },
                { tag: "20", w: 20, h: 20, borderOn: true, margin: 0 },
                { tag: "25", w: 25, h: 25, borderOn: true, margin: 2 },
                { tag: "28", w: 28, h: 28, borderOn: true, margin: 3 },
                { tag: "32, no entry", w: 32, h: 32, borderOn: true, margin: 3 },
                { tag: "40", w: 40, h: 40, borderOn: true, margin: 5 },
                { tag: "50", w: 50, h: 50, borderOn: true, margin: 8 },
                { tag: "55", w: 55, h: 55, borderOn: true, margin: 12 },
                { tag: "40 x 60 uses the smaller side", w: 40, h: 60, borderOn: true, margin: 5 },
                { tag: "40.9 x 60 is truncated", w: 40.9, h: 60, borderOn: true, margin: 5 }
            ]
        }

        // The icon is the side less twice the margin, requested at twice that size.
        function test_marginTable(row) {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: row.w, height: row.h, borderOn: row.borderOn })
            compare(button.minDim, Math.floor(Math.min(row.w, row.h)))
            compare(button.margin, row.margin)
            const side = button.minDim - 2 * row.margin
            compare(icon(button).width, side)
            compare(icon(button).height, side)
            const picture = findChild(button, "iconPicture")
            compare(picture.sourceSize, Qt.size(2 * side, 2 * side))
        }

        function test_marginFollowsEverySizeChange() {
            const button = createTemporaryObject(buttonComponent, window, { width: 40, height: 40 })
            compare(button.margin, 5)
            button.width = 55
            compare(button.margin, 5)
            button.height = 55
            compare(button.margin, 12)
            button.width = 28
            compare(button.margin, 3)
            compare(icon(button).width, 22)
        }

        function test_layoutResizeRecomputesMargin() {
            const holder = createTemporaryObject(layoutComponent, window)
            tryCompare(holder.button, "width", 25)
            compare(holder.button.margin, 2)
            holder.width = 50
            holder.height = 50
            tryCompare(holder.button, "minDim", 50)
            compare(holder.button.margin, 8)
        }

        function test_borderOnAloneKeepsMargin() {
            const button = createTemporaryObject(buttonComponent, window, { width: 18, height: 18 })
            compare(button.margin, 2)
            button.borderOn = false
            compare(button.margin, 2)
            button.width = 20
            button.height = 20
            button.width = 18
            button.height = 18
            compare(button.margin, 0)
        }

        function test_declaredMarginGivesWayToTable() {
            const button = createTemporaryObject(declaredMarginComponent, window)
            compare(button.margin, 8)
            button.margin = 1
            compare(icon(button).width, 48)
            button.width = 40
            button.height = 40
            compare(button.margin, 5)
        }

        function test_pressShrinksIconAndShades_data() {
            return [
                { tag: "light shade", darkBackground: true, shade: "#40FFFFFF" },
                { tag: "dark shade", darkBackground: false, shade: "#40000000" }
            ]
        }

        function test_pressShrinksIconAndShades(row) {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 40, height: 40, darkBackground: row.darkBackground })
            const shade = findChild(button, "pressShade")
            compareColor(shade.color, "transparent")
            mousePress(button, 20, 20)
            compare(icon(button).width, 24)
            compareColor(shade.color, row.shade)
            // Dragged out the shade and the shrink go; back in they return.
            mouseMove(button, -20, -20, -1, Qt.LeftButton)
            compare(icon(button).width, 30)
            compareColor(shade.color, "transparent")
            mouseMove(button, 20, 20, -1, Qt.LeftButton)
            compare(icon(button).width, 24)
            mouseRelease(button, 20, 20)
            compare(icon(button).width, 30)
        }

        function test_disarmedPressShowsNothing() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 40, height: 40, disarmed: true })
            mousePress(button, 20, 20)
            compare(icon(button).width, 30)
            compareColor(findChild(button, "pressShade").color, "transparent")
            mouseRelease(button, 20, 20)
        }

        // Icon colour, border width and colour by state, the first matching row of the tables.
        function test_colours_data() {
            const on = "#2fa0f7", off = "#22486f"
            return [
                { tag: "at rest", props: {}, hover: false, iconColor: on, border: 1, borderColor: off },
                { tag: "invalid at rest", props: { valid: false }, hover: false, iconColor: "red", border: 1,
                  borderColor: off },
                { tag: "hovered", props: {}, hover: true, iconColor: "white", border: 1, borderColor: on },
                { tag: "invalid hovered", props: { valid: false }, hover: true, iconColor: "white", border: 1,
                  borderColor: on },
                { tag: "disarmed", props: { disarmed: true }, hover: false, iconColor: off, border: 1,
                  borderColor: off },
                { tag: "disarmed hovered", props: { disarmed: true }, hover: true, iconColor: off, border: 1,
                  borderColor: off },
                { tag: "no border", props: { borderOn: false }, hover: false, iconColor: on, border: 1,
                  borderColor: "transparent" },
                { tag: "no border hovered", props: { borderOn: false }, hover: true, iconColor: "white", border: 1,
                  borderColor: "transparent" },
                { tag: "disabled", props: { enabled: false }, hover: false, iconColor: "#262626", border: 1,
                  borderColor: off },
                { tag: "disabled under the pointer", props: { enabled: false }, hover: true, iconColor: "#262626",
                  border: 1, borderColor: off },
                { tag: "disabled without border", props: { enabled: false, borderOn: false }, hover: false,
                  iconColor: "#262626", border: 1, borderColor: "transparent" },
                { tag: "disabled, disarmed, invalid", props: { enabled: false, disarmed: true, valid: false },
                  hover: false, iconColor: "#262626", border: 1, borderColor: off }
            ]
        }

        function test_colours(row) {
            const button = createTemporaryObject(buttonComponent, window, row.props)
            if (row.hover)
                hover(button)
            compareColor(button.backLight, row.iconColor, "icon")
            compare(button.border.width, row.border)
            compareColor(button.border.color, row.borderColor, "border")
        }

        function test_holderLinkKeepsChainAbove() {
            const button = createTemporaryObject(buttonComponent, window, { colorNormal: "#00ff00" })
            compareColor(button.backLight, "#00ff00")
            hover(button)
            compareColor(button.backLight, "white")
            button.enabled = false
            compareColor(button.backLight, "#262626")
        }

        function test_boundBackLightInEveryState() {
            const button = createTemporaryObject(boundBackLightComponent, window)
            compareColor(button.backLight, "#123456")
            hover(button)
            compareColor(button.backLight, "#123456")
            button.disarmed = true
            compareColor(button.backLight, "#123456")
            button.enabled = false
            compareColor(button.backLight, "#123456")
        }

        function test_accentColoursFollowStyle() {
            const button = createTemporaryObject(buttonComponent, window)
            ovtGS.colorOn = "#010203"
            ovtGS.colorOff = "#040506"
            compareColor(button.backLight, "#010203")
            compareColor(button.border.color, "#040506")
            ovtGS.focusOutlineColor = "#070809"
            compareColor(button.focusBorderColor, "#070809")
        }

        function test_fill_data() {
            return [
                { tag: "off", backgroundOn: false, hover: false, fill: "transparent" },
                { tag: "off hovered", backgroundOn: false, hover: true, fill: "transparent" },
                { tag: "on", backgroundOn: true, hover: false, fill: "#101010" },
                { tag: "on hovered", backgroundOn: true, hover: true, fill: "#202020" }
            ]
        }

        function test_fill(row) {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { backgroundOn: row.backgroundOn, backgroundColor: "#101010",
                                                   backgroundColorHovered: "#202020" })
            if (row.hover)
                hover(button)
            compareColor(button.color, row.fill)
        }

        // The focus outline needs navigation, no accessibility, keyboard mode and the active focus.
        function test_focusOutline_data() {
            return [
                { tag: "all conditions", nav: true, acc: false, active: true, focus: true, outline: true },
                { tag: "all conditions, no border", nav: true, acc: false, active: true, focus: true,
                  borderOn: false, outline: true },
                { tag: "accessibility on", nav: true, acc: true, active: true, focus: true, outline: false },
                { tag: "navigation off", nav: false, acc: false, active: true, focus: true, outline: false },
                { tag: "mouse mode", nav: true, acc: false, active: false, focus: true, outline: false },
                { tag: "no focus", nav: true, acc: false, active: true, focus: false, outline: false }
            ]
        }

        function test_focusOutline(row) {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { borderOn: row.borderOn !== false })
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = row.focus ? [button] : []
            keyboardActive = row.active
            if (row.focus)
                button.forceActiveFocus()
            compare(button.border.width, row.outline ? 3 : 1)
            if (row.outline)
                compareColor(button.border.color, "#327fdf")
        }

        function test_clickOrder_data() {
            return [
                { tag: "armed", disarmed: false, signal: "clicked", disarmed_cto: false },
                { tag: "disarmed", disarmed: true, signal: "disarmedClicked", disarmed_cto: true }
            ]
        }

        // cto, the tooltip hidden and keyboard mode ended, then the click's signal, then clickedEnd.
        function test_clickOrder(row) {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window, { disarmed: row.disarmed })
            keyboardActive = true
            hover(button)
            verify(findChild(button, "tooltip").visible)
            record(button)
            mouseClick(button)
            compare(names(), ["pressed", "released", row.signal, "clickedEnd"])
            const click = events[2]
            compare(click.cto, true)
            compare(click.disarmed_cto, row.disarmed_cto)
            compare(click.keyboardActive, false)
            compare(click.tooltip, false)
            compare(button.cto, true)
            compare(button.disarmed_cto, row.disarmed_cto)
            mouseMove(window, 5, 5)
            compare(button.cto, false)
            compare(button.disarmed_cto, false)
        }

        function test_dragOutIsNoClick() {
            const button = createTemporaryObject(buttonComponent, window)
            record(button)
            mousePress(button, 25, 25)
            mouseMove(button, 80, 80, -1, Qt.LeftButton)
            mouseRelease(button, 80, 80)
            compare(names().filter((n) => n === "pressed" || n === "released" || n.indexOf("licked") >= 0),
                    ["pressed", "released"])
            compare(button.cto, false)
        }

        function test_enterAndLeave_data() {
            return [
                { tag: "armed", disarmed: false, signals: ["entered", "exited"] },
                { tag: "disarmed", disarmed: true, signals: ["disarmedEntered", "disarmedExited"] }
            ]
        }

        function test_enterAndLeave(row) {
            const button = createTemporaryObject(buttonComponent, window, { disarmed: row.disarmed })
            record(button)
            hover(button)
            mouseMove(window, 5, 5)
            compare(names(), row.signals)
        }

        function test_tooltipFollowsThePointer() {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window, { tooltipText: "Save" })
            const tip = button.tooltipItem()
            compare(findChild(button, "tooltip"), tip)
            compare(tip.text, "Save")
            compare(tip.visible, false)
            hover(button)
            compare(tip.visible, true)
            mouseMove(window, 5, 5)
            compare(tip.visible, false)
        }

        function test_tooltipTakesStyleTimes() {
            const button = createTemporaryObject(buttonComponent, window)
            button.tooltipItem()
            const tip = findChild(button, "tooltip")
            compare(tip.delay, 500)
            compare(tip.timeout, 5000)
            ovtGS.tooltipDelay = 120
            ovtGS.tooltipTimeout = 900
            compare(tip.delay, 120)
            compare(tip.timeout, 900)
            compareColor(tip.background.color, "#c5e3fa")
            compareColor(tip.background.border.color, "#2fa0f7")
            compare(tip.background.border.width, 2)
            compare(tip.background.radius, 5)
        }

        // The tooltip is made at the first hover, then kept: shown under the pointer at the button with
        // the text of the moment, the style's look and delay.
        function test_tooltipMadeAtFirstHover() {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window, { tooltipText: "Save" })
            compare(findChild(button, "tooltip"), null)
            button.tooltipText = "Save the study"
            hover(button)
            const tip = findChild(button, "tooltip")
            verify(tip)
            tryCompare(tip, "opened", true)
            compare(tip.parent, button)
            compare(tip.text, "Save the study")
            compare(tip.contentItem.text, "Save the study")
            compare(tip.delay, 0)
            compareColor(tip.background.color, "#c5e3fa")
            const place = tip.background.mapToItem(null, 0, 0)
            const at = button.mapToItem(null, 0, 0)
            verify(Math.abs(place.x + tip.background.width / 2 - (at.x + button.width / 2)) <= 1)
            verify(place.y + tip.background.height <= at.y)
            mouseMove(window, 5, 5)
            compare(tip.visible, false)
            hover(button)
            compare(findChild(button, "tooltip"), tip)
            compare(tip.visible, true)
        }

        function test_tooltipDisabledButAccessibleName() {
            ovtGS.tooltipDelay = 0
            const button = createTemporaryObject(buttonComponent, window,
                                                 { tooltipText: "Delete", tooltipEnabled: false })
            hover(button)
            compare(findChild(button, "tooltip").visible, false)
            compare(button.Accessible.name, "Delete")
            compare(button.Accessible.role, Accessible.Button)
        }

        function test_mouseAreaOffKeepsKeys() {
            const button = createTemporaryObject(buttonComponent, window, { enabledMA: false })
            record(button)
            hover(button)
            mouseClick(button)
            compare(names(), [])
            compare(button.hovered, false)
            enableKeyboardNavigation = true
            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(names(), ["clicked"])
        }

        function test_mouseAreaOffHolderHover() {
            const button = createTemporaryObject(buttonComponent, window, { enabledMA: false })
            button.hovered = true
            compareColor(button.backLight, "white")
        }

        function test_disabledTakesNoMouse() {
            const button = createTemporaryObject(buttonComponent, window, { enabled: false })
            record(button)
            hover(button)
            mouseClick(button)
            compare(names(), [])
        }

        function test_activationKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, disarmed: false, signal: "clicked" },
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false, disarmed: false, signal: "clicked" },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false, disarmed: false, signal: "clicked" },
                { tag: "Space, accessibility", key: Qt.Key_Space, nav: false, acc: true, disarmed: false,
                  signal: "clicked" },
                { tag: "Space, disarmed", key: Qt.Key_Space, nav: true, acc: false, disarmed: true,
                  signal: "disarmedClicked" },
                { tag: "Space, navigation off", key: Qt.Key_Space, nav: false, acc: false, disarmed: false,
                  signal: "" },
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false, acc: false, disarmed: false,
                  signal: "" }
            ]
        }

        // With navigation on the key acts and stops; off, it goes on to the holder untouched.
        function test_activationKeys(row) {
            const holder = createTemporaryObject(holderComponent, window)
            const button = holder.button
            button.disarmed = row.disarmed
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            button.forceActiveFocus()
            record(button)
            keyClick(row.key)
            compare(names(), row.signal ? [row.signal] : [])
            compare(keyboardActive, row.signal !== "")
            compare(holder.passedKeys, row.signal ? 0 : 1)
            compare(button.cto, false)
            compare(button.disarmed_cto, false)
        }

        function test_activationHandsFocusOnWhenItHidesTheButton() {
            const first = createTemporaryObject(buttonComponent, window)
            const second = createTemporaryObject(buttonComponent, window, { x: 200 })
            first.clicked.connect(function() { first.visible = false })
            enableKeyboardNavigation = true
            focusManager.groups = [first, second]
            keyboardActive = true
            verify(first.activeFocus)
            keyClick(Qt.Key_Space)
            verify(second.activeFocus)
            compare(focusManager.currentIndex, 1)
        }

        function test_tabMovesBetweenGroups() {
            const buttons = [createTemporaryObject(buttonComponent, window),
                             createTemporaryObject(buttonComponent, window, { x: 200 }),
                             createTemporaryObject(buttonComponent, window, { x: 300 })]
            enableKeyboardNavigation = true
            focusManager.groups = buttons
            keyboardActive = true
            verify(buttons[0].activeFocus)
            keyClick(Qt.Key_Tab)
            verify(buttons[1].activeFocus)
            keyClick(Qt.Key_Tab)
            verify(buttons[2].activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(buttons[1].activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(buttons[0].activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(buttons[2].activeFocus)
        }

        // After mouse use the first Tab turns keyboard mode on, which restarts at the first group.
        function test_firstTabAfterMouseUse() {
            const buttons = [createTemporaryObject(buttonComponent, window),
                             createTemporaryObject(buttonComponent, window, { x: 200 })]
            enableKeyboardNavigation = true
            focusManager.groups = buttons
            focusManager.focusGroup(0)
            mouseClick(buttons[0])
            compare(keyboardActive, false)
            keyClick(Qt.Key_Tab)
            compare(keyboardActive, true)
            verify(buttons[0].activeFocus)
            keyClick(Qt.Key_Tab)
            verify(buttons[1].activeFocus)
        }

        function test_tabWithNavigationOffStops() {
            const holder = createTemporaryObject(holderComponent, window)
            holder.button.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            compare(holder.passedKeys, 0)
            compare(keyboardActive, false)
            verify(holder.button.activeFocus)
        }

        function test_badgeWidth_data() {
            return [
                { tag: "empty", text: "" },
                { tag: "one digit", text: "7" },
                { tag: "star", text: "*" },
                { tag: "three digits", text: "999" },
                { tag: "long", text: "12345678" }
            ]
        }

        // The larger of 13 px and the text's natural width plus 8, right edge 5 px beyond the button.
        function test_badgeWidth(row) {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { viewBadge: true, badgeValue: row.text, width: 40, height: 40 })
            const badge = findChild(button, "badge")
            badgeMetrics.text = row.text
            const expected = Math.max(13, badgeMetrics.advanceWidth + 8)
            fuzzyCompare(badge.width, expected, 1)
            compare(badge.height, 13)
            compare(badge.radius, 6)
            compare(badge.x + badge.width, 45)
            compare(badge.y, -5)
            verify(badge.visible)
            if (row.text === "")
                compare(badge.width, 13)
        }

        function test_badgeHiddenAndOutsideTheMouseArea() {
            const button = createTemporaryObject(buttonComponent, window, { width: 40, height: 40 })
            compare(findChild(button, "badge").visible, false)
            button.viewBadge = true
            record(button)
            mouseMove(button, 42, -3)
            mouseClick(button, 42, -3)
            compare(names(), [])
            compare(button.hovered, false)
        }

        function test_emptyPictureIsQuiet() {
            const button = createTemporaryObject(buttonComponent, window, { imageSource: "" })
            compare(findChild(button, "iconPicture").status, Image.Null)
        }
    }
}
