/*
 * Covers MdkPlayer and the small parts it is built on: source classification, status texts,
 * viewport geometry, image cropping, frame decimation, seek gating, live timing, debug marks and
 * frame rates. The parts are called directly with fixed numbers, while the player slots load real
 * files or a lavfi test source and wait for its state with the QTRY macros. The clip and the still
 * picture are written once before the other slots and then only read. Player signals are tallied
 * by name through SignalCounts, and log lines are caught to see what the playback layer made of a
 * request.
 */
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "playeritemrig.h"

#include "media/mdkencoder.h"
#include "player/debugstamp.h"
#include "player/framedecimator.h"
#include "player/liveframeclock.h"
#include "player/mdkplayer.h"
#include "player/playback/playbacklog.h"
#include "player/playback/playbacktypes.h"
#include "player/playersource.h"
#include "player/playertexts.h"
#include "player/playertypes.h"
#include "player/playerviewport.h"
#include "player/seekgate.h"
#include "player/storedimage.h"
#include "player/streamframerate.h"

#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

using namespace ovt::test;
using Kind = PlayerSource::Kind;

// Lets the enum travel through the QVariant columns of the data tables.
Q_DECLARE_METATYPE(PlayerSource::Kind)

// The video item's parts and the operations that need no frame; offscreen, without a window.
class TestMdkPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written at 25 frames per second, the rate that frameRateOfFiles reads back.
    QString m_clip;
    QString m_still;

private slots:
    // Qt Test runs this first and skips the test slots if a check in it fails, so they can rely on
    // both files being there.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("clip.mp4"));
        QVERIFY(numbered::writeWithEncoder(m_clip, 160, 120, 25, 10));
        m_still = m_dir.filePath(QStringLiteral("still.png"));
        QVERIFY(numbered::picture(160, 120, 3).save(m_still));
    }

    // The "file:" scheme is decided first, then the last suffix of the file name, whatever its
    // case. The path itself keeps its case.
    void sourcesAreClassified_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("localPath");
        QTest::newRow("video file") << "file:///data/clip.mp4" << Kind::Video << "/data/clip.mp4";
        QTest::newRow("upper-case video suffix") << "file:///data/CLIP.MP4" << Kind::Video << "/data/CLIP.MP4";
        QTest::newRow("mixed-case mov") << "file:///data/clip.MoV" << Kind::Video << "/data/clip.MoV";
        QTest::newRow("upper-case image suffix") << "file:///data/photo.JPG" << Kind::Image << "/data/photo.JPG";
        QTest::newRow("png image") << "file:///data/photo.png" << Kind::Image << "/data/photo.png";
        QTest::newRow("part of a suffix only") << "file:///data/clip.m" << Kind::Unrecognised << "/data/clip.m";
        QTest::newRow("video suffix before the real one") << "file:///data/clip.mp4.txt" << Kind::Unrecognised
                                                          << "/data/clip.mp4.txt";
        // Only the file name counts: the dot in the folder name must not be taken for the start of
        // a suffix.
        QTest::newRow("folder with a video suffix") << "file:///data.mp4/clip" << Kind::Unrecognised << "/data.mp4/clip";
        QTest::newRow("no suffix") << "file:///data/clip" << Kind::Unrecognised << "/data/clip";
        // Although it names a video, a path without the scheme goes to the grabber, and localPath
        // stays empty.
        QTest::newRow("plain path without file:") << "/data/clip.mp4" << Kind::Grabber << "";
        QTest::newRow("empty") << "" << Kind::Grabber << "";
        QTest::newRow("another scheme") << "http://127.0.0.1/clip.mp4" << Kind::Grabber << "";
    }

    void sourcesAreClassified()
    {
        QFETCH(QString, source);
        QFETCH(Kind, kind);
        QFETCH(QString, localPath);
        const PlayerSource classified = PlayerSource::classify(source);
        QCOMPARE(classified.kind, kind);
        QCOMPARE(classified.localPath, localPath);
        // A file of unknown suffix is still a file; only the grabber is not.
        QCOMPARE(classified.isFile(), kind != Kind::Grabber);
    }

    void textsNameTheLayerNumbers()
    {
        using namespace ovt::playback;
        // Each name is followed by a space, the last one too, so a single state can be searched
        // for as "End ".
        QCOMPARE(playertexts::mediaStatus(NoMedia), QStringLiteral("NoMedia "));
        QCOMPARE(playertexts::mediaStatus(Loaded | Prepared), QStringLiteral("Loaded Prepared "));
        QCOMPARE(playertexts::mediaStatus(Unloaded | End), QStringLiteral("Unloaded End "));
        // Several flags come out in a fixed order of their own, not in the order they are written
        // here.
        QCOMPARE(playertexts::mediaStatus(Seeking | Buffered | Loading | Stalled | Buffering),
                 QStringLiteral("Loading Stalled Buffering Buffered Seeking "));
        QCOMPARE(playertexts::mediaStatus(Invalid), QStringLiteral("Invalid "));
        QCOMPARE(playertexts::playerState(0), QStringLiteral("Stopped"));
        QCOMPARE(playertexts::playerState(1), QStringLiteral("Playing"));
        QCOMPARE(playertexts::playerState(2), QStringLiteral("Paused"));
        QCOMPARE(playertexts::playerState(3), QStringLiteral("INVALID STATE CODE"));
        QCOMPARE(playertexts::pixelFormat(0), QStringLiteral("YUV420P"));
        QCOMPARE(playertexts::pixelFormat(11), QStringLiteral("BGRA"));
        QCOMPARE(playertexts::pixelFormat(25), QStringLiteral("BGRAF32"));
        // 25 is the last known format; the numbers just past either end of the table must give a
        // text and not read outside it.
        QCOMPARE(playertexts::pixelFormat(26), QStringLiteral("Unknown"));
        QCOMPARE(playertexts::pixelFormat(-1), QStringLiteral("Unknown"));
    }

    void viewportFitsTheZoomedFrame_data()
    {
        QTest::addColumn<QSize>("item");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("centre");
        // In units of the item's size, with y counted from the bottom. The position is 0.5 minus
        // the centre's fraction times the zoom.
        QTest::addColumn<QRectF>("viewport");
        QTest::newRow("whole frame") << QSize(320, 240) << QSize(640, 480) << 1.0 << QPointF(320, 240)
                                     << QRectF(0, 0, 1, 1);
        QTest::newRow("wider item") << QSize(800, 240) << QSize(640, 480) << 1.0 << QPointF(320, 240)
                                    << QRectF(0, 0, 1, 1);
        QTest::newRow("taller item") << QSize(320, 900) << QSize(640, 480) << 1.0 << QPointF(320, 240)
                                     << QRectF(0, 0, 1, 1);
        // The centre is at 480/640 = 0.75 from the left and 120/480 = 0.25 from the top, thus 0.75
        // from the bottom. Both coordinates become 0.5 - 0.75 * 2 = -1; a y counted from the top
        // would give 0 instead.
        QTest::newRow("twice on the top right quarter") << QSize(320, 240) << QSize(640, 480) << 2.0
                                                        << QPointF(480, 120) << QRectF(-1, -1, 2, 2);
        QTest::newRow("twice on the centre") << QSize(320, 240) << QSize(640, 480) << 2.0 << QPointF(320, 240)
                                             << QRectF(-0.5, -0.5, 2, 2);
        // Frame 640 x 480 extended to 2560 x 480 for an item of 800 x 150; its left edge at the centre.
        QTest::newRow("wider item, left edge at the centre") << QSize(800, 150) << QSize(640, 480) << 1.0
                                                             << QPointF(0, 240) << QRectF(0.125, 0, 1, 1);
        // An item without a size has no aspect ratio to extend the frame to, so no bars are added.
        QTest::newRow("item of no size takes the frame's shape") << QSize(0, 0) << QSize(640, 480) << 1.0
                                                                 << QPointF(320, 240) << QRectF(0, 0, 1, 1);
        // With no frame there is nothing to divide by, and the viewport falls back to the whole
        // item.
        QTest::newRow("no frame yet") << QSize(320, 240) << QSize(0, 0) << 1.0 << QPointF(0, 0) << QRectF(0, 0, 1, 1);
    }

    void viewportFitsTheZoomedFrame()
    {
        QFETCH(QSize, item);
        QFETCH(QSize, frame);
        QFETCH(double, zoom);
        QFETCH(QPointF, centre);
        QFETCH(QRectF, viewport);
        const QRectF result = playerViewport(item, frame, zoom, centre);
        // An absolute tolerance, since several expected coordinates are 0, where a relative one
        // has no scale.
        QVERIFY2(std::abs(result.x() - viewport.x()) < 1e-9 && std::abs(result.y() - viewport.y()) < 1e-9
                     && std::abs(result.width() - viewport.width()) < 1e-9
                     && std::abs(result.height() - viewport.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(result.x()).arg(result.y()).arg(result.width())
                                .arg(result.height())));
    }

    void storedImageIsTheCentreOrTheRegion_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("kept");
        QTest::addColumn<bool>("nearRoi");
        // Relative to the kept centre, not to the picture: (0, 0) is the centre's top left corner.
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<QRect>("expected"); // in the picture's pixels
        // The offset is half of what is cut: (1000 - 800) / 2 = 100 and (800 - 600) / 2 = 100.
        // QRect's second point is inclusive, hence 899 and 699.
        QTest::newRow("centre") << QSize(1000, 800) << QSize(800, 600) << false << QRect()
                                << QRect(QPoint(100, 100), QPoint(899, 699));
        // The margin is a tenth of each side, here 20 and 10. From left to right: 100 + 100 - 20 =
        // 180 up to 100 + 100 + 200 + 20 - 1 = 419.
        QTest::newRow("region with its margin") << QSize(1000, 800) << QSize(800, 600) << true
                                                << QRect(100, 100, 200, 100)
                                                << QRect(QPoint(180, 190), QPoint(419, 309));
        // With its margin of 10 the region would start at 90, outside the kept centre, so left and
        // top are cut to 100 while right and bottom keep their margin.
        QTest::newRow("region at the corner, cut to the centre")
            << QSize(1000, 800) << QSize(800, 600) << true << QRect(0, 0, 100, 100)
            << QRect(QPoint(100, 100), QPoint(209, 209));
        QTest::newRow("region at the far corner") << QSize(1000, 800) << QSize(800, 600) << true
                                                  << QRect(700, 500, 100, 100)
                                                  << QRect(QPoint(790, 590), QPoint(899, 699));
    }

    void storedImageIsTheCentreOrTheRegion()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, kept);
        QFETCH(bool, nearRoi);
        QFETCH(QRect, roi);
        QFETCH(QRect, expected);
        // Every pixel carries its own position.
        QImage image(picture, QImage::Format_RGB32);
        // Red and green hold the low bytes of x and y, blue the bits above them. Pixel (899, 699)
        // becomes (131, 187, 0x32), so a crop shifted by 256 would be noticed as well.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
        }
        const QImage stored = cropStoredImage(image, kept.width(), kept.height(), nearRoi, roi.x(), roi.y(),
                                              roi.width(), roi.height());
        // The size is compared first, so that a wrong rectangle fails with its numbers before the
        // pixels are looked at.
        QCOMPARE(stored.size(), expected.size());
        QCOMPARE(stored, image.copy(expected));

        // The item keeps the same.
        MdkPlayer player;
        QVERIFY(player.storeImageMdk(QVariant(image), kept.width(), kept.height(), nearRoi, roi.x(), roi.y(),
                                     roi.width(), roi.height()));
        QCOMPARE(player.getStoredImageMdk().value<QImage>(), stored);
    }

    void decimatorLetsOneFrameInThrough()
    {
        // Feeds one decimator value per frame and returns the numbers of the frames let through,
        // counted from 1.
        const auto run = [](FrameDecimator& decimator, const QList<int>& decimators) {
            QList<int> through;
            for (qsizetype i = 0; i < decimators.size(); ++i) {
                if (decimator.admits(decimators[i]))
                    through.append(static_cast<int>(i) + 1);
            }
            return through;
        };
        FrameDecimator threes;
        QCOMPARE(run(threes, QList<int>(10, 3)), (QList<int>{1, 4, 7, 10}));
        FrameDecimator ones;
        QCOMPARE(run(ones, QList<int>(4, 1)), (QList<int>{1, 2, 3, 4}));
        FrameDecimator twos;
        QCOMPARE(run(twos, QList<int>(5, 2)), (QList<int>{1, 3, 5}));
        // Lowered while counting: the frames go on.
        FrameDecimator lowered;
        // Three frames have been held back when 2 takes over at frame 5. That is already more than
        // the one to skip, so frame 5 passes at once, and then every second one. A count tested
        // only for equality with the limit could run past it and hold back the rest.
        QCOMPARE(run(lowered, {5, 5, 5, 5, 2, 2, 2, 2}), (QList<int>{1, 5, 7}));
        FrameDecimator none;
        // Zero and negative values thin out nothing, and must not end up as a divisor.
        QCOMPARE(run(none, {0, 0, -3}), (QList<int>{1, 2, 3}));
    }

    void seekGateOpensWithinReach()
    {
        SeekGate gate;
        // A gate that was never armed lets any position through.
        QVERIFY(gate.admits(7.0));
        gate.arm(2.0);
        QVERIFY(gate.seeking());
        QVERIFY(!gate.admits(1.90));
        // 0.06 s short of the target is still too far, while 0.04 s below is near enough.
        QVERIFY(!gate.admits(1.94));
        QVERIFY(gate.admits(1.96));
        // admits() changes the gate: the first position within reach also ends the seek, so the
        // order of these checks matters.
        QVERIFY(!gate.seeking());
        // Far from the old target of 2.0, but the gate has opened and stays open until it is armed
        // again.
        QVERIFY(gate.admits(0.5));
        gate.arm(0.5);
        // After a seek backwards, a position left over from before lies beyond the target. Testing
        // only for "target reached" would let it through.
        QVERIFY(!gate.admits(2.0));
        QCOMPARE(gate.target(), 0.5);
        // The reach extends to both sides; this one is 0.04 s past the target.
        QVERIFY(gate.admits(0.54));
    }

    void liveClockSettlesThenRuns()
    {
        LiveFrameClock clock;
        QCOMPARE(clock.countdown(), 0);
        clock.restart();
        QCOMPARE(clock.countdown(), 5);
        // Positions of the layer, one frame every 40 ms from 1000 ms.
        QList<bool> timed;
        QList<bool> handedOn;
        QList<double> times;
        for (int n = 0; n < 8; ++n) {
            const LiveFrameClock::Tick tick = clock.tick(1000 + 40 * n);
            timed.append(tick.timed);
            handedOn.append(tick.handOn);
            // -1 stands in for a tick without a time, so that a stray time of 0 would not look
            // like a start.
            times.append(tick.timed ? tick.timeMs : -1);
        }
        QCOMPARE(timed, (QList<bool>{false, false, false, false, false, true, true, true}));
        QCOMPARE(handedOn, timed);
        // The first five ticks, 1000 to 1160 ms, are dropped. The sixth, at 1200, becomes time 0
        // and the following ones count from it.
        QCOMPARE(times.mid(5), (QList<double>{0, 40, 80}));
        QCOMPARE(clock.startMs(), 1200.0);
        // Once running, the countdown is -1, which tells this state from the 0 of a clock that was
        // never restarted.
        QCOMPARE(clock.countdown(), -1);
        // A start again: five more settle, the clock starts anew.
        clock.restart();
        for (int n = 0; n < 5; ++n)
            QVERIFY(!clock.tick(3000 + 40 * n).handOn);
        // Measured from 3200, not from the earlier start: a start that was kept would give 2000
        // here.
        const LiveFrameClock::Tick restarted = clock.tick(3200);
        QVERIFY(restarted.handOn);
        QCOMPARE(restarted.timeMs, 0.0);
    }

    void debugStampIsCutToTheFrame()
    {
        // cv::Mat takes rows first: 30 high and 35 wide, too small for the whole mark.
        cv::Mat small(30, 35, CV_8UC4, cv::Scalar(1, 2, 3, 4));
        stampDebugMarks(small, 12.5, 25);
        QCOMPARE(small.at<cv::Vec4b>(20, 20), cv::Vec4b(0, 255, 0, 255));
        // The last pixel of the frame is marked, so the mark is cut at the edge and not left out.
        // Row 19, just above it, keeps its fill.
        QCOMPARE(small.at<cv::Vec4b>(29, 34), cv::Vec4b(0, 255, 0, 255));
        QCOMPARE(small.at<cv::Vec4b>(19, 34), cv::Vec4b(1, 2, 3, 4));
        // Another layout is left alone.
        cv::Mat grey(60, 60, CV_8UC1, cv::Scalar(9));
        stampDebugMarks(grey, 0, 0);
        // Counts the pixels that no longer hold the fill value.
        QCOMPARE(cv::countNonZero(grey != 9), 0);
    }

    void frameRateOfFiles()
    {
        double fps = -1;
        QVERIFY(streamFrameRate(m_clip, &fps));
        QCOMPARE(fps, 25.0);
        MessageCatcher log;
        // Set back because the successful call wrote 25; the value that remains shows that a
        // failure leaves the output alone.
        fps = -1;
        QVERIFY(!streamFrameRate(m_dir.filePath(QStringLiteral("missing.mp4")), &fps));
        QCOMPARE(fps, -1.0);
        QVERIFY(log.contains(QStringLiteral("Cannot open input file")));
        // Names are files and nothing else: no protocol.
        QVERIFY(!streamFrameRate(QStringLiteral("concat:") + m_clip + QLatin1Char('|') + m_clip, &fps));
        // Both parts of the joined name exist, so a reader that honoured "concat:" could have
        // opened them and written a rate.
        QCOMPARE(fps, -1.0);
    }

    void frameMatricesOnlyOverFourBytePixels()
    {
        using namespace ovt::playback;
        VideoFrame bgra(64, 48, PixelFormat::BGRA);
        bool ok = false;
        const cv::Mat matrix = MdkPlayer::frameToCvMat(&bgra, 0, 0, false, ok, QRectF());
        QVERIFY(ok);
        QCOMPARE(matrix.cols, 64);
        QCOMPARE(matrix.rows, 48);
        QCOMPARE(matrix.type(), CV_8UC4);
        // The matrix has to step by the frame's own line length, which may exceed 64 * 4 bytes
        // when lines are padded.
        QCOMPARE(static_cast<int>(matrix.step[0]), bgra.bytesPerLine(0));
        VideoFrame yuv(64, 48, PixelFormat::YUV420P);
        // Planar YUV has no four-byte pixels to lay a matrix over. The flag is still true from the
        // call above, so the next check shows that a refusal writes it too.
        QVERIFY(MdkPlayer::frameToCvMat(&yuv, 0, 0, false, ok, QRectF()).empty());
        QVERIFY(!ok);
        QCOMPARE(MdkPlayer::frameFormat(yuv), QStringLiteral("YUV420P"));
        QCOMPARE(MdkPlayer::frameFormat(bgra), QStringLiteral("BGRA"));
    }

    void propertiesAsTheViewsWriteThem()
    {
        MdkPlayer player;
        // The trailing underscore keeps the name clear of Qt's signals macro.
        SignalCounts signals_(&player);
        QCOMPARE(player.mediaStatus(), QStringLiteral("NoMedia "));
        QCOMPARE(player.playerState(), QStringLiteral("Stopped"));
        QCOMPARE(player.frameSize(), QSize(0, 0));

        // Steps of up to 0.005 s are ignored in both directions, whereas the 0.006 below is taken.
        player.set_startFrameTime(0.004);
        player.set_stopFrameTime(-0.005);
        // Gives signals that may be queued a chance to arrive, so that one sent by the ignored
        // writes would spoil the counts below.
        QCoreApplication::processEvents();
        QCOMPARE(player.startFrameTime(), 0.0);
        QCOMPARE(player.stopFrameTime(), 0.0);
        player.set_startFrameTime(0.006);
        player.set_stopFrameTime(3.0);
        QTRY_COMPARE(signals_.count("startFrameTimeChanged"), 1);
        QTRY_COMPARE(signals_.count("stopFrameTimeChanged"), 1);
        // The threshold only decides whether a value is taken; the value is stored as given, not
        // rounded.
        QCOMPARE(player.startFrameTime(), 0.006);

        // Writing the current rate back is no change, so only the 2.0 adds to the count.
        player.setPlaybackRate(player.playbackRate());
        player.setPlaybackRate(2.0);
        QTRY_COMPARE(signals_.count("playbackRateChanged"), 1);
        QCOMPARE(player.playbackRate(), 2.0);

        player.setBrightness(0.3);
        player.setContrast(-0.2);
        // The value passes through a float, and 0.3f widened to double is not equal to 0.3.
        QCOMPARE(player.brightness(), static_cast<double>(0.3f));
        QCOMPARE(player.contrast(), static_cast<double>(-0.2f));
        player.resetMdk(true);
        QCOMPARE(player.brightness(), 0.0);
        QCOMPARE(player.contrast(), 0.0);

        // Null keeps what there is; an object of another kind leaves none.
        RecordingPlugin plugin;
        // Declared after the player, these objects are destroyed before it, so the player has to
        // cope with losing them while it still lives.
        MdkEncoder recorder;
        LavfiDevice device(QStringLiteral("testsrc"));
        player.setPlugin(&plugin);
        player.setMdkEncoder(&recorder);
        player.setDevice(&device);
        player.setPlugin(nullptr);
        player.setMdkEncoder(nullptr);
        player.setDevice(nullptr);
        QCOMPARE(player.plugin(), &plugin);
        QCOMPARE(player.mdkEncoder(), &recorder);
        QCOMPARE(player.device(), &device);
        // The null written afterwards was ignored and must not have signalled either.
        QTRY_COMPARE(signals_.count("deviceChanged"), 1);
        QObject other;
        player.setPlugin(&other);
        player.setMdkEncoder(&other);
        QCOMPARE(player.plugin(), nullptr);
        QCOMPARE(player.mdkEncoder(), nullptr);

        // Before any frame: a null picture in the variant.
        const QVariant last = player.getLastImageMdk(false);
        QCOMPARE(last.metaType(), QMetaType::fromType<QImage>());
        QVERIFY(last.value<QImage>().isNull());
        QVERIFY(player.getLastImageMdk(true).value<QImage>().isNull());
    }

    void objectsThatGoAreDropped()
    {
        MdkPlayer player;
        auto plugin = std::make_unique<RecordingPlugin>();
        auto recorder = std::make_unique<MdkEncoder>();
        player.setPlugin(plugin.get());
        player.setMdkEncoder(recorder.get());
        // Deleted without a word to the player, whose getters must then give null and not a
        // dangling pointer.
        plugin.reset();
        recorder.reset();
        QCOMPARE(player.plugin(), nullptr);
        QCOMPARE(player.mdkEncoder(), nullptr);
    }

    // A source without "file:" is the grabber: without a device nothing is loaded.
    void grabberWithoutDeviceLoadsNothing()
    {
        MessageCatcher log;
        MdkPlayer player;
        SignalCounts signals_(&player);
        // A plain path, so it is classified as the grabber even though the clip exists.
        player.setSource(m_clip);
        player.loadSourceMdk();
        QVERIFY(log.contains(QStringLiteral("MdkPlayer: device is not set")));
        // Without this a queued signal could still be on its way, and the count of 0 would prove
        // nothing.
        QCoreApplication::processEvents();
        QCOMPARE(signals_.count("isLiveSourceChanged"), 0);
        QCOMPARE(player.mediaStatus(), QStringLiteral("NoMedia "));
        // The flag tells what was loaded, not how the source was classified, so it stays false
        // here.
        QVERIFY(!player.isLiveSource());
        QVERIFY(!player.isVideoSource());
        QVERIFY(player.isStoppedMdk());
    }

    // Videos continue at their end, still images do not; the flags are announced at every load.
    void sourcesContinueAtTheirEndByKind()
    {
        MdkPlayer player;
        SignalCounts signals_(&player);
        player.setSource(QUrl::fromLocalFile(m_clip).toString());
        player.loadSourceMdk();
        QVERIFY(player.isVideoSource());
        QVERIFY(!player.isImageSource());
        QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus().contains(QLatin1String("End ")), 30000);
        // Reaching the end does not stop a video: it still counts as playing until stopMdk is
        // called.
        QVERIFY(player.isPlayingMdk());
        player.stopMdk();
        QVERIFY(player.isStoppedMdk());

        player.setSource(QUrl::fromLocalFile(m_still).toString());
        player.loadSourceMdk();
        QVERIFY(player.isImageSource());
        QVERIFY(!player.isVideoSource());
        QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus().contains(QLatin1String("End ")), 30000);
        // The stop may come later than the end status, hence another wait and not a plain check.
        QTRY_VERIFY(player.isStoppedMdk());
        QTRY_COMPARE(signals_.count("isVideoSourceChanged"), 2);
        QCOMPARE(signals_.count("isImageSourceChanged"), 2);
        // The source was never live and the flag stays false, yet it is announced once for each of
        // the two loads.
        QCOMPARE(signals_.count("isLiveSourceChanged"), 2);
        // A lower bound, since the number of steps in between is not fixed.
        QTRY_VERIFY(signals_.count("playerStateChanged") >= 3);
        QTRY_VERIFY(signals_.count("mediaStatusChanged") >= 3);
    }

    // The grabber's options go into its URL escaped: a value cannot add an option.
    void grabberOptionsCannotAddOptions()
    {
        // The handler may be called from the playback layer's threads while this one reads the
        // lines.
        QMutex mutex;
        QStringList lines;
        ovt::playback::setLogHandler([&](int, const char* text) {
            QMutexLocker lock(&mutex);
            lines.append(QString::fromUtf8(text ? text : ""));
        });
        const auto logged = [&](const QString& text) {
            QMutexLocker lock(&mutex);
            return !lines.filter(text).isEmpty();
        };
        // Lasts 0.2 s, so the grabber comes to its end by itself and the wait for the stop below
        // can finish.
        LavfiDevice device(QStringLiteral("testsrc=size=64x48:rate=25:duration=0.2"), 25, 1);
        // Left unescaped, the "&" would split this into pixel_format=yuv420p and a second option,
        // injected=1.
        device.setPixelFormat(QStringLiteral("yuv420p&injected=1"));
        {
            // The inner block destroys the player while the handler and the objects it refers to
            // are still in place, so messages from its shutdown can be received.
            MdkPlayer player;
            player.setDevice(&device);
            player.loadSourceMdk();
            QVERIFY(player.isLiveSource());
            // lavfi names each option it does not use, and so the log reveals how the URL was
            // taken apart.
            QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("not used by lavfi")), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(player.isStoppedMdk(), 30000);
        }
        ovt::playback::setLogHandler({});
        QVERIFY(logged(QStringLiteral("option pixel_format=yuv420p&injected=1 not used by lavfi")));
        QVERIFY(logged(QStringLiteral("option framerate=25 not used by lavfi")));
        // This means something only after the two checks above have shown that the options were
        // logged. The full pixel_format line also contains "injected=1", but not directly after
        // "option ".
        QVERIFY(!logged(QStringLiteral("option injected=1")));
    }

    void registeredForQml()
    {
        // Has to come before the component is compiled, or the import would not find the type.
        playertypes::registerTypes(nullptr);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Nuvrel 1.0\nMdkPlayer { startFrameTime: 1.5; zoomFactor: 2 }", QUrl());
        // create() hands the object to the caller. Declared after the engine, it is also destroyed
        // before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto* player = qobject_cast<MdkPlayer*>(object.get());
        QVERIFY(player);
        QCOMPARE(player->startFrameTime(), 1.5);
        QCOMPARE(player->zoomFactor(), 2.0);
        // Read by name through the meta-object, the way a QML binding gets it.
        QCOMPARE(object->property("playerState").toString(), QStringLiteral("Stopped"));
    }
};

OVT_TEST_MAIN(TestMdkPlayer)
#include "tst_mdkplayer.moc"
