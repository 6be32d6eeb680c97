/*
 * Checks Encoder by what ends up in its files: tests feed it synthetic frames, close the recording
 * and read the result back through the probe functions. Live frames carry a time in milliseconds
 * that decides their frame index, whereas DICOM frames are numbered as they arrive. The failure
 * tests count encoderError signals and search the caught messages instead.
 */
#include "ovt_testmain.h"

#include "mediafixtures.h"
#include "mediaprobe.h"

#include "media/encoder.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using media_fixture::bgraFrame;
using media_fixture::dicomImage;

// Qt Test calls init before each test function and data row, and a slot ending in _data fills the
// table for its namesake. Since init replaces m_dir, tests can reuse a file name without meeting
// the output of another.
class TestEncoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void frameRateAndGop_data();
    void frameRateAndGop();
    void constantQuantizerReachesTheCodec();
    void bitRateReachesTheCodec();
    void liveOpensAtFirstFrameSize();
    void liveTimestampsFollowTheClock_data();
    void liveTimestampsFollowTheClock();
    void liveFrameOfAnotherSizeIsRecordedAtTheFirstSize();
    void dicomFramesAreNumbered();
    void stopWithoutFrame();
    void startWhileOpen();
    void openingRefused_data();
    void openingRefused();
    void openingFailsEachAttempt();
    void unwritableFile();
    void bytesTheFileDoesNotTakeAreSignalled();
    void destructionFinishesTheFile();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestEncoder::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder and
    // the videos in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The frame counts run just past five seconds, so that a second key frame must appear: 130 frames
// at 25 fps pass index 5 * 25 = 125, and 155 frames at 30 fps pass index 150.
void TestEncoder::frameRateAndGop_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("keyFrames");
    QTest::newRow("25 fps, GOP 125") << 25.0 << 130 << QList<int>{0, 125};
    QTest::newRow("30 fps, GOP 150") << 30.0 << 155 << QList<int>{0, 150};
}

// The time base reaches the stream and the GOP of five seconds reaches the codec.
void TestEncoder::frameRateAndGop()
{
    QFETCH(double, fps);
    QFETCH(int, frames);
    QFETCH(QList<int>, keyFrames);
    Encoder encoder;
    // This encoder only shows that the rate reads back; writeVideo creates its own Encoder for the
    // file.
    encoder.setFrameRate(fps);
    QCOMPARE(encoder.frameRate(), fps);
    const QString file = path(QStringLiteral("gop.mp4"));
    QVERIFY(media_fixture::writeVideo(file, 64, 48, fps, frames));
    const VideoFacts facts = readVideo(file);
    QVERIFY(facts.valid);
    QCOMPARE(facts.frames, frames);
    QCOMPARE(facts.realFrameRate, fps);
    QCOMPARE(encoderSetting(facts.encoderSettings, "keyint"), QByteArray::number(5 * fps));
    QList<int> seen;
    for (int i = 0; i < facts.keyFrames.size(); ++i) {
        if (facts.keyFrames.at(i))
            seen.append(i);
    }
    QCOMPARE(seen, keyFrames);
}

// No bit rate is set here, unlike in the next test, and the codec then has to report a constant
// quantizer. An unreadable file fails as well, because its empty settings match neither value.
void TestEncoder::constantQuantizerReachesTheCodec()
{
    const QString file = path(QStringLiteral("cq.mp4"));
    QVERIFY(media_fixture::writeVideo(file, 64, 48, 25, 3));
    const VideoFacts facts = readVideo(file);
    QCOMPARE(encoderSetting(facts.encoderSettings, "rc"), QByteArray("cqp"));
    QCOMPARE(encoderSetting(facts.encoderSettings, "qp"), QByteArray("2"));
}

void TestEncoder::bitRateReachesTheCodec()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.setBitRate(1200000);
    QCOMPARE(encoder.bitRate(), 1200000u);
    encoder.outputFile.setFileName(path(QStringLiteral("abr.mp4")));
    // At 25 fps a frame lasts 40 ms, so frame i gets index i and none is dropped.
    for (int i = 0; i < 100; ++i)
        encoder.processCvFrame(bgraFrame(320, 240, i), i * 40.0);
    encoder.closeOutputFile();
    const VideoFacts facts = readVideo(encoder.outputFile.fileName());
    // x264 writes the rate in kbit/s: 1200000 bit/s appears as 1200.
    QCOMPARE(encoderSetting(facts.encoderSettings, "bitrate"), QByteArray("1200"));
    // x264 takes the mean rate; without a buffer size it leaves the maximum rate aside.
    QCOMPARE(encoderSetting(facts.encoderSettings, "rc"), QByteArray("abr"));
}

void TestEncoder::liveOpensAtFirstFrameSize()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("live.mp4")));
    encoder.startRecording();
    // Starting alone creates no file, as the picture size is known only when the first frame
    // arrives.
    QVERIFY(!QFile::exists(encoder.outputFile.fileName()));
    encoder.processCvFrame(bgraFrame(640, 480, 0), 0);
    QVERIFY(encoder.isOpened());
    encoder.processCvFrame(bgraFrame(640, 480, 1), 40);
    encoder.stopRecording();
    QVERIFY(!encoder.isOpened());
    const VideoFacts facts = readVideo(encoder.outputFile.fileName());
    QCOMPARE(facts.size, QSize(640, 480));
    QCOMPARE(facts.frames, 2);
    QCOMPARE(ffprobeFrameCount(encoder.outputFile.fileName()), 2);
}

// At 25 fps the index is the time divided by 40 ms, rounded: 20 ms is 0.5 and becomes 1, 10 ms is
// 0.25 and becomes 0, 400 ms becomes 10. A frame whose index is not above the last one written is
// dropped, so after the clock falls back from 80 to 40 the next frame kept is the one at 120 ms,
// index 3.
void TestEncoder::liveTimestampsFollowTheClock_data()
{
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QList<qint64>>("indices");
    QTest::newRow("0/40/80 ms") << QList<double>{0, 40, 80} << QList<qint64>{0, 1, 2};
    QTest::newRow("20 ms rounds up") << QList<double>{0, 20, 80} << QList<qint64>{0, 1, 2};
    QTest::newRow("10 ms falls on the frame at 0") << QList<double>{0, 10, 80} << QList<qint64>{0, 2};
    QTest::newRow("clock pulled back") << QList<double>{0, 40, 80, 40, 80, 120} << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("gap in the clock") << QList<double>{0, 40, 400} << QList<qint64>{0, 1, 10};
}

void TestEncoder::liveTimestampsFollowTheClock()
{
    QFETCH(QList<double>, times);
    QFETCH(QList<qint64>, indices);
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("clock.mp4")));
    for (int i = 0; i < times.size(); ++i)
        encoder.processCvFrame(bgraFrame(64, 48, i), times.at(i));
    encoder.stopRecording();
    const VideoFacts facts = readVideo(encoder.outputFile.fileName());
    QCOMPARE(facts.frames, indices.size());
    // Turns stream ticks back into frame indices: with a time base of 1/12800, for instance, a
    // frame lasts 512 ticks and pts 1024 is index 2.
    const qint64 ticksPerFrame = facts.timeBaseDen / 25;
    QList<qint64> seen;
    for (qint64 pts : facts.pts)
        seen.append(pts / ticksPerFrame);
    QCOMPARE(seen, indices);
}

// A frame of another size (a probe's Doppler strip coming or going) is neither read through the scaler
// set up for the first frame nor lost: it is recorded at the recording's size, at its own time.
void TestEncoder::liveFrameOfAnotherSizeIsRecordedAtTheFirstSize()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("sizes.mp4")));
    // The first frame fixes the size at 64x48. Those that follow are smaller, larger, and
    // different in height alone, so that a check of the width only would not be enough.
    encoder.processCvFrame(bgraFrame(64, 48, 0), 0);
    encoder.processCvFrame(bgraFrame(32, 24, 1), 40);
    encoder.processCvFrame(bgraFrame(128, 96, 2), 80);
    encoder.processCvFrame(bgraFrame(64, 96, 3), 120);
    encoder.processCvFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(0)), 160);
    encoder.processCvFrame(bgraFrame(64, 48, 5), 200);
    encoder.stopRecording();
    const VideoFacts facts = readVideo(encoder.outputFile.fileName());
    QCOMPARE(facts.size, QSize(64, 48));
    // The three-channel frame is another layout, which the recorder cannot read: only that one is dropped.
    QCOMPARE(facts.frames, 5);
    const qint64 ticksPerFrame = facts.timeBaseDen / 25;
    QList<qint64> seen;
    for (qint64 pts : facts.pts)
        seen.append(pts / ticksPerFrame);
    // The frame at 160 ms would have been index 4. Its place stays empty, and the frame at 200 ms
    // keeps index 5 instead of moving up.
    QCOMPARE(seen, (QList<qint64>{0, 1, 2, 3, 5}));
}

void TestEncoder::dicomFramesAreNumbered()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("dicom.mp4")));
    QImage first = dicomImage(80, 60, 0);
    encoder.processDicomFrame(first);
    QVERIFY(encoder.isOpened());
    QImage same = dicomImage(80, 60, 1);
    // One pixel more in width must already count as another size.
    QImage other = dicomImage(81, 60, 1);
    QVERIFY(encoder.checkDicomFrameSize(same));
    QVERIFY(!encoder.checkDicomFrameSize(other));
    encoder.processDicomFrame(same);
    // A line of this image holds 80 * 3 = 240 bytes, while four-byte pixels would need 320.
    QImage third = dicomImage(80, 60, 2).convertToFormat(QImage::Format_RGB888); // converted, not over-read
    encoder.processDicomFrame(third);
    encoder.stopRecording();
    const VideoFacts facts = readVideo(encoder.outputFile.fileName());
    QCOMPARE(facts.size, QSize(80, 60));
    const qint64 tick = facts.timeBaseDen / 25;
    // No times are passed for DICOM frames, so the timestamps are the running count in units of
    // one frame.
    QCOMPARE(facts.pts, (QList<qint64>{0, tick, 2 * tick}));
    QCOMPARE(ffprobeFrameCount(encoder.outputFile.fileName()), 3);
}

void TestEncoder::stopWithoutFrame()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("none.mp4")));
    // The catcher has to exist before the calls whose message it should hold.
    ovt::test::MessageCatcher catcher;
    encoder.startRecording();
    encoder.stopRecording();
    QVERIFY(catcher.contains(QStringLiteral("Video is not opened!")));
    QVERIFY(!QFile::exists(encoder.outputFile.fileName()));
}

void TestEncoder::startWhileOpen()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.outputFile.setFileName(path(QStringLiteral("open.mp4")));
    encoder.processCvFrame(bgraFrame(64, 48, 0), 0);
    ovt::test::MessageCatcher catcher;
    // The second start must leave the open recording alone. Had it begun the file anew, the frame
    // written before it would be lost and the final count would be 1 instead of 2.
    encoder.startRecording();
    QVERIFY(catcher.contains(QStringLiteral("Video is already opened!")));
    QVERIFY(encoder.isOpened());
    encoder.processCvFrame(bgraFrame(64, 48, 1), 40);
    encoder.stopRecording();
    QCOMPARE(readVideo(encoder.outputFile.fileName()).frames, 2);
}

// Each row spoils one input and keeps the others good, so a refusal can be traced to that input.
void TestEncoder::openingRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("named");
    QTest::newRow("zero width") << 0 << 48 << true;
    QTest::newRow("negative height") << 64 << -1 << true;
    QTest::newRow("no file name") << 64 << 48 << false;
}

// Refused before any work: no message, no signal.
void TestEncoder::openingRefused()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, named);
    Encoder encoder;
    encoder.setFrameRate(25);
    if (named)
        encoder.outputFile.setFileName(path(QStringLiteral("refused.mp4")));
    QSignalSpy errors(&encoder, &Encoder::encoderError);
    // Called directly and not through a frame, which allows sizes that no real frame could have.
    QVERIFY(!encoder.openOutputFile(width, height));
    QCOMPARE(errors.count(), 0);
    QVERIFY(!encoder.isOpened());
}

// Without a frame rate the codec refuses; every frame tries again and signals once.
void TestEncoder::openingFailsEachAttempt()
{
    Encoder encoder;
    encoder.setFrameRate(0);
    // Zero is kept as given and not replaced by a default, so the failure shows only when a frame
    // tries to open the file.
    QCOMPARE(encoder.frameRate(), 0.0);
    encoder.outputFile.setFileName(path(QStringLiteral("norate.mp4")));
    QSignalSpy errors(&encoder, &Encoder::encoderError);
    ovt::test::MessageCatcher catcher;
    encoder.processCvFrame(bgraFrame(64, 48, 0), 0);
    encoder.processCvFrame(bgraFrame(64, 48, 1), 40);
    QCOMPARE(errors.count(), 2);
    QVERIFY(!encoder.isOpened());
    QVERIFY(media_fixture::anyStartsWith(catcher.messages(), QStringLiteral("Cannot open video codec:")));
}

void TestEncoder::unwritableFile()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    // The temporary folder exists but "missing/folder" inside it does not, so the file cannot be
    // created although size and rate are good.
    encoder.outputFile.setFileName(path(QStringLiteral("missing/folder/out.mp4")));
    QSignalSpy errors(&encoder, &Encoder::encoderError);
    ovt::test::MessageCatcher catcher;
    encoder.processCvFrame(bgraFrame(64, 48, 0), 0);
    QCOMPARE(errors.count(), 1);
    QVERIFY(media_fixture::anyStartsWith(catcher.messages(), QStringLiteral("avio_open() failed on file ")));
    QVERIFY(!encoder.isOpened());
}

// A live recording whose file stops growing (a full disk) signals encoderError; a frame the muxer
// refuses for its time (the same frame index twice) is dropped alone, without the signal.
void TestEncoder::bytesTheFileDoesNotTakeAreSignalled()
{
    Encoder encoder;
    encoder.setFrameRate(25);
    encoder.setBitRate(1200000);
    encoder.outputFile.setFileName(path(QStringLiteral("full.mp4")));
    QSignalSpy errors(&encoder, &Encoder::encoderError);
    // Noise does not compress: the muxer's buffer reaches the file within a few frames.
    cv::RNG rng(3);
    // The generator is captured by reference so that its state moves on and each frame gets new
    // noise; the fixed seed repeats the same sequence in every run. The upper bound 256 is
    // exclusive, which gives bytes from 0 to 255.
    const auto noise = [&rng]() {
        cv::Mat frame(240, 320, CV_8UC4);
        rng.fill(frame, cv::RNG::UNIFORM, 0, 256);
        return frame;
    };
    encoder.processCvFrame(noise(), 0);
    // 10 ms rounds to index 0, already taken by the frame before; the recording must stay open
    // without a signal.
    encoder.processCvFrame(noise(), 10);
    QCOMPARE(errors.count(), 0);
    QVERIFY(encoder.isOpened());
    {
        // The limit object lives only in this block, so it is destroyed before stopRecording is
        // called.
        ovt::test::FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.active());
        // Sixty frames last 2.4 s, which at 1200000 bit/s is about 360000 bytes, far above the
        // limit of 65536. The loop ends at the first signal; a count of 0 afterwards means that
        // the failed write went unreported.
        for (int i = 1; i <= 60 && errors.isEmpty(); ++i)
            encoder.processCvFrame(noise(), 40.0 * i);
    }
    QCOMPARE(errors.count(), 1);
    encoder.stopRecording();
    QVERIFY(!encoder.isOpened());
}

// The inner block ends the encoder's life with neither stopRecording nor closeOutputFile. An MP4
// file gets its index when it is finished, so if the destructor left that out, ffprobe could not
// read the file and the count would be -1.
void TestEncoder::destructionFinishesTheFile()
{
    const QString file = path(QStringLiteral("dropped.mp4"));
    {
        Encoder encoder;
        encoder.setFrameRate(25);
        encoder.outputFile.setFileName(file);
        encoder.processCvFrame(bgraFrame(64, 48, 0), 0);
        encoder.processCvFrame(bgraFrame(64, 48, 1), 40);
    }
    QCOMPARE(ffprobeFrameCount(file), 2);
}

OVT_TEST_MAIN(TestEncoder)
#include "tst_encoder.moc"
