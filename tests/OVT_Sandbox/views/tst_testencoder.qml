import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

TestMainWindow {
    id: window

    // The program's plug-in manager as the view reaches it.
    property QtObject pluginManager: QtObject {
        property var plugin: null
        property var asked: []
        function getPlugin(uuid) {
            asked.push(uuid)
            return plugin
        }
    }

    // The carotid plug-in's conversion: calls are kept, the test plays progress and completion.
    Component {
        id: pluginComponent
        QtObject {
            property var calls: []
            signal studyProgress(int progress, int estimation)
            signal videoConversionComplete(bool result)
            function videoConvert(inputs, output) {
                calls.push({ inputs: inputs, output: output })
                return true
            }
        }
    }

    Component {
        id: viewComponent
        TestEncoder {
            openDialogSource: Qt.resolvedUrl("StandInDialog.qml")
            saveDialogSource: Qt.resolvedUrl("StandInDialog.qml")
        }
    }

    Component {
        id: videoDialogComponent
        VideoFileDialog {}
    }

    Component {
        id: plainViewComponent
        TestEncoder {}
    }

    OVTTestCase {
        name: "TestEncoder"

        property var plugin: null
        readonly property var files: ({ a: "file:///videos/a.mp4", b: "file:///videos/b.mp4",
                                         "b c": "file:///videos/b c.mp4", c: "file:///videos/c.mp4",
                                         out: "file:///videos/out.mp4" })

        function init() {
            prepare()
            plugin = createTemporaryObject(pluginComponent, window)
            pluginManager.plugin = plugin
            pluginManager.asked = []
        }

        function openView() {
            const view = createTemporaryObject(viewComponent, window)
            view.open()
            tryCompare(view, "opened", true)
            return view
        }

        function button(view, name) {
            return findChild(view.contentItem, name)
        }

        function text(view, name) {
            return findChild(view.contentItem, name).text
        }

        function chooseInput(view, index, file) {
            mouseClick(button(view, "selectIn" + index))
            const dialog = findChild(view, "openLoader").item
            verify(dialog.visible)
            dialog.answer(file)
        }

        function chooseOutput(view, file) {
            mouseClick(button(view, "selectOut"))
            const dialog = findChild(view, "saveLoader").item
            dialog.answer(file)
        }

        function test_frame() {
            const view = openView()
            compare(view.parent, view.Overlay.overlay)
            compare([view.width, view.height], [1024, 300])
            compare([view.x, view.y], [(window.width - 1024) / 2, (window.height - 300) / 2])
            verify(view.modal)
            verify(view.activeFocus)
            const close = button(view, "closeButton")
            compare([close.width, close.height], [ovtGS.topBarButtonDim, ovtGS.topBarButtonDim])
            compare(close.imageSource, "qrc:/OVT_Common/images/close.png")
            compare(close.tooltipText, "Close")
            const corner = close.mapToItem(view.contentItem, close.width, 0)
            compare([corner.x, corner.y], [view.availableWidth, 0])
            // The window behind is dimmed with the dark dim colour over its white.
            const image = grabImage(window)
            compareColor(image.pixel(5, 5), Qt.tint("white", ovtGS.bgDimColorDark))
            compare(text(view, "status"), "Conversion: ")
        }

        function test_theOpenDialogAsksForAVideoFile() {
            const dialog = createTemporaryObject(videoDialogComponent, window)
            compare(dialog.title, "Please choose a video file")
            compare(dialog.fileMode, FileDialog.OpenFile)
            const view = createTemporaryObject(plainViewComponent, window)
            compare(view.openDialogSource, Qt.resolvedUrl("../../../OVT_Sandbox/qml/testviews/VideoFileDialog.qml"))
            compare(view.saveDialogSource, Qt.resolvedUrl("../../../OVT_Sandbox/qml/testviews/TestSaveDialog.qml"))
        }

        function test_thePluginIsTheCarotidOneLookedUpAtCreation() {
            const view = createTemporaryObject(viewComponent, window)
            compare(pluginManager.asked, ["fc1c7cd3-9d41-489d-bd4e-428a33620fe5"])
            compare(view.plugin, plugin)
        }

        function test_filesAreChosenAndCleared() {
            const view = openView()
            chooseInput(view, 1, files["a"])
            chooseInput(view, 2, files["b c"])
            chooseInput(view, 3, files["c"])
            chooseOutput(view, files.out)
            compare([view.file_in1, view.file_in2, view.file_in3, view.file_out1],
                    [files["a"], files["b c"], files["c"], files.out])
            compare(text(view, "textIn1"), "FILE IN1: file:///videos/a.mp4")
            compare(text(view, "textIn2"), "FILE IN2: file:///videos/b c.mp4")
            compare(text(view, "textIn3"), "FILE IN3: file:///videos/c.mp4")
            compare(text(view, "textOut"), "FILE OUT: file:///videos/out.mp4")
            mouseClick(button(view, "clearIn2"))
            mouseClick(button(view, "clearOut"))
            compare([view.file_in1, view.file_in2, view.file_in3, view.file_out1],
                    [files["a"], "", files["c"], ""])
            compare(text(view, "textIn2"), "FILE IN2: ")
            mouseClick(button(view, "clearIn1"))
            mouseClick(button(view, "clearIn3"))
            compare([view.file_in1, view.file_in3], ["", ""])
        }

        function test_theSaveDialogIsMadeAtFirstUseAndCancelJustClosesIt() {
            const view = openView()
            const loader = findChild(view, "saveLoader")
            compare(loader.item, null)
            mouseClick(button(view, "selectOut"))
            const dialog = loader.item
            compare(dialog.opened, 1)
            dialog.answer(files.out)
            mouseClick(button(view, "selectOut"))
            compare(loader.item, dialog)
            compare(dialog.opened, 2)
            dialog.cancel()
            compare(dialog.closed, 1)
            compare(view.file_out1, files.out)
        }

        function test_convertWithoutAnOutputDoesNothing() {
            const view = openView()
            chooseInput(view, 1, files["a"])
            mouseClick(button(view, "convertButton"))
            compare(plugin.calls.length, 0)
            compare(text(view, "status"), "Conversion: ")
            verify(button(view, "convertButton").enabled)
        }

        function test_theInputsThatAreSetGoInTheirOrder() {
            const view = openView()
            chooseInput(view, 1, files["a"])
            chooseInput(view, 2, files["b"])
            chooseInput(view, 3, files["c"])
            mouseClick(button(view, "clearIn2"))
            chooseOutput(view, files.out)
            mouseClick(button(view, "convertButton"))
            compare(plugin.calls.length, 1)
            compare(plugin.calls[0].inputs, [files["a"], files["c"]])
            compare(plugin.calls[0].output, files.out)
            compare(text(view, "status"), "Conversion: In Progress")
            verify(!button(view, "convertButton").enabled)
        }

        function test_noInputStillConverts() {
            const view = openView()
            chooseOutput(view, files.out)
            mouseClick(button(view, "convertButton"))
            compare(plugin.calls.length, 1)
            compare(plugin.calls[0].inputs, [])
            plugin.videoConversionComplete(false)
            compare(text(view, "status"), "Conversion: false")
            verify(button(view, "convertButton").enabled)
        }

        function test_progressShowsThePercentageAndTheRemainingTime_data() {
            return [
                { tag: "an hour, two minutes and five seconds", percent: 42, ms: 3725000, time: "1:02:05" },
                { tag: "65 seconds", percent: 7, ms: 65000, time: "01:05" },
                { tag: "fractions cut", percent: 99, ms: 65999, time: "01:05" },
                { tag: "nothing left", percent: 100, ms: 0, time: "00:00" },
                { tag: "over a day in hours", percent: 1, ms: 90061000, time: "25:01:01" }
            ]
        }

        function test_progressShowsThePercentageAndTheRemainingTime(row) {
            const view = openView()
            chooseOutput(view, files.out)
            mouseClick(button(view, "convertButton"))
            plugin.studyProgress(row.percent, row.ms)
            compare(view.timestring, row.time)
            compare(text(view, "status"), "Conversion: In Progress   >>   " + row.percent + "% - " + row.time)
        }

        function test_conversionsOneAfterTheOtherEachShowTheirOwn() {
            const view = openView()
            chooseOutput(view, files.out)
            mouseClick(button(view, "convertButton"))
            plugin.studyProgress(50, 65000)
            plugin.videoConversionComplete(true)
            compare(text(view, "status"), "Conversion: true   >>   50% - 01:05")
            // The handlers heard that conversion only.
            plugin.studyProgress(10, 5000)
            plugin.videoConversionComplete(false)
            compare(text(view, "status"), "Conversion: true   >>   50% - 01:05")
            mouseClick(button(view, "convertButton"))
            compare(plugin.calls.length, 2)
            compare(text(view, "status"), "Conversion: In Progress")
            plugin.studyProgress(20, 125000)
            compare(text(view, "status"), "Conversion: In Progress   >>   20% - 02:05")
            plugin.videoConversionComplete(false)
            compare(text(view, "status"), "Conversion: false   >>   20% - 02:05")
        }

        function test_withoutTheCarotidPluginNothingConverts() {
            pluginManager.plugin = null
            const view = openView()
            chooseOutput(view, files.out)
            verify(!button(view, "convertButton").enabled)
            mouseClick(button(view, "convertButton"))
            compare(text(view, "status"), "Conversion: ")
        }

        function test_closingKeepsTheChosenFiles() {
            const view = openView()
            chooseInput(view, 2, files["b"])
            chooseOutput(view, files.out)
            mouseClick(button(view, "closeButton"))
            tryCompare(view, "visible", false)
            view.open()
            tryCompare(view, "opened", true)
            compare([view.file_in2, view.file_out1], [files["b"], files.out])
        }

        function test_focusGroupsWhileShown() {
            enableKeyboardNavigation = true
            const view = createTemporaryObject(viewComponent, window)
            testClock.take()
            const names = ["selectIn1", "clearIn1", "selectIn2", "clearIn2", "selectIn3", "clearIn3", "selectOut",
                           "clearOut", "convertButton", "closeButton"]
            compare(view.focusGroups.map((item) => item.objectName), names)
            view.open()
            tryCompare(view, "opened", true)
            compare(focusManager.groups, view.focusGroups)
            testClock.advance(20)
            verify(button(view, "selectIn1").activeFocus)
            keyboardActive = true
            verify(button(view, "selectIn1").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(button(view, "clearIn1").activeFocus)
            verify(keyboardActive)
            view.close()
            tryCompare(view, "visible", false)
            compare(focusManager.groups, [])
            compare(focusManager.groupStack.length, 0)
        }
    }
}
