import QtQuick
import QtQuick.Controls
import QtQml.Models
import OVTCommon 1.0

// The rows of a selection table (`SelectionTable`): its cells with their check box, text or chips,
// the clicks that wait out a double click, the keys, the selection functions and the scroll bars. A
// member table declares it, so that it may add what it keeps of the row selected last.
TableView {
    id: view
    objectName: "tableView"

    // The table it belongs to: its columns, looks, selection rules and signals.
    required property Item owner

    // The widths the user gave by dragging a divider, by column; they become the stored widths.
    property var userWidths: ({})
    readonly property var widths: {
        const list = []
        for (let i = 0; i < owner.columnCount; ++i) {
            const given = userWidths[i]
            list.push(i === 0 ? 100 : (given !== undefined ? given : (owner.storedWidths[i] || 0)))
        }
        return list
    }
    readonly property real columnsWidth: widths.reduce((sum, w) => sum + w, 0) + 40

    model: owner.model
    y: owner.viewY
    width: owner.viewWidth
    // A hidden table makes no cells: the other view of the studies panel waits until it is shown; nor
    // does a table whose list is still to be read.
    height: visible && owner.listRead ? owner.viewHeight : 0
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    pointerNavigationEnabled: false
    reuseItems: false
    columnWidthProvider: (column) => column < owner.columnCount ? widths[column] : 0
    rowHeightProvider: (row) => owner.rowHeightOf(row)
    onWidthsChanged: relayout()
    onContentWidthChanged: {
        if (contentWidth !== columnsWidth)
            contentWidth = columnsWidth
    }
    onColumnsWidthChanged: contentWidth = columnsWidth

    Accessible.role: Accessible.Table
    Accessible.name: owner.tableName

    selectionModel: ItemSelectionModel {
        model: view.model
    }

    // A hidden table has no cells to lay out (a layout forced then is refused): it is laid out once it
    // shows, after its height has come back.
    property bool layoutPending: false
    onVisibleChanged: {
        if (visible && layoutPending)
            Qt.callLater(relayout)
    }

    function relayout() {
        layoutPending = !visible
        if (visible)
            forceLayout()
    }

    function setUserWidth(column, width) {
        if (column < 1 || column >= owner.columnCount || width <= 100 || !(owner.storedWidths[column] > 0))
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
        if (row < 0 || row >= owner.rowCount())
            return
        const top = row * owner.rowHeight
        if (top < contentY)
            contentY = top
        else if (top + owner.rowHeightOf(row) > contentY + height)
            contentY = top + owner.rowHeightOf(row) - height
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
        if (row < 0 || row >= owner.rowCount())
            return
        if (!multipleSelection)
            selectionModel.clear()
        owner.beforeSelect(row)
        selectionModel.select(model.index(row, 0), ItemSelectionModel.Select | ItemSelectionModel.Rows)
        owner.recount()
        owner.currentRow = row
        relayout()
        owner.selectionActed()
    }

    function deselectRow(row) {
        if (row < 0 || row >= owner.rowCount())
            return
        selectionModel.select(model.index(row, 0), ItemSelectionModel.Deselect | ItemSelectionModel.Rows)
        owner.recount()
        relayout()
        owner.selectionActed()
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
            owner.keys.enterKeyboardMode()
            const selected = selectedRow()
            if (selected > 0) {
                selectRow(selected - 1, false)
                focusCell(selected - 1, 0)
            }
            event.accepted = true
            break
        }
        case Qt.Key_Down: {
            owner.keys.enterKeyboardMode()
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
            owner.keys.nextGroup(event)
            break
        case Qt.Key_Backtab:
            owner.keys.previousGroup(event)
            break
        }
    }

    // What a cell's loader shows, declared once for every cell; the cell is the loader's parent.
    Component {
        id: checkBoxComponent
        CheckBoxRow {
            readonly property Item cell: parent ? parent.parent : null
            objectName: "rowCheckBox"
            x: cell ? (cell.width - width) / 2 : 0
            y: (owner.rowHeight - height) / 2
            label: ""
            checked: !!cell && cell.selected
        }
    }

    Component {
        id: chipsComponent
        Row {
            readonly property Item cell: parent ? parent.parent : null
            objectName: "chips"
            x: 5
            y: owner.chipsTop >= 0 ? owner.chipsTop : (owner.rowHeight - height) / 2
            spacing: 5

            Repeater {
                model: parent.cell ? owner.chipsOf(parent.cell.model) : []
                delegate: Flag {
                    required property var modelData
                    text: modelData.text
                    style: modelData.style
                }
            }
        }
    }

    delegate: Item {
        id: cell

        required property int row
        required property int column
        required property bool selected
        required property var model
        readonly property bool shown: column < owner.columnCount
        readonly property string text: shown && column > 0 && column !== owner.chipsColumn
                                       ? owner.cellText(column, model) : ""

        objectName: "cell_" + row + "_" + column
        implicitWidth: 100
        implicitHeight: owner.rowHeight
        // The preview of a member may reach over the cells at its left.
        z: cellExtraLoader.item ? 1 : 0

        Accessible.role: Accessible.Cell
        Accessible.name: shown && column > 0
                         ? owner.columnTitles[column].replace(":", " ") + (text === "" ? "unknown" : text)
                         : ""

        Rectangle {
            objectName: "band"
            width: parent.width
            height: Math.min(parent.height, owner.bandHeight)
            color: cell.selected ? owner.rowColorSel
                                 : (owner.alternateRows && cell.row % 2 === 1 ? owner.rowColorAlt : owner.rowColor)
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: owner.rowLineColor
        }

        // The check box of the first column or the chips of theirs, made in those cells only: a row
        // has a dozen cells. The cell's mouse area above takes the check box's clicks, so that they
        // wait for a double click.
        Loader {
            enabled: cell.column === 0
            sourceComponent: cell.column === 0 ? checkBoxComponent
                                               : cell.column === owner.chipsColumn ? chipsComponent : null
        }

        Text {
            objectName: "cellText"
            visible: cell.column > 0 && cell.column !== owner.chipsColumn
            x: 5
            width: parent.width - 5
            height: owner.rowHeight
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: cell.text
            font.family: owner.textFontFamily
            font.pixelSize: cell.selected ? owner.textSizeSelected : owner.textSize
            color: cell.selected ? owner.textColorSelected : owner.textColor
        }

        Loader {
            id: cellExtraLoader
            readonly property Item cell: cell
            sourceComponent: owner.cellExtraColumn < 0 || cell.column === owner.cellExtraColumn ? owner.cellExtra : null
        }

        Timer {
            id: handleMouseEventsTimer
            objectName: "handleMouseEventsTimer"
            interval: 100
            repeat: false
            onTriggered: {
                if (cell.column === 0)
                    owner.checkBoxAction(cell.row)
                else
                    owner.clickAction(cell.row)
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
                    owner.doubleClickAction(cell.row)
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
                owner.keys.nextGroup(event)
                return
            }
            if (event.key === Qt.Key_Backtab) {
                owner.keys.previousGroup(event)
                return
            }
            if (!enableKeyboardNavigation || enableAccessibility)
                return
            owner.keys.enterKeyboardMode()
            const last = view.lastSelectedRow()
            const current = last >= 0 ? last : row
            const ctrl = (event.modifiers & Qt.ControlModifier) !== 0
            switch (event.key) {
            case Qt.Key_Right:
                if (column + 1 < owner.columnCount) {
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
                    owner.rowOpened(current)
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
        x: owner.width - owner.scrollBarSize
        y: view.y
        height: view.height
        visible: view.contentHeight > view.height
        policy: ScrollBar.AlwaysOn
        padding: 0
        contentItem: Rectangle {
            implicitWidth: owner.scrollBarSize
            radius: owner.scrollBarSize / 2
            color: owner.scrollBarColor
        }
        background: Rectangle {
            implicitWidth: owner.scrollBarSize
            radius: owner.scrollBarSize / 2
            color: owner.scrollBarBackground
        }
    }

    ScrollBar.horizontal: ScrollBar {
        objectName: "horizontalScrollBar"
        parent: root
        x: 0
        y: owner.height - owner.scrollBarSize
        width: owner.width - owner.scrollBarMargin
        visible: view.contentWidth > view.width
        policy: ScrollBar.AlwaysOn
        padding: 0
        contentItem: Rectangle {
            implicitHeight: owner.scrollBarSize
            radius: owner.scrollBarSize / 2
            color: owner.scrollBarColor
        }
        background: Rectangle {
            implicitHeight: owner.scrollBarSize
            radius: owner.scrollBarSize / 2
            color: owner.scrollBarBackground
        }
    }
}
