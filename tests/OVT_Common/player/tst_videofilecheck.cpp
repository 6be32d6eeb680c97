/*
 * Checks how files are judged before they are used as videos, first through the direct call
 * videofileprobe::probe and then through VideoFileCheck, which answers by signal. The inputs are
 * made on the spot in a temporary folder: real videos from an encoder or ffmpeg, cut and damaged
 * copies of them, random bytes, playlists and things that are no regular files. Videos are made on
 * first use and shared between tests, so the tests do not depend on the order they run in. The
 * ffmpeg program must be installed for most of the inputs.
 */
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "player/videofilecheck.h"
#include "player/videofileprobe.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <sys/stat.h>

using videofileprobe::Verdict;

// Lets a Verdict travel through the test data table as a column and a fetched value.
Q_DECLARE_METATYPE(Verdict)

namespace {

// Runs ffmpeg with the given arguments, the output file last among them. Failure is a warning and
// false, so the caller's QVERIFY ends the test with the reason in the log.
bool ffmpeg(const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty()) {
        qWarning() << "ffmpeg is not installed";
        return false;
    }
    QProcess process;
    // -y overwrites without asking; a question would leave the process waiting for an answer until
    // the time limit.
    process.start(program, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                       QStringLiteral("error"), QStringLiteral("-y")}
                               + arguments);
    // waitForFinished is false both after two minutes and when the program could not be started.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << "ffmpeg failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

// A file that cannot be opened and one without content both give an empty array, so callers check
// for empty before using the bytes.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties the file first, so a shorter damaged copy does not keep the tail of
// the previous one.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray randomBytes(int size, quint32 seed)
{
    // The seed is fixed by the caller, so a failing input comes out the same on the next run.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// A copy of `path` cut right after the first `marker`, or empty when it has none.
QByteArray cutAfter(const QString& path, const QByteArray& marker)
{
    const QByteArray bytes = readAll(path);
    const int at = bytes.indexOf(marker);
    return at < 0 ? QByteArray() : bytes.left(at + marker.size());
}

} // namespace

class TestVideoFileCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A short video of every container the tests take apart.
    QString video(const QString& name)
    {
        const QString file = path(name);
        // Made once per name and then reused. The result is empty when the video could not be
        // made.
        if (QFile::exists(file))
            return file;
        // +faststart puts the MP4 index before the media data. The test that cuts the file at
        // "mdat" needs that: with the index at the end, the cut would leave no description of the
        // video stream.
        const QStringList codec = name.endsWith(QStringLiteral(".avi"))
                                      ? QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg4")}
                                      : QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-bf"),
                                                    QStringLiteral("3"), QStringLiteral("-movflags"),
                                                    QStringLiteral("+faststart")};
        // 30 frames at 25 a second last 1.2 s.
        return numbered::writeWithFfmpeg(file, 160, 120, QStringLiteral("25"), 30, codec) ? file : QString();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void judgesEachKindOfFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Verdict>("verdict");

        const QString recorded = path(QStringLiteral("recorded.mp4"));
        QVERIFY(numbered::writeWithEncoder(recorded, 160, 120, 25, 10));
        QTest::newRow("the recorder's MP4") << recorded << Verdict::Video;
        // The files are written here, while the table is built, so they exist before the first row
        // runs.
        for (const char* name : {"bframes.mp4", "bframes.mkv", "part2.avi"}) {
            const QString file = video(QLatin1String(name));
            QVERIFY(!file.isEmpty());
            QTest::newRow(name) << file << Verdict::Video;
        }
        // The extension says nothing: the container is found by its content.
        const QString renamed = path(QStringLiteral("renamed.avi"));
        QVERIFY(QFile::copy(video(QStringLiteral("bframes.mkv")), renamed));
        QTest::newRow("a Matroska file named .avi") << renamed << Verdict::Video;

        QTest::newRow("missing") << path(QStringLiteral("missing.mp4")) << Verdict::Missing;
        QVERIFY(write(path(QStringLiteral("empty.mp4")), QByteArray()));
        QTest::newRow("empty") << path(QStringLiteral("empty.mp4")) << Verdict::Empty;
        QVERIFY(write(path(QStringLiteral("notes.mp4")), "Carotid left, 3 cm above the bifurcation.\n"));
        QTest::newRow("text") << path(QStringLiteral("notes.mp4")) << Verdict::NotReadable;
        for (int size : {1, 188, 4096, 1 << 20}) {
            const QString file = path(QStringLiteral("random%1.mp4").arg(size));
            // The size also serves as the seed, so each file has its own content and keeps it from
            // run to run.
            QVERIFY(write(file, randomBytes(size, quint32(size))));
            QTest::addRow("random bytes, %d", size) << file << Verdict::NotReadable;
        }
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.mp4"))));
        QTest::newRow("a folder") << path(QStringLiteral("folder.mp4")) << Verdict::NotReadable;
        // A pipe nobody writes to: never opened, so never waited on.
        QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.mp4"))).constData(), 0600) == 0);
        QTest::newRow("a named pipe") << path(QStringLiteral("pipe.mp4")) << Verdict::NotReadable;

        const QString sound = path(QStringLiteral("sound.mp4"));
        QVERIFY(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:duration=1"), sound}));
        QTest::newRow("sound only") << sound << Verdict::NotReadable;
        const QString noTracks = path(QStringLiteral("notracks.mp4"));
        // Zero frames are asked for, which leaves a well-formed MP4 with nothing in it.
        QVERIFY(ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-frames:v"), QStringLiteral("0"),
                        noTracks}));
        QTest::newRow("an MP4 without tracks") << noTracks << Verdict::NotReadable;

        // Headers that announce a video stream, cut before its first picture. Matroska opens only once
        // its first cluster begins: cut before it, the file is no video that can be read.
        const QByteArray mp4Head = cutAfter(video(QStringLiteral("bframes.mp4")), "mdat");
        QVERIFY(!mp4Head.isEmpty() && write(path(QStringLiteral("head.mp4")), mp4Head));
        QTest::newRow("an MP4 cut at its media data") << path(QStringLiteral("head.mp4")) << Verdict::NoFrames;
        const QByteArray mkvHead = cutAfter(video(QStringLiteral("bframes.mkv")), QByteArray::fromHex("1f43b675"));
        // cutAfter keeps the marker, so its four bytes are taken off again to end the file just
        // before the cluster. The check for empty comes first because chopped(4) needs at least
        // four bytes.
        QVERIFY(!mkvHead.isEmpty() && write(path(QStringLiteral("head.mkv")), mkvHead.chopped(4)));
        QTest::newRow("a Matroska file cut before its clusters") << path(QStringLiteral("head.mkv")) << Verdict::NotReadable;
    }

    void judgesEachKindOfFile()
    {
        QFETCH(QString, file);
        QFETCH(Verdict, verdict);
        QCOMPARE(videofileprobe::probe(file), verdict);
    }

    // Playlists would have the demuxer open the files they name: refused, although they name a video.
    void refusesPlaylists_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The video named by the playlists must exist next to them; otherwise the refusal could
        // just mean a missing file.
        const QString target = video(QStringLiteral("bframes.mp4"));
        QVERIFY(!target.isEmpty());
        QTest::newRow("concat") << QByteArray("ffconcat version 1.0\nfile bframes.mp4\n");
        QTest::newRow("HLS") << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.2,\nbframes.mp4\n#EXT-X-ENDLIST\n");
        QTest::newRow("HLS of a URL")
            << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.2,\nhttp://127.0.0.1:9/x.ts\n#EXT-X-ENDLIST\n");
    }

    void refusesPlaylists()
    {
        QFETCH(QByteArray, text);
        const QString file = path(QStringLiteral("playlist.mp4"));
        QVERIFY(write(file, text));
        QCOMPARE(videofileprobe::probe(file), Verdict::NotReadable);
    }

    void texts()
    {
        // An accepted video has an empty text, so an empty answer means there is nothing to
        // complain about.
        QCOMPARE(videofileprobe::text(Verdict::Video), QString());
        QCOMPARE(videofileprobe::text(Verdict::Empty), QStringLiteral("The file is empty"));
        QCOMPARE(videofileprobe::text(Verdict::NotReadable), QStringLiteral("This file is not a video this program can read"));
        QCOMPARE(videofileprobe::text(Verdict::NoFrames), QStringLiteral("The video has no frames"));
        QCOMPARE(videofileprobe::text(Verdict::Missing), QStringLiteral("The file does not exist"));
    }

    void cancelledCheckStops()
    {
        // The flag is set before the check begins. The file is one that is otherwise judged a
        // video, and a cancelled check gives NotReadable, so the verdict alone does not tell the
        // two apart.
        const std::atomic<bool> cancelled{true};
        QCOMPARE(videofileprobe::probe(video(QStringLiteral("bframes.mp4")), &cancelled), Verdict::NotReadable);
    }

    // Damaged copies of real videos: every cut and every flipped byte is judged, none is read past its end.
    void survivesDamagedVideos()
    {
        int judged = 0;
        for (const char* name : {"bframes.mp4", "bframes.mkv", "part2.avi"}) {
            const QByteArray bytes = readAll(video(QLatin1String(name)));
            QVERIFY(!bytes.isEmpty());
            const QString file = path(QStringLiteral("damaged.") + QFileInfo(QLatin1String(name)).suffix());
            for (int k = 1; k < 40; ++k) {
                // k runs from 1 to 39, so a copy is neither empty nor whole. The product is
                // computed in 64 bits so that it cannot overflow for a larger file.
                QVERIFY(write(file, bytes.left(int(qint64(bytes.size()) * k / 40))));
                // The verdict is not compared, since a damaged copy may still be a readable video.
                // What counts is that the call returns.
                videofileprobe::probe(file);
                ++judged;
            }
            QRandomGenerator random(7);
            for (int k = 0; k < 60; ++k) {
                // The copy shares its data with the original until the first write, which leaves
                // the original intact for the next round.
                QByteArray copy = bytes;
                const int flips = 1 + int(random.bounded(32));
                // Most flips in the header, where the sizes and counts are.
                for (int f = 0; f < flips; ++f) {
                    // Half of the draws are limited to the first 4096 bytes, or to the whole file
                    // if it is shorter; the other half may hit any byte.
                    const int range = random.bounded(2) ? qMin(4096, int(copy.size())) : int(copy.size());
                    copy[int(random.bounded(range))] = static_cast<char>(random.bounded(256));
                }
                QVERIFY(write(file, copy));
                videofileprobe::probe(file);
                ++judged;
            }
        }
        // 39 cuts and 60 altered copies for each of three videos, 297 in all, which shows that no
        // loop was cut short.
        QCOMPARE(judged, 3 * (39 + 60));
    }

    // The view's object: answers in the order asked, running meanwhile.
    void checksInOrderOffTheCallersThread()
    {
        VideoFileCheck check;
        // The spies are connected before the first check, so no signal is missed.
        QSignalSpy answers(&check, &VideoFileCheck::checked);
        QSignalSpy running(&check, &VideoFileCheck::runningChanged);
        const QUrl good = QUrl::fromLocalFile(video(QStringLiteral("bframes.mkv")));
        const QUrl empty = QUrl::fromLocalFile(path(QStringLiteral("empty.mp4")));
        // Written here as well, so that this test also works when run alone.
        QVERIFY(write(empty.toLocalFile(), QByteArray()));
        check.check(good);
        QVERIFY(check.running());
        check.check(empty);
        check.check(QUrl(QStringLiteral("https://example.org/video.mp4")));
        // Runs the event loop while waiting, so that answers from another thread can be delivered
        // to this one.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 30000);
        QVERIFY(!check.running());
        // Once on and once off: the three checks form a single run, without a drop to idle between
        // them.
        QCOMPARE(running.size(), 2);
        QCOMPARE(answers.at(0), (QVariantList{good, QString()}));
        QCOMPARE(answers.at(1), (QVariantList{empty, QStringLiteral("The file is empty")}));
        // A URL that is no local file is answered like a missing one, and in its turn.
        QCOMPARE(answers.at(2).at(1).toString(), QStringLiteral("The file does not exist"));
    }

    // A check still running when its view goes: dropped, and the reading stops.
    void droppedWithItsOwner()
    {
        const QString big = path(QStringLiteral("big.mp4"));
        // 8 MiB gives the first check something to read while the object goes away at the end of
        // the block; the second is still to be answered then.
        QVERIFY(write(big, randomBytes(8 << 20, 3)));
        {
            VideoFileCheck check;
            check.check(QUrl::fromLocalFile(big));
            check.check(QUrl::fromLocalFile(video(QStringLiteral("bframes.mp4"))));
        }
        // False if the pool still has work after 30 s, which a check that ignored the loss of its
        // owner could cause.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    }
};

OVT_TEST_MAIN(TestVideoFileCheck)

#include "tst_videofilecheck.moc"
