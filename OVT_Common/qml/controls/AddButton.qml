import QtQuick

// The round add button of the lists: a white circle around a steelblue disc with the add sign cut out.
Rectangle {
    id: root

    width: 50
    height: 50
    radius: width / 2
    color: "white"
    border.color: "steelblue"
    border.width: keys.outlineShown ? 3 : 1

    property string tooltipText: "NOT SET"

    signal clicked()

    Accessible.role: Accessible.Button
    Accessible.name: tooltipText

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        root.clicked()
        event.accepted = true
    }

    // Keeps its own size when the add button is sized otherwise; scaling the add button scales both.
    ButtonSet02 {
        objectName: "innerButton"
        width: 50
        height: width
        radius: width / 2
        invertMask: true
        enabled: true
        borderOn: false
        colorNormal: "steelblue"
        colorHovered: colorOn
        imageSource: "qrc:/OVT_Common/images/new.png"
        tooltipText: root.tooltipText
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
        }
    }
}
