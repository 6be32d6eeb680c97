import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

TestMainWindow {
    id: window

    Component {
        id: viewComponent
        TestPlayerMdk {
            playerSource: Qt.resolvedUrl("StandInPlayer.qml")
            openDialogSource: Qt.resolvedUrl("StandInDialog.qml")
        }
    }

    Component {
        id: noPlayerComponent
        TestPlayerMdk {
            playerSource: ""
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // A video item whose recorder is still writing its file.
    Component {
        id: videoItemComponent
        QtObject {
            property QtObject mdkEncoder: QtObject {
                property bool recording: true
                signal recordingClosed()
            }
        }
    }

    OVTTestCase {
        name: "TestPlayerMdk"

        function init() {
            prepare()
            viewFixtures.captureLog()
        }

        function cleanup() {
            viewFixtures.releaseLog()
        }

        function openView() {
            const view = createTemporaryObject(viewComponent, window)
            view.open()
            tryCompare(view, "opened", true)
            return view
        }

        function item(view, name) {
            return findChild(view.contentItem, name)
        }

        function devices(names) {
            return names.map((name, i) => ({ name: name, friendlyName: name + " 1920x1080", id: "/dev/video" + i }))
        }

        function test_frame() {
            const view = openView()
            compare(view.parent, view.Overlay.overlay)
            compare([view.width, view.height], [1024, 720])
            compare([view.x, view.y], [(window.width - 1024) / 2, (window.height - 720) / 2])
            verify(view.modal)
            const image = grabImage(window)
            compareColor(image.pixel(5, 5), Qt.tint("white", ovtGS.bgDimColorDark))
            const close = item(view, "closeButton")
            compare([close.width, close.height], [ovtGS.topBarButtonDim, ovtGS.topBarButtonDim])
            compare(close.imageSource, "qrc:/OVT_Common/images/close.png")
            compare(close.tooltipText, "Close")
            compare(item(view, "deviceCombo").width, 200)
            // The player fills the rest of the popup under the controls.
            const player = view.playerQml
            const bottom = player.mapToItem(view.contentItem, 0, player.height)
            compare(bottom.y, view.availableHeight)
            compare(player.width, view.availableWidth)
            mouseClick(close)
            tryCompare(view, "visible", false)
        }

        function test_creationAsksForDevicesAndLoadsAPlayer() {
            GrabberManager.reset()
            const view = createTemporaryObject(viewComponent, window)
            compare(GrabberManager.requests, 1)
            const player = view.playerQml
            compare(player.objectName, "standInPlayer")
            verify(player.zoomable)
            verify(player.showRecordButton)
            verify(player.enableBufferSize)
            compare(player.outputFile, "file://" + viewFixtures.desktopFolder() + "/testGrabber.mp4")
            compare(player.calls, [])
        }

        function test_withoutDevicesNothingIsSelected() {
            const view = openView()
            compare(view.selectedDevice, null)
            compare(item(view, "deviceCombo").count, 0)
            GrabberManager.announce([])
            compare(view.selectedDevice, null)
            mouseClick(item(view, "restartButton"))
            compare(view.playerQml.calls, ["restartPlayer"])
            compare(view.playerQml.loaded, "")
        }

        function test_theLastDeviceReportedIsSelected() {
            const view = openView()
            GrabberManager.announce(devices(["USB3 Capture", "Magewell", "Epiphan"]))
            const combo = item(view, "deviceCombo")
            compare(combo.count, 3)
            compare(combo.currentIndex, 2)
            compare(combo.displayText, "Epiphan 1920x1080")
            compare(view.selectedDevice.name, "Epiphan")
            compare(view.playerQml.grabberDevice, view.selectedDevice)
            for (const name of ["USB3 Capture", "Magewell", "Epiphan"])
                compare(viewFixtures.logged("Found " + name + " source: "), 1, name)
            const source = view.selectedDevice.source
            verify(source !== "")
            compare(viewFixtures.logged("Found Epiphan source: " + source), 1)
            // Setting the device starts nothing: Restart loads it.
            compare(view.playerQml.calls, [])
            mouseClick(item(view, "restartButton"))
            compare(view.playerQml.loaded, source)
            // Every report appends.
            GrabberManager.announce(devices(["Second"]))
            compare(combo.count, 4)
            compare(combo.currentIndex, 3)
            compare(view.selectedDevice.name, "Second")
        }

        function test_choosingAnEntrySelectsItsDevice() {
            const view = openView()
            GrabberManager.announce(devices(["First", "Second"]))
            const combo = item(view, "deviceCombo")
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            const first = combo.popup.contentItem.itemAtIndex(0)
            mouseClick(first)
            tryCompare(combo.popup, "visible", false)
            compare(combo.currentIndex, 0)
            compare(view.selectedDevice.name, "First")
            compare(view.playerQml.grabberDevice.name, "First")
        }

        function test_eachButtonCallsItsOperation_data() {
            return [
                { tag: "Restart", button: "restartButton", calls: ["restartPlayer"] },
                { tag: "Pause", button: "pauseButton", calls: ["pausePlayer"] },
                { tag: "Play", button: "playButton", calls: ["playPlayer"] },
                { tag: "Stop", button: "stopButton", calls: ["stopPlayer"] },
                { tag: "StopAndStart", button: "stopAndStartButton", calls: ["stopAndPlayPlayer"] },
                { tag: "GoToStart", button: "goToStartButton", calls: ["goToStartPlayer"] },
                { tag: "StepF", button: "stepFButton", calls: ["stepForwardPlayer"] },
                { tag: "StepB", button: "stepBButton", calls: ["stepBackwardPlayer"] },
                { tag: "Start REC", button: "startRecButton", calls: ["startRecordingPlayer"] },
                { tag: "pause REC", button: "pauseRecButton", calls: ["pauseRecordingPlayer"] },
                { tag: "Stop REC", button: "stopRecButton", calls: ["stopRecordingPlayer"] },
                { tag: "REC Play", button: "recPlayButton", calls: ["stopRecordingPlayer", "restartPlayer"] }
            ]
        }

        function test_eachButtonCallsItsOperation(row) {
            const view = openView()
            const button = item(view, row.button)
            compare(button.text, row.tag)
            mouseClick(button)
            compare(view.playerQml.calls, row.calls)
        }

        function test_recPlayPlaysTheRecording() {
            const view = openView()
            GrabberManager.announce(devices(["Grabber"]))
            mouseClick(item(view, "startRecButton"))
            mouseClick(item(view, "recPlayButton"))
            const player = view.playerQml
            compare(player.calls, ["startRecordingPlayer", "stopRecordingPlayer", "restartPlayer"])
            compare(player.source, player.outputFile.toString())
            compare(player.loaded, "file://" + viewFixtures.desktopFolder() + "/testGrabber.mp4")
            compare(item(view, "sourceText").text, "FILE: " + player.source)
        }

        function test_recPlayWaitsForTheRecordingsFile() {
            const view = openView()
            const player = view.playerQml
            player.mediaController = createTemporaryObject(videoItemComponent, window)
            mouseClick(item(view, "recPlayButton"))
            compare(player.calls, ["stopRecordingPlayer"])
            compare(player.source, "")
            player.mediaController.mdkEncoder.recordingClosed()
            compare(player.calls, ["stopRecordingPlayer", "restartPlayer"])
            compare(player.source, player.outputFile.toString())
            // Once only.
            player.mediaController.mdkEncoder.recordingClosed()
            compare(player.calls, ["stopRecordingPlayer", "restartPlayer"])
        }

        function test_recPlayWaitsAtMostThreeSeconds() {
            const view = openView()
            const player = view.playerQml
            player.mediaController = createTemporaryObject(videoItemComponent, window)
            testClock.take()
            mouseClick(item(view, "recPlayButton"))
            testClock.advance(2990)
            compare(player.calls, ["stopRecordingPlayer"])
            testClock.advance(20)
            compare(player.calls, ["stopRecordingPlayer", "restartPlayer"])
            compare(player.loaded, player.outputFile.toString())
        }

        function test_aChosenFileIsTheSourceUntilCleared() {
            const view = openView()
            mouseClick(item(view, "selectFileButton"))
            const dialog = findChild(view, "openLoader").item
            verify(dialog.visible)
            dialog.answer("file:///videos/a b.mp4")
            compare(view.playerQml.source, "file:///videos/a b.mp4")
            compare(item(view, "sourceText").text, "FILE: file:///videos/a b.mp4")
            compare(view.playerQml.calls, [], "choosing starts nothing")
            mouseClick(item(view, "clearFileButton"))
            compare(view.playerQml.source, "")
            compare(item(view, "sourceText").text, "FILE: ")
        }

        function test_reloadMakesANewPlayer() {
            const view = openView()
            GrabberManager.announce(devices(["Grabber"]))
            const device = view.selectedDevice
            const old = view.playerQml
            old.source = "file:///videos/a.mp4"
            const destroyed = createTemporaryObject(spyComponent, window, { target: old.parent.Component,
                                                                           signalName: "destruction" })
            mouseClick(item(view, "reloadButton"))
            const player = view.playerQml
            verify(player !== old)
            tryCompare(destroyed, "count", 1)
            compare(player.source, "", "a file chosen earlier is no longer set")
            compare(player.grabberDevice, device, "the chosen device stays selected")
            compare(view.selectedDevice, device)
            verify(player.zoomable && player.showRecordButton && player.enableBufferSize)
            compare(player.calls, [])
        }

        function test_liveValuesOfThePlayer() {
            const view = openView()
            const player = view.playerQml
            player.playerState = "Playing"
            player.mediaStatus = "Loaded Prepared"
            player.bufferSize = 240
            compare(item(view, "stateText").text, "playerState: Playing")
            compare(item(view, "statusText").text, "mediaStatus: Loaded Prepared")
            compare(item(view, "bufferText").text, "buffer: 240")
        }

        function test_focusGroupsFollowThePlayer() {
            enableKeyboardNavigation = true
            const view = openView()
            compare(view.focusGroups.map((group) => group.objectName),
                    ["restartButton", "deviceCombo", "selectFileButton", "clearFileButton", "reloadButton",
                     "pauseButton", "playButton", "stopButton", "stopAndStartButton", "goToStartButton", "stepFButton",
                     "stepBButton", "startRecButton", "pauseRecButton", "stopRecButton", "recPlayButton",
                     "playerOwnButton", "closeButton"])
            compare(focusManager.groups, view.focusGroups)
            const old = findChild(view.playerQml, "playerOwnButton")
            mouseClick(item(view, "reloadButton"))
            const renewed = findChild(view.playerQml, "playerOwnButton")
            verify(renewed !== old)
            compare(view.focusGroups[16], renewed)
            compare(focusManager.groups, view.focusGroups, "taken up from the view as source")
            view.close()
            tryCompare(view, "visible", false)
            compare(focusManager.groupStack.length, 0)
        }

        function test_deviceBoxKeys() {
            const view = openView()
            GrabberManager.announce(devices(["First", "Second"]))
            const combo = item(view, "deviceCombo")
            const field = findChild(combo, "field")
            enableKeyboardNavigation = true
            focusManager.groups = view.focusGroups
            keyboardActive = true
            keyClick(Qt.Key_Tab)
            verify(combo.activeFocus)
            compare(field.border.width, 3)
            compareColor(field.border.color, ovtGS.focusOutlineColor)
            keyClick(Qt.Key_Tab)
            verify(item(view, "selectFileButton").activeFocus)
            compare(field.border.width, 1)
            keyClick(Qt.Key_Backtab)
            verify(combo.activeFocus)
            enableAccessibility = true
            compare(field.border.width, 1)
        }

        function test_withoutAPlayerItsButtonsAreDisabled() {
            const view = createTemporaryObject(noPlayerComponent, window)
            compare(view.playerQml, null)
            for (const name of ["restartButton", "selectFileButton", "clearFileButton", "pauseButton", "recPlayButton"])
                verify(!item(view, name).enabled, name)
            verify(item(view, "reloadButton").enabled)
            compare(item(view, "stateText").text, "playerState: ")
        }
    }
}
