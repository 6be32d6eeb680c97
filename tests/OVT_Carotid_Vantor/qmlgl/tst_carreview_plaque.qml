import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window
    width: 1400
    height: 900

    CarotidImageReviewCase {
        id: plaqueCase
        name: "CAR_Review_Plaque"

        function names(canvas) {
            const result = []
            // Both a property and a method of that name reach QML.
            const count = typeof canvas.numElements === "function" ? canvas.numElements() : canvas.numElements
            for (let i = 0; i < count; ++i)
                result.push(canvas.getGraphicalElement(i).name)
            return result
        }

        function sectionTitle(view) {
            return findChild(child(view, "plaqueSection"), "sectionTitle").text
        }

        function shown(view, name) {
            return child(view, name).value
        }

        function placeholders(view) {
            compare(sectionTitle(view), "PLAQUE ")
            compare(shown(view, "plaqueAreaBox"), "-.-")
            compare(shown(view, "plaquePerimeterBox"), "-.-")
            compare(shown(view, "plaqueMeanBox"), "-.-")
            compare(shown(view, "plaqueStdDevBox"), "-.-")
            compare(shown(view, "plaqueSkewnessBox"), "-.--")
            compare(shown(view, "plaqueKurtosisBox"), "-.--")
        }

        // A point of the canvas (frame pixels) clicked through the window.
        function clickFrame(view, x, y) {
            mouseClick(view.canvas, x, y)
        }

        function test_canvasHoldsTheStoredElements() {
            const view = openLoaded(plaqueUrl, storedPlaque()).view
            const canvas = view.canvas
            compare(names(canvas), ["border_0", "border_1", "centerLine", "plaque_0", "plaque_1"])
            compare(canvas.numPlacche, 2)
            verify(!canvas.editable, "read-only")
            verify(!canvas.modified)
            compare(canvas.selectedElement, null, "nothing selected after loading")
            placeholders(view)
            compare(String(canvas.centerLine.color), String(Qt.color("#AA0000")))
            compare(view.player.plugin, null, "nothing is drawn into the frame")
        }

        function test_documentValuesInTheStrip() {
            const view = openLoaded(plaqueUrl, storedPlaque()).view
            compare(shown(view, "minDiameterBox"), "3.46")
            compare(shown(view, "maxDiameterBox"), "4.00")
            compare(shown(view, "linearStenosisBox"), "12.3")
            compare(shown(view, "areaStenosisBox"), "23.4")
            compare(findChild(child(view, "plaqueSection"), "sectionTitleRight").text, "Black: 12   White: 200")
            const line = view.diameterCalibrationLine
            compare(line.logicalLength, 10)
            compare(line.value, 10)
            verify(!line.enabled)
        }

        function test_missingLevelsAndStenosis_data() {
            return [ { tag: "stenosis not computed", stenosi: -1, linear: "-.-", area: "-.-", black: 12, white: 200,
                       levels: "Black: 12   White: 200" },
                     { tag: "black not measured", stenosi: 10, linear: "10.0", area: "23.4", black: -1, white: 200,
                       levels: "Black: ---   White: 200" } ]
        }

        function test_missingLevelsAndStenosis(data) {
            const view = openLoaded(plaqueUrl, storedPlaque({ stenosi: data.stenosi, black: data.black,
                                                              white: data.white })).view
            compare(shown(view, "linearStenosisBox"), data.linear)
            compare(shown(view, "areaStenosisBox"), data.area)
            compare(findChild(child(view, "plaqueSection"), "sectionTitleRight").text, data.levels)
        }

        function test_selectingAPlaqueShowsItsValues_data() {
            return [ { tag: "first", index: 0, title: "PLAQUE 0", values: ["1.3", "13.5", "101.3", "7.8", "0.13", "2.50"] },
                     { tag: "second", index: 1, title: "PLAQUE 1", values: ["2.5", "17.3", "88.5", "4.5", "-0.50", "3.25"] } ]
        }

        function test_selectingAPlaqueShowsItsValues(data) {
            const view = openLoaded(plaqueUrl, storedPlaque()).view
            view.canvas.selectPlaqueByIndex(data.index)
            compare(sectionTitle(view), data.title)
            const boxes = ["plaqueAreaBox", "plaquePerimeterBox", "plaqueMeanBox", "plaqueStdDevBox", "plaqueSkewnessBox",
                           "plaqueKurtosisBox"]
            for (let i = 0; i < boxes.length; ++i)
                compare(shown(view, boxes[i]), data.values[i], boxes[i])
            view.canvas.selectPlaqueByIndex(-1)
            placeholders(view)
        }

        function test_clicksChooseWhatIsUnderThePointer() {
            const view = openLoaded(plaqueUrl, storedPlaque()).view
            // Inside the second plaque (on the lower wall), away from its contour.
            clickFrame(view, 260, 137)
            compare(sectionTitle(view), "PLAQUE 1")
            // On the centre line.
            clickFrame(view, 200, 120)
            verify(view.canvas.selectedElement, "the centre line is chosen")
            compare(view.canvas.selectedElement.name, "centerLine")
            placeholders(view)
            clickFrame(view, 110, 103)
            compare(sectionTitle(view), "PLAQUE 0")
            // Empty image.
            clickFrame(view, 200, 220)
            compare(view.canvas.selectedElement, null)
            placeholders(view)
        }

        function test_noPlaques() {
            const view = openLoaded(plaqueUrl, storedPlaque({ plaques: 0 })).view
            compare(names(view.canvas), ["border_0", "border_1", "centerLine"])
            compare(view.plaqueItems.length, 0)
            compare(view.focusGroups.length, 11, "no focus items")
            placeholders(view)
        }

        function test_keyboardWalksThePlaques() {
            enableKeyboardNavigation = true
            const view = openLoaded(plaqueUrl, storedPlaque()).view
            // Already in keyboard mode, whose start puts the focus on the first group.
            keyboardActive = true
            compare(view.plaqueItems.length, 2)
            compare(view.focusGroups.length, 13)
            compare(view.focusGroups[11], view.plaqueItems[0])
            focusManager.pushGroups(view.focusGroups, view)
            tryVerify(() => focusManager.currentIndex >= 0, 5000, "the pushed groups take the focus")
            const close = child(view, "closeButton")
            focusManager.focusGroupItem(close)
            tryVerify(() => close.activeFocus, 5000, "the close button has the focus")
            keyClick(Qt.Key_Tab)
            tryVerify(() => view.plaqueItems[0].activeFocus, 5000)
            compare(sectionTitle(view), "PLAQUE 0")
            verify(keyboardActive)
            keyClick(Qt.Key_Tab)
            tryVerify(() => view.plaqueItems[1].activeFocus, 5000)
            compare(sectionTitle(view), "PLAQUE 1", "the new plaque stays chosen")
            keyClick(Qt.Key_Tab)
            tryVerify(() => child(view, "previousButton").activeFocus || child(view, "tagButton").activeFocus, 5000,
                      "back to the top bar")
            tryVerify(() => view.canvas.selectedElement === null, 5000, "leaving the plaques clears the choice")
            placeholders(view)
            focusManager.popGroups()
        }
    }
}
