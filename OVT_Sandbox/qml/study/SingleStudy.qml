import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import OVTCommon 1.0

// The archive's study popup: the study of one row of the studies list in the study view, and the steps
// to the previous and next rows. A row whose study does not load leaves the popup on the study it
// shows, its row, header and footer included. Closing it reads the archive's list anew, selects the
// study shown last in the studies table (when there is one) and destroys the popup.
Popup {
    id: singleStudyPopup
    objectName: "singleStudyPopup"

    property var studies_model: null
    property int study_idx: -1
    property var currentStudy: null
    property int currentStudyId: -1
    property var currentPlugin: null
    readonly property int targetWidth: mainItem.width - 120
    readonly property int targetHeight: mainItem.height - 30
    readonly property alias viewEntity: viewEntity
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property bool groupsPushed: false

    signal backPressed()
    signal previousPressed()
    signal nextPressed()

    width: targetWidth
    height: targetHeight
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
        radius: 6
    }

    enter: ZoomFadeEnter {
        content: popupContent
        targetWidth: singleStudyPopup.targetWidth
        targetHeight: singleStudyPopup.targetHeight
    }

    exit: ZoomFadeExit {
        content: popupContent
        targetWidth: singleStudyPopup.targetWidth
        targetHeight: singleStudyPopup.targetHeight
        easingType: Easing.Linear
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: singleStudyPopup
    }

    Component.onCompleted: viewEntity.fillEntity(currentStudy)

    onBackPressed: close()
    onPreviousPressed: {
        study_idx = Math.max(0, study_idx - 1)
        reloadStudy()
    }
    onNextPressed: {
        study_idx = Math.min(studies_model.count - 1, study_idx + 1)
        reloadStudy()
    }

    onVisibleChanged: {
        if (visible && navigationOn) {
            focusManager.pushGroups(viewEntity.focusGroups, viewEntity)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    onClosed: {
        const shownId = viewEntity.study ? viewEntity.study.id : -1
        studyFilter.refresh()
        viewEntity.unload()
        if (viewEntity.studiesTable && shownId !== -1)
            viewEntity.studiesTable.selectStudy(shownId)
        destroy()
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    // The row `study_idx` into the view; false when it is out of the list or its study does not load,
    // and the popup then stays on the row of the study it shows. The list holds only the pages fetched
    // so far: a row past them is fetched first.
    function reloadStudy() {
        if (!studies_model || study_idx < 0 || study_idx >= studies_model.count
                || !rowSearch.fetchRow(studies_model, study_idx))
            return false
        const row = studies_model.get(study_idx)
        const plugin = pluginManager.getPlugin(row.plugin_uuid)
        if (!viewEntity.fillEntity(row, plugin)) {
            const shownRow = rowSearch.rowOf(studies_model, "study_id", currentStudyId)
            if (shownRow >= 0)
                study_idx = shownRow
            return false
        }
        currentStudy = row
        currentPlugin = plugin
        currentStudyId = row.study_id
        return true
    }

    function refreshStudy() {
        viewEntity.refreshStudy()
    }

    ListRowSearch {
        id: rowSearch
    }

    Component {
        id: studyComponent
        StudyEntity {}
    }

    Item {
        id: popupContent
        objectName: "popupContent"
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            switch (event.key) {
            case Qt.Key_Left:
                singleStudyPopup.previousPressed()
                viewEntity.refreshStudy()
                break
            case Qt.Key_Right:
                singleStudyPopup.nextPressed()
                viewEntity.refreshStudy()
                break
            case Qt.Key_Down:
                break
            default:
                return
            }
            event.accepted = true
        }

        StudyView {
            id: viewEntity

            // A new study object of the row, owned by the view; false, with the study shown kept,
            // when the row's plug-in is not loaded or the study does not load.
            function fillEntity(info, plugin) {
                if (!info) {
                    study = null
                    return false
                }
                const loader = plugin === undefined ? singleStudyPopup.currentPlugin : plugin
                const loaded = loader ? studyComponent.createObject(viewEntity) : null
                if (!loaded || !loaded.loadWithFactory(loader, info.study_id)) {
                    console.debug("An error occurred loading the study.")
                    if (loaded)
                        loaded.destroy()
                    return false
                }
                study = loaded
                return true
            }
        }
    }
}
