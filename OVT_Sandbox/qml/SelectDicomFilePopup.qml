import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// The DICOM server browser of the source step: the server's instances as cards, narrowed by chips
// (patients, a study date range, ultrasound only) and a search text, sorted by study date. Every
// filter and the order live in `dicomManager`; the view only sets them. The chosen instance is kept
// by its server ID, so that a filter or sort change never turns the choice into another instance;
// Select downloads it into the DICOM cache and makes it the wizard's "DICOM file".
Popup {
    id: selectFilePopup
    objectName: "selectDicomFilePopup"

    // The source step that holds the browser; the wizard is its `parentWindow`.
    property var sourceStep: null
    readonly property var wizard: sourceStep ? sourceStep.parentWindow : null

    property string selectedId: ""
    property string fileUrl: ""
    // Bumped on every rebuild of the manager's list, so that the chosen row is looked up again.
    property int listRevision: 0
    readonly property int selectedIndex: listRevision >= 0 ? dicomManager.model.rowOf(selectedId) : -1
    property bool optionsShown: false
    property bool sectionAnimated: false
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool focusLookOn: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    property var focusGroups: [showFiltersEditingButton].concat(filterObject.guiElements)
                              .concat([searchCancelButton, searchField, comboPatients, comboDate, comboUsOnly,
                                       sortArea, studiesView, refreshButton, confirmButton, cancelButton])

    width: 920
    height: 600
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    onVisibleChanged: {
        if (visible) {
            if (navigationOn)
                focusManager.pushGroups(focusGroups, selectFilePopup)
            dicomManager.checkConnection = true
        } else {
            if (navigationOn)
                focusManager.popGroups()
            dicomManager.checkConnection = false
        }
    }

    onOpened: {
        selectedId = ""
        fileUrl = ""
        // The new query drops the manager's patient selection: its chips would show a filter gone.
        for (const chip of filterObjects.retrieveFilterElements("patient"))
            filterObject.dropChip(chip)
        dicomManager.fetchInstances()
    }

    Connections {
        target: dicomManager.model
        function onModelReset() { selectFilePopup.listRevision++ }
    }

    // Only the open browser reports a lost server: the settings popup runs the same check.
    Connections {
        target: dicomManager
        enabled: selectFilePopup.visible
        function onConnectionLost() {
            reconnectTimer.start()
            reconnectDialog.open()
        }
        function onConnectionRestored() {
            reconnectTimer.stop()
            reconnectDialog.close()
        }
    }

    Timer {
        id: reconnectTimer
        objectName: "reconnectTimer"
        interval: 30000
        onTriggered: {
            reconnectDialog.close()
            connectionLostDialog.open()
        }
    }

    function choose(row, url, instanceId) {
        selectedId = instanceId
        fileUrl = url
    }

    function select() {
        const row = selectedIndex
        if (row < 0) {
            cancel()
            return
        }
        const w = wizard
        // No cache file can be named for it: the manager says why, and nothing is chosen.
        if (fileUrl === "") {
            dicomManager.downloadFile(row)
            cancel()
            w.showDownloadFailure(dicomManager.downloadError)
            return
        }
        sourceStep.fileNames = [fileUrl]
        const file = w.study.createStudyFile(sourceStep.fileNames[0])
        w.sourceFilenames = sourceStep.fileNames
        w.plugin.currentStudyFile = file
        w.sourceType = "DICOM file"
        w.live = false
        // After the source is set: a download that fails at once (or a file found in the cache) is
        // answered before the call returns, and the wizard takes it for this source.
        if (!w.dicomFileDownloading || w.dicomAwaitedFile !== fileUrl) {
            w.awaitDicomFile(fileUrl)
            dicomManager.downloadFile(row)
        }
        // The information is read from the file: now when it is there, else when its download ends.
        if (w.sourceType === "DICOM file" && !w.dicomFileDownloading)
            w.readDicomData(fileUrl)
        else if (w.readsDicomData())
            w.dicom_data = null
        close()
        w.popStep()
        w.editingSource = false
    }

    function cancel() {
        const w = wizard
        sourceStep.firstFileChosen = false
        w.sourceType = ""
        sourceStep.fileNames = []
        w.sourceFilenames = sourceStep.fileNames
        // After the list: the wizard marks a source as defined on every change of its list.
        w.sourceDefined = false
        sourceStep.fileNamesModel.clear()
        close()
    }

    function reload() {
        filterObject.clearFilters()
        dicomManager.fetchInstances()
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

    // 20240312 as "12/03/24"; a missing date as "-".
    function dateText(date) {
        if (!(date > 0))
            return "-"
        const digits = String(date)
        return digits.length === 8 ? digits.substring(6, 8) + "/" + digits.substring(4, 6) + "/" + digits.substring(2, 4)
                                   : digits
    }

    // 93015 as "09:30:15"; a missing time as nothing.
    function timeText(time) {
        if (!(time > 0))
            return ""
        let digits = String(time)
        if (digits.length === 5)
            digits = "0" + digits
        return digits.length >= 6 ? digits.substring(0, 2) + ":" + digits.substring(2, 4) + ":" + digits.substring(4, 6)
                                  : digits
    }

    FilterObjects {
        id: filterObjects
    }

    Connections {
        target: comboPatients.popup
        function onAboutToShow() {
            comboPatients.forceActiveFocus()
            comboPatients.textToFilter = ""
            dicomManager.patientFilter = ""
        }
    }

    // The empty list opens the date range popup, which closes the list again as it hides. The date
    // range popup stands above the list (its z), so that its input is its own while both are open.
    Connections {
        target: comboDate.popup
        function onAboutToShow() { dateRangePopup.open() }
    }

    // One "US only" chip at most: a second would stay while the first clears the flag.
    Connections {
        target: comboUsOnly.popup
        function onOpened() {
            if (!filterObjects.retrieveFilterElement("modality")) {
                filterObject.addFilter(qsTr("US only"), "modality")
                dicomManager.usOnly = true
            }
            comboUsOnly.popup.close()
        }
    }

    QtObject {
        id: filterObject
        objectName: "filterObject"
        property color filterColorOn: "#FFEEEEEE"
        property var guiElements: []
        property Component syntheticComponent: chipComponent
        property Timer searchTimer: Timer {
            objectName: "searchTimer"
            interval: 1000
            onTriggered: dicomManager.searchText = searchField.text
        }

        function addFilter(filter, attribute, key) {
            if (attribute === "date") {
                const earlier = filterObjects.retrieveFilterElement("date")
                if (earlier)
                    dropChip(earlier)
            }
            const chip = syntheticComponent.createObject(filtersRow, { text: filter, attribute: attribute,
                                                                       key: key === undefined ? "" : key })
            chip.removeTrigger.connect(removeFilter)
            guiElements = guiElements.concat([chip])
            return chip
        }

        // The chip gone, its filter left as it is.
        function dropChip(chip) {
            const i = guiElements.indexOf(chip)
            if (i < 0)
                return
            const chips = guiElements.slice()
            chips.splice(i, 1)
            guiElements = chips
            chip.destroy()
        }

        function removeFilter(filter) {
            const i = guiElements.indexOf(filter)
            if (i < 0) {
                console.debug("Error removing filter", i)
                return
            }
            if (filter.attribute === "patient") {
                dicomManager.deselectPatient(filter.key)
            } else if (filter.attribute === "date") {
                dicomManager.studyDateTo = 0
                dicomManager.studyDateFrom = 0
            } else if (filter.attribute === "modality") {
                dicomManager.usOnly = false
            }
            dropChip(filter)
        }

        function clearFilters() {
            for (const chip of guiElements)
                chip.destroy()
            guiElements = []
            searchField.text = ""
            searchTimer.stop()
            dicomManager.clearFilters()
        }
    }

    SequentialAnimation {
        id: gridOpen
        ScriptAction { script: selectFilePopup.sectionAnimated = true }
        NumberAnimation {
            target: filterSection
            property: "animatedHeight"
            from: 70
            to: 115
            duration: 300
            easing.type: Easing.OutQuad
        }
        ScriptAction { script: selectFilePopup.optionsShown = true }
    }

    SequentialAnimation {
        id: gridClose
        ScriptAction {
            script: {
                selectFilePopup.sectionAnimated = true
                selectFilePopup.optionsShown = false
            }
        }
        NumberAnimation {
            target: filterSection
            property: "animatedHeight"
            from: 115
            to: 70
            duration: 200
            easing.type: Easing.InQuad
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            Rectangle {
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
                text: qsTr("Select dicom file")
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                ButtonSet02 {
                    id: confirmButton
                    objectName: "confirmButton"
                    width: 25
                    height: 25
                    colorOn: "#888"
                    colorHovered: "#444"
                    darkBackground: false
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Select")
                    onClicked: selectFilePopup.select()
                }

                ButtonSet02 {
                    id: cancelButton
                    objectName: "browserCancelButton"
                    width: 25
                    height: 25
                    colorOn: "#888"
                    colorHovered: "#444"
                    darkBackground: false
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: selectFilePopup.cancel()
                }
            }
        }

        Rectangle {
            id: filterSection
            objectName: "filterSection"
            property real animatedHeight: 70
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.preferredHeight: selectFilePopup.sectionAnimated ? animatedHeight : filterContent.implicitHeight + 20
            color: "#ccc"
            radius: 2
            clip: true

            Column {
                id: filterContent
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 5

                Row {
                    width: parent.width
                    spacing: 20

                    ButtonSet02_archive {
                        id: showFiltersEditingButton
                        objectName: "showFiltersEditingButton"
                        imageSource: selectFilePopup.optionsShown ? "qrc:/OVT_Common/images/filter_up.png"
                                                                  : "qrc:/OVT_Common/images/filter_down.png"
                        tooltipText: qsTr("Filters")
                        onClicked: {
                            if (filterGridArea.visible)
                                gridClose.start()
                            else
                                gridOpen.start()
                        }
                    }

                    Item {
                        id: chipStrip
                        width: parent.width - 2 * parent.spacing - showFiltersEditingButton.width - 25 - searchField.width
                        height: 40

                        Flickable {
                            id: chipView
                            anchors.fill: parent
                            contentWidth: filtersRow.width
                            contentHeight: 40
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true
                            ScrollBar.horizontal: ScrollBar {
                                policy: chipView.contentWidth > chipView.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                            }

                            Row {
                                id: filtersRow
                                objectName: "filtersRow"
                                height: 40
                                spacing: 5
                            }
                        }

                        ButtonSet02_archive {
                            id: searchCancelButton
                            objectName: "searchCancelButton"
                            x: Math.min(filtersRow.width + 4, chipStrip.width + 5)
                            visible: filterObject.guiElements.length > 1
                            imageSource: "qrc:/OVT_Common/images/cancel.png"
                            tooltipText: qsTr("Remove filters")
                            onClicked: filterObject.clearFilters()
                        }
                    }

                    Item {
                        width: 25 - parent.spacing
                        height: 1
                    }

                    SearchField {
                        id: searchField
                        objectName: "searchField"
                        onChanged: {
                            if (!filterObject.searchTimer.running)
                                filterObject.searchTimer.start()
                        }
                    }
                }

                Row {
                    id: filterGridArea
                    objectName: "filterGridArea"
                    width: parent.width
                    spacing: 20
                    visible: selectFilePopup.optionsShown
                    readonly property real cellWidth: (width - 3 * spacing) / 4

                    ExtendedComboBox {
                        id: comboPatients
                        objectName: "comboPatients"
                        width: parent.cellWidth
                        height: 40
                        label: qsTr("Patient")
                        imageSource: "qrc:/OVT_Common/images/patient.png"
                        iconVisible: true
                        searchAreaVisible: true
                        customLayout: 0
                        hasCustomHeaderDelegate: true
                        model: dicomManager.patientModel
                        popupHeightAvailable: selectFilePopup.height - 205 - ovtGS.scBottomHeight - 5
                        onTextToFilterChanged: dicomManager.patientFilter = textToFilter
                        onActivated: index => {
                            const m = dicomManager.patientModel.get(index)
                            const text = m.first_name !== "" && m.last_name !== "" ? m.first_name + " " + m.last_name
                                       : (m.first_name !== "" ? m.first_name : (m.last_name !== "" ? m.last_name : m.id_ovt))
                            filterObject.addFilter(text, "patient", m.key)
                            dicomManager.selectPatient(m.key)
                            textToFilter = ""
                        }
                    }

                    ExtendedComboBox {
                        id: comboDate
                        objectName: "comboDate"
                        width: parent.cellWidth
                        height: 40
                        label: qsTr("Study Date")
                        imageSource: "qrc:/OVT_Common/images/clock.png"
                        iconVisible: true
                        hoverEnabled: true
                        indicatorIcon: "square"
                        // Its list opens empty: the chooser is a popup or an action of the browser.
                        Component.onCompleted: popup.implicitHeight = 0
                    }

                    ExtendedComboBox {
                        id: comboUsOnly
                        objectName: "comboUsOnly"
                        width: parent.cellWidth
                        height: 40
                        label: qsTr("US only")
                        imageSource: "qrc:/OVT_Common/images/ultrasound.png"
                        iconVisible: true
                        hoverEnabled: true
                        indicatorIcon: "square"
                        // Its list opens empty: the chooser is a popup or an action of the browser.
                        Component.onCompleted: popup.implicitHeight = 0
                    }

                    Item {
                        width: parent.cellWidth
                        height: 40
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: sortArea.height

            Rectangle {
                id: sortArea
                objectName: "sortArea"
                readonly property bool focusLook: activeFocus && selectFilePopup.focusLookOn
                readonly property color tint: sortMouse.containsMouse ? "steelblue" : "#888888"
                anchors.right: parent.right
                anchors.rightMargin: 20
                width: sortRow.implicitWidth + 8
                height: sortRow.implicitHeight + 8
                color: "transparent"
                border.width: 2
                border.color: focusLook ? ovtGS.focusOutlineColor : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("STUDY DATE")

                Keys.onPressed: event => {
                    if (!selectFilePopup.navigationOn)
                        return
                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                        selectFilePopup.moveFocus(event)
                    } else if (selectFilePopup.isActivation(event)) {
                        dicomManager.sortAscending = !dicomManager.sortAscending
                        event.accepted = true
                    }
                }

                Row {
                    id: sortRow
                    anchors.centerIn: parent
                    spacing: 4

                    Canvas {
                        id: triangle
                        objectName: "sortTriangle"
                        readonly property bool up: dicomManager.sortAscending
                        width: 12
                        height: 9
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 2
                        onUpChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            ctx.fillStyle = sortArea.tint
                            ctx.beginPath()
                            if (up) {
                                ctx.moveTo(width / 2, 0)
                                ctx.lineTo(width, height)
                                ctx.lineTo(0, height)
                            } else {
                                ctx.moveTo(0, 0)
                                ctx.lineTo(width, 0)
                                ctx.lineTo(width / 2, height)
                            }
                            ctx.closePath()
                            ctx.fill()
                        }
                        Connections {
                            target: sortArea
                            function onTintChanged() { triangle.requestPaint() }
                        }
                    }

                    Text {
                        text: qsTr("STUDY DATE")
                        font.pixelSize: 12
                        color: sortArea.tint
                    }
                }

                MouseArea {
                    id: sortMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dicomManager.sortAscending = !dicomManager.sortAscending
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            Layout.topMargin: 4
            color: "transparent"
            border.width: 1
            border.color: "steelblue"

            // A failed query leaves the list empty: it says why.
            Text {
                objectName: "listingError"
                anchors.centerIn: parent
                width: parent.width - 160
                visible: dicomManager.listingError !== "" && !dicomManager.hasPendingReplies
                text: dicomManager.listingError
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: "red"
            }

            BusyIndicator {
                id: loadingIndicator
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: true
                opacity: dicomManager.hasPendingReplies ? 1 : 0
            }

            ListView {
                id: studiesView
                objectName: "studiesView"
                anchors.centerIn: parent
                width: parent.width
                height: parent.height - 2
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: dicomManager.model
                // Placed beside the list, in the frame: a bar attached inside would be laid out by the list.
                ScrollBar.vertical: ScrollBar {
                    id: cardsBar
                    parent: studiesView.parent
                    anchors.right: studiesView.right
                    anchors.top: studiesView.top
                    anchors.bottom: studiesView.bottom
                    anchors.bottomMargin: ovtGS.scrollBarSize + ovtGS.scrollBarGap
                    width: ovtGS.scrollBarSize
                    policy: studiesView.contentHeight > studiesView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    background: Rectangle {
                        radius: width / 2
                        color: ovtGS.scrollBarBackground
                    }
                    contentItem: Rectangle {
                        implicitWidth: ovtGS.scrollBarSize
                        radius: width / 2
                        color: cardsBar.hovered ? "#888888" : ovtGS.scrollBarColor
                    }
                }

                delegate: MouseArea {
                    id: card
                    required property int index
                    required property string instanceId
                    required property string patientName
                    required property string patientId
                    required property int studyDate
                    required property int studyTime
                    required property string studyInstanceUID
                    required property string sopInstanceUID
                    required property string studyDescription
                    required property string referringPhysician
                    required property string modality
                    required property string fileUrl
                    readonly property bool chosen: index === selectFilePopup.selectedIndex
                    readonly property bool focusLook: activeFocus && selectFilePopup.focusLookOn
                    objectName: "card" + index
                    width: studiesView.width
                    // Taller than 140 only when the texts need it (a larger font): never a line under the frame.
                    height: Math.max(140, cardContent.implicitHeight + 2 * (cardBox.anchors.margins + cardContent.anchors.margins))
                    focus: ListView.isCurrentItem
                    Accessible.role: Accessible.ListItem
                    Accessible.name: patientName

                    function chooseThis() {
                        if (!chosen)
                            selectFilePopup.choose(index, fileUrl, instanceId)
                    }

                    onClicked: {
                        keyboardActive = false
                        chooseThis()
                    }
                    onDoubleClicked: {
                        keyboardActive = false
                        chooseThis()
                        selectFilePopup.select()
                    }
                    Keys.onPressed: event => {
                        if (!selectFilePopup.navigationOn)
                            return
                        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            selectFilePopup.moveFocus(event)
                        } else if (selectFilePopup.isActivation(event)) {
                            if (!chosen) {
                                chooseThis()
                                selectFilePopup.select()
                            }
                            event.accepted = true
                        }
                    }

                    Rectangle {
                        id: cardBox
                        objectName: "cardBox"
                        anchors.fill: parent
                        anchors.margins: 3
                        radius: 6
                        color: card.chosen ? "#e0f7fa" : "#ffffff"
                        border.width: 1
                        border.color: card.chosen ? "#333333" : "#cccccc"

                        ColumnLayout {
                            id: cardContent
                            anchors.fill: parent
                            anchors.margins: 7
                            spacing: 10

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10

                                // Server texts are shown as they are: never read as markup.
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Text {
                                        text: qsTr("Patient: ")
                                        textFormat: Text.PlainText
                                    }
                                    Text {
                                        objectName: "patientNameText"
                                        Layout.maximumWidth: implicitWidth
                                        Layout.fillWidth: true
                                        text: card.patientName !== "" ? card.patientName : qsTr("Unknown")
                                        textFormat: Text.PlainText
                                        font.bold: true
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        objectName: "patientIdText"
                                        Layout.fillWidth: true
                                        text: card.patientId !== "" ? " (ID: " + card.patientId + ")" : ""
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                    }
                                }

                                Text {
                                    objectName: "dateTimeText"
                                    Layout.alignment: Qt.AlignRight
                                    text: selectFilePopup.dateText(card.studyDate) + " " + selectFilePopup.timeText(card.studyTime)
                                    textFormat: Text.PlainText
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                Repeater {
                                    model: [qsTr("Study Instance UID: ") + card.studyInstanceUID,
                                            qsTr("SOP Instance UID: ") + card.sopInstanceUID,
                                            qsTr("Study Description: ") + card.studyDescription,
                                            qsTr("Referring Physician: ") + (card.referringPhysician !== ""
                                                                              ? card.referringPhysician : qsTr("Unknown")),
                                            qsTr("Modality: ") + card.modality]

                                    Text {
                                        required property string modelData
                                        required property int index
                                        objectName: "cardLine" + index
                                        Layout.fillWidth: true
                                        text: modelData
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                    }
                                }
                            }

                            Rectangle {
                                objectName: "cardRule"
                                Layout.fillWidth: true
                                Layout.topMargin: 4
                                Layout.preferredHeight: 1
                                color: "#cccccc"
                            }

                            Item { Layout.fillHeight: true }
                        }
                    }

                    Rectangle {
                        visible: card.focusLook
                        anchors.fill: parent
                        color: "transparent"
                        border.width: 3
                        border.color: ovtGS.focusOutlineColor
                    }
                }
            }

            ButtonSet02 {
                id: refreshButton
                objectName: "refreshButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 20
                width: 50
                height: 50
                radius: 25
                visible: !dicomManager.hasPendingReplies
                colorNormal: "steelblue"
                colorHovered: colorOn
                margin: 0
                invertMask: true
                imageSource: "qrc:/OVT_Common/images/restore.png"
                tooltipText: qsTr("Reload studies")
                onClicked: selectFilePopup.reload()
            }
        }
    }

    Component {
        id: chipComponent

        Rectangle {
            id: chip
            property string attribute: ""
            property string key: ""
            property alias text: chipText.text
            readonly property bool focusLook: activeFocus && selectFilePopup.focusLookOn
            readonly property bool warned: chipMouse.containsMouse || searchCancelButton.hovered
            signal removeTrigger(var elem)

            objectName: "chip"
            width: chipText.implicitWidth + 72
            height: 40
            radius: 2
            color: filterObject.filterColorOn
            border.width: focusLook ? 3 : 1
            border.color: focusLook ? ovtGS.focusOutlineColor : (warned ? "red" : "darkgrey")
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("REMOVE FILTER") + text

            Keys.onPressed: event => {
                if (!selectFilePopup.navigationOn)
                    return
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    selectFilePopup.moveFocus(event)
                } else if (selectFilePopup.isActivation(event)) {
                    keyboardActive = true
                    event.accepted = true
                    chip.removeTrigger(chip)
                }
            }

            MouseArea {
                id: chipMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    keyboardActive = false
                    chip.removeTrigger(chip)
                }
            }

            Row {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                Image {
                    width: 26
                    height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    source: filterObjects.attributes[chip.attribute] ? filterObjects.attributes[chip.attribute][0] : ""
                    sourceSize: Qt.size(52, 52)
                    fillMode: Image.PreserveAspectFit
                }

                TextNormal {
                    id: chipText
                    objectName: "chipText"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: chipMouse.containsMouse ? "black" : "#555555"
                }

                ButtonSet02 {
                    width: 26
                    height: 26
                    radius: 13
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chipMouse.containsMouse || searchCancelButton.hovered || chip.focusLook
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    backLight: "red"
                    borderOn: false
                    tooltipText: qsTr("Remove filter")
                    onClicked: chip.removeTrigger(chip)
                }
            }
        }
    }

    DicomDateRangePopup {
        id: dateRangePopup
        z: comboDate.popup.z + 1
        browserFilters: filterObject
        dateCombo: comboDate
    }

    OVTDialogWithProgressBar {
        id: reconnectDialog
        objectName: "reconnectDialog"
        displayedText: qsTr("Connection lost, trying to reonnect…")
        canBeAborted: false
    }

    OVTDialog {
        id: connectionLostDialog
        objectName: "connectionLostDialog"
        icon: ovtGS.iconWarning
        title: qsTr("Unable to connect to the server")
        text: qsTr("Unable to connect to the DICOM server (%1). Please check the configuration and try again.").arg(dicomManager.ipAddress)
        standardButtons: ovtGS.buttonYes
        onYes: {
            close()
            selectFilePopup.close()
        }
    }
}
