import QtQuick
import QtQuick.Controls
import QtQml.Models
import OVTCommon 1.0

// What the archive's record tables share: the rows of one shared archive list under a header whose
// titles sort the list in the database, one whole row selected by mouse or keyboard, and the opening of
// a row (`doubleClicked`). A member names its list, columns, cell texts, sort keys and accessible
// names; the list's further columns get no width and no cells. A table never changes data.
Item {
    id: root

    // What a member gives.
    property alias model: view.model
    // The sort keys of the visible columns in display order, then one hidden key.
    property var columnRoles: []
    property var columnTitles: []
    property string sortPrefix: ""
    property int defaultSortColumn: 0
    property int defaultSortOrder: Qt.AscendingOrder
    property string tableName: ""
    property bool cellNames: true
    // When the keys of a focused cell act, and whether Up and Down step from the focused cell's row
    // (or from the selected row).
    property bool cellKeysOn: navigationOn
    property bool stepFromCell: false
    // The text of a visible cell, from its column and the fields of its row.
    property var cellText: function(column, fields) {
        return fieldText(fields[columnRoles[column]])
    }

    readonly property alias table: view
    // The header's sort state: `sortColumn` (an index into columnRoles) and `sortOrder`.
    readonly property alias headerView: header
    readonly property int visibleColumns: columnTitles.length
    readonly property bool tableFocus: focusManager.groups[focusManager.currentIndex] === view
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    property color headerColor: ovtGS.tableHeaderColor
    property int headerHeight: ovtGS.table_headerHeight
    property string headerFontFamily: ovtGS.tableHeaderFontFamily
    property int headerTextSize: ovtGS.table_headerTextSize
    property color headerTextColor: ovtGS.tableHeaderTextColor
    property bool headerBold: ovtGS.tableHeaderBold
    property bool headerUpperCase: ovtGS.tableHeaderUpperCase
    property int rowHeight: ovtGS.table_RowHeight
    property bool alternateRows: ovtGS.tableAlternateRows
    property color rowColor: ovtGS.table_RowColor
    property color rowColorAlt: ovtGS.table_RowColorAlternate
    property color rowColorSel: ovtGS.table_RowColorSelected
    property color rowLineColor: ovtGS.tableRowLineColor
    property string textFontFamily: ovtGS.tableTextFontFamily
    property int textSize: ovtGS.table_TextPixelSize
    property int textSizeSelected: ovtGS.table_TextPixelSizeSelected
    property color textColor: ovtGS.table_TextColor
    property color textColorSelected: ovtGS.table_TextColorSelected
    property int scrollBarSize: ovtGS.scrollBarSize
    property int scrollBarGap: ovtGS.scrollBarGap
    property int scrollBarMargin: scrollBarSize + scrollBarGap
    property color scrollBarBackground: ovtGS.scrollBarBackground
    property color scrollBarColor: ovtGS.scrollBarColor
    property color tableBorderColor: ovtGS.tableBorderColor

    signal doubleClicked(real row)
    // The list's sort follows the header from now on.
    signal sortBound()

    function fieldText(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    // A click on a title: the sort column again flips the order, another column takes the sort and keeps it.
    function sortBy(column) {
        if (column === header.sortColumn)
            header.sortOrder = header.sortOrder === Qt.AscendingOrder ? Qt.DescendingOrder : Qt.AscendingOrder
        else
            header.sortColumn = column
    }

    // The table's own key names, prefixed, are all that reach the list's sort.
    function bindSort() {
        if (!model)
            return
        model.sortColumn = Qt.binding(() => root.sortPrefix + root.columnRoles[header.sortColumn])
        model.sortOrder = Qt.binding(() => header.sortOrder)
        sortBound()
    }

    Component.onCompleted: bindSort()

    // The keyboard model of the controls: Tab and Backtab move between the focus groups while
    // navigation is on; keys handled by the table mark the keyboard active, clicks end it.
    QtObject {
        id: keys

        function enterKeyboardMode() {
            if (!keyboardActive)
                keyboardActive = true
        }

        function leaveKeyboardMode() {
            if (keyboardActive)
                keyboardActive = false
        }

        function nextGroup(event) {
            if (root.navigationOn) {
                focusManager.focusNextGroup()
                enterKeyboardMode()
            }
            event.accepted = true
        }

        function previousGroup(event) {
            if (root.navigationOn) {
                focusManager.focusPreviousGroup()
                enterKeyboardMode()
            }
            event.accepted = true
        }
    }

    Connections {
        target: view.model
        ignoreUnknownSignals: true
        function onUpdated() {
            view.selectionModel.clear()
        }
    }

    HorizontalHeaderView {
        id: header
        objectName: "header"

        property int sortColumn: root.defaultSortColumn
        property int sortOrder: root.defaultSortOrder
        readonly property alias columnTitles: root.columnTitles

        width: root.width - root.scrollBarMargin
        height: root.headerHeight
        syncView: view
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        delegate: Rectangle {
            id: headerCell

            required property int column
            readonly property bool sorted: column === header.sortColumn

            objectName: "headerCell" + column
            implicitWidth: 100
            implicitHeight: root.headerHeight
            color: root.headerColor

            Row {
                x: 5
                width: parent.width - 10
                height: parent.height
                spacing: 5
                clip: true

                Image {
                    objectName: "sortIndicator"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: headerCell.sorted
                    width: 10
                    height: 10
                    sourceSize: Qt.size(20, 20)
                    source: header.sortOrder === Qt.AscendingOrder ? "qrc:/OVT_Common/images/sort-up.png"
                                                                   : "qrc:/OVT_Common/images/sort-down.png"
                }

                Text {
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (headerCell.sorted ? 15 : 0)
                    elide: Text.ElideRight
                    text: {
                        const title = headerCell.column < root.visibleColumns ? root.columnTitles[headerCell.column] : ""
                        return root.headerUpperCase ? title.toUpperCase() : title
                    }
                    font.family: root.headerFontFamily
                    font.pixelSize: root.headerTextSize
                    font.bold: root.headerBold
                    color: root.headerTextColor
                }
            }

            // The cell less 5 px at each edge sorts; the edges belong to the column dividers.
            MouseArea {
                objectName: "sortArea"
                x: 5
                width: Math.max(0, parent.width - 10)
                height: parent.height
                onClicked: root.sortBy(headerCell.column)
            }

            // The divider at the right edge sets the column's width; 100 px or less is refused.
            MouseArea {
                id: divider
                objectName: "divider"

                property real startX: 0
                property real startWidth: 0

                x: parent.width - 5
                width: 5
                height: parent.height
                cursorShape: Qt.SplitHCursor
                preventStealing: true
                onPressed: (mouse) => {
                    startX = mapToItem(root, mouse.x, 0).x
                    startWidth = headerCell.width
                }
                onPositionChanged: (mouse) => {
                    if (pressed)
                        view.setUserWidth(headerCell.column, startWidth + mapToItem(root, mouse.x, 0).x - startX)
                }
            }
        }
    }

    Rectangle {
        objectName: "tableBackground"
        x: view.x
        y: view.y
        width: view.width
        height: view.height
        color: ovtGS.tableBackground
    }

    TableView {
        id: view
        objectName: "tableView"

        // The widths the user gave by dragging a divider, by column.
        property var userWidths: ({})
        // N equal shares of the view's width, with the user's widths in their place.
        readonly property var colWidth: {
            const widths = []
            for (let i = 0; i < root.visibleColumns; ++i) {
                const given = userWidths[i]
                widths.push(given !== undefined ? given : width / root.visibleColumns)
            }
            return widths
        }
        readonly property real columnsWidth: colWidth.reduce((sum, w) => sum + w, 0)

        y: header.height
        width: root.width - root.scrollBarMargin
        // A hidden table makes no cells: the archive's other tabs wait until they are shown.
        height: visible ? root.height - y - root.scrollBarMargin : 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        pointerNavigationEnabled: false
        // A cell keeps the focus it was given: a cell item never moves to another cell.
        reuseItems: false
        columnWidthProvider: (column) => column < root.visibleColumns ? colWidth[column] : 0
        rowHeightProvider: () => root.rowHeight
        // A hidden table has no cells to lay out (a layout forced then is refused): it is laid out once
        // it shows, after its height has come back.
        property bool layoutPending: false
        onColWidthChanged: relayout()
        onVisibleChanged: {
            if (visible && layoutPending)
                Qt.callLater(relayout)
        }

        function relayout() {
            layoutPending = !visible
            if (visible)
                forceLayout()
        }
        // The content is as wide as the visible columns, whatever else would set it.
        onContentWidthChanged: {
            if (contentWidth !== columnsWidth)
                contentWidth = columnsWidth
        }
        onColumnsWidthChanged: contentWidth = columnsWidth

        Accessible.role: Accessible.Table
        Accessible.name: root.tableName

        selectionModel: ItemSelectionModel {
            model: view.model
        }

        // Scrolls the least that shows the whole row (rows are all one height). Set on the content
        // position, so that it holds across a layout still to come (a list read just now is laid out at
        // the next frame, and that layout drops a request to position the view).
        function showRow(row) {
            if (row < 0 || row >= rows)
                return
            const top = row * root.rowHeight
            if (top < contentY)
                contentY = top
            else if (top + root.rowHeight > contentY + height)
                contentY = top + root.rowHeight - height
        }

        function setUserWidth(column, width) {
            if (column < 0 || column >= root.visibleColumns || width <= 100)
                return
            const widths = Object.assign({}, userWidths)
            widths[column] = width
            userWidths = widths
        }

        // The one selected row, -1 when none is (or, after a host's doing, several are).
        function selectedRow() {
            const rows = selectionModel.selectedRows(0)
            return rows.length === 1 ? rows[0].row : -1
        }

        // Every column of the row, hidden ones included; a row outside the list selects nothing.
        function selectRow(row) {
            selectionModel.clear()
            if (row < 0 || row >= rows)
                return
            selectionModel.select(model.index(row, 0), ItemSelectionModel.Select | ItemSelectionModel.Rows)
        }

        // The cell is made once it is in sight, so its focus waits for the next turn of the event loop.
        function focusCell(row, column) {
            positionViewAtCell(column, row, TableView.Contain)
            Qt.callLater(() => {
                const cell = itemAtCell(column, row)
                if (cell)
                    cell.forceActiveFocus()
            })
        }

        function step(by) {
            const selected = selectedRow()
            const target = selectionModel.hasSelection ? selected + by : (by > 0 ? 0 : -1)
            if (selectionModel.hasSelection && selected < 0)
                return
            if (target < 0 || target >= rows)
                return
            selectRow(target)
            focusCell(target, 0)
        }

        Keys.onPressed: (event) => {
            switch (event.key) {
            case Qt.Key_Up:
            case Qt.Key_Down:
                keys.enterKeyboardMode()
                step(event.key === Qt.Key_Down ? 1 : -1)
                event.accepted = true
                break
            case Qt.Key_Tab:
                keys.nextGroup(event)
                break
            case Qt.Key_Backtab:
                keys.previousGroup(event)
                break
            }
        }

        delegate: Rectangle {
            id: cell

            required property int row
            required property int column
            required property bool selected
            required property var model
            readonly property string text: column < root.visibleColumns ? root.cellText(column, model) : ""

            objectName: "cell_" + row + "_" + column
            implicitWidth: 100
            implicitHeight: root.rowHeight
            color: selected ? root.rowColorSel
                            : (root.alternateRows && row % 2 === 1 ? root.rowColorAlt : root.rowColor)

            Accessible.role: Accessible.Cell
            Accessible.name: root.cellNames && column < root.visibleColumns
                             ? root.columnTitles[column].replace(":", " ") + (text === "" ? "unknown" : text)
                             : ""

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.rowLineColor
            }

            Text {
                objectName: "cellText"
                x: 5
                width: parent.width - 5
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: cell.text
                font.family: root.textFontFamily
                font.pixelSize: cell.selected ? root.textSizeSelected : root.textSize
                color: cell.selected ? root.textColorSelected : root.textColor
            }

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    keys.leaveKeyboardMode()
                    view.selectRow(cell.row)
                }
                onDoubleClicked: {
                    keys.leaveKeyboardMode()
                    root.doubleClicked(cell.row)
                }
            }

            // Up and Down from the selected row (or the focused one), as the member says.
            function stepRow(by, event) {
                if (row + by < 0 || row + by >= view.rows)
                    return
                const selected = view.selectedRow()
                if (selected < 0 && !view.selectionModel.hasSelection) {
                    view.selectRow(row)
                    view.positionViewAtRow(row, TableView.Contain)
                    event.accepted = true
                    return
                }
                const target = (root.stepFromCell ? row : selected) + by
                if (selected < 0 || target < 0 || target >= view.rows)
                    return
                view.selectRow(target)
                view.positionViewAtRow(target, TableView.Contain)
                view.focusCell(target, column)
                event.accepted = true
            }

            // Keys the cell does not take go on to the view.
            Keys.onPressed: (event) => {
                event.accepted = false
                if (event.key === Qt.Key_Tab) {
                    keys.nextGroup(event)
                    return
                }
                if (event.key === Qt.Key_Backtab) {
                    keys.previousGroup(event)
                    return
                }
                if (!root.cellKeysOn)
                    return
                keys.enterKeyboardMode()
                switch (event.key) {
                case Qt.Key_Right:
                    if (column + 1 < root.visibleColumns) {
                        view.focusCell(row, column + 1)
                        event.accepted = true
                    }
                    break
                case Qt.Key_Left:
                    if (column > 0) {
                        view.focusCell(row, column - 1)
                        event.accepted = true
                    }
                    break
                case Qt.Key_Down:
                    stepRow(1, event)
                    break
                case Qt.Key_Up:
                    stepRow(-1, event)
                    break
                case Qt.Key_Space:
                case Qt.Key_Enter:
                case Qt.Key_Return:
                    root.doubleClicked(row)
                    event.accepted = true
                    break
                }
            }
        }

        ScrollBar.vertical: ScrollBar {
            objectName: "verticalScrollBar"
            parent: root
            x: root.width - root.scrollBarSize
            y: view.y
            height: view.height
            visible: view.contentHeight > view.height
            policy: ScrollBar.AlwaysOn
            padding: 0
            contentItem: Rectangle {
                implicitWidth: root.scrollBarSize
                radius: root.scrollBarSize / 2
                color: root.scrollBarColor
            }
            background: Rectangle {
                implicitWidth: root.scrollBarSize
                radius: root.scrollBarSize / 2
                color: root.scrollBarBackground
            }
        }

        ScrollBar.horizontal: ScrollBar {
            objectName: "horizontalScrollBar"
            parent: root
            x: 0
            y: root.height - root.scrollBarSize
            width: root.width - root.scrollBarMargin
            visible: view.contentWidth > view.width
            policy: ScrollBar.AlwaysOn
            padding: 0
            contentItem: Rectangle {
                implicitHeight: root.scrollBarSize
                radius: root.scrollBarSize / 2
                color: root.scrollBarColor
            }
            background: Rectangle {
                implicitHeight: root.scrollBarSize
                radius: root.scrollBarSize / 2
                color: root.scrollBarBackground
            }
        }
    }

    // The frame over the view: 3 px of the focus colour while the keyboard is on the table.
    Rectangle {
        objectName: "frame"
        readonly property bool outlined: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && root.tableFocus
        x: view.x
        y: view.y
        width: view.width
        height: view.height
        color: "transparent"
        border.width: outlined ? 3 : 1
        border.color: outlined ? ovtGS.focusOutlineColor : root.tableBorderColor
    }
}
