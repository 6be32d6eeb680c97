/*
 * Runs a separate probe program and checks what its logging leaves behind: the files in the log
 * folder and the lines on standard error. Each test starts from a removed data folder, has the
 * probe carry out one command, and then matches the lines against patterns, because time stamps
 * differ from run to run. A process of its own gives each run a fresh log file and lets a fatal
 * message end the probe without ending the tests. Test and probe have to agree on the data folder,
 * since the tests look for the files under their own getDataLocationDirectory().
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"

#include <QProcess>

using namespace ovt::test;

namespace {

struct Run
{
    // Tells a normal end from a crash; it is not the exit code of the program.
    QProcess::ExitStatus status;
    QString out;
    QString err;
};

Run probe(const QString& command, const QStringList& arguments = {})
{
    QProcess process;
    // Arguments go as separate list entries without a shell, so a message with a line feed in it
    // still arrives as one argument.
    process.start(QStringLiteral(STORAGE_PROBE), QStringList{command} + arguments);
    process.waitForFinished(60000);
    return {process.exitStatus(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Built anew for each call, so a listing taken after a probe run does not come from entries that
// an earlier QDir has cached.
QDir logDir()
{
    return QDir(getDataLocationDirectory() + "/log");
}

// The names begin with a time stamp from year down to second, so sorting by name puts the oldest
// file first. thinning() relies on that order.
QStringList logFiles()
{
    return logDir().entryList({"*log.txt"}, QDir::Files, QDir::Name);
}

// Has no anchors of its own: callers add ^ and $ where the stamp must begin or end a line. Two
// blanks stand between date and time.
const QString timePattern = QStringLiteral("\\d{4}-\\d{2}-\\d{2}  \\d{2}:\\d{2}:\\d{2}\\.\\d{3}");

} // namespace

class TestStorageLog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it, files of earlier
    // runs would upset the checks that count log files.
    void init() { removeDataFolder(); }

    void fileName()
    {
        const QString name = storage::getLogFileName();
        // The folder is escaped because a path may hold characters, such as dots, that mean
        // something else in a pattern.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(getDataLocationDirectory()) +
                                    "/log/\\d{14}_log\\.txt$").match(name).hasMatch(), qPrintable(name));
    }

    void linesOfOneRun()
    {
        const Run run = probe("log");
        QCOMPARE(run.status, QProcess::NormalExit);
        const QStringList files = logFiles();
        QCOMPARE(files.size(), 1);
        const QStringList lines = QString::fromLocal8Bit(readFile(logDir().filePath(files.first()))).split('\n');
        QVERIFY(QRegularExpression("^Software starter at: " + timePattern + "$").match(lines.first()).hasMatch());
        QCOMPARE(lines.last(), QString()); // every line ends with a line break

        const QString source = QStringLiteral(" \\(storage_probe\\.cpp:\\d+\\)$");
        // The messages between the starter line and the end, in the order they are logged. The
        // last one comes from the log code itself, which is why the pattern below also accepts
        // ovt_log.cpp as the source.
        const QList<QPair<QString, QString>> expected{{"D", "probe debug"},    {"I", "probe info"},
                                                      {"W", "probe warning"},  {"C", "probe critical"},
                                                      {"D", "Closing log file"}};
        // Five messages, plus the starter line and the empty entry that split() yields after the
        // last line break: 7.
        QCOMPARE(lines.size(), expected.size() + 2);
        for (int i = 0; i < expected.size(); ++i) {
            const QRegularExpression line("^" + timePattern + " " + expected.at(i).first + "-> " +
                                          QRegularExpression::escape(expected.at(i).second) + "(" + source + "|" +
                                          " \\(ovt_log\\.cpp:\\d+\\)$)");
            QVERIFY2(line.match(lines.at(i + 1)).hasMatch(), qPrintable(lines.at(i + 1)));
        }

        // Standard error: the same lines without the source, then what comes after the close.
        const QStringList err =
            run.err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^" + timePattern + " "));
        // Leaves out the starter line and the empty last entry. The time stamps stay in, so the
        // comparison also demands that file and standard error carry the same stamp for a message.
        QStringList withoutSource = lines.mid(1, expected.size());
        for (QString& line : withoutSource)
            line.remove(QRegularExpression(QStringLiteral(" \\([^()]+:\\d+\\)$")));
        // Seven again, but for another reason: the five shared messages are followed by two that
        // come after the file is closed and reach standard error only.
        QCOMPARE(err.size(), expected.size() + 2);
        QCOMPARE(err.mid(0, expected.size()), withoutSource);
        QVERIFY2(QRegularExpression("^" + timePattern + " D-> Log file closed$").match(err.at(expected.size())).hasMatch(),
                 qPrintable(err.at(expected.size())));
        QVERIFY2(QRegularExpression("^" + timePattern + " D-> probe after close$").match(err.last()).hasMatch(),
                 qPrintable(err.last()));
    }

    // What the handler is given of the source, and a message that spans lines: each message stays one
    // line of the file and of standard error, and a line number is only written when there is one.
    void sourceAndLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // The two tails are what must follow "D-> " in the file and on standard error; only the
        // file names the source.
        QTest::addColumn<QString>("fileTail");
        QTest::addColumn<QString>("errTail");

        QTest::newRow("file and line") << "src/a/b/widget.cpp" << 12 << "plain" << "plain (widget.cpp:12)"
                                       << "plain";
        // Neither -1 nor 0 is written as a line number, and just the last part of the path is
        // kept, for a qrc address too.
        QTest::newRow("line unknown (-1)") << "qrc:/qml/main.qml" << -1 << "plain" << "plain (main.qml)" << "plain";
        QTest::newRow("line unknown (0)") << "src/widget.cpp" << 0 << "plain" << "plain (widget.cpp)" << "plain";
        QTest::newRow("no source") << "" << 0 << "plain" << "plain ()" << "plain";
        // A line break is written as a backslash and a letter, so the text stays on one line and a
        // reader can still see where the break was.
        QTest::newRow("line feed") << "src/widget.cpp" << 7 << "first\nsecond" << "first\\nsecond (widget.cpp:7)"
                                   << "first\\nsecond";
        QTest::newRow("line feed at the end") << "src/widget.cpp" << 7 << "first\n" << "first\\n (widget.cpp:7)"
                                              << "first\\n";
        QTest::newRow("carriage return and line feed")
            << "src/widget.cpp" << 7 << "first\r\nsecond" << "first\\r\\nsecond (widget.cpp:7)"
            << "first\\r\\nsecond";
    }

    void sourceAndLines()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, message);
        QFETCH(QString, fileTail);
        QFETCH(QString, errTail);

        const Run run = probe("context", {file, QString::number(line), message});
        QCOMPARE(run.status, QProcess::NormalExit);
        const QStringList files = logFiles();
        QCOMPARE(files.size(), 1);
        const QStringList lines = QString::fromLocal8Bit(readFile(logDir().filePath(files.first()))).split('\n');
        // The first line, the message, "Closing log file", and the end of the last line.
        QCOMPARE(lines.size(), 4);
        const QRegularExpression messageLine("^" + timePattern + " D-> " + QRegularExpression::escape(fileTail) + "$");
        QVERIFY2(messageLine.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains("Closing log file"), qPrintable(lines.at(2)));

        const QStringList err =
            run.err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^" + timePattern + " "));
        // One more than the two messages in the file, as the notice after closing goes to standard
        // error alone.
        QCOMPARE(err.size(), 3);
        const QRegularExpression errLine("^" + timePattern + " D-> " + QRegularExpression::escape(errTail) + "$");
        QVERIFY2(errLine.match(err.first()).hasMatch(), qPrintable(err.first()));
    }

    void fatalEndsProcess()
    {
        const Run run = probe("fatal");
        QCOMPARE(run.status, QProcess::CrashExit);
        const QString file = QString::fromLocal8Bit(readFile(logDir().filePath(logFiles().first())));
        // The fatal line has to be the last in the file, with no closing message after it. It must
        // therefore reach the disk before the process aborts.
        QVERIFY(QRegularExpression(timePattern + " F-> probe fatal \\(storage_probe\\.cpp:\\d+\\)\n$")
                    .match(file).hasMatch());
        QVERIFY(run.err.contains("F-> probe fatal\n"));
    }

    void thinning_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("deleted");
        // A run leaves at most 200 files, its own included. With 205 present, 6 go: 205 + 1 - 6 =
        // 200.
        QTest::newRow("199 present") << 199 << 0;
        QTest::newRow("200 present") << 200 << 1;
        QTest::newRow("205 present") << 205 << 6;
    }

    void thinning()
    {
        QFETCH(int, present);
        QFETCH(int, deleted);
        QVERIFY(logDir().mkpath("."));
        // Stamps from a year ago sort before the file that the probe creates, so the made-up files
        // are the oldest.
        const QDateTime first = QDateTime::currentDateTime().addYears(-1);
        QStringList old;
        for (int i = 0; i < present; ++i) {
            old << first.addSecs(i).toString("yyyyMMddhhmmss") + "_log.txt";
            QFile(logDir().filePath(old.last())).open(QIODevice::WriteOnly);
        }
        QVERIFY(probe("log").status == QProcess::NormalExit);
        const QStringList files = logFiles();
        QCOMPARE(files.size(), present + 1 - deleted);
        // The oldest must go first: with 6 deleted, old.at(0) to old.at(5) are gone and old.at(6)
        // leads the list.
        QCOMPARE(files.first(), old.at(deleted));
    }
};

OVT_TEST_MAIN(TestStorageLog)
#include "tst_storagelog.moc"
