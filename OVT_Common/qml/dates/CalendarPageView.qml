import QtQuick

// One of the calendar's three page views: its pages in one row, one shown at a time. Pages are built
// as they come into the view and dropped when they leave it, so that a page moved to is built anew.
// A sideways drag settles on a whole page, at most one page away from where it began.
ListView {
    id: view

    required property Item calendar
    // Where the view last came to rest, and where the running drag began.
    property real restingX: contentX
    property real dragStartX: 0

    anchors.fill: parent
    anchors.margins: 2
    clip: true
    orientation: ListView.Horizontal
    currentIndex: -1
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    // No flick: the view settles by itself after a drag.
    maximumFlickVelocity: 0
    cacheBuffer: 1

    // Pages are as wide as the calendar and overhang the view by its margins on both sides.
    function restingXOf(page) {
        return originX + page * calendar.width + anchors.margins
    }

    function pageAt(x) {
        return Math.round((x - originX - anchors.margins) / calendar.width)
    }

    // Centred; a page outside the view's range is no move.
    function showPage(page) {
        if (page < 0 || page >= count)
            return
        settling.stop()
        positionViewAtIndex(page, ListView.Center)
        restingX = contentX
    }

    // A drag stays within a page of the page it counts from; a quarter of a page turns it.
    onContentXChanged: {
        if (!dragging)
            return
        const reach = calendar.width - 1
        if (contentX > restingX + reach)
            contentX = restingX + reach
        else if (contentX < restingX - reach)
            contentX = restingX - reach
    }
    // A drag that interrupts the settling counts from the page being settled on.
    onDragStarted: {
        dragStartX = contentX
        if (!settling.running)
            return
        settling.stop()
        restingX = settling.to
    }
    onDragEnded: {
        const moved = contentX - dragStartX
        let page = pageAt(restingX)
        if (moved > calendar.width / 4)
            page += 1
        else if (moved < -calendar.width / 4)
            page -= 1
        page = Math.max(0, Math.min(count - 1, page))
        settling.to = restingXOf(page)
        settling.restart()
    }

    NumberAnimation {
        id: settling
        target: view
        property: "contentX"
        duration: 200
        easing.type: Easing.OutQuad
        onFinished: view.restingX = view.contentX
    }

    Keys.onEscapePressed: (event) => calendar.escapePressed(event)
}
