import QtQuick

// One section of an image review's result strip: a title box over the section's values, as wide as
// the wider of the two.
Rectangle {
    id: section

    property string title: ""
    // Shown at the right of the title box.
    property string titleRight: ""
    property int titleHeight: 22
    property int titleSize: 12
    property int contentSpacing: 10
    default property alias content: contentRow.data

    width: Math.max(titleText.implicitWidth + titleRightText.implicitWidth + 30,
                    contentRow.implicitWidth + 2 * ovtGS.r_sectionMargin)
    height: parent ? parent.height : 100
    color: ovtGS.r_sectionBGColor

    Rectangle {
        id: titleBox
        width: parent.width
        height: section.titleHeight
        color: "transparent"
        border.width: 1
        border.color: ovtGS.r_titleBorderColor

        Text {
            id: titleText
            objectName: "sectionTitle"
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            text: section.title
            color: ovtGS.r_titleColor
            font.pixelSize: section.titleSize
        }

        Text {
            id: titleRightText
            objectName: "sectionTitleRight"
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: section.titleRight
            color: ovtGS.r_titleColor
            font.pixelSize: section.titleSize
        }
    }

    Row {
        id: contentRow
        anchors.top: titleBox.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: ovtGS.r_sectionMargin
        spacing: section.contentSpacing
    }
}
