import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls
import "probeControls.js" as ProbeControls

// The second control page of the probe kinds other than Clarius: focus position and number of active
// focus points, lines density and view area (Telemed probes only), steering angle and image
// resolution. Each list sends its changes only once the page first filled it (`comboInitialized`).
ColumnLayout {
    id: page

    property bool initialized: false
    property bool recording: false
    readonly property var focusGroups: [comboFocusPoints].concat(spinComboFocus.focusGroups,
                                                                 spinComboLinesDensity.focusGroups,
                                                                 spinComboViewArea.focusGroups,
                                                                 spinComboAngle.focusGroups,
                                                                 spinComboResolutions.focusGroups)

    width: 200
    spacing: 10

    QtObject {
        id: internal
        // While a list takes its new values: the selection it passes through is no change.
        property bool filling: false
        // The lines density selection before a steering angle took it over; -1 until one was.
        property int rememberedLinesDensity: -1
    }

    function initControls() {
        if (initialized)
            return
        initialized = true

        fillAt(spinComboFocus, ProbeControls.plainList(probeManager.getFocusValues()),
               probeManager.getFocusPointIndex())
        spinComboFocus.comboInitialized = true

        const maxPoints = probeManager.getMaxActiveFocusPoints()
        if (maxPoints === 1)
            comboFocusPoints.enabled = false
        const points = []
        for (let n = 1; n <= maxPoints; ++n)
            points.push(n)
        fillAt(comboFocusPoints, points, probeManager.getNumActiveFocusPoints() - 1)
        comboFocusPoints.comboInitialized = true

        fill(spinComboLinesDensity, probeManager.getLinesDensityValues(), probeManager.getLinesDensity())
        spinComboLinesDensity.comboInitialized = true

        const viewArea = probeManager.getViewArea()
        const viewAreas = ProbeControls.plainList(probeManager.getViewAreaValues())
        const viewAreaIndex = probeManager.findIdx(viewAreas, viewArea)
        fillAt(spinComboViewArea, viewAreas.map(function(area) { return area + "%" }), viewAreaIndex)
        spinComboViewArea.comboInitialized = true

        const angle = probeManager.getAngleValue()
        fill(spinComboAngle, ProbeControls.angleList(probeManager.getAngleRange()), angle)
        spinComboAngle.comboInitialized = true

        fillAt(spinComboResolutions, ProbeControls.plainList(probeManager.getImageResolutions()),
               probeManager.getImageResolutionIdx())
        spinComboResolutions.title = isTelemed ? qsTr("B Image Resolution:") : qsTr("Image Resolution:")
        spinComboResolutions.comboInitialized = true
    }

    function fill(row, values, current) {
        const list = ProbeControls.plainList(values)
        fillAt(row, list, probeManager.findIdx(list, current))
    }

    // Only the selection the list ends with is a change: the first entry it passes through on the way
    // is not sent to the probe.
    function fillAt(row, list, index) {
        internal.filling = true
        row.model = list
        row.currentIndex = -1
        internal.filling = false
        row.currentIndex = index
    }

    // The selected entry of a list whose changes are to be sent; undefined otherwise.
    function chosenEntry(row) {
        if (internal.filling || !row.comboInitialized || row.currentIndex < 0 || !row.model
                || row.currentIndex >= row.model.length)
            return undefined
        return row.model[row.currentIndex]
    }

    // Fewer or more active points move the focus positions: the list takes the new ones and sends
    // its selection again, kept within the new list.
    function refreshFocusValues() {
        const values = ProbeControls.plainList(probeManager.getFocusValues())
        let index = spinComboFocus.currentIndex
        if (index >= values.length)
            index = values.length - 1
        fillAt(spinComboFocus, values, index)
        spinComboFocus.update()
    }

    // On a Telemed probe a steering angle fixes the lines density: the row shows the probe's and is
    // disabled; back at angle 0 it gets the selection it had and is enabled again. A row no angle
    // took over keeps its selection: a refill at angle 0 (after a preset) shows what the probe holds.
    function followAngleWithLinesDensity() {
        if (probeManager.getAngleValue() === 0) {
            if (spinComboLinesDensity.enabled)
                return
            spinComboLinesDensity.currentIndex = internal.rememberedLinesDensity
            spinComboLinesDensity.enabled = true
        } else if (spinComboLinesDensity.enabled) {
            internal.rememberedLinesDensity = spinComboLinesDensity.currentIndex
            spinComboLinesDensity.currentIndex = probeManager.findIdx(spinComboLinesDensity.model,
                                                                      probeManager.getLinesDensity())
            spinComboLinesDensity.enabled = false
        }
    }

    Rectangle {
        objectName: "focusBlock"
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        color: "transparent"

        Row {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 5
            height: 40
            spacing: 5

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Active points:")
                font.pixelSize: 18
                color: "#EEE"
            }

            ComboBox {
                id: comboFocusPoints
                objectName: "comboFocusPoints"

                property bool comboInitialized: false

                width: 80
                height: parent.height

                onCurrentIndexChanged: {
                    if (!enabled)
                        return
                    if (page.chosenEntry(comboFocusPoints) === undefined)
                        return
                    probeManager.setNumActiveFocusPoints(currentIndex + 1)
                    page.refreshFocusValues()
                }

                FocusKeys {
                    id: focusPointsKeys
                    target: comboFocusPoints
                }

                Keys.onTabPressed: (event) => {
                    if (focusPointsKeys.navigationOn)
                        focusPointsKeys.nextGroup(event)
                    else
                        event.accepted = false
                }
                Keys.onBacktabPressed: (event) => {
                    if (focusPointsKeys.navigationOn)
                        focusPointsKeys.previousGroup(event)
                    else
                        event.accepted = false
                }

                Rectangle {
                    objectName: "focusOutline"
                    anchors.fill: parent
                    z: 1000
                    color: "transparent"
                    border.width: 3
                    border.color: ovtGS.focusOutlineColor
                    visible: focusPointsKeys.outlineShown
                }
            }
        }

        SpinCombo {
            id: spinComboFocus
            objectName: "spinComboFocus"

            property bool comboInitialized: false

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            title: qsTr("Focus (mm)")
            combo.onCurrentIndexChanged: {
                if (internal.filling || !spinComboFocus.comboInitialized)
                    return
                const index = spinComboFocus.currentIndex
                console.debug("spinComboFocus::onCurrentIndexChanged " + index)
                if (index === -1)
                    return
                probeManager.setFocusPointIndex(index)
                probeContainer.updateDepthScaleFocusPoints()
            }
        }
    }

    SpinCombo {
        id: spinComboLinesDensity
        objectName: "spinComboLinesDensity"

        property bool comboInitialized: false

        Layout.fillWidth: true
        visible: isTelemed
        title: qsTr("Lines Density")
        combo.onCurrentIndexChanged: {
            const density = page.chosenEntry(spinComboLinesDensity)
            if (density !== undefined)
                probeManager.setLinesDensity(String(density))
        }
    }

    SpinCombo {
        id: spinComboViewArea
        objectName: "spinComboViewArea"

        property bool comboInitialized: false

        Layout.fillWidth: true
        visible: isTelemed
        title: qsTr("View Area")
        combo.onCurrentIndexChanged: {
            const area = page.chosenEntry(spinComboViewArea)
            if (area !== undefined)
                probeManager.setViewArea(Number(String(area).replace("%", "")))
        }
    }

    SpinCombo {
        id: spinComboAngle
        objectName: "spinComboAngle"

        property bool comboInitialized: false

        Layout.fillWidth: true
        title: qsTr("Angle (°)")
        combo.onCurrentIndexChanged: {
            const angle = page.chosenEntry(spinComboAngle)
            if (angle === undefined)
                return
            probeManager.setAngleValue(Number(angle))
            if (isTelemed)
                page.followAngleWithLinesDensity()
        }
    }

    SpinCombo {
        id: spinComboResolutions
        objectName: "spinComboResolutions"

        property bool comboInitialized: false

        Layout.fillWidth: true
        comboPopupWidth: 100
        enabled: page.initialized && !page.recording
        combo.onCurrentIndexChanged: {
            if (page.chosenEntry(spinComboResolutions) !== undefined)
                probeManager.setImageResolution(spinComboResolutions.currentIndex)
        }
    }

    Item {
        Layout.fillHeight: true
    }
}
