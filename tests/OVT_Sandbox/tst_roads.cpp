#include "ovt_testmain.h"
#include "roadrun.h"

#include "brachialsequence.h"
#include "../OVT_Common/media/mediaprobe.h"
#include "syntheticwall.h"

#include "archive/ovt_storage.h"
#include "archive/user.h"
#include "documents/ovtcarotiddocumentimt.h"
#include "settings/settingsmanager.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace ovt::test;

namespace {

// A road the test writes itself, in the test's own temporary folder.
QString writtenRoad(const QString& name, const QByteArray& text)
{
    const QString path = QDir::temp().filePath(name);
    return writeFile(path, text) ? path : QString();
}

int rows(const QString& table)
{
    QSqlQuery query(*storage::db());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// The road runner of the launcher on the real program under an X server: what a failing road says and
// leaves, the program's file dialogs driven as a user drives them, and an archive built by the
// fixtures as the program's first screen finds it.
class TestRoads : public QObject
{
    Q_OBJECT

private slots:
    void qmlWarningsAreTold_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warning");
        QTest::newRow("engine warning") << "2024-01-02  03:04:05.006 W-> qrc:/qml/Dashboard.qml:52:9: TypeError: x"
                                        << true;
        QTest::newRow("binding loop") << "2024-01-02  03:04:05.006 W-> qrc:/qml/main.qml:9:1: QML Item: Binding loop"
                                      << true;
        QTest::newRow("script") << "2024-01-02  03:04:05.006 C-> file:///a/validators.js:3: Error" << true;
        QTest::newRow("type warning") << "2024-01-02  03:04:05.006 W-> QML Connections: Detected function" << true;
        QTest::newRow("debug line naming a file") << "2024-01-02  03:04:05.006 D-> qrc:/qml/Login.qml:5: note" << false;
        QTest::newRow("program warning") << "2024-01-02  03:04:05.006 W-> The archive key opens neither" << false;
        QTest::newRow("launcher") << "launcher: line 3 (press a.qml:1)" << false;
    }

    void qmlWarningsAreTold()
    {
        QFETCH(QString, line);
        QFETCH(bool, warning);
        QCOMPARE(isQmlWarningLine(line), warning);
    }

    // The road ends at the press with a line naming it and what was missing, a picture of the login
    // screen as it was, and the program ended in order.
    void aPressOfAMissingItemFailsAtItsLineWithAPicture()
    {
        RoadRun road(QStringLiteral("missingitem.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.failedAt(5, &why), qPrintable(why));
        QVERIFY2(road.output().contains("failed at line 5 (press login/noSuchButton 3000): no item "
                                        "\"login/noSuchButton\" (waited 3000 ms); picture of the window: "),
                 road.output().right(3000).constData());
        QVERIFY(!road.output().contains("asked the window to close"));
        QVERIFY(road.output().contains("uninitAllModules DONE"));
        const QImage picture = road.picture(QStringLiteral("missingitem-failed.png"));
        QCOMPARE(picture.size(), QSize(1366, 768));
        // The login panel.
        QCOMPARE(QColor(picture.pixel(523, 394)), QColor(0x22, 0x22, 0x22));
    }

    void aWaitThatTimesOutSaysWhatItSaw_data()
    {
        QTest::addColumn<QByteArray>("wait");
        QTest::addColumn<QByteArray>("told");
        QTest::newRow("a value") << QByteArray("wait property login/loginButton.visible false 2000")
                                 << QByteArray("login/loginButton.visible is \"true\", not \"false\" (waited 2000 ms)");
        QTest::newRow("another value") << QByteArray("wait property login/loginButton.visible not true 2000")
                                       << QByteArray("login/loginButton.visible is still \"true\" (waited 2000 ms)");
        QTest::newRow("a number near") << QByteArray("wait property login/loginButton.visible 5 within 0.5 2000")
                                       << QByteArray("login/loginButton.visible is \"true\", not within 0.5 of 5");
    }

    void aWaitThatTimesOutSaysWhatItSaw()
    {
        QFETCH(QByteArray, wait);
        QFETCH(QByteArray, told);
        // The steps before it hold: "not" and "within" as a road meets them.
        const QString file = writtenRoad(QStringLiteral("timeout.road"),
                                         "wait visible login 60000\n"
                                         "check login/loginButton.visible not false\n"
                                         "check login/loginButton.opacity 1 within 0.01\n"
                                         + wait + "\n"
                                         "quit\n");
        RoadRun road(file);
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.failedAt(4, &why), qPrintable(why));
        QVERIFY2(road.output().contains(told), road.output().right(3000).constData());
    }

    // A timed wait is said with its figure, from the press to the frame that shows the archive; a
    // sample counts a property's changes. Both leave the road as it was.
    void timedWaitsAndSamplesAreSaid()
    {
        const QString file = writtenRoad(QStringLiteral("timed.road"),
                                         "login $OVT_ROAD_USER $OVT_ROAD_PASSWORD\n"
                                         "wait visible dashboard 60000\n"
                                         "time archive\n"
                                         "press archiveButton\n"
                                         "wait visible archive 60000\n"
                                         "timed archive\n"
                                         "wait property tableEntities_studies.model.count 0\n"
                                         "timed archive-listed from archive\n"
                                         "sample rows tableEntities_studies.selectionCount 100\n"
                                         "press archive/homeButton\n"
                                         "wait visible dashboard\n"
                                         "quit\n");
        RoadRun road(file);
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        logInAsAlice(road);
        QString why;
        QVERIFY2(road.run() && road.held(&why), qPrintable(why));
        const QString output = QString::fromUtf8(road.output());
        const QRegularExpression said(QStringLiteral("launcher: wait archive: ([0-9]+\\.[0-9]) ms \\(steady clock "));
        const QRegularExpressionMatch shown = said.match(output);
        QVERIFY2(shown.hasMatch(), road.output().right(3000).constData());
        const QRegularExpression listedSaid(
            QStringLiteral("launcher: wait archive-listed: ([0-9]+\\.[0-9]) ms \\(steady clock "));
        const QRegularExpressionMatch listed = listedSaid.match(output);
        QVERIFY2(listed.hasMatch(), road.output().right(3000).constData());
        // Both from the same press; the list is shown with the screen or after it.
        QVERIFY(shown.captured(1).toDouble() > 0);
        QVERIFY(listed.captured(1).toDouble() >= shown.captured(1).toDouble());
        QVERIFY2(output.contains(QStringLiteral("launcher: sample rows: 0 changes in ")), road.output().constData());
    }

    // A road that does not read is refused before the program starts, naming the line.
    void aRoadWithAnUnknownStepNeverStartsTheProgram()
    {
        const QString file = writtenRoad(QStringLiteral("unknown.road"),
                                         "# a road\n"
                                         "wait visible login\n"
                                         "tap loginButton\n"
                                         "quit\n");
        RoadRun road(file);
        QVERIFY(road.run());
        QCOMPARE(road.exitCode(), 2);
        QVERIFY2(road.output().contains("launcher: road " + QFile::encodeName(file) + ": line 3: unknown step \"tap\""),
                 road.output().constData());
        QVERIFY(!road.output().contains("event loop running"));
        QVERIFY(!QFileInfo::exists(road.folders().dataFolder()));
    }

    // A path typed into each of the program's file dialogs reaches the view: the frame table of the
    // chosen video is read, and a clip of it is cut into the chosen output file.
    void theProgramReceivesTheFilesChosenInItsDialogs()
    {
        RoadRun road(QStringLiteral("filedialogs.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        logInAsAlice(road);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(videos::writeLavfi(data + QStringLiteral("/clip.mp4"), QStringLiteral("testsrc=size=320x240:rate=25"), 3));
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_TEST_PLAYERS": true})"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        // One second of the 25 frames per second video.
        const int frames = ffprobeFrameCount(data + QStringLiteral("/cut.mp4"));
        QVERIFY2(frames >= 24 && frames <= 26, qPrintable(QString::number(frames)));
    }

    // Accounts, a patient, a study with its carotid video and a document made by the fixtures are what
    // the program finds: a further operator logs in, and after the quit every row and the media file
    // are still there.
    void anArchiveTheFixturesBuildIsTheProgramsArchive()
    {
        RoadRun road(QStringLiteral("dashboard.road"));
        const QString video = road.folders().folder(QStringLiteral("data-files")) + QStringLiteral("/carotid.mp4");
        WallSequence pulse;
        QVERIFY(videos::writeCarotid(video, pulse, 50));
        QCOMPARE(ffprobeFrameCount(video), 50);
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            QVERIFY(archive.addOperator(QStringLiteral("bobby"), QStringLiteral("Other2?x"), User::readOnlyPermissions) > 0);
            const int patient = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("P-1"),
                                                   QDate(1960, 5, 4), QStringLiteral("F"));
            QVERIFY(patient > 0);
            QObject owner;
            StudyEntity* study = archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"),
                                                  patient, {video}, &owner);
            QVERIFY(study);
            QCOMPARE(study->fileList().size(), 1);
            QVERIFY(archive.addDocument(study, new OVTCarotidDocumentIMT, study->fileList().first()));
        }
        road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("bobby"));
        road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Other2?x"));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));

        QVERIFY(road.openLeftArchive());
        QCOMPARE(rows(QStringLiteral("operators")), 2);
        QCOMPARE(rows(QStringLiteral("patients")), 1);
        QCOMPARE(rows(QStringLiteral("studies")), 1);
        QCOMPARE(rows(QStringLiteral("files")), 1);
        QCOMPARE(rows(QStringLiteral("documents")), 1);
        QSqlQuery query(*storage::db());
        QVERIFY(query.exec(QStringLiteral("SELECT username FROM lastlog")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("bobby"));
        QVERIFY(!query.next());
        QVERIFY(query.exec(QStringLiteral("SELECT id_ovt, last_name FROM patients")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("P-1"));
        QVERIFY(query.exec(QStringLiteral("SELECT id FROM studies")) && query.next());
        const int studyId = query.value(0).toInt();
        query.finish();
        closeArchive();
        const QFileInfoList media = QDir(storage::storageDir().filePath(QString::number(studyId)))
                                        .entryInfoList({QStringLiteral("*.mp4")}, QDir::Files);
        QCOMPARE(media.size(), 1);
        QCOMPARE(ffprobeFrameCount(media.first().filePath()), 50);
    }

    // The probe simulator for a road: listening on the port the road is given.
    void startsTheProbeSimulatorForARoad()
    {
        RoadRun road(QStringLiteral("login.road"));
        QVERIFY(road.startProbeSimulator());
        const quint16 port = road.environmentValue(QStringLiteral("OVT_ROAD_PROBE_PORT")).toUShort();
        QVERIFY(port > 0);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(10000));
    }

    // The FMD tests' brachial sequence as a video of known frames.
    void writesABrachialVideo()
    {
        RunFolders folders;
        const QString video = folders.folder(QStringLiteral("videos")) + QStringLiteral("/brachial.mp4");
        DiameterCurve curve;
        const BrachialScene scene = BrachialSequence::centredScene(10, curve, 0, 10, 1);
        QVERIFY(videos::writeBrachial(video, scene, curve, 40));
        QCOMPARE(ffprobeFrameCount(video), 40);
    }
};

OVT_TEST_MAIN(TestRoads)
#include "tst_roads.moc"
