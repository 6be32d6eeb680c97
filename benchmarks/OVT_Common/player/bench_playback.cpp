// Decode-to-callback speed of the playback layer on 1080p H.264 at 30 fps, on one core without
// hardware decoding: the player's whole road from the file to the frame callback, unpaced; per frame
// the wall time from one frame's callback to the next (the next frame read, decoded, converted and
// handed over), as the median and the 90th percentile. Goal: at least 4 times real time.

#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "player/playback/player.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWaitCondition>

#include <sched.h>

using namespace ovt::playback;

class BenchPlayback : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QHash<QString, QString> m_clips;
    int m_frames = 0;
    double m_seconds = 0;

    // Plays the clip through once as fast as it decodes, each frame's time into `wall`; the frame count
    // delivered.
    int playThrough(const QString& clip, bool toBgra, ovt::test::FrameWallTimes& wall)
    {
        QMutex mutex;
        QWaitCondition stopped;
        int frames = 0;
        bool done = false;
        Player player;
        player.setPlaybackRate(1.0e6f);
        player.onFrame([&](VideoFrame& frame, int) {
            if (toBgra)
                frame = frame.to(PixelFormat::BGRA);
            QMutexLocker lock(&mutex);
            wall.lap();
            ++frames;
            return 0;
        });
        player.onStateChanged([&](State state) {
            if (state != State::Stopped)
                return;
            QMutexLocker lock(&mutex);
            done = true;
            stopped.wakeAll();
        });
        player.setMedia(clip.toUtf8().constData());
        player.set(State::Playing);
        QMutexLocker lock(&mutex);
        while (!done)
            stopped.wait(&mutex);
        return frames;
    }

    void run(bool toBgra)
    {
        QFETCH(QString, bitRate);
        const QString clip = m_clips.value(bitRate);
        // Real time is what is measured: one play-through, not QBENCHMARK's repetitions.
        ovt::test::FrameWallTimes wall;
        QElapsedTimer timer;
        timer.start();
        const int frames = playThrough(clip, toBgra, wall);
        QCOMPARE(frames, m_frames);
        const double seconds = timer.nsecsElapsed() / 1.0e9;
        qInfo().noquote() << QStringLiteral("%1 at %2: %3 frames of 1920 x 1080 in %4 s: %5 fps, %6 x real time")
                                 .arg(toBgra ? QStringLiteral("to BGRA") : QStringLiteral("decoded"), bitRate)
                                 .arg(frames)
                                 .arg(seconds, 0, 'f', 2)
                                 .arg(frames / seconds, 0, 'f', 1)
                                 .arg(m_seconds / seconds, 0, 'f', 2);
        wall.report(toBgra ? "decoded and converted frame" : "decoded frame");
    }

    static void bitRates()
    {
        // Scanner exports and a harder case.
        QTest::addColumn<QString>("bitRate");
        QTest::newRow("4 Mbit/s") << "4M";
        QTest::newRow("8 Mbit/s") << "8M";
    }

private slots:
    void initTestCase()
    {
        // Speckle-like noise over a moving test picture: closer to ultrasound than a clean pattern.
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        m_seconds = shortMode ? 1.0 : 10.0;
        m_frames = static_cast<int>(m_seconds * 30);
        for (const char* bitRate : {"4M", "8M"}) {
            const QString clip = m_dir.filePath(QStringLiteral("1080p_%1.mp4").arg(QLatin1String(bitRate)));
            QProcess ffmpeg;
            ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                         {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                          QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(m_seconds), "-vf",
                          "noise=alls=12:allf=t", "-c:v", "libx264", "-preset", "fast", "-b:v", bitRate, "-maxrate",
                          bitRate, "-bufsize", "16M", "-pix_fmt", "yuv420p", clip});
            QVERIFY(ffmpeg.waitForFinished(600000));
            QCOMPARE(ffmpeg.exitCode(), 0);
            m_clips.insert(QString::fromLatin1(bitRate), clip);
        }

        // One core: the decoder sizes its threads by the processors this process may use.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        int first = 0;
        while (!CPU_ISSET(first, &allowed))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
    }

    void decodeToCallback_data() { bitRates(); }
    void decodeToCallback() { run(false); }
    void decodeAndConvertToBgra_data() { bitRates(); }
    void decodeAndConvertToBgra() { run(true); }
};

OVT_TEST_MAIN(BenchPlayback)
#include "bench_playback.moc"
