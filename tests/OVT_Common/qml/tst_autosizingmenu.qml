import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: menuComponent
        AutoSizingMenu {
            title: "File"
        }
    }

    // An item whose content is as wide as the test says.
    Component {
        id: itemComponent
        MenuItem {
            property real contentWidth: 0
            contentItem: Item {
                implicitWidth: contentWidth
                implicitHeight: 20
            }
        }
    }

    OVTTestCase {
        name: "AutoSizingMenu"

        function test_width_data() {
            return [
                { tag: "no items", items: [], width: 100 },
                { tag: "below the minimum", items: [{ content: 50, padding: 12 }, { content: 30, padding: 6 }],
                  width: 100 },
                { tag: "widest content", items: [{ content: 200, padding: 12 }, { content: 120, padding: 12 }],
                  width: 244 },
                { tag: "widest content and largest padding of different items",
                  items: [{ content: 200, padding: 4 }, { content: 20, padding: 16 }], width: 252 }
            ]
        }

        function test_width(row) {
            const menu = createTemporaryObject(menuComponent, window)
            for (const item of row.items)
                menu.addItem(createTemporaryObject(itemComponent, window,
                                                   { contentWidth: item.content, padding: item.padding }))
            compare(menu.count, row.items.length)
            compare(menu.width, row.width)
        }

        // Items added, removed or grown later change the width too.
        function test_widthFollowsTheItems() {
            const menu = createTemporaryObject(menuComponent, window)
            const wide = createTemporaryObject(itemComponent, window, { contentWidth: 200, padding: 12 })
            menu.addItem(createTemporaryObject(itemComponent, window, { contentWidth: 50, padding: 12 }))
            compare(menu.width, 100)
            menu.addItem(wide)
            compare(menu.width, 244)
            wide.contentWidth = 300
            compare(menu.width, 344)
            wide.padding = 20
            compare(menu.width, 360)
            menu.takeItem(1)
            compare(menu.width, 100)
        }

        function test_opensAsAMenu() {
            const menu = createTemporaryObject(menuComponent, window)
            menu.addItem(createTemporaryObject(itemComponent, window, { contentWidth: 200, padding: 12 }))
            menu.popup(window, 100, 100)
            verify(menu.visible)
            compare(menu.width, 244)
            menu.close()
        }
    }
}
