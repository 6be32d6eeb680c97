#include "ovt_testmain.h"

#include "carotidframefixture.h"
#include "ovt_dopplerstrip.h"

#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

using namespace ovt::test;

namespace {

constexpr int frameWidth = 1280;
constexpr int frameHeight = 720;

// Frames of a carotid above a Doppler strip: both steps have work on every frame.
std::vector<cv::Mat> carotidWithDoppler(int count)
{
    Vessel vessel;
    vessel.width = frameWidth;
    vessel.height = frameHeight;
    vessel.centreRow = 200;
    WallSequence video;
    video.diastole = vessel.scene();
    video.distension = 4;
    DopplerStripLayout layout;
    layout.region = cv::Rect(100, 420, 800, 280);
    layout.baselineRow = 200;
    DopplerStrip strip(layout, DopplerWaveform());
    std::vector<cv::Mat> frames;
    for (int k = 0; k < count; ++k) {
        SyntheticFrame picture = video.frame(k);
        cv::Mat frame = toMat(picture);
        strip.scrolling(3000 + 6 * k)(layout.region).copyTo(frame(layout.region));
        frames.push_back(frame);
    }
    return frames;
}

double diameterOf(const QVariantMap& results)
{
    return results.value(QStringLiteral("unfilteredDiameter")).toDouble();
}

// Counts the maps and keeps the last of each until the next arrives, as a view keeps its last results.
// Releasing them here, and not only in Qt's queued event, also lets ThreadSanitizer see the hand-over
// of their shared data: the Qt libraries are not instrumented.
class ResultCounter : public QObject
{
    Q_OBJECT
public:
    int diameters = 0;
    int dopplers = 0;
    QVariantMap lastDiameter;
    QVariantMap lastDoppler;
public slots:
    void onDiameter(const QVariantMap& results)
    {
        ++diameters;
        lastDiameter = results;
    }
    void onDoppler(const QVariantMap& results)
    {
        ++dopplers;
        lastDoppler = results;
    }
};

// The region items and the plug-in as the analysis view holds them.
struct ThreadedAnalysis
{
    ThreadedAnalysis()
    {
        plugin.registerProperties(nullptr);
        auto* study = new StudyEntity;
        study->setMeasurements(0);
        plugin.setCurrentStudy(study);
        plugin.resetProcessing();
        setUp();
        QObject::connect(&plugin, &OVTCarotidVantor::diameterReady, &counter, &ResultCounter::onDiameter);
        QObject::connect(&plugin, &OVTCarotidVantor::dopplerReady, &counter, &ResultCounter::onDoppler);
    }

    void setUp()
    {
        plugin.setFps(25);
        plugin.setDiameterCalibration(10);
        plugin.setDiameterRoi(diameterItem.get());
        plugin.dopplerSetRoi(dopplerItem.get());
        plugin.dopplerSetCalibration(QPointF(150, 1));
        plugin.setEnableDoppler(true);
    }

    ProbedCarotid plugin;
    std::unique_ptr<ROI_Rectangle> diameterItem =
        regionItem(QPointF(640, 200), QPointF(250, 120), 0, QSizeF(frameWidth, frameHeight));
    std::unique_ptr<ROI_Rectangle> dopplerItem =
        regionItem(QPointF(500, 560), QPointF(800, 280), 0, QSizeF(frameWidth, frameHeight));
    ResultCounter counter;
};

// Feeds the frames, over and over, from a thread of its own as a player does, while this thread runs
// `gui(phase, n)` for each of `phases` phases until the player has given `framesPerPhase` more frames,
// with event deliveries after every call: each phase meets frames all through them. The number of
// frames given.
template <class Gui>
int playWhile(OVTCarotidVantor& plugin, const std::vector<cv::Mat>& frames, int phases, int framesPerPhase, Gui gui)
{
    std::atomic<bool> stop{false};
    std::atomic<int> played{0};
    std::thread player([&] {
        while (!stop) {
            const int k = played;
            cv::Mat frame = frames[size_t(k) % frames.size()].clone();
            plugin.onFrameReceived(frame, k / 25.0, true);
            played = k + 1;
        }
    });
    for (int phase = 0; phase < phases; ++phase) {
        const int until = played + framesPerPhase;
        for (int n = 0; played < until; ++n) {
            gui(phase, n);
            QCoreApplication::processEvents();
        }
    }
    stop = true;
    player.join();
    return played;
}

} // namespace

// Frames from a player's thread while the GUI thread drives the controls, changes the review state
// and handles the results; also run under ThreadSanitizer (tst_carotidframethreads_tsan).
class TestCarotidFrameThreads : public QObject
{
    Q_OBJECT

private slots:
    // Each control in turn, many times over, while frames run: a control that touched the tracker or
    // the tracer without the state mutex would meet a frame doing so.
    void controlsWhileFramesRun()
    {
        ThreadedAnalysis analysis;
        OVTCarotidVantor& plugin = analysis.plugin;
        const std::vector<cv::Mat> frames = carotidWithDoppler(8);
        OVTGraphValues unfiltered;
        for (int i = 0; i < 50; ++i)
            unfiltered.append(7 + 0.2 * (i % 10));
        OVTGraphValues filtered;
        TimedList pulses;
        // Both steps have work on these frames.
        cv::Mat first = frames.front().clone();
        plugin.onFrameReceived(first, 0, true);
        QVERIFY(plugin.dopplerZeroLine() >= 0);
        QCOMPARE(analysis.counter.lastDoppler.value("pwdContour").toList().size(), 800);
        QVERIFY(diameterOf(analysis.counter.lastDiameter) > 5 && diameterOf(analysis.counter.lastDiameter) < 9);

        const int played = playWhile(plugin, frames, 16, 2, [&](int phase, int n) {
            switch (phase) {
            case 0: plugin.setFps(n % 2 ? 25 : 30); break;
            case 1: plugin.setProperty("imtThreshold", 40 + n % 20); break;
            case 2: plugin.setDiameterCalibration(float(9.5 + n % 2)); break;
            case 3: plugin.setDiameterRoi(analysis.diameterItem.get()); break;
            case 4: plugin.autoSetDiameterROI(analysis.diameterItem.get()); break;
            case 5: plugin.restartDiameter(); break;
            case 6: plugin.reinitDiameter(); break;
            case 7: plugin.dopplerSetRoi(analysis.dopplerItem.get()); break;
            case 8: plugin.dopplerSetCalibration(QPointF(140 + n % 20, 1)); break;
            case 9: plugin.dopplerSetThreshold(20 + n % 30); break;
            case 10: plugin.dopplerSetZeroLine(float(190 + n % 20)); break;
            case 11: n % 2 ? plugin.dopplerMoveUpZeroLine() : plugin.dopplerMoveDownZeroLine(); break;
            case 12:
                plugin.dopplerReinit();
                plugin.dopplerPwVelocityBufferRestart();
                break;
            case 13: plugin.setEnableDoppler(n % 3 != 0); break;
            case 14: plugin.postProcDiameter(&unfiltered, &filtered, &pulses); break;
            default:
                (void)plugin.imtThreshold();
                (void)plugin.fps();
                (void)plugin.dopplerZeroLine();
                (void)plugin.dopplerThreshold();
                (void)plugin.enableDoppler();
                plugin.setStaticAnalysis(false);
                break;
            }
        });
        QTRY_COMPARE(analysis.counter.diameters, played + 1);
        QCOMPARE(analysis.counter.dopplers, played + 1);
        // Still tracking once the controls are done with.
        analysis.setUp();
        cv::Mat frame = frames.front().clone();
        plugin.onFrameReceived(frame, 100, true);
        QTRY_COMPARE(analysis.counter.diameters, played + 2);
        QVERIFY(diameterOf(analysis.counter.lastDiameter) > 5 && diameterOf(analysis.counter.lastDiameter) < 9);
    }

    // The views' handlers run on the GUI thread while the player's thread is inside the next frame, and
    // call back into the plug-in.
    void handlersCallBackWhileFramesRun()
    {
        ThreadedAnalysis analysis;
        OVTCarotidVantor& plugin = analysis.plugin;
        // The handlers' queued calls die with it, before the plug-in does.
        QObject view;
        int handled = 0;
        connect(&plugin, &OVTCarotidVantor::diameterReady, &view, [&] {
            ++handled;
            plugin.imtSetAlgoThreshold(45 + handled % 10);
            plugin.setDiameterRoi(analysis.diameterItem.get());
        });
        connect(&plugin, &OVTCarotidVantor::dopplerReady, &view, [&] {
            plugin.dopplerSetThreshold(30 + handled % 2);
            (void)plugin.dopplerZeroLine();
        });
        connect(&plugin, &OVTCarotidVantor::imtAlgoThresholdChanged, &view, [&] { (void)plugin.imtThreshold(); });
        const int played = playWhile(plugin, carotidWithDoppler(6), 1, 12, [](int, int) { QThread::usleep(200); });
        QTRY_COMPARE(analysis.counter.diameters, played);
        QTRY_COMPARE(handled, played);
    }

    void reviewStateChangesWhileFramesRun()
    {
        ThreadedAnalysis analysis;
        OVTCarotidVantor& plugin = analysis.plugin;
        auto* image = new OVTCarotidDocumentIMT;
        image->setId(3);
        plugin.currentStudy()->addDocument(image);
        auto* recording = qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(plugin.reviewDoc());
        QVERIFY(recording);
        recording->setEndTime(10);
        recording->setMaxDuration(10);
        recording->setDopplerEnabled(true);
        const std::vector<cv::Mat> frames = carotidWithDoppler(6);

        playWhile(plugin, frames, 8, 2, [&](int phase, int step) {
            switch (phase) {
            case 0: plugin.setCurrentReviewDocId(step % 16 ? 3 : -1); break;
            case 1: plugin.setIsReviewMode(step % 3 == 0); break;
            case 2: plugin.currentStudy()->setMeasurements(step % 2); break;
            // The views fill the documents on the GUI thread while frames are drawn from them.
            case 3: image->setProperty("pointsDiameterLI", QVariantList{QPointF(20 + step % 50, 30)}); break;
            case 4: recording->pointsDiameterLIPtr()->append(QVariantList{QPointF(40, 40 + step % 30)}); break;
            case 5: recording->centerPointsPtr()->append(QVariantMap{{"point0", QPointF(60, 60)}}); break;
            case 6: recording->pointsDopplerPtr()->append(QVariantList{QPointF(step % 100, 500)}); break;
            default: plugin.setLastFrameInvalid(); break;
            }
        });
        QCoreApplication::processEvents();
        QCOMPARE(analysis.counter.diameters, analysis.counter.dopplers);
    }

    void resetWhileFramesRun()
    {
        ThreadedAnalysis analysis;
        OVTCarotidVantor& plugin = analysis.plugin;
        const std::vector<cv::Mat> frames = carotidWithDoppler(4);
        const int played = playWhile(plugin, frames, 1, 8, [&](int, int step) {
            if (step % 4 == 0)
                plugin.resetProcessing();
            else if (step % 4 == 1)
                analysis.setUp();
        });
        QTRY_COMPARE(analysis.counter.diameters, played);
    }
};

OVT_TEST_MAIN(TestCarotidFrameThreads)
#include "tst_carotidframethreads.moc"
