import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The stored pressures the editors start from, as the hosting review gives them.
    property var currentDocument: ({ systolicPressure: 120, diastolicPressure: 80 })

    Component {
        id: popupComponent
        VozIdidezDataCompletePopup {}
    }

    OVTTestCase {
        name: "VozIdidezDataCompletePopup"

        function openPopup(values) {
            testClock.take()
            const popup = createTemporaryObject(popupComponent, window, values)
            verify(popup)
            popup.open()
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened
            }, 10000)
            return popup
        }

        function test_runRule_data() {
            return [ { tag: "all at their least", sbp: 70, dbp: 50, age: 18, sex: 1, run: true },
                     { tag: "female", sbp: 70, dbp: 50, age: 18, sex: 2, run: true },
                     { tag: "sbp 69", sbp: 69, dbp: 50, age: 18, sex: 1, run: false },
                     { tag: "dbp 49", sbp: 70, dbp: 49, age: 18, sex: 1, run: false },
                     { tag: "age 17", sbp: 70, dbp: 50, age: 17, sex: 1, run: false },
                     { tag: "no sex", sbp: 70, dbp: 50, age: 18, sex: 0, run: false },
                     { tag: "systolic as the diastolic", sbp: 90, dbp: 90, age: 40, sex: 1, run: false },
                     { tag: "systolic below the diastolic", sbp: 80, dbp: 100, age: 40, sex: 2, run: false },
                     { tag: "systolic just above", sbp: 91, dbp: 90, age: 40, sex: 2, run: true },
                     { tag: "no birth date", sbp: 120, dbp: 80, age: -1, sex: 2, run: false } ]
        }

        function test_runRule(data) {
            const popup = openPopup({ newSbpValue: data.sbp, newDbpValue: data.dbp, newAgeValue: data.age,
                                      newSexValue: data.sex })
            const run = findChild(popup, "runButton")
            compare(run.enabled, data.run)
            let completed = 0
            popup.dataCompleted.connect(() => ++completed)
            mouseClick(run)
            compare(completed, data.run ? 1 : 0, "once per press")
            if (data.run)
                verify(!popup.visible || !popup.opened, "the popup closes first")
        }

        function test_closeEmitsNothing() {
            const popup = openPopup({ newSbpValue: 120, newDbpValue: 80, newAgeValue: 40, newSexValue: 1 })
            let completed = 0
            popup.dataCompleted.connect(() => ++completed)
            mouseClick(findChild(popup, "closeButton"))
            tryVerify(() => {
                testClock.advance(50)
                return !popup.visible
            })
            compare(completed, 0)
        }

        function test_emptiedEditorGivesZero() {
            const popup = openPopup({ newSbpValue: 120, newDbpValue: 80, newAgeValue: 40, newSexValue: 1 })
            mouseClick(findChild(popup, "sbpButton"))
            const field = findChild(findChild(popup, "sbpField"), "field")
            verify(field.visible)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            mouseClick(findChild(popup, "sexCombo"))
            tryVerify(() => !popup.editingSbp)
            compare(popup.newSbpValue, 0)
            compare(findChild(popup, "sbpButton").text, "---")
            verify(!findChild(popup, "runButton").enabled)
        }

        function test_ageRule_data() {
            return [ { tag: "birthday", birth: new Date(2000, 4, 10), age: 18 },
                     { tag: "a day short", birth: new Date(2000, 4, 11), age: 17 },
                     { tag: "a day after", birth: new Date(2000, 4, 9), age: 18 },
                     { tag: "29 February", birth: new Date(2000, 1, 29), reference: new Date(2018, 1, 28), age: 17 },
                     { tag: "not a date", birth: new Date(NaN), age: -1 } ]
        }

        function test_ageRule(data) {
            const popup = openPopup({ referenceDate: data.reference || new Date(2018, 4, 10) })
            const field = findChild(popup, "dateField")
            field.dateVal = data.birth
            field.selectedDateChanged()
            compare(popup.newAgeValue, data.age)
        }
    
        function dayOf(date) {
            return [date.getDate(), date.getMonth() + 1, date.getFullYear()]
        }

        function reopen(popup) {
            popup.open()
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened
            }, 10000)
        }

        function closeWithTheButton(popup) {
            mouseClick(findChild(popup, "closeButton"))
            tryVerify(() => {
                testClock.advance(50)
                return !popup.visible
            })
        }

        // The field starts at the opener's birth date, 1 January 1900 without one; a date the operator
        // entered stays shown at the later openings, whatever the opener sets, while the age is the
        // opener's again.
        function test_anEnteredBirthDateStays() {
            const popup = openPopup({ referenceDate: new Date(2018, 4, 10), newSbpValue: 120, newDbpValue: 80,
                                      newSexValue: 1, newAgeValue: -1 })
            const field = findChild(popup, "dateField")
            compare(dayOf(field.dateVal), [1, 1, 1900])
            closeWithTheButton(popup)
            popup.birthdate = new Date(1970, 2, 5)
            popup.newAgeValue = 48
            reopen(popup)
            compare(dayOf(field.dateVal), [5, 3, 1970], "the opener's date while none was entered")
            // The operator enters another year.
            const year = findChild(findChild(field, "yearBox"), "input")
            mouseClick(year)
            tryVerify(() => year.selectedText === year.text, 1000, "the year selected")
            for (const c of "1980")
                keyClick(c)
            compare(dayOf(field.dateVal), [5, 3, 1980])
            compare(popup.newAgeValue, 38)
            closeWithTheButton(popup)
            popup.birthdate = new Date(1970, 2, 5)
            popup.newAgeValue = 48
            reopen(popup)
            compare(dayOf(field.dateVal), [5, 3, 1980], "the entered date stays")
            compare(popup.newAgeValue, 48)
        }
    }
}
