/*
 * Checks VideoUtilities, which runs ffprobe and ffmpeg to list a video's frames, find the key
 * frame before a position and cut clips. Static helpers are compared directly, argument list by
 * argument list and line by line. The running jobs work either with the installed programs on one
 * generated video, or with small shell scripts placed in the folder given to setProgramFolder,
 * which make odd output, failures and slow runs repeatable. Frame tables and clips run in the
 * background, so those tests wait with QTRY macros and read the log through a MessageCatcher
 * created before the job, while the key frame query answers before it returns.
 */
#include "ovt_testmain.h"

#include "media/videoutilities.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using ovt::test::MessageCatcher;

namespace {

// A program of the test's own under the name the object runs.
bool writeScript(const QString& folder, const QString& name, const QByteArray& body)
{
    // The file name must be exactly the program's name, ffprobe or ffmpeg, since that is what
    // programPath looks for in the folder.
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body + "\n");
    // Closing writes out the buffered text, so the script is complete before anyone can run it.
    file.close();
    // Without the execute right the script could not be started as a program.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ffprobeEntry(const QString& file, const QString& entry)
{
    // Runs the real ffprobe, independent of VideoUtilities, so results are not judged by the code
    // under test. The csv option p=0 leaves out the section name and trimming removes the line
    // end, so just the value remains; on failure the text is empty.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                            QStringLiteral("v:0"), QStringLiteral("-show_entries"), entry,
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

} // namespace

// One folder and one source video serve all tests in this class. The tests only read m_video and
// write their clips under names of their own.
class TestVideoUtilities : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase(), which Qt Test runs once before the first test.
    QString m_video;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // 4 s at 25 fps with a key frame every second.
        m_video = path(QStringLiteral("keys.mp4"));
        // The option -g 25 sets the key frame distance: 100 frames with key frames at 0, 25, 50
        // and 75, that is at 0, 1, 2 and 3 s. The expected values in the tests below rest on this
        // layout.
        const int made = QProcess::execute(QStringLiteral("ffmpeg"),
                                           {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                            QStringLiteral("testsrc=size=160x120:rate=25"), QStringLiteral("-t"),
                                            QStringLiteral("4"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                            QStringLiteral("-g"), QStringLiteral("25"), m_video});
        QCOMPARE(made, 0);
    }

    void keyFrameArgumentsWriteThePositionInSixDigits_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("interval");
        QTest::newRow("12.5") << 12.5 << "12.5%+#1";
        // Six significant digits, not six decimals: 1234567 becomes 1.23457e+06, which is 1234570
        // and so 3 s off. At ordinary video lengths the rounding stays far smaller.
        QTest::newRow("1234567") << 1234567.0 << "1.23457e+06%+#1";
        // The smallest power of ten still written without an exponent; 1e-7 in the clip arguments
        // below turns into 1e-07.
        QTest::newRow("0.0001") << 0.0001 << "0.0001%+#1";
        QTest::newRow("0") << 0.0 << "0%+#1";
    }
    void keyFrameArgumentsWriteThePositionInSixDigits()
    {
        QFETCH(double, position);
        QFETCH(QString, interval);
        QCOMPARE(VideoUtilities::keyFrameArguments(QStringLiteral("in.mp4"), position),
                 (QStringList{"in.mp4", "-select_streams", "v", "-show_entries", "frame=pict_type,pts_time", "-of",
                              "csv=p=0:nk=1", "-v", " 0", "-read_intervals", interval}));
    }

    void frameTableAndClipArguments()
    {
        QCOMPARE(VideoUtilities::frameTableArguments(QStringLiteral("/data/in.mp4")),
                 (QStringList{"/data/in.mp4", "-select_streams", "v", "-show_entries",
                              "frame=pict_type,coded_picture_number,pts_time", "-of", "csv=p=0:nk=1", "-v", "0"}));
        // The list has no option to overwrite, so an output that already exists has to be removed
        // before ffmpeg starts.
        QCOMPARE(VideoUtilities::clipArguments(QStringLiteral("in.mp4"), QStringLiteral("out.mp4"), 10, 5),
                 (QStringList{"-i", "in.mp4", "-c", "copy", "-ss", "10", "-t", "5", "out.mp4"}));
        QCOMPARE(VideoUtilities::clipArguments(QStringLiteral("in.mp4"), QStringLiteral("out.mp4"), 1.25, 1e-7),
                 (QStringList{"-i", "in.mp4", "-c", "copy", "-ss", "1.25", "-t", "1e-07", "out.mp4"}));
        // A name that would read as an option is made a path.
        QCOMPARE(VideoUtilities::clipArguments(QStringLiteral("-i.mp4"), QStringLiteral("-y"), 0, 1).mid(1),
                 (QStringList{"./-i.mp4", "-c", "copy", "-ss", "0", "-t", "1", "./-y"}));
        QCOMPARE(VideoUtilities::frameTableArguments(QStringLiteral("-v")).first(), QStringLiteral("./-v"));
    }

    void frameLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("key");
        QTest::addColumn<int>("picture");
        // ffprobe prints the fields in its own order, time before type, whatever order the request
        // names them in.
        QTest::newRow("P frame") << QByteArray("0.040000,P,1\n") << true << 0.04 << false << 1;
        QTest::newRow("I frame") << QByteArray("0.000000,I,0\r\n") << true << 0.0 << true << 0;
        // A picture number that can't be read becomes 0 and the line is still taken, so 0 does not
        // prove a first frame. Type B, like P, is no key frame.
        QTest::newRow("no number") << QByteArray("1.5,B,x\n") << true << 1.5 << false << 0;
        // Empty parts are dropped before counting: 2.0,,I,,7 has five parts, of which three
        // remain, and three is the number a line must have.
        QTest::newRow("empty parts dropped") << QByteArray("2.0,,I,,7\n") << true << 2.0 << true << 7;
        QTest::newRow("two parts") << QByteArray("0.04,P\n") << false << 0.0 << false << 0;
        QTest::newRow("four parts") << QByteArray("0.04,P,1,2\n") << false << 0.0 << false << 0;
        QTest::newRow("empty") << QByteArray("\n") << false << 0.0 << false << 0;
    }
    void frameLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, taken);
        QFETCH(double, time);
        QFETCH(bool, key);
        QFETCH(int, picture);
        QList<qreal> times;
        QList<bool> keys;
        QList<int> pictures;
        QCOMPARE(VideoUtilities::takeFrameLine(line, times, keys, pictures), taken);
        // A line adds one entry to each of the three lists or to none, so the same index always
        // means the same frame in all of them.
        QCOMPARE(times.size(), taken ? 1 : 0);
        QCOMPARE(keys.size(), times.size());
        QCOMPARE(pictures.size(), times.size());
        if (taken) {
            QCOMPARE(times.first(), time);
            QCOMPARE(keys.first(), key);
            QCOMPARE(pictures.first(), picture);
        }
    }

    void programsAreLookedForBesideTheProgramFirst()
    {
        QTemporaryDir folder;
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        // The folder is still empty, so the search falls back to the installed program. This row
        // needs ffprobe in /usr/bin.
        QCOMPARE(utilities.programPath(QStringLiteral("ffprobe")), QStringLiteral("/usr/bin/ffprobe"));
        QVERIFY(writeScript(folder.path(), QStringLiteral("ffprobe"), "exit 0"));
        // The same object now finds the script, so the search is done anew on each call and its
        // result is not kept.
        QCOMPARE(utilities.programPath(QStringLiteral("ffprobe")), folder.filePath(QStringLiteral("ffprobe")));
    }

    void linesSplitAcrossArrivalsAreReadWhole()
    {
        QTemporaryDir folder;
        // The last line comes without its line feed.
        QVERIFY(writeScript(folder.path(), QStringLiteral("ffprobe"),
                            "printf '0.0400'; sleep 0.2; printf '00,P,1\\n0.080000,I,2\\n0.12'; sleep 0.2; "
                            "printf '0000,P,3'"));
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        // getFramesInfo returns before the lists are filled and the job writes into them later, so
        // they have to outlive the run.
        QList<qreal> times;
        QList<bool> keys;
        QList<int> pictures;
        MessageCatcher log;
        utilities.getFramesInfo(m_video, times, keys, pictures);
        QTRY_VERIFY(!utilities.isFrameTableRunning());
        // Waited for separately, because the end of the run is not taken as proof that its rows
        // are already logged. Row 3 is the one without a line feed.
        QTRY_VERIFY(log.contains(QStringLiteral("Picture Number: 3")));
        QCOMPARE(times, (QList<qreal>{0.04, 0.08, 0.12}));
        QCOMPARE(keys, (QList<bool>{false, true, false}));
        QCOMPARE(pictures, (QList<int>{1, 2, 3}));
        QVERIFY(log.contains(QStringLiteral("Timestamp: \"0.08000\" Keyframe: true Picture Number: 2")));
    }

    void frameTableOfAVideo()
    {
        VideoUtilities utilities;
        MessageCatcher log;
        // Fills the object's own lists, read through timestamps(), keyframes() and
        // pictureNumbers(), while getFramesInfo fills lists of the caller. Both share the one
        // frame table job.
        utilities.processFramesInfo(m_video);
        // A second request while the first runs is refused and leaves the first's lists alone.
        QList<qreal> otherTimes;
        QList<bool> otherKeys;
        QList<int> otherPictures;
        utilities.getFramesInfo(m_video, otherTimes, otherKeys, otherPictures);
        QTRY_VERIFY_WITH_TIMEOUT(!utilities.isFrameTableRunning(), 30000);
        // The last of 100 frames: 99 * 0.04 = 3.96.
        QTRY_VERIFY(log.contains(QStringLiteral("Timestamp: \"3.96000\"")));
        QCOMPARE(utilities.timestamps().size(), 100);
        QVERIFY(otherTimes.isEmpty());
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(utilities.keyframes().at(i), i % 25 == 0);
            // The times come from decimal text and the product is rounded too, so they are
            // compared with a tolerance far below the 0.04 s between frames.
            QVERIFY(qAbs(utilities.timestamps().at(i) - i * 0.04) < 1e-6);
            QCOMPARE(utilities.pictureNumbers().at(i), i);
        }
        // The lists are only appended to: a second run doubles them, and its log shows every row twice.
        utilities.processFramesInfo(m_video);
        QTRY_VERIFY_WITH_TIMEOUT(!utilities.isFrameTableRunning(), 30000);
        // Once in the first run's log, twice in the second's.
        QTRY_COMPARE(log.messages().filter(QStringLiteral("Timestamp: \"0.04000\"")).size(), 3);
        QCOMPARE(utilities.timestamps().size(), 200);
    }

    void previousKeyFrameOfAVideo_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("keyFrame");
        QTest::newRow("0.5 s") << 0.5 << 0.0;
        QTest::newRow("2.5 s") << 2.5 << 2.0;
        // 2.96 s is frame 74, the last before the key frame at 3 s, and still belongs to the one
        // at 2 s. The next row shows that a position exactly on a key frame finds that frame
        // itself.
        QTest::newRow("2.96 s") << 2.96 << 2.0;
        QTest::newRow("3 s") << 3.0 << 3.0;
    }
    void previousKeyFrameOfAVideo()
    {
        QFETCH(double, position);
        QFETCH(double, keyFrame);
        VideoUtilities utilities;
        // The value already in the list must survive: the answer is appended, so a caller reads
        // the last entry, not the first.
        QList<qreal> times{7.0};
        QVERIFY(utilities.getPreviousKeyFrameTimestamp(m_video, position, times));
        QCOMPARE(times, (QList<qreal>{7.0, keyFrame}));
    }

    void keyFrameAnswers_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<bool>("key");
        QTest::addColumn<int>("appended");
        QTest::newRow("key frame") << QByteArray("8.000000,I\n") << true << 1;
        // False with a value appended: the frame was read but is no key frame. A caller has to go
        // by the return value, since a grown list alone doesn't mean success.
        QTest::newRow("not a key frame") << QByteArray("8.040000,P\n") << false << 1;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("one value") << QByteArray("8.000000\n") << false << 0;
    }
    void keyFrameAnswers()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, key);
        QFETCH(int, appended);
        QTemporaryDir folder;
        // A real line feed is turned back into backslash and n so that the script stays on one
        // line and printf writes the line feed.
        QVERIFY(writeScript(folder.path(), QStringLiteral("ffprobe"), "printf '" + output.replace("\n", "\\n") + "'"));
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        QList<qreal> times;
        QCOMPARE(utilities.getPreviousKeyFrameTimestamp(m_video, 8.0, times), key);
        QCOMPARE(times.size(), appended);
        if (appended)
            QCOMPARE(times.first(), key ? 8.0 : 8.04);
    }

    void clipIsCutByStreamCopy()
    {
        VideoUtilities utilities;
        const QString clip = path(QStringLiteral("clip.mp4"));
        // Creates an empty file under the clip's name; the temporary QFile closes it at the end of
        // the statement. The clip must replace it.
        QVERIFY(QFile(clip).open(QIODevice::WriteOnly));
        MessageCatcher log;
        utilities.clipVideo(m_video, clip, 1.0, 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Video clipped successfully!")), 30000);
        QCOMPARE(ffprobeEntry(clip, QStringLiteral("stream=codec_name")), QStringLiteral("mpeg4"));
        const double duration = ffprobeEntry(clip, QStringLiteral("stream=duration")).toDouble();
        // 2 s * 25 fps = 50 frames. The start at 1 s is a key frame, so copying needs no earlier
        // frames to decode the first picture.
        QVERIFY2(duration > 1.9 && duration < 2.1, qPrintable(QString::number(duration)));
        // Stream copy: the clip's frames are the source's, starting on its key frame at 1 s.
        QCOMPARE(ffprobeEntry(clip, QStringLiteral("stream=nb_frames")), QStringLiteral("50"));
    }

    // File dialogs give URL texts: the clip replaces the chosen existing file (ffmpeg would otherwise ask
    // on its input and never end), and the other jobs read such a name too.
    void fileUrlNamesAreTheirFiles()
    {
        // Decoding matters for names with a hash sign, which a URL carries as %23. Plain paths and
        // URLs that are not files pass unchanged.
        QCOMPARE(VideoUtilities::localFileName(QStringLiteral("file:///data/a%23b c.mp4")),
                 QStringLiteral("/data/a#b c.mp4"));
        QCOMPARE(VideoUtilities::localFileName(QStringLiteral("/data/in.mp4")), QStringLiteral("/data/in.mp4"));
        QCOMPARE(VideoUtilities::localFileName(QStringLiteral("http://host/in.mp4")),
                 QStringLiteral("http://host/in.mp4"));
        const QString input = QUrl::fromLocalFile(m_video).toString();
        // The space and the hash sign make sure that the name survives the way to a URL and back.
        const QString clip = path(QStringLiteral("chosen #1.mp4"));
        {
            QFile file(clip);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an earlier clip");
        }
        VideoUtilities utilities;
        MessageCatcher log;
        utilities.clipVideo(input, QUrl::fromLocalFile(clip).toString(), 1.0, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!utilities.isClipRunning(), 30000);
        QVERIFY(log.contains(QStringLiteral("Video clipped successfully!")));
        QCOMPARE(ffprobeEntry(clip, QStringLiteral("stream=nb_frames")), QStringLiteral("25"));
        QList<qreal> times;
        // The same URL goes through the other two jobs: the key frame before 2.5 s is at 2 s, and
        // the table has all 100 frames.
        QVERIFY(utilities.getPreviousKeyFrameTimestamp(input, 2.5, times));
        QCOMPARE(times, (QList<qreal>{2.0}));
        utilities.processFramesInfo(input);
        QTRY_VERIFY_WITH_TIMEOUT(!utilities.isFrameTableRunning(), 30000);
        QTRY_COMPARE(utilities.timestamps().size(), 100);
    }

    void failedOrCrashedClipIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("exit code 1") << QByteArray("exit 1");
        // The shell sends itself the signal and so ends without an exit code of its own. It has to
        // be reported like a plain exit code 1, and neither may log the success message.
        QTest::newRow("crash") << QByteArray("kill -SEGV $$");
    }
    void failedOrCrashedClipIsAFailure()
    {
        QFETCH(QByteArray, script);
        QTemporaryDir folder;
        QVERIFY(writeScript(folder.path(), QStringLiteral("ffmpeg"), script));
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        MessageCatcher log;
        utilities.clipVideo(m_video, path(QStringLiteral("failed.mp4")), 0, 1);
        QTRY_VERIFY(log.contains(QStringLiteral("Error - Failed to clip the video:")));
        QVERIFY(!log.contains(QStringLiteral("Video clipped successfully!")));
    }

    void aClipRequestWhileOneRunsChangesNothing()
    {
        QTemporaryDir folder;
        // Long enough for the second request to arrive while the first is still running; the
        // script writes no clip.
        QVERIFY(writeScript(folder.path(), QStringLiteral("ffmpeg"), "sleep 0.5"));
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        const QString kept = path(QStringLiteral("kept.mp4"));
        {
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier clip");
        }
        utilities.clipVideo(m_video, path(QStringLiteral("first.mp4")), 0, 1);
        QVERIFY(utilities.isClipRunning());
        utilities.clipVideo(m_video, kept, 0, 1);
        // The refusal comes before the old output is removed. In the other order a refused request
        // would delete the user's earlier clip and put nothing in its place.
        QVERIFY(QFile::exists(kept));
        QTRY_VERIFY(!utilities.isClipRunning());
    }

    void missingProgramsStartNothing()
    {
        QTemporaryDir folder;
        // The original value is kept to be put back, since the environment belongs to the whole
        // process and later tests need the installed programs.
        const QByteArray path = qgetenv("PATH");
        // Both places searched, the program folder and PATH, now point to the same empty folder,
        // so neither program can be found.
        qputenv("PATH", folder.path().toLocal8Bit());
        VideoUtilities utilities;
        utilities.setProgramFolder(folder.path());
        QList<qreal> times;
        QVERIFY(!utilities.getPreviousKeyFrameTimestamp(m_video, 1.0, times));
        QVERIFY(times.isEmpty());
        MessageCatcher log;
        // The local variable path hides the method of that name, hence the explicit this.
        const QString out = this->path(QStringLiteral("gone.mp4"));
        QVERIFY(QFile(out).open(QIODevice::WriteOnly));
        utilities.clipVideo(m_video, out, 0, 1);
        utilities.processFramesInfo(m_video);
        // Runs the event loop for a moment, so that a job started by mistake could still report
        // and be noticed below.
        QTest::qWait(100);
        qputenv("PATH", path);
        // The old output is gone although no ffmpeg was found: clipVideo removes it without first
        // making sure that the program exists.
        QVERIFY(!QFile::exists(out));
        QVERIFY(utilities.timestamps().isEmpty());
        // Neither success nor failure is logged, as both messages contain the word clip.
        QVERIFY(log.messages().filter(QStringLiteral("clip")).isEmpty());
    }
};

OVT_TEST_MAIN(TestVideoUtilities)
#include "tst_videoutilities.moc"
