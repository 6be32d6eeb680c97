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
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace ovt::test;

namespace {

// Alice walks the road to its end; its pictures are kept in the build folder. False, with the reason,
// otherwise.
bool walkAsAlice(RoadRun& road, const QStringList& pictures, QString* why)
{
    logInAsAlice(road);
    return walkRoad(road, QStringLiteral(OVT_STUDIES_PICTURES), pictures, why);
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
    StudyEntity* study = archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), ada, {video}, owner);
    if (!study)
        return nullptr;
    study->setInstituteId(clinic.id());
    if (!study->save(true) || !archive.addDocument(study, new OVTCarotidDocumentStiffnessAndIMT, study->fileList().first()))
        return nullptr;
    return study;
}

// The archive of a road on one study: Alice, an administrator, and Ada's study on the video.
bool aliceAndAdasStudy(const QString& video)
{
    ArchiveBuilder archive;
    QObject owner;
    return archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0
           && addAdasStudy(archive, video, &owner);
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
                QVERIFY(archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), mario, {}, &owner));
            }
            QString why;
            QVERIFY2(walkAsAlice(road, {QStringLiteral("studies-review.png"), QStringLiteral("studies-exported.png")},
                                 &why),
                     qPrintable(why));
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
        QString why;
        QVERIFY2(walkAsAlice(road, {QStringLiteral("studies-imported.png")}, &why), qPrintable(why));
        QVERIFY(road.openLeftArchive());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM documents")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM lastimport")), 1);
        closeArchive();
    }

    // A stored study opened from the studies table in its popup, its video played in the study view's
    // player, and an analysis of that video added through the wizard: the carotid analysis view follows.
    void opensAStudyPlaysItsVideoAndAddsAnAnalysis()
    {
        RoadRun road(QStringLiteral("singlestudy.road"));
        const QString video = carotidVideo(road);
        QVERIFY(!video.isEmpty());
        QVERIFY(aliceAndAdasStudy(video));
        QString why;
        QVERIFY2(walkAsAlice(road, {QStringLiteral("single-study.png"), QStringLiteral("study-player.png")}, &why),
                 qPrintable(why));
        // The analysis view was opened on the study's one stored video: no second file was made.
        QVERIFY(road.openLeftArchive());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM files")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        closeArchive();
    }

    // The wizard's source step in the real program: a text file named as a video is refused with the
    // reason and stores nothing; from a stored study's "Add Analysis" the study's own media file is
    // chosen in the step's list and its analysis opens, with no further file or study.
    void choosesTheSourceInTheWizardsStep()
    {
        RoadRun road(QStringLiteral("wizardsource.road"));
        const QString video = carotidVideo(road);
        QVERIFY(!video.isEmpty());
        QFile notes(road.folders().folder(QStringLiteral("data-files")) + QStringLiteral("/notes.mp4"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(notes.write("Carotid left, 3 cm above the bifurcation.\n") > 0);
        notes.close();
        QVERIFY(aliceAndAdasStudy(video));
        QString why;
        QVERIFY2(walkAsAlice(road, {QStringLiteral("source-step.png")}, &why), qPrintable(why));
        QVERIFY(road.openLeftArchive());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM files")), 1);
        closeArchive();
    }
};

OVT_TEST_MAIN(TestStudiesTab)

#include "tst_studiestab.moc"
