import QtQuick
import QtTest
import Nuvrel 1.0
import OVTTest 1.0

// The review's blood pressure editor on an FMD document of its own, in a host that gives it the names
// the review gives it: the limits of the plug-in, typing with real keys, Cancel and Save, the keyboard.
TestMainWindow {
    id: window

    Component {
        id: hostComponent

        Item {
            property var currentDocument: OVTFMDDocumentFMD {}
            property int infoPointWidth: 18
            property color dataLabelColor: "#AAA"
            property color lineColor: "#333333"
            readonly property var editor: loader.item
            width: 400
            height: 200

            Loader {
                id: loader
                x: 20
                y: 20
                source: "qrc:/OVT_FMD_Vantor/qml/FMD_Review_BloodPressure.qml"
            }
        }
    }

    OVTTestCase {
        id: editorCase
        name: "FMD_Review_BloodPressure"

        SignalSpy {
            id: notValid
            signalName: "notValidPressureClicked"
        }
        SignalSpy {
            id: notLogical
            signalName: "notLogicalPressureClicked"
        }
        SignalSpy {
            id: editing
            signalName: "editingEnabled"
        }

        function init() {
            prepare()
        }

        function editorWith(systolic, diastolic) {
            const host = createTemporaryObject(hostComponent, window)
            verify(host)
            tryVerify(() => host.editor !== null)
            host.currentDocument.systolicPressure = systolic
            host.currentDocument.diastolicPressure = diastolic
            for (const spy of [notValid, notLogical, editing]) {
                spy.target = host.editor
                spy.clear()
            }
            waitForItemPolished(host.editor)
            return host
        }

        function part(host, name) {
            const item = findChild(host.editor, name)
            verify(item, name)
            return item
        }

        // Replaces the field's text key by key, as the operator types it.
        function typeInto(host, name, text) {
            const input = findChild(part(host, name), "field")
            mouseClick(input)
            verify(input.activeFocus)
            input.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(Qt.Key_0 + Number(c))
        }

        function test_limits_data() {
            return [
                { tag: "70 / 50: the lower limits", systolic: "70", diastolic: "50", valid: true },
                { tag: "200 / 120: the upper limits", systolic: "200", diastolic: "120", valid: true },
                { tag: "69", systolic: "69", diastolic: "50", valid: false, accent: "red" },
                { tag: "201", systolic: "201", diastolic: "50", valid: false, accent: "red" },
                { tag: "49", systolic: "120", diastolic: "49", valid: false, accent: "red" },
                { tag: "121", systolic: "130", diastolic: "121", valid: false, accent: "red" },
                { tag: "120 / 120: in range, not logical", systolic: "120", diastolic: "120", valid: false,
                  accent: "yellow" },
            ]
        }

        function test_limits(data) {
            const host = editorWith(125, 80)
            const editor = host.editor
            mouseClick(part(host, "systolicFieldView"))
            verify(editor.inEditing)
            compare(editing.count, 1)
            typeInto(host, "sysP", data.systolic)
            typeInto(host, "diaP", data.diastolic)
            compare(host.currentDocument.systolicPressure, Number(data.systolic), "typing writes at once")
            compare(host.currentDocument.diastolicPressure, Number(data.diastolic))
            compare(editor.bpValid, data.valid)
            const alert = part(host, "bpAlertButton")
            compare(alert.visible, !data.valid)
            const save = part(host, "saveEditingButton")
            compare(save.enabled, data.valid)
            if (!data.valid) {
                compare(String(alert.colorOn), String(Qt.color(data.accent)))
                waitForItemPolished(alert.parent)
                mouseClick(alert)
                compare(notLogical.count, data.accent === "yellow" ? 1 : 0)
                compare(notValid.count, data.accent === "red" ? 1 : 0)
                mouseClick(save)
                verify(editor.inEditing, "a disabled Save does nothing")
                verify(!editor.modified_pressure)
                return
            }
            mouseClick(save)
            verify(!editor.inEditing)
            verify(editor.modified_pressure)
            compare(part(host, "systolicFieldView").text, data.systolic, "the typed values stay")
            compare(part(host, "diastolicFieldView").text, data.diastolic)
        }

        function test_cancelPutsTheValuesBack() {
            const host = editorWith(125, 85)
            mouseClick(part(host, "diastolicFieldView"))
            typeInto(host, "sysP", "1")
            compare(host.currentDocument.systolicPressure, 1, "a single digit is taken")
            verify(!host.editor.sysValid)
            typeInto(host, "diaP", "")
            compare(host.currentDocument.diastolicPressure, 0, "an empty field is 0")
            verify(!host.editor.diaValid)
            mouseClick(part(host, "cancelEditingButton"))
            verify(!host.editor.inEditing)
            compare(host.currentDocument.systolicPressure, 125)
            compare(host.currentDocument.diastolicPressure, 85)
            verify(!host.editor.modified_pressure)
        }

        function test_keyboardEditingThenCancel() {
            enableKeyboardNavigation = true
            const host = editorWith(125, 85)
            host.editor.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(host.editor.inEditing, "the keys start the editing")
            compare(editing.count, 1)
            typeInto(host, "sysP", "140")
            compare(host.currentDocument.systolicPressure, 140)
            mouseClick(part(host, "cancelEditingButton"))
            compare(host.currentDocument.systolicPressure, 125)
            compare(host.currentDocument.diastolicPressure, 85)
        }

        function test_withoutNavigationTheKeysAreIgnored() {
            const host = editorWith(125, 85)
            host.editor.forceActiveFocus()
            for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter])
                keyClick(key)
            verify(!host.editor.inEditing)
            compare(editing.count, 0)
        }

        function test_viewFaceWarnings_data() {
            return [
                { tag: "no pressures", systolic: 0, diastolic: 0, warning: true, shown: "---" },
                { tag: "in range, not logical: no warning here", systolic: 100, diastolic: 100, warning: false,
                  shown: "100" },
                { tag: "valid", systolic: 120, diastolic: 80, warning: false, shown: "120" },
            ]
        }

        function test_viewFaceWarnings(data) {
            const host = editorWith(data.systolic, data.diastolic)
            compare(part(host, "systolicFieldView").text, data.shown)
            const warning = part(host, "pbNotValidPressure")
            compare(warning.visible, data.warning)
            if (data.warning) {
                mouseClick(warning)
                compare(notValid.count, 1)
            }
        }

        function test_closeFromOutside_data() {
            return [
                { tag: "a valid pair stays", systolic: "130", diastolic: "90", kept: [130, 90] },
                { tag: "an invalid pair becomes 0", systolic: "300", diastolic: "90", kept: [0, 0] },
            ]
        }

        function test_closeFromOutside(data) {
            const host = editorWith(125, 85)
            mouseClick(part(host, "systolicFieldView"))
            typeInto(host, "sysP", data.systolic)
            typeInto(host, "diaP", data.diastolic)
            host.editor.close()
            verify(!host.editor.inEditing)
            compare([host.currentDocument.systolicPressure, host.currentDocument.diastolicPressure], data.kept)
            verify(!host.editor.modified_pressure)
        }
    }
}
