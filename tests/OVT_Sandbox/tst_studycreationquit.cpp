#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "study/studyentity.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <csignal>

using namespace ovt::test;

// A session's end (SIGTERM at a logout or a shutdown) while the wizard's start converts a video, in the
// real program: the quit cancels the conversion instead of waiting for it, takes the new study back as
// a failed creation does, and the next start lists the archive's complete study alone.
class TestStudyCreationQuit : public QObject
{
    Q_OBJECT

private slots:
    void sessionEndDuringCreationTakesTheStudyBack()
    {
        RoadRun road(QStringLiteral("creationquit.road"));
        // Three minutes at 640 x 480: seconds of conversion, the quit comes at its first frames.
        QVERIFY(videos::writeLavfi(road.folders().folder(QStringLiteral("data-files")) + QStringLiteral("/long.mp4"),
                                   QStringLiteral("testsrc=size=640x480:rate=25"), 180));
        const QString earlier = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/earlier.mp4");
        QVERIFY(videos::writeLavfi(earlier, QStringLiteral("testsrc=size=320x240:rate=25"), 2));
        QString kept;
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("P-1"),
                                               QDate(1980, 2, 3), QStringLiteral("F"));
            QVERIFY(ada > 0);
            Institute north;
            north.set_name(QStringLiteral("Clinica Nord"));
            QVERIFY(north.save());
            QObject owner;
            const StudyEntity* study =
                archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), ada, {earlier}, &owner);
            QVERIFY(study);
            kept = QString::number(study->id());
        }
        logInAsAlice(road);
        road.signalWhen("road creationquit done", SIGTERM);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QByteArray missing;
        QVERIFY2(inOrder(road.output(),
                         {"Video Transcoding Input File", "SIGTERM received: quitting as the Quit action does",
                          "the quit cancels the running study creation", "Encoder::convertVideo -> process aborted",
                          "OVTCommon::uninit()", "uninitAllModules DONE"},
                         &missing),
                 missing.constData());

        // Nothing of the new study: no rows, no storage folder, no media.
        QVERIFY(road.openLeftArchive());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT id FROM studies")), kept.toInt());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM files")), 1);
        const QDir storage = storage::storageDir();
        QCOMPARE(storage.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kept});
        QCOMPARE(QDir(storage.filePath(kept)).entryList(QDir::Files).size(), 1);
        closeArchive();

        road.setRoad(QStringLiteral("studieslisted.road"));
        QVERIFY(road.run());
        QVERIFY2(road.held(&why), qPrintable(why));
    }
};

OVT_TEST_MAIN(TestStudyCreationQuit)
#include "tst_studycreationquit.moc"
