/*
 * Times a complete plaque computation on a synthetic scene that is built once and shared by both
 * data rows. The walls come first, because the centre line is computed from them and each plaque
 * is attached to them. Each row then registers the elements with a new processor, checks one
 * untimed result and times the repeats.
 */
#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "drawing/constrainedspline.h"
#include "drawing/dataprocessor.h"
#include "drawing/geometryutils.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

// One plaque measurement as the plaque view asks for it after every edit: a 1000 x 1000 frame, two
// gently curved walls 600 px long, the centre line, three plaques; 100 samples with the lumen contours,
// the width walk, the stenoses and the grey statistics, with and without the grey-level stretch; on
// one core, the median and the 90th percentile of the wall time a measurement. Goal: under 20 ms.
class BenchDataProcessor : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<GraphicalElement>> m_elements;
    QImage m_frame;

    // The returned pointer doesn't own the spline; it stays valid until m_elements is cleared,
    // even when the vector grows.
    ElementSpline* wall(const char* name, double y)
    {
        auto spline = std::make_unique<ElementSpline>();
        spline->setName(QLatin1String(name));
        QPolygonF points;
        // Seven control points run from x = 200 to x = 800, at most 15 px above or below y.
        for (int k = 0; k <= 6; ++k)
            points.append(QPointF(200 + 100 * k, y + 15 * std::sin(k * 0.8)));
        spline->setPolygon(points);
        ElementSpline* raw = spline.get();
        m_elements.push_back(std::move(spline));
        return raw;
    }

    // t0 and t1 are distances in pixels along the wall `on`.
    void plaque(ElementSpline* on, ElementSpline* other, float t0, float t1, double depth, int index)
    {
        QList<QPointF> samples;
        GeometryUtils::discretizeSpline(on->polygon(), false, samples);
        QPointF start;
        QPointF end;
        double length = 0;
        // Sums segment lengths to turn a distance into a point, taking the sample just before it.
        // With 3 px steps and t0 = 80, the sample at 78 is chosen, since 81 passes 80. A distance
        // beyond the wall's end would leave the point at (0, 0).
        for (qsizetype k = 0; k + 1 < samples.size(); ++k) {
            const double step = QLineF(samples[k], samples[k + 1]).length();
            if (length <= t0 && length + step > t0)
                start = samples[k];
            if (length <= t1 && length + step > t1)
                end = samples[k];
            length += step;
        }
        auto contour = std::make_unique<ConstrainedSpline>(on, other, t0, t1);
        contour->setName(QStringLiteral("plaque_%1").arg(index));
        // Image y grows downwards, so a positive depth bulges down from the upper wall and a
        // negative one up from the lower.
        const QPointF middle = (start + end) / 2 + QPointF(0, depth);
        contour->setPolygon(QPolygonF({start, middle + QPointF(-20, 0), middle + QPointF(20, 0), end}));
        m_elements.push_back(std::move(contour));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(ovt::test::pinToOneCore());
        m_frame = QImage(1000, 1000, QImage::Format_RGB32);
        // The fixed seed gives the same noise in every run, which keeps timings and results
        // comparable.
        QRandomGenerator random(7);
        for (int y = 0; y < m_frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_frame.scanLine(y));
            for (int x = 0; x < m_frame.width(); ++x) {
                const int level = int(random.bounded(256));
                line[x] = qRgb(level, level, level);
            }
        }
        ElementSpline* near = wall("border_0", 400);
        ElementSpline* far = wall("border_1", 600);
        DataProcessor processor;
        std::unique_ptr<GraphicalElement> centre(processor.computeCenterLine(near, far));
        // Leaves the unique_ptr as the sole owner; a parent could delete the line a second time.
        centre->setParent(nullptr);
        centre->setName(QStringLiteral("centerLine"));
        m_elements.push_back(std::move(centre));
        plaque(near, far, 80, 200, 60, 0);
        plaque(far, near, 250, 380, -90, 1);
        plaque(near, far, 420, 520, 40, 2);
    }

    void cleanupTestCase()
    {
        m_elements.clear();
    }

    void measurement_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("plain") << false;
        QTest::newRow("grey-level stretch") << true;
    }

    void measurement()
    {
        QFETCH(bool, stretch);
        DataProcessor processor;
        for (const auto& element : m_elements)
            processor.fillGraphicalElements(element.get());
        // Proves that the scene yields a real measurement before timing, and keeps first-call
        // costs out of the figures.
        std::unique_ptr<ResultsView> first(processor.startComputation(m_frame, 8.5, stretch));
        QVERIFY(first->samples().size() >= 95);
        QVERIFY(first->getStenosi() > 0);
        const int measurements = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 4 : 100;
        ovt::test::FrameWallTimes wall;
        for (int i = 0; i < measurements; ++i) {
            wall.start();
            // The caller owns the result, so freeing it counts towards the measured time.
            delete processor.startComputation(m_frame, 8.5, stretch);
            wall.stop();
        }
        wall.report("plaque measurement", "measurements");
    }
};

OVT_TEST_MAIN(BenchDataProcessor)
#include "bench_dataprocessor.moc"
