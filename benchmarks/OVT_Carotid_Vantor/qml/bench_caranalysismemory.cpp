#include "carotidviewbenchmain.h"
#include "syntheticwall.h"
#include "trackersetup.h"

#include "media/presetmanager.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"
#include "study/studyentity.h"

#include <QFile>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <malloc.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace ovt::test;

namespace {

constexpr double fps = 25;
constexpr int framesPerMinute = int(60 * fps);

// The file player's part the view uses while a video file is analysed; the frames come from the
// benchmark, not from a decoder.
const char* filePlayer = R"(
import QtQuick
import OVTCommon 1.0
import ROIs 1.0

Item {
    readonly property alias player: mediaPlayer
    readonly property alias mediaPanel1: mediaPanel

    MediaPanel {
        id: mediaPanel
        objectName: "mediaPanel1"
        anchors.fill: parent
        property AbstractROI aROI_rectangleVP_doppler: null
    }

    Item {
        id: mediaPlayer
        anchors.fill: parent
        property var plugin: CAR
        property string source: ""
        property var grabberDevice: null
        property string outputFile: ""
        property rect cropArea: Qt.rect(0, 0, 0, 0)
        property bool initToEnd: false
        property bool zoomable: false
        property bool disablePlayButton: false
        property var validIntervals: []
        property real videoFps: 25
        property size videoResolution: Qt.size(1920, 1080)
        property real frameTime: 0
        readonly property real realPosition: frameTime
        readonly property Item mediaContainerArea: mediaPanel
        property var storedImage: null
        property real durationSeconds: 600
        property string playerState: "Paused"
        readonly property bool isPlaying: playerState === "Playing"
        readonly property bool endOfVideo: false
        readonly property alias videoAreaLoader: areaLoader
        readonly property QtObject mediaController: QtObject {
            readonly property QtObject mdkEncoder: QtObject { property bool recording: false }
        }
        signal seeked(real seconds)
        signal steppedForward(real seconds)
        signal steppedBackward(real seconds)
        signal positionChanged(var time)
        signal endOfVideoReached()
        signal playerPaused()
        signal playerInitialized()
        function restartPlayer() {}
        function refreshFrame() {}
        function playPlayer() { playerState = "Playing" }
        function playWithRefreshPlayer() { playerState = "Playing" }
        function pausePlayer() { playerState = "Paused" }
        function goToStartPlayer() { frameTime = 0 }
        function getImage() { return storedImage }
        function storeImage(image, w, h, nearRoi, x, y, rw, rh) { storedImage = image }
        function getStoredImage() { return storedImage }
        Loader { id: areaLoader; x: 0; y: 0 }
    }
}
)";

const char* viewHost = R"(
import QtQuick
import OVTTest 1.0

TestMainWindow {
    function showDashboardScreen() {}
    function showArchiveScreenAndOpenStudy(studyId) {}
    property var addDocumentWindowComponent: null
}
)";

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : -1;
}

double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

struct Reading
{
    double resident = 0;
    double heap = 0;
};

} // namespace

// A Stiffness and IMT acquisition of a 1080p video through the carotid analysis view: every frame of a
// pulsating artery analysed by the real plug-in on a calibrated region, its results taken by the view
// as a player's frames are (series, per-frame lists, graphs and display), the window rendered. Three
// minutes of 25 frames a second (a minute and a half in the short mode ctest runs). Reported: the
// growth of the resident memory and of the heap in use per minute after the first minute, and per
// frame, and what each per-frame list of the view holds a frame. Goal: under 1 MB a minute; what stays is
// what the view keeps of every frame for its review and the document's window (the wall contours and
// centre points).
class BenchCarAnalysisMemory : public QObject
{
    Q_OBJECT

public:
    explicit BenchCarAnalysisMemory(ArchiveQmlSetup* setup) : m_setup(setup) {}

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString playerFile = m_folder.filePath(QStringLiteral("BenchFilePlayer.qml"));
        QFile player(playerFile);
        QVERIFY(player.open(QIODevice::WriteOnly));
        player.write(filePlayer);
        player.close();

        m_engine = std::make_unique<QQmlEngine>();
        m_setup->qmlEngineAvailable(m_engine.get());
        m_plugin = qobject_cast<OVTCarotidVantor*>(
            m_engine->rootContext()->contextProperty(QStringLiteral("CAR")).value<QObject*>());
        QVERIFY(m_plugin);
        // The preset popup of the top bar reads the program's preset store.
        auto* presets = new PresetManager(m_engine.get());
        presets->loadPresets();
        m_engine->rootContext()->setContextProperty(QStringLiteral("presetManager"), presets);
        m_study = std::make_unique<StudyEntity>();
        m_study->setMeasurements(0);
        m_plugin->setCurrentStudy(m_study.get());

        QQmlComponent host(m_engine.get());
        host.setData(viewHost, QUrl(QStringLiteral("qrc:/bench/host.qml")));
        m_host.reset(qobject_cast<QQuickItem*>(host.create()));
        QVERIFY2(m_host, qPrintable(host.errorString()));
        m_window.resize(1366, 768);
        m_host->setParentItem(m_window.contentItem());
        m_window.show();

        QQmlComponent view(m_engine.get(), QUrl(QStringLiteral("qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis.qml")));
        QVERIFY2(view.isReady(), qPrintable(view.errorString()));
        const QVariantMap initial{{QStringLiteral("sourceOrigin"), QStringLiteral("VIDEOFILE")},
                                  {QStringLiteral("processingMode"), QStringLiteral("ANALYSIS_MODE")},
                                  {QStringLiteral("filePlayerSource"), QUrl::fromLocalFile(playerFile)},
                                  {QStringLiteral("width"), 1366},
                                  {QStringLiteral("height"), 768}};
        m_view = qobject_cast<QQuickItem*>(view.createWithInitialProperties(initial, qmlContext(m_host.get())));
        QVERIFY2(m_view, qPrintable(view.errorString()));
        m_view->setParentItem(m_host.get());
        QTest::qWait(200);

        // The region on the vessel and its calibration, as the set-up pages leave them.
        m_vessel.width = 1920;
        m_vessel.height = 1080;
        m_vessel.calibration = 20;
        m_vessel.centreRow = 400;
        auto* line = m_view->property("diameterCalibrationLine").value<QObject*>();
        auto* roi = m_view->property("diameterRoi").value<QObject*>();
        QVERIFY(line && roi);
        QVERIFY(line->setProperty("value", m_vessel.calibration));
        QVERIFY(QMetaObject::invokeMethod(roi, "setData", Q_ARG(QPointF, QPointF(960, m_vessel.centreRow)),
                                          Q_ARG(QPointF, m_vessel.regionSize()), Q_ARG(double, 0)));
        QVERIFY(roi->setProperty("state", 1));
        QVERIFY(QMetaObject::invokeMethod(roi, "testValidity"));
        QTRY_VERIFY(m_view->property("recReady").toBool());
        QTest::qWait(100);

        WallSequence video;
        video.diastole = m_vessel.scene();
        video.distension = 4;
        // A beat a second: the second's frames repeat without a seam.
        video.bpm = 60;
        // Two seconds that repeat without a seam; the walls tilt by a degree and a half one way and the
        // other on alternate frames, so that no frame's contours are those of the frame before, as in a
        // recording with speckle.
        for (int k = 0; k < 2 * int(fps); ++k) {
            WallScene scene = video.sceneAt(k);
            scene.tilt(k % 2 == 0 ? 1.5 : -1.5);
            SyntheticFrame picture = drawWallScene(scene);
            m_frames.push_back(cv::Mat(picture.height, picture.width, CV_8UC4, picture.pixels.data()).clone());
        }
    }

    void cleanupTestCase()
    {
        delete m_view;
        m_host.reset();
        m_plugin->setCurrentStudy(nullptr);
        m_engine.reset();
        m_setup->cleanupTestCase();
    }

    void memoryOfALongAcquisition()
    {
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        const double minutes = shortMode ? 1.5 : 3;
        const int frames = int(minutes * framesPerMinute);
        QVERIFY(QMetaObject::invokeMethod(m_view, "startAcquisition"));
        QVERIFY(m_view->property("dataCollecting").toBool());
        auto* player = m_view->property("player").value<QObject*>();
        QVERIFY(player);

        Reading atFirstMinute;
        for (int i = 0; i < frames; ++i) {
            const double t = i / fps;
            player->setProperty("frameTime", t);
            // A decoded frame of its own: the plug-in draws its overlays into it.
            const cv::Mat frame = m_frames[i % m_frames.size()].clone();
            m_plugin->onFrameReceived(frame, t, true);
            // The view's timers and the window's frames, as between a player's frames.
            if (i % 5 == 0)
                QCoreApplication::processEvents();
            if (i + 1 == framesPerMinute) {
                m_engine->collectGarbage();
                QCoreApplication::processEvents();
                atFirstMinute = {residentMb(), heapMb()};
            }
        }
        m_engine->collectGarbage();
        QCoreApplication::processEvents();
        const Reading atEnd{residentMb(), heapMb()};
        auto* diameters = m_view->property("instantDiameterData").value<OVTGraphValues*>();
        QVERIFY(diameters);
        QCOMPARE(int(diameters->datasize()), frames);
        QVERIFY2(diameters->countValidData(0, diameters->actual_length(), true) > frames / 2,
                 "the artery is tracked");

        const double later = minutes - 1;
        const double residentPerMinute = (atEnd.resident - atFirstMinute.resident) / later;
        const double heapPerMinute = (atEnd.heap - atFirstMinute.heap) / later;
        qInfo("after the first minute: resident %.1f MB -> %.1f MB, %.2f MB a minute (%.2f KB a frame)",
              atFirstMinute.resident, atEnd.resident, residentPerMinute, residentPerMinute * 1024 / framesPerMinute);
        qInfo("heap in use %.1f MB -> %.1f MB, %.2f MB a minute (%.2f KB a frame)", atFirstMinute.heap, atEnd.heap,
              heapPerMinute, heapPerMinute * 1024 / framesPerMinute);
        // What the view keeps of every frame, the wall contours and centre points, takes about 5 MB a
        // minute here; kept lists with room to spare, or records not shared with the unchanged one
        // before them, take 12 MB and more.
        if (!shortMode)
            QVERIFY2(residentPerMinute < 8, "the resident memory grows by 8 MB a minute or more");
        // What each of the view's per-frame lists holds, from the heap it gives back when emptied.
        for (const char* name : {"diameterPointsLIBuffer", "diameterPointsMABuffer", "centerPointsBuffer",
                                 "diameterRectsBuffer", "diameterCalibrationLinesBuffer", "dopplerRectsBuffer",
                                 "dopplerX_CalibrationLinesBuffer", "dopplerY_CalibrationLinesBuffer",
                                 "dopplerPointsBuffer", "zeroLinesBuffer", "updateLinesBuffer"}) {
            auto* list = qobject_cast<TimedList*>(m_view->property(name).value<QObject*>());
            QVERIFY(list);
            const double before = heapMb();
            list->clear();
            qInfo("%s: %.0f bytes a frame", name, (before - heapMb()) * 1024 * 1024 / frames);
        }
    }

private:
    ArchiveQmlSetup* m_setup;
    QTemporaryDir m_folder;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<StudyEntity> m_study;
    std::unique_ptr<QQuickItem> m_host;
    QQuickWindow m_window;
    QQuickItem* m_view = nullptr;
    OVTCarotidVantor* m_plugin = nullptr;
    Vessel m_vessel;
    std::vector<cv::Mat> m_frames;
};

int main(int argc, char** argv)
{
    // The window is drawn, as the program draws it, without a graphics stack.
    qputenv("QT_QUICK_BACKEND", "software");
    return runCarotidViewBenchmark<BenchCarAnalysisMemory>(argc, argv);
}

#include "bench_caranalysismemory.moc"
