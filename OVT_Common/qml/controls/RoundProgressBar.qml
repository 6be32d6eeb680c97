import QtQuick

// Page dots: one circle per page, the current one filled. The row is not clipped to the item.
Item {
    id: root

    property int pageNumber: 0
    property int currentPage: 0

    width: 90
    height: 10

    Row {
        objectName: "dots"

        Item {
            width: 10
            height: 10
        }

        Repeater {
            model: Math.max(0, root.pageNumber)

            Item {
                width: 20
                height: 10

                Rectangle {
                    objectName: "dot" + index
                    width: 10
                    height: 10
                    radius: 5
                    border.width: 2
                    border.color: "darkgray"
                    color: index === root.currentPage ? "darkgray" : "transparent"
                }
            }
        }
    }
}
