import QtQuick
import OVTCommon.Controls

// The left column of the live probe panel: the control pages of the probe kind, one shown at a time,
// and below them the page buttons (hidden for the Clarius kind, whose one page needs none). Every page
// acts on the probe itself through the panel's names; the panel asks here for the depth chosen on a
// page, shows the probe's depth on the pages and has them read the probe again.
Rectangle {
    id: leftColumn

    property bool isClarius: false
    property bool isTelemed: false
    property bool isPWMode: false
    property bool recording: false
    readonly property var currentPageFocusGroups: {
        const page = pagesContainer.shownPage()
        return page && page.focusGroups ? page.focusGroups : []
    }
    readonly property var navigationFocusGroups: [previousPageButton, nextPageButton]
    readonly property alias pagesContainer: pagesContainer

    // The page on show reads the probe, once.
    function initControls() {
        pagesContainer.initControls()
    }

    function reinitAllControls() {
        pagesContainer.reinitAllControls()
    }

    // The depth last chosen on control page 1, -1 while none was chosen there.
    function chosenDepth() {
        const page = pagesContainer.pages.find(p => p && p.spinBoxDepthValue !== undefined)
        return page ? page.spinBoxDepthValue : -1
    }

    function showDepth(text) {
        for (const page of pagesContainer.pages) {
            if (page && page.depthValue !== undefined)
                page.depthValue = text
        }
    }

    // The probe is gone: the pages that can leave their controls unusable do.
    function disableControls() {
        for (const page of pagesContainer.pages) {
            if (page && typeof page.disableControls === "function")
                page.disableControls()
        }
    }

    width: 200
    clip: true
    color: "#55DDDDDD"
    border.color: "#888888"
    border.width: 1

    // The control pages of the probe kind, one shown at a time.
    Rectangle {
        id: pagesContainer
        objectName: "pagesContainer"
        anchors.fill: parent
        color: "transparent"
        scale: 0.7

        property int currentIndex: 0
        // The pages of the probe kind.
        property var pages: leftColumn.isClarius ? [clariusControlsPage]
                          : leftColumn.isTelemed ? [controlsPage1, controlsPage2, telemedControlsPage1,
                                                    telemedControlsPage2, controlsPage3]
                          : [controlsPage1, controlsPage2, controlsPage3]

        function initControls() {
            const page = shownPage()
            if (page)
                page.initControls()
        }

        // After a preset: every page reads the probe again, shown or not.
        function reinitAllControls() {
            for (const page of pages) {
                page.initialized = false
                page.initControls()
            }
        }

        function shownPage() {
            return currentIndex >= 0 && currentIndex < pages.length ? pages[currentIndex] : null
        }

        function showPage(index) {
            currentIndex = index
            const page = shownPage()
            if (page)
                page.initControls()
        }

        ProbeControlsPage1 {
            id: controlsPage1
            objectName: "controlsPage1"
            height: parent.height
            visible: pagesContainer.shownPage() === controlsPage1
            isPWMode: leftColumn.isPWMode
            recording: leftColumn.recording
        }

        ProbeControlsPage2 {
            id: controlsPage2
            objectName: "controlsPage2"
            height: parent.height
            visible: pagesContainer.shownPage() === controlsPage2
            recording: leftColumn.recording
        }

        TelemedControlsPage1 {
            id: telemedControlsPage1
            objectName: "telemedControlsPage1"
            height: parent.height
            visible: pagesContainer.shownPage() === telemedControlsPage1
            isPWMode: leftColumn.isPWMode
        }

        TelemedControlsPage2 {
            id: telemedControlsPage2
            objectName: "telemedControlsPage2"
            height: parent.height
            visible: pagesContainer.shownPage() === telemedControlsPage2
            isPWMode: leftColumn.isPWMode
        }

        ProbeControlsPage3 {
            id: controlsPage3
            objectName: "controlsPage3"
            height: parent.height
            visible: pagesContainer.shownPage() === controlsPage3
        }

        ClariusControlsPage {
            id: clariusControlsPage
            objectName: "clariusControlsPage"
            height: parent.height
            visible: pagesContainer.shownPage() === clariusControlsPage
            isPWMode: leftColumn.isPWMode
            recording: leftColumn.recording
        }
    }

    Item {
        objectName: "pageNavigation"
        visible: !leftColumn.isClarius
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        height: 40

        KeyboardButton {
            id: previousPageButton
            objectName: "previousPageButton"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            text: "<<"
            enabled: pagesContainer.currentIndex > 0
            onClicked: pagesContainer.showPage(pagesContainer.currentIndex - 1)
        }

        KeyboardButton {
            id: nextPageButton
            objectName: "nextPageButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: ">>"
            enabled: pagesContainer.currentIndex < pagesContainer.pages.length - 1
            onClicked: pagesContainer.showPage(pagesContainer.currentIndex + 1)
        }
    }
}
