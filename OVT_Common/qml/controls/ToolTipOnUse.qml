import QtQuick

// A control's tooltip in the common look (objectName "tooltip"), made the first time it is asked for
// and then kept: a view holds many controls never pointed at, and each tooltip is a popup of its own.
// Its text follows `text`; with `follows`, its visibility follows `shown`, else show() and hide() set it.
QtObject {
    id: use

    required property Item owner
    property string text
    property bool follows: false
    property bool shown: false
    property StandardToolTip tip: null

    function item() {
        if (!tip) {
            const bound = { objectName: "tooltip", text: Qt.binding(() => use.text) }
            if (follows)
                bound.visible = Qt.binding(() => use.shown)
            tip = Qt.createComponent("StandardToolTip.qml").createObject(owner, bound)
        }
        return tip
    }

    function show(on) {
        item().visible = on
    }

    function hide() {
        if (tip)
            tip.visible = false
    }
}
