#include "ovt_testmain.h"
#include "roaddata.h"
#include "roadrun.h"
#include "syntheticwall.h"

#include "archive/institute.h"
#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ovt::test;

namespace {

const QString carotidUuid = QStringLiteral("{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}");

int rows(const QString& statement)
{
    QSqlQuery query(*storage::db());
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

void logInAlice(RoadRun& road)
{
    road.setEnvironment(QStringLiteral("OVT_ROAD_USER"), QStringLiteral("alice"));
    road.setEnvironment(QStringLiteral("OVT_ROAD_PASSWORD"), QStringLiteral("Secret1!"));
}

// A picture of the run, kept in the build folder.
bool keepPicture(const RoadRun& road, const QString& name)
{
    const QImage picture = road.picture(name);
    return picture.size() == QSize(1366, 768) && picture.save(QStringLiteral(OVT_STUDIES_PICTURES "/") + name);
}

bool copyFolder(const QString& from, const QString& to)
{
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    return copy.waitForFinished(60000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}


// The pulsating artery of the carotid tests as the run's video; its path, empty on failure.
QString carotidVideo(RoadRun& road)
{
    const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
    WallSequence pulse;
    return videos::writeCarotid(video, pulse, 50) ? video : QString();
}

// Ada's carotid study on the video, at an institute (an export names it), with a Stiffness and IMT
// document; null on failure.
StudyEntity* addAdasStudy(ArchiveBuilder& archive, const QString& video, QObject* owner)
{
    const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("P-0002"),
                                       QDate(1815, 12, 10), QStringLiteral("F"));
    Institute clinic;
    clinic.set_name(QStringLiteral("Clinica Nord"));
    if (ada <= 0 || !clinic.save())
        return nullptr;
    StudyEntity* study = archive.addStudy(carotidUuid, QStringLiteral("Carotid_Vantor"), ada, {video}, owner);
    if (!study)
        return nullptr;
    study->setInstituteId(clinic.id());
    if (!study->save(true) || !archive.addDocument(study, new OVTCarotidDocumentStiffnessAndIMT, study->fileList().first()))
        return nullptr;
    return study;
}
} // namespace

// The archive's Studies tab in the real program with both plug-ins: a study found by a chip, its
// document's review opened from the documents view and closed, the study exported into a folder, and
// that folder imported by the program over a second archive.
class TestStudiesTab : public QObject
{
    Q_OBJECT

private slots:
    void findsReviewsExportsAndImportsAStudy()
    {
        // Made before the runs: each run's own temporary folder goes with it.
        QTemporaryDir kept;
        QVERIFY(kept.isValid());
        const QString exported = kept.filePath(QStringLiteral("ada.car"));
        {
            RoadRun road(QStringLiteral("studiestab.road"));
            const QString data = road.folders().folder(QStringLiteral("data-files"));
            QVERIFY(QDir().mkpath(data + QStringLiteral("/exports")));
            const QString video = carotidVideo(road);
            QVERIFY(!video.isEmpty());
            {
                ArchiveBuilder archive;
                const int alice = archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!"));
                QVERIFY(alice > 0);
                QObject owner;
                QVERIFY(addAdasStudy(archive, video, &owner));
                const int mario = archive.addPatient(QStringLiteral("Mario"), QStringLiteral("Rossi"),
                                                     QStringLiteral("P-0001"), QDate(1960, 5, 1), QStringLiteral("M"));
                QVERIFY(mario > 0);
                // An export names the study's creator.
                QSqlQuery creator(*storage::db());
                for (const QString& table : {QStringLiteral("studies"), QStringLiteral("documents")})
                    QVERIFY(creator.exec(QStringLiteral("UPDATE %1 SET creator_id = %2").arg(table).arg(alice)));
                creator.finish();
                // Newest first: Mario's study on top.
                QVERIFY(archive.addStudy(carotidUuid, QStringLiteral("Carotid_Vantor"), mario, {}, &owner));
            }
            logInAlice(road);
            QVERIFY(road.run());
            QString why;
            QVERIFY2(road.held(&why), qPrintable(why));
            QVERIFY(keepPicture(road, QStringLiteral("studies-review.png")));
            QVERIFY(keepPicture(road, QStringLiteral("studies-exported.png")));
            // The export folder and the study log beside it.
            const QString written = data + QStringLiteral("/exports/ada.car");
            QVERIFY(QFileInfo(written + QStringLiteral("/study")).isFile());
            const QStringList logs = QDir(data + QStringLiteral("/exports"))
                                         .entryList({QStringLiteral("exportReport_*.csv")}, QDir::Files);
            QCOMPARE(logs.size(), 1);
            QVERIFY(QFileInfo(QDir(data + QStringLiteral("/exports")).filePath(logs.first())).size() > 0);
            QVERIFY(copyFolder(written, exported));
        }
        RoadRun road(QStringLiteral("studiesimport.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        QVERIFY(copyFolder(exported, road.folders().folder(QStringLiteral("data-files")) + QStringLiteral("/ada.car")));
        logInAlice(road);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QVERIFY(keepPicture(road, QStringLiteral("studies-imported.png")));
        QVERIFY(road.openLeftArchive());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM documents")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM lastimport")), 1);
        closeArchive();
    }

    // A stored study opened from the studies table in its popup, its video played in the study view's
    // player, and an analysis of that video added through the wizard: the carotid analysis view follows.
    void opensAStudyPlaysItsVideoAndAddsAnAnalysis()
    {
        RoadRun road(QStringLiteral("singlestudy.road"));
        const QString video = carotidVideo(road);
        QVERIFY(!video.isEmpty());
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
            QObject owner;
            QVERIFY(addAdasStudy(archive, video, &owner));
        }
        logInAlice(road);
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        QVERIFY(keepPicture(road, QStringLiteral("single-study.png")));
        QVERIFY(keepPicture(road, QStringLiteral("study-player.png")));
        // The analysis view was opened on the study's one stored video: no second file was made.
        QVERIFY(road.openLeftArchive());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM files")), 1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        closeArchive();
    }
};

OVT_TEST_MAIN(TestStudiesTab)

#include "tst_studiestab.moc"
