import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The picture box from the program's resources: what it shows for a stored and an unstored record,
// the choice and removal held in `imageSource` until reset(), the picture step of a hosting editor's
// save, the dialog's title and filter, a disabled box, and the keyboard.
TestMainWindow {
    id: window

    readonly property string supportedImageFileExts: "*.jpg *.jpeg *.tif *.gif *.bmp *.png"

    ArchiveViewsCase {
        name: "PictureBox"

        readonly property url pictureFile: Qt.resolvedUrl("../../../OVT_Sandbox/images/ProductLabels-RxOnly.png")

        function makeBox(properties) {
            const box = make("PictureBox.qml", Object.assign({ x: 100, y: 100,
                                                               dialogSource: Qt.resolvedUrl("../views/StandInDialog.qml") },
                                                             properties || {}))
            return box
        }

        function press(item) {
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function dialog(box) {
            return part(box, "pictureDialogLoader").item
        }

        function test_theLook() {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 12 })
            compare(box.imageSource, "image://provider/institutes/12")
            verify(box.defaultFocusItem === part(box, "pictureFrame"))
            const frame = part(box, "pictureFrame")
            compare([frame.width, frame.height, frame.border.width], [80, 80, 1])
            compareColor(frame.border.color, "#FF999999")
            compareColor(frame.color, "transparent")
            const picture = part(box, "picture")
            compare(picture.source, "image://provider/institutes/12")
            compare(picture.fillMode, Image.PreserveAspectFit)
            compare(picture.cache, false)
            tryCompare(picture, "status", Image.Ready)
            const names = ["addPictureButton", "removePictureButton"]
            const icons = ["MD-ZoomIn.png", "MD-ZoomOut.png"]
            const tips = ["Add New Picture", "Remove Picture"]
            for (let i = 0; i < 2; ++i) {
                const button = part(box, names[i])
                compare([button.width, button.height, button.radius], [20, 20, 10])
                compare(button.imageSource, "qrc:/OVT_Common/images/" + icons[i])
                compare(button.tooltipText, tips[i])
                verify(button.x > frame.x + frame.width, "right of the frame")
            }
            // The program's dialog: its title and the one filter of the picture files.
            const component = Qt.createComponent("qrc:/qml/PictureFileDialog.qml")
            compare(component.status, Component.Ready, component.errorString())
            const fileDialog = createTemporaryObject(component, window)
            compare(fileDialog.title, "Please choose a file")
            compare(fileDialog.nameFilters, ["Image files (*.jpg *.jpeg *.tif *.gif *.bmp *.png)"])
        }

        // A record not stored shows nothing of the provider; a file chosen for it shows.
        function test_anUnstoredRecord() {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: -1 })
            compare(part(box, "picture").source, "")
            press(part(box, "addPictureButton"))
            dialog(box).answer(pictureFile)
            compare(box.imageSource, pictureFile)
            compare(part(box, "picture").source, pictureFile)
        }

        // Choose, remove, reset; a cancelled dialog changes nothing.
        function test_chooseRemoveAndReset() {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 3 })
            const changes = createTemporaryObject(spyComponent, window, { target: box, signalName: "imageSourceChanged" })
            press(part(box, "addPictureButton"))
            compare(dialog(box).opened, 1)
            compare(dialog(box).title, "Please choose a file")
            dialog(box).cancel()
            compare(box.imageSource, "image://provider/institutes/3")
            compare(changes.count, 0)
            press(part(box, "addPictureButton"))
            archiveTest.startLog()
            dialog(box).answer(pictureFile)
            compare(box.imageSource, pictureFile)
            verify(archiveTest.logged(String(pictureFile)), "the chosen URL is logged")
            press(part(box, "removePictureButton"))
            compare(box.imageSource, "image://provider/institutes/-1")
            verify(box.removed)
            box.reset()
            compare(box.imageSource, "image://provider/institutes/3")
            box.imageId = 4
            compare(box.imageSource, "image://provider/institutes/4", "bound again")
            compare(changes.count, 4)
        }

        // The step of a save: what reaches saveImage, and whether the choice survives it.
        function test_pictureStep_data() {
            return [
                { tag: "untouched", act: box => {}, answer: false, url: "image://provider/institutes/3", kept: true,
                  after: "image://provider/institutes/3" },
                { tag: "removed and stored", act: box => box.removePicture(), answer: true, url: "", kept: true,
                  after: "image://provider/institutes/3" },
                { tag: "removed, refused", act: box => box.removePicture(), answer: false, url: "", kept: false,
                  after: "image://provider/institutes/3" },
                { tag: "chosen and stored", act: (box, file) => { box.imageSource = file }, answer: true, url: "file",
                  kept: true, after: "image://provider/institutes/3" },
                { tag: "chosen, refused", act: (box, file) => { box.imageSource = file }, answer: false, url: "file",
                  kept: false, after: "image://provider/institutes/3" }
            ]
        }

        function test_pictureStep(row) {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 3 })
            row.act(box, pictureFile)
            const asked = []
            compare(box.pictureStep(url => { asked.push(String(url)); return row.answer }), row.kept)
            compare(asked, [row.url === "file" ? String(pictureFile) : row.url])
            compare(box.imageSource, row.after)
        }

        // Outside edit and add mode the host disables the box: the picture shows, nothing takes input.
        function test_aDisabledBox() {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 3, enabled: false })
            press(part(box, "addPictureButton"))
            press(part(box, "removePictureButton"))
            compare(part(box, "pictureDialogLoader").item, null)
            compare(box.imageSource, "image://provider/institutes/3")
            compare(part(box, "picture").source, "image://provider/institutes/3")
        }

        // Space, Enter and Return press the focused button; the frame's outline shows the keyboard.
        function test_keys_data() {
            return [
                { tag: "space", key: Qt.Key_Space },
                { tag: "enter", key: Qt.Key_Enter },
                { tag: "return", key: Qt.Key_Return }
            ]
        }

        function test_keys(row) {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 3 })
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = true
            const frame = part(box, "pictureFrame")
            verify(frame.activeFocus)
            compare(frame.border.width, 3)
            compareColor(frame.border.color, ovtGS.focusOutlineColor)
            keyClick(row.key)
            compare(part(box, "pictureDialogLoader").item, null, "the frame presses nothing")
            keyClick(Qt.Key_Tab)
            verify(part(box, "addPictureButton").activeFocus)
            compare(frame.border.width, 1)
            keyClick(row.key)
            compare(dialog(box).opened, 1)
            dialog(box).cancel()
            keyClick(Qt.Key_Tab)
            verify(part(box, "removePictureButton").activeFocus)
            keyClick(row.key)
            compare(box.imageSource, "image://provider/institutes/-1")
        }

        // Without the navigation the box takes no keys.
        function test_noNavigationNoKeys() {
            const box = makeBox({ imageProviderUrl: "image://provider/institutes/", imageId: 3 })
            part(box, "addPictureButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(part(box, "pictureDialogLoader").item, null)
            keyClick(Qt.Key_Tab)
            verify(part(box, "addPictureButton").activeFocus)
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }
    }
}
