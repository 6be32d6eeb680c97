/*
 * Generates short videos in a temporary folder, runs Encoder::convertVideo on them and reads the
 * result back to compare frame counts, time stamps, picture size and codec settings with what the
 * inputs imply. init() gives each test, and each data row, a fresh folder, so fixed names such as
 * in.mp4 never meet a file from an earlier run. Results are read through readVideo and, where the
 * count or length has to be confirmed independently, through ffprobe as well. Failing conversions
 * are checked by return value, by log messages caught in a MessageCatcher and by the state of the
 * output file.
 */
#include "ovt_testmain.h"

#include "mediafixtures.h"
#include "mediaprobe.h"

#include "media/encoder.h"
#include "media/ffmpeg/ovt_ffmpeg.h"
#include "services/atomicflag.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using media_fixture::writeVideo;

class TestTranscoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frameRates_data();
    void frameRates();
    void outputSize_data();
    void outputSize();
    void cropOutsideThePicture();
    void joinedInputsContinue();
    void everySourceFrameArrives_data();
    void everySourceFrameArrives();
    void codesOnEveryCore();
    void differentSizes();
    void emptyList();
    void missingInput();
    void abortDuringSecondInput();
    void progressInWholePercent();
    void frameTotalFromDurationTag();

private:
    // Only valid after init() has run, because m_dir is empty until then.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so that init() can replace it; assigning a new folder destroys the old
    // QTemporaryDir, which removes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTranscoder::init()
{
    // Qt Test calls init() before every test function and again for every data row, so no row sees
    // another row's output.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTranscoder::frameRates_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("frames");
    // outputFrames is not simply frames times the rate ratio, since the ends count too: 60 frames
    // thinned by 2 give 31, and 15 frames doubled give 29, the last one being written once (2 * 15
    // - 1).
    QTest::addColumn<int>("outputFrames");
    QTest::addColumn<double>("outputRate");
    // Faster inputs are thinned to every k-th frame on average, slower ones repeated k times.
    QTest::newRow("60 -> 30") << 60.0 << 60 << 31 << 30.0;
    QTest::newRow("120 -> 30") << 120.0 << 120 << 31 << 30.0;
    // 100 fps is thinned by 3 rather than to a round 30 fps, so the expected rate is written as a
    // fraction; a rounded 33.3 would not give the exact tick spacing compared below.
    QTest::newRow("100 -> 33.3") << 100.0 << 100 << 35 << 100.0 / 3;
    QTest::newRow("25 stays") << 25.0 << 25 << 25 << 25.0;
    QTest::newRow("15 -> 30") << 15.0 << 15 << 29 << 30.0;
    QTest::newRow("10 -> 20") << 10.0 << 10 << 19 << 20.0;
}

void TestTranscoder::frameRates()
{
    QFETCH(double, fps);
    QFETCH(int, frames);
    QFETCH(int, outputFrames);
    QFETCH(double, outputRate);
    const QString input = path(QStringLiteral("in.mp4"));
    const QString output = path(QStringLiteral("out.mp4"));
    QVERIFY(writeVideo(input, 64, 48, fps, frames));
    Encoder encoder;
    bool abort = false;
    QVERIFY(encoder.convertVideo({input}, output, &abort));
    QCOMPARE(encoder.frameRate(), fps); // the time base is the input's frame period
    const VideoFacts facts = readVideo(output);
    // The count is taken twice, once by the test's own reader and once by ffprobe, so that a
    // mistake in one reader cannot hide a wrong file.
    QCOMPARE(facts.frames, outputFrames);
    QCOMPARE(ffprobeFrameCount(output), outputFrames);
    // Ticks between two output frames: one second holds timeBaseDen / timeBaseNum ticks, divided
    // by the rate. With a time base of 1/15360 and 30 fps that is 512.
    const double spacing = facts.timeBaseDen / outputRate / facts.timeBaseNum;
    // Every gap is compared, not just the average, so one dropped or doubled time stamp fails the
    // row even when the total is right.
    for (int i = 1; i < facts.pts.size(); ++i)
        QCOMPARE(double(facts.pts.at(i) - facts.pts.at(i - 1)), spacing);
}

void TestTranscoder::outputSize_data()
{
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("output");
    // A null crop means the whole picture. The width is brought down to 1600 and the height
    // follows in proportion: 1080 * 1600 / 1920 = 900.
    QTest::newRow("1920x1080 limited to 1600") << QSize(1920, 1080) << QRect() << QSize(1600, 900);
    // An odd crop loses its last column and row, so 101x75 becomes 100x74. The crop lies inside
    // 320x240 (64 + 101 = 165, 6 + 75 = 81) and is not scaled.
    QTest::newRow("101x75 crop -> 100x74") << QSize(320, 240) << QRect(64, 6, 101, 75) << QSize(100, 74);
}

void TestTranscoder::outputSize()
{
    QFETCH(QSize, input);
    QFETCH(QRect, crop);
    QFETCH(QSize, output);
    const QString source = path(QStringLiteral("in.mp4"));
    const QString target = path(QStringLiteral("out.mp4"));
    QVERIFY(writeVideo(source, input.width(), input.height(), 25, 3));
    Encoder encoder;
    encoder.cropRect = crop;
    bool abort = false;
    QVERIFY(encoder.convertVideo({source}, target, &abort));
    const VideoFacts facts = readVideo(target);
    QCOMPARE(facts.size, output);
    // Neither cropping nor scaling may cost a frame: three go in and three come out.
    QCOMPARE(facts.frames, 3);
}

// The scaler would read outside the decoded picture.
void TestTranscoder::cropOutsideThePicture()
{
    const QString input = path(QStringLiteral("small.mp4"));
    QVERIFY(writeVideo(input, 64, 48, 25, 3));
    Encoder encoder;
    // Only the right edge is outside: 40 + 60 = 100 exceeds the width of 64, while the height of
    // 40 fits into 48. One side too far is enough to refuse the conversion.
    encoder.cropRect = QRect(40, 0, 60, 40);
    bool abort = false;
    QVERIFY(!encoder.convertVideo({input}, path(QStringLiteral("out.mp4")), &abort));
    // A refused conversion must not leave the encoder open.
    QVERIFY(!encoder.isOpened());
}

// The second input's first frame follows the first input's last frame by one frame period, as the
// frames within an input do.
void TestTranscoder::joinedInputsContinue()
{
    const QString first = path(QStringLiteral("a.mp4"));
    const QString second = path(QStringLiteral("b.mp4"));
    const QString output = path(QStringLiteral("joined.mp4"));
    QVERIFY(writeVideo(first, 64, 48, 25, 100));
    QVERIFY(writeVideo(second, 64, 48, 25, 100));
    Encoder encoder;
    bool abort = false;
    QVERIFY(encoder.convertVideo({first, second}, output, &abort));
    const VideoFacts facts = readVideo(output);
    // 100 + 100: the join neither drops nor repeats a frame at the seam.
    QCOMPARE(facts.frames, 200);
    QCOMPARE(ffprobeFrameCount(output), 200);
    const qint64 period = facts.timeBaseDen / 25;
    // The gap at i = 100 is the seam between the two inputs; it must equal all the others.
    for (int i = 1; i < facts.pts.size(); ++i)
        QCOMPARE(facts.pts.at(i) - facts.pts.at(i - 1), period);
}

// Every frame of a camera's video reaches the converted file, also those its decoder still holds when
// the input ends: as many frames as the sources and as long, for one video and for several joined,
// each frame one period after the one before.
void TestTranscoder::everySourceFrameArrives_data()
{
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("1 frame") << QList<int>{1};
    QTest::newRow("2 frames") << QList<int>{2};
    QTest::newRow("37 frames") << QList<int>{37};
    QTest::newRow("250 frames") << QList<int>{250};
    QTest::newRow("37 and 250 joined") << QList<int>{37, 250};
    // The single-frame video in the middle has no second frame to take a spacing from, yet the
    // third input must still start one period after it.
    QTest::newRow("5, 1 and 12 joined") << QList<int>{5, 1, 12};
}

void TestTranscoder::everySourceFrameArrives()
{
    QFETCH(QList<int>, lengths);
    QStringList inputs;
    int total = 0;
    for (int frames : std::as_const(lengths)) {
        // The list's size before the append numbers the files: camera0.mp4, camera1.mp4 and so on.
        inputs << path(QStringLiteral("camera%1.mp4").arg(inputs.size()));
        QVERIFY(media_fixture::writeCameraVideo(inputs.last(), 160, 120, frames));
        // Checks the fixture itself first, so that a short source is not mistaken for frames lost
        // in the conversion.
        QCOMPARE(ffprobeFrameCount(inputs.last()), frames);
        total += frames;
    }
    const QString output = path(QStringLiteral("out.mp4"));
    Encoder encoder;
    bool abort = false;
    QVERIFY(encoder.convertVideo(inputs, output, &abort));
    QCOMPARE(ffprobeFrameCount(output), total);
    // At 25 fps a frame lasts 40 ms, so 37 and 250 joined must last 287 * 40 = 11480 ms. This also
    // covers the last frame's own duration, which the time stamps alone don't show.
    QCOMPARE(qRound(ffprobeDuration(output) * 1000), total * 40);
    const VideoFacts facts = readVideo(output);
    QCOMPARE(facts.frames, total);
    const qint64 period = facts.timeBaseDen / 25 / facts.timeBaseNum;
    for (int i = 1; i < facts.pts.size(); ++i)
        QCOMPARE(facts.pts.at(i) - facts.pts.at(i - 1), period);
}

// A file conversion takes the codec's frame threads on every core; the live recorder keeps to one.
void TestTranscoder::codesOnEveryCore()
{
    // With one core a thread count of 1 would be right for the conversion as well, and the
    // comparison below would prove nothing.
    if (QThread::idealThreadCount() < 2)
        QSKIP("one core");
    const QString input = path(QStringLiteral("camera.mp4"));
    const QString output = path(QStringLiteral("out.mp4"));
    QVERIFY(media_fixture::writeCameraVideo(input, 640, 480, 10));
    Encoder encoder;
    bool abort = false;
    QVERIFY(encoder.convertVideo({input}, output, &abort));
    // The settings are read from the finished file, so they are what the codec really used and not
    // what was asked of it.
    QVERIFY(encoderSetting(readVideo(output).encoderSettings, "threads").toInt() > 1);
    // Zero means that the threads work on whole frames and not on slices of one frame.
    QCOMPARE(encoderSetting(readVideo(output).encoderSettings, "sliced_threads"), QByteArray("0"));
    Encoder recorder;
    recorder.setFrameRate(25);
    // The recorder takes its rate and file name before the first frame arrives.
    recorder.outputFile.setFileName(path(QStringLiteral("live.mp4")));
    for (int i = 0; i < 3; ++i)
        recorder.processCvFrame(media_fixture::bgraFrame(640, 480, i), i * 40.0);
    // Recording has to be stopped before the file is read back.
    recorder.stopRecording();
    QCOMPARE(encoderSetting(readVideo(recorder.outputFile.fileName()).encoderSettings, "threads"), QByteArray("1"));
}

void TestTranscoder::differentSizes()
{
    const QString first = path(QStringLiteral("a.mp4"));
    const QString second = path(QStringLiteral("b.mp4"));
    const QString output = path(QStringLiteral("never.mp4"));
    QVERIFY(writeVideo(first, 64, 48, 25, 3));
    QVERIFY(writeVideo(second, 80, 60, 25, 3));
    Encoder encoder;
    QSignalSpy differentSize(&encoder, &Encoder::encoderVideosDifferentSize);
    // Has to exist before the conversion starts, as it can only hold messages logged during its
    // lifetime.
    ovt::test::MessageCatcher catcher;
    bool abort = false;
    QVERIFY(!encoder.convertVideo({first, second}, output, &abort));
    QCOMPARE(differentSize.count(), 1);
    QVERIFY(catcher.contains(QStringLiteral("Unable to convert videos with different image size")));
    // The sizes are compared before any output is created, so a refusal leaves no file behind.
    QVERIFY(!QFile::exists(output));
}

void TestTranscoder::emptyList()
{
    Encoder encoder;
    bool abort = false;
    // Nothing to convert counts as success, but no output file appears; callers can't take true as
    // proof that one exists.
    QVERIFY(encoder.convertVideo({}, path(QStringLiteral("empty.mp4")), &abort));
    QVERIFY(!QFile::exists(path(QStringLiteral("empty.mp4"))));
}

void TestTranscoder::missingInput()
{
    const QString input = path(QStringLiteral("a.mp4"));
    QVERIFY(writeVideo(input, 64, 48, 25, 3));
    Encoder encoder;
    ovt::test::MessageCatcher catcher;
    bool abort = false;
    // The first input is good, so the failure comes from the second one: one unreadable file fails
    // the whole list.
    QVERIFY(!encoder.convertVideo({input, path(QStringLiteral("none.mp4"))}, path(QStringLiteral("out.mp4")), &abort));
    QVERIFY(media_fixture::anyStartsWith(catcher.messages(), QStringLiteral("Cannot open input file")));
}

void TestTranscoder::abortDuringSecondInput()
{
    QStringList inputs;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        inputs.append(path(QLatin1String(name)));
        QVERIFY(writeVideo(inputs.last(), 64, 48, 25, 30));
    }
    const QString output = path(QStringLiteral("aborted.mp4"));
    Encoder encoder;
    bool abort = false;
    connect(&encoder, &Encoder::encoderProgress, &encoder, [&abort](int progress, int) {
        // Progress runs over all inputs together. Of 3 * 30 = 90 frames, 45 percent is about frame
        // 40, and the second input covers frames 30 to 59.
        if (progress >= 45) // inside the second input
            ovt::storeFlag(&abort, true);
    }, Qt::DirectConnection);
    ovt::test::MessageCatcher catcher;
    QVERIFY(!encoder.convertVideo(inputs, output, &abort));
    QVERIFY(catcher.contains(QStringLiteral("Encoder::convertVideo -> process aborted")));
    QVERIFY(!encoder.isOpened());
    QCOMPARE(ffprobeFrameCount(output), -1); // left unfinished
}

void TestTranscoder::progressInWholePercent()
{
    const QString input = path(QStringLiteral("a.mp4"));
    QVERIFY(writeVideo(input, 64, 48, 25, 250));
    Encoder encoder;
    QSignalSpy progress(&encoder, &Encoder::encoderProgress);
    bool abort = false;
    QVERIFY(encoder.convertVideo({input}, path(QStringLiteral("out.mp4")), &abort));
    QList<int> values;
    for (const QList<QVariant>& args : progress) {
        values.append(args.at(0).toInt());
        QVERIFY(args.at(1).toInt() >= 0);
    }
    // With 250 frames a percent spans 2.5 frames, so many frames emit nothing. The values run from
    // 0 to 99; 100 is not emitted.
    QCOMPARE(values.size(), 100); // once per whole percent, not per frame
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(values.at(i), i);
}

// Matroska has no frame count: ten seconds from its duration tag at 25 fps.
void TestTranscoder::frameTotalFromDurationTag()
{
    const QString input = path(QStringLiteral("tagged.mkv"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc=size=64x48:rate=25"), QStringLiteral("-t"),
                  QStringLiteral("10"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), input});
    // Also false when ffmpeg could not be started, so a missing program fails here and not later
    // at open().
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
    ovt::ff::InputVideo video;
    QVERIFY(video.open(input));
    ovt::test::MessageCatcher catcher;
    // 10 s * 25 fps = 250 frames. The message checked next shows that the number was estimated and
    // not read from the file.
    QCOMPARE(ovt::ff::estimatedFrameCount(video), 250.0);
    QVERIFY(catcher.contains(QStringLiteral("numFrames is not present in input video. It will be estimated.")));
}

OVT_TEST_MAIN(TestTranscoder)
#include "tst_transcoder.moc"
