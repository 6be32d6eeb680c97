#include "ovt_testmain.h"
#include "ovt_pdftext.h"
#include "ovt_testsupport.h"
#include "exams/analysedstiffness.h"
#include "roaddata.h"
#include "roadrun.h"
#include "syntheticwall.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/drawingregistration.h"
#include "study/studytypes.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace ovt::test;

namespace {

// The walls' truth at the 7 px/mm the road's calibration line gives (210 frame pixels for 30 mm).
constexpr double kPixelsPerMm = 7;
// The tracker holds every frame's diameter and IMT within a pixel of the drawn walls.
constexpr double kTolerance = 1 / kPixelsPerMm;
// 10 s at 25 fps: eleven heart beats at 72 a minute.
constexpr int kFrames = 250;

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A carotid examination from a video file in the real program, as an operator does it from the login to
// the printed report; what it stores, exports and prints is the artery the video shows.
class TestExamCarotidVideo : public QObject
{
    Q_OBJECT

private slots:
    // The stored documents' series and regions are read back in this process.
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
    }

    void examinesACarotidFromAVideoFile()
    {
        RoadRun road(QStringLiteral("exam_carotidvideo.road"));
        // The wizard's archive: the exam adds a patient and an institute of its own beside those.
        QVERIFY(wizardArchive(road) > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/exports")));
        const WallSequence artery = videos::pulsatingCarotid();
        QVERIFY(videos::writeCarotid(data + QStringLiteral("/artery.mp4"), artery, kFrames));

        const QStringList pictures{QStringLiteral("exam-wizard.png"), QStringLiteral("exam-setup.png"),
                                   QStringLiteral("exam-live.png"), QStringLiteral("exam-saved.png"),
                                   QStringLiteral("exam-archive.png"), QStringLiteral("exam-review.png"),
                                   QStringLiteral("exam-printed.png")};
        QString why;
        QVERIFY2(walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, &why, 2 * roadRunTimeout), qPrintable(why));

        // The truth of the drawn walls, in millimetres.
        const WallScene& diastole = artery.diastole;
        const double diastolicMm = diastole.thickness(diastole.nearMA, diastole.farMA) / kPixelsPerMm;
        const double systolicMm = diastolicMm + artery.distension / kPixelsPerMm;
        const double imtMm = diastole.thickness(diastole.farLI, diastole.farMA) / kPixelsPerMm;

        QVERIFY(road.openLeftArchive());
        int documentId = -1;
        {
            QSqlQuery query(*storage::db());
            QVERIFY(query.exec(QStringLiteral("SELECT documents.id, patients.last_name FROM documents JOIN studies ON "
                                              "studies.id = documents.study_id JOIN patients ON patients.id = "
                                              "studies.patient_id WHERE document_type = 'StiffnessAndIMT'")));
            QVERIFY(query.next());
            documentId = query.value(0).toInt();
            QCOMPARE(query.value(1).toString(), QStringLiteral("Hopper"));
            QVERIFY(!query.next());
            QVERIFY(query.exec(QStringLiteral("SELECT institutes.name, protocols.name FROM studies JOIN institutes ON "
                                              "institutes.id = studies.institute_id JOIN studies_protocols ON "
                                              "studies_protocols.study_id = studies.id JOIN protocols ON "
                                              "protocols.id = studies_protocols.protocol_id")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("Vascular Lab North"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("Carotid stiffness"));
        }
        OVTCarotidDocumentStiffnessAndIMT stored;
        {
            const PermissionScope reading(true, false);
            QVERIFY(stored.load(documentId));
        }
        closeArchive();
        const auto near = [](double value, double truth) {
            return qPrintable(QStringLiteral("%1 mm, the video's %2 mm").arg(value, 0, 'f', 3).arg(truth, 0, 'f', 3));
        };
        QVERIFY2(std::abs(stored.meanDiastolicDiameter() - diastolicMm) <= kTolerance,
                 near(stored.meanDiastolicDiameter(), diastolicMm));
        QVERIFY2(std::abs(stored.meanSystolicDiameter() - systolicMm) <= kTolerance,
                 near(stored.meanSystolicDiameter(), systolicMm));
        QVERIFY2(std::abs(stored.distension() - artery.distension / kPixelsPerMm) <= kTolerance,
                 near(stored.distension(), artery.distension / kPixelsPerMm));
        QVERIFY2(std::abs(stored.meanImt() - imtMm) <= kTolerance, near(stored.meanImt(), imtMm));
        // The stiffness of the pressures typed in the set-up, as the document computes it from what it stores.
        QCOMPARE(stored.systolicPressure(), 120);
        QCOMPARE(stored.diastolicPressure(), 80);
        QVERIFY(stored.stiffness() != OVTModel::nullValue());
        OVTCarotidDocumentStiffnessAndIMT recomputed;
        {
            QVERIFY(road.openLeftArchive());
            const PermissionScope reading(true, false);
            QVERIFY(recomputed.load(documentId));
            closeArchive();
        }
        recomputed.computeResults();
        QCOMPARE(stored.stiffness(), recomputed.stiffness());

        // The exports and the report carry the stored values as the document writes them.
        const QString exports = data + QStringLiteral("/exports/");
        const QString csv = readText(exports + QStringLiteral("results.csv"));
        QVERIFY2(csv.contains(QString::number(stored.meanImt(), 'f', 3)), qPrintable(csv));
        QVERIFY2(csv.contains(QString::number(stored.distension(), 'f', 3)), qPrintable(csv));
        const QString tsv = readText(exports + QStringLiteral("data.tsv"));
        QVERIFY2(tsv.count(QLatin1Char('\n')) > kFrames / 2, qPrintable(tsv.left(2000)));
        QVERIFY(tsv.contains(QLatin1Char('\t')));
        const QString report = pdfText(exports + QStringLiteral("report.pdf"));
        QVERIFY2(report.contains(QStringLiteral("Hopper")), qPrintable(report));
        for (const QString& value : {QString::number(stored.meanImt(), 'f', 3),
                                     QString::number(stored.distension(), 'f', 3),
                                     QString::number(stored.meanSystolicDiameter(), 'f', 2),
                                     QString::number(stored.meanDiastolicDiameter(), 'f', 2),
                                     QString::number(stored.stiffness(), 'f', 3)})
            QVERIFY2(report.contains(value), qPrintable(value + QStringLiteral(" not in: ") + report));
    }

    // Two analyses of a video longer than the recording time without leaving the view: each is saved
    // with the frame lists of its window, which the reviews draw on the frames they show.
    void analysesOneVideoTwiceWithoutLeavingTheView()
    {
        RoadRun road(QStringLiteral("carotidsecondrun.road"));
        QVERIFY(wizardArchive(road) > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(videos::writeCarotid(data + QStringLiteral("/artery.mp4"), videos::pulsatingCarotid(), 300));
        QString why;
        QVERIFY2(walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES),
                          {QStringLiteral("carotid-first-run.png"), QStringLiteral("carotid-first-review.png"),
                           QStringLiteral("carotid-second-run.png")},
                          &why, 2 * roadRunTimeout),
                 qPrintable(why));

        QVERIFY(road.openLeftArchive());
        QList<int> documents;
        {
            QSqlQuery query(*storage::db());
            QVERIFY(query.exec(QStringLiteral("SELECT documents.id, COUNT(documents_files.file_id) FROM documents "
                                              "JOIN documents_files ON documents_files.document_id = documents.id "
                                              "WHERE document_type = 'StiffnessAndIMT' GROUP BY documents.id")));
            while (query.next()) {
                documents.append(query.value(0).toInt());
                QCOMPARE(query.value(1).toInt(), 1);
            }
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(DISTINCT study_id) FROM documents")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 1);
        }
        QCOMPARE(documents.size(), 2);
        for (const int id : documents) {
            OVTCarotidDocumentStiffnessAndIMT stored;
            {
                const PermissionScope reading(true, false);
                QVERIFY(stored.load(id));
            }
            QVERIFY2(stored.endTime() > 11.5, qPrintable(QString::number(stored.endTime())));
            QCOMPARE(stored.maxDuration(), 10.0);
            const FramesOnTheirEntries frames = centresOnTheirFrames(stored);
            QVERIFY2(frames.compared > 200 && frames.matching >= 0.95 * frames.compared,
                     qPrintable(QStringLiteral("%1 of %2").arg(frames.matching).arg(frames.compared)));
        }
        closeArchive();
    }
};

OVT_TEST_MAIN(TestExamCarotidVideo)
#include "tst_exam_carotidvideo.moc"
