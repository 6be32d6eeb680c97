import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import "comboItems.js" as ComboItems

// The filter button of the archive's filter rows: icon and fixed label; its popup drops over the field
// with an optional search strip and room for a holder's header above the list. Every choice, by mouse
// or by key, is reported by `activated`.
ComboBox {
    id: root

    hoverEnabled: true
    padding: 0
    rightPadding: indicator.width

    property string label: "empty"
    property alias imageSource: iconButton.imageSource
    property bool iconVisible: true
    property int customLayout: -1
    property var itemPresenter: null
    property string indicatorIcon: "arrow"
    property bool searchAreaVisible: false
    property alias textToFilter: search.text
    property bool hasCustomHeaderDelegate: false
    property bool headerFocused: keyboardFocusShown && searchAreaVisible && search.defaultFocusItem.activeFocus
    // The box is the focus manager's current group: its outline does not follow the active focus.
    property bool comboboxFocus: focusManager.groups !== undefined && focusManager.groups !== null
                                 && focusManager.groups[focusManager.currentIndex] === root
    property int popupVerticalShift: 0
    // From the box's top edge, as placed when it was completed, to the bottom of the window.
    property int popupHeightAvailable: Window.height - position.y - listPopup.y
    property point position: Qt.point(0, 0)
    property color focusColor: "#327fdf"
    property color textColor: "#FF000000"
    property color textLightColor: "green"
    property color buttonColor: "transparent"

    readonly property bool keyboardFocusShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
    readonly property bool popupVisible: listPopup.visible

    signal contentTextChanged()
    signal focusHeaderComponent()

    Accessible.role: Accessible.ComboBox
    Accessible.name: label

    Component.onCompleted: position = mapToItem(null, 0, 0)
    onHoveredChanged: shape.requestPaint()
    onPressedChanged: shape.requestPaint()

    FocusKeys {
        id: keys
        target: root
    }

    ComboKeys {
        id: comboKeys
        box: root
        focusKeys: keys
        reportChoice: true
        onRepaintRequested: shape.requestPaint()
        onOpenedByKey: {
            if (root.searchAreaVisible)
                search.defaultFocusItem.forceActiveFocus()
        }
        onLeftTopRow: {
            if (root.hasCustomHeaderDelegate)
                root.focusHeaderComponent()
            if (root.searchAreaVisible)
                search.defaultFocusItem.forceActiveFocus()
        }
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => comboKeys.pressed(event)
    Keys.onReleased: (event) => comboKeys.released(event)

    background: Rectangle {
        objectName: "field"
        color: "#eeeeee"
        border.width: root.keyboardFocusShown && root.comboboxFocus && !root.popupVisible ? 3 : 0
        border.color: ovtGS.focusOutlineColor

        Rectangle {
            objectName: "openShade"
            visible: root.popupVisible
            anchors.fill: parent
            anchors.margins: 2
            color: "#666666"
        }
    }

    contentItem: T.TextField {
        id: field
        objectName: "fieldText"
        text: root.label
        enabled: root.editable
        autoScroll: root.editable
        readOnly: !root.editable && root.down
        inputMethodHints: root.inputMethodHints
        validator: root.validator
        font: root.font
        verticalAlignment: Text.AlignVCenter
        opacity: root.enabled ? 1 : 0.3
        leftPadding: !root.mirrored ? (root.iconVisible ? 40 : 12) : (root.editable && activeFocus ? 3 : 1)
        rightPadding: root.mirrored ? 12 : (root.editable && activeFocus ? 3 : 1)
        topPadding: 6 - root.padding
        bottomPadding: 6 - root.padding
        color: root.popupVisible ? "white" : root.textColor
        selectionColor: root.focusColor
        selectedTextColor: root.textLightColor

        background: Rectangle {
            color: root.enabled && root.editable && !root.flat && field.activeFocus ? "white" : "transparent"
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? root.focusColor : root.buttonColor
        }

        onTextChanged: root.contentTextChanged()
    }

    indicator: Item {
        objectName: "indicator"
        x: root.width - width
        y: (root.height - height) / 2
        width: 25
        height: root.height

        Canvas {
            id: shape
            objectName: "shape"
            readonly property bool square: root.indicatorIcon === "square"
            readonly property bool pointsUp: root.popupVisible
            readonly property color fill: root.popupVisible
                                          ? (root.pressed ? "#555555" : root.hovered ? "white" : "#bbbbbb")
                                          : (root.pressed ? "#333333" : root.hovered ? "#666666" : "#aaaaaa")
            anchors.centerIn: parent
            width: square ? 8 : 11
            height: 8

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = fill
                if (square) {
                    ctx.fillRect(0, 0, width, height)
                    return
                }
                ctx.beginPath()
                if (pointsUp) {
                    ctx.moveTo(0, height)
                    ctx.lineTo(width / 2, 0)
                    ctx.lineTo(width, height)
                } else {
                    ctx.moveTo(0, 0)
                    ctx.lineTo(width, 0)
                    ctx.lineTo(width / 2, height)
                }
                ctx.closePath()
                ctx.fill()
            }
        }
    }

    ButtonSet02 {
        id: iconButton
        objectName: "icon"
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        visible: root.iconVisible
        borderOn: false
        tooltipEnabled: false
        // A picture of the box: the box takes the mouse.
        enabledMA: false
        backLight: !root.hovered ? "#bbb" : (root.popupVisible ? "white" : "#777")
    }

    // The mouse leaves the keyboard mode on a press; the press goes on to the box.
    MouseArea {
        objectName: "mouseUse"
        anchors.fill: parent
        z: 10
        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            mouse.accepted = false
        }
    }

    popup: listPopup

    // Declared here rather than in the deferred `popup`, so that the box reaches its parts by id.
    Popup {
        id: listPopup
        objectName: "popup"
        modal: true
        padding: 0
        y: 0
        width: root.width
        // Holders whose real chooser is a popup of their own set this to 0: the list opens empty.
        implicitHeight: frame.height
        clip: true

        // The window is not dimmed.
        Overlay.modal: Item {}
        background: Item {}

        onClosed: shape.requestPaint()

        Rectangle {
            id: frame
            objectName: "frame"
            readonly property int borderWidth: root.keyboardFocusShown && root.comboboxFocus && listPopup.visible ? 3 : 1
            readonly property real stripsHeight: topStrip.height + (root.searchAreaVisible ? searchStrip.height : 0)
            width: root.width
            height: Math.min(stripsHeight + list.contentHeight + 2, root.popupHeightAvailable)
            color: "transparent"
            border.width: borderWidth
            border.color: ovtGS.focusOutlineColor

            Column {
                x: frame.borderWidth
                width: frame.width - 2 * frame.borderWidth
                height: frame.height - frame.borderWidth

                // Over the field and the holder's header room; a click here closes the list.
                Item {
                    id: topStrip
                    objectName: "topStrip"
                    width: parent.width
                    height: root.height + root.popupVerticalShift

                    MouseArea {
                        anchors.fill: parent
                        onClicked: listPopup.close()
                    }
                }

                Rectangle {
                    id: searchStrip
                    objectName: "searchStrip"
                    visible: root.searchAreaVisible
                    width: parent.width
                    height: 40
                    color: "#e9e9e9"

                    SearchField {
                        id: search
                        objectName: "search"
                        anchors.centerIn: parent
                        width: parent.width - 20
                        height: 30

                        // Down takes the keys back to the list.
                        Keys.onPressed: (event) => {
                            if (!keys.navigationOn)
                                return
                            keys.enterKeyboardMode()
                            if (event.key === Qt.Key_Down) {
                                root.forceActiveFocus()
                                event.accepted = true
                            }
                        }
                    }
                }

                Rectangle {
                    id: listArea
                    objectName: "listArea"
                    width: parent.width
                    height: parent.height - topStrip.height - (searchStrip.visible ? searchStrip.height : 0)
                    color: "white"

                    ListView {
                        id: list
                        objectName: "list"
                        anchors.fill: parent
                        clip: true
                        // No delegates while the list is hidden.
                        model: listPopup.visible ? root.delegateModel : null
                        currentIndex: root.highlightedIndex
                        highlightMoveDuration: 0
                        highlight: Rectangle {
                            objectName: "highlight"
                            radius: 4
                            color: root.headerFocused ? "transparent" : ovtGS.colorHoverOn
                        }
                        ScrollBar.vertical: scrollBar
                    }

                    ScrollBar {
                        id: scrollBar
                        objectName: "scrollBar"
                        anchors.right: parent.right
                        anchors.rightMargin: 3
                        anchors.top: parent.top
                        anchors.topMargin: 5
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 5
                        padding: 0
                        policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        background: Rectangle {
                            implicitWidth: 3
                            radius: 1.5
                            color: "transparent"
                        }
                        contentItem: Rectangle {
                            implicitWidth: 3
                            radius: 1.5
                            color: "#666666"
                        }
                    }
                }
            }
        }
    }

    delegate: ItemDelegate {
        id: entry
        objectName: "entry" + index
        readonly property bool twoRows: root.customLayout === 0
        readonly property string oneRowText: root.customLayout < 0
                                             ? ComboItems.entryText(model, root.textRole, root.itemPresenter) : ""
        readonly property string nameText: twoRows ? ComboItems.patientName(model) : ""
        readonly property string idText: twoRows ? ComboItems.patientId(model) : ""
        width: root.width - 4
        height: twoRows ? root.height + 10 : root.height
        hoverEnabled: true

        Accessible.role: Accessible.ListItem
        Accessible.name: root.customLayout < 0 ? oneRowText : (twoRows ? nameText + idText : "")

        contentItem: Item {
            Text {
                objectName: "oneRow"
                // Entries can be a server's texts: never read as markup.
                textFormat: Text.PlainText
                visible: root.customLayout < 0
                anchors.fill: parent
                text: entry.oneRowText
                font: root.font
                color: "black"
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }

            Column {
                objectName: "twoRows"
                visible: entry.twoRows
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                clip: true

                Text {
                    objectName: "nameRow"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: entry.nameText
                    font.family: root.font.family
                    font.pixelSize: root.font.pixelSize
                    font.bold: true
                    color: "black"
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "idRow"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: entry.idText
                    font.family: root.font.family
                    font.pixelSize: 12
                    color: "black"
                    elide: Text.ElideRight
                }
            }
        }
    }
}
