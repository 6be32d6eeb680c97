import QtQuick
import QtQuick.Controls

// A plain numeric field in the wrong-value colour while its input is not acceptable; `updateValue`
// tells that the entry is done.
TextField {
    id: root

    height: ovtGS.textNormalSize + 8
    padding: 4
    leftPadding: 8
    font.family: ovtGS.textNormalFontFamily
    font.pixelSize: ovtGS.textNormalSize - 1
    color: enabled ? ovtGS.textNormalColor : ovtGS.disabledTextColor

    signal updateValue()

    background: Rectangle {
        objectName: "fieldBackground"
        radius: 4
        border.width: 1
        color: root.enabled ? "white" : "#FFEEEEEE"
        border.color: root.enabled ? "darkgray" : "#FFCCCCCC"
    }

    states: State {
        name: "invalid-value"
        when: !root.acceptableInput
        PropertyChanges { target: root; color: ovtGS.textWrongColor }
    }

    onAccepted: updateValue()
    onActiveFocusChanged: {
        if (!activeFocus)
            updateValue()
    }
}
