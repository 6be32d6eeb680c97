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
    property var model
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
    // What stands in a cell beyond its text: `cell` is the cell item; only the cells of
    // `cellExtraColumn` have it, every cell when it is negative.
    property Component cellExtra: null
    property int cellExtraColumn: -1
    // Runs in selectRow between the clearing and the selecting, with the row.
    property var beforeSelect: function(row) {}

    // False while the member has its list still to read: the rows the list holds before go with it.
    property bool listRead: true

    property int selectionCount: 0
    property int currentRow: -1

    // The member's `SelectionTableView`.
    property Item table
    readonly property var selectionModel: table ? table.selectionModel : null
    readonly property alias keys: keys
    // Where the view stands, below the header and clear of the scroll bars.
    readonly property int viewY: headerHeight
    readonly property real viewWidth: width - scrollBarMargin
    readonly property real viewHeight: height - headerHeight - scrollBarMargin
    readonly property alias horizontalHeader: header
    // Behind the rows: where a member puts the background of the taller part of a row.
    readonly property alias behindRows: behindRows
    readonly property bool tableFocus: table !== null && focusManager.groups[focusManager.currentIndex] === table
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

    // A stored UTC text in the locale's short date and time.
    function dateText(value) {
        if (value === undefined || value === null || value === "")
            return ""
        const date = value instanceof Date ? value : new Date(value)
        return isNaN(date.getTime()) ? fieldText(value) : date.toLocaleString(Qt.locale(), Locale.ShortFormat)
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
        selectionCount = root.table.selectionModel.selectedRows(0).length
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
        if (selectionCount === 0 && !root.table.selectionModel.hasSelection) {
            const n = rowCount()
            for (let i = 0; i < n; ++i)
                root.table.selectionModel.select(model.index(i, 0), ItemSelectionModel.Select | ItemSelectionModel.Rows)
        } else {
            root.table.selectionModel.clear()
            if (headerClearEndsMode && multiSelection)
                multiSelectionRequested(false)
        }
        recount()
        root.table.relayout()
        selectionActed()
    }

    // The check box of a row.
    function checkBoxAction(row) {
        if (root.table.isSelected(row)) {
            root.table.deselectRow(row)
            if (multiSelection && selectionCount === 1)
                multiSelectionRequested(false)
        } else {
            root.table.selectRow(row, true)
            if (!multiSelection && selectionCount > 1)
                multiSelectionRequested(true)
        }
    }

    // A click on a cell of columns 1 to 11, once no double click came.
    function clickAction(row) {
        if (root.table.isSelected(row) && multiSelection) {
            root.table.deselectRow(row)
            if (selectionCount === 1)
                multiSelectionRequested(false)
        } else {
            root.table.selectRow(row, multiSelection)
        }
    }

    function doubleClickAction(row) {
        if (keyboardActive)
            keyboardActive = false
        if (multiSelection)
            multiSelectionRequested(false)
        root.table.selectRow(row, false)
        refreshGuiTimer.row = row
        refreshGuiTimer.restart()
    }

    Connections {
        // A plain list has no signals.
        target: root.model && typeof root.model.rowCount === "function" ? root.model : null
        ignoreUnknownSignals: true
        // A list read anew drops the selection: the count follows it.
        function onUpdated() {
            root.table.selectionModel.clear()
            root.recount()
        }
    }

    Connections {
        target: root.selectionModel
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
        syncView: root.table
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

            // In the first column only.
            Loader {
                active: headerCell.column === 0
                anchors.centerIn: parent
                sourceComponent: CheckBoxRow {
                    objectName: "headerCheckBox"
                    tristate: true
                    selection: root.selectionCount
                    // The list's count of rows (a plain list's length), followed as it changes.
                    total: root.model ? (root.model.count !== undefined ? root.model.count : (root.model.length || 0)) : 0
                    label: root.selectionCount + "/" + total
                    labelColor: root.headerTextColor
                    labelSize: root.headerTextSize
                    onClicked: root.toggleAll()
                }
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
                        root.table.setUserWidth(headerCell.column, startWidth + mapToItem(root, mouse.x, 0).x - startX)
                }
            }
        }
    }

    Rectangle {
        objectName: "tableBackground"
        y: root.viewY
        width: root.viewWidth
        height: root.viewHeight
        color: ovtGS.tableBackground
    }

    Item {
        id: behindRows
        y: root.viewY
        width: root.viewWidth
        height: root.viewHeight
    }

    // The frame over the view: 3 px of the focus colour while the keyboard is on the table.
    Rectangle {
        objectName: "frame"
        z: 2
        readonly property bool outlined: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && root.tableFocus
        y: root.viewY
        width: root.viewWidth
        height: root.viewHeight
        color: "transparent"
        border.width: outlined ? 3 : 1
        border.color: outlined ? ovtGS.focusOutlineColor : root.tableBorderColor
    }
}
