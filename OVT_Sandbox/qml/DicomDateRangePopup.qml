import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// The DICOM browser's study date range: a preset or two calendars, submitted as the manager's date
// filter and one "date" chip of the browser. The calendars open on the last preset chosen (one year
// ago to tomorrow at first), never on the range last submitted.
Popup {
    id: dateRangePopup
    objectName: "dateRangePopup"

    // The browser's filter object `filterObject`, which keeps the chips; the combo whose list opened this popup.
    property var browserFilters: null
    property var dateCombo: null

    // The day the presets and the first range count from (a test fixes it).
    property var today: () => new Date()
    property date _lastDateFrom: DateUtils.shiftedDay(today(), -1, 0, 0)
    property date _lastDateTo: DateUtils.shiftedDay(today(), 0, 0, 1)
    property var rangeItems: []
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool focusLookOn: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    property var focusGroups: [cancelButtonS].concat(rangeItems).concat([datePickerFrom, datePickerTo, dataRangeSubmit])

    readonly property var ranges: [qsTr("today"), qsTr("last week"), qsTr("last month"), qsTr("last 2 month"),
                                   qsTr("last year")]

    width: 900
    height: 350
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
        Behavior on opacity {
            NumberAnimation { duration: 100; easing.type: Easing.OutCubic }
        }
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    function loadDateRange(index) {
        const day = today()
        const start = DateUtils.rangePresetStart(index, day)
        datePickerFrom.setDate(start)
        _lastDateFrom = start
        const end = DateUtils.shiftedDay(day, 0, 0, 1)
        datePickerTo.setDate(end)
        _lastDateTo = end
    }

    function applyDateRangeFilter() {
        const fromDate = datePickerFrom.selectedDate
        const toDate = datePickerTo.selectedDate
        const from = Qt.formatDate(fromDate, "yyyyMMdd")
        const to = Qt.formatDate(toDate, "yyyyMMdd")
        // The full range the date controls allow filters nothing.
        if (from === "19000101" && to === Qt.formatDate(today(), "yyyyMMdd"))
            return
        dicomManager.studyDateFrom = parseInt(from)
        dicomManager.studyDateTo = parseInt(to)
        browserFilters.addFilter(qsTr("From ") + Qt.formatDate(fromDate, "dd/MM/yy") + qsTr(" to ")
                               + Qt.formatDate(toDate, "dd/MM/yy"), "date")
        close()
    }

    function moveFocus(event) {
        keyboardActive = true
        if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        event.accepted = true
    }

    function isActivation(event) {
        return event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
    }

    onAboutToShow: {
        datePickerFrom.setDate(new Date(_lastDateFrom.getTime()))
        datePickerTo.setDate(new Date(_lastDateTo.getTime()))
        height = topBar.height + ovtGS.scTopMargin + body.implicitHeight + ovtGS.scBottomMargin + bottomBar.height
    }
    onAboutToHide: {
        if (dateCombo)
            dateCombo.popup.close()
    }
    onVisibleChanged: {
        if (!navigationOn)
            return
        if (visible)
            focusManager.pushGroups(focusGroups, dateRangePopup)
        else
            focusManager.popGroups()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: topBar
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            Rectangle {
                visible: ovtGS.scTopLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            MultiLabel {
                anchors.left: parent.left
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                index: 4
                text: qsTr("Date Range Filter")
            }

            ButtonSet02_archive {
                id: cancelButtonS
                objectName: "cancelButtonS"
                anchors.right: parent.right
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.verticalCenter: parent.verticalCenter
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                radius: ovtGS.archiveTopButtonRadius
                margin: 4
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: dateRangePopup.close()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                id: body
                anchors.fill: parent
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
                spacing: 0
                implicitHeight: Math.max(presets.y + presets.height, pickers.implicitHeight)

                Item {
                    Layout.preferredWidth: 150
                    Layout.fillHeight: true

                    Column {
                        id: presets
                        objectName: "ranges"
                        y: 55
                        width: 100
                        spacing: 10

                        Repeater {
                            model: dateRangePopup.ranges

                            Rectangle {
                                id: rangeRow
                                required property var modelData
                                required property int index
                                readonly property bool focusLook: activeFocus && dateRangePopup.focusLookOn
                                objectName: "range" + index
                                width: 100
                                height: 30
                                radius: 3
                                color: rangeMouse.containsMouse || focusLook ? "#88b0c4de" : "transparent"
                                border.width: focusLook ? 2 : 1
                                border.color: focusLook ? "#327fdf" : "#aaa"
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData
                                Component.onCompleted: dateRangePopup.rangeItems = dateRangePopup.rangeItems.concat([rangeRow])

                                Keys.onPressed: event => {
                                    if (!dateRangePopup.navigationOn)
                                        return
                                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                                        dateRangePopup.moveFocus(event)
                                    } else if (dateRangePopup.isActivation(event)) {
                                        keyboardActive = true
                                        dateRangePopup.loadDateRange(index)
                                        event.accepted = true
                                    }
                                }

                                Text {
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    font.pixelSize: 13
                                    text: rangeRow.modelData
                                }

                                MouseArea {
                                    id: rangeMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    onClicked: {
                                        keyboardActive = false
                                        dateRangePopup.loadDateRange(rangeRow.index)
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    id: pickers
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 0

                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredHeight: 50
                        spacing: 40

                        Repeater {
                            model: [{ caption: qsTr("START DATE"), picker: datePickerFrom, name: "startDateText" },
                                    { caption: qsTr("END DATE"), picker: datePickerTo, name: "endDateText" }]

                            Column {
                                required property var modelData
                                width: modelData.picker.width

                                Text {
                                    text: parent.modelData.caption
                                    font.pixelSize: 10
                                    color: "#aaa"
                                }
                                Text {
                                    objectName: parent.modelData.name
                                    text: parent.modelData.picker.selectedDate.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
                                    font.pixelSize: 20
                                }
                            }
                        }
                    }

                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 40

                        DatePicker {
                            id: datePickerFrom
                            objectName: "datePickerFrom"
                            onUpdated: {
                                if (selectedDate > datePickerTo.selectedDate)
                                    datePickerTo.setDate(new Date(selectedDate.getTime()))
                            }
                        }

                        DatePicker {
                            id: datePickerTo
                            objectName: "datePickerTo"
                            onUpdated: {
                                if (selectedDate < datePickerFrom.selectedDate)
                                    datePickerFrom.setDate(new Date(selectedDate.getTime()))
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            id: bottomBar
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor

            Rectangle {
                visible: ovtGS.scBottomLine
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            MouseArea {
                id: submitArea
                objectName: "submitArea"
                anchors.right: parent.right
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.verticalCenter: parent.verticalCenter
                width: 100
                height: 40
                hoverEnabled: true
                onClicked: {
                    keyboardActive = false
                    dateRangePopup.applyDateRangeFilter()
                }

                Rectangle {
                    id: dataRangeSubmit
                    objectName: "dataRangeSubmit"
                    readonly property bool focusLook: activeFocus && dateRangePopup.focusLookOn
                    anchors.fill: parent
                    radius: 5
                    color: submitArea.containsMouse || focusLook ? "#D6D6D6" : "#e8e8e8"
                    border.width: focusLook ? 2 : 1
                    border.color: focusLook ? ovtGS.focusOutlineColor : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Submit date range")

                    Keys.onPressed: event => {
                        if (!dateRangePopup.navigationOn)
                            return
                        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            dateRangePopup.moveFocus(event)
                        } else if (dateRangePopup.isActivation(event)) {
                            keyboardActive = true
                            dateRangePopup.applyDateRangeFilter()
                            event.accepted = true
                        }
                    }

                    ButtonSet02 {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        enabled: false
                        borderOn: false
                        margin: 0
                        backLight: "#5c5c5c"
                        imageSource: "qrc:/OVT_Common/images/ok.png"
                        tooltipText: qsTr("Submit date range")
                    }
                }
            }
        }
    }
}
