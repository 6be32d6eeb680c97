import QtQuick
import QtTest
import OVTTest 1.0

// A test case of the program's window: every test function starts from an archive without accounts,
// the default flags and settings and nobody logged in; openWindow() then makes the real main window,
// a window of its own that takes the keyboard.
OVTTestCase {
    property var win: null

    function init() {
        prepare()
        verify(shellTest.freshArchive())
        win = null
    }

    function openWindow() {
        const component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        win = createTemporaryObject(component, null)
        verify(win)
        win.requestActivate()
        tryVerify(() => win.active)
        return win
    }

    // An object of the window, by its name.
    function part(name) {
        const found = findChild(win, name)
        verify(found, name)
        return found
    }

    function screen() {
        return part("mainLoader").item
    }

    function screenPart(name) {
        const found = findChild(screen(), name)
        verify(found, name)
        return found
    }

    function screenFile() {
        const source = "" + part("mainLoader").source
        return source.substring(source.lastIndexOf("/") + 1)
    }

    // The screens that later work brings are asked for by name already; until they exist the loader
    // says so.
    function expectScreenLoad(file) {
        if (!shellTest.resourceExists(":/qml/" + file))
            ignoreWarning(new RegExp(file.replace(".", "\\.") + ": No such file or directory"))
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    // Replaces the text of a field as a user does: a click into it, everything selected, then typed.
    function typeInto(field, text) {
        mouseClick(field)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        if (text === "")
            keyClick(Qt.Key_Backspace)
        else
            type(text)
    }

    // A dialog's button, once its fade-in has run.
    function dialogButton(dialog, name) {
        tryVerify(() => dialog.opened, 5000, dialog.objectName + " opened")
        const button = findChild(dialog.contentItem, name)
        verify(button, name)
        return button
    }
}
