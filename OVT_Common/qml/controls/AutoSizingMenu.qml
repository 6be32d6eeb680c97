import QtQuick
import QtQuick.Controls

// A menu as wide as its widest item, and never narrower than 100 px.
Menu {
    id: root

    width: {
        let content = 0
        let padding = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (!item)
                continue
            if (item.contentItem)
                content = Math.max(content, item.contentItem.implicitWidth)
            padding = Math.max(padding, item.padding)
        }
        return Math.max(content + 2 * padding + 20, 100)
    }
}
