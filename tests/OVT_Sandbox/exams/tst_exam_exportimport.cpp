#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "exams/analysedstiffness.h"
#include "roaddata.h"
#include "roadrun.h"
#include "syntheticwall.h"

#include "archive/institute.h"
#include "study/studyentity.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ovt::test;

namespace {

// Alice walks the road to its end; its pictures are kept in the build folder. False, with the reason,
// otherwise.
bool walkAsAlice(RoadRun& road, const QStringList& pictures, QString* why)
{
    logInAsAlice(road);
    return walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, why);
}

// What a document's review and report show of it.
struct Shown
{
    double stiffness = 0;
    double minImt = 0;
    double maxImt = 0;
    int systolic = 0;
    int diastolic = 0;
};

Shown storedDocument(int id)
{
    const PermissionScope reading(true, false);
    OVTCarotidDocumentStiffnessAndIMT stored;
    Shown shown;
    if (!stored.load(id))
        return shown;
    shown.stiffness = stored.stiffness();
    shown.minImt = stored.minImt();
    shown.maxImt = stored.maxImt();
    shown.systolic = stored.systolicPressure();
    shown.diastolic = stored.diastolicPressure();
    return shown;
}

} // namespace

// A study moved between two data folders through the real program: reviewed and reported in the first,
// exported, imported into the second, where its document reviews and reports as it did before.
class TestExamExportImport : public QObject
{
    Q_OBJECT

private slots:
    void aStudyMovesToAnotherArchiveWhole()
    {
        // Made before the runs: each run's own temporary folder goes with it.
        QTemporaryDir kept;
        QVERIFY(kept.isValid());
        const QString exported = kept.filePath(QStringLiteral("ada.car"));
        const QString firstReport = kept.filePath(QStringLiteral("first.pdf"));
        OVTCarotidDocumentStiffnessAndIMT* document = analysedStiffnessDocument();
        const QString minImt = QString::number(document->minImt(), 'f', 3);
        const QString maxImt = QString::number(document->maxImt(), 'f', 3);
        Shown before;
        {
            RoadRun road(QStringLiteral("exam_export.road"));
            const QString data = road.folders().folder(QStringLiteral("data-files"));
            QVERIFY(QDir().mkpath(data + QStringLiteral("/exports")));
            const QString video = road.folders().folder(QStringLiteral("videos")) + QStringLiteral("/carotid.mp4");
            QVERIFY(videos::writeCarotid(video, WallSequence(), analysedFrames));
            int id = -1;
            {
                // The study as an operator's analysis leaves it, with an institute; no creator is
                // recorded on its rows, as in archives of older versions.
                ArchiveBuilder archive;
                QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
                const int ada = archive.addPatient(QStringLiteral("Ada"), QStringLiteral("Vance"),
                                                   QStringLiteral("P-0003"), QDate(1960, 5, 1), QStringLiteral("F"));
                QVERIFY(ada > 0);
                Institute clinic;
                clinic.set_name(QStringLiteral("Clinica Nord"));
                QVERIFY(clinic.save());
                QObject owner;
                StudyEntity* study = archive.addStudy(carotidPluginUuid, QStringLiteral("Carotid_Vantor"), ada,
                                                      {video}, &owner);
                QVERIFY(study);
                study->setInstituteId(clinic.id());
                QVERIFY(study->save(true));
                QVERIFY(archive.addDocument(study, document, study->fileList().first()));
                id = document->id();
            }
            QVERIFY(id > 0);
            road.setEnvironment(QStringLiteral("OVT_ROAD_MIN_IMT"), minImt);
            road.setEnvironment(QStringLiteral("OVT_ROAD_MAX_IMT"), maxImt);
            QString why;
            QVERIFY2(walkAsAlice(road, {QStringLiteral("exam-export-review.png"), QStringLiteral("exam-exported.png")},
                                 &why),
                     qPrintable(why));
            QVERIFY(QFileInfo(data + QStringLiteral("/exports/ada.car/study")).isFile());
            QVERIFY(copyFolder(data + QStringLiteral("/exports/ada.car"), exported));
            QVERIFY(QFile::copy(data + QStringLiteral("/report.pdf"), firstReport));
            QVERIFY(road.openLeftArchive());
            before = storedDocument(id);
            closeArchive();
        }
        QVERIFY(before.stiffness > 0);

        RoadRun road(QStringLiteral("exam_import.road"));
        {
            ArchiveBuilder archive;
            QVERIFY(archive.addAdministrator(QStringLiteral("alice"), QStringLiteral("Secret1!")) > 0);
        }
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(copyFolder(exported, data + QStringLiteral("/ada.car")));
        road.setEnvironment(QStringLiteral("OVT_ROAD_MIN_IMT"), minImt);
        road.setEnvironment(QStringLiteral("OVT_ROAD_MAX_IMT"), maxImt);
        QString why;
        QVERIFY2(walkAsAlice(road, {QStringLiteral("exam-imported.png"), QStringLiteral("exam-imported-review.png")},
                             &why),
                 qPrintable(why));

        // The second archive holds the study, its patient, institute and document, with the same results.
        QVERIFY(road.openLeftArchive());
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM studies")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM documents")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id_ovt = 'P-0003'")), 1);
        QCOMPARE(archiveNumber(QStringLiteral("SELECT COUNT(*) FROM institutes WHERE name = 'Clinica Nord'")), 1);
        const int imported = archiveNumber(QStringLiteral("SELECT id FROM documents"));
        const Shown after = storedDocument(imported);
        closeArchive();
        QCOMPARE(after.stiffness, before.stiffness);
        QCOMPARE(after.minImt, before.minImt);
        QCOMPARE(after.maxImt, before.maxImt);
        QCOMPARE(after.systolic, 120);
        QCOMPARE(after.diastolic, 80);

        // Both reports read the same, the time of printing apart, and carry the patient and results.
        const QString first = pdfText(firstReport);
        const QString second = pdfText(data + QStringLiteral("/report.pdf"));
        const auto printed = [](const QString& text) { return text.left(text.lastIndexOf(QLatin1String(" Exported on "))); };
        QVERIFY2(first.contains(QLatin1String(" Exported on ")), qPrintable(first));
        QVERIFY2(second.contains(QLatin1String(" Exported on ")), qPrintable(second));
        QCOMPARE(printed(second), printed(first));
        for (const QString& shown : {QStringLiteral("Vance Ada F 05/01/1960"), QStringLiteral("P-0003"), minImt, maxImt,
                                     QString::number(before.stiffness, 'f', 3), QStringLiteral("Clinica Nord")})
            QVERIFY2(second.contains(shown), qPrintable(shown + QStringLiteral(" in ") + second));
    }
};

OVT_TEST_MAIN(TestExamExportImport)

#include "tst_exam_exportimport.moc"
