#include "ovt_testmain.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Runs the program itself, headless, against the test's own data folder.
class TestOrvanta : public QObject
{
    Q_OBJECT

private slots:
    void startsInOrder()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(OVT_PROGRAM_PATH), {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += program.readAll()).contains("plugins dir:"), 20000);
        program.kill();
        program.waitForFinished();
        output += program.readAll();

        const QList<QByteArray> steps = {"ORVANTA VERSION ", "Running on", "localization found for",
                                         "OVTCommon::init()", "plugins dir:"};
        qsizetype last = -1;
        for (const QByteArray& step : steps) {
            const qsizetype at = output.indexOf(step);
            QVERIFY2(at > last, step.constData());
            last = at;
        }
    }

    void uncreatableDataFolderEndsAtOnce()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), blocker.fileName() + QStringLiteral("/data"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OVT_PROGRAM_PATH), {});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 255);
        QVERIFY(program.readAllStandardError().contains("Unable to access application data directory: "));
    }
};

OVT_TEST_MAIN(TestOrvanta)
#include "tst_orvanta.moc"
