#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/drawingregistration.h"
#include "study/studytypes.h"
#include "settings/settingsmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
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

void keepPictures(const RoadRun& road, const QStringList& names)
{
    QVERIFY(QDir().mkpath(QStringLiteral(OVT_EXAM_PICTURES)));
    for (const QString& name : names) {
        const QImage picture = road.picture(name);
        QCOMPARE(picture.size(), QSize(1366, 768));
        QVERIFY(picture.save(QDir(QStringLiteral(OVT_EXAM_PICTURES)).filePath(name)));
    }
}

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
        keepPictures(road, {QStringLiteral("exam-probe-wizard.png"), QStringLiteral("exam-probe-scanning.png"),
                            QStringLiteral("exam-probe-live.png"), QStringLiteral("exam-probe-saved.png"),
                            QStringLiteral("exam-probe-review.png")});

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
        qInfo("diastolic %.3f mm, systolic %.3f mm, distension %.3f mm", stored.meanDiastolicDiameter(),
              stored.meanSystolicDiameter(), stored.distension());
        // At the feet the lumen is the scene's diastolic diameter; the peaks are the diameter filter's answer
        // to the scene's brief systolic upstroke, so they lie between it and the scene's widest lumen.
        QVERIFY2(std::abs(stored.meanDiastolicDiameter() - kDiastolicMm) <= kTolerance,
                 qPrintable(QString::number(stored.meanDiastolicDiameter())));
        QVERIFY2(stored.distension() > 0 && stored.distension() <= kDistensionMm + kTolerance,
                 qPrintable(QString::number(stored.distension())));
        // A heart cycle a second on the probe's clock, whichever images a loaded machine lost.
        double periods = 0;
        int cycles = 0;
        for (const QVariant& pulse : stored.pulses()) {
            const QVariantList cycle = pulse.toList();
            const double foot = cycle.value(0).toDouble();
            const double next = cycle.value(2).toDouble();
            if (cycle.value(3).toBool() && next > cycle.value(1).toDouble()) {
                periods += next - foot;
                ++cycles;
            }
        }
        QVERIFY2(cycles >= 8, qPrintable(QString::number(cycles)));
        QVERIFY2(std::abs(periods / cycles - kHeartPeriod) <= 0.05, qPrintable(QString::number(periods / cycles)));
    }
};

OVT_TEST_MAIN(TestExamCarotidProbe)
#include "tst_exam_carotidprobe.moc"
