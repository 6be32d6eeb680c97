import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: hostComponent
        Item {
            x: 40
            y: 30
            width: 800
            height: 500
            property alias panel: mediaPanel
            property alias player: player
            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
                FixedFramePlayer {
                    id: player
                    anchors.fill: parent
                }
            }
        }
    }

    Component {
        id: buttonComponent
        ButtonSet02 {
            x: 900
            y: 50
            width: 30
            height: 30
        }
    }

    OVTTestCase {
        name: "MediaSettingsPanel"

        readonly property real fit: 500 / 480
        property Item host: null
        property var player: null
        property var settings: null

        function init() {
            prepare()
            host = createTemporaryObject(hostComponent, window)
            player = host.player
            settings = findChild(player, "mediaSettings_MA").parent
        }

        function part(name) {
            return findChild(settings, name)
        }

        function zoomable(max) {
            player.maxZoomFactor = max
            player.zoomable = true
        }

        function show() {
            player.settingPanelVisible = true
            tryVerify(() => part("zoomInButton").width > 0 && settings.width > 0)
        }

        function clickPart(name) {
            const item = part(name)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // The pointer into the panel and out again, to the player's left.
        function enterAndLeave() {
            mouseMove(settings, settings.width / 2, 10)
            verify(settings.hovered)
            mouseMove(player, 100, 100)
            verify(!settings.hovered)
        }

        function test_placeAndLook() {
            verify(!settings.visible)
            show()
            compare(settings.z, 1000)
            compare(settings.x + settings.width, player.width - 5)
            compare(settings.y + settings.height, player.height - 35)
            compare(settings.radius, 4)
            compareColor(settings.color, "#dd000000")
            compare(settings.border.width, 1)
            compareColor(settings.border.color, player.colorOff)
            mouseMove(settings, settings.width / 2, 10)
            compareColor(settings.border.color, player.colorOn)
            const area = part("mediaSettings_MA")
            const content = part("videoSettings_Content")
            compare([area.width, area.height], [content.implicitWidth + 60, content.implicitHeight + 60])
            compare([settings.width, settings.height], [area.width, area.height])
            compare(part("brightnessSlider").label, "Brightness")
            compare(part("contrastSlider").label, "Contrast")
            compare(part("brightnessSlider").width, 142)
            compare(part("panRightButton").imageSource, "qrc:/OVT_Common/images/player-play.png")
        }

        function test_informationLine_data() {
            return [
                { tag: "PAL", size: Qt.size(640, 480), fps: 25, text: "640x480   25.00 fps" },
                { tag: "NTSC", size: Qt.size(720, 486), fps: 29.97, text: "720x486   29.97 fps" },
                { tag: "before the first image", size: Qt.size(-1, -1), fps: undefined, text: "-1x-1   0.00 fps" }
            ]
        }

        function test_informationLine(row) {
            player.videoResolution = row.size
            player.videoFps = row.fps === undefined ? NaN : row.fps
            compare(part("informationText").text, row.text)
        }

        function test_zoomPercentage_data() {
            return [
                { tag: "maximum 10 at 1", max: 10, clicks: 0, text: "100%" },
                { tag: "maximum 10 after 3 steps", max: 10, clicks: 3, text: "250%" },
                { tag: "maximum 10 after 5 steps", max: 10, clicks: 5, text: "400%" },
                { tag: "maximum 10 at the top", max: 10, clicks: 11, text: "1000%" },
                { tag: "maximum 25 after 1 step", max: 25, clicks: 1, text: "150%" },
                { tag: "maximum 25 after 3 steps", max: 25, clicks: 3, text: "250%" }
            ]
        }

        function test_zoomPercentage(row) {
            zoomable(row.max)
            show()
            for (let i = 0; i < row.clicks; ++i)
                clickPart("zoomInButton")
            compare(part("zoomPercentText").text, row.text)
            // 100 + (z - 1) / (max - 1) x 900
            const z = host.panel.areaZoom.xScale
            compare(part("zoomPercentText").text, Math.round(100 + (z - 1) / (row.max - 1) * 900) + "%")
        }

        function test_buttonsDisarmedAtTheEnds() {
            zoomable(10)
            show()
            const atOne = ["zoom_resetButton", "panUpButton", "panLeftButton", "panRightButton", "panDownButton",
                           "zoomOutButton"]
            for (let i = 0; i < atOne.length; ++i)
                verify(part(atOne[i]).disarmed, atOne[i] + " at zoom 1")
            verify(!part("zoomInButton").disarmed)
            // A disarmed button runs nothing.
            clickPart("panRightButton")
            compare([player.zoomCenter.x, player.zoomCenter.y], [320, 240])
            player.zoom(9)
            verify(part("zoomInButton").disarmed)
            for (let i = 0; i < atOne.length; ++i)
                verify(!part(atOne[i]).disarmed, atOne[i] + " at the top")
            clickPart("zoomInButton")
            compare(host.panel.areaZoom.xScale, 10)
        }

        // Each pan button moves the picture 50 screen pixels the way it names.
        function test_panButtonsMoveThePicture_data() {
            return [
                { tag: "right", button: "panRightButton", move: [50, 0] },
                { tag: "left", button: "panLeftButton", move: [-50, 0] },
                { tag: "down", button: "panDownButton", move: [0, 50] },
                { tag: "up", button: "panUpButton", move: [0, -50] }
            ]
        }

        function test_panButtonsMoveThePicture(row) {
            zoomable(10)
            player.zoom(1)
            show()
            const t = [host.panel.areaTranslate.x, host.panel.areaTranslate.y]
            clickPart(row.button)
            verify(Math.abs(host.panel.areaTranslate.x - t[0] - row.move[0]) < 1e-9)
            verify(Math.abs(host.panel.areaTranslate.y - t[1] - row.move[1]) < 1e-9)
        }

        function test_panIconsAreTurned() {
            const turned = { panRightButton: 0, panDownButton: 90, panLeftButton: 180, panUpButton: 270 }
            for (const name in turned) {
                const button = part(name)
                compare(findChild(button, "icon").rotation, turned[name], name)
                compare(button.rotation, 0, name)
            }
        }

        function test_zoomOutAndReset() {
            zoomable(10)
            player.zoom(3)
            show()
            clickPart("zoomOutButton")
            compare(host.panel.areaZoom.xScale, 3)
            player.pan(30, 30)
            clickPart("zoom_resetButton")
            compare(host.panel.areaZoom.xScale, 1)
            verify(player.initialized)
            compare([player.zoomCenter.x, player.zoomCenter.y], [320, 240])
        }

        function test_zoomButtonsDoNothingWhileNotZoomable() {
            player.maxZoomFactor = 10
            show()
            clickPart("zoomInButton")
            compare(host.panel.areaZoom.xScale, 1)
        }

        function test_slidersWriteTheEffect() {
            show()
            const brightness = part("brightnessSlider")
            const contrast = part("contrastSlider")
            compare([brightness.value, contrast.value], [0, 0])
            mouseClick(brightness, 107, brightness.height / 2)
            verify(Math.abs(brightness.value - (107 / 142 * 2 - 1)) < 1e-9)
            compare(player.effect.brightness, brightness.value)
            mouseClick(contrast, 35, contrast.height / 2)
            verify(contrast.value < 0)
            compare(player.effect.contrast, contrast.value)
            mouseDoubleClickSequence(brightness, brightness.width * 0.9, brightness.height / 2)
            compare(player.effect.brightness, 0)
            // Hidden, the values stay.
            player.settingPanelVisible = false
            compare(player.effect.contrast, contrast.value)
            compare(player.effect.brightness, 0)
        }

        function test_neverEnteredItStaysOpen() {
            testClock.take()
            show()
            testClock.advance(5000)
            verify(settings.visible)
        }

        function test_itHidesOneSecondAfterThePointerLeaves() {
            testClock.take()
            show()
            enterAndLeave()
            testClock.advance(990)
            verify(settings.visible)
            testClock.advance(30)
            verify(!settings.visible)
        }

        // A pointer back within the second keeps it open; the second counts again from the next exit.
        function test_returningWithinTheSecondKeepsItOpen() {
            testClock.take()
            show()
            enterAndLeave()
            testClock.advance(700)
            enterAndLeave()
            testClock.advance(700)
            verify(settings.visible)
            testClock.advance(320)
            verify(!settings.visible)
        }

        // Its buttons and sliders count as inside.
        function test_overItsControlsItStaysOpen() {
            testClock.take()
            show()
            enterAndLeave()
            const slider = part("contrastSlider")
            mouseMove(slider, 20, 10)
            verify(settings.hovered)
            const button = part("zoomInButton")
            mouseMove(button, 10, 10)
            verify(settings.hovered)
            testClock.advance(3000)
            verify(settings.visible)
        }

        function test_escapeHidesItAndItsGroupsArePopped() {
            testClock.take()
            const outside = createTemporaryObject(buttonComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [outside]
            keyboardActive = true
            verify(outside.activeFocus)
            zoomable(10)
            player.zoom(1)
            show()
            compare(focusManager.groups, settings.focusGroups)
            testClock.advance(20)
            verify(part("zoom_resetButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part("panUpButton").activeFocus)
            keyClick(Qt.Key_Escape)
            verify(!settings.visible)
            verify(!player.settingPanelVisible)
            compare(focusManager.groups, [outside])
            verify(outside.activeFocus)
        }

        function test_focusGroupsInOrder() {
            const names = ["zoom_resetButton", "panUpButton", "panLeftButton", "panRightButton", "panDownButton",
                           "zoomInButton", "zoomOutButton", "brightnessSlider", "contrastSlider"]
            compare(settings.focusGroups.length, names.length)
            for (let i = 0; i < names.length; ++i)
                compare(settings.focusGroups[i], part(names[i]), names[i])
        }

        // Without navigation nothing is pushed, and so nothing of the view's (here a popup's) is popped.
        function test_withoutNavigationTheViewKeepsItsGroups() {
            const outside = createTemporaryObject(buttonComponent, window)
            focusManager.pushGroups([outside])
            show()
            compare(focusManager.groups, [outside])
            enableKeyboardNavigation = true
            player.settingPanelVisible = false
            compare(focusManager.groups, [outside])
            compare(focusManager.groupStack.length, 1)
        }
    }
}
