#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/drawingregistration.h"
#include "study/studytypes.h"
#include "settings/settingsmanager.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using namespace ovt::test;

namespace {

// The probe simulator's artery (its CarotidScene) at its 4 cm depth over 480 rows: 12 px/mm, a lumen of
// 6 mm at the feet widening by at most 0.6 mm, a heart beat a second.
constexpr double kPixelsPerMm = 12;
constexpr double kDiastolicMm = 6.0;
constexpr double kDistensionMm = 0.6;
constexpr double kHeartPeriod = 1.0;
// The tracker holds the diameter within a pixel of the walls.
constexpr double kTolerance = 1 / kPixelsPerMm;

} // namespace

// A carotid examination live from the probe in the real program: the probe simulator's images analysed as
// they come, recorded as the study's video, saved and reviewed.
class TestExamCarotidProbe : public QObject
{
    Q_OBJECT

private slots:
    // The stored documents' series and regions are read back in this process.
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
    }

    void examinesACarotidLiveFromTheProbe()
    {
        RoadRun road(QStringLiteral("exam_carotidprobe.road"));
        QVERIFY(wizardArchive(road) > 0);
        QVERIFY(road.startProbeSimulator());
        QVERIFY(writeFile(SettingsManager::configFilePath(), R"({"ENABLE_PROBES": true})"));
        QVERIFY(road.run(2 * roadRunTimeout));
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));
        const QStringList pictures{QStringLiteral("exam-probe-wizard.png"), QStringLiteral("exam-probe-scanning.png"),
                                   QStringLiteral("exam-probe-live.png"), QStringLiteral("exam-probe-recording.png"),
                                   QStringLiteral("exam-probe-saved.png"), QStringLiteral("exam-probe-review.png")};
        QVERIFY2(keepPictures(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, &why), qPrintable(why));

        QVERIFY(road.openLeftArchive());
        int documentId = -1;
        QString video;
        {
            QSqlQuery query(*storage::db());
            QVERIFY(query.exec(QStringLiteral("SELECT documents.id, files.study_id, files.name_prefix, files.id_ovt, "
                                              "files.ext FROM documents JOIN documents_files ON "
                                              "documents_files.document_id = documents.id JOIN files ON files.id = "
                                              "documents_files.file_id WHERE document_type = 'StiffnessAndIMT'")));
            QVERIFY(query.next());
            documentId = query.value(0).toInt();
            video = storage::storageDir().filePath(QStringLiteral("%1/%2_%3.%4")
                                                       .arg(query.value(1).toInt())
                                                       .arg(query.value(2).toString(), query.value(3).toString(),
                                                            query.value(4).toString()));
            QVERIFY(!query.next());
        }
        OVTCarotidDocumentStiffnessAndIMT stored;
        {
            const PermissionScope reading(true, false);
            QVERIFY(stored.load(documentId));
        }
        closeArchive();
        // The recording is the study's video, beside its document.
        QVERIFY2(QFileInfo(video).size() > 0, qPrintable(video));
        // The probe's calibration stays with every frame of the recording.
        QVERIFY2(std::abs(stored.calibrationValue() - kPixelsPerMm) < 0.01,
                 qPrintable(QString::number(stored.calibrationValue())));
        qInfo("diastolic %.3f mm, systolic %.3f mm, distension %.3f mm", stored.meanDiastolicDiameter(),
              stored.meanSystolicDiameter(), stored.distension());
        // At the feet the lumen is the scene's diastolic diameter; the peaks are the diameter filter's answer
        // to the scene's brief systolic upstroke, so they lie between it and the scene's widest lumen.
        QVERIFY2(std::abs(stored.meanDiastolicDiameter() - kDiastolicMm) <= kTolerance,
                 qPrintable(QString::number(stored.meanDiastolicDiameter())));
        QVERIFY2(stored.distension() > 0 && stored.distension() <= kDistensionMm + kTolerance,
                 qPrintable(QString::number(stored.distension())));
        // Heart cycles of a second on the probe's clock. A loaded machine loses images, and a foot may then be
        // found inside a cycle, splitting it; the whole cycles are still there.
        int wholeCycles = 0;
        QStringList cycles;
        for (const QVariant& pulse : stored.pulses()) {
            const QVariantList cycle = pulse.toList();
            const double foot = cycle.value(0).toDouble();
            const double next = cycle.value(2).toDouble();
            cycles << QStringLiteral("%1-%2").arg(foot, 0, 'f', 2).arg(next, 0, 'f', 2);
            if (cycle.value(3).toBool() && std::abs(next - foot - kHeartPeriod) <= 0.1)
                ++wholeCycles;
        }
        QVERIFY2(wholeCycles >= 4, qPrintable(cycles.join(u' ')));
    }
};

OVT_TEST_MAIN(TestExamCarotidProbe)
#include "tst_exam_carotidprobe.moc"
