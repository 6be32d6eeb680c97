import QtQuick
import QtQuick.Controls
import QtQml.Models
import OVTCommon 1.0

// What the studies and documents tables share: twelve columns of one archive list under a header that
// sorts the list in the database, a check box column, one or several selected rows by mouse (a click
// acts 100 ms later, so that the two clicks of a double click never act as clicks) and keys, and the
// opening of a row (`rowOpened`). A member names its columns, cell texts and chips, and may make a
// selected row taller; the multi-selection mode belongs to the host, which the member binds to
// `multiSelection` and sets on `multiSelectionRequested`.
Item {
    id: root

    // What a member gives.
    property alias model: view.model
    // The sort key of each of the twelve columns (column 0 is not sortable).
    property var columnRoles: []
    property var columnTitles: []
    property var storedWidths: []
    property string tableName: ""
    property bool multiSelection: false
    // The header's check box, clearing, also ends the multi-selection mode.
    property bool headerClearEndsMode: false
    // The column whose cells show chips instead of a text, and the chips of a row: [{ text, style }].
    property int chipsColumn: 5
    property var chipsOf: function(fields) { return [] }
    // The chips' distance from the top of the row; negative: centred in the row.
    property int chipsTop: -1
    property var cellText: function(column, fields) {
        return fieldText(fields[columnRoles[column]])
    }
    property var rowHeightOf: function(row) { return root.rowHeight }
    // The height of a cell's coloured band; the rest of a taller row shows what lies behind the view.
    property int bandHeight: rowHeight
    // What stands in a cell beyond its text: `cell` is the cell item.
    property Component cellExtra: null
    // Runs in selectRow between the clearing and the selecting, with the row.
    property var beforeSelect: function(row) {}

    property int selectionCount: 0
    property int currentRow: -1

    readonly property alias table: view
    readonly property alias selectionModel: view.selectionModel
    readonly property alias horizontalHeader: header
    readonly property bool tableFocus: focusManager.groups[focusManager.currentIndex] === view
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property int columnCount: 12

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

    // Double click (100 ms later), or Enter, Return or Space on a cell.
    signal rowOpened(int row)
    signal multiSelectionRequested(bool on)
    // After every selection change the table makes.
    signal selectionActed()

    function fieldText(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    function rowCount() {
        if (!model)
            return 0
        return typeof model.rowCount === "function" ? model.rowCount() : (model.length || 0)
    }

    // The model's sort follows the header's state.
    function setSortBindings() {
        if (!model || model.sortColumn === undefined)
            return
        model.sortColumn = Qt.binding(() => root.columnRoles[header.sortColumn])
        model.sortOrder = Qt.binding(() => header.sortOrder)
    }

    function recount() {
        selectionCount = view.selectionModel.selectedRows(0).length
    }

    // A click on a title of columns 1 to 11: the sort column flips its order, another takes the sort.
    function sortBy(column) {
        if (column < 1 || column >= columnCount)
            return
        selectionCount = 0
        if (column === header.sortColumn)
            header.sortOrder = header.sortOrder === Qt.AscendingOrder ? Qt.DescendingOrder : Qt.AscendingOrder
        else
            header.sortColumn = column
    }

    // The header's check box: all rows when none is selected, else none.
    function toggleAll() {
        if (selectionCount === 0 && !view.selectionModel.hasSelection) {
            const n = rowCount()
            for (let i = 0; i < n; ++i)
                view.selectionModel.select(model.index(i, 0), ItemSelectionModel.Select | ItemSelectionModel.Rows)
        } else {
            view.selectionModel.clear()
            if (headerClearEndsMode && multiSelection)
                multiSelectionRequested(false)
        }
        recount()
        view.forceLayout()
        selectionActed()
    }

    // The check box of a row.
    function checkBoxAction(row) {
        if (view.isSelected(row)) {
            view.deselectRow(row)
            if (multiSelection && selectionCount === 1)
                multiSelectionRequested(false)
        } else {
            view.selectRow(row, true)
            if (!multiSelection && selectionCount > 1)
                multiSelectionRequested(true)
        }
    }

    // A click on a cell of columns 1 to 11, once no double click came.
    function clickAction(row) {
        if (view.isSelected(row) && multiSelection) {
            view.deselectRow(row)
            if (selectionCount === 1)
                multiSelectionRequested(false)
        } else {
            view.selectRow(row, multiSelection)
        }
    }

    function doubleClickAction(row) {
        if (keyboardActive)
            keyboardActive = false
        if (multiSelection)
            multiSelectionRequested(false)
        view.selectRow(row, false)
        refreshGuiTimer.row = row
        refreshGuiTimer.restart()
    }

    Connections {
        target: view.model
        ignoreUnknownSignals: true
        // A list read anew drops the selection: the count follows it.
        function onUpdated() {
            view.selectionModel.clear()
            root.recount()
        }
    }

    Connections {
        target: view.selectionModel
        // Selections made from outside (the duplicate's highlight) are counted too.
        function onSelectionChanged() {
            root.recount()
        }
    }

    Timer {
        id: refreshGuiTimer
        objectName: "refreshGuiTimer"
        property int row: -1
        interval: 100
        repeat: false
        onTriggered: root.rowOpened(row)
    }

    // The keyboard model of the controls: Tab and Backtab move between the focus groups while
    // navigation is on; keys handled by the table mark the keyboard active.
    QtObject {
        id: keys

        function enterKeyboardMode() {
            if (!keyboardActive)
                keyboardActive = true
        }

        function nextGroup(event) {
            if (root.navigationOn) {
                focusManager.focusNextGroup()
                enterKeyboardMode()
                event.accepted = true
            }
        }

        function previousGroup(event) {
            if (root.navigationOn) {
                focusManager.focusPreviousGroup()
                enterKeyboardMode()
                event.accepted = true
            }
        }
    }

    HorizontalHeaderView {
        id: header
        objectName: "header"

        property int sortColumn: 6
        property int sortOrder: Qt.DescendingOrder

        width: root.width - root.scrollBarMargin
        height: root.headerHeight
        syncView: view
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        delegate: Rectangle {
            id: headerCell

            required property int column
            readonly property bool sorted: column === header.sortColumn && column > 0

            objectName: "headerCell" + column
            implicitWidth: 100
            implicitHeight: root.headerHeight
            color: root.headerColor
            clip: true

            CheckBoxRow {
                objectName: "headerCheckBox"
                visible: headerCell.column === 0
                anchors.centerIn: parent
                tristate: true
                selection: root.selectionCount
                total: root.rowCount()
                label: root.selectionCount + "/" + total
                labelColor: root.headerTextColor
                labelSize: root.headerTextSize
                onClicked: root.toggleAll()
            }

            Row {
                visible: headerCell.column > 0
                x: 5
                width: parent.width - 10
                height: parent.height
                spacing: 5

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
                        const title = headerCell.column < root.columnTitles.length ? root.columnTitles[headerCell.column] : ""
                        return root.headerUpperCase ? title.toUpperCase() : title
                    }
                    font.family: root.headerFontFamily
                    font.pixelSize: root.headerTextSize
                    font.bold: root.headerBold
                    color: root.headerTextColor
                }
            }

            MouseArea {
                objectName: "sortArea"
                enabled: headerCell.column > 0
                x: 5
                width: Math.max(0, parent.width - 10)
                height: parent.height
                onClicked: root.sortBy(headerCell.column)
            }

            // The divider at the right edge sets the column's width; 100 px or less is refused.
            MouseArea {
                objectName: "divider"

                property real startX: 0
                property real startWidth: 0

                enabled: headerCell.column > 0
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

    // Behind the rows: a member's background of the taller part of a row.
    property alias behindRows: behindRows
    Item {
        id: behindRows
        x: view.x
        y: view.y
        width: view.width
        height: view.height
    }

    TableView {
        id: view
        objectName: "tableView"

        // The widths the user gave by dragging a divider, by column; they become the stored widths.
        property var userWidths: ({})
        readonly property var widths: {
            const list = []
            for (let i = 0; i < root.columnCount; ++i) {
                const given = userWidths[i]
                list.push(i === 0 ? 100 : (given !== undefined ? given : (root.storedWidths[i] || 0)))
            }
            return list
        }
        readonly property real columnsWidth: widths.reduce((sum, w) => sum + w, 0) + 40

        y: header.height
        width: root.width - root.scrollBarMargin
        height: root.height - y - root.scrollBarMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        pointerNavigationEnabled: false
        reuseItems: false
        columnWidthProvider: (column) => column < root.columnCount ? widths[column] : 0
        rowHeightProvider: (row) => root.rowHeightOf(row)
        onWidthsChanged: forceLayout()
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

        function setUserWidth(column, width) {
            if (column < 1 || column >= root.columnCount || width <= 100 || !(root.storedWidths[column] > 0))
                return
            const given = Object.assign({}, userWidths)
            given[column] = width
            userWidths = given
        }

        function isSelected(row) {
            return row >= 0 && row < rows && selectionModel.isRowSelected(row, model.index(0, 0).parent)
        }

        // Scrolls the least that shows the whole row, on the content position, so that it holds across
        // a layout still to come (a list read just now is laid out at the next frame).
        function showRow(row) {
            if (row < 0 || row >= root.rowCount())
                return
            const top = row * root.rowHeight
            if (top < contentY)
                contentY = top
            else if (top + root.rowHeightOf(row) > contentY + height)
                contentY = top + root.rowHeightOf(row) - height
        }

        // The one selected row, -1 when none or several are.
        function selectedRow() {
            const selected = selectionModel.selectedRows(0)
            return selected.length === 1 ? selected[0].row : -1
        }

        // The most recently selected row, -1 without a selection.
        function lastSelectedRow() {
            const selected = selectionModel.selectedRows(0)
            return selected.length > 0 ? selected[selected.length - 1].row : -1
        }

        function selectRow(row, multipleSelection) {
            if (row < 0 || row >= root.rowCount())
                return
            if (!multipleSelection)
                selectionModel.clear()
            root.beforeSelect(row)
            selectionModel.select(model.index(row, 0), ItemSelectionModel.Select | ItemSelectionModel.Rows)
            root.recount()
            root.currentRow = row
            forceLayout()
            root.selectionActed()
        }

        function deselectRow(row) {
            if (row < 0 || row >= root.rowCount())
                return
            selectionModel.select(model.index(row, 0), ItemSelectionModel.Deselect | ItemSelectionModel.Rows)
            root.recount()
            forceLayout()
            root.selectionActed()
        }

        // Scrolled to in full first; the cell is made once it is in sight, so its focus waits for the
        // next turn of the event loop.
        function focusCell(row, column) {
            positionViewAtCell(Qt.point(column, row), TableView.Contain)
            Qt.callLater(() => {
                const cell = itemAtCell(Qt.point(column, row))
                if (cell)
                    cell.forceActiveFocus()
            })
        }

        Keys.onPressed: (event) => {
            event.accepted = false
            switch (event.key) {
            case Qt.Key_Up: {
                keys.enterKeyboardMode()
                const selected = selectedRow()
                if (selected > 0) {
                    selectRow(selected - 1, false)
                    focusCell(selected - 1, 0)
                }
                event.accepted = true
                break
            }
            case Qt.Key_Down: {
                keys.enterKeyboardMode()
                const selected = selectedRow()
                if (!selectionModel.hasSelection && rows > 0) {
                    selectRow(0, false)
                    focusCell(0, 0)
                } else if (selected >= 0 && selected + 1 < rows) {
                    selectRow(selected + 1, false)
                    focusCell(selected + 1, 0)
                }
                event.accepted = true
                break
            }
            case Qt.Key_Tab:
                keys.nextGroup(event)
                break
            case Qt.Key_Backtab:
                keys.previousGroup(event)
                break
            }
        }

        delegate: Item {
            id: cell

            required property int row
            required property int column
            required property bool selected
            required property var model
            readonly property bool shown: column < root.columnCount
            readonly property string text: shown && column > 0 && column !== root.chipsColumn
                                           ? root.cellText(column, model) : ""

            objectName: "cell_" + row + "_" + column
            implicitWidth: 100
            implicitHeight: root.rowHeight
            // The preview of a member may reach over the cells at its left.
            z: cellExtraLoader.item ? 1 : 0

            Accessible.role: Accessible.Cell
            Accessible.name: shown && column > 0
                             ? root.columnTitles[column].replace(":", " ") + (text === "" ? "unknown" : text)
                             : ""

            Rectangle {
                objectName: "band"
                width: parent.width
                height: Math.min(parent.height, root.bandHeight)
                color: cell.selected ? root.rowColorSel
                                     : (root.alternateRows && cell.row % 2 === 1 ? root.rowColorAlt : root.rowColor)
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: root.rowLineColor
            }

            // The cell's mouse area above takes its clicks, so that they wait for a double click.
            CheckBoxRow {
                objectName: "rowCheckBox"
                visible: cell.column === 0
                x: (parent.width - width) / 2
                y: (root.rowHeight - height) / 2
                label: ""
                checked: cell.selected
            }

            Text {
                objectName: "cellText"
                visible: cell.column > 0 && cell.column !== root.chipsColumn
                x: 5
                width: parent.width - 5
                height: root.rowHeight
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: cell.text
                font.family: root.textFontFamily
                font.pixelSize: cell.selected ? root.textSizeSelected : root.textSize
                color: cell.selected ? root.textColorSelected : root.textColor
            }

            Row {
                objectName: "chips"
                visible: cell.column === root.chipsColumn
                x: 5
                y: root.chipsTop >= 0 ? root.chipsTop : (root.rowHeight - height) / 2
                spacing: 5
                enabled: false

                Repeater {
                    model: cell.column === root.chipsColumn ? root.chipsOf(cell.model) : []
                    delegate: Flag {
                        required property var modelData
                        text: modelData.text
                        style: modelData.style
                    }
                }
            }

            Loader {
                id: cellExtraLoader
                readonly property Item cell: cell
                sourceComponent: root.cellExtra
            }

            Timer {
                id: handleMouseEventsTimer
                objectName: "handleMouseEventsTimer"
                interval: 100
                repeat: false
                onTriggered: {
                    if (cell.column === 0)
                        root.checkBoxAction(cell.row)
                    else
                        root.clickAction(cell.row)
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: cell.column === 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: {
                    if (keyboardActive)
                        keyboardActive = false
                    handleMouseEventsTimer.restart()
                }
                onDoubleClicked: {
                    handleMouseEventsTimer.stop()
                    if (cell.column > 0)
                        root.doubleClickAction(cell.row)
                }
            }

            function moveTo(target, event) {
                view.focusCell(target, column)
                view.positionViewAtRow(target, TableView.Contain)
                view.selectRow(target, (event.modifiers & Qt.ControlModifier) !== 0)
                event.accepted = true
            }

            // Keys the cell does not take go on to the view and the table.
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
                if (!enableKeyboardNavigation || enableAccessibility)
                    return
                keys.enterKeyboardMode()
                const last = view.lastSelectedRow()
                const current = last >= 0 ? last : row
                const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
                switch (event.key) {
                case Qt.Key_Right:
                    if (column + 1 < root.columnCount) {
                        view.focusCell(current, column + 1)
                        event.accepted = true
                    }
                    break
                case Qt.Key_Left:
                    if (column > 0) {
                        view.focusCell(current, column - 1)
                        event.accepted = true
                    }
                    break
                case Qt.Key_Down:
                    if (current + 1 < view.rows)
                        moveTo(current + 1, event)
                    break
                case Qt.Key_Up:
                    if (current > 0)
                        moveTo(current - 1, event)
                    break
                case Qt.Key_Space:
                case Qt.Key_Enter:
                case Qt.Key_Return:
                    if (ctrl) {
                        if (cell.selected)
                            view.deselectRow(current)
                        else
                            view.selectRow(current, true)
                    } else {
                        view.selectRow(current, false)
                        root.rowOpened(current)
                    }
                    view.focusCell(current, column)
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
