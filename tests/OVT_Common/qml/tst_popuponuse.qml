import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    property int popupsGone: 0

    // A screen with a popup made on first use and a button that opens it, as the review views have.
    Component {
        id: screenComponent
        Item {
            id: screen
            property int accepted: 0
            readonly property alias host: host
            anchors.fill: parent

            Rectangle {
                objectName: "openButton"
                width: 80
                height: 30
                MouseArea {
                    anchors.fill: parent
                    onClicked: host.open()
                }
            }

            PopupOnUse {
                id: host
                Popup {
                    id: madePopup
                    objectName: "madePopup"
                    width: 200
                    height: 100
                    anchors.centerIn: parent
                    focus: true
                    Component.onDestruction: ++window.popupsGone

                    Item {
                        id: popupContent
                        anchors.fill: parent
                        focus: true
                        Keys.onReturnPressed: {
                            ++screen.accepted
                            madePopup.close()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: brokenComponent
        Item {
            readonly property alias host: host
            PopupOnUse {
                id: host
            }
        }
    }

    OVTTestCase {
        name: "PopupOnUse"

        function test_madeAtTheFirstOpeningThenKept() {
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen)
            verify(!findChild(screen, "madePopup"), "nothing made with the screen")
            compare(screen.host.popup, null)
            mouseClick(findChild(screen, "openButton"))
            const popup = findChild(screen, "madePopup")
            verify(popup, "made by the click")
            compare(screen.host.popup, popup)
            tryVerify(() => popup.opened)
            compare(popup.parent, screen, "placed as if declared in the screen")
            compare(popup.x, (screen.width - popup.width) / 2)
            keyClick(Qt.Key_Return)
            compare(screen.accepted, 1, "the popup has the keys")
            tryVerify(() => !popup.visible)
            mouseClick(findChild(screen, "openButton"))
            compare(screen.host.popup, popup, "the same popup opens again")
            tryVerify(() => popup.opened)
            popup.close()
        }

        function test_goesWithItsScreen() {
            const screen = createTemporaryObject(screenComponent, window)
            verify(screen.host.make())
            const before = window.popupsGone
            screen.destroy()
            tryVerify(() => window.popupsGone === before + 1)
        }

        function test_nothingToMakeIsTold() {
            const screen = createTemporaryObject(brokenComponent, window)
            ignoreWarning(/The popup could not be made/)
            compare(screen.host.open(), null)
            compare(screen.host.popup, null)
        }
    }
}
