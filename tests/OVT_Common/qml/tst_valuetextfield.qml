import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: fieldComponent
        ValueTextField {
            x: 100
            y: 100
            width: 80
            validator: IntValidator { bottom: 10; top: 99 }
        }
    }

    Component {
        id: otherComponent
        ValueTextField {
            x: 100
            y: 200
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ValueTextField"

        function test_look() {
            const field = createTemporaryObject(fieldComponent, window, { text: "42" })
            compare(field.height, 23)
            compare([field.topPadding, field.bottomPadding, field.rightPadding, field.leftPadding], [4, 4, 4, 8])
            compare(field.font.pixelSize, 14)
            compare(field.font.family, "Arial")
            const background = findChild(field, "fieldBackground")
            compare(background.radius, 4)
            compare(background.border.width, 1)
            compareColor(background.color, "white")
            compareColor(background.border.color, "darkgray")
            compareColor(field.color, "black")
            field.enabled = false
            compareColor(background.color, "#FFEEEEEE")
            compareColor(background.border.color, "#FFCCCCCC")
            compareColor(field.color, "#FF888888")
        }

        function test_wrongValueColour() {
            const field = createTemporaryObject(fieldComponent, window, { text: "4" })
            compare(field.state, "invalid-value")
            compareColor(field.color, "red")
            field.text = "42"
            compare(field.state, "")
            compareColor(field.color, "black")
        }

        function test_updateValue_data() {
            return [
                { tag: "Return with an acceptable entry", text: "42", key: Qt.Key_Return, count: 1 },
                { tag: "Enter with an acceptable entry", text: "42", key: Qt.Key_Enter, count: 1 },
                { tag: "Return with an unfinished entry", text: "4", key: Qt.Key_Return, count: 0 }
            ]
        }

        function test_updateValue(row) {
            const field = createTemporaryObject(fieldComponent, window, { text: row.text })
            const spy = createTemporaryObject(spyComponent, window, { target: field, signalName: "updateValue" })
            field.forceActiveFocus()
            keyClick(row.key)
            compare(spy.count, row.count)
        }

        function test_leavingTheFieldUpdatesEvenUnchanged() {
            const field = createTemporaryObject(fieldComponent, window, { text: "4" })
            const other = createTemporaryObject(otherComponent, window)
            const spy = createTemporaryObject(spyComponent, window, { target: field, signalName: "updateValue" })
            mouseClick(field)
            compare(spy.count, 0)
            mouseClick(other)
            compare(spy.count, 1)
        }
    }
}
