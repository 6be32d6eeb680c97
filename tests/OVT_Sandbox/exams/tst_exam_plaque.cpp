#include "ovt_pdftext.h"
#include "ovt_testmain.h"
#include "ovt_testsupport.h"
#include "roaddata.h"
#include "roadrun.h"

#include "archive/ovt_storage.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "drawing/geometryutils.h"
#include "drawing/plaquedata.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace ovt::test;

namespace {

// The still picture the exam traces on: a 320 x 400 frame whose rows 60 to 270 the window shows below
// the setup panel; the dark lumen between the walls at rows 140 and 260, a bright plaque on the upper
// wall between x = 120 and x = 200, 30 px deep. The road traces along these edges.
constexpr int kUpperWall = 140;
constexpr int kLowerWall = 260;
constexpr double kPlaqueDepth = 30;
constexpr double kLumen = kLowerWall - kUpperWall;

bool writeVesselPicture(const QString& path)
{
    QImage picture(320, 400, QImage::Format_RGB32);
    picture.fill(QColor(190, 190, 190));
    QPainter painter(&picture);
    painter.fillRect(QRect(0, kUpperWall, 320, kLowerWall - kUpperWall), QColor(20, 20, 20));
    painter.fillRect(QRect(120, kUpperWall, 80, int(kPlaqueDepth)), QColor(140, 140, 140));
    painter.end();
    return picture.save(path);
}

// How far the traced contour reaches into the lumen from the upper wall: the deepest sample of the
// spline through its points.
double tracedDepth(const PlaqueData& plaque)
{
    QList<QPointF> samples;
    GeometryUtils::discretizeSpline(plaque.polygon, false, samples);
    double deepest = kUpperWall;
    for (const QPointF& point : samples)
        deepest = std::max(deepest, point.y());
    return deepest - kUpperWall;
}

// The ids of the stored documents of a type.
QList<int> documentIds(const QString& type)
{
    QList<int> ids;
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT id FROM documents WHERE document_type = ? ORDER BY id"));
    query.addBindValue(type);
    if (!query.exec())
        return ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

} // namespace

// A whole plaque exam in the real program along "exam_plaque.road": a study from a still picture made
// through the wizard, both borders and a plaque traced with the mouse in the Plaque analysis, the
// document saved, listed by the archive, reviewed, and its PDF report printed. The stored stenosis and
// diameters are checked against the geometry traced, and the report carries them.
class TestExamPlaque : public QObject
{
    Q_OBJECT

private slots:
    // The stored plaques are read back here, where no plug-in registered their type.
    void initTestCase() { qRegisterMetaType<PlaqueData>("PlaqueData"); }

    void tracesSavesReviewsAndReportsAPlaque()
    {
        RoadRun road(QStringLiteral("exam_plaque.road"));
        QVERIFY(wizardArchive(road) > 0);
        const QString data = road.folders().folder(QStringLiteral("data-files"));
        QVERIFY(writeVesselPicture(data + QStringLiteral("/vessel.png")));
        QVERIFY(road.run());
        QString why;
        QVERIFY2(road.held(&why), qPrintable(why));

        const QDir pictures(QStringLiteral(OVT_EXAM_PICTURES));
        QVERIFY(pictures.mkpath(QStringLiteral(".")));
        for (const char* name : {"exam-plaque-calibrated.png", "exam-plaque-traced.png", "exam-plaque-saved.png",
                                 "exam-plaque-archive.png", "exam-plaque-review.png", "exam-plaque-report.png"}) {
            const QImage picture = road.picture(QLatin1String(name));
            QCOMPARE(picture.size(), QSize(1366, 768));
            QVERIFY(picture.save(pictures.filePath(QLatin1String(name))));
        }

        QVERIFY(road.openLeftArchive());
        OVTCarotidDocumentPlaque stored;
        {
            const PermissionScope reading(true, false);
            const QList<int> ids = documentIds(stored.getDocumentType());
            QCOMPARE(ids.size(), 1);
            QVERIFY(stored.load(ids.first()));
        }
        closeArchive();

        const QVariantList plaques = stored.property("plaques").toList();
        QCOMPARE(plaques.size(), 1);
        const PlaqueData plaque = plaques.first().value<PlaqueData>();
        QCOMPARE(plaque.border, QStringLiteral("border_0"));
        // The contour runs through the clicks 30 px into the lumen; its spline bulges a little beyond.
        const double depth = tracedDepth(plaque);
        QVERIFY2(depth >= kPlaqueDepth && depth < kPlaqueDepth + 3, qPrintable(QString::number(depth)));

        // The narrowest lumen is where the plaque reaches deepest.
        const double linear = stored.property("stenosi").toDouble();
        const double area = stored.property("stenosiCirc").toDouble();
        const double left = (kLumen - depth) / kLumen;
        QVERIFY2(std::abs(linear - 100 * depth / kLumen) < 0.5, qPrintable(QString::number(linear)));
        QVERIFY2(std::abs(area - 100 * (1 - left * left)) < 1, qPrintable(QString::number(area)));
        // The calibration typed in pixels per mm.
        const double pxPerMm = stored.property("calibrationValue").toDouble();
        QCOMPARE(pxPerMm, 10.0);
        const double minDiameter = stored.property("minDiam").toDouble();
        const double maxDiameter = stored.property("maxDiam").toDouble();
        QVERIFY2(std::abs(maxDiameter - kLumen / pxPerMm) < 0.1, qPrintable(QString::number(maxDiameter)));
        QVERIFY2(std::abs(minDiameter - (kLumen - depth) / pxPerMm) < 0.1, qPrintable(QString::number(minDiameter)));

        // The report, read back, carries the stored stenoses and diameters as the review shows them.
        const QString report = data + QStringLiteral("/plaque-report.pdf");
        QVERIFY(QFileInfo::exists(report));
        const QString text = pdfText(report);
        QVERIFY2(text.contains(QStringLiteral("Linear Stenosis")), qPrintable(text));
        const QStringList pages = pdfPageTexts(report);
        QCOMPARE(pages.size(), 1);
        QVERIFY(!pages.first().isEmpty());
        for (const double value : {linear, area}) {
            const QString shown = QString::number(value, 'f', 1);
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in: ") + text));
        }
        for (const double value : {minDiameter, maxDiameter}) {
            const QString shown = QString::number(value, 'f', 2);
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in: ") + text));
        }
    }
};

OVT_TEST_MAIN(TestExamPlaque)
#include "tst_exam_plaque.moc"
