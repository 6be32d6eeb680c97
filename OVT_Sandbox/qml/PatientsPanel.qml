import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import "records.js" as RecordRows

// The patients tab of the archive screen: the patients table, its list read again whenever the tab is
// shown, the record popup with the patient editor and the add button; a patient's linked studies are
// handed to the Studies tab by the patient's id code. The list follows the search box a second after it
// signalled its own delayed change, and the chips that the filter grid's sex chooser and age slider add.
// The table is not scrolled to the row the popup shows, only the row selected.
Item {
    id: patientsPanel
    objectName: "patientsPanel"

    // The row of the record the popup shows, in the table's order.
    property int currentIndex: -1

    onVisibleChanged: {
        if (visible)
            tableEntities.model.refresh()
    }

    function filterStudies(item) {
        studiesTab.patientSelected = item
        studiesTab.patientIdFilter = item.id_ovt
        studiesTab.tableFilter = "studies"
        archiveTabs.setCurrentIndex(0)
    }

    function showRow(row) {
        currentIndex = row
        mm.view(RecordRows.fetchedRow(tableEntities.model, row).id)
        tableEntities.table.selectRow(row)
    }

    Rectangle {
        anchors.fill: parent
        color: ovtGS.windowColor
    }

    property int menuOpenDuration: 300
    property int menuCloseDuration: 200
    property bool filtersShown: false
    property var focusGroups: [showFiltersEditingButton].concat(filterObject.guiElements)
                              .concat([searchCancelButton, searchField, comboSex, ageSlider, tableEntities.table,
                                       addButton])

    function search() {
        if (searchField.text === filterObject.textSearchField)
            return
        filterObject.textSearchField = searchField.text
    }

    function toggleFilters() {
        if (filtersShown) {
            filtersShown = false
            closing.start()
        } else {
            opening.start()
        }
    }

    FilterObjects {
        id: filterObjects
    }

    // The search text and the chips, each chip with its condition after the search's at entry 0.
    Item {
        id: filterObject
        objectName: "filterObject"
        property color filterColorOn: "#FFEEEEEE"
        property string textSearchField: ""
        property var currentConditions: [{ "data_type": "custom", "pattern": "" }]
        property var guiElements: []

        onTextSearchFieldChanged: {
            const conditions = currentConditions.slice()
            conditions[0] = { "data_type": "custom", "pattern": textSearchField }
            currentConditions = conditions
        }
        onCurrentConditionsChanged: tableEntities.model.conditions = currentConditions

        function addFilter(text, condition, attribute) {
            const chip = chipComponent.createObject(chipRow, { text: text, attribute: attribute })
            chip.removeTrigger.connect(removeFilter)
            guiElements = guiElements.concat([chip])
            currentConditions = currentConditions.concat([condition])
            return chip
        }

        function removeFilter(filter) {
            const i = guiElements.indexOf(filter)
            if (i < 0) {
                console.debug("An error occurred for the search criteria")
                return
            }
            filter.destroy()
            const chips = guiElements.slice()
            chips.splice(i, 1)
            guiElements = chips
            const conditions = currentConditions.slice()
            conditions.splice(i + 1, 1)
            currentConditions = conditions
        }

        function clearFilters() {
            for (const chip of guiElements)
                chip.destroy()
            guiElements = []
            currentConditions = currentConditions.slice(0, 1)
            textSearchField = ""
            searchField.text = ""
            searchTimer.stop()
        }

        Timer {
            id: searchTimer
            objectName: "searchTimer"
            interval: 1000
            onTriggered: patientsPanel.search()
        }
    }

    QtObject {
        id: filterSex
        readonly property string attribute: "sex"
        readonly property var values: ["U", "M", "F"]

        function getText(idx) {
            return [qsTr("Sex Unknown"), qsTr("Male"), qsTr("Female")][idx]
        }

        function applyFilter(idx) {
            filterObject.addFilter(getText(idx), { "data_type": "single_value", "comparison_type": "equal",
                                                   "table": "patients", "table_column": "sex", "value": values[idx] },
                                   attribute)
        }
    }

    SequentialAnimation {
        id: opening
        NumberAnimation {
            target: filterArea
            property: "preferredHeight"
            from: 70
            to: 115
            duration: patientsPanel.menuOpenDuration
            easing.type: Easing.OutQuad
        }
        ScriptAction {
            script: patientsPanel.filtersShown = true
        }
    }

    NumberAnimation {
        id: closing
        target: filterArea
        property: "preferredHeight"
        from: 115
        to: 70
        duration: patientsPanel.menuCloseDuration
        easing.type: Easing.InQuad
    }

    Column {
        anchors.fill: parent
        anchors.margins: windowPadding
        spacing: 10

        Rectangle {
            id: filterArea
            objectName: "filterArea"
            property real preferredHeight: 70
            width: parent.width
            height: preferredHeight
            radius: 2
            color: filterAreaBackground
            clip: true

            Row {
                id: filterRow
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 20

                ButtonSet02_archive {
                    id: showFiltersEditingButton
                    objectName: "showFiltersEditingButton"
                    width: 40
                    height: 40
                    imageSource: patientsPanel.filtersShown ? "qrc:/OVT_Common/images/filter_up.png"
                                                            : "qrc:/OVT_Common/images/filter_down.png"
                    tooltipText: qsTr("Filters")
                    onClicked: patientsPanel.toggleFilters()
                }

                Item {
                    id: chipArea
                    width: parent.width - 2 * parent.spacing - showFiltersEditingButton.width - 25 - searchField.width
                    height: 40

                    Flickable {
                        id: chipView
                        objectName: "chipView"
                        anchors.fill: parent
                        contentWidth: chipRow.width
                        contentHeight: 40
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        ScrollBar.horizontal: ChipScrollBar {
                            overflowing: chipRow.width > chipView.width
                        }

                        Row {
                            id: chipRow
                            objectName: "chipRow"
                            height: 40
                            spacing: 5
                        }
                    }

                    ButtonSet02_archive {
                        id: searchCancelButton
                        objectName: "searchCancelButton"
                        x: Math.min(chipRow.width + 4, chipArea.width + 5)
                        width: 40
                        height: 40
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
                        if (!searchTimer.running)
                            searchTimer.start()
                    }
                }
            }

            Row {
                objectName: "filterGrid"
                x: 10
                y: 65
                width: parent.width - 20
                spacing: 20
                visible: patientsPanel.filtersShown
                readonly property real cellWidth: (width - 4 * spacing) / 5

                ExtendedComboBox {
                    id: comboSex
                    objectName: "comboSex"
                    width: parent.cellWidth
                    height: 40
                    label: qsTr("Sex:")
                    imageSource: "qrc:/OVT_Common/images/sex.png"
                    iconVisible: comboIconVisible
                    // The sexes without a chip yet, read again whenever the chips change.
                    model: filterObject.guiElements.length >= 0 ? filterObjects.refreshModel([0, 1, 2], filterSex) : []
                    itemPresenter: (idx) => [qsTr("Undefined"), qsTr("M"), qsTr("F")][idx]
                    onActivated: (index) => filterSex.applyFilter(model[index])
                }

                Rectangle {
                    objectName: "ageBox"
                    width: parent.cellWidth
                    height: 40
                    color: "#eee"
                    border.width: 3
                    border.color: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                  && focusManager.currentGroup === ageSlider && ageSlider.activeFocus
                                  ? ovtGS.focusOutlineColor : "transparent"

                    Text {
                        id: ageLabel
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Age:")
                    }

                    CustomRangeSlider {
                        id: ageSlider
                        objectName: "ageSlider"
                        readonly property int ageMin: lower <= 0 ? -1 : lower
                        readonly property int ageMax: upper >= 100 ? -1 : upper
                        readonly property bool validRange: (ageMin >= 0 || ageMax >= 0)
                                                           && (ageMin * ageMax < 0 || ageMin <= ageMax)
                        anchors.left: ageLabel.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 160
                        height: 36
                        from: 0
                        to: 100
                        Accessible.name: qsTr("AGE SLIDER")

                        function getCondition() {
                            if (!validRange)
                                return null
                            return { "data_type": "date_range_relative", "table_role": "patients.birthdate",
                                     "min": ageMin, "max": ageMax }
                        }

                        function getText() {
                            if (!validRange)
                                return null
                            if (ageMin === ageMax)
                                return qsTr("Age = %1").arg(ageMin)
                            if (ageMin < 0)
                                return qsTr("Age ≤ %1").arg(ageMax)
                            if (ageMax < 0)
                                return qsTr("Age ≥ %1").arg(ageMin)
                            return qsTr("Age from %1 to %2").arg(ageMin).arg(ageMax)
                        }

                        function updateAgeFilter() {
                            const chip = filterObjects.retrieveFilterElement("age")
                            if (chip)
                                filterObject.removeFilter(chip)
                            if (validRange) {
                                const added = filterObject.addFilter(getText(), getCondition(), "age")
                                added.removeTrigger.connect(resetSlider)
                            }
                        }

                        onValuesChanged: updateAgeFilter()
                    }
                }
            }
        }

        PatientsTable {
            id: tableEntities
            objectName: "tableEntities"
            width: parent.width
            height: parent.height - y
            onDoubleClicked: (row) => {
                patientsPanel.currentIndex = row
                mm.view(tableEntities.model.get(row).id)
            }
        }
    }

    Component {
        id: chipComponent

        Rectangle {
            id: chip
            property string attribute: ""
            property alias text: chipText.text
            readonly property bool keyboardShown: activeFocus && enableKeyboardNavigation && !enableAccessibility
                                                  && keyboardActive
            readonly property bool warned: chipMouse.containsMouse || searchCancelButton.hovered
            signal removeTrigger(var elem)

            objectName: "chip"
            width: chipText.implicitWidth + 72
            height: 40
            radius: 2
            color: filterObject.filterColorOn
            border.width: keyboardShown ? 3 : 1
            border.color: keyboardShown ? ovtGS.focusOutlineColor : (warned ? "red" : "darkgrey")
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("REMOVE FILTER") + text

            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    if (!enableKeyboardNavigation && !enableAccessibility)
                        return
                    keyboardActive = true
                    if (event.key === Qt.Key_Tab)
                        focusManager.focusNextGroup()
                    else
                        focusManager.focusPreviousGroup()
                    event.accepted = true
                } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                    keyboardActive = true
                    event.accepted = true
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
                    fillMode: Image.PreserveAspectFit
                }

                Text {
                    id: chipText
                    objectName: "chipText"
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 14
                    color: chipMouse.containsMouse ? "black" : "#555555"
                }

                ButtonSet02 {
                    width: 26
                    height: 26
                    radius: 13
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chipMouse.containsMouse || searchCancelButton.hovered || chip.keyboardShown
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    colorOn: "red"
                    borderOn: false
                    tooltipText: qsTr("remove filter")
                }
            }

            MouseArea {
                id: chipMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    if (keyboardActive)
                        keyboardActive = false
                    chip.removeTrigger(chip)
                }
            }
        }
    }

    AddButton {
        id: addButton
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: windowPadding + 20
        // The login does not change while the archive is shown.
        visible: authenticationManager.canWriteArchives()
        tooltipText: qsTr("Add New Patient")
        onClicked: mm.add()
    }

    ModuleManager {
        id: mm
        objectName: "mm"
        moduleSource: "PatientModule.qml"
        modelCount: tableEntities.model.count
        idx: patientsPanel.currentIndex

        // The record just stored comes first: the newest id at the top, its row selected.
        onSaveEvent: {
            tableEntities.model.refresh()
            tableEntities.headerView.sortColumn = 5
            tableEntities.headerView.sortOrder = Qt.DescendingOrder
            tableEntities.table.selectRow(0)
            patientsPanel.currentIndex = 0
        }
        onPreviousEvent: patientsPanel.showRow(patientsPanel.currentIndex - 1)
        onNextEvent: patientsPanel.showRow(patientsPanel.currentIndex + 1)
    }
}
