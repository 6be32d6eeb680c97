import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Dates
import OVTCommon.Text
import "../dateUtils.js" as DateUtils

// Asks for the central-pressure inputs a document or its patient lacks: the two pressures, the sex and
// the birth date (the age follows from it). The values serve one run only; nothing is written back.
Popup {
    id: root

    property int newSbpValue: 0
    property int newDbpValue: 0
    property int newSexValue: 0
    property int newAgeValue: 0
    property var birthdate
    // The day the age is taken at: the study's.
    property var referenceDate
    property int windowMargin: 30
    property int windowTopMargin: 40
    property color lineColor: "#333333"
    property color dataLabelColor: "white"
    property bool editingSbp: false
    property bool editingDbp: false
    // Once the operator has entered a birth date it stays shown at the later openings.
    property bool dateEntered: false
    // A systolic pressure at or below the diastolic one is no pair the service can use.
    readonly property bool runEnabled: newSbpValue >= 70 && newDbpValue >= 50 && newSbpValue > newDbpValue
                                       && newAgeValue >= 18 && (newSexValue === 1 || newSexValue === 2)
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property var focusGroups: [closeButton, sbpButton, sbpField, dbpButton, dbpField, sexCombo]
                              .concat(dateField.focusGroups).concat([runButton])
    property bool groupsPushed: false

    signal dataCompleted()

    function leaveEditor(field, systolic) {
        const value = field.fieldValue
        if (systolic) {
            newSbpValue = value
            editingSbp = false
        } else {
            newDbpValue = value
            editingDbp = false
        }
    }

    function startEditing(systolic) {
        if (systolic)
            editingSbp = true
        else
            editingDbp = true
        if (groupsPushed)
            focusManager.focusGroupItem(systolic ? sbpField : dbpField)
    }

    function run() {
        close()
        dataCompleted()
    }

    modal: true
    focus: true
    width: 380
    height: 410
    padding: 0
    anchors.centerIn: Overlay.overlay

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorBright
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        color: "black"
        radius: 4
        border.width: 1
        border.color: "white"
    }

    // The field starts at the opener's birth date, or at the earliest date the field takes.
    onAboutToShow: {
        if (!dateEntered)
            dateField.dateVal = DateUtils.isValidDate(birthdate) ? new Date(birthdate) : new Date(1900, 0, 1)
    }

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: root.windowMargin
        anchors.rightMargin: root.windowMargin
        anchors.topMargin: ovtGS.topBarButtonTopMargin
        anchors.bottomMargin: ovtGS.topBarButtonTopMargin

        Item {
            id: topBar
            width: parent.width
            height: ovtGS.topBarHeight

            ButtonSet02 {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: ovtGS.topBarButtonDim
                height: ovtGS.topBarButtonDim
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Close")
                onClicked: root.close()
            }
        }

        Rectangle {
            id: topLine
            anchors.top: topBar.bottom
            width: parent.width
            height: 1
            color: "white"
        }

        Item {
            id: description
            anchors.top: topLine.bottom
            width: parent.width
            height: root.windowTopMargin

            Text {
                anchors.centerIn: parent
                text: qsTr("Complete the following data to run VOZIdidez")
                font.family: ovtGS.textLabelFontFamily
                font.pixelSize: 16
                color: root.dataLabelColor
            }
        }

        Column {
            anchors.top: description.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 30
            anchors.rightMargin: 30
            spacing: 10

            Rectangle { width: parent.width; height: 1; color: root.lineColor }

            Text {
                text: qsTr("Blood Pressure")
                font.bold: true
                color: root.dataLabelColor
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 22

                TextNormal {
                    width: 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Systolic [mmHg]")
                    color: root.dataLabelColor
                }

                Item {
                    width: 70
                    height: 22

                    TextButton {
                        id: sbpButton
                        objectName: "sbpButton"
                        width: 70
                        height: 22
                        visible: !root.editingSbp
                        text: root.newSbpValue === 0 ? "---" : String(root.newSbpValue)
                        tooltipText: qsTr("Edit the systolic value [mmHg]")
                        onClicked: root.startEditing(true)
                    }

                    ValueInputAd {
                        id: sbpField
                        objectName: "sbpField"
                        width: 140
                        height: 22
                        visible: root.editingSbp
                        textFieldWidth: 70
                        externalValue: root.visible && currentDocument ? currentDocument.systolicPressure : 0
                        fieldMin: 45
                        fieldMax: 300
                        valid: fieldValue >= 45 && fieldValue <= 300
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
                        onTextFieldFocusChanged: {
                            if (!textFieldFocus && root.editingSbp)
                                root.leaveEditor(sbpField, true)
                        }
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 22

                TextNormal {
                    width: 120
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Diastolic [mmHg]")
                    color: root.dataLabelColor
                }

                Item {
                    width: 70
                    height: 22

                    TextButton {
                        id: dbpButton
                        objectName: "dbpButton"
                        width: 70
                        height: 22
                        visible: !root.editingDbp
                        text: root.newDbpValue === 0 ? "---" : String(root.newDbpValue)
                        tooltipText: qsTr("Edit the diastolic value [mmHg]")
                        onClicked: root.startEditing(false)
                    }

                    ValueInputAd {
                        id: dbpField
                        objectName: "dbpField"
                        width: 140
                        height: 22
                        visible: root.editingDbp
                        textFieldWidth: 70
                        externalValue: root.visible && currentDocument ? currentDocument.diastolicPressure : 0
                        fieldMin: 0
                        fieldMax: 255
                        valid: fieldValue > 0 && fieldValue <= 255
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
                        onTextFieldFocusChanged: {
                            if (!textFieldFocus && root.editingDbp)
                                root.leaveEditor(dbpField, false)
                        }
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.lineColor }

            Text {
                text: qsTr("Patient Data")
                font.bold: true
                color: root.dataLabelColor
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 40

                Text {
                    text: qsTr("SEX")
                    font.pixelSize: 10
                    color: root.dataLabelColor
                }

                ComboBox1 {
                    id: sexCombo
                    objectName: "sexCombo"
                    darkMode: true
                    width: dateField.width
                    height: 32
                    model: [qsTr("-"), qsTr("M"), qsTr("F")]
                    currentIndex: root.newSexValue
                    onActivated: (index) => root.newSexValue = index
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 40

                Text {
                    text: qsTr("BIRTHDATE")
                    font.pixelSize: 10
                    color: root.dataLabelColor
                }

                DateInputBlock {
                    id: dateField
                    objectName: "dateField"
                    darkMode: true
                    centered: true
                    dateButtonVisible: false
                    calendarButtonVisible: true
                    pTitle: qsTr("ENTER PATIENT BIRTHDATE")
                    onSelectedDateChanged: {
                        root.dateEntered = true
                        root.newAgeValue = DateUtils.calculateAge(dateVal, root.referenceDate)
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.lineColor }
        }

        Item {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 40

            ButtonSet02 {
                id: runButton
                objectName: "runButton"
                anchors.right: parent.right
                width: 40
                height: 40
                enabled: root.runEnabled
                imageSource: "qrc:/OVT_Common/images/go.png"
                tooltipText: qsTr("RUN VOZIdidez")
                onClicked: root.run()
            }
        }
    }
}
