import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Start"

        function test_loads() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            verify(view.player)
            verify(view.diameterRoi)
        }
    }
}
