import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Probe"
        // The probe panel's own timers run on real time against the simulator.
        holdClock: false

        function typeInto(field, text) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }

        property Component spyComponent: SignalSpy {}

        // The images a recorder given `spy`'s frame times writes: each at its time on the probe's clock at
        // `fps`, and none at a time already written (one the clock pulled back).
        function writtenFrames(spy, fps) {
            let written = 0
            let last = -Infinity
            for (let i = 0; i < spy.count; ++i) {
                const index = Math.round(spy.signalArguments[i][0] * fps)
                if (index > last) {
                    ++written
                    last = index
                }
            }
            return written
        }

        // A probe acquisition on the simulator records the probe's images into the study's next file,
        // which is then reviewed in the file player.
        function test_aProbeAcquisitionRecordsAndIsReviewedInTheFilePlayer() {
            verify(viewFixtures.startProbeSimulator())
            const study = currentStudy([])
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "CLARIUS" })
            const panel = view.probePanel
            verify(panel)
            tryCompare(findChild(panel, "rightColumn"), "x", panel.width - 200)
            // The computer is on no probe network here: the operator dismisses the network choice.
            const networks = findChild(panel, "networkPopup")
            tryCompare(networks, "opened", true)
            mouseClick(networks.focusGroups[1])
            tryCompare(networks, "visible", false)
            const button = findChild(panel, "scanButton")
            compare(button.text, "Connect")
            typeInto(findChild(panel, "clariusIpAddress"), "127.0.0.1")
            typeInto(findChild(panel, "clariusPort"), viewFixtures.simulatorPort)
            mouseClick(button)
            tryCompare(button, "text", "Freeze", 10000)
            tryVerify(() => panel.videoResolutionWidth === 640 && panel.videoFps > 0, 10000, "the probe scans")
            compare(CAR.fps, panel.videoFps, "the engine runs at the probe's rate")
            compare(view.mediaPanel, panel.mediaPanel)

            makeReady(view, Qt.point(320, 240), Qt.point(200, 200))
            view.studyDuration = 1
            const process = findChild(panel, "process")
            view.startAcquisition()
            // From here on each image reaches the recorder.
            const images = createTemporaryObject(spyComponent, window, { target: process, signalName: "frameTimeChanged" })
            verify(view.dataCollecting)
            compare(CAR.currentStudyFile.namePrefix, "data_0")
            compare(panel.outputFile, CAR.currentStudyFile.fileUrl().toString())
            verify(panel.recording)
            compare(view.instantDiameterData.fps, panel.videoFps)
            compare(view.diameterRectsBuffer.fps, panel.videoFps)
            // The probe's clock also counts the images that never came, as a loaded machine loses them: 1.5 s
            // of it may hold only a few.
            tryVerify(() => view.instantDiameterData.actual_length() > 1.5 && writtenFrames(images, process.frameRate) > 10,
                      20000, "1.5 s of the probe's images, more than 10 of them recorded")
            const recorded = writtenFrames(images, process.frameRate)

            view.stopAcquisition()
            compare(view.dataCollecting, false)
            verify(view.isReviewMode())
            verify(view.recordedVideoLoaded)
            verify(view.isFilePlayerActive())
            compare(view.mediaPanel, view.mediaPanel1)
            tryVerify(() => view.player.count("restartPlayer") === 2, 5000, "the recording is loaded for review")
            const url = CAR.currentStudyFile.fileUrl().toString()
            compare(view.player.source, url)
            compare(viewFixtures.videoFrames(url), recorded, "the probe's recording holds every image it was given")
            compare(study.files.length, 1)
        }

        function cleanup() {
            viewFixtures.stopProbeSimulator()
        }
    }
}
