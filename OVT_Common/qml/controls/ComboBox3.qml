import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import "comboItems.js" as ComboItems

// The drop-down list of the dark panels: painted triangle, hover tooltip, optional editable text.
// The field keeps the last non-empty current text, or what the user typed.
ComboBox {
    id: root

    hoverEnabled: true
    padding: 0
    leftPadding: 0
    rightPadding: indicator.width

    property color colorOn: "#2fa0f7"
    property color colorOff: "#22486f"
    property color borderColorOn: colorOn
    property color borderColorOff: colorOff
    property color backgroundColor: "transparent"
    property color ibg: "#20273c"
    property color focusColor: "#327fdf"
    property color textColor: "#eee"
    property color textLightColor: "white"
    property bool lightMode: false
    property string tooltipText: "---"
    property bool tooltipEnabled: true
    property var itemPresenter: null

    // The tooltip, made at the first hover or here.
    function tooltipItem() {
        return tips.item()
    }

    signal contentTextChanged()

    onCurrentTextChanged: {
        if (currentText !== "")
            field.text = currentText
    }
    onHoveredChanged: {
        triangle.requestPaint()
        if (hovered)
            tips.show(tooltipEnabled)
        else
            tips.hide()
    }
    onPressedChanged: triangle.requestPaint()
    // Focus given to an editable box (by the focus manager, say) goes on to its text, so that typing
    // and Return reach the text.
    onActiveFocusChanged: {
        if (activeFocus && editable && !field.activeFocus)
            field.forceActiveFocus()
    }

    FocusKeys {
        id: keys
        target: root
    }

    ComboKeys {
        id: comboKeys
        box: root
        focusKeys: keys
        onRepaintRequested: triangle.requestPaint()
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => comboKeys.pressed(event)
    Keys.onReleased: (event) => comboKeys.released(event)

    background: Rectangle {
        objectName: "field"
        radius: 4
        color: root.backgroundColor
        border.width: keys.outlineShown ? 3 : 1
        border.color: keys.outlineShown || (root.hovered && !keyboardActive) ? root.borderColorOn : root.borderColorOff
    }

    contentItem: T.TextField {
        id: field
        objectName: "fieldText"
        enabled: root.editable
        autoScroll: root.editable
        readOnly: !root.editable && root.down
        inputMethodHints: root.inputMethodHints
        validator: root.validator
        font: root.font
        verticalAlignment: Text.AlignVCenter
        opacity: root.enabled ? 1 : 0.3
        leftPadding: !root.mirrored ? 12 : (root.editable && activeFocus ? 3 : 1)
        rightPadding: root.mirrored ? 12 : (root.editable && activeFocus ? 3 : 1)
        color: !root.editable && root.visualFocus ? root.focusColor : root.textColor
        selectionColor: root.focusColor
        selectedTextColor: root.textLightColor

        onTextChanged: root.contentTextChanged()
    }

    indicator: Item {
        objectName: "indicator"
        x: root.width - width
        y: (root.height - height) / 2
        width: 25
        height: root.height

        Rectangle {
            objectName: "separator"
            visible: root.editable && root.hovered
            width: 1
            height: root.height - 6
            anchors.verticalCenter: parent.verticalCenter
            color: "#bbbbbb"
        }

        Canvas {
            id: triangle
            objectName: "triangle"
            readonly property bool pointsUp: root.popup.visible
            readonly property color fill: root.lightMode
                                          ? (root.pressed ? "#333333" : root.hovered ? "#666666" : "#888888")
                                          : (root.pressed ? root.colorOff : root.hovered ? "white" : root.colorOn)
            anchors.centerIn: parent
            width: 9
            height: 6

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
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
                ctx.fillStyle = fill
                ctx.fill()
            }
        }
    }

    popup: Popup {
        objectName: "popup"
        y: root.height
        width: root.width
        padding: 0
        implicitHeight: contentItem.implicitHeight

        onClosed: triangle.requestPaint()

        background: Rectangle {
            color: root.colorOff
            radius: 2
        }

        contentItem: ListView {
            objectName: "list"
            clip: true
            implicitHeight: contentHeight
            // No delegates while the list is hidden.
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex

            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }

    delegate: ItemDelegate {
        id: entry
        objectName: "entry" + index
        width: root.width
        height: root.height + 10
        padding: 0
        highlighted: root.highlightedIndex === index
        hoverEnabled: true

        // A long entry is elided inside the list rather than cut at its edge.
        contentItem: Text {
            objectName: "entryText"
            leftPadding: 12
            rightPadding: 8
            elide: Text.ElideRight
            text: ComboItems.entryText(model, root.textRole, root.itemPresenter)
            font: root.font
            color: entry.hovered ? "black" : "white"
            verticalAlignment: Text.AlignVCenter
        }

        background: Item {
            Rectangle {
                objectName: "entryBackground"
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: 1
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                radius: 2
                color: entry.hovered ? root.colorOn : root.ibg

                Rectangle {
                    objectName: "dot"
                    x: 5
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: entry.highlighted ? root.colorOn : "transparent"
                }
            }
        }
    }

    ToolTipOnUse {
        id: tips
        owner: root
        text: root.tooltipText
    }
}
