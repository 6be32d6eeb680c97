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
        TestVideoUtilities {
            openDialogSource: Qt.resolvedUrl("StandInDialog.qml")
            saveDialogSource: Qt.resolvedUrl("StandInDialog.qml")
        }
    }

    OVTTestCase {
        name: "TestVideoUtilities"

        // 2 s at 25 frames per second, a key frame every second; made once.
        property string video: ""

        function initTestCase() {
            video = viewFixtures.makeTestVideo("keys.mp4", 2)
            verify(video !== "")
        }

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

        function choose(view, button, file) {
            mouseClick(item(view, button))
            const loader = findChild(view, button === "selectFileOut" ? "saveLoader" : "openLoader")
            verify(loader.item.visible)
            loader.item.answer(file)
        }

        function type(view, input, text) {
            mouseClick(item(view, input))
            for (const c of text)
                keyClick(c)
        }

        function test_frame() {
            const view = openView()
            compare(view.parent, view.Overlay.overlay)
            compare([view.width, view.height], [1024, 400])
            compare([view.x, view.y], [(window.width - 1024) / 2, (window.height - 400) / 2])
            verify(view.modal)
            const close = item(view, "closeButton")
            compare([close.width, close.height], [ovtGS.topBarButtonDim, ovtGS.topBarButtonDim])
            compare(close.imageSource, "qrc:/OVT_Common/images/close.png")
            compare(close.tooltipText, "Close")
            mouseClick(close)
            tryCompare(view, "visible", false)
        }

        function test_focusGroupsInOrder() {
            const view = createTemporaryObject(viewComponent, window)
            compare(view.focusGroups.map((group) => group.objectName),
                    ["selectFile1", "clearFile1", "getFramesInfo", "selectFile2", "clearFile2", "position",
                     "getPreviousKeyFrame", "selectFileIn", "clearFileIn", "selectFileOut", "clearFileOut", "from",
                     "duration", "clipVideo", "closeButton"])
            enableKeyboardNavigation = true
            view.open()
            tryCompare(view, "opened", true)
            compare(focusManager.groups, view.focusGroups)
            view.close()
            tryCompare(view, "visible", false)
            compare(focusManager.groupStack.length, 0)
        }

        function test_filesShowWhileSet() {
            const view = openView()
            for (const name of ["textIn1", "textIn2", "textIn3", "textOut"])
                verify(!item(view, name).visible, name)
            choose(view, "selectFile1", "file:///videos/a.mp4")
            choose(view, "selectFile2", "file:///videos/b.mp4")
            choose(view, "selectFileIn", "file:///videos/c.mp4")
            choose(view, "selectFileOut", "file:///videos/out.mp4")
            compare([view.file_in1, view.file_in2, view.file_in3, view.file_out1],
                    ["file:///videos/a.mp4", "file:///videos/b.mp4", "file:///videos/c.mp4", "file:///videos/out.mp4"])
            compare(item(view, "textIn1").text, "File in: file:///videos/a.mp4")
            compare(item(view, "textIn2").text, "File in: file:///videos/b.mp4")
            compare(item(view, "textIn3").text, "File in: file:///videos/c.mp4")
            compare(item(view, "textOut").text, "File out: file:///videos/out.mp4")
            for (const name of ["textIn1", "textIn2", "textIn3", "textOut"])
                verify(item(view, name).visible, name)
            mouseClick(item(view, "clearFile1"))
            mouseClick(item(view, "clearFile2"))
            mouseClick(item(view, "clearFileIn"))
            mouseClick(item(view, "clearFileOut"))
            compare([view.file_in1, view.file_in2, view.file_in3, view.file_out1], ["", "", "", ""])
            for (const name of ["textIn1", "textIn2", "textIn3", "textOut"])
                verify(!item(view, name).visible, name)
        }

        function test_theClipInputOpensAtTheFileChosenBefore() {
            const view = openView()
            choose(view, "selectFileIn", "file:///videos/c.mp4")
            mouseClick(item(view, "selectFileIn"))
            const dialog = findChild(view, "openLoader").item
            compare(dialog.shownFile, "file:///videos/c.mp4")
            dialog.cancel()
            compare(view.file_in3, "file:///videos/c.mp4")
        }

        function test_buttonsWaitForTheirValues_data() {
            return [
                { tag: "frame table without a file", files: [], values: [], enabled: [false, false, false] },
                { tag: "frame table", files: ["selectFile1"], values: [], enabled: [true, false, false] },
                { tag: "key frame without a position", files: ["selectFile2"], values: [], enabled: [false, false, false] },
                { tag: "key frame without a file", files: [], values: [["position", "2.5"]], enabled: [false, false, false] },
                { tag: "key frame", files: ["selectFile2"], values: [["position", "2.5"]], enabled: [false, true, false] },
                { tag: "clip without a duration", files: ["selectFileIn", "selectFileOut"], values: [["from", "1"]],
                  enabled: [false, false, false] },
                { tag: "clip without an output", files: ["selectFileIn"], values: [["from", "1"], ["duration", "2"]],
                  enabled: [false, false, false] },
                { tag: "clip without an input", files: ["selectFileOut"], values: [["from", "1"], ["duration", "2"]],
                  enabled: [false, false, false] },
                { tag: "clip", files: ["selectFileIn", "selectFileOut"], values: [["from", "1"], ["duration", ".5"]],
                  enabled: [false, false, true] },
                { tag: "an unfinished number", files: ["selectFile2"], values: [["position", "."]],
                  enabled: [false, false, false] }
            ]
        }

        function test_buttonsWaitForTheirValues(row) {
            const view = openView()
            for (const button of row.files)
                choose(view, button, "file:///videos/" + button + ".mp4")
            for (const value of row.values)
                type(view, value[0], value[1])
            compare([item(view, "getFramesInfo").enabled, item(view, "getPreviousKeyFrame").enabled,
                     item(view, "clipVideo").enabled], row.enabled)
        }

        function test_inputsTakeDecimalNumbersOnly() {
            const view = openView()
            type(view, "position", "1a2.5-,3")
            compare(item(view, "position").text, "12.53")
            type(view, "from", "..5")
            compare(item(view, "from").text, ".5")
        }

        function test_inputLookAndKeys() {
            const view = openView()
            choose(view, "selectFile2", "file:///videos/b.mp4")
            const input = item(view, "position")
            compare(input.width, 100)
            const background = findChild(input, "inputBackground")
            compare(background.border.width, 1)
            compareColor(background.border.color, "lightgrey")
            enableKeyboardNavigation = true
            focusManager.groups = view.focusGroups
            keyboardActive = true
            // A click focuses the input and ends keyboard mode: no outline.
            mouseClick(input)
            verify(input.activeFocus)
            verify(!keyboardActive)
            compare(background.border.width, 1)
            keyClick("3")
            focusManager.currentIndex = view.focusGroups.indexOf(input)
            keyClick(Qt.Key_Tab)
            verify(keyboardActive)
            // The main window starts keyboard mode at the first group; Tab on from there.
            focusManager.focusGroupItem(input)
            verify(input.activeFocus)
            compare(background.border.width, 2)
            compareColor(background.border.color, ovtGS.focusOutlineColor)
            keyClick(Qt.Key_Tab)
            verify(item(view, "getPreviousKeyFrame").activeFocus)
            compare(background.border.width, 1)
            keyClick(Qt.Key_Backtab)
            verify(input.activeFocus)
            // Accessibility draws no outline.
            enableAccessibility = true
            compare(background.border.width, 1)
        }

        function test_frameTableOfATestVideo() {
            const view = openView()
            choose(view, "selectFile1", video)
            mouseClick(item(view, "getFramesInfo"))
            tryVerify(function() { return viewFixtures.logged("Timestamp: \"1.96000\" Keyframe: false Picture Number: 49") === 1 },
                      30000)
            compare(viewFixtures.logged("Timestamp:"), 50)
            compare(viewFixtures.logged("Timestamp: \"0.00000\" Keyframe: true Picture Number: 0"), 1)
            compare(viewFixtures.logged("Timestamp: \"1.00000\" Keyframe: true Picture Number: 25"), 1)
            compare(viewFixtures.logged("Timestamp: \"0.04000\" Keyframe: false Picture Number: 1"), 1)
        }

        function test_keyFrameBeforeAPosition() {
            const view = openView()
            choose(view, "selectFile2", video)
            type(view, "position", "1.5")
            mouseClick(item(view, "getPreviousKeyFrame"))
            // The query runs to its end before the click returns.
            compare(viewFixtures.logged("Timestamp: \"1.00000\""), 1)
        }

        function test_clipOfATestVideo() {
            const view = openView()
            const clip = viewFixtures.fileUrl("clip.mp4")
            viewFixtures.removeFile(clip)
            choose(view, "selectFileIn", video)
            choose(view, "selectFileOut", clip)
            type(view, "from", "1")
            type(view, "duration", "1")
            mouseClick(item(view, "clipVideo"))
            tryVerify(function() { return viewFixtures.logged("Video clipped successfully!") === 1 }, 30000)
            compare(viewFixtures.videoFrames(clip), 25)
            // Again onto the same file: it is replaced.
            mouseClick(item(view, "clipVideo"))
            tryVerify(function() { return viewFixtures.logged("Video clipped successfully!") === 2 }, 30000)
            compare(viewFixtures.videoFrames(clip), 25)
        }
    }
}
