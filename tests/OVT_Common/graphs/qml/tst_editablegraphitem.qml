import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A fixed 10-s graph 400 px wide: 40 px per second.
    Component {
        id: graphComponent
        EditableGraphItem {
            x: 50
            y: 50
            width: 400
            height: 200
            interval: 10
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "EditableGraphItem"

        // 10 s at 25 fps of a ramp: frame i holds i.
        function makeGraph() {
            const graph = createTemporaryObject(graphComponent, window)
            fillRamp(graph.values, 251)
            return graph
        }

        function fillRamp(series, count) {
            series.clear()
            for (let i = 0; i < count; ++i)
                series.append(i)
        }

        function drag(graph, from, to) {
            mousePress(graph, from, 100)
            mouseMove(graph, (from + to) / 2, 100)
            mouseMove(graph, to, 100)
            mouseRelease(graph, to, 100)
        }

        function test_dragDeletesTheInterval() {
            const graph = makeGraph()
            const edited = createTemporaryObject(spyComponent, window, { target: graph, signalName: "edited" })
            drag(graph, 100, 40)
            compare(graph.history.length, 1)
            fuzzyCompare(graph.history[0][0], 1.0, 1e-9)
            fuzzyCompare(graph.history[0][1], 2.5, 1e-9)
            compare(graph.insertIndex, 1)
            verify(graph.canUndo)
            verify(!graph.canRedo)
            compare(edited.count, 1)
            verify(!graph.editing)
            // Frames 25 .. 63 (2.5 s rounds to frame 63) are gone, their neighbours stay.
            compare(graph.values.valueAt(0.96), 24)
            compare(graph.values.valueAt(1.0), graph.values.nullValue())
            compare(graph.values.valueAt(2.52), graph.values.nullValue())
            compare(graph.values.valueAt(2.56), 64)
        }

        function test_selectionShowsWhileDragging() {
            const graph = makeGraph()
            const band = findChild(graph, "selection")
            const cutStart = findChild(graph, "cutStart")
            mousePress(graph, 100, 100)
            mouseMove(graph, 160, 100)
            verify(graph.editing)
            verify(band.visible)
            compare(band.x, 100)
            compare(band.width, 60)
            compare(cutStart.x, 100)
            mouseRelease(graph, 160, 100)
            verify(!band.visible)
        }

        function test_clickWithoutMovementDeletesNothing() {
            const graph = makeGraph()
            mouseClick(graph, 120, 100)
            compare(graph.history.length, 0)
            verify(!graph.canUndo)
            compare(graph.values.valueAt(3), 75)
        }

        function test_pressLeavesKeyboardMode() {
            const graph = makeGraph()
            keyboardActive = true
            mousePress(graph, 120, 100)
            verify(!keyboardActive)
            mouseRelease(graph, 120, 100)
        }

        function test_disabledEditingDeletesNothing() {
            const graph = makeGraph()
            graph.editingEnabled = false
            drag(graph, 40, 100)
            compare(graph.history.length, 0)
        }

        function test_deletionInsideAGapIsNotRecorded() {
            const graph = makeGraph()
            drag(graph, 40, 100)
            drag(graph, 50, 90)
            compare(graph.history.length, 1)
            compare(graph.insertIndex, 1)
        }

        function test_undoRedoAndANewDeletion() {
            const graph = makeGraph()
            drag(graph, 40, 80)     // 1 .. 2 s
            drag(graph, 200, 240)   // 5 .. 6 s
            graph.undo()
            compare(graph.insertIndex, 1)
            verify(graph.canRedo)
            compare(graph.values.valueAt(1.5), graph.values.nullValue())
            compare(graph.values.valueAt(5.6), 140)
            graph.redo()
            compare(graph.values.valueAt(5.5), graph.values.nullValue())
            graph.undo()
            drag(graph, 320, 360)   // 8 .. 9 s
            compare(graph.history.length, 2)
            fuzzyCompare(graph.history[1][0], 8, 1e-9)
            verify(!graph.canRedo)
            compare(graph.getAppliedHistory().length, 2)
        }

        function test_restoreEmitsEditedThenRestored() {
            const graph = makeGraph()
            drag(graph, 40, 80)
            drag(graph, 200, 240)
            const order = []
            const onEdited = () => order.push("edited")
            const onRestored = () => order.push("restored")
            graph.edited.connect(onEdited)
            graph.restored.connect(onRestored)
            graph.restore()
            graph.edited.disconnect(onEdited)
            graph.restored.disconnect(onRestored)
            compare(order, ["edited", "restored"])
            compare(graph.values.valueAt(1.6), 40)
            compare(graph.values.valueAt(5.6), 140)
            verify(!graph.canUndo)
            verify(!graph.canRedo)
            verify(graph.originalValues !== null)
        }

        // Another recording shown in the same graph: its edits start afresh, undo cannot bring back
        // the first one.
        function test_newDataStartsANewHistory() {
            const graph = makeGraph()
            drag(graph, 40, 80)
            graph.values.clear()
            for (let i = 0; i < 100; ++i)
                graph.values.append(1000 + i)
            verify(!graph.canUndo)
            compare(graph.history.length, 0)
            compare(graph.originalValues, null)
            drag(graph, 40, 80)
            graph.undo()
            compare(graph.values.valueAt(1.6), 1040)
            compare(graph.values.valueAt(3.96), 1099)
        }

        function test_replacedSeriesStartsANewHistory() {
            const graph = makeGraph()
            drag(graph, 40, 80)
            const other = Qt.createQmlObject("import Nuvrel 1.0; GraphValues {}", graph)
            fillRamp(other, 251)
            graph.values = other
            verify(!graph.canUndo)
            compare(graph.history.length, 0)
        }

        function test_keyboardSelectionDeletes() {
            const graph = makeGraph()
            enableKeyboardNavigation = true
            focusManager.groups = [graph]
            keyboardActive = true
            verify(graph.activeFocus)
            verify(graph.focused)
            graph.keyboardCursorX = 40
            keyClick(Qt.Key_Space)
            verify(graph.keyboardSelecting)
            verify(graph.editing)
            for (let i = 0; i < 40; ++i)
                keyClick(Qt.Key_Right)
            compare(graph.keyboardCursorX, 80)
            keyClick(Qt.Key_Return)
            verify(!graph.keyboardSelecting)
            verify(!graph.editing)
            compare(graph.history.length, 1)
            fuzzyCompare(graph.history[0][0], 1, 1e-9)
            fuzzyCompare(graph.history[0][1], 2, 1e-9)
        }

        function test_keyboardCursorStaysOnTheGraph() {
            const graph = makeGraph()
            enableAccessibility = true
            focusManager.groups = [graph]
            keyboardActive = true
            graph.keyboardCursorX = 1
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(graph.keyboardCursorX, 0)
            graph.keyboardCursorX = 399
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(graph.keyboardCursorX, 400)
        }

        function test_keysNeedNavigation() {
            const graph = makeGraph()
            graph.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(!graph.keyboardSelecting)
            keyClick(Qt.Key_Right)
            compare(graph.keyboardCursorX, 20)
        }

        function test_cursorLineFollowsMouseOrKeyboard() {
            const graph = makeGraph()
            const cursor = findChild(graph, "cursorLine")
            verify(!cursor.visible)
            mouseMove(graph, 130, 100)
            verify(graph.hovered)
            verify(cursor.visible)
            compare(cursor.x, 130)
            enableKeyboardNavigation = true
            focusManager.groups = [graph]
            keyboardActive = true
            verify(!graph.hovered)
            compare(cursor.x, 20)
        }

        function test_savedFlashFades() {
            const graph = makeGraph()
            const flash = findChild(graph, "flash")
            compare(flash.opacity, 0)
            testClock.take()
            graph.flash()
            compare(flash.opacity, 1)
            testClock.advance(500)
            verify(flash.opacity > 0 && flash.opacity < 0.2)
            testClock.advance(500)
            compare(flash.opacity, 0)
        }
    }
}
