/*
 * Drives MdkEncoder through whole recordings with generated frames and checks the times it passes
 * on, its signals and the file it leaves. Frames enter through receiveFrame, get a time on the
 * recording's own clock and leave through processFrame. The encoder lives on another thread and a
 * stop is queued to it, so tests wait for the file to be closed before they read it. The order is
 * output file, initializeEncoder, startRecording, frames, stopRecording; a stop cuts the frame
 * connection, so initializeEncoder has to run again before the next recording.
 */
#include "ovt_testmain.h"

#include "mediafixtures.h"
#include "mediaprobe.h"

#include "media/mdkencoder.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using media_fixture::bgraFrame;

namespace {

// A recorder set up as the player's component does it, with the times of the frames it passes on.
struct Recorder
{
    // Does by hand what the QML engine does for a component: properties are set between
    // construction and componentComplete. initializeEncoder then connects the frames to the
    // encoder.
    explicit Recorder(const QString& file, double fps = 25)
    {
        recorder.setFrameRate(fps);
        recorder.setOutputFile(QUrl::fromLocalFile(file));
        recorder.classBegin();
        recorder.componentComplete();
        recorder.initializeEncoder();
        // The direct connection appends the time inside receiveFrame, so `times` is up to date as
        // soon as frame() returns.
        QObject::connect(&recorder, &MdkEncoder::processFrame, &recorder,
                         [this](cv::Mat, double timestamp) { times.append(timestamp); }, Qt::DirectConnection);
    }
    // Timestamps are in milliseconds on the player's clock. The last argument of the image follows
    // the time, 100 at 1000 ms and 104 at 1040 ms, so neighbouring frames differ.
    void frame(double timestamp, double fps = 25)
    {
        cv::Mat image = bgraFrame(64, 48, static_cast<int>(timestamp / 10));
        recorder.receiveFrame(image, fps, timestamp);
    }
    // Also true while no file has been opened yet, so it proves a finished file only after frames
    // were encoded. The cast is there because encoder() is not const.
    bool finished() const { return !const_cast<MdkEncoder&>(recorder).encoder()->isOpened(); }

    MdkEncoder recorder;
    QList<double> times;
};

} // namespace

class TestMdkEncoder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clockStartsAtZero();
    void pauseAndResume();
    void resumeWithoutFrameRate();
    void frameAsWritingStartsMeasuresNoGap_data();
    void frameAsWritingStartsMeasuresNoGap();
    void framesIgnoredUnlessEncoding();
    void skippedFramesLogged_data();
    void skippedFramesLogged();
    void kbitRate();
    void frameRateWrittenAgain();
    void queuedStopFinishesOnEncoderThread();
    void stopWhileIdleButConnected();
    void stopBeforeInitialize();
    void failingOpeningStopsRecording();
    void newRecordingAfterStop();
    void recordingClosedOnceItsFileIsComplete();
    void frameInFlightAtStop();
    void destructionFinishesRecording();
    void pendingStopAtDestruction();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMdkEncoder::init()
{
    // Runs before every test and every data row. Replacing the pointer deletes the previous folder
    // with its files, so equal file names in different tests cannot meet.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestMdkEncoder::clockStartsAtZero()
{
    Recorder r(path(QStringLiteral("clock.mp4")));
    QSignalSpy recording(&r.recorder, &MdkEncoder::recordingChanged);
    r.recorder.startRecording();
    QVERIFY(r.recorder.recording());
    QVERIFY(r.recorder.encoding());
    QCOMPARE(recording.count(), 1);
    r.frame(1000);
    r.frame(1040);
    r.frame(1080);
    // The first frame sets the zero point: 1000 becomes 0, and 1040 becomes 40.
    QCOMPARE(r.times, (QList<double>{0, 40, 80}));
    QCOMPARE(r.recorder.encoderFrameTime(), 80.0);
    r.recorder.stopRecording();
    // The stop is carried out on the encoder's thread. An MP4 file gets its index only when it is
    // closed, so reading it earlier would fail.
    QTRY_VERIFY(r.finished());
    const VideoFacts facts = readVideo(path(QStringLiteral("clock.mp4")));
    // One frame period in units of the stream's time base; a denominator of 12800 would give 512.
    const qint64 tick = facts.timeBaseDen / 25;
    QCOMPARE(facts.pts, (QList<qint64>{0, tick, 2 * tick}));
    QCOMPARE(ffprobeFrameCount(path(QStringLiteral("clock.mp4"))), 3);
}

// After a pause the clock goes on one frame period later, however long the pause lasted.
void TestMdkEncoder::pauseAndResume()
{
    Recorder r(path(QStringLiteral("pause.mp4")));
    r.recorder.startRecording();
    r.frame(1000);
    r.frame(1040);
    r.frame(1080);
    r.recorder.pauseRecording();
    QVERIFY(r.recorder.recording());
    QVERIFY(!r.recorder.encoding());
    r.frame(1120);
    // Frames during the pause are dropped, and their times do not move the clock either.
    r.frame(3000);
    QCOMPARE(r.times.size(), 3);
    r.recorder.startRecording();
    // Resuming itself moves the clock on by one period, 80 + 1000 / 25 = 120, before a frame has
    // come. The frame at 9000 then takes exactly that time.
    QCOMPARE(r.recorder.encoderFrameTime(), 120.0);
    r.frame(9000);
    r.frame(9040);
    QCOMPARE(r.times, (QList<double>{0, 40, 80, 120, 160}));
    r.recorder.stopRecording();
    QTRY_VERIFY(r.finished());
    QCOMPARE(ffprobeFrameCount(path(QStringLiteral("pause.mp4"))), 5);
}

void TestMdkEncoder::resumeWithoutFrameRate()
{
    MdkEncoder recorder;
    recorder.startRecording();
    recorder.pauseRecording();
    QSignalSpy clock(&recorder, &MdkEncoder::encoderFrameTimeChanged);
    // With no frame rate set there is no period to add, so the clock goes on by 100 ms instead.
    recorder.startRecording();
    QCOMPARE(recorder.encoderFrameTime(), 100.0);
    QCOMPARE(clock.count(), 1);
    recorder.startRecording(); // already recording: nothing
    QCOMPARE(recorder.encoderFrameTime(), 100.0);
    QCOMPARE(clock.count(), 1);
}

void TestMdkEncoder::frameAsWritingStartsMeasuresNoGap_data()
{
    QTest::addColumn<bool>("resume");
    QTest::addColumn<QList<double>>("times");
    QTest::newRow("start") << false << QList<double>{0, 40};
    // The frames before the pause end at 40. The first one after it gets 80, although the player's
    // clock has jumped from 1040 to 5000.
    QTest::newRow("resume") << true << QList<double>{0, 40, 80, 120};
}

// The frame thread writes as soon as `encoding` shows: a frame that comes then (here from the signal
// itself) is the first of the stretch, whatever time the frames before the start or pause had.
void TestMdkEncoder::frameAsWritingStartsMeasuresNoGap()
{
    QFETCH(bool, resume);
    QFETCH(QList<double>, times);
    Recorder r(path(QStringLiteral("start.mp4")));
    double next = 1000;
    if (resume) {
        r.recorder.startRecording();
        r.frame(1000);
        r.frame(1040);
        r.recorder.pauseRecording();
        next = 5000;
    }
    bool sent = false;
    // The direct connection runs this inside startRecording, before that call returns, which is
    // the earliest moment a frame can be accepted.
    connect(&r.recorder, &MdkEncoder::encodingChanged, this, [&] {
        // The signal also comes when encoding ends, so the state is checked; `sent` keeps it to a
        // single frame.
        if (!sent && r.recorder.encoding()) {
            sent = true;
            r.frame(next);
        }
    }, Qt::DirectConnection);
    r.recorder.startRecording();
    QVERIFY(sent);
    r.frame(next + 40);
    QCOMPARE(r.times, times);
    r.recorder.stopRecording();
    QTRY_VERIFY(r.finished());
}

void TestMdkEncoder::framesIgnoredUnlessEncoding()
{
    Recorder r(path(QStringLiteral("idle.mp4")));
    r.frame(0);
    QVERIFY(r.times.isEmpty());
    r.recorder.stopRecording(); // cuts the frame connection
    QTRY_VERIFY(r.finished());
    // Recording is switched on again, but without a new initializeEncoder the frames have no way
    // to the encoder.
    r.recorder.startRecording();
    r.frame(40);
    QVERIFY(r.times.isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("idle.mp4"))));
}

void TestMdkEncoder::skippedFramesLogged_data()
{
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("message");
    QTest::newRow("80 ms at 25 fps") << 80.0 << 25.0 << QStringLiteral("Encoder skipped 2 frames");
    QTest::newRow("50 ms at 25 fps") << 50.0 << 25.0 << QString();
    // A gap is reported only above one and a half periods: 1.5 * 40 = 60 ms is not yet over it.
    QTest::newRow("60 ms is the threshold") << 60.0 << 25.0 << QString();
    // The period comes from the rate passed with the frame, not from the recorder's own 25: 80 /
    // 20 = 4.
    QTest::newRow("80 ms, player at 50 fps") << 80.0 << 50.0 << QStringLiteral("Encoder skipped 4 frames");
    // 100 / 40 = 2.5 periods, reported as 3.
    QTest::newRow("100 ms rounds half up") << 100.0 << 25.0 << QStringLiteral("Encoder skipped 3 frames");
}

void TestMdkEncoder::skippedFramesLogged()
{
    QFETCH(double, gap);
    QFETCH(double, fps);
    QFETCH(QString, message);
    Recorder r(path(QStringLiteral("skip.mp4")));
    r.recorder.startRecording();
    r.frame(1000, fps);
    // Created after the first frame, so that only messages caused by the gap are caught.
    ovt::test::MessageCatcher catcher;
    r.frame(1000 + gap, fps);
    // Compares the prefix alone, so a message with any count fails the rows that expect none.
    QCOMPARE(media_fixture::anyStartsWith(catcher.messages(), QStringLiteral("Encoder skipped")), !message.isEmpty());
    if (!message.isEmpty())
        QVERIFY(catcher.contains(message));
    // A gap is logged but not closed up: the frame keeps its real distance from the first one.
    QCOMPARE(r.times.last(), gap);
    r.recorder.stopRecording();
    QTRY_VERIFY(r.finished());
}

void TestMdkEncoder::kbitRate()
{
    MdkEncoder recorder;
    QSignalSpy changed(&recorder, &MdkEncoder::kbitRateChanged);
    recorder.setkBitRate(1200);
    // The recorder takes kbit/s and the encoder bit/s, so 1200 arrives as 1200000.
    QCOMPARE(recorder.encoder()->bitRate(), 1200000u);
    QCOMPARE(recorder.kbitRate(), 1200u);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toUInt(), 1200u);
    recorder.setkBitRate(1200);
    QCOMPARE(changed.count(), 1);
    recorder.setEncoderQuantizer(7);
    QCOMPARE(recorder.encoder()->quantizer(), 7u);
}

void TestMdkEncoder::frameRateWrittenAgain()
{
    MdkEncoder recorder;
    QSignalSpy changed(&recorder, &MdkEncoder::frameRateChanged);
    recorder.setFrameRate(29.97);
    QCOMPARE(recorder.frameRate(), 29.97);
    recorder.encoder()->setFrameRate(30); // the recorder only resets the encoder on a real change
    recorder.setFrameRate(30.000001);
    QCOMPARE(changed.count(), 2);
    // QCOMPARE lets doubles differ by about one part in 10^12, so 30.000001 would fail here. The
    // encoder has kept its own 30, while the recorder did report the change.
    QCOMPARE(recorder.encoder()->frameRate(), 30.0);
}

void TestMdkEncoder::queuedStopFinishesOnEncoderThread()
{
    Recorder r(path(QStringLiteral("queued.mp4")));
    QVERIFY(r.recorder.encoder()->thread() != QThread::currentThread());
    r.recorder.startRecording();
    for (int i = 0; i < 10; ++i)
        r.frame(1000 + 40 * i);
    QVERIFY(!r.finished());
    r.recorder.stopRecording();
    // Both flags drop at once in the calling thread, whether or not the file has been closed yet.
    QVERIFY(!r.recorder.recording());
    QVERIFY(!r.recorder.encoding());
    QTRY_VERIFY(r.finished());
    QCOMPARE(ffprobeFrameCount(path(QStringLiteral("queued.mp4"))), 10);
}

// Once initializeEncoder has connected the two, a stop reaches the encoder even if no frame ever
// came, and the encoder reports that nothing is open.
void TestMdkEncoder::stopWhileIdleButConnected()
{
    Recorder r(path(QStringLiteral("idle.mp4")));
    ovt::test::MessageCatcher catcher;
    r.recorder.stopRecording();
    QTRY_VERIFY(catcher.contains(QStringLiteral("Video is not opened!")));
}

void TestMdkEncoder::stopBeforeInitialize()
{
    MdkEncoder recorder;
    recorder.startRecording();
    ovt::test::MessageCatcher catcher;
    QSignalSpy recording(&recorder, &MdkEncoder::recordingChanged);
    recorder.stopRecording();
    QCOMPARE(recording.count(), 1);
    QVERIFY(!recorder.recording());
    // Delivers what may be queued for this thread, so that a late message would be caught before
    // its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(!catcher.contains(QStringLiteral("Video is not opened!")));
}

void TestMdkEncoder::failingOpeningStopsRecording()
{
    Recorder r(path(QStringLiteral("missing/folder/out.mp4")));
    QSignalSpy errors(r.recorder.encoder(), &Encoder::encoderError);
    r.recorder.startRecording();
    // The folder does not exist, so opening the file fails. The error is out by the time frame()
    // returns, while the recording flag may need the event loop to drop.
    r.frame(1000);
    QCOMPARE(errors.count(), 1);
    QTRY_VERIFY(!r.recorder.recording());
    QVERIFY(!r.recorder.encoding());
}

void TestMdkEncoder::newRecordingAfterStop()
{
    const QString file = path(QStringLiteral("again.mp4"));
    Recorder r(file);
    r.recorder.startRecording();
    for (int i = 0; i < 5; ++i)
        r.frame(40 * i);
    r.recorder.stopRecording();
    // Called straight after the stop, which may still be queued. The old recording must be
    // finished before the new one writes, and that late stop must not end the new one.
    r.recorder.initializeEncoder();
    r.recorder.startRecording();
    QCOMPARE(r.recorder.encoderFrameTime(), 0.0);
    for (int i = 0; i < 3; ++i)
        r.frame(5000 + 40 * i);
    r.recorder.stopRecording();
    QTRY_VERIFY(r.finished());
    // The second recording replaces the first in the same file: 3 frames, not 5 or 8.
    QCOMPARE(ffprobeFrameCount(file), 3);
}

// A view that plays a recording back waits for recordingClosed: the file then reads whole. A stop that a
// frame of the next recording carries out reports it there, once; a stop with nothing connected not at all.
void TestMdkEncoder::recordingClosedOnceItsFileIsComplete()
{
    const QString file = path(QStringLiteral("closed.mp4"));
    Recorder r(file);
    // Counted where it is emitted (the encoder's thread).
    std::atomic<int> closed{0};
    // Counts signals that came while the encoder still had a file open. It has to stay 0, since a
    // listener may read the file at once.
    std::atomic<int> openAtSignal{0};
    QObject::connect(&r.recorder, &MdkEncoder::recordingClosed, &r.recorder,
                     [&r, &closed, &openAtSignal]() {
                         openAtSignal += r.recorder.encoder()->isOpened() ? 1 : 0;
                         ++closed;
                     },
                     Qt::DirectConnection);
    r.recorder.startRecording();
    for (int i = 0; i < 6; ++i)
        r.frame(40 * i);
    r.recorder.stopRecording();
    QTRY_COMPARE(closed.load(), 1);
    QCOMPARE(openAtSignal.load(), 0);
    QCOMPARE(ffprobeFrameCount(file), 6);

    // The next recording's first frame may finish the previous stop before the queued one runs; each
    // stop is reported once, and then its file reads whole.
    const QString second = path(QStringLiteral("second.mp4"));
    const QString third = path(QStringLiteral("third.mp4"));
    r.recorder.setOutputFile(QUrl::fromLocalFile(second));
    r.recorder.initializeEncoder();
    r.recorder.startRecording();
    r.frame(5000);
    r.frame(5040);
    r.recorder.stopRecording();
    // The file name changes while the stop for the second file may still be pending. That file
    // must nevertheless end up whole, with its own 2 frames.
    r.recorder.setOutputFile(QUrl::fromLocalFile(third));
    r.recorder.initializeEncoder();
    r.recorder.startRecording();
    r.frame(9000);
    QTRY_COMPARE(closed.load(), 2);
    QCOMPARE(ffprobeFrameCount(second), 2);
    r.recorder.stopRecording();
    QTRY_COMPARE(closed.load(), 3);
    QCOMPARE(ffprobeFrameCount(third), 1);
    // Leaves time for a surplus signal to arrive; without the wait a duplicate could come after
    // the check.
    QTest::qWait(50);
    QCOMPARE(closed.load(), 3);

    // Not connected: nothing to finish, nothing reported.
    r.recorder.startRecording();
    r.recorder.stopRecording();
    QTest::qWait(50);
    QCOMPARE(closed.load(), 3);
}

// A frame under way on the player's thread is encoded before the file is finished, and none follows.
void TestMdkEncoder::frameInFlightAtStop()
{
    const QString file = path(QStringLiteral("inflight.mp4"));
    Recorder r(file);
    std::atomic<int> encoded{0};
    // Runs on the player's thread because the connection is direct, hence the atomic counter.
    QObject::connect(&r.recorder, &MdkEncoder::processFrame, &r.recorder, [&encoded](cv::Mat, double) { ++encoded; },
                     Qt::DirectConnection);
    r.recorder.startRecording();
    std::atomic<bool> run{true};
    std::thread player([&]() {
        cv::Mat image = bgraFrame(320, 240, 0);
        for (int i = 0; run; ++i)
            r.recorder.receiveFrame(image, 25, 40.0 * i);
    });
    // Waits until frames flow steadily, so that the stop falls among running receiveFrame calls.
    QTRY_VERIFY(encoded > 20);
    r.recorder.stopRecording();
    // Read right after the stop returns: by then a frame under way must be done, or the count
    // would still rise.
    const int atStop = encoded;
    QTRY_VERIFY(r.finished());
    // The player keeps sending until here, well after the stop. The flag has to be cleared before
    // join, or the loop would never end.
    run = false;
    player.join();
    QCOMPARE(int(encoded), atStop);
    QCOMPARE(ffprobeFrameCount(file), atStop);
}

void TestMdkEncoder::destructionFinishesRecording()
{
    const QString file = path(QStringLiteral("teardown.mp4"));
    {
        Recorder r(file);
        r.recorder.startRecording();
        for (int i = 0; i < 4; ++i)
            r.frame(40 * i);
    }
    // No stop was called and nothing is waited for: the destructor alone must leave a complete
    // file.
    QCOMPARE(ffprobeFrameCount(file), 4);
}

// A stop still queued behind other work at destruction: the thread is not kept busy with it, the
// file is finished after the thread has ended.
void TestMdkEncoder::pendingStopAtDestruction()
{
    const QString file = path(QStringLiteral("pending.mp4"));
    ovt::test::MessageCatcher catcher;
    // Starts with nothing to acquire, so the event that acquires it blocks the encoder's thread.
    // It is declared outside the inner block because it must outlive both the recorder and the
    // releaser.
    QSemaphore held;
    std::thread releaser;
    {
        Recorder r(file);
        r.recorder.startRecording();
        for (int i = 0; i < 4; ++i)
            r.frame(40 * i);
        QMetaObject::invokeMethod(r.recorder.encoder(), [&held]() { held.acquire(); }, Qt::QueuedConnection);
        r.recorder.stopRecording(); // queued behind the held event
        // Started before the recorder is destroyed, since the destructor waits for the blocked
        // thread. The 300 ms end well within the 3 seconds after which the thread would be killed.
        releaser = std::thread([&held]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held.release();
        });
    }
    releaser.join();
    QVERIFY(!catcher.contains(QStringLiteral("Encoder thread did not terminate after 3 seconds, killing")));
    QCOMPARE(ffprobeFrameCount(file), 4);
}

OVT_TEST_MAIN(TestMdkEncoder)
#include "tst_mdkencoder.moc"
