import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0
import "studyCreation.js" as Creation

// The wizard's summary page: the top bar with the title, info and close; the source, patient,
// protocols and institute rows on the line of steps down to the start control; for a stored study the
// bottom bar with its creation, id and last modification. It shows the wizard's choices and asks for
// the steps and the start through its signals.
Item {
    id: summary

    property var plugin: null
    property bool newStudy: true
    property QtObject study: null
    property var sourceType
    property bool sourceDefined: false
    property bool sourceValid: false
    property string onlineSource: ""
    property var sourceFilenames: []
    property QtObject patientRecord: null
    property bool patientValid: false
    property QtObject instituteRecord: null
    property bool instituteValid: false
    property QtObject creatorRecord: null
    property QtObject lastModifierRecord: null
    property var protocolsList: []
    property bool readyToGo: false
    // The wizard's stack is in a transition: the rows are not hovered.
    property bool busy: false
    property bool navigationOn: false
    property color colorOn: ovtGS.menuItemColorOn

    readonly property string title: qsTr("Study Review")
    // The red crosses of the missing steps: while the start is pointed at or focused.
    readonly property bool showFails: (startStudyButton.pointed && !keyboardActive)
                                      || (startStudyButton.activeFocus && keyboardActive)
    // The focus groups of the page.
    readonly property alias infoButton: infoSummary
    readonly property alias closeButton: cancelSummary
    readonly property alias sourceRow: summarySource
    readonly property alias patientRow: summaryPatient
    readonly property alias protocolRow: summaryProtocol
    readonly property alias instituteRow: summaryInstitute
    readonly property alias startButton: startStudyButton

    signal infoRequested()
    signal closeRequested()
    signal sourceRequested()
    signal patientRequested()
    signal protocolsRequested()
    signal instituteRequested()
    signal startRequested()

    function dateBy(date, user) {
        if (!date)
            return ""
        return Qt.locale().toString(new Date(date), Locale.ShortFormat) + " " + qsTr("by") + " "
               + [user.first_name || "", user.last_name || ""].join(" ")
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor
            radius: 10

            Rectangle {
                visible: ovtGS.scTopLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            Row {
                anchors.centerIn: parent
                spacing: 8

                AppIcon {
                    width: 40
                    height: 40
                    plugin: summary.plugin
                }

                MultiLabel {
                    objectName: "summaryTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    index: 4
                    text: summary.newStudy ? qsTr("New Study") : qsTr("Add Analysis")
                }

                ButtonSet02_archive {
                    id: infoSummary
                    objectName: "infoSummary"
                    anchors.verticalCenter: parent.verticalCenter
                    width: ovtGS.archiveTopButtonDim
                    height: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    tooltipText: qsTr("Info")
                    onClicked: summary.infoRequested()
                }
            }

            ButtonSet02_archive {
                id: cancelSummary
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.verticalCenter: parent.verticalCenter
                width: ovtGS.archiveTopButtonDim
                height: ovtGS.archiveTopButtonDim
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Cancel")
                onClicked: summary.closeRequested()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: ovtGS.scContentColor

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 0

                StudySummaryRow {
                    id: summarySource
                    objectName: "summarySource"
                    caption: qsTr("SOURCE")
                    iconSource: Creation.sourceIcon(summary.sourceType)
                    firstRow: true
                    complete: summary.sourceValid
                    showFail: summary.showFails
                    busy: summary.busy
                    navigationOn: summary.navigationOn
                    colorOn: summary.colorOn
                    onActivated: summary.sourceRequested()

                    Row {
                        spacing: 8
                        Layout.fillWidth: true
                        MultiLabel {
                            index: 6
                            visible: !summary.sourceType
                            text: qsTr("... choose a source")
                        }
                        Text {
                            objectName: "sourceTypeText"
                            visible: !!summary.sourceType
                            text: summary.sourceType ? qsTr(summary.sourceType) : ""
                            font.bold: true
                            font.family: ovtGS.textNormalFontFamily
                            font.pixelSize: ovtGS.textNormalSize
                        }
                    }

                    Repeater {
                        objectName: "sourceEntries"
                        model: {
                            const entries = Creation.sourceEntries(summary.sourceDefined, summary.sourceValid,
                                                                   summary.onlineSource, summary.sourceFilenames)
                            return entries.length > 3 ? entries.slice(0, 3).concat(["... ..."]) : entries
                        }
                        delegate: TextNormalElided {
                            required property string modelData
                            Layout.fillWidth: true
                            Layout.preferredHeight: 16
                            text: modelData
                            textColorOn: "black"
                            tooltipEnabled: false
                            elide: Text.ElideLeft
                        }
                    }
                }

                StudySummaryRow {
                    id: summaryPatient
                    objectName: "summaryPatient"
                    caption: "PATIENT"
                    iconSource: "qrc:/OVT_Common/images/patient.png"
                    complete: summary.patientValid
                    rowEnabled: summary.newStudy
                    greyTick: !summary.newStudy
                    showFail: summary.showFails
                    busy: summary.busy
                    navigationOn: summary.navigationOn
                    colorOn: summary.colorOn
                    onActivated: summary.patientRequested()

                    MultiLabel {
                        index: 6
                        visible: !summary.patientValid
                        text: qsTr("... choose a patient")
                    }
                    TextNormalElided {
                        objectName: "patientName"
                        visible: summary.patientValid
                        Layout.fillWidth: true
                        Layout.preferredHeight: 16
                        text: Creation.fullName(summary.patientRecord.first_name, summary.patientRecord.middle_name,
                                                summary.patientRecord.last_name)
                        textColorOn: "black"
                        tooltipEnabled: false
                    }
                    Row {
                        visible: summary.patientValid
                        spacing: 20
                        Text { text: qsTr("ID") + ": " + (summary.patientRecord.id_ovt || "") }
                        Text {
                            text: qsTr("SEX") + ": " + (summary.patientRecord.sex === "M" ? qsTr("Male")
                                                        : (summary.patientRecord.sex === "F" ? qsTr("Female") : ""))
                        }
                        Text {
                            text: qsTr("BIRTH DATE") + ": "
                                  + (summary.patientRecord.birthdate && !isNaN(summary.patientRecord.birthdate.getTime())
                                     ? summary.patientRecord.birthdate.toLocaleDateString(Qt.locale(), Locale.LongFormat) : "-")
                        }
                    }
                }

                StudySummaryRow {
                    id: summaryProtocol
                    objectName: "summaryProtocol"
                    caption: "PROTOCOLS"
                    iconSource: "qrc:/OVT_Common/images/protocol.png"
                    alwaysTicked: true
                    rowEnabled: summary.newStudy
                    greyTick: !summary.newStudy
                    showFail: summary.showFails
                    busy: summary.busy
                    navigationOn: summary.navigationOn
                    colorOn: summary.colorOn
                    onActivated: summary.protocolsRequested()

                    ListView {
                        objectName: "protocolChips"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 30
                        orientation: ListView.Horizontal
                        interactive: false
                        clip: true
                        spacing: 5
                        snapMode: ListView.SnapToItem
                        model: summary.protocolsList
                        delegate: Flag {
                            required property var modelData
                            height: 30
                            style: ovtGS.protocolFlagStyle
                            text: modelData.name
                        }
                    }
                }

                StudySummaryRow {
                    id: summaryInstitute
                    objectName: "summaryInstitute"
                    caption: "INSTITUTE"
                    iconSource: "qrc:/OVT_Common/images/institute.png"
                    complete: summary.instituteValid
                    rowEnabled: summary.newStudy
                    greyTick: !summary.newStudy
                    showFail: summary.showFails
                    busy: summary.busy
                    navigationOn: summary.navigationOn
                    colorOn: summary.colorOn
                    onActivated: summary.instituteRequested()

                    MultiLabel {
                        index: 6
                        visible: !summary.instituteValid
                        text: qsTr("... choose an institute")
                    }
                    TextNormalElided {
                        objectName: "instituteName"
                        visible: summary.instituteValid
                        Layout.fillWidth: true
                        Layout.preferredHeight: 16
                        text: summary.instituteRecord.name || ""
                        textColorOn: "black"
                        tooltipEnabled: false
                    }
                }

                // Until a source is chosen the start sits under the institute, afterwards at the bottom.
                Item {
                    Layout.fillHeight: summary.sourceValid
                    Layout.fillWidth: true
                    Rectangle {
                        x: 39
                        width: 1
                        height: parent.height
                        color: "#dddddd"
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 70

                    Rectangle {
                        x: 39
                        width: 1
                        height: parent.height / 2
                        color: "#dddddd"
                    }

                    Rectangle {
                        x: 39
                        anchors.verticalCenter: parent.verticalCenter
                        width: startStudyButton.x - x
                        height: 1
                        color: "#dddddd"
                    }

                    StudyStartButton {
                        id: startStudyButton
                        objectName: "startStudyButton"
                        anchors.right: parent.right
                        ready: summary.readyToGo
                        navigationOn: summary.navigationOn
                        colorOn: summary.colorOn
                        onStartRequested: summary.startRequested()
                    }
                }

                Item {
                    Layout.fillHeight: !summary.sourceValid
                    Layout.fillWidth: true
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor
            radius: 10

            RowLayout {
                objectName: "studyDates"
                visible: !summary.newStudy
                anchors.fill: parent
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin

                Repeater {
                    model: [
                        { caption: qsTr("CREATION DATE"), value: summary.dateBy(summary.study.creation_date, summary.creatorRecord) },
                        { caption: qsTr("STUDY ID"), value: summary.study.id_ovt || "" },
                        { caption: qsTr("LAST MODIFIED"), value: summary.dateBy(summary.study.modification_date, summary.lastModifierRecord) }
                    ]
                    delegate: Column {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        Layout.alignment: index === 0 ? Qt.AlignLeft : (index === 1 ? Qt.AlignHCenter : Qt.AlignRight)
                        Text {
                            text: modelData.caption
                            font.family: "Helvetica"
                            font.pixelSize: 11
                            color: "#777"
                        }
                        Text {
                            text: modelData.value
                            font.family: "Helvetica"
                            font.pixelSize: 13
                            color: "#222"
                        }
                    }
                }
            }
        }
    }
}
