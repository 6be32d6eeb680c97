import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The one popup in which an archive record is viewed, edited, added and deleted. It knows no record
// kind: the form and the record come from the editor (module) loaded from `moduleSource`, which it
// drives through the members every editor offers (moduleName, item, id, modified, fieldEnabled,
// relatedStudies, relatedDocuments, erasable, hasPassword, errorList, focusGroups; load, newId,
// validate, save, clear, clearFlags, remove, openPasswordPopup). The editor lives in the popup's scope
// and may ask isViewMode(), isEditMode() and isAddMode(). Of its host it reaches by name the table
// `tableEntities` and the functions `filterStudies(item)` and `filterDocuments(item)`.
Popup {
    id: root

    property alias moduleSource: moduleLoader.source
    readonly property alias module: moduleLoader.item
    property int mode: -1
    readonly property int viewMode: 0
    readonly property int editMode: 1
    readonly property int addMode: 2
    readonly property int galleryMode: 3
    // An operator may change his own record; other records need the archive write permission.
    readonly property bool editsOperators: String(moduleSource).endsWith("OperatorModule.qml")
    property bool canWrite: editsOperators
                            ? authenticationManager.isAdmin()
                              || (!!module && authenticationManager.isCurrentLogged(module.id))
                            : authenticationManager.canWriteArchives()
    property int modelCount: -1
    property int idx: 0
    property int targetWidth: 900
    property int targetHeight: 600
    property color backColor: ovtGS.bgDimColorDark
    property string title: qsTr("title is not set")
    property var focusGroups: [previousButton, nextButton, passwordButton, editButton, saveButton, closeButton]
                              .concat(module && module.focusGroups ? module.focusGroups : [])
                              .concat([deleteButton])
    property bool groupsPushed: false

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property string moduleName: module ? module.moduleName : ""

    signal saveEvent()
    signal previousEvent()
    signal nextEvent()
    signal backEvent()

    width: targetWidth
    height: targetHeight
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: root.backColor
    }

    background: Rectangle {
        objectName: "popupBackground"
        color: ovtGS.scContentColor
    }

    function isViewMode() {
        return mode === viewMode
    }

    function isEditMode() {
        return mode === editMode
    }

    function isAddMode() {
        return mode === addMode
    }

    function setTitle(modeName) {
        title = module.moduleName + " - " + modeName
    }

    function view(targetID) {
        if (!(targetID > -1))
            return
        mode = viewMode
        setTitle(qsTr("View"))
        module.load(targetID)
        module.modified = false
        module.fieldEnabled = false
        open()
    }

    function edit(targetID) {
        if (!(targetID > -1))
            return
        mode = editMode
        setTitle(qsTr("Edit"))
        module.load(targetID)
        module.modified = false
        module.fieldEnabled = true
        open()
    }

    function viewToEdit() {
        mode = editMode
        setTitle(qsTr("Edit"))
        module.fieldEnabled = true
    }

    // The editor was cleared when the popup last closed.
    function add() {
        mode = addMode
        setTitle(qsTr("Add"))
        module.newId()
        module.modified = false
        module.fieldEnabled = true
        open()
    }

    // Dropping the edits of a stored record shows it again; anything else closes.
    function cancel(currentMode) {
        closeButton.forceActiveFocus()
        if (currentMode === viewMode) {
            close()
        } else if (currentMode === editMode) {
            module.clearFlags()
            view(module.id)
        } else {
            close()
        }
    }

    function saveItem() {
        saveButton.forceActiveFocus()
        if (!module.validate())
            return
        save()
    }

    // A refused store leaves the popup in its mode with the entered values; the editor has logged it.
    // A record the editor stored only in part (its `storedInPart`) is shown as the archive now holds
    // it, and the operator is told what was not saved.
    function save() {
        if (!module.save()) {
            if (!module.storedInPart)
                return
            partlySavedDialog.text = module.saveReport
            partlySavedDialog.open()
        }
        view(module.id)
        saveEvent()
    }

    // A record the archive did not delete stays shown, with the editor's error, and the host's list is
    // left as it is.
    function deleteItem() {
        module.fieldEnabled = false
        if (module.remove() === false) {
            module.fieldEnabled = true
            const reasons = module.errorList && module.errorList.length > 0 ? module.errorList.join("\n") : ""
            deleteFailedDialog.text = qsTr("The record was not deleted from the archive.")
                                      + (reasons !== "" ? "\n" + reasons : "")
            deleteFailedDialog.open()
            return
        }
        close()
        if (typeof tableEntities !== "undefined" && tableEntities && tableEntities.model)
            tableEntities.model.refresh()
    }

    function back() {
        backEvent()
    }

    function followLink(link) {
        if (link === "fStudies")
            filterStudies(module.item)
        else if (link === "fDocuments")
            filterDocuments(module.item)
        else
            return
        close()
    }

    // A count above 0 is a link to the host's filter of that kind.
    function countText(count, target) {
        return count > 0 ? "<a href=\"" + target + "\">" + count + "</a>" : String(count)
    }

    function relationText() {
        if (!module)
            return ""
        const prefix = isEditMode() ? qsTr("CANNOT BE DELETED BECAUSE THERE ARE") + " " : ""
        const studies = module.relatedStudies >= 0
                      ? qsTr("LINKED STUDIES") + ": " + countText(module.relatedStudies, "fStudies") : ""
        const separator = studies !== "" ? "\u00A0\u00A0\u00A0\u00A0\u00A0" : ""
        const documents = module.relatedDocuments >= 0
                        ? qsTr("LINKED DOCUMENTS") + ": " + countText(module.relatedDocuments, "fDocuments") : ""
        return "<p>" + prefix + " " + studies + separator + documents + "</p>"
    }

    // Without the keyboard navigation the editor's first field takes the keys.
    function focusFirstField() {
        if (navigationOn || !module || !module.focusGroups || module.focusGroups.length === 0)
            return
        const first = module.focusGroups[0]
        if (first.defaultFocusItem)
            first.defaultFocusItem.forceActiveFocus()
        else
            first.forceActiveFocus()
    }

    onOpened: focusFirstField()

    onClosed: {
        module.clear()
        module.modified = false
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

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    enter: Transition {
        SequentialAnimation {
            PropertyAction {
                target: content
                property: "opacity"
                value: 0
            }
            ParallelAnimation {
                NumberAnimation {
                    property: "width"
                    from: root.targetWidth * ovtGS.popupEnterAniZoom
                    to: root.targetWidth
                    duration: ovtGS.popupEnterWidthAniTime
                    easing.type: Easing.InCubic
                }
                NumberAnimation {
                    property: "height"
                    from: root.targetHeight * ovtGS.popupEnterAniZoom
                    to: root.targetHeight
                    duration: ovtGS.popupEnterHeightAniTime
                    easing.type: Easing.InCubic
                }
            }
            NumberAnimation {
                target: content
                property: "opacity"
                to: 1
                duration: ovtGS.popupEnterOpacityAniTime
            }
        }
    }

    exit: Transition {
        SequentialAnimation {
            NumberAnimation {
                target: content
                property: "opacity"
                to: 0
                duration: ovtGS.popupExitOpacityAniTime
            }
            ParallelAnimation {
                NumberAnimation {
                    property: "width"
                    from: root.targetWidth
                    to: root.targetWidth * ovtGS.popupEnterAniZoom
                    duration: ovtGS.popupEnterWidthAniTime
                    easing.type: Easing.InCubic
                }
                NumberAnimation {
                    property: "height"
                    from: root.targetHeight
                    to: root.targetHeight * ovtGS.popupEnterAniZoom
                    duration: ovtGS.popupEnterHeightAniTime
                    easing.type: Easing.InCubic
                }
            }
        }
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: root
    }

    OVTDialog {
        id: partlySavedDialog
        objectName: "partlySavedDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Record saved in part")
        standardButtons: ovtGS.buttonYes
    }

    OVTDialog {
        id: deleteFailedDialog
        objectName: "deleteFailedDialog"
        parent: overlayOVTDialog
        icon: ovtGS.iconWarning
        title: qsTr("Record not deleted")
        standardButtons: ovtGS.buttonYes
    }

    Item {
        id: content
        objectName: "content"
        anchors.fill: parent

        Rectangle {
            id: topBar
            objectName: "topBar"
            width: parent.width
            height: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            Row {
                objectName: "navigation"
                x: ovtGS.scLeftMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.archiveTopButtonSpacing
                visible: root.isViewMode()

                TopButton {
                    id: previousButton
                    objectName: "previousButton"
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Go to previous ") + root.moduleName.toLowerCase()
                    enabled: root.idx > 0
                    onClicked: root.previousEvent()
                }

                TopButton {
                    id: nextButton
                    objectName: "nextButton"
                    imageSource: "qrc:/OVT_Common/images/next.png"
                    tooltipText: qsTr("Go to next ") + root.moduleName.toLowerCase()
                    enabled: root.idx < root.modelCount - 1
                    onClicked: root.nextEvent()
                }

                Text {
                    objectName: "positionText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (root.idx + 1) + " / " + root.modelCount
                    font.pixelSize: 13
                    color: "#777"
                }
            }

            MultiLabel {
                objectName: "title"
                anchors.centerIn: parent
                index: 4
                text: root.title
            }

            Row {
                anchors.right: parent.right
                anchors.rightMargin: ovtGS.scRightMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: ovtGS.archiveTopButtonSpacing

                TopButton {
                    id: passwordButton
                    objectName: "passwordButton"
                    visible: root.isEditMode() && root.canWrite && !!root.module && root.module.hasPassword
                    imageSource: "qrc:/OVT_Common/images/padlock.png"
                    tooltipText: qsTr("Change Password")
                    onClicked: root.module.openPasswordPopup()
                }

                TopButton {
                    id: editButton
                    objectName: "editButton"
                    visible: root.isViewMode() && root.canWrite
                    imageSource: "qrc:/OVT_Common/images/edit.png"
                    tooltipText: qsTr("Edit")
                    onClicked: root.viewToEdit()
                }

                TopButton {
                    id: saveButton
                    objectName: "saveButton"
                    visible: (root.isEditMode() || root.isAddMode()) && root.canWrite
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save")
                    viewBadge: !!root.module && root.module.modified
                    badgeValue: "*"
                    badgeColor: "red"
                    badgeTextSize: 16
                    onClicked: root.saveItem()
                }

                Item {
                    width: ovtGS.archiveTopButtonGroupSpacing
                    height: 1
                }

                TopButton {
                    id: closeButton
                    objectName: "closeButton"
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Close")
                    onClicked: root.cancel(root.mode)
                }
            }

            Rectangle {
                visible: ovtGS.scTopLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }
        }

        Item {
            objectName: "moduleArea"
            y: topBar.height
            width: parent.width
            height: parent.height - topBar.height - bottomStrip.height
            clip: true

            Loader {
                id: moduleLoader
                objectName: "moduleLoader"
                anchors.fill: parent
                anchors.margins: 10
            }
        }

        Rectangle {
            id: bottomStrip
            objectName: "bottomStrip"
            anchors.bottom: parent.bottom
            width: parent.width
            height: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor

            Rectangle {
                visible: ovtGS.scBottomLine
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            Text {
                objectName: "relationText"
                anchors.centerIn: parent
                visible: root.isViewMode() || (root.isEditMode() && !!root.module && !root.module.erasable)
                textFormat: Text.RichText
                text: root.relationText()
                font.pixelSize: 11
                font.bold: true
                color: "#999"
                onLinkActivated: (link) => root.followLink(link)
            }

            TopButton {
                id: deleteButton
                objectName: "deleteButton"
                anchors.centerIn: parent
                visible: root.isEditMode() && !!root.module && root.module.erasable
                imageSource: "qrc:/OVT_Common/images/trash.png"
                tooltipText: qsTr("Delete")
                onClicked: root.deleteItem()
            }
        }
    }

    component TopButton: ButtonSet02_archive {
        width: ovtGS.archiveTopButtonDim
        height: ovtGS.archiveTopButtonDim
        radius: ovtGS.archiveTopButtonRadius
        // After the button's own margin table, which has no entry for this size.
        Component.onCompleted: margin = 4
        onMinDimChanged: margin = 4
    }
}
