import QtQuick

// What narrows the Studies tab's two lists (`studyFilter`, `documentFilter`): the chips with their
// conditions, the search, one filter source per chooser, the last import and the other tabs' requests.
// Each list restricts the other through its executed query. The chips are made in `chipParent` (the
// filter area's row); `studiesShown` tells which view the search applies to. Every list of conditions
// is built anew and assigned, so each change reaches its model.
Item {
    id: filters
    objectName: "studiesFilters"

    property Item chipParent: null
    property Component chipComponent: null
    property bool studiesShown: true
    // Set once the panel's creation has finished: before it the lists are refreshed by the panel.
    property bool fully_loaded: false

    readonly property alias filterObject: filterObject
    readonly property alias searchFilterObject: searchFilterObject
    readonly property alias filterObjects: filterObjects
    readonly property alias lastImport: lastImport
    readonly property alias documentTypeFilter: documentTypeFilter
    readonly property alias filterProtocol: filterProtocol
    readonly property alias filterTag: filterTag
    readonly property alias filterSex: filterSex
    readonly property alias filterPatient: filterPatient
    readonly property alias filterOperator: filterOperator
    readonly property alias filterInstitute: filterInstitute

    // The cross-tab requests ask for a view.
    signal studiesViewRequested()
    signal documentsViewRequested()

    visible: false

    Component.onCompleted: lastImport.importedStudiesList = lastImportFilter.getImport()

    function refreshStudiesThenDocuments() {
        studyFilter.refresh()
        documentFilter.refresh()
    }

    function refreshDocumentsThenStudies() {
        documentFilter.refresh()
        studyFilter.refresh()
    }

    // Removes the first search record of the array, in place.
    function cleanSearchFilter(list) {
        for (let i = 0; i < list.length; ++i) {
            if (list[i].data_type === "custom") {
                console.log("custom search condition found")
                list.splice(i, 1)
                return
            }
        }
    }

    // The search of the view being left is dropped.
    function dropSearch(fromStudies) {
        if (fromStudies) {
            const list = filterObject.studiesConditions.slice()
            cleanSearchFilter(list)
            filterObject.studiesConditions = list
        } else {
            const list = filterObject.documentsConditions.slice()
            cleanSearchFilter(list)
            filterObject.documentsConditions = list
        }
        searchFilterObject.textSearchField = ""
    }

    function has(value) {
        return value !== undefined && value !== null
    }

    // The other tabs' requests, each consumed once.
    function detectPatientFilter() {
        if (!has(studiesTab.patientIdFilter))
            return
        filterObject.clearFilters()
        studiesViewRequested()
        filterPatient.applyFilter(studiesTab.patientIdFilter)
        studiesTab.patientIdFilter = null
    }

    function detectOperatorFilter() {
        if (!has(studiesTab.operatorIdFilter))
            return
        filterObject.clearFilters()
        const table = studiesTab.tableFilter === "studies" ? "studies" : "documents"
        if (table === "studies")
            studiesViewRequested()
        else
            documentsViewRequested()
        filterOperator.applyFilter(studiesTab.operatorIdFilter, table)
        studiesTab.operatorIdFilter = null
    }

    function detectInstituteFilter() {
        if (!has(studiesTab.instituteIdFilter))
            return
        filterObject.clearFilters()
        studiesViewRequested()
        filterInstitute.applyFilter(studiesTab.instituteIdFilter)
        studiesTab.instituteIdFilter = null
    }

    function detectProtocolFilter() {
        if (!has(studiesTab.protocolIdFilter))
            return
        filterObject.clearFilters()
        studiesViewRequested()
        filterProtocol.applyFilter(studiesTab.protocolIdFilter)
        studiesTab.protocolIdFilter = null
    }

    function detectTagFilter() {
        if (!has(studiesTab.tagIdFilter))
            return
        filterObject.clearFilters()
        documentsViewRequested()
        filterTag.applyFilter(studiesTab.tagIdFilter)
        studiesTab.tagIdFilter = null
    }

    function detectRequests() {
        detectPatientFilter()
        detectOperatorFilter()
        detectInstituteFilter()
        detectProtocolFilter()
        detectTagFilter()
    }

    FilterObjects {
        id: filterObjects
    }

    QtObject {
        id: filterObject
        objectName: "filterObject"

        property var guiElements: []
        property var studiesConditions: []
        property var documentsConditions: []
        property color filterColorOn: "#FFEEEEEE"
        property Component syntheticComponent: filters.chipComponent

        onStudiesConditionsChanged: studyFilter.conditions = studiesConditions
        onDocumentsConditionsChanged: documentFilter.conditions = documentsConditions

        function addDocAndStudyFilter(text, condition, attribute, table) {
            condition.id = settingsManager.generateId_data(new Date(), "C")
            const chip = syntheticComponent.createObject(filters.chipParent, {
                text: text, conditionId: condition.id, attribute: attribute, table: table
            })
            chip.removeTrigger.connect(removeDocAndStudyFilter)
            guiElements = guiElements.concat([chip])
            if (table === "studies")
                studiesConditions = studiesConditions.concat([condition])
            else
                documentsConditions = documentsConditions.concat([condition])
            if (filters.fully_loaded)
                filters.refreshStudiesThenDocuments()
            return chip
        }

        function lastIndexOfId(list, id) {
            for (let i = list.length - 1; i >= 0; --i) {
                if (list[i].id === id)
                    return i
            }
            return -1
        }

        function removeDocAndStudyFilter(chip) {
            const chipAt = guiElements.indexOf(chip)
            const documentAt = chip ? lastIndexOfId(documentsConditions, chip.conditionId) : -1
            const studyAt = chip ? lastIndexOfId(studiesConditions, chip.conditionId) : -1
            if (chipAt < 0 || (documentAt < 0 && studyAt < 0)) {
                console.debug("An error occurred while removing document filter", chipAt, documentAt, studyAt)
                return
            }
            if (documentAt >= 0) {
                const list = documentsConditions.slice()
                list.splice(documentAt, 1)
                documentsConditions = list
            }
            if (studyAt >= 0) {
                const list = studiesConditions.slice()
                list.splice(studyAt, 1)
                studiesConditions = list
            }
            const chips = guiElements.slice()
            chips.splice(chipAt, 1)
            guiElements = chips
            chip.destroy()
            if (filters.fully_loaded)
                filters.refreshDocumentsThenStudies()
        }

        // The search goes too; the search field keeps its text.
        function clearFilters() {
            for (const chip of guiElements)
                chip.destroy()
            guiElements = []
            studiesConditions = []
            documentsConditions = []
            filters.refreshDocumentsThenStudies()
        }
    }

    QtObject {
        id: searchFilterObject
        objectName: "searchFilterObject"

        property string textSearchField: ""
        readonly property var currentCondition: ({ "data_type": "custom", "pattern": textSearchField })

        onCurrentConditionChanged: {
            if (!filters.fully_loaded)
                return
            const studies = filters.studiesShown
            const list = (studies ? filterObject.studiesConditions : filterObject.documentsConditions).slice()
            filters.cleanSearchFilter(list)
            if (textSearchField !== "")
                list.push(currentCondition)
            // The hidden view's list is read again when it shows; the shown one needs it only while
            // the hidden one restricts it with conditions of its own.
            if (studies) {
                filterObject.studiesConditions = list
                if (filterObject.documentsConditions.length > 0)
                    filters.refreshDocumentsThenStudies()
                else
                    studyFilter.refresh()
            } else {
                filterObject.documentsConditions = list
                if (filterObject.studiesConditions.length > 0)
                    filters.refreshStudiesThenDocuments()
                else
                    documentFilter.refresh()
            }
        }
    }

    // Each list restricts the other by the query it ran with its own conditions, while it has any.
    Connections {
        target: studyFilter
        function onQueryChanged() {
            documentFilter.innerClause = filterObject.studiesConditions.length > 0 ? studyFilter.getLastExecutedQuery() : ""
        }
    }

    Connections {
        target: documentFilter
        function onQueryChanged() {
            studyFilter.innerClause = filterObject.documentsConditions.length > 0 ? documentFilter.getLastExecutedQuery() : ""
        }
    }

    QtObject {
        id: documentTypeFilter
        objectName: "documentTypeFilter"
        readonly property string attribute: "type"

        function getText(type) {
            return type
        }

        function applyFilter(type) {
            filterObject.addDocAndStudyFilter(getText(type), { "data_type": "single_value", "comparison_type": "equal",
                                                               "table": "documents", "table_column": "document_type",
                                                               "value": type }, attribute, "documents")
        }
    }

    QtObject {
        id: filterProtocol
        objectName: "filterProtocol"
        readonly property string attribute: "protocol"

        function getText(item) {
            return item ? qsTr(item.name) : ""
        }

        function applyFilter(id) {
            filterObject.addDocAndStudyFilter(getText(studiesTab.protocolSelected),
                                              { "data_type": "single_value", "comparison_type": "equal",
                                                "table": "protocols", "table_column": "id", "value": id },
                                              attribute, "studies")
        }
    }

    QtObject {
        id: filterTag
        objectName: "filterTag"
        readonly property string attribute: "tag"

        function getText(item) {
            return item ? qsTr(item.name) : ""
        }

        function applyFilter(id) {
            filterObject.addDocAndStudyFilter(getText(studiesTab.tagSelected),
                                              { "data_type": "single_value", "comparison_type": "equal",
                                                "table": "tags", "table_column": "id", "value": id },
                                              attribute, "documents")
        }
    }

    QtObject {
        id: filterSex
        objectName: "filterSex"
        readonly property string attribute: "sex"
        readonly property var values: ["U", "M", "F"]

        function getText(index) {
            return [qsTr("Sex Unknown"), qsTr("Male"), qsTr("Female")][index]
        }

        function applyFilter(index) {
            filterObject.addDocAndStudyFilter(getText(index), { "data_type": "single_value", "comparison_type": "equal",
                                                                "table": "patients", "table_column": "sex",
                                                                "value": values[index] }, attribute, "studies")
        }
    }

    QtObject {
        id: filterPatient
        objectName: "filterPatient"
        readonly property string attribute: "patient"

        function getText(item) {
            if (!item)
                return ""
            const first = item.first_name || ""
            const last = item.last_name || ""
            return first === "" && last === "" ? item.id_ovt : first + " " + last
        }

        function applyFilter(idOvt) {
            filterObject.addDocAndStudyFilter(getText(studiesTab.patientSelected),
                                              { "data_type": "single_value", "comparison_type": "equal",
                                                "table": "patients", "table_column": "id_ovt", "value": idOvt },
                                              attribute, "studies")
        }
    }

    QtObject {
        id: filterOperator
        objectName: "filterOperator"
        readonly property string attribute: "operator"

        function getText(item) {
            if (!item)
                return ""
            return (item.first_name || "") + " " + (item.last_name || "")
        }

        function applyFilter(id, table) {
            filterObject.addDocAndStudyFilter(getText(studiesTab.operatorSelected),
                                              { "data_type": "operators", "table_column": "id", "value": id },
                                              attribute, table)
        }
    }

    QtObject {
        id: filterInstitute
        objectName: "filterInstitute"
        readonly property string attribute: "institute"

        function getText(item) {
            return item ? qsTr(item.name) : ""
        }

        function applyFilter(id) {
            filterObject.addDocAndStudyFilter(getText(studiesTab.instituteSelected),
                                              { "data_type": "single_value", "comparison_type": "equal",
                                                "table": "institutes", "table_column": "id", "value": id },
                                              attribute, "studies")
        }
    }

    // The studies of the last import, kept in the archive's table in step with `importedStudiesList`.
    QtObject {
        id: lastImport
        objectName: "lastImport"
        readonly property string attribute: "lastimport"
        // Read once from the archive when the panel is made.
        property string importedStudiesList: ""

        function getText() {
            return qsTr("Last Import")
        }

        function applyFilter() {
            filterObject.addDocAndStudyFilter(getText(), { "data_type": "last_import", "value": importedStudiesList },
                                              attribute, "studies")
        }

        function updateFilter() {
            if (!filterObjects.retrieveFilterElement(attribute))
                applyFilter()
        }

        function removeFilter() {
            const chip = filterObjects.retrieveFilterElement(attribute)
            if (chip)
                filterObject.removeDocAndStudyFilter(chip)
        }

        function clearImportedStudiesList() {
            importedStudiesList = ""
            lastImportFilter.clearImport()
        }

        function addImportedStudiesList(studyId) {
            importedStudiesList = importedStudiesList === "" ? String(studyId) : importedStudiesList + ", " + studyId
            lastImportFilter.addStudy(studyId)
        }
    }
}
