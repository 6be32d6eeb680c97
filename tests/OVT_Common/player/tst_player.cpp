/*
 * Plays small generated videos through Player and compares what it reports with what the clips
 * must give: picture numbers, times, states, status bits and seek results. initTestCase writes the
 * clips and the unplayable files once into a temporary folder, and the tests look clips up by
 * name. A PlayerProbe attached to the player records its callbacks, and the tests wait on those
 * records instead of sleeping for a guessed playing time. Pictures carry a number that can be read
 * back, so a lost, repeated or misplaced frame shows up as a difference between two lists of
 * integers. High playback rates keep the runs short.
 */
#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "playerprobe.h"
#include "player/playback/playbacklog.h"
#include "player/playback/player.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <cmath>
#include <memory>

using namespace ovt::playback;

namespace {

// Messages of the layer, caught through its log hook.
struct LogCatcher
{
    // The handler keeps a pointer to this object, so a catcher must stay where it was built and be
    // made before the player whose messages it is to see.
    LogCatcher()
    {
        setLogHandler([this](int, const char* text) {
            // Messages may come from a playback thread while the test thread searches the list, so
            // both sides take the mutex.
            QMutexLocker lock(&mutex);
            // A null text is kept as an empty line, so the list still has one entry per message.
            lines.append(QString::fromUtf8(text ? text : ""));
        });
    }
    // Takes the handler away before the members it writes to are destroyed.
    ~LogCatcher() { setLogHandler({}); }
    bool contains(const QString& text) const
    {
        // The search is const but must still lock, which is why the mutex is mutable.
        QMutexLocker lock(&mutex);
        for (const QString& line : lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    mutable QMutex mutex;
    QStringList lines;
};

// What a test expects of one generated video. Frames count from 0, so the last one is frames - 1,
// and frame n is due at n * frameMs.
struct Clip
{
    QString path;
    int frames;
    // Kept as a fraction, not rounded to whole milliseconds: 40.0 at 25 frames a second, about
    // 33.367 at 30000/1001. Rounded to 33, frame 59 would be expected more than 21 ms too early.
    double frameMs;
};

} // namespace

// Tests that use both a probe and a player declare the probe first. Locals are destroyed in
// reverse order, so the player and its callbacks go while the probe they report to still exists.
// Keep that order in new tests.
class TestPlayer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled in initTestCase and only read afterwards. Qt Test runs no test function when
    // initTestCase fails, so the tests can rely on the entries.
    QHash<QString, Clip> m_clips;

    // A name that is not in the table gives a clip with an empty path and no error here, so a
    // misspelt name shows only later, as media that does not play.
    Clip clip(const QString& name) const { return m_clips.value(name); }

    // Half open, like the frame counts: range(0, 4) is 0, 1, 2, 3, and range(40, 50) is the last
    // ten frames of a clip of 50. Equal ends give an empty list.
    static QList<int> range(int from, int to)
    {
        QList<int> numbers;
        for (int n = from; n < to; ++n)
            numbers.append(n);
        return numbers;
    }

    // A player paused on the first frame of a clip.
    static bool pauseOnFirst(Player& player, PlayerProbe& probe, const QString& path)
    {
        // The probe must be attached before this call, because the result is read from what it
        // recorded. The outcome is returned as a bool since a QVERIFY in here would leave only
        // this helper; callers wrap the call in QVERIFY so that the test itself ends.
        player.setMedia(path.toUtf8().constData());
        player.set(State::Paused);
        return probe.waitForFrames(1) && probe.waitForState(State::Paused);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString encoded = m_dir.filePath(QStringLiteral("encoder25.mp4"));
        const QString longer = m_dir.filePath(QStringLiteral("encoder25long.mp4"));
        const QString ntsc = m_dir.filePath(QStringLiteral("ntsc.mp4"));
        QVERIFY(numbered::writeWithEncoder(encoded, 320, 240, 25, 50));
        // 150 frames at 25 a second last 6 s, which leaves room to seek far in both directions.
        QVERIFY(numbered::writeWithEncoder(longer, 320, 240, 25, 150));
        // B-frames and a key frame every 12 frames: pictures come out of order and seeks cross
        // key frames.
        QVERIFY(numbered::writeWithFfmpeg(ntsc, 320, 240, QStringLiteral("30000/1001"), 60,
                                          {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                           QStringLiteral("veryfast"), QStringLiteral("-bf"), QStringLiteral("2"),
                                           QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-crf"),
                                           QStringLiteral("12")}));
        // Frame length is 1000 / 25 = 40 ms for the two clips at 25 frames a second, and 1000 *
        // 1001 / 30000 = 1001 / 30 ms for the third.
        m_clips.insert(QStringLiteral("encoder"), {encoded, 50, 40.0});
        m_clips.insert(QStringLiteral("encoder long"), {longer, 150, 40.0});
        m_clips.insert(QStringLiteral("ntsc b-frames"), {ntsc, 60, 1001.0 / 30.0});

        // Picture number 7, not 0, so that a test can tell the number was read from the image and
        // is not just a default or a frame count.
        QVERIFY(numbered::picture(320, 240, 7).save(m_dir.filePath(QStringLiteral("still.png"))));
        QFile text(m_dir.filePath(QStringLiteral("notvideo.mp4")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a video\n");
        // Closing writes the buffered text out, so the file has its content before a player opens
        // it.
        text.close();
        QFile empty(m_dir.filePath(QStringLiteral("empty.mp4")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
    }

    void playsEveryFrameOnceInOrderWithItsTime_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<float>("rate");
        QTest::newRow("encoder, real time") << "encoder" << 1.0f;
        QTest::newRow("ntsc b-frames, real time") << "ntsc b-frames" << 1.0f;
        QTest::newRow("encoder, four times") << "encoder" << 4.0f;
    }

    void playsEveryFrameOnceInOrderWithItsTime()
    {
        QFETCH(QString, clip);
        QFETCH(float, rate);
        // The local variable made by QFETCH hides the member function of the same name, hence
        // this->.
        const Clip c = this->clip(clip);
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setPlaybackRate(rate);
        player.setMedia(c.path.toUtf8().constData());
        // Taken before the play request. Taken after it, the first frame could already be on its
        // way and seem to come early.
        const double playAt = probe.elapsedMs();
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(c.frames));
        // The last frame is not the end of the playback: the state list and the final status are
        // complete only once the player has stopped.
        QVERIFY(probe.waitForState(State::Stopped));

        QCOMPARE(probe.numbers(), range(0, c.frames));
        const QList<double> times = probe.times();
        const QList<double> arrivals = probe.arrivals();
        for (int n = 0; n < c.frames; ++n) {
            // The probe gives times in seconds. They follow the media and not the rate: at four
            // times the speed frame 49 still carries 1960 ms, although it is due 490 ms after the
            // request.
            QVERIFY2(std::abs(times[n] * 1000.0 - n * c.frameMs) < 0.01, qPrintable(QString::number(n)));
            // Never early: the player's clock starts after the play request, and load only makes a
            // player later, so no frame comes before its time counted from the request.
            const double due = n * c.frameMs / rate;
            QVERIFY2(arrivals[n] - playAt >= due,
                     qPrintable(QStringLiteral("frame %1 came %2 ms after the play request, due at %3")
                                    .arg(n)
                                    .arg(arrivals[n] - playAt)
                                    .arg(due)));
        }
        // The parentheses around the list keep the preprocessor from taking the comma inside the
        // braces as one between macro arguments.
        QCOMPARE(probe.states(), (QList<State>{State::Playing, State::Stopped}));
        QVERIFY(probe.sawStatusBits(Loading));
        QVERIFY(probe.sawStatusBits(Loaded | Prepared));
        QCOMPARE(player.mediaStatus(), Unloaded | End);
    }

    // With continue_at_end set, the end of the media is a status bit and no state change: the
    // player stays in Playing on its last frame and keeps the media open.
    void continuesAtTheEndWhenAsked()
    {
        const Clip c = clip(QStringLiteral("encoder"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setProperty("continue_at_end", "1");
        player.setPlaybackRate(50.0f);
        player.setMedia(c.path.toUtf8().constData());
        player.set(State::Playing);
        // Waits for the End bit, since a Stopped state would not come here.
        QVERIFY(probe.waitFor([&] { return player.mediaStatus() & End; }));
        QCOMPARE(probe.numbers(), range(0, c.frames));
        QCOMPARE(player.state(), State::Playing);
        // The position stays at the start of the last frame, 49 * 40 = 1960 ms, not at the clip's
        // full length of 2000 ms.
        QCOMPARE(player.position(), std::llround((c.frames - 1) * c.frameMs));

        // Still open: a seek lands and the player plays on from there.
        const PlayerProbe::Seek seek = probe.seek(40, SeekFrame | SeekFromStart);
        // value(0) gives 0 on an empty list, so a seek that showed no picture fails the comparison
        // instead of reading past the list.
        QCOMPARE(seek.frames.value(0), 40);
        // Both conditions are needed: ten more pictures, 40 to 49, show that the second pass ran,
        // and End shows that it is over.
        QVERIFY(probe.waitFor([&] { return probe.numbers().mid(c.frames).size() >= 10 && (player.mediaStatus() & End); }));
        QCOMPARE(probe.numbers().mid(c.frames), range(40, c.frames));
    }

    void seeksLandOnTheAskedFrame_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("flags");
        // Qt Test wants the streamed type to match the column exactly, which is why the rows below
        // spell out qint64 and a plain int would not do.
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("expected");

        // Two choices make four kinds of seek: the unit is milliseconds unless SeekFrame is set,
        // and the origin is the start or the current frame.
        const int time = SeekFromStart;
        const int timeFromNow = SeekFromNow;
        const int index = SeekFrame | SeekFromStart;
        const int step = SeekFrame | SeekFromNow;
        QTest::newRow("2000 ms") << "encoder long" << 0 << time << qint64(2000) << 50;
        // Frame 49 starts at 1960 ms and frame 50 at 2000 ms, so the middle is 1980. This row and
        // the next lie 1 ms to either side of it and pin down that the nearest frame wins.
        QTest::newRow("1979 ms, nearer the frame before") << "encoder long" << 0 << time << qint64(1979) << 49;
        QTest::newRow("1981 ms, nearer the frame after") << "encoder long" << 0 << time << qint64(1981) << 50;
        QTest::newRow("before the start") << "encoder long" << 80 << time << qint64(-300) << 0;
        // Targets outside the clip are brought back to its ends: -300 ms gives frame 0, and 60000
        // ms or index 1000 gives frame 149.
        QTest::newRow("past the end") << "encoder long" << 0 << time << qint64(60000) << 149;
        QTest::newRow("back to the second key frame") << "encoder long" << 140 << time << qint64(5000) << 125;
        QTest::newRow("index 37") << "encoder long" << 0 << index << qint64(37) << 37;
        QTest::newRow("index 0 from later") << "encoder long" << 90 << index << qint64(0) << 0;
        QTest::newRow("index past the end") << "encoder long" << 0 << index << qint64(1000) << 149;
        // Frame 10 is at 400 ms, so 400 ms on is 800 ms, which is frame 20.
        QTest::newRow("400 ms on") << "encoder long" << 10 << timeFromNow << qint64(400) << 20;
        QTest::newRow("one forward") << "encoder long" << 10 << step << qint64(1) << 11;
        QTest::newRow("one back") << "encoder long" << 10 << step << qint64(-1) << 9;
        QTest::newRow("one back across a key frame") << "encoder long" << 125 << step << qint64(-1) << 124;
        QTest::newRow("one back at the first frame") << "encoder long" << 0 << step << qint64(-1) << 0;
        QTest::newRow("one forward at the last frame") << "encoder long" << 149 << step << qint64(1) << 149;
        QTest::newRow("five forward") << "encoder long" << 120 << step << qint64(5) << 125;
        QTest::newRow("b-frames: index 37") << "ntsc b-frames" << 0 << index << qint64(37) << 37;
        // Frame 37 starts at 1234.57 ms. Its time cut to whole milliseconds, 1234, lies just
        // before it, so a search for the last frame at or before the time would land on 36.
        QTest::newRow("b-frames: the truncated time of frame 37") << "ntsc b-frames" << 0 << time << qint64(1234) << 37;
        QTest::newRow("b-frames: truncated time of frame 1") << "ntsc b-frames" << 20 << time << qint64(33) << 1;
        // This clip has a key frame at 0, 12, 24 and so on. Frame 23 belongs to the group before
        // 24, so one step back needs decoding to start again at 12.
        QTest::newRow("b-frames: one back across a key frame") << "ntsc b-frames" << 24 << step << qint64(-1) << 23;
        QTest::newRow("b-frames: one forward onto a key frame") << "ntsc b-frames" << 23 << step << qint64(1) << 24;
        QTest::newRow("b-frames: one back onto a b-frame") << "ntsc b-frames" << 30 << step << qint64(-1) << 29;
    }

    void seeksLandOnTheAskedFrame()
    {
        QFETCH(QString, clip);
        QFETCH(int, from);
        QFETCH(int, flags);
        QFETCH(qint64, position);
        QFETCH(int, expected);
        const Clip c = this->clip(clip);
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        // Seeks are made from a pause so that the pictures recorded come from the seek and not
        // from playback running on.
        QVERIFY(pauseOnFirst(player, probe, c.path));
        // The starting frame is itself reached by an index seek, checked before the seek under
        // test. Frame 0 needs none, as the player is already there.
        if (from != 0)
            QCOMPARE(probe.seek(from, SeekFrame | SeekFromStart).frames, QList<int>{from});

        const PlayerProbe::Seek seek = probe.seek(position, flags);
        QCOMPARE(seek.calls, 1);
        // A relative seek that ends where it began shows no new picture. That is the case in the
        // two rows that step off an end of the clip, 0 to 0 and 149 to 149.
        const bool stays = from == expected && (flags & SeekFromNow);
        QCOMPARE(seek.frames, stays ? QList<int>{} : QList<int>{expected});
        // The completion reports the start of the frame reached, rounded to whole milliseconds,
        // and not the time asked for: 1234 lands on frame 37 and reports 1235.
        QCOMPARE(seek.reached, std::llround(expected * c.frameMs));
        QCOMPARE(player.position(), seek.reached);
        QCOMPARE(player.state(), State::Paused);
        QVERIFY(!(player.mediaStatus() & Seeking));

        // The completion ran once and only once.
        QTest::qWait(50);
        QCOMPARE(probe.seekCalls(), 1);
    }

    void queuedSeeksEachCompleteOnce()
    {
        const Clip c = clip(QStringLiteral("encoder long"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        QVERIFY(pauseOnFirst(player, probe, c.path));

        std::atomic<int> completions{0};
        QMutex mutex;
        QList<int> order;
        for (int i = 0; i < 10; ++i) {
            // i is captured by value because the completion may run after the loop has moved on;
            // the rest is shared by reference.
            player.seek(10 * i + 5, SeekFrame | SeekFromStart, [&, i](int64_t) {
                ++completions;
                QMutexLocker lock(&mutex);
                order.append(i);
            });
        }
        // Counts from the target of the seek before it. The last loop pass asks for 95, so this
        // one ends on 96; counted from the frame shown when the calls were made, 0, it would give
        // 1.
        player.seek(1, SeekFrame | SeekFromNow, [&](int64_t) {
            ++completions;
            QMutexLocker lock(&mutex);
            order.append(10);
        });
        // Ten seeks from the loop and the step make eleven completions. Requests overtaken by
        // later ones must complete too.
        QVERIFY(probe.waitFor([&] { return completions.load() == 11; }));
        QTest::qWait(50);
        QCOMPARE(completions.load(), 11);
        {
            QMutexLocker lock(&mutex);
            QCOMPARE(order, range(0, 11));
        }
        // The list cannot be empty here: pauseOnFirst has already recorded a picture. Pictures of
        // the seeks in between are not checked, only the last one.
        QCOMPARE(probe.numbers().last(), 96);
        QCOMPARE(player.position(), 96 * 40);
    }

    void seekWhilePlayingPlaysOnFromThere()
    {
        const Clip c = clip(QStringLiteral("encoder long"));
        PlayerProbe probe;
        Player player;
        // Asked from the frame callback of frame 3, so that the request comes at one place of the
        // playback however loaded the machine is.
        std::atomic<int64_t> reached{-2};
        probe.attach(player, [&](VideoFrame& frame) {
            if (numbered::numberOf(frame) == 3 && reached.load() == -2) {
                // -2 means not asked yet, -1 asked but not completed. Set before the call, so that
                // it cannot overwrite a position the completion has already stored.
                reached = -1;
                player.seek(100, SeekFrame | SeekFromStart, [&](int64_t position) { reached = position; });
            }
        });
        player.setPlaybackRate(5.0f);
        player.setMedia(c.path.toUtf8().constData());
        player.set(State::Playing);
        QVERIFY(probe.waitForState(State::Stopped));
        QCOMPARE(reached.load(), int64_t(100 * 40));
        // Frames 0 to 3 and then 100 to 149: the seek takes effect before frame 4, and nothing
        // between is shown.
        QCOMPARE(probe.numbers(), range(0, 4) + range(100, c.frames));
    }

    // A callback may call the player while the player is being destroyed.
    void callbacksMayCallThePlayerWhileItGoes()
    {
        const Clip c = clip(QStringLiteral("encoder long"));
        std::mutex mutex;
        std::condition_variable changed;
        bool inside = false;
        bool destroying = false;
        auto player = std::make_unique<Player>();
        // The callback uses this plain pointer because reset() clears the unique_ptr before it
        // runs the destructor, and the callback is meant to make its calls during that time.
        Player* raw = player.get();
        raw->onFrame([&, raw](VideoFrame&, int) {
            std::unique_lock<std::mutex> lock(mutex);
            // Only the first frame goes through the handshake; later ones return at once.
            if (inside)
                return 0;
            inside = true;
            changed.notify_all();
            // Holds the callback until the test thread is about to destroy the player. The time
            // limit keeps a failed handshake from blocking for good.
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return destroying; });
            lock.unlock();
            // The destructor is on its way meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            raw->set(State::Paused);
            raw->seek(0, SeekFromStart, [](int64_t) {});
            (void)raw->position();
            (void)raw->mediaInfo();
            (void)raw->state();
            return 0;
        });
        raw->setMedia(c.path.toUtf8().constData());
        raw->set(State::Playing);
        {
            std::unique_lock<std::mutex> lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(30), [&] { return inside; }));
            // Set under the mutex, which is then released at the end of the block. Held during
            // reset(), it would keep the callback from waking while the destructor may be waiting
            // for that callback.
            destroying = true;
        }
        changed.notify_all();
        // The test passes when this returns: calls made from inside the callback must neither hang
        // nor crash the destructor.
        player.reset();
    }

    void pauseAndPlayLoseNoFrame()
    {
        const Clip c = clip(QStringLiteral("encoder"));
        PlayerProbe probe;
        Player player;
        // As the video player does: pause from the frame callback on the first frame.
        bool first = true;
        probe.attach(player, [&](VideoFrame&) {
            if (first)
                player.set(State::Paused);
            first = false;
        });
        player.setPlaybackRate(10.0f);
        player.setMedia(c.path.toUtf8().constData());
        player.set(State::Playing);
        // The request came from the player's own frame callback, so this also shows that set() can
        // be called there without blocking.
        QVERIFY(probe.waitForState(State::Paused));
        // The pause took effect before the next frame.
        QCOMPARE(probe.numbers(), QList<int>{0});
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(20));
        player.set(State::Paused);
        QVERIFY(probe.waitForState(State::Paused));
        player.set(State::Playing);
        QVERIFY(probe.waitForState(State::Stopped));
        // A frame dropped or shown twice around either pause would break the sequence.
        QCOMPARE(probe.numbers(), range(0, c.frames));
    }

    void playAtTheEndOfAPauseStartsAgain()
    {
        const Clip c = clip(QStringLiteral("encoder"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setPlaybackRate(20.0f);
        player.setProperty("continue_at_end", "1");
        QVERIFY(pauseOnFirst(player, probe, c.path));
        // Pausing on the last frame by a seek gives the second recorded picture; the first came
        // from pauseOnFirst.
        QCOMPARE(probe.seek(c.frames - 1, SeekFrame | SeekFromStart).frames, QList<int>{c.frames - 1});
        player.set(State::Playing);
        // Those two pictures and a full pass make 52. Playing from the last frame starts over at 0
        // instead of ending at once.
        QVERIFY(probe.waitFor([&] { return probe.numbers().size() >= 2 + c.frames && (player.mediaStatus() & End); }));
        QCOMPARE(probe.numbers().mid(2), range(0, c.frames));
    }

    void stillImageReplaysOnPlay()
    {
        const QString still = m_dir.filePath(QStringLiteral("still.png"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setProperty("continue_at_end", "0");
        player.setMedia(still.toUtf8().constData());
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(1));
        QVERIFY(probe.waitForState(State::Stopped));
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(2));
        QVERIFY(probe.waitForState(State::Stopped));
        // One picture for each play request, both number 7: a still image ends after its single
        // frame, and playing it again shows it again.
        QCOMPARE(probe.numbers(), (QList<int>{7, 7}));
        QCOMPARE(probe.sizes().value(1), QSize(320, 240));
    }

    void stillImagePausedOnItsFrameReplaysOnPlay()
    {
        const QString still = m_dir.filePath(QStringLiteral("still.png"));
        PlayerProbe probe;
        Player player;
        bool first = true;
        probe.attach(player, [&](VideoFrame&) {
            // Only the first picture pauses the player. Pausing on the second too would keep the
            // state from reaching Stopped.
            if (first)
                player.set(State::Paused);
            first = false;
        });
        player.setMedia(still.toUtf8().constData());
        player.set(State::Playing);
        QVERIFY(probe.waitForState(State::Paused));
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(2));
        QVERIFY(probe.waitForState(State::Stopped));
        QCOMPARE(probe.numbers(), (QList<int>{7, 7}));
    }

    void mediaThatCannotPlayGivesInvalidAndStops_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.mp4")) << "cannot open";
        QTest::newRow("not a video") << m_dir.filePath(QStringLiteral("notvideo.mp4")) << "cannot open";
        QTest::newRow("empty file") << m_dir.filePath(QStringLiteral("empty.mp4")) << "cannot open";
        QTest::newRow("another protocol") << "http://127.0.0.1:9/clip.mp4" << "cannot open";
        QTest::newRow("no media") << "" << "no media set";
        // Refused by the name of the input, with a message of its own. The two rows after it name
        // inputs that are accepted and fail only on opening.
        QTest::newRow("capture input that is not allowed") << "avdevice://x11grab::0" << "is not a capture input";
        QTest::newRow("capture device that does not exist") << "avdevice://v4l2:/dev/ovt-no-such-video"
                                                            << "cannot open";
        QTest::newRow("test source that does not exist") << "avdevice://lavfi:ovtnosuchsource" << "cannot open";
    }

    void mediaThatCannotPlayGivesInvalidAndStops()
    {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        LogCatcher log;
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setMedia(url.toUtf8().constData());
        player.set(State::Playing);
        // Two recorded changes show that the player did enter Playing before it gave up.
        QVERIFY(probe.waitFor([&] { return probe.states().size() == 2; }));
        QCOMPARE(probe.states(), (QList<State>{State::Playing, State::Stopped}));
        QCOMPARE(player.mediaStatus(), int(Invalid));
        QCOMPARE(probe.frameCount(), 0);
        QVERIFY2(log.contains(logged), qPrintable(log.lines.join(QLatin1Char('\n'))));

        // A seek there completes at once, without a picture.
        const PlayerProbe::Seek seek = probe.seek(0, SeekFromStart);
        QCOMPARE(seek.calls, 1);
        // -1 is the position reported by a seek that could not be carried out. The completion
        // still runs, so a caller waiting for it is not left hanging.
        QCOMPARE(seek.reached, qint64(-1));
    }

    // A player made when the system gives no thread: its requests fail at once, the way a failing
    // playback does, on the caller's thread; it still goes away.
    void playerWithoutThreadFailsItsRequests()
    {
        LogCatcher log;
        PlayerProbe probe;
        std::unique_ptr<Player> player;
        bool active = false;
        {
            // The limit covers only the construction of the player and is lifted at the end of the
            // block, so the failures below come from how the player was made and not from a limit
            // still in force.
            ovt::test::NoNewThreads noThreads;
            active = noThreads.active();
            if (active)
                player = std::make_unique<Player>();
        }
        // Where the limit cannot be put in place the test is skipped. The answer was copied to a
        // variable because the guard is gone by now.
        if (!active)
            QSKIP(ovt::test::NoNewThreads::inactiveReason());
        probe.attach(*player);
        player->setMedia(clip(QStringLiteral("encoder")).path.toUtf8().constData());
        QCOMPARE(player->mediaStatus(), int(Invalid));
        QCOMPARE(probe.statuses(), QList<int>{Invalid});
        QVERIFY2(log.contains(QStringLiteral("no playback thread could be started")),
                 qPrintable(log.lines.join(QLatin1Char('\n'))));
        // The request is refused without a trip through Playing, which is why the state list at
        // the end is empty.
        player->set(State::Playing);
        QCOMPARE(player->state(), State::Stopped);
        QCOMPARE(player->mediaStatus(), int(Invalid));
        const PlayerProbe::Seek seek = probe.seek(0, SeekFromStart, 1000);
        QCOMPARE(seek.calls, 1);
        QCOMPARE(seek.reached, qint64(-1));
        // Destroyed before the last checks, so that a callback made by the destructor would be
        // counted as well.
        player.reset();
        QCOMPARE(probe.frameCount(), 0);
        QVERIFY(probe.states().isEmpty());
    }

    void captureInputThatEndsStops()
    {
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setBufferRange(0, 10, false);
        player.setPlaybackRate(100.0f);
        player.setProperty("continue_at_end", "1");
        player.setMedia("avdevice://lavfi:testsrc=size=320x240:rate=25:duration=1");
        player.set(State::Playing);
        // Stops although continue_at_end is set: unlike a file, a capture input that has ended is
        // closed.
        QVERIFY(probe.waitForState(State::Stopped));
        // One second at 25 frames a second.
        QCOMPARE(probe.frameCount(), 25);
        QCOMPARE(player.mediaStatus(), Unloaded | End);
        const QList<double> times = probe.times();
        for (int n = 1; n < times.size(); ++n)
            QVERIFY(times[n] > times[n - 1]);
        QCOMPARE(probe.sizes().value(0), QSize(320, 240));
    }

    void stopEndsAnEndlessCaptureInput()
    {
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setPlaybackRate(100.0f);
        player.setMedia("avdevice://lavfi:testsrc=size=160x120:rate=25");
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(10));
        QVERIFY(player.mediaInfo().video.value(0).durationMs == 0);
        const PlayerProbe::Seek seek = probe.seek(0, SeekFromStart);
        // A live input cannot seek, so the completion reports -1 while playback goes on.
        QCOMPARE(seek.reached, qint64(-1));
        player.set(State::Stopped);
        QVERIFY(probe.waitForState(State::Stopped));
        const int frames = probe.frameCount();
        QTest::qWait(100);
        QCOMPARE(probe.frameCount(), frames);
        // No End bit, in contrast to an input that ran out: this one was stopped on request.
        QCOMPARE(player.mediaStatus(), int(Unloaded));
    }

    void destroyingAPlayingPlayerEndsItsCallbacks()
    {
        const Clip c = clip(QStringLiteral("encoder long"));
        // Both flags are shared with the callback by value, so even a call that came too late
        // would touch valid memory and be counted.
        auto alive = std::make_shared<std::atomic<bool>>(true);
        auto late = std::make_shared<std::atomic<int>>(0);
        {
            auto player = std::make_unique<Player>();
            player->setPlaybackRate(10.0f);
            player->onFrame([alive, late](VideoFrame&, int) {
                if (!alive->load())
                    ++*late;
                return 0;
            });
            player->setMedia(c.path.toUtf8().constData());
            player->set(State::Playing);
            QTest::qWait(100);
            player.reset();
            // Cleared only after reset() has returned: callbacks during destruction are allowed,
            // later ones are not.
            alive->store(false);
        }
        QTest::qWait(100);
        QCOMPARE(late->load(), 0);
    }

    void newMediaStopsTheOldOne()
    {
        const Clip first = clip(QStringLiteral("encoder long"));
        const Clip second = clip(QStringLiteral("ntsc b-frames"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        player.setMedia(first.path.toUtf8().constData());
        player.set(State::Playing);
        QVERIFY(probe.waitForFrames(2));
        player.setMedia(second.path.toUtf8().constData());
        QVERIFY(probe.waitForState(State::Stopped));
        // The number played from the first clip depends on the machine's speed, so it is taken
        // after the stop and the new clip's pictures are counted from there.
        const int played = probe.frameCount();
        player.set(State::Paused);
        QVERIFY(probe.waitForFrames(played + 1));
        // Exactly one picture, the first of the new clip: nothing left over from the old one comes
        // through.
        QCOMPARE(probe.numbers().mid(played), QList<int>{0});
        QCOMPARE(player.mediaInfo().url, second.path);
    }

    void mediaInfoDescribesTheStream()
    {
        const Clip c = clip(QStringLiteral("ntsc b-frames"));
        PlayerProbe probe;
        Player player;
        probe.attach(player);
        QVERIFY(pauseOnFirst(player, probe, c.path));
        const MediaInfo info = player.mediaInfo();
        QCOMPARE(info.video.size(), 1);
        const VideoStreamInfo video = info.video.first();
        QCOMPARE(video.width, 320);
        QCOMPARE(video.height, 240);
        QCOMPARE(video.codec, QStringLiteral("h264"));
        // The tolerance is tight enough to tell 30000/1001 from a rounded 29.97, which differs by
        // about 3e-5.
        QVERIFY(std::abs(video.frameRate - 30000.0 / 1001.0) < 1e-6);
        // 60 frames last 2002 ms; the margin leaves room for rounding in the container's time
        // units.
        QVERIFY(std::abs(video.durationMs - 60 * c.frameMs) < 1.5);
        QCOMPARE(player.mediaStatus() & (Loaded | Prepared), Loaded | Prepared);
        QCOMPARE(player.position(), qint64(0));
    }
};

// The class has Q_OBJECT and is defined in a source file, so the generated .moc must be included
// after it.
OVT_TEST_MAIN(TestPlayer)
#include "tst_player.moc"
