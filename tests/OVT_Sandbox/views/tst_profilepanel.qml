import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

TestMainWindow {
    id: window

    property int panelsDestroyed: 0

    Component {
        id: panelComponent
        ProfilePanel {
            visible: true
            Component.onDestruction: ++window.panelsDestroyed
        }
    }

    Component {
        id: pageComponent
        Rectangle { color: "white" }
    }

    OVTTestCase {
        name: "ProfilePanel"

        function test_showsOnlyItsCloseButton() {
            const panel = createTemporaryObject(panelComponent, window)
            compare([panel.minimumWidth, panel.minimumHeight], [400, 600])
            compareColor(panel.color, "#E0E0E0")
            compare(panel.modality, Qt.WindowModal)
            compare(panel.transientParent, window.Window.window)
            const stack = panel.stack
            compare(stack.depth, 0)
            verify(stack.height >= 400)
            const button = findChild(panel.contentItem, "closeButton")
            compare(button.imageSource, "qrc:/OVT_Common/images/close.png")
            compare(button.tooltipText, "Close")
            // Bottom right, inside the 10 px margins.
            tryVerify(function() { return button.mapToItem(panel.contentItem, 0, 0).x === panel.width - 10 - button.width })
            compare(button.mapToItem(panel.contentItem, 0, 0).y, panel.height - 10 - button.height)
            // Nothing else shows: outside the button the window is its background colour.
            const image = grabImage(panel.contentItem)
            const corner = button.mapToItem(panel.contentItem, 0, 0)
            for (let x = 2; x < panel.width; x += 17) {
                for (let y = 2; y < panel.height; y += 17) {
                    if (x >= corner.x - 2 && x < corner.x + button.width + 2 && y >= corner.y - 2
                            && y < corner.y + button.height + 2)
                        continue
                    compareColor(image.pixel(x, y), "#E0E0E0", "at " + x + ", " + y)
                }
            }
            compare(stack.currentItem, null)
        }

        function test_closeButtonDestroysTheWindow() {
            const panel = createTemporaryObject(panelComponent, window)
            const button = findChild(panel.contentItem, "closeButton")
            tryVerify(function() { return button.mapToItem(panel.contentItem, 0, 0).x === panel.width - 10 - button.width })
            panelsDestroyed = 0
            mouseClick(button)
            verify(!panel.visible)
            tryCompare(window, "panelsDestroyed", 1)
        }

        function test_escapeDestroysTheWindow() {
            const panel = createTemporaryObject(panelComponent, window)
            panel.requestActivate()
            // Keys reach the window once it holds the focus.
            tryVerify(function() { return panel.activeFocusItem !== null })
            panelsDestroyed = 0
            keyClick(Qt.Key_Escape)
            tryCompare(window, "panelsDestroyed", 1)
        }

        function test_pagesCrossFade() {
            const panel = createTemporaryObject(panelComponent, window)
            const first = pageComponent.createObject(null)
            const second = pageComponent.createObject(null)
            panel.stack.push(first, {}, StackView.Immediate)
            testClock.take()
            panel.stack.push(second)
            testClock.advance(96)
            verify(second.opacity > 0.2 && second.opacity < 0.8, "entering: " + second.opacity)
            verify(first.opacity > 0.2 && first.opacity < 0.8, "leaving: " + first.opacity)
            verify(Math.abs(first.opacity + second.opacity - 1) < 0.1)
            testClock.advance(200)
            compare(second.opacity, 1)
            tryCompare(panel.stack, "busy", false)
            compare(first.opacity, 1, "the page that left is back at full opacity")
            panel.stack.pop()
            testClock.advance(96)
            verify(first.opacity > 0.2 && first.opacity < 0.8, "entering again: " + first.opacity)
            testClock.advance(200)
            tryCompare(panel.stack, "busy", false)
            compare(second.opacity, 1)
            compare(first.opacity, 1)
            first.destroy()
        }
    }
}
