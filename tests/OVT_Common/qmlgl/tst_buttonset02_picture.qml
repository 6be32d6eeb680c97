import QtQuick
import QtTest
import Qt5Compat.GraphicalEffects
import OVTCommon 1.0
import OVTTest 1.0

// The button's icon is drawn without a shader effect; it must look as the colour layer masked by the
// picture did, the effect the button used to draw it with.
TestMainWindow {
    id: window

    Component {
        id: buttonComponent
        ButtonSet02 {
            x: 100
            y: 100
            borderOn: false
            tooltipEnabled: false
        }
    }

    // The effect as the button drew it: its whole area in the colour, stretched into the icon's square.
    Component {
        id: referenceComponent
        Item {
            id: reference
            required property Item button
            x: 300
            y: 100
            width: button.width
            height: button.height

            Rectangle {
                id: layer
                width: reference.width
                height: reference.height
                radius: reference.button.radius
                color: reference.button.backLight
                visible: false
            }
            Image {
                id: picture
                readonly property int side: reference.button.minDim - 2 * reference.button.margin
                anchors.centerIn: parent
                width: side
                height: side
                sourceSize: Qt.size(2 * side, 2 * side)
                source: reference.button.imageSource
                smooth: true
                visible: false
            }
            OpacityMask {
                anchors.centerIn: parent
                width: picture.side
                height: width
                source: layer
                maskSource: picture
                invert: reference.button.invertMask
            }
        }
    }

    OVTTestCase {
        name: "ButtonSet02Picture"
        when: windowShown

        function test_iconLooksAsTheMaskedLayer_data() {
            return [
                { tag: "operator 40 at rest", props: { width: 40, height: 40,
                  imageSource: "qrc:/OVT_Common/images/operator.png" } },
                { tag: "padlock 40 disabled", props: { width: 40, height: 40, enabled: false,
                  backLightDisabledColor: "#888888", imageSource: "qrc:/OVT_Common/images/padlock.png" } },
                { tag: "dialog icon 50", props: { width: 50, height: 50, margin: 0, colorNormal: "#888",
                  imageSource: "qrc:/OVT_Common/images/warning.png" } },
                { tag: "dialog button 25", props: { width: 25, height: 25, colorNormal: "#888",
                  imageSource: "qrc:/OVT_Common/images/ok.png" } },
                { tag: "invalid 55", props: { width: 55, height: 55, valid: false,
                  imageSource: "qrc:/OVT_Common/images/settings-64.png" } },
                { tag: "half-clear colour", props: { width: 50, height: 50, colorOn: "#80ff8000",
                  imageSource: "qrc:/OVT_Common/images/info.png" } },
                { tag: "rounded", props: { width: 40, height: 40, radius: 6,
                  imageSource: "qrc:/OVT_Common/images/cancel.png" } },
                { tag: "inverted", props: { width: 40, height: 40, invertMask: true,
                  imageSource: "qrc:/OVT_Common/images/new.png" } },
                { tag: "inverted rounded", props: { width: 28, height: 28, radius: 14, invertMask: true,
                  imageSource: "qrc:/OVT_Common/images/ok.png" } }
            ]
        }

        function test_iconLooksAsTheMaskedLayer(row) {
            const button = createTemporaryObject(buttonComponent, window, row.props)
            const reference = createTemporaryObject(referenceComponent, window, { button: button })
            const picture = findChild(button, "iconPicture")
            tryCompare(picture, "status", Image.Ready)
            if (row.props.invertMask)
                tryVerify(() => findChild(button, "invertedIcon").item && findChild(button, "invertedIcon").item.drawn)
            waitForRendering(window)
            const ours = grabImage(button)
            const theirs = grabImage(reference)
            reference.visible = false
            waitForRendering(window)
            const bg = grabImage(reference)
            compare(ours.width, theirs.width)
            let differing = 0, worst = 0, inked = 0
            for (let y = 0; y < ours.height; ++y) {
                for (let x = 0; x < ours.width; ++x) {
                    const d = Math.max(Math.abs(ours.red(x, y) - theirs.red(x, y)),
                                       Math.abs(ours.green(x, y) - theirs.green(x, y)),
                                       Math.abs(ours.blue(x, y) - theirs.blue(x, y)))
                    worst = Math.max(worst, d)
                    if (d > 16)
                        ++differing
                    if (Math.abs(theirs.red(x, y) - bg.red(x, y)) + Math.abs(theirs.green(x, y) - bg.green(x, y))
                            + Math.abs(theirs.blue(x, y) - bg.blue(x, y)) > 24)
                        ++inked
                }
            }
            // Not two empty squares: the reference shows a good part of the icon.
            verify(inked > ours.width * ours.height / 20, "reference drew " + inked + " pixels")
            // Edges filtered apart by a step or two; no area of another colour. The inverted icon is
            // painted from the full-size picture, so its cut edges are filtered otherwise than the
            // effect sampled them: a rim of a pixel, never a shape.
            const edgeShare = row.props.invertMask ? 8 : 100
            verify(differing <= ours.width * ours.height / edgeShare,
                   differing + " of " + ours.width * ours.height + " pixels differ (worst " + worst + ")")
            verify(!row.props.invertMask || worst <= 128, "worst difference " + worst)
        }

        // Held, the icon shrinks to four fifths, as the effect did.
        function test_heldIconShrinks() {
            const button = createTemporaryObject(buttonComponent, window,
                                                 { width: 40, height: 40,
                                                   imageSource: "qrc:/OVT_Common/images/operator.png" })
            tryCompare(findChild(button, "iconPicture"), "status", Image.Ready)
            mousePress(button, 20, 20)
            compare(findChild(button, "iconPicture").width, 24)
            mouseRelease(button, 20, 20)
            compare(findChild(button, "iconPicture").width, 30)
        }
    }
}
