import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The filter area of the Studies tab: the chooser grid's toggle, the chips (made by `filters` in
// `filtersRow`), "Remove filters", the search field, and the grid of the ten choosers with the
// operator and age popups. Every choice goes to a filter source of `filters`; the "Date:" chooser
// opens `dateRangePopup`.
Rectangle {
    id: area
    objectName: "filterArea"

    property var filters
    property var dateRangePopup: null
    property bool showFilterGrid: true
    property int menuOpenDuration: 300
    property int menuCloseDuration: 200
    property bool showIcon: true

    readonly property alias filtersRow: filtersRow
    readonly property alias searchField: searchField
    readonly property alias searchCancelButton: searchCancelButton
    readonly property alias showFiltersEditingButton: showFiltersEditingButton
    readonly property var comboGroups: [searchCancelButton, searchField, comboDocumentType, comboProtocols, comboTags,
                                        comboSex, comboPatients, comboOperators, comboInstitutes, comboAge, comboDate2,
                                        lastImportCombo]
    readonly property var filterObject: filters.filterObject
    readonly property bool keyboardUse: (enableKeyboardNavigation || enableAccessibility) && keyboardActive

    signal searchChanged(string text)

    color: filterAreaBackground
    radius: 2
    width: Math.min(parent ? parent.width : 1500, 1500)
    height: content.height + 20

    // The grid opens: shown first, then grown; closes: shrunk, then hidden.
    onShowFilterGridChanged: {
        if (showFilterGrid) {
            closing.stop()
            filterGridArea.visible = true
            opening.start()
        } else {
            opening.stop()
            closing.start()
        }
    }

    NumberAnimation {
        id: opening
        target: filterGridArea
        property: "height"
        to: filterGrid.height
        duration: area.menuOpenDuration
        easing.type: Easing.OutQuad
    }

    SequentialAnimation {
        id: closing
        NumberAnimation {
            target: filterGridArea
            property: "height"
            to: 0
            duration: area.menuCloseDuration
            easing.type: Easing.InQuad
        }
        ScriptAction {
            script: filterGridArea.visible = false
        }
    }

    Column {
        id: content
        x: 10
        y: 10
        width: area.width - 20
        spacing: 10

        Row {
            id: topRow
            width: parent.width
            spacing: 20
            readonly property real cellWidth: (width - 4 * spacing) / 5

            Item {
                id: chipCell
                objectName: "chipCell"
                width: topRow.cellWidth * 4 + 3 * topRow.spacing
                height: chipView.overflowing ? 52 : 40

                ButtonSet02_archive {
                    id: showFiltersEditingButton
                    objectName: "showFiltersEditingButton"
                    width: 40
                    height: 40
                    imageSource: area.showFilterGrid ? "qrc:/OVT_Common/images/filter_up.png"
                                                     : "qrc:/OVT_Common/images/filter_down.png"
                    tooltipText: qsTr("Filters")
                    onClicked: area.showFilterGrid = !area.showFilterGrid
                }

                Flickable {
                    id: chipView
                    objectName: "chipView"
                    readonly property bool overflowing: filtersRow.width > width
                    x: showFiltersEditingButton.width + 5
                    width: chipCell.width - 45 - x
                    height: parent.height
                    contentWidth: filtersRow.width
                    contentHeight: 40
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    ScrollBar.horizontal: ChipScrollBar {
                        overflowing: chipView.overflowing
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
                    x: chipView.x + Math.min(filtersRow.width + 4, chipCell.width - 40 - chipView.x)
                    width: 40
                    height: 40
                    visible: area.filterObject.guiElements.length > 1
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Remove filters")
                    onClicked: area.filterObject.clearFilters()
                }
            }

            SearchField {
                id: searchField
                objectName: "searchField"
                width: topRow.cellWidth
                height: 40
                onChanged: area.searchChanged(text)
            }
        }

        Item {
            id: filterGridArea
            objectName: "filterGridArea"
            width: parent.width
            height: filterGrid.height
            clip: true

            Grid {
                id: filterGrid
                objectName: "filterGrid"
                width: parent.width
                columns: 5
                columnSpacing: 20
                rowSpacing: 10
                readonly property real cellWidth: (width - 4 * columnSpacing) / 5

                Chooser {
                    id: comboDocumentType
                    objectName: "comboDocumentType"
                    label: qsTr("Document Type:")
                    imageSource: "qrc:/OVT_Common/images/document.png"
                    offered: function() {
                        let types = []
                        for (const plugin of pluginManager.plugins)
                            types = types.concat(plugin.getPluginDocumentTypes())
                        return filters.filterObjects.refreshModel(types, filters.documentTypeFilter)
                    }
                    onActivated: (index) => filters.documentTypeFilter.applyFilter(model[index])
                }

                Chooser {
                    id: comboProtocols
                    objectName: "comboProtocols"
                    label: qsTr("Protocol:")
                    imageSource: "qrc:/OVT_Common/images/protocol.png"
                    textRole: "name"
                    offered: function() {
                        return filters.filterObjects.refreshModel(filters.filterObjects.getModelArray(protocolsFilter),
                                                                  filters.filterProtocol)
                    }
                    onActivated: (index) => {
                        const row = model[index]
                        studiesTab.protocolSelected = row
                        filters.filterProtocol.applyFilter(row.id)
                    }
                }

                Chooser {
                    id: comboTags
                    objectName: "comboTags"
                    label: qsTr("Tag:")
                    imageSource: "qrc:/OVT_Common/images/tag.png"
                    textRole: "name"
                    offered: function() {
                        // Without custom tags only the system tags (negative ids) are offered.
                        tagsFilter.conditions = customTags ? []
                                                           : [{ "table": "tags", "data_type": "single_value",
                                                                "table_column": "id", "comparison_type": "smaller",
                                                                "value": "0" }]
                        return filters.filterObjects.refreshModel(filters.filterObjects.getModelArray(tagsFilter),
                                                                  filters.filterTag)
                    }
                    onActivated: (index) => {
                        const row = model[index]
                        studiesTab.tagSelected = row
                        filters.filterTag.applyFilter(row.id)
                    }
                }

                Chooser {
                    id: comboSex
                    objectName: "comboSex"
                    label: qsTr("Sex:")
                    imageSource: "qrc:/OVT_Common/images/sex.png"
                    itemPresenter: (index) => [qsTr("Undefined"), qsTr("M"), qsTr("F")][index]
                    offered: function() {
                        return filters.filterObjects.refreshModel([0, 1, 2], filters.filterSex)
                    }
                    onActivated: (index) => filters.filterSex.applyFilter(model[index])
                }

                Chooser {
                    id: comboPatients
                    objectName: "comboPatients"
                    label: qsTr("Patient:")
                    imageSource: "qrc:/OVT_Common/images/patient.png"
                    customLayout: 0
                    searchAreaVisible: true
                    offered: function() {
                        const wanted = textToFilter.toLowerCase()
                        const rows = filters.filterObjects.getModelArray(patientFilter).filter(row => wanted === ""
                            || String(row.first_name || "").toLowerCase().indexOf(wanted) >= 0
                            || String(row.last_name || "").toLowerCase().indexOf(wanted) >= 0
                            || String(row.id_ovt || "").toLowerCase().indexOf(wanted) >= 0)
                        return filters.filterObjects.refreshModel(rows, filters.filterPatient)
                    }
                    onTextToFilterChanged: model = offered()
                    onActivated: (index) => {
                        const row = model[index]
                        studiesTab.patientSelected = row
                        filters.filterPatient.applyFilter(row.id_ovt)
                        textToFilter = ""
                    }
                }

                Chooser {
                    id: comboOperators
                    objectName: "comboOperators"
                    label: qsTr("Operator:")
                    imageSource: "qrc:/OVT_Common/images/operator.png"
                    popupVerticalShift: 40
                    hasCustomHeaderDelegate: true
                    headerFocused: operatorFilterPopup.choiceFocused
                    itemPresenter: (row) => row.last_name + " * " + row.first_name
                    offered: function() {
                        return filters.filterObjects.refreshModel(filters.filterObjects.getModelArray(userModel),
                                                                  filters.filterOperator)
                    }
                    onPopupVisibleChanged: {
                        if (popupVisible)
                            operatorFilterPopup.open()
                        else
                            operatorFilterPopup.close()
                    }
                    onFocusHeaderComponent: {
                        if (area.keyboardUse) {
                            operatorFilterPopup.focusStudies()
                            popup.open()
                        }
                    }
                    onActivated: (index) => {
                        const row = model[index]
                        studiesTab.operatorSelected = row
                        filters.filterOperator.applyFilter(row.id, operatorFilterPopup.filterOnStudies ? "studies"
                                                                                                       : "documents")
                        operatorFilterPopup.close()
                    }
                }

                Chooser {
                    id: comboInstitutes
                    objectName: "comboInstitutes"
                    label: qsTr("Institute:")
                    imageSource: "qrc:/OVT_Common/images/institute.png"
                    textRole: "name"
                    offered: function() {
                        return filters.filterObjects.refreshModel(filters.filterObjects.getModelArray(instituteModel),
                                                                  filters.filterInstitute)
                    }
                    onActivated: (index) => {
                        const row = model[index]
                        studiesTab.instituteSelected = row
                        filters.filterInstitute.applyFilter(row.id)
                    }
                }

                Chooser {
                    id: comboAge
                    objectName: "comboAge"
                    label: qsTr("Age:")
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    headerFocused: ageFilterPopup.sliderFocusShown
                    offered: function() {
                        ageFilterPopup.open()
                        return []
                    }
                }

                Chooser {
                    id: comboDate2
                    objectName: "comboDate2"
                    label: qsTr("Date:")
                    imageSource: "qrc:/OVT_Common/images/clock.png"
                    indicatorIcon: "square"
                    emptyList: true
                    offered: function() {
                        if (area.dateRangePopup)
                            area.dateRangePopup.openFrom(comboDate2)
                        return []
                    }
                }

                Chooser {
                    id: lastImportCombo
                    objectName: "lastImportCombo"
                    label: qsTr("Last Import:")
                    imageSource: "qrc:/OVT_Common/images/import-single.png"
                    indicatorIcon: "square"
                    emptyList: true
                    offered: function() {
                        return []
                    }
                    // Once its (empty) list has opened: the chip, and the list closed again.
                    Component.onCompleted: popup.openedChanged.connect(() => {
                        if (!popup.opened)
                            return
                        filters.lastImport.updateFilter()
                        popup.close()
                    })
                }
            }
        }
    }

    // The operator chooser's band of the two lists, under the chooser while its list is open.
    Popup {
        id: operatorFilterPopup
        objectName: "operatorFilterPopup"

        property bool filterOnStudies: false
        property bool filterOnDocuments: true
        readonly property bool choiceFocused: studiesChoice.focusShown || documentsChoice.focusShown

        function choose(studies) {
            filterOnStudies = studies
            filterOnDocuments = !studies
        }

        function focusStudies() {
            studiesChoice.forceActiveFocus()
        }

        parent: comboOperators
        x: -12
        y: comboOperators.height - 12
        padding: 12
        width: comboOperators.width + 24
        height: 40 + 24
        closePolicy: Popup.NoAutoClose
        modal: false
        onOpened: {
            if (area.keyboardUse)
                focusStudies()
        }

        background: Item {}

        contentItem: Rectangle {
            color: "#e9e9e9"

            Rectangle { width: 1; height: parent.height; color: "#327fdf" }
            Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: "#327fdf" }

            Row {
                anchors.centerIn: parent
                spacing: 10

                ListChoice {
                    id: studiesChoice
                    width: 80
                    objectName: "operatorStudiesChoice"
                    chosen: operatorFilterPopup.filterOnStudies
                    icon: "qrc:/OVT_Common/images/study.png"
                    tip: qsTr("Filter studies")
                    back: "#202020"
                    onChoose: operatorFilterPopup.choose(true)
                    onMoveRight: documentsChoice.forceActiveFocus()
                    onDownPressed: comboOperators.forceActiveFocus()
                    onEscapePressed: operatorFilterPopup.close()
                    onTabbed: operatorFilterPopup.close()
                }

                ListChoice {
                    id: documentsChoice
                    width: 80
                    objectName: "operatorDocumentsChoice"
                    chosen: operatorFilterPopup.filterOnDocuments
                    icon: "qrc:/OVT_Common/images/document.png"
                    tip: qsTr("Filter documents")
                    back: "#5c5c5c"
                    onChoose: operatorFilterPopup.choose(false)
                    onMoveLeft: studiesChoice.forceActiveFocus()
                    onDownPressed: comboOperators.forceActiveFocus()
                    onEscapePressed: operatorFilterPopup.close()
                    onTabbed: operatorFilterPopup.close()
                }
            }
        }
    }

    // The age chooser's band with its range slider; the age chip follows the slider.
    Popup {
        id: ageFilterPopup
        objectName: "ageFilterPopup"

        readonly property bool sliderFocusShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                                 && ageSlider.activeFocus

        parent: comboAge
        x: -12
        y: comboAge.height - 12
        padding: 12
        width: comboAge.width + 24
        height: 40 + 24
        modal: false
        onOpened: {
            if (area.keyboardUse)
                ageSlider.forceActiveFocus()
        }
        onClosed: {
            comboAge.popup.close()
            if (area.keyboardUse)
                comboAge.forceActiveFocus()
        }

        background: Item {}

        contentItem: Rectangle {
            color: "#eeeeee"
            border.width: ageFilterPopup.sliderFocusShown ? 3 : 0
            border.color: ovtGS.focusOutlineColor

            Rectangle { width: 1; height: parent.height; color: "#327fdf" }
            Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: "#327fdf" }
            Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: "#327fdf" }

            CustomRangeSlider {
                id: ageSlider
                objectName: "ageSlider"
                readonly property int ageMin: lower <= from ? -1 : lower
                readonly property int ageMax: upper >= to ? -1 : upper
                readonly property bool validRange: (ageMin !== -1 || ageMax !== -1)
                                                   && (ageMin === -1 || ageMax === -1 || ageMin <= ageMax)
                anchors.centerIn: parent
                width: parent.width - 20
                height: 36
                from: 0
                to: 100
                Accessible.name: qsTr("AGE SLIDER")

                function chipText() {
                    if (ageMin === ageMax)
                        return qsTr("Age = %1").arg(ageMin)
                    if (ageMin === -1)
                        return qsTr("Age ≤ %1").arg(ageMax)
                    if (ageMax === -1)
                        return qsTr("Age ≥ %1").arg(ageMin)
                    return qsTr("Age from %1 to %2").arg(ageMin).arg(ageMax)
                }

                onValuesChanged: {
                    const chip = filters.filterObjects.retrieveFilterElement("age")
                    if (chip)
                        area.filterObject.removeDocAndStudyFilter(chip)
                    if (validRange) {
                        const added = area.filterObject.addDocAndStudyFilter(chipText(), {
                            "data_type": "date_range_relative", "table_role": "patients.birthdate",
                            "min": ageMin, "max": ageMax }, "age", "studies")
                        added.removeTrigger.connect(resetSlider)
                    }
                    if (area.keyboardUse)
                        ageFilterPopup.close()
                }

                Keys.onTabPressed: ageFilterPopup.close()
                Keys.onBacktabPressed: ageFilterPopup.close()
            }
        }
    }

    // A chooser of the grid: its list is read anew each time it is about to open.
    component Chooser: ExtendedComboBox {
        property var offered: function() { return [] }
        // A chooser whose real list is a popup of its own: its list opens empty.
        property bool emptyList: false


        width: filterGrid.cellWidth
        height: 40
        iconVisible: comboIconVisible
        model: []

        Component.onCompleted: {
            popup.aboutToShow.connect(() => model = offered())
            if (emptyList)
                popup.implicitHeight = 0
        }
    }
}
