import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "calendarDays.js" as Days
import "../dateUtils.js" as DateUtils

// The date field of forms and filters: day, month and year boxes in one field, a button that removes
// or adds the date and one that opens the calendar in a popup. `dateVal` is the date, or the invalid
// date when none is set, when the boxes hold no calendar date or one outside
// [minAllowedDate, maxAllowedDate). Every change made by the user ends in `selectedDateChanged`.
Rectangle {
    id: root

    color: "transparent"
    width: row.implicitWidth
    implicitWidth: row.implicitWidth
    implicitHeight: myHeight
    Layout.minimumHeight: myHeight

    property var dateVal: new Date()
    property date invalidDate: new Date(NaN)
    property var minAllowedDate: new Date(1900, 0, 1)
    // Taken once: the limit does not move while the block lives.
    property var maxAllowedDate: tomorrow()
    property bool entryDate: true
    property date lastSpinDate: new Date(NaN)
    property bool validDate: false
    property bool spinDateValid: false
    property bool dateEnabled: true
    property bool dateButtonVisible: true
    property bool calendarButtonVisible: true
    property int myHeight: 32
    property int timeColor: 0
    property bool darkMode: false
    property color lightBackground: "white"
    property color lightText: "black"
    property color darkBackground: "#2d2d2d"
    property color darkText: "#f0f0f0"
    property color effectiveBackground: darkMode ? darkBackground : lightBackground
    property color effectiveText: darkMode ? darkText : lightText
    property color yesColor: darkMode ? "#444" : "white"
    property color wrongColor: darkMode ? "#aa3300" : "#88FF0000"
    property string pTitle: "TITLE NOT SET"
    property bool centered: false
    property var focusGroups: [dayBox, monthBox, yearBox, dateButton, calendarButton]

    // The exchange between `dateVal` and the boxes: loads of the boxes do not count as edits, an
    // edit's own write of `dateVal` is not loaded back, and while the user is still typing an invalid
    // date written back by the holder leaves the boxes shown.
    property bool enable_update: false
    property bool spinModified: false
    property bool skipBinding: false

    signal selectedDateChanged()

    function tomorrow() {
        const next = new Date()
        next.setDate(next.getDate() + 1)
        return next
    }

    // Whether the boxes form a calendar date. Years 1 to 99 never do, as the script engine's date
    // constructor reads them as 1900 to 1999.
    function spinDateCheck() {
        const year = yearBox.value
        const month = monthBox.value - 1
        const day = dayBox.value
        const composed = Days.firstInstant(year, month, day)
        spinDateValid = year >= 100 && composed.getFullYear() === year && composed.getMonth() === month
                        && composed.getDate() === day
        return spinDateValid
    }

    function updateDay(day) {
        spinEdited()
    }

    function updateMonth(month) {
        spinEdited()
    }

    function updateYear(year) {
        spinEdited()
    }

    function spinEdited() {
        if (!enable_update)
            return
        spinModified = true
        skipBinding = true
        let valid = false
        if (spinDateCheck()) {
            const composed = Days.firstInstant(yearBox.value, monthBox.value - 1, dayBox.value)
            valid = composed >= minAllowedDate && composed < maxAllowedDate
            dateVal = valid ? composed : invalidDate
        } else {
            dateVal = invalidDate
        }
        validDate = valid
        selectedDateChanged()
    }

    // A date from outside (the holder, the buttons, the calendar): shown without a range check.
    function loadDate() {
        if (DateUtils.isValidDate(dateVal)) {
            enable_update = false
            yearBox.value = dateVal.getFullYear()
            monthBox.value = dateVal.getMonth() + 1
            dayBox.value = dateVal.getDate()
            enable_update = true
            validDate = true
            spinDateValid = true
            if (!skipBinding)
                entryDate = true
        } else {
            validDate = false
            spinDateValid = false
            if (!skipBinding)
                entryDate = false
        }
        skipBinding = false
    }

    function removeOrAddDate() {
        if (entryDate) {
            lastSpinDate = dateVal
            dateVal = invalidDate
            entryDate = false
        } else {
            dateVal = DateUtils.isValidDate(lastSpinDate) ? lastSpinDate : new Date()
            entryDate = true
            focusManager.focusGroupItem(dayBox)
        }
        selectedDateChanged()
    }

    onDateValChanged: {
        if (spinModified) {
            spinModified = false
            return
        }
        loadDate()
    }
    // The value changes of the boxes while the block is made (their moving into range too) are no edits.
    Component.onCompleted: {
        loadDate()
        enable_update = true
    }
    onFocusChanged: {
        if (!focus)
            console.debug("focus LOST")
    }

    FocusKeys {
        id: keys
        target: root
    }

    // Only while the block itself holds the focus; the boxes and buttons take their own Tab.
    Keys.onTabPressed: (event) => {
        event.accepted = keys.navigationOn
        if (keys.navigationOn)
            focusManager.focusNextGroup()
    }
    Keys.onBacktabPressed: (event) => {
        event.accepted = keys.navigationOn
        if (keys.navigationOn)
            focusManager.focusPreviousGroup()
    }

    Row {
        id: row
        spacing: 5

        Rectangle {
            id: field
            objectName: "field"
            width: 162
            height: root.myHeight
            radius: 4
            border.width: 1
            border.color: root.enabled ? ovtGS.tfBorderColorEnabled : ovtGS.tfBorderColorDisabled
            color: root.entryDate && !root.spinDateValid ? root.wrongColor : root.yesColor

            Row {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 5

                DateSpinBox {
                    id: dayBox
                    objectName: "dayBox"
                    from: 1
                    to: 31
                    label: "DD"
                    implicitWidth: 45
                    height: parent.height
                    visible: root.entryDate
                    enabled: root.dateEnabled
                    valid: root.spinDateValid
                    timeColor: root.timeColor
                    font.family: ovtGS.textNormalFontFamily
                    font.pixelSize: ovtGS.textNormalSize
                    onValueChanged: root.updateDay(value)
                }

                DateSpinBox {
                    id: monthBox
                    objectName: "monthBox"
                    from: 1
                    to: 12
                    label: "MM"
                    implicitWidth: 45
                    height: parent.height
                    visible: root.entryDate
                    enabled: root.dateEnabled
                    valid: root.spinDateValid
                    timeColor: root.timeColor
                    font.family: ovtGS.textNormalFontFamily
                    font.pixelSize: ovtGS.textNormalSize
                    onValueChanged: root.updateMonth(value)
                }

                DateSpinBox {
                    id: yearBox
                    objectName: "yearBox"
                    from: 1
                    to: 9999
                    label: "YY"
                    implicitWidth: 60
                    height: parent.height
                    visible: root.entryDate
                    enabled: root.dateEnabled
                    valid: root.spinDateValid
                    timeColor: root.timeColor
                    font.family: ovtGS.textNormalFontFamily
                    font.pixelSize: ovtGS.textNormalSize
                    onValueChanged: root.updateYear(value)
                }

                Item {
                    visible: !root.entryDate
                    width: 2
                    height: 1
                }

                Text {
                    objectName: "noDateText"
                    visible: !root.entryDate
                    anchors.verticalCenter: parent.verticalCenter
                    text: "DATE NOT SET"
                    font.pixelSize: 9
                    color: "#888"
                }
            }
        }

        ButtonSet02_archive {
            id: dateButton
            objectName: "dateButton"
            anchors.verticalCenter: parent.verticalCenter
            width: root.myHeight
            height: root.myHeight
            visible: root.enabled && root.dateButtonVisible
            imageSource: root.entryDate ? "qrc:/OVT_Common/images/MD-ZoomOut.png"
                                        : "qrc:/OVT_Common/images/MD-ZoomIn.png"
            tooltipText: root.entryDate ? qsTr("Remove date") : qsTr("Add date")
            onClicked: root.removeOrAddDate()
        }

        ButtonSet02_archive {
            id: calendarButton
            objectName: "calendarButton"
            anchors.verticalCenter: parent.verticalCenter
            width: root.myHeight
            height: root.myHeight
            visible: root.enabled && root.entryDate && root.calendarButtonVisible
            imageSource: "qrc:/OVT_Common/images/calendar.png"
            tooltipText: qsTr("Pick a date")
            onClicked: {
                calendar.setDate(root.dateVal)
                popup.open()
            }
        }
    }

    Popup {
        id: popup
        objectName: "calendarPopup"

        parent: root.centered ? Overlay.overlay : root
        x: root.centered ? Math.round((parent.width - width) / 2) : 0
        y: root.centered ? Math.round((parent.height - height) / 2) : root.height + 5
        modal: true
        focus: true
        padding: 10
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        Overlay.modal: Rectangle {
            color: ovtGS.bgDimColorDark
        }

        background: Rectangle {
            objectName: "popupBackground"
            color: root.effectiveBackground
        }

        onVisibleChanged: {
            if (!keys.navigationOn)
                return
            if (visible) {
                focusManager.pushGroups(calendar.focusGroups)
                calendar.calendarFocused = true
            } else {
                focusManager.popGroups()
                calendar.calendarFocused = false
            }
        }

        Column {
            Rectangle {
                objectName: "titleStrip"
                width: calendar.width
                height: 30
                color: "transparent"

                Text {
                    objectName: "popupTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.pTitle
                    font.pixelSize: 12
                    color: root.effectiveText
                }

                Rectangle {
                    visible: ovtGS.scTopLine
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ovtGS.scLineColor
                }
            }

            DatePicker {
                id: calendar
                objectName: "calendar"
                darkMode: root.darkMode
                popupMode: true

                // The chosen day is personal data: the log says only that one was chosen.
                onClicked: {
                    popup.close()
                    root.dateVal = calendar.selectedDate
                    root.selectedDateChanged()
                    console.debug("DateInputBlock: a day was chosen in the calendar")
                }
            }
        }
    }
}
