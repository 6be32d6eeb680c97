import QtQuick
import QtTest

// A test case in the harness: it runs once the window is shown and starts every test function from a
// new main window's state, with the pointer parked in a corner and any warning counted as a failure.
// A test case with an init() of its own calls prepare() first.
TestCase {
    when: windowShown

    function prepare() {
        failOnWarning(/.?/)
        testClock.release()
        pluginIcons.clear()
        mainItem.reset()
        mouseMove(mainItem, mainItem.width - 1, mainItem.height - 1)
    }

    function init() {
        prepare()
    }

    // Colours compare by value, whatever notation the expected one is written in.
    function compareColor(actual, expected, message) {
        verify(Qt.colorEqual(actual, expected),
               (message ? message + ": " : "") + "got " + actual + ", expected " + expected)
    }
}
