import QtQuick

// The chip of one protocol, system tag or custom tag: a small box with curved corners, an optional dot
// at its left and the name, as wide as the name needs up to a limit, in a look picked by `style`. It
// knows nothing of tags or protocols: the holder gives it a text and a style and handles `clicked`.
Rectangle {
    id: root

    property int style: 0
    property string text: "NOT SET"
    property int maxWidth: 100
    property bool test: true
    property bool leftAreaOn: true
    property int leftAreaWidth: 40
    property bool leftMarginOn: true
    property int leftTextMargin: 10
    property bool rightMarginOn: true
    property int rightTextMargin: 10
    property bool rightAreaOn: true
    property int rightAreaWidth: 40
    property int fRadius: 0
    property color bgColor: "orange"
    property color bgColorH: "red"
    property color bColor: "black"
    property color bColorH: "red"
    property color leftAreaColor: "transparent"
    property color rightAreaColor: "transparent"

    // The looks by style index; the row name only labels the row.
    readonly property var styles: [
        { name: "SET", maxWidth: 200, height: 32, fRadius: 2, test: true,
          leftAreaOn: true, leftAreaWidth: 30, leftMarginOn: true, leftTextMargin: 10,
          rightMarginOn: true, rightTextMargin: 10, rightAreaOn: true, rightAreaWidth: 30,
          bgColor: "orange", bgColorH: "red", bColor: "green", bColorH: "red" },
        { name: "PROTOCOL", maxWidth: 200, height: 20, fRadius: 4, test: false,
          leftAreaOn: false, leftAreaWidth: 20, leftMarginOn: true, leftTextMargin: 10,
          rightMarginOn: true, rightTextMargin: 8, rightAreaOn: false, rightAreaWidth: 30,
          bgColor: "gold", bgColorH: "red", bColor: "gold", bColorH: "red" },
        { name: "SYSTEM TAG", maxWidth: 200, height: 20, fRadius: 4, test: false,
          leftAreaOn: true, leftAreaWidth: 20, leftMarginOn: false, leftTextMargin: 10,
          rightMarginOn: true, rightTextMargin: 5, rightAreaOn: false, rightAreaWidth: 30,
          bgColor: "#c2f2f5", bgColorH: "red", bColor: "#63b7fd", bColorH: "red" },
        { name: "CUSTOM TAG", maxWidth: 200, height: 20, fRadius: 4, test: false,
          leftAreaOn: true, leftAreaWidth: 20, leftMarginOn: false, leftTextMargin: 10,
          rightMarginOn: true, rightTextMargin: 5, rightAreaOn: false, rightAreaWidth: 30,
          bgColor: "#ddd", bgColorH: "red", bColor: "#777", bColorH: "red" }
    ]

    readonly property bool hovered: enabled && mouseArea.containsMouse
    readonly property color _bgColorH: Qt.rgba(bgColorH.r, bgColorH.g, bgColorH.b, 0.6)
    readonly property color _bgColor: hovered || (activeFocus && keyboardActive && enableKeyboardNavigation)
                                      ? _bgColorH : bgColor
    readonly property color _bColor: hovered ? bColorH : bColor

    // The fixed parts around the text: each area or gap counts while it is on.
    readonly property int fixedWidth: (leftAreaOn ? leftAreaWidth : 0) + (leftMarginOn ? leftTextMargin : 0)
                                      + (rightMarginOn ? rightTextMargin : 0) + (rightAreaOn ? rightAreaWidth : 0)
    // The 2 are the frame's pixel on each side.
    readonly property int fullWidth: fixedWidth + Math.ceil(metrics.contentWidth) + 2

    signal clicked()

    // Copies row `i` of the look table over the chip's properties; an index without a row changes nothing.
    function loadFlagStyle(i) {
        if (i < 0 || i >= styles.length)
            return
        const look = styles[i]
        maxWidth = look.maxWidth
        height = look.height
        fRadius = look.fRadius
        test = look.test
        leftAreaOn = look.leftAreaOn
        leftAreaWidth = look.leftAreaWidth
        leftMarginOn = look.leftMarginOn
        leftTextMargin = look.leftTextMargin
        rightMarginOn = look.rightMarginOn
        rightTextMargin = look.rightTextMargin
        rightAreaOn = look.rightAreaOn
        rightAreaWidth = look.rightAreaWidth
        bgColor = look.bgColor
        bgColorH = look.bgColorH
        bColor = look.bColor
        bColorH = look.bColorH
    }

    onStyleChanged: loadFlagStyle(style)

    implicitWidth: Math.min(maxWidth, fullWidth)
    width: implicitWidth
    height: 26
    color: "transparent"

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    // The activation keys work with navigation off too.
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event))
            return
        keys.enterKeyboardMode()
        root.clicked()
        event.accepted = true
    }

    Text {
        id: metrics
        visible: false
        text: root.text
        font.pixelSize: 12
    }

    Rectangle {
        anchors.fill: parent
        radius: root.fRadius
        color: "white"
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: root.fRadius
        color: root._bgColor
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height

        Rectangle {
            id: leftArea
            objectName: "leftArea"
            visible: root.leftAreaOn
            width: root.leftAreaWidth
            height: parent.height
            color: root.leftAreaColor

            Rectangle {
                objectName: "leftDot"
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: root.bColor
            }
        }

        Item {
            id: leftGap
            visible: root.leftMarginOn
            width: root.leftTextMargin
            height: parent.height
        }

        Text {
            id: label
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, root.width - root.fixedWidth)
            text: root.text
            font.pixelSize: 12
            color: root.hovered ? "white" : "black"
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Item {
            id: rightGap
            visible: root.rightMarginOn
            width: root.rightTextMargin
            height: parent.height
        }

        Rectangle {
            id: rightArea
            objectName: "rightArea"
            visible: root.rightAreaOn
            width: root.rightAreaWidth
            height: parent.height
            color: root.rightAreaColor

            Rectangle {
                objectName: "rightDot"
                anchors.centerIn: parent
                width: 8
                height: 8
                color: root.bColor
            }
        }
    }

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        radius: root.fRadius
        color: "transparent"
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? ovtGS.focusOutlineColor : root._bColor
    }

    // The guide bars of the test look, each as wide as its part.
    Item {
        objectName: "guides"
        anchors.fill: parent
        visible: root.test

        Rectangle {
            visible: root.leftAreaOn
            x: leftArea.x
            y: root.height + 2
            width: leftArea.width
            height: 2
            color: "steelblue"
        }
        Rectangle {
            visible: root.leftMarginOn
            x: leftGap.x
            y: -4
            width: leftGap.width
            height: 2
            color: "limegreen"
        }
        Rectangle {
            visible: root.rightMarginOn
            x: rightGap.x
            y: -4
            width: rightGap.width
            height: 2
            color: "orange"
        }
        Rectangle {
            visible: root.rightAreaOn
            x: rightArea.x
            y: root.height + 2
            width: rightArea.width
            height: 2
            color: "red"
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        // Disabled items still get hover events; a disabled chip takes none.
        hoverEnabled: root.enabled
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
        }
    }
}
