import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Text

// What to export from one or more documents and in which format. It exports nothing itself: the
// export button emits `makeExport` and the host reads the six flags. Exactly one content flag and one
// format flag are true, PDF only with "Results"; the host keeps one popup, so the last choices show
// again at the next opening.
Popup {
    id: root

    property bool _results: true
    property bool _data: false
    property bool _aggregated: false
    property bool _csv: true
    property bool _tsv: false
    property bool _pdf: false
    property bool showAggregatedOption: false
    property int nDocuments: 0
    property int nStudies: 0
    property int targetWidth: 900
    property int targetHeight: sectionsHeight()
    property int myContentHeight: sections.item ? sections.item.choiceHeight : 0
    property color backColor: ovtGS.bgDimColorDark
    property color buttonHoverColor: "#f0f0f0"
    property color buttonColor: "#f5f5f5"
    property color buttonOptionColor: "transparent"
    property color buttonSelectedColor: colorOn
    property color buttonTextColor: "black"
    property color buttonTextSelectedColor: "white"
    // The sections are made when the popup first shows (most screens that hold one never show it) and
    // then kept.
    property bool built: false
    property var focusGroups: sections.item ? sections.item.focusGroups : []
    property bool groupsPushed: false

    readonly property int exportSectionHeight: 100
    readonly property int closedSide: 50

    signal makeExport()

    // The four sections: top bar, body (margins and choices), export section and bottom bar.
    function sectionsHeight() {
        return ovtGS.scTopHeight + ovtGS.scBottomHeight + ovtGS.scTopMargin + myContentHeight + ovtGS.scBottomMargin
               + exportSectionHeight
    }

    // The format flags alone; an index outside 0 to 2 leaves none set.
    function setOption(index) {
        _csv = false
        _tsv = false
        _pdf = false
        if (index === 0)
            _csv = true
        else if (index === 1)
            _tsv = true
        else if (index === 2)
            _pdf = true
    }

    function chooseResults() {
        _data = false
        _aggregated = false
        _results = true
    }

    // "Results and Data" and "Aggregated Results" have no PDF form.
    function chooseWithoutPdf(aggregated) {
        if (_pdf) {
            _pdf = false
            _csv = true
        }
        _results = false
        _data = !aggregated
        _aggregated = aggregated
    }

    function chooseFormat(index) {
        _csv = index === 0
        _tsv = index === 1
        _pdf = index === 2
    }

    // A host that stops offering the aggregated export while it is chosen would otherwise run it, or
    // find no content chosen at all.
    onShowAggregatedOptionChanged: {
        if (!showAggregatedOption && _aggregated)
            chooseResults()
    }

    // Taken here, before the animation reads it; while closed or opening (50 px high) the opening
    // takes the new height itself.
    onMyContentHeightChanged: {
        targetHeight = sectionsHeight()
        if (height === closedSide)
            return
        content.opacity = 0
        resizeAnimation.restart()
    }

    onAboutToShow: built = true
    onVisibleChanged: {
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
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

    modal: true
    focus: true
    padding: 0
    width: closedSide
    height: closedSide
    anchors.centerIn: parent

    Overlay.modal: Rectangle {
        color: root.backColor
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    enter: Transition {
        SequentialAnimation {
            PropertyAction { target: content; property: "opacity"; value: 0 }
            NumberAnimation { target: root; property: "width"; from: root.closedSide; to: root.targetWidth; duration: 100 }
            NumberAnimation { target: root; property: "height"; from: root.closedSide; to: root.targetHeight; duration: 100 }
            NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 100 }
        }
    }

    exit: Transition {
        SequentialAnimation {
            NumberAnimation { target: content; property: "opacity"; from: 1; to: 0; duration: 50 }
            NumberAnimation { target: root; property: "height"; to: root.closedSide; duration: 100 }
            NumberAnimation { target: root; property: "width"; from: root.targetWidth; to: root.closedSide; duration: 100 }
        }
    }

    // The exit takes no click: the operator's next one goes where it is made.
    ExitPassThrough {
        popup: root
    }

    SequentialAnimation {
        id: resizeAnimation
        NumberAnimation { target: root; property: "height"; to: root.targetHeight; duration: 100 }
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 50 }
    }

    Item {
        id: content
        objectName: "content"
        anchors.fill: parent
        opacity: 0
        clip: true

        Loader {
            id: sections
            active: root.built
            // The columns laid out at once: the opening animation reads their height as it starts.
            onLoaded: item.layOut()

            sourceComponent: Column {
                readonly property real choiceHeight: choiceGrid.implicitHeight
                readonly property var focusGroups: [cancelButtonS, exportResults, exportData, exportAggregated,
                                                    radioCsvButton, radioTsvButton, radioPdfButton, exportRect]
                width: root.targetWidth

                function layOut() {
                    contentColumn.forceLayout()
                    formatColumn.forceLayout()
                }

                Rectangle {
                    objectName: "topBar"
                    width: parent.width
                    height: ovtGS.scTopHeight
                    color: ovtGS.scTopColor

                    MultiLabel {
                        objectName: "title"
                        x: ovtGS.scLeftMargin
                        anchors.verticalCenter: parent.verticalCenter
                        index: 4
                        text: qsTr("Export Documents")
                    }

                    ButtonSet02_archive {
                        id: cancelButtonS
                        objectName: "cancelButtonS"
                        anchors.right: parent.right
                        anchors.rightMargin: ovtGS.scRightMargin
                        anchors.verticalCenter: parent.verticalCenter
                        width: ovtGS.archiveTopButtonDim
                        height: ovtGS.archiveTopButtonDim
                        radius: ovtGS.archiveTopButtonRadius
                        margin: 4
                        imageSource: "qrc:/OVT_Common/images/cancel.png"
                        tooltipText: qsTr("Close")
                        onClicked: root.close()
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
                    objectName: "body"
                    width: parent.width
                    height: ovtGS.scTopMargin + root.myContentHeight + ovtGS.scBottomMargin

                    // Two columns sharing the width, a line between them with 20 px on each side.
                    Item {
                        id: choiceGrid
                        objectName: "choiceGrid"
                        readonly property real columnWidth: (width - 41) / 2
                        x: ovtGS.scLeftMargin
                        y: ovtGS.scTopMargin
                        width: parent.width - ovtGS.scLeftMargin - ovtGS.scRightMargin
                        height: implicitHeight
                        implicitHeight: Math.max(contentColumn.height, formatColumn.height)

                        Column {
                            id: contentColumn
                            objectName: "contentColumn"
                            width: choiceGrid.columnWidth
                            spacing: 20

                            ContentChoice {
                                id: exportResults
                                objectName: "exportResults"
                                text: qsTr("Results")
                                selected: root._results
                                accent: colorOn
                                fillSelected: root.buttonSelectedColor
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonColor
                                textNormal: root.buttonTextColor
                                textSelected: root.buttonTextSelectedColor
                                onActivated: root.chooseResults()
                            }
                            ContentChoice {
                                id: exportData
                                objectName: "exportData"
                                text: qsTr("Results and Data")
                                selected: root._data
                                accent: colorOn
                                fillSelected: root.buttonSelectedColor
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonColor
                                textNormal: root.buttonTextColor
                                textSelected: root.buttonTextSelectedColor
                                onActivated: root.chooseWithoutPdf(false)
                            }
                            ContentChoice {
                                id: exportAggregated
                                objectName: "exportAggregated"
                                visible: root.showAggregatedOption
                                text: qsTr("Aggregated Results")
                                selected: root._aggregated
                                accent: colorOn
                                fillSelected: root.buttonSelectedColor
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonColor
                                textNormal: root.buttonTextColor
                                textSelected: root.buttonTextSelectedColor
                                onActivated: root.chooseWithoutPdf(true)
                            }
                        }

                        Rectangle {
                            objectName: "columnLine"
                            x: choiceGrid.columnWidth + 20
                            width: 1
                            height: choiceGrid.height
                            color: ovtGS.scLineColor
                        }

                        Column {
                            id: formatColumn
                            objectName: "formatColumn"
                            x: choiceGrid.columnWidth + 41
                            width: choiceGrid.columnWidth
                            spacing: 20

                            FormatChoice {
                                id: radioCsvButton
                                objectName: "radioCsvButton"
                                text: qsTr("Comma Separated Values")
                                selected: root._csv
                                accent: colorOn
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonOptionColor
                                onActivated: root.chooseFormat(0)
                            }
                            FormatChoice {
                                id: radioTsvButton
                                objectName: "radioTsvButton"
                                text: qsTr("Tab Separated Values")
                                selected: root._tsv
                                accent: colorOn
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonOptionColor
                                onActivated: root.chooseFormat(1)
                            }
                            FormatChoice {
                                id: radioPdfButton
                                objectName: "radioPdfButton"
                                visible: root._results
                                inverted: true
                                text: qsTr("PDF")
                                selected: root._pdf
                                accent: colorOn
                                fillHovered: root.buttonHoverColor
                                fillNormal: root.buttonOptionColor
                                onActivated: root.chooseFormat(2)
                            }
                        }
                    }
                }

                Item {
                    objectName: "exportSection"
                    width: parent.width
                    height: root.exportSectionHeight

                    MouseArea {
                        id: exportArea
                        objectName: "exportArea"
                        anchors.right: parent.right
                        anchors.rightMargin: ovtGS.scRightMargin
                        anchors.verticalCenter: parent.verticalCenter
                        width: 120
                        height: 70
                        hoverEnabled: true
                        onClicked: {
                            exportKeys.leaveKeyboardMode()
                            root.makeExport()
                        }

                        Rectangle {
                            id: exportRect
                            objectName: "exportRect"
                            anchors.fill: parent
                            anchors.margins: 5
                            readonly property bool lit: exportArea.containsMouse
                            color: lit ? Qt.rgba(colorOn.r, colorOn.g, colorOn.b, 0.1) : "#f5f5f5"
                            border.width: exportKeys.outlineShown ? 3 : 1
                            border.color: exportKeys.outlineShown ? ovtGS.focusOutlineColor
                                                                  : (lit ? colorOn : ovtGS.scLineColor)

                            ChoiceKeys {
                                id: exportKeys
                                target: exportRect
                                onActivated: root.makeExport()
                            }

                            Keys.onPressed: (event) => exportKeys.handle(event)

                            ButtonSet02 {
                                objectName: "exportButton"
                                anchors.centerIn: parent
                                width: 50
                                height: 50
                                imageSource: "qrc:/OVT_Common/images/go.png"
                                tooltipText: qsTr("Export")
                                borderOn: false
                                colorNormal: "#606060"
                                colorHovered: colorOn
                                darkBackground: false
                                onClicked: root.makeExport()
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "bottomBar"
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
                        objectName: "selectionCounter"
                        x: ovtGS.scLeftMargin
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property string studiesPart: root.nStudies > 0
                                                              ? qsTr("SELECTED STUDIES") + ": " + root.nStudies : ""
                        readonly property string documentsPart: root.nDocuments > 0
                                                                ? qsTr("SELECTED DOCUMENTS") + ": " + root.nDocuments : ""
                        text: studiesPart + (studiesPart !== "" ? "    " : "") + documentsPart
                        font.pixelSize: 11
                        font.bold: true
                        color: "#999"
                    }
                }
            }
        }
    }

    // A choice of the left column: filled when selected, framed under the mouse.
    component ContentChoice: Rectangle {
        id: choice

        property string text
        property bool selected: false
        property color accent
        property color fillSelected
        property color fillHovered
        property color fillNormal
        property color textNormal
        property color textSelected
        readonly property bool lit: choiceArea.containsMouse

        signal activated()

        width: parent.width
        height: 50
        radius: 5
        color: selected ? fillSelected : (lit ? fillHovered : fillNormal)
        border.width: choiceKeys.outlineShown ? 3 : 1
        border.color: choiceKeys.outlineShown ? ovtGS.focusOutlineColor : (lit ? accent : "transparent")

        ChoiceKeys {
            id: choiceKeys
            target: choice
            onActivated: choice.activated()
        }

        Keys.onPressed: (event) => choiceKeys.handle(event)

        Text {
            objectName: "label"
            x: 30
            anchors.verticalCenter: parent.verticalCenter
            text: choice.text
            font.bold: choice.selected
            color: choice.selected ? choice.textSelected : choice.textNormal
        }

        MouseArea {
            id: choiceArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                choiceKeys.leaveKeyboardMode()
                choice.activated()
            }
        }
    }

    // A choice of the right column: a radio mark and its label.
    component FormatChoice: Rectangle {
        id: format

        property string text
        property bool selected: false
        // The PDF mark: a filled circle with a white dot instead of a white circle with a filled dot.
        property bool inverted: false
        property color accent
        property color fillHovered
        property color fillNormal
        readonly property bool lit: formatArea.containsMouse

        signal activated()

        width: parent.width
        height: 50
        radius: 5
        color: lit ? fillHovered : fillNormal
        border.width: formatKeys.outlineShown ? 3 : 0
        border.color: ovtGS.focusOutlineColor

        ChoiceKeys {
            id: formatKeys
            target: format
            onActivated: format.activated()
        }

        Keys.onPressed: (event) => formatKeys.handle(event)

        Rectangle {
            id: mark
            objectName: "mark"
            x: 30
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: format.inverted && format.selected ? format.accent : "white"
            border.width: 1
            border.color: "#909090"

            Rectangle {
                objectName: "dot"
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: format.inverted ? "white" : (format.selected ? format.accent : "transparent")
            }
        }

        Text {
            objectName: "label"
            anchors.left: mark.right
            anchors.leftMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            text: format.text
        }

        MouseArea {
            id: formatArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                formatKeys.leaveKeyboardMode()
                format.activated()
            }
        }
    }

    // The keys of a choice and of the export frame: with navigation on, Tab and Backtab move between
    // the groups and the activation keys perform the click; with it off only Tab and Backtab are taken.
    component ChoiceKeys: FocusKeys {
        signal activated()

        function handle(event) {
            if (event.key === Qt.Key_Tab) {
                nextGroup(event)
            } else if (event.key === Qt.Key_Backtab) {
                previousGroup(event)
            } else if (navigationOn && isActivationKey(event)) {
                enterKeyboardMode()
                activated()
                event.accepted = true
            }
        }
    }
}
