import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The analysis views' accent of the popup frame.
    property color colorOff: "#123456"

    // An analysis view's top bar: a button, the selector, and the view's answer to a choice.
    Component {
        id: viewComponent
        Item {
            property alias selector: modeSelector
            property alias other: otherButton
            property alias modes: modeList
            property var targets: []
            property var passed: []
            anchors.fill: parent

            Keys.onPressed: (event) => passed.push(event.key)

            ListModel {
                id: modeList
                ListElement { value: 10; name: "Stiffness"; iconPath: "qrc:/OVT_Common/images/settings-64.png"; enabled: true }
                ListElement { value: 20; name: "IMT"; iconPath: "qrc:/OVT_Common/images/new.png"; enabled: true }
                ListElement { value: 30; name: "Plaque"; iconPath: "qrc:/OVT_Common/images/save.png"; enabled: false }
            }

            ButtonSet02 {
                id: otherButton
                x: 20
                y: 20
            }

            ModeSelector {
                id: modeSelector
                x: 300
                y: 20
                height: 28
                model: modeList
                modelIndex: 0
                onTargetIndexChanged: targets.push(targetIndex)
            }
        }
    }

    Component {
        id: bareComponent
        ModeSelector {
            x: 300
            y: 20
        }
    }

    OVTTestCase {
        name: "ModeSelector"

        function make(props) {
            testClock.take()
            const view = createTemporaryObject(viewComponent, window)
            for (const name in props || {})
                view.selector[name] = props[name]
            return view
        }

        function popup(view) {
            return findChild(view.selector, "popup")
        }

        function entry(view, i) {
            return findChild(popup(view).contentItem, "entry" + i)
        }

        // Opened by mouse; the list makes its rows when it is next laid out.
        function openByMouse(view) {
            mouseClick(findChild(view.selector, "mouseArea"))
            testClock.advance(ovtGS.fadeIn)
            verify(popup(view).opened)
            tryVerify(() => entry(view, findChild(popup(view), "list").count - 1))
        }

        // Keyboard navigation under way with the selector focused.
        function navigate(view) {
            enableKeyboardNavigation = true
            focusManager.groups = [view.other, view.selector]
            keyboardActive = true
            focusManager.focusGroupItem(view.selector)
            verify(view.selector.activeFocus)
        }

        function entryNames(view) {
            const list = findChild(popup(view), "list")
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(findChild(entry(view, i), "entryText").text)
            return names
        }

        // -1 first whenever a value was there already, then the chosen value; the popup is closed by then.
        function test_targetIndexOnEveryChoice() {
            const view = make()
            const popupVisibleAtTarget = []
            view.selector.targetIndexChanged.connect(() => popupVisibleAtTarget.push(popup(view).visible))
            openByMouse(view)
            mouseClick(entry(view, 1))
            compare(view.targets, [20])
            openByMouse(view)
            mouseClick(entry(view, 1))
            compare(view.targets, [20, -1, 20])
            openByMouse(view)
            mouseClick(entry(view, 2))
            compare(view.targets, [20, -1, 20, -1, 30])
            compare(popupVisibleAtTarget, [false, false, false, false, false])
            compare(view.selector.modelIndex, 0)
        }

        function test_clickLeavesKeyboardMode() {
            const view = make()
            navigate(view)
            mouseClick(findChild(view.selector, "mouseArea"))
            compare(keyboardActive, false)
            verify(popup(view).visible)
        }

        // The popup's list is the only group while it is open; the view's groups come back after.
        function test_pushAndPop() {
            const view = make()
            navigate(view)
            const groups = focusManager.groups
            keyClick(Qt.Key_Space)
            verify(popup(view).visible)
            const list = findChild(popup(view), "list")
            compare(focusManager.groups, [list])
            testClock.advance(ovtGS.fadeIn)
            tryVerify(() => entry(view, 2))
            verify(entry(view, 0).activeFocus)
            compare(findChild(entry(view, 0), "entryText").text, "Stiffness")
            compare(entry(view, 0).border.width, 3)
            compareColor(entry(view, 0).color, "#555")
            compareColor(entry(view, 1).color, "#333")
            keyClick(Qt.Key_Down)
            verify(entry(view, 1).activeFocus)
            keyClick(Qt.Key_Return)
            compare(view.targets, [20])
            compare(popup(view).visible, false)
            compare(focusManager.groups, groups)
            verify(view.selector.activeFocus)
            compare(keyboardActive, true)
        }

        function test_escapeClosesWithoutChoice() {
            const view = make()
            navigate(view)
            keyClick(Qt.Key_Enter)
            testClock.advance(ovtGS.fadeIn)
            keyClick(Qt.Key_Escape)
            compare(popup(view).visible, false)
            compare(view.targets, [])
            verify(view.selector.activeFocus)
        }

        function test_pressOutsideCloses() {
            const view = make()
            openByMouse(view)
            mouseClick(window, 700, 600)
            compare(popup(view).visible, false)
            compare(view.targets, [])
        }

        // Locked, the activation keys go on to the view and the mouse opens nothing.
        function test_lockedIgnoresKeysAndMouse() {
            const view = make({ locked: true })
            navigate(view)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(popup(view).visible, false)
            compare(view.passed, [Qt.Key_Space, Qt.Key_Return])
            mouseClick(findChild(view.selector, "mouseArea"))
            compare(popup(view).visible, false)
        }

        function test_lockingKeepsAnOpenPopup() {
            const view = make()
            openByMouse(view)
            view.selector.locked = true
            compare(popup(view).visible, true)
        }

        function test_activationKeysNeedNavigation() {
            const view = make()
            view.selector.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(popup(view).visible, false)
            compare(view.passed, [Qt.Key_Space])
        }

        // With navigation off only the mouse chooses.
        function test_listWithoutNavigationTakesNoFocus() {
            const view = make()
            openByMouse(view)
            testClock.advance(50)
            verify(!entry(view, 0).activeFocus)
            keyClick(Qt.Key_Space)
            compare(view.targets, [])
            keyClick(Qt.Key_Escape)
            compare(popup(view).visible, false)
        }

        function test_tab_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab },
                { tag: "Backtab", key: Qt.Key_Backtab }
            ]
        }

        function test_tab(row) {
            const view = make()
            navigate(view)
            keyClick(row.key)
            verify(view.other.activeFocus)
            compare(view.passed, [])
        }

        function test_popupLook() {
            const view = make()
            openByMouse(view)
            const p = popup(view)
            compare(p.modal, true)
            compare(p.width, 280)
            compare(p.x, Math.round((view.selector.width - 280) / 2))
            compare(p.y, 28 + 5)
            compare(p.enter.animations[0].duration, ovtGS.fadeIn)
            const list = findChild(p, "list")
            compare(list.spacing, 5)
            tryCompare(p, "height", 3 * 38 + 2 * 5 + 20)
            compareColor(p.background.color, "black")
            compare(p.background.border.width, 1)
            compareColor(p.background.border.color, "#123456")
            compare([entry(view, 0).width, entry(view, 0).height], [260, ovtGS.topBarButtonDim + 10])
        }

        function test_entries() {
            const view = make({ modelIndex: 1, labelPostText: " mode" })
            openByMouse(view)
            compare(entryNames(view), ["Stiffness mode", "IMT mode", "Plaque mode"])
            const dots = [0, 1, 2].map((i) => findChild(entry(view, i), "dot"))
            compareColor(dots[0].color, "transparent")
            compareColor(dots[1].color, "red")
            compare([dots[1].width, dots[1].height, dots[1].radius, dots[1].visible], [8, 8, 4, true])
            compareColor(findChild(entry(view, 0), "entryText").color, "white")
            compareColor(findChild(entry(view, 2), "entryText").color, "#777777")
            const icon = findChild(entry(view, 0), "entryIcon")
            compare([icon.width, icon.height], [30, 30])
        }

        function test_hoveredEntry() {
            const view = make()
            openByMouse(view)
            compareColor(entry(view, 1).color, "#333")
            mouseMove(entry(view, 1), 100, 10)
            compareColor(entry(view, 1).color, "#555")
            compare(entry(view, 1).border.width, 0)
        }

        function test_withoutDots() {
            const view = make({ showDot: false, elementHeight: 20 })
            openByMouse(view)
            compare(findChild(entry(view, 0), "dot").visible, false)
            compare(findChild(entry(view, 0), "entryIcon").width, 20)
        }

        function test_missingList() {
            const view = make({ missingList: true, modelIndex: 1 })
            openByMouse(view)
            compare(entryNames(view), ["Stiffness", "Plaque"])
            compareColor(findChild(entry(view, 0), "dot").color, "transparent")
            compareColor(findChild(entry(view, 1), "dot").color, "transparent")
            mouseClick(entry(view, 1))
            compare(view.targets, [30])
        }

        // Every change of the current mode recomputes the other modes.
        function test_modelIndexRecomputesTheMissingModes() {
            const view = make()
            compare(view.selector.missingModes.map((mode) => mode.name), ["IMT", "Plaque"])
            view.selector.modelIndex = 2
            compare(view.selector.missingModes.map((mode) => mode.name), ["Stiffness", "IMT"])
            compare(view.selector.allModes.map((mode) => mode.name), ["Stiffness", "IMT", "Plaque"])
        }

        // A disabled mode looks grey until the view refreshes after enabling it.
        function test_refresh() {
            const view = make({ modelIndex: 2, showLabel: true })
            const label = findChild(view.selector, "label")
            compare(view.selector.getModeEnabled(2), false)
            compareColor(label.color, "#666")
            compare(findChild(view.selector, "greyIcon").visible, true)
            view.modes.setProperty(2, "enabled", true)
            view.selector.model = view.modes
            view.selector.refresh()
            compare(view.selector.getModeEnabled(2), true)
            compareColor(label.color, "white")
            compare(findChild(view.selector, "greyIcon").visible, false)
            compare(findChild(view.selector, "currentPicture").visible, true)
        }

        // The icons show with the renderer the tests draw with (the software one, where a shader effect
        // draws nothing): a disabled mode's icon in grey, in the control and in the list.
        function test_greyIconsShow() {
            const view = make({ modelIndex: 2 })
            const icon = findChild(view.selector, "currentIcon")
            tryVerify(() => countOf(icon, "#666666") > 20, 5000, "grey pixels of the current icon")
            openByMouse(view)
            const entryIcon = findChild(entry(view, 2), "entryIcon")
            tryVerify(() => countOf(entryIcon, "#777777") > 20, 5000, "grey pixels of the entry")
        }

        // How many pixels of the item's place in the window have the colour (the window is grabbed:
        // an item's own grab is cut at its place in its parent).
        function countOf(item, colour) {
            const image = grabImage(window)
            const origin = item.mapToItem(null, 0, 0)
            let count = 0
            for (let y = 0; y < item.height; ++y) {
                for (let x = 0; x < item.width; ++x) {
                    if (Qt.colorEqual(image.pixel(origin.x + x, origin.y + y), colour))
                        ++count
                }
            }
            return count
        }

        function test_currentMode_data() {
            return [
                { tag: "enabled mode", index: 0, enabled: true, icon: "qrc:/OVT_Common/images/settings-64.png",
                  text: "Stiffness (2)", colour: "yellow", grey: false },
                { tag: "disabled mode", index: 2, enabled: true, icon: "qrc:/OVT_Common/images/save.png",
                  text: "Plaque (2)", colour: "#666", grey: true },
                { tag: "disabled control", index: 0, enabled: false, icon: "qrc:/OVT_Common/images/settings-64.png",
                  text: "Stiffness (2)", colour: "#666", grey: true },
                { tag: "no mode", index: -1, enabled: true, icon: "", text: " (2)", colour: "#666", grey: true },
                { tag: "beyond the modes", index: 3, enabled: true, icon: "", text: " (2)", colour: "#666", grey: true }
            ]
        }

        function test_currentMode(row) {
            const view = make({ modelIndex: row.index, enabled: row.enabled, showLabel: true, labelSize: 20,
                                labelColor: "yellow", labelPostText: " (2)" })
            compare(view.selector.getAnalysisModeIcon(row.index), row.icon)
            const picture = findChild(view.selector, "currentPicture")
            compare(picture.source, row.icon)
            compare([picture.width, picture.height, picture.sourceSize.width], [24, 24, 48])
            compare(findChild(view.selector, "greyIcon").visible, row.grey)
            const label = findChild(view.selector, "label")
            compare(label.text, row.text)
            compare(label.font.pixelSize, 20)
            compareColor(label.color, row.colour)
        }

        function test_modeFunctions() {
            const view = make()
            const s = view.selector
            compare([s.getAnalysisModeName(-1), s.getAnalysisModeName(1), s.getAnalysisModeName(3)], ["", "IMT", ""])
            compare([s.getModeEnabled(-1), s.getModeEnabled(1), s.getModeEnabled(2), s.getModeEnabled(3)],
                    [false, true, false, false])
        }

        function test_noLabelByDefault() {
            const view = make()
            compare(findChild(view.selector, "label").visible, false)
            tryCompare(view.selector, "width", 24 + 5 + 10 + 5 + 11)
            compare(view.selector.realWidth, view.selector.width)
        }

        function test_emptyModel() {
            const selector = createTemporaryObject(bareComponent, window)
            compare(selector.height, 50)
            compare(selector.allModes, [])
            compare(selector.missingModes, [])
            mouseClick(findChild(selector, "mouseArea"))
            const p = findChild(selector, "popup")
            verify(p.visible)
            compare(p.height, 20)
        }

        function test_frame_data() {
            return [
                { tag: "resting", keyboard: false, focus: false, hover: false, width: 1, color: "off" },
                { tag: "hovered", keyboard: false, focus: false, hover: true, width: 1, color: "on" },
                { tag: "hovered in keyboard mode", keyboard: true, focus: false, hover: true, width: 1, color: "off" },
                { tag: "keyboard focus", keyboard: true, focus: true, hover: false, width: 3, color: "outline" }
            ]
        }

        // Without regard to the navigation switches.
        function test_frame(row) {
            const view = make()
            focusManager.groups = [view.other, view.selector]
            keyboardActive = row.keyboard
            if (row.focus)
                view.selector.forceActiveFocus()
            if (row.hover)
                mouseMove(findChild(view.selector, "mouseArea"), 10, 10)
            const frame = findChild(view.selector, "frame")
            compare([frame.x, frame.width, frame.height], [-10, view.selector.width + 20, 28])
            compare(frame.border.width, row.width)
            const colours = { on: ovtGS.colorOn, off: ovtGS.colorOff, outline: ovtGS.focusOutlineColor }
            compareColor(frame.border.color, colours[row.color])
        }

        // In mouse mode the hovered selector takes the keyboard focus, and gives it up when left.
        function test_hoverTakesTheFocus() {
            const view = make()
            const area = findChild(view.selector, "mouseArea")
            mouseMove(area, 10, 10)
            verify(area.activeFocus)
            mouseMove(window, 700, 600)
            verify(!area.activeFocus)
        }

        function test_disabledIgnoresTheMouse() {
            const view = make({ enabled: false })
            mouseClick(findChild(view.selector, "mouseArea"))
            compare(popup(view).visible, false)
            compare(view.selector.hovered, false)
        }

        function test_indicator_data() {
            return [
                { tag: "arrow", icon: "arrow", width: 11 },
                { tag: "square", icon: "square", width: 8 }
            ]
        }

        function test_indicator(row) {
            const view = make({ indicatorIcon: row.icon })
            const indicator = findChild(view.selector, "indicator")
            compare([indicator.width, indicator.height], [row.width, 8])
            compareColor(indicator.fill, ovtGS.colorOn)
            mouseMove(findChild(view.selector, "mouseArea"), 10, 10)
            compareColor(indicator.fill, "white")
            compare(indicator.pointsUp, false)
            openByMouse(view)
            compare(indicator.pointsUp, true)
            mouseMove(window, 700, 600)
            compareColor(indicator.fill, "white")
        }
    }
}
