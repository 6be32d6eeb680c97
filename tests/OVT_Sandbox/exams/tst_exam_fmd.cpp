#include "brachialsequence.h"
#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtfmddocumentfmd.h"
#include "drawing/drawingregistration.h"
#include "drawing/rectext.h"
#include "media/presetmanager.h"
#include "study/studytypes.h"

#include <QDir>
#include <QPointF>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace ovt::test;

namespace {

constexpr double kPixelsPerMm = 10;
// The tracker holds every frame's diameter within 0.3 px of the drawn lumen.
constexpr double kToleranceMm = 0.3 / kPixelsPerMm;
constexpr double kBaselineSeconds = 22;
constexpr double kCuffSeconds = 8;
constexpr double kDilationSeconds = 30;

// A minute of brachial artery at 25 fps: 22 s of baseline, 8 s of cuff, a 7 % dilation over 30 s.
DiameterCurve minuteCurve()
{
    DiameterCurve curve;
    curve.baselineFrames = int(kBaselineSeconds * curve.fps);
    curve.cuffFrames = int(kCuffSeconds * curve.fps);
    curve.dilationFrames = int(kDilationSeconds * curve.fps);
    return curve;
}

// The largest diameter of the curve between two times, and the earliest time the curve comes within
// `reach` of it there: a tracker `reach` off may put the peak anywhere from then on.
struct Peak
{
    double diameterMm = 0;
    double earliestSeconds = 0;
    double latestSeconds = 0;
};

Peak peakOf(const DiameterCurve& curve, double fromSeconds, double toSeconds, double reach)
{
    const int first = std::max(0, int(std::ceil(fromSeconds * curve.fps)));
    const int last = std::min(curve.frameCount() - 1, int(std::floor(toSeconds * curve.fps)));
    Peak peak;
    for (int frame = first; frame <= last; ++frame)
        peak.diameterMm = std::max(peak.diameterMm, curve.diameterMm(frame));
    peak.earliestSeconds = toSeconds;
    for (int frame = first; frame <= last; ++frame) {
        if (curve.diameterMm(frame) >= peak.diameterMm - reach) {
            peak.earliestSeconds = std::min(peak.earliestSeconds, frame / curve.fps);
            peak.latestSeconds = frame / curve.fps;
        }
    }
    return peak;
}

} // namespace

// An FMD examination from a video file in the real program, from the login to the printed report, with
// a re-analysis of its first seconds on the way; the FMD and the time to peak it stores and prints are
// the dilation the video shows.
class TestExamFmd : public QObject
{
    Q_OBJECT

private slots:
    // The stored document's series and regions are read back in this process.
    void initTestCase()
    {
        studytypes::registerTypes();
        drawing::registerTypes();
    }

    void examinesAnFmdTestFromAVideoFile()
    {
        RoadRun road(QStringLiteral("exam_fmd.road"));
        QVERIFY(wizardArchive(road) > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/exports")));
        const DiameterCurve curve = minuteCurve();
        const BrachialScene scene = BrachialSequence::centredScene(kPixelsPerMm, curve, 0, 20, 7);
        QVERIFY(videos::writeBrachial(data + QStringLiteral("/brachial.mp4"), scene, curve, curve.frameCount()));

        // The operator's preset: the phases of the video, a 10 mm line of 100 px beside the artery and a
        // 20 mm region over it.
        const cv::Rect region = BrachialSequence(scene, curve).region(20, 1.5);
        const QPointF lineTop(scene.width - 20, 10);
        const QVariantMap preset{{QStringLiteral("preset_name"), QStringLiteral("brachial")},
                                 {QStringLiteral("modalityType"), QStringLiteral("fmd")},
                                 {QStringLiteral("analysisMode"), QStringLiteral("FMD")},
                                 {QStringLiteral("baseline"), kBaselineSeconds},
                                 {QStringLiteral("ischemia"), kCuffSeconds},
                                 {QStringLiteral("vasodilation"), kDilationSeconds},
                                 {QStringLiteral("diameterCalibrationLength"), 10},
                                 {QStringLiteral("diameterCalibrationP0"), lineTop},
                                 {QStringLiteral("diameterCalibrationP1"), lineTop + QPointF(0, 100)},
                                 {QStringLiteral("diameterRoi"),
                                  QVariant::fromValue(RectExt(region.x + region.width / 2.0,
                                                              region.y + region.height / 2.0, region.width,
                                                              region.height, 0))}};
        QVERIFY(PresetManager().savePreset(preset, QStringLiteral("brachial"), QStringLiteral("FMD")));

        const QStringList pictures{QStringLiteral("exam-fmd-wizard.png"), QStringLiteral("exam-fmd-setup.png"),
                                   QStringLiteral("exam-fmd-live.png"),   QStringLiteral("exam-fmd-saved.png"),
                                   QStringLiteral("exam-fmd-review.png"), QStringLiteral("exam-fmd-reanalysed.png"),
                                   QStringLiteral("exam-fmd-printed.png")};
        QString why;
        QVERIFY2(walkRoad(road, QStringLiteral(OVT_EXAM_PICTURES), pictures, &why, 2 * roadRunTimeout), qPrintable(why));

        QVERIFY(road.openLeftArchive());
        int documentId = -1;
        {
            QSqlQuery query(*storage::db());
            QVERIFY(query.exec(QStringLiteral("SELECT id FROM documents WHERE document_type = 'FMD'")));
            QVERIFY(query.next());
            documentId = query.value(0).toInt();
            QVERIFY(!query.next());
        }
        OVTFMDDocumentFMD stored;
        {
            const PermissionScope reading(true, false);
            QVERIFY(stored.load(documentId));
        }
        closeArchive();

        // The phases as the preset set them on the video.
        for (const auto& [duration, truth] : {std::pair(stored.baselineDuration(), kBaselineSeconds),
                                             std::pair(stored.ischemiaDuration(), kCuffSeconds),
                                             std::pair(stored.vasodilationDuration(), kDilationSeconds)})
            QVERIFY2(std::abs(duration - truth) < 0.1,
                     qPrintable(QStringLiteral("%1 s, not %2 s").arg(duration).arg(truth)));

        // The truth over the stored phases: a flat baseline, the peak within the dilation.
        const double baselineMm = curve.baselineMm;
        const double dilationStart = stored.baselineDuration() + stored.ischemiaDuration();
        const Peak peak = peakOf(curve, dilationStart, dilationStart + stored.vasodilationDuration(), 2 * kToleranceMm);
        const double fmdTruth = (peak.diameterMm - baselineMm) / baselineMm;
        // The FMD of a baseline and a peak each within the tolerance.
        const auto fmdOf = [&](double sign) {
            const double baseline = baselineMm - sign * kToleranceMm;
            return (peak.diameterMm + sign * kToleranceMm - baseline) / baseline;
        };
        const double fmdLow = fmdOf(-1);
        const double fmdHigh = fmdOf(1);
        const auto near = [](double value, double truth, const char* unit) {
            return qPrintable(QStringLiteral("%1 %3, the video's %2 %3")
                                  .arg(value, 0, 'f', 4)
                                  .arg(truth, 0, 'f', 4)
                                  .arg(QLatin1String(unit)));
        };
        QVERIFY2(std::abs(stored.baselineDiameter() - baselineMm) <= kToleranceMm,
                 near(stored.baselineDiameter(), baselineMm, "mm"));
        QVERIFY2(std::abs(stored.maximumDiameter() - peak.diameterMm) <= kToleranceMm,
                 near(stored.maximumDiameter(), peak.diameterMm, "mm"));
        QVERIFY2(stored.fmd() >= fmdLow && stored.fmd() <= fmdHigh, near(stored.fmd(), fmdTruth, "(ratio)"));
        QVERIFY2(stored.maximumTimeDiameter() >= peak.earliestSeconds - 1 / curve.fps &&
                     stored.maximumTimeDiameter() <= peak.latestSeconds + 1 / curve.fps,
                 qPrintable(QStringLiteral("peak at %1 s, the video's from %2 s to %3 s")
                                .arg(stored.maximumTimeDiameter())
                                .arg(peak.earliestSeconds)
                                .arg(peak.latestSeconds)));

        // The report carries the stored results as the document prints them.
        const QString report = pdfText(data + QStringLiteral("/exports/report.pdf"));
        QVERIFY2(report.contains(QStringLiteral("Lovelace")), qPrintable(report));
        for (const QString& value : {QString::number(stored.fmd() * 100, 'f', 2),
                                     QString::number(stored.baselineDiameter(), 'f', 3),
                                     QString::number(stored.maximumDiameter(), 'f', 3),
                                     QString::number(stored.maximumTimeDiameter(), 'f', 1)})
            QVERIFY2(report.contains(value), qPrintable(value + QStringLiteral(" not in: ") + report));
    }
};

OVT_TEST_MAIN(TestExamFmd)
#include "tst_exam_fmd.moc"
