#include "ovt_testmain.h"

#include "../media/mediaprobe.h"
#include "numberedvideo.h"
#include "playeritemrig.h"
#include "playerprobe.h"

#include "media/mdkencoder.h"
#include "player/mdkplayer.h"
#include "player/playertypes.h"
#include "settings/configflags.h"
#include "player/playback/player.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace ovt::test;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage imageOf(const QVariant& value)
{
    return value.value<QImage>();
}

} // namespace

// Runs in a window of its own under Xvfb with Mesa (ctest label "gl"): the item draws with OpenGL.
class TestMdkPlayerFrames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip25;     // 100 numbered frames at 25 fps
    QString m_clipNtsc;   // 60 numbered frames at 29.97 fps
    QString m_still;      // numbered picture 7
    QString m_quarters;   // four coloured quarters
    std::unique_ptr<QQuickWindow> m_window;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A player item filling the window, set up as the views do, handing its frames to `plugin` if given.
    std::unique_ptr<MdkPlayer> makePlayer(RecordingPlugin* plugin = nullptr, QSizeF size = QSizeF(kWidth, kHeight))
    {
        auto player = std::make_unique<MdkPlayer>(m_window->contentItem());
        player->setSize(size);
        player->setZoomCenter(QPointF(kWidth / 2.0, kHeight / 2.0));
        player->resetMdk();
        if (plugin)
            player->setPlugin(plugin);
        return player;
    }

    static void load(MdkPlayer& player, const QString& file)
    {
        player.setSource(QUrl::fromLocalFile(file).toString());
        player.loadSourceMdk();
    }

    // Loads `file` and waits for its first frame: said once, and the player paused on it. False, with
    // the failure logged, if either does not come.
    static bool pausedOnFirstFrame(MdkPlayer& player, const SignalCounts& signals_, const QString& file)
    {
        load(player, file);
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
            QTRY_VERIFY(player.isPausedMdk());
        }();
        return !QTest::currentTestFailed();
    }

    // Grabs the window until `check` holds for the picture shown, or 30 s pass.
    QImage grabUntil(const std::function<bool(const QImage&)>& check)
    {
        QImage shown;
        const bool seen = QTest::qWaitFor([&] {
            shown = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
            return check(shown);
        }, 30000);
        Q_UNUSED(seen)
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip25 = path(QStringLiteral("clip25.mp4"));
        QVERIFY(numbered::writeWithEncoder(m_clip25, kWidth, kHeight, 25, 100));
        m_clipNtsc = path(QStringLiteral("ntsc.mp4"));
        QVERIFY(numbered::writeWithFfmpeg(m_clipNtsc, kWidth, kHeight, QStringLiteral("30000/1001"), 60,
                                          {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                           QStringLiteral("-preset"), QStringLiteral("veryfast"),
                                           QStringLiteral("-crf"), QStringLiteral("12")}));
        m_still = path(QStringLiteral("still.png"));
        QVERIFY(numbered::picture(kWidth, kHeight, 7).save(m_still));
        m_quarters = path(QStringLiteral("quarters.png"));
        QVERIFY(numbered::quarters(kWidth, kHeight).save(m_quarters));

        playertypes::registerTypes(nullptr);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(kWidth, kHeight);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    // What the plug-in draws is shown, upright, with the frame; the kept image is the frame as it came.
    void pluginDrawingsAreShown()
    {
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_still));
        // The set-up comes before the hand-off, the pause after it: the frame has been handed on.
        QCOMPARE(plugin.numbers(), QList<int>{7});

        const QPoint inBox = RecordingPlugin::box.tl() == cv::Point(40, 60) ? QPoint(60, 80) : QPoint();
        const QImage shown = grabUntil([&](const QImage& image) { return near(image.pixel(inBox), qRgb(255, 0, 0)); });
        QVERIFY2(near(shown.pixel(inBox), qRgb(255, 0, 0)), qPrintable(QColor(shown.pixel(inBox)).name()));
        // Upright: the number row at the top reads the frame's number.
        QCOMPARE(numbered::numberOf(shown), 7);
        QVERIFY(!near(shown.pixel(60, kHeight - 80), qRgb(255, 0, 0)));

        const QImage last = imageOf(player->getLastImageMdk(false));
        QCOMPARE(last.size(), QSize(kWidth, kHeight));
        QCOMPARE(last.pixel(60, 80), numbered::picture(kWidth, kHeight, 7).pixel(60, 80));
        QCOMPARE(numbered::numberOf(last), 7);
        player->stopMdk();
    }

    void firstFrameSetsUpTheSource_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("video");
        QTest::newRow("29.97 fps") << m_clipNtsc << 30000.0 / 1001.0 << 2002 << true;
        QTest::newRow("25 fps") << m_clip25 << 25.0 << 4000 << true;
        QTest::newRow("still image") << m_still << -1.0 << -1 << false;
    }

    // The first frame of a source gives its size, rate and duration, pauses it and says so once.
    void firstFrameSetsUpTheSource()
    {
        QFETCH(QString, file);
        QFETCH(double, fps);
        QFETCH(int, durationMs);
        QFETCH(bool, video);
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, file));
        QCOMPARE(player->playerState(), QStringLiteral("Paused"));
        QVERIFY2(player->mediaStatus().startsWith(QLatin1String("Loaded Prepared ")), qPrintable(player->mediaStatus()));
        QCOMPARE(player->frameSize(), QSize(kWidth, kHeight));
        QCOMPARE(signals_.count("frameSizeChanged"), 1);
        QCOMPARE(player->isVideoSource(), video);
        QCOMPARE(player->isImageSource(), !video);
        QVERIFY(!player->isLiveSource());
        for (const char* flag : {"isLiveSourceChanged", "isVideoSourceChanged", "isImageSourceChanged"})
            QCOMPARE(signals_.count(flag), 1);
        if (fps > 0) {
            QVERIFY2(std::abs(player->videoFps() - fps) < 1e-9, qPrintable(QString::number(player->videoFps())));
            QCOMPARE(signals_.count("videoFpsChanged"), 1);
            QVERIFY2(std::abs(player->duration() - durationMs) <= 1, qPrintable(QString::number(player->duration())));
            QCOMPARE(signals_.count("durationChanged"), 1);
        }
        QCOMPARE(plugin.numbers(), QList<int>{video ? 0 : 7});
        QCOMPARE(plugin.calls().front().time, 0.0);
        QCOMPARE(plugin.calls().front().size, QSize(kWidth, kHeight));
        QVERIFY(plugin.calls().front().valid);
        QCOMPARE(plugin.calls().front().type, CV_8UC4);
        QCOMPARE(player->frameTime(), 0.0);
        player->stopMdk();
        QCOMPARE(player->playerState(), QStringLiteral("Stopped"));
    }

    // A file of another suffix plays all the same, as neither kind.
    void unrecognisedFilesStillPlay()
    {
        const QString other = path(QStringLiteral("clip.mp4.dat"));
        QVERIFY(QFile::copy(m_clip25, other));
        MessageCatcher log;
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, other));
        QVERIFY(!player->isVideoSource());
        QVERIFY(!player->isImageSource());
        QVERIFY(log.contains(QStringLiteral("File suffix is not recognized as video or image")));
        QCOMPARE(plugin.numbers(), QList<int>{0});
        QCOMPARE(player->videoFps(), 25.0);
        player->stopMdk();
    }

    // Every frame once, in order, with its time; at the end the file stays on its last frame.
    void filesPlayToTheEndAndStay()
    {
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_clip25));
        player->setPlaybackRate(10.0);
        player->playMdk();
        QTRY_VERIFY(player->isPlayingMdk());
        QCOMPARE(player->playerState(), QStringLiteral("Playing"));
        QTRY_VERIFY_WITH_TIMEOUT(player->mediaStatus().contains(QLatin1String("End ")), 30000);
        QList<int> expected;
        for (int n = 0; n < 100; ++n)
            expected.append(n);
        QCOMPARE(plugin.numbers(), expected);
        const QList<double> times = plugin.times();
        for (int n = 0; n < 100; ++n)
            QVERIFY2(std::abs(times[n] - n * 0.04) < 1e-9, qPrintable(QString::number(n)));
        QVERIFY(player->isPlayingMdk());
        QCOMPARE(player->frameTime(), 99 * 0.04);
        QCOMPARE(numbered::numberOf(imageOf(player->getLastImageMdk(false))), 99);
        player->stopMdk();
    }

    // A still image plays once; a refresh plays it once more.
    void stillImagesPlayOnceAndRefresh()
    {
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_still));
        player->refreshFrameMdk();
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), 2, 30000);
        // Not continued at its end: it plays and stops.
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk(), 30000);
        QCOMPARE(plugin.numbers(), (QList<int>{7, 7}));
        QCOMPARE(signals_.count("initialized"), 1);
    }

    // After a time seek only a frame within 0.05 s of the asked time reaches the plug-in, and it ends
    // the hold; seeks by frame and steps hold nothing back of their own.
    void seekGateHoldsFramesBackUntilTheTarget()
    {
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_clip25));
        plugin.clear();

        int seeks = 0;
        const auto seekFrame = [&](int frame) {
            player->seekFrameMdk(frame);
            ++seeks;
            QTRY_COMPARE_WITH_TIMEOUT(signals_.count("seeked"), seeks, 30000);
        };
        // The clip starts at 2.2 s: the layer goes there, the target stays 2.0 s.
        player->set_startFrameTime(2.2);
        player->seekTimeMdk(2000);
        ++seeks;
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("seeked"), seeks, 30000);
        QCOMPARE(player->frameTime(), 2.2);
        QCOMPARE(numbered::numberOf(imageOf(player->getLastImageMdk(false))), 55);
        seekFrame(48); // 1.92 s
        seekFrame(47); // 1.88 s
        QCOMPARE(plugin.count(), 0);
        QCOMPARE(numbered::numberOf(imageOf(player->getLastImageMdk(false))), 47);
        seekFrame(49); // 1.96 s: within reach
        seekFrame(10);
        QCOMPARE(plugin.numbers(), (QList<int>{49, 10}));
        player->stepForwardMdk();
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("steppedForward"), 1, 30000);
        player->stepBackwardMdk();
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("steppedBackward"), 1, 30000);
        player->refreshFrameMdk();
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("refreshed"), 1, 30000);
        QCOMPARE(plugin.numbers(), (QList<int>{49, 10, 11, 10, 10}));
        // The clip start is its own target.
        player->goToStartMdk();
        ++seeks;
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("seeked"), seeks, 30000);
        QCOMPARE(plugin.numbers().last(), 55);
        player->stopMdk();
    }

    // A refresh, or a play with a refresh, asked while a seek is on its way goes on from where the seek
    // lands: it never takes the player back to the frame it was on when asked (the end of the video,
    // where a region change after the go-to-start of a new run would have kept it).
    void aRefreshAfterASeekGoesOnFromWhereTheSeekLands()
    {
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_clip25));
        player->seekFrameMdk(99);
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("seeked"), 1, 30000);
        QCOMPARE(player->frameTime(), 99 * 0.04);

        player->goToStartMdk();
        player->refreshFrameMdk();
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("refreshed"), 1, 30000);
        QCOMPARE(signals_.count("seeked"), 2);
        QCOMPARE(player->frameTime(), 0.0);
        QCOMPARE(numbered::numberOf(imageOf(player->getLastImageMdk(false))), 0);
        QCOMPARE(plugin.numbers().last(), 0);

        player->seekTimeMdk(2000);
        player->playWithRefreshMdk();
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlayingMdk(), 30000);
        QVERIFY2(player->frameTime() >= 2.0, qPrintable(QString::number(player->frameTime())));
        player->stopMdk();
    }

    // Live frames: one in the decimator goes on; of those, the first five after the start settle the
    // grabber and the sixth starts the live clock. Without a recorder the plug-in gets that clock.
    void liveFramesSettleThenRunOnTheLiveClock_data()
    {
        QTest::addColumn<int>("decimator");
        QTest::newRow("every frame") << 1;
        QTest::newRow("one in three") << 3;
    }

    void liveFramesSettleThenRunOnTheLiveClock()
    {
        QFETCH(int, decimator);
        RecordingPlugin plugin;
        LavfiDevice device(QStringLiteral("movie=") + m_clip25, 25, decimator);
        auto player = makePlayer(&plugin);
        player->setDevice(&device);
        SignalCounts signals_(player.get());
        player->loadSourceMdk();
        QVERIFY(player->isLiveSource());
        QVERIFY(!player->isVideoSource());
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
        QList<int> expected;
        const int first = 5 * decimator;
        for (int n = first; n < 100; n += decimator)
            expected.append(n);
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), static_cast<int>(expected.size()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk(), 30000);
        QCOMPARE(plugin.numbers(), expected);
        const QList<double> times = plugin.times();
        for (qsizetype i = 0; i < times.size(); ++i)
            QVERIFY2(std::abs(times[i] - (expected[i] - first) * 0.04) < 1e-9, qPrintable(QString::number(i)));
        QCOMPARE(player->videoFps(), 25.0 / decimator);
        QCOMPARE(player->frameSize(), QSize(kWidth, kHeight));
    }

    // With a recorder the plug-in gets the recording clock, which stands still while nothing is
    // recorded; a recording made while a file plays as a live input has every frame handed on.
    void liveRecordingHasEveryFrame()
    {
        const QString output = path(QStringLiteral("recording.mp4"));
        RecordingPlugin plugin;
        MdkEncoder recorder;
        recorder.setFrameRate(25);
        recorder.setOutputFile(QUrl::fromLocalFile(output));
        recorder.classBegin();
        recorder.componentComplete();
        LavfiDevice device(QStringLiteral("movie=") + m_clip25, 25, 1);

        auto player = makePlayer(&plugin);
        player->setMdkEncoder(&recorder);
        player->setDevice(&device);
        player->loadSourceMdk();
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), 95, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk(), 30000);
        // Not recording: the clock stands.
        for (double time : plugin.times())
            QCOMPARE(time, 0.0);

        plugin.clear();
        recorder.initializeEncoder();
        recorder.startRecording();
        player->loadSourceMdk();
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), 95, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk(), 30000);
        recorder.stopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.encoder()->isOpened(), 30000);
        const QList<double> times = plugin.times();
        for (int i = 0; i < 95; ++i)
            QVERIFY2(std::abs(times[i] - i * 0.04) < 1e-9, qPrintable(QString::number(times[i])));

        QCOMPARE(ffprobeFrameCount(output), 95);
        PlayerProbe probe;
        ovt::playback::Player check;
        probe.attach(check);
        check.setPlaybackRate(50.0f);
        check.setMedia(output.toUtf8().constData());
        check.set(ovt::playback::State::Playing);
        QVERIFY(probe.waitForFrames(95));
        QVERIFY(probe.waitForState(ovt::playback::State::Stopped));
        QList<int> expected;
        for (int n = 5; n < 100; ++n)
            expected.append(n);
        QCOMPARE(probe.numbers(), expected);
    }

    // A cropped live recording: the kept image is the frame as shown, with what the plug-in drew.
    void croppedLiveRecordingKeepsTheShownFrame()
    {
        RecordingPlugin plugin;
        MdkEncoder recorder;
        recorder.setCropArea(QRectF(0, 0, 100, 100));
        LavfiDevice device(QStringLiteral("movie=") + m_still, 25, 1);
        auto player = makePlayer(&plugin);
        player->setMdkEncoder(&recorder);
        player->setDevice(&device);
        player->loadSourceMdk();
        // A still image read as a live input gives one frame: no frame passes the settling.
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk() && !player->frameSize().isEmpty(), 30000);
        QCOMPARE(plugin.count(), 0);
        const QImage shown = imageOf(player->getLastImageMdk(false));
        QCOMPARE(numbered::numberOf(shown), 7);

        LavfiDevice video(QStringLiteral("movie=") + m_clip25, 25, 1);
        player->setDevice(&video);
        player->loadSourceMdk();
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), 95, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(player->isStoppedMdk(), 30000);
        const QImage last = imageOf(player->getLastImageMdk(false));
        QCOMPARE(numbered::numberOf(last), 99);
        QVERIFY(near(last.pixel(60, 80), qRgb(255, 0, 0), 0));
        const QImage preview = imageOf(player->getLastImageMdk(true));
        QCOMPARE(preview.size(), QSize(100, 75));
    }

    // The debug stamp is drawn into the frame that is handed on and shown, never into the kept image.
    void debugStampShownButNotKept()
    {
        ConfigFlags::set(QStringLiteral("DEBUG_ON_VIDEO"), true);
        RecordingPlugin plugin;
        plugin.draws = false;
        std::mutex mutex;
        QImage handed;
        plugin.inFrame = [&](const cv::Mat& img) {
            std::lock_guard<std::mutex> lock(mutex);
            handed = QImage(img.data, img.cols, img.rows, static_cast<qsizetype>(img.step[0]), QImage::Format_ARGB32)
                         .copy();
        };
        auto player = makePlayer(&plugin);
        SignalCounts signals_(player.get());
        load(*player, m_still);
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
        // The flags are read by the frame path: changed only once the frame has been handed on.
        QTRY_COMPARE_WITH_TIMEOUT(plugin.count(), 1, 30000);
        QTRY_VERIFY(player->isPausedMdk());
        ConfigFlags::reset();

        const QImage original = numbered::picture(kWidth, kHeight, 7);
        QImage stamped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stamped = handed;
        }
        QVERIFY(!stamped.isNull());
        const auto blueIn = [](const QImage& image, int top, int bottom) {
            int count = 0;
            for (int y = top; y <= bottom; ++y) {
                for (int x = 20; x < 200; ++x)
                    count += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
            }
            return count;
        };
        for (const QPoint& p : {QPoint(20, 20), QPoint(49, 49), QPoint(35, 30)})
            QCOMPARE(stamped.pixel(p), qRgb(0, 255, 0));
        for (const QPoint& p : {QPoint(19, 20), QPoint(50, 49), QPoint(35, 50)})
            QCOMPARE(stamped.pixel(p), original.pixel(p));
        // Three lines of text, each on its row (descenders reach a few rows below).
        QVERIFY(blueIn(stamped, 88, 100) > 20);
        QVERIFY(blueIn(stamped, 108, 120) > 20);
        QVERIFY(blueIn(stamped, 128, 140) > 20);
        QCOMPARE(blueIn(stamped, 150, 200), 0);
        QCOMPARE(blueIn(stamped, 50, 80), 0);

        const QImage kept = imageOf(player->getLastImageMdk(false));
        QCOMPARE(kept.pixel(35, 30), original.pixel(35, 30));
        QCOMPARE(blueIn(kept, 88, 140), 0);
        const QImage shown = grabUntil([](const QImage& image) { return near(image.pixel(35, 35), qRgb(0, 255, 0)); });
        QVERIFY(near(shown.pixel(35, 35), qRgb(0, 255, 0)));
        player->stopMdk();
    }

    // The view's zoom: twice on the centre of the top right quarter shows that quarter alone.
    void zoomShowsPartOfTheFrame()
    {
        auto player = makePlayer();
        SignalCounts signals_(player.get());
        load(*player, m_quarters);
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
        grabUntil([](const QImage& image) { return near(image.pixel(10, 10), qRgb(255, 0, 0)); });
        player->setZoomFactor(2.0);
        player->setZoomCenter(QPointF(kWidth * 0.75, kHeight * 0.25));
        player->renderVideo();
        const QList<QPoint> corners{{4, 4}, {kWidth - 5, 4}, {4, kHeight - 5}, {kWidth - 5, kHeight - 5}};
        const QImage shown = grabUntil([&](const QImage& image) {
            for (const QPoint& p : corners) {
                if (!near(image.pixel(p), qRgb(0, 255, 0)))
                    return false;
            }
            return true;
        });
        for (const QPoint& p : corners)
            QVERIFY2(near(shown.pixel(p), qRgb(0, 255, 0)), qPrintable(QColor(shown.pixel(p)).name()));
        player->stopMdk();
    }

    // An item of no size has no framebuffer: its first frame waits 5 s for one, says so and goes on.
    void firstFrameWaitsForTheRendererAtMostFiveSeconds()
    {
        MessageCatcher log;
        RecordingPlugin plugin;
        auto player = makePlayer(&plugin, QSizeF(0, 0));
        SignalCounts signals_(player.get());
        QVERIFY(pausedOnFirstFrame(*player, signals_, m_still));
        QVERIFY(log.contains(QStringLiteral("ERROR: renderer not ready in 5000 ms")));
        QCOMPARE(plugin.numbers(), QList<int>{7});
        player->stopMdk();
    }

    // Made in QML as the views make it, driven through its QML interface.
    void createdAndDrivenFromQml()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Nuvrel 1.0\nMdkPlayer { width: 320; height: 240; zoomCenter: Qt.point(160, 120) }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* player = qobject_cast<MdkPlayer*>(object.get());
        QVERIFY(player);
        player->setParentItem(m_window->contentItem());
        RecordingPlugin plugin;
        QVERIFY(object->setProperty("plugin", QVariant::fromValue<QObject*>(&plugin)));
        QVERIFY(object->setProperty("source", QUrl::fromLocalFile(m_clip25).toString()));
        QCOMPARE(object->property("mediaStatus").toString(), QStringLiteral("NoMedia "));
        SignalCounts signals_(player);
        QVERIFY(QMetaObject::invokeMethod(player, "stopMdk"));
        QVERIFY(QMetaObject::invokeMethod(player, "resetMdk", Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(player, "loadSourceMdk"));
        QTRY_COMPARE_WITH_TIMEOUT(signals_.count("initialized"), 1, 30000);
        QTRY_COMPARE(object->property("playerState").toString(), QStringLiteral("Paused"));
        QCOMPARE(object->property("isVideoSource").toBool(), true);
        QCOMPARE(object->property("frameSize").toSize(), QSize(kWidth, kHeight));
        QCOMPARE(plugin.numbers(), QList<int>{0});
        QCOMPARE(numbered::numberOf(grabUntil([](const QImage& image) { return numbered::numberOf(image) == 0; })), 0);
        QVERIFY(QMetaObject::invokeMethod(player, "stopMdk"));
    }

    // Frames in flight while the source changes or the player goes are never used after their end:
    // the plug-in and the recorder are called no more once the player is gone.
    void sourcesChangeAndPlayersGoWhileFramesFlow()
    {
        const QString output = path(QStringLiteral("flow.mp4"));
        RecordingPlugin plugin;
        MdkEncoder recorder;
        recorder.setFrameRate(25);
        recorder.setOutputFile(QUrl::fromLocalFile(output));
        recorder.classBegin();
        recorder.componentComplete();
        recorder.initializeEncoder();
        recorder.startRecording();
        LavfiDevice endless(QStringLiteral("testsrc=size=320x240:rate=25"), 25, 1);
        LavfiDevice file(QStringLiteral("movie=") + m_clip25, 25, 2);
        for (int round = 0; round < 6; ++round) {
            auto player = makePlayer();
            player->setPlugin(&plugin);
            player->setMdkEncoder(&recorder);
            player->setDevice(&endless);
            player->loadSourceMdk();
            // The kept image is read while frames come, as shown (cropped) or as it came.
            recorder.setCropArea(round % 2 ? QRectF(0, 0, 64, 64) : QRectF());
            const int before = plugin.count();
            QTRY_VERIFY_WITH_TIMEOUT(plugin.count() >= before + 5, 30000);
            for (int i = 0; i < 20; ++i) {
                const QImage last = imageOf(player->getLastImageMdk(i % 2 == 0));
                QVERIFY(!last.isNull());
            }
            switch (round % 3) {
            case 0:
                // To a file while grabber frames flow.
                load(*player, m_clip25);
                break;
            case 1:
                // To another live input without a stop of the view's own.
                player->setDevice(&file);
                player->resetMdk();
                player->loadSourceMdk();
                break;
            default:
                break;
            }
            QTest::qWait(20);
            player.reset();
            const int after = plugin.count();
            QTest::qWait(50);
            QCOMPARE(plugin.count(), after);
        }
        recorder.stopRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.encoder()->isOpened(), 30000);
        QVERIFY(ffprobeFrameCount(output) > 0);
    }
};

OVT_TEST_MAIN(TestMdkPlayerFrames)
#include "tst_mdkplayerframes.moc"
