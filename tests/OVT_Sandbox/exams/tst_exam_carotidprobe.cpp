#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "carotidscene.h"
#include "exams/analysedstiffness.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "drawing/drawingregistration.h"
#include "study/studytypes.h"
#include "series/ovtgraphvalues.h"
#include "settings/settingsmanager.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ovt::test;

namespace {

// The probe simulator's artery (its CarotidScene) at its 4 cm depth over 480 rows: 12 px/mm.
constexpr double kPixelsPerMm = 12;
constexpr double kDistensionMm = CarotidScene::distensionMm;
constexpr double kHeartPeriod = CarotidScene::heartPeriod;
// The tracker holds the diameter within a pixel of the walls (walls on whole rows: two half-pixel
// roundings, as its own tests allow).
constexpr double kTolerance = (1 + 1e-4) / kPixelsPerMm;

// The value below which a tenth of the series' valid values lie.
double lowestTenth(const OVTGraphValues& series)
{
    std::vector<double> values;
    for (int i = 0; i < int(series.datasize()); ++i) {
        if (OVTGraphValues::isValid(series.valueAtPosition(i)))
            values.push_back(series.valueAtPosition(i));
    }
    if (values.empty())
        return -1;
    std::nth_element(values.begin(), values.begin() + values.size() / 10, values.end());
    return values[values.size() / 10];
}

// The lag (s) between `shortest` and `longest` at which the series' valid values, less their mean, are
// most alike: the mean product of the pairs of values that lag apart.
double strongestPeriod(const OVTGraphValues& series, double shortest, double longest)
{
    const int size = int(series.datasize());
    double sum = 0;
    int count = 0;
    for (int i = 0; i < size; ++i) {
        if (OVTGraphValues::isValid(series.valueAtPosition(i))) {
            sum += series.valueAtPosition(i);
            ++count;
        }
    }
    const double mean = count > 0 ? sum / count : 0;
    double best = 0;
    double bestLag = -1;
    for (int lag = int(shortest * series.fps()); lag <= int(longest * series.fps()); ++lag) {
        double products = 0;
        int pairs = 0;
        for (int i = 0; i + lag < size; ++i) {
            const double a = series.valueAtPosition(i);
            const double b = series.valueAtPosition(i + lag);
            if (OVTGraphValues::isValid(a) && OVTGraphValues::isValid(b)) {
                products += (a - mean) * (b - mean);
                ++pairs;
            }
        }
        if (pairs > 0 && (bestLag < 0 || products / pairs > best)) {
            best = products / pairs;
            bestLag = lag / series.fps();
        }
    }
    return bestLag;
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
        const QStringList pictures{QStringLiteral("exam-probe-wizard.png"), QStringLiteral("exam-probe-scanning.png"),
                                   QStringLiteral("exam-probe-live.png"), QStringLiteral("exam-probe-recording.png"),
                                   QStringLiteral("exam-probe-saved.png"), QStringLiteral("exam-probe-review.png")};
        QString why;
        QVERIFY2(walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, &why, 2 * roadRunTimeout), qPrintable(why));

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
            video = storedMediaPath(query.value(1).toInt(), query.value(2).toString(), query.value(3).toString(),
                                    query.value(4).toString());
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
        qInfo("diastolic %.3f mm, systolic %.3f mm, distension %.3f mm, narrowest tenth %.3f mm",
              stored.meanDiastolicDiameter(), stored.meanSystolicDiameter(), stored.distension(),
              lowestTenth(*stored.unfilteredDiameterPtr()));
        // The tenth of the tracker's raw diameters that is narrowest, against the same tenth of the scene's
        // lumen over a heart cycle. The filtered feet and peaks are the diameter filter's answer to the
        // scene's brief upstroke, so the distension lies between none and the scene's.
        std::vector<double> lumen;
        for (int k = 0; k < 1000; ++k)
            lumen.push_back(CarotidScene::farWallMm(k / 1000.0) - CarotidScene::nearWallMm(k / 1000.0));
        std::nth_element(lumen.begin(), lumen.begin() + 100, lumen.end());
        const double narrowest = lowestTenth(*stored.unfilteredDiameterPtr());
        QVERIFY2(std::abs(narrowest - lumen[100]) <= kTolerance,
                 qPrintable(QStringLiteral("%1 mm, the scene's %2 mm").arg(narrowest).arg(lumen[100])));
        QVERIFY2(stored.distension() > 0 && stored.distension() <= kDistensionMm + kTolerance,
                 qPrintable(QString::number(stored.distension())));
        // A heart beat a second: the stored diameter repeats itself after about 1 s. The frames' times are
        // the receiving clock's (FrameClock), which counts the images a loaded machine receives late or
        // never as missing or dropped: the rhythm of a loaded run stretches or shrinks by up to a tenth
        // or so (1.13 s seen under heavy load), far from half or twice the beat.
        const double rhythm = strongestPeriod(*stored.instantDiameterPtr(), 0.6, 1.4);
        QVERIFY2(std::abs(rhythm - kHeartPeriod) <= 0.2, qPrintable(QString::number(rhythm)));
        // The recording outlasts the recording time: the document keeps the frames of its window, whose
        // wall points the review draws on the frames it shows.
        QVERIFY2(stored.startTime() > 0, qPrintable(QString::number(stored.startTime())));
        const FramesOnTheirEntries frames = centresOnTheirFrames(stored);
        QVERIFY2(frames.compared > 100 && frames.matching >= 0.95 * frames.compared,
                 qPrintable(QStringLiteral("%1 of %2").arg(frames.matching).arg(frames.compared)));
    }
};

OVT_TEST_MAIN(TestExamCarotidProbe)
#include "tst_exam_carotidprobe.moc"
