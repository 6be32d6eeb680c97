import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The date filter of the Studies tab: a start and an end date, by two calendars or a preset, for the
// studies list or the documents list; the submission replaces the date chip of `filters`. Between
// openings it keeps the last submitted list and the last dates submitted or set by a preset.
Popup {
    id: dateRangePopup
    objectName: "dateRangePopup"

    property var filters
    // The chooser whose (empty) list opened the popup; its list closes with the popup.
    property var openedFrom: null

    property bool _filterOnStudies: true
    // The day the presets and the first range count from (a test fixes it).
    property var today: () => new Date()
    property date _lastDateFrom: DateUtils.shiftedDay(today(), -1, 0, 0)
    property date _lastDateTo: DateUtils.shiftedDay(today(), 0, 0, 1)
    property bool _lastFilterOnStudies: true
    property var rangeItems: []
    readonly property var focusGroups: [cancelButtonS].concat(rangeItems).concat([datePickerFrom, datePickerTo,
                                        dataRangeFilterStudies, dataRangeFilterDocuments, dataRangeSubmit])
    readonly property date earliestDate: new Date(1900, 0, 1)
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    function dayText(date) {
        return Qt.formatDate(date, "yyyy-MM-dd")
    }

    function openFrom(chooser) {
        openedFrom = chooser
        open()
    }

    function loadDateRange(index) {
        const day = today()
        const from = DateUtils.rangePresetStart(index, day)
        const to = DateUtils.shiftedDay(day, 0, 0, 1)
        datePickerFrom.setDate(from)
        datePickerTo.setDate(to)
        _lastDateFrom = from
        _lastDateTo = to
    }

    function applyDateRangeFilter() {
        const filterObject = filters.filterObject
        const chip = filters.filterObjects.retrieveFilterElement("date")
        if (chip) {
            chip.visible = false
            filterObject.removeDocAndStudyFilter(chip)
        }
        const from = dayText(datePickerFrom.selectedDate)
        const to = dayText(datePickerTo.selectedDate)
        // The whole span up to today is no filter at all.
        if (from === dayText(earliestDate) && to === dayText(today()))
            return
        const list = _filterOnStudies ? "studies" : "documents"
        filterObject.addDocAndStudyFilter("FROM " + from + " TO " + to, {
            "data_type": "date_range_absolute",
            "table_role": _filterOnStudies ? "studies.creation_date" : "documents.creation_date",
            "dateFrom": from, "dateTo": to }, "date", list)
        _lastDateFrom = datePickerFrom.selectedDate
        _lastDateTo = datePickerTo.selectedDate
        _lastFilterOnStudies = _filterOnStudies
        close()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 900
    height: 350
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    Component.onCompleted: _lastFilterOnStudies = _filterOnStudies

    onAboutToShow: {
        datePickerFrom.setDate(new Date(_lastDateFrom.getTime()))
        datePickerTo.setDate(new Date(_lastDateTo.getTime()))
        _filterOnStudies = _lastFilterOnStudies
        height = topBar.height + ovtGS.scTopMargin + body.implicitHeight + ovtGS.scBottomMargin + bottomBar.height
    }
    onVisibleChanged: {
        if (visible && navigationOn && !groupsPushed) {
            focusManager.pushGroups(focusGroups, dateRangePopup)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }
    onClosed: {
        if (openedFrom)
            openedFrom.popup.close()
        openedFrom = null
    }

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
        Behavior on opacity {
            NumberAnimation { duration: 100; easing.type: Easing.OutCubic }
        }
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    contentItem: Column {
        Rectangle {
            id: topBar
            objectName: "topBar"
            width: dateRangePopup.width
            height: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            MultiLabel {
                x: ovtGS.scLeftMargin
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

            Rectangle {
                visible: ovtGS.scTopLine
                y: parent.height - 1
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }
        }

        Item {
            width: dateRangePopup.width
            height: body.implicitHeight + ovtGS.scTopMargin + ovtGS.scBottomMargin

            Row {
                id: body
                x: ovtGS.scLeftMargin
                y: ovtGS.scTopMargin
                width: dateRangePopup.width - ovtGS.scLeftMargin - ovtGS.scRightMargin

                Item {
                    width: 150
                    height: ranges.y + ranges.height

                    Column {
                        id: ranges
                        objectName: "ranges"
                        y: 55
                        width: 100
                        spacing: 10

                        function loadDateRange(index) {
                            dateRangePopup.loadDateRange(index)
                        }

                        Repeater {
                            model: [qsTr("today"), qsTr("last week"), qsTr("last month"), qsTr("last 2 month"),
                                    qsTr("last year")]

                            Rectangle {
                                id: rangeRow
                                objectName: "range" + index
                                readonly property bool focusShown: enableKeyboardNavigation && !enableAccessibility
                                                                   && keyboardActive && activeFocus
                                width: 100
                                height: 30
                                radius: 3
                                color: rangeMouse.containsMouse || focusShown ? "#88b0c4de" : "transparent"
                                border.width: focusShown ? 2 : 1
                                border.color: focusShown ? "#327fdf" : "#aaa"
                                Component.onCompleted: dateRangePopup.rangeItems = dateRangePopup.rangeItems.concat([rangeRow])

                                Keys.onPressed: (event) => dateRangePopup.keyOn(event, () => ranges.loadDateRange(index))

                                Text {
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    font.pixelSize: 13
                                }

                                MouseArea {
                                    id: rangeMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    onClicked: {
                                        ranges.loadDateRange(index)
                                        keyboardActive = false
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    width: body.width - 150

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 50
                        spacing: 40

                        DateCaption {
                            caption: qsTr("START DATE")
                            date: datePickerFrom.selectedDate
                            objectName: "startDateText"
                        }

                        DateCaption {
                            caption: qsTr("END DATE")
                            date: datePickerTo.selectedDate
                            objectName: "endDateText"
                        }
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 40

                        DatePicker {
                            id: datePickerFrom
                            objectName: "datePickerFrom"
                            width: 300
                            height: 260
                            popupMode: true
                            onUpdated: {
                                if (selectedDate > datePickerTo.selectedDate)
                                    datePickerTo.setDate(new Date(selectedDate.getTime()))
                            }
                        }

                        DatePicker {
                            id: datePickerTo
                            objectName: "datePickerTo"
                            width: 300
                            height: 260
                            popupMode: true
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
            objectName: "bottomBar"
            width: dateRangePopup.width
            height: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor

            Rectangle {
                visible: ovtGS.scBottomLine
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.verticalCenter: parent.verticalCenter
                height: 40
                spacing: 10

                ListChoice {
                    id: dataRangeFilterStudies
                    objectName: "dataRangeFilterStudies"
                    anchors.verticalCenter: parent.verticalCenter
                    chosen: dateRangePopup._filterOnStudies
                    icon: "qrc:/OVT_Common/images/study.png"
                    tip: qsTr("Filter studies")
                    back: "#202020"
                    onChoose: dateRangePopup._filterOnStudies = true
                }

                ListChoice {
                    id: dataRangeFilterDocuments
                    objectName: "dataRangeFilterDocuments"
                    anchors.verticalCenter: parent.verticalCenter
                    chosen: !dateRangePopup._filterOnStudies
                    icon: "qrc:/OVT_Common/images/document.png"
                    tip: qsTr("Filter documents")
                    back: "#5c5c5c"
                    onChoose: dateRangePopup._filterOnStudies = false
                }

                Rectangle {
                    id: dataRangeSubmit
                    objectName: "dataRangeSubmit"
                    readonly property bool focusShown: enableKeyboardNavigation && !enableAccessibility
                                                       && keyboardActive && activeFocus
                    readonly property bool lit: submitMouse.containsMouse || focusShown
                    width: 100
                    height: 40
                    radius: 5
                    color: lit ? "#D6D6D6" : "#e8e8e8"
                    border.width: lit ? 2 : 0
                    border.color: ovtGS.focusOutlineColor

                    Keys.onPressed: (event) => dateRangePopup.keyOn(event, dateRangePopup.applyDateRangeFilter)

                    ButtonSet02 {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        enabled: false
                        imageSource: "qrc:/OVT_Common/images/ok.png"
                        tooltipText: qsTr("Submit date range")
                        borderOn: false
                    }

                    MouseArea {
                        id: submitMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            dateRangePopup.applyDateRangeFilter()
                            keyboardActive = false
                        }
                    }
                }
            }
        }
    }

    // Space, Enter and Return act, Tab and Backtab move between the groups, with keyboard navigation.
    function keyOn(event, action) {
        if (!navigationOn)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            action()
            event.accepted = true
        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            keyboardActive = true
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            event.accepted = true
        }
    }

    component DateCaption: Column {
        property string caption
        property date date
        width: 300

        Text {
            text: parent.caption
            font.pixelSize: 10
            color: "#aaa"
        }

        Text {
            objectName: "dateText"
            text: parent.date.toLocaleDateString(Qt.locale(), Locale.ShortFormat)
            font.pixelSize: 20
        }
    }
}
