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
            const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
            WallSequence pulse;
            QVERIFY(videos::writeCarotid(video, pulse, 50));
            {
                ArchiveBuilder archive;
                const int alice = archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!"));
                QVERIFY(alice > 0);
                const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                                                   QStringLiteral("P-0002"), QDate(1815, 12, 10), QStringLiteral("F"));
                const int mario = archive.addPatient(QStringLiteral("Mario"), QStringLiteral("Rossi"),
                                                     QStringLiteral("P-0001"), QDate(1960, 5, 1), QStringLiteral("M"));
                QVERIFY(ada > 0 && mario > 0);
                // An export names the study's institute and its creator.
                Institute clinic;
                clinic.set_name(QStringLiteral("Clinica Nord"));
                QVERIFY(clinic.save());
                QObject owner;
                StudyEntity* study = archive.addStudy(carotidUuid, QStringLiteral("Carotid_Vantor"), ada, {video}, &owner);
                QVERIFY(study);
                study->setInstituteId(clinic.id());
                QVERIFY(study->save(true));
                QVERIFY(archive.addDocument(study, new OVTCarotidDocumentStiffnessAndIMT, study->fileList().first()));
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
};

OVT_TEST_MAIN(TestStudiesTab)

#include "tst_studiestab.moc"
