/*
 * Measures drawn vessels with DataProcessor and compares centre line, widths, stenoses, plaque
 * shape and grey levels with values worked out by hand. Tests draw two walls with vessel() or
 * wall(), rebuild stored plaques with plaque(), and call measure(), which adds the centre line,
 * hands the canvas elements to the processor and starts the computation. Results come back in two
 * places: per plaque in the ConstrainedSpline itself, and overall in the returned ResultsView. The
 * walls must exist before plaques and centre line, since both look them up by name. The last test
 * runs the same steps from QML and checks object lifetimes and painting.
 */
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/canvasmanager.h"
#include "drawing/centerline.h"
#include "drawing/constrainedspline.h"
#include "drawing/dataprocessor.h"
#include "drawing/drawingregistration.h"
#include "drawing/lumencontour.h"
#include "drawing/resultsview.h"
#include "roitestwindow.h"

#include <QPainter>
#include <QPointer>
#include <QQmlEngine>

#include <opencv2/imgproc.hpp>

using namespace ovt::test;

namespace {

// The vessel of most cases: walls along y = 100 ("border_0") and y = 140 ("border_1") from x = 50 to
// x = 350, so that a position t on a wall is at x = 50 + t and the lumen is 40 px wide.
constexpr double top = 100;
constexpr double bottom = 140;
constexpr double left = 50;
constexpr double right = 350;
// Pixels per millimetre: the 40 px lumen is 4 mm wide, and an area in px is divided by 10 x 10.
constexpr double calibration = 10;

// The default tolerance suits lengths in pixels and percentages; pass a wider one where curve
// sampling or pixel edges add error.
bool near(double a, double b, double tolerance = 1e-3)
{
    return qAbs(a - b) < tolerance;
}

// A plaque of `wall` from x0 to x1 reaching `depth` (a y) at its middle.
PlaqueData plaqueData(const char* wall, double x0, double x1, double depth)
{
    // Puts the ends on the named wall of the standard vessel. The depth has to lie on the lumen
    // side: above 100 for "border_0", below 140 for "border_1".
    const double y = QLatin1String(wall) == QLatin1String("border_0") ? top : bottom;
    PlaqueData data;
    // Valid for walls that start at x = 50 and run to the right; x0 = 150 gives t0 = 100.
    data.t0 = float(x0 - left);
    data.t1 = float(x1 - left);
    data.polygon = {{x0, y}, {(x0 + x1) / 2, depth}, {x1, y}};
    data.border = QLatin1String(wall);
    return data;
}

// A frame of one grey level.
QImage greyFrame(int level, QSize size = QSize(640, 480))
{
    QImage frame(size, QImage::Format_RGB32);
    // Equal red, green and blue, so that the conversion to grey gives back the level itself.
    frame.fill(QColor(level, level, level));
    return frame;
}

void setGrey(QImage& frame, int x, int y, int level)
{
    frame.setPixelColor(x, y, QColor(level, level, level));
}

} // namespace

// Each test gets a new window and canvas from init() but draws its own walls, because the wall
// shapes differ between tests.
class TestDataProcessor : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    CanvasManager* m_canvas = nullptr;
    // Numbers the plaques from 0 within a test, so the first can be removed by the name
    // "plaque_0".
    int m_plaques = 0;

    ElementSpline* wall(const char* name, const QPolygonF& points)
    {
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        spline->setName(QLatin1String(name));
        spline->setPolygon(points);
        m_canvas->deselectAll();
        return spline;
    }

    // Finds the first spline of that name on the canvas. The null result for a missing name is
    // used by measure() to tell whether the centre line has been added yet.
    ElementSpline* element(const char* name) const
    {
        for (int k = 0; k < m_canvas->numElements(); ++k) {
            auto* spline = qobject_cast<ElementSpline*>(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
            if (spline && spline->name() == QLatin1String(name))
                return spline;
        }
        return nullptr;
    }

    // Moves the ends of each wall separately while the heights stay at 100 and 140, for vessels
    // where one wall is longer.
    void vessel(double topLeft = left, double topRight = right, double bottomLeft = left, double bottomRight = right)
    {
        wall("border_0", {{topLeft, top}, {topRight, top}});
        wall("border_1", {{bottomLeft, bottom}, {bottomRight, bottom}});
    }

    // A stored plaque rebuilt on the canvas as the plaque view reloads one.
    ConstrainedSpline* plaque(const PlaqueData& data)
    {
        // Both walls must be on the canvas already. The load picks one of them by the border name
        // in `data`.
        auto* plaque = qobject_cast<ConstrainedSpline*>(
            m_canvas->loadConstrainedSpline(element("border_0"), element("border_1"), data));
        plaque->setName(QStringLiteral("plaque_%1").arg(m_plaques++));
        m_canvas->deselectAll();
        return plaque;
    }

    // The plaque view's steps: the centre line between the walls, then every element handed in.
    ResultsView* measure(DataProcessor& processor, const QImage& frame, bool normalised = false)
    {
        // The line is made once per canvas. A second call reuses it, so plaques added in between
        // are measured against the same samples.
        if (!element("centerLine")) {
            ElementSpline* line = processor.computeCenterLine(element("border_0"), element("border_1"));
            // Without a centre line there is no view; callers have to expect null here.
            if (!line)
                return nullptr;
            // The name must be set before the element is handed in, as the processor receives the
            // elements without being told their roles.
            line->setName(QStringLiteral("centerLine"));
            m_canvas->addElement(line);
        }
        // The processor keeps its list between calls, so without this a second run would list the
        // same elements twice.
        processor.clearGraphicalElements();
        for (int k = 0; k < m_canvas->numElements(); ++k)
            processor.fillGraphicalElements(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
        return processor.startComputation(frame, calibration, normalised);
    }

private slots:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_canvas = m_window->make<CanvasManager>("CanvasManager {}");
        QVERIFY(m_canvas);
        m_plaques = 0;
    }

    void cleanup()
    {
        m_window.reset();
        m_canvas = nullptr;
    }

    // --- centre line ---------------------------------------------------------------------------

    void extentAlongAnAxis()
    {
        // Without points the result is negative, which a real extent, largest minus smallest
        // projection, cannot be.
        QCOMPARE(computeTs({}, cv::Point2f(0, 0), cv::Vec2f(1, 0)), -2e8f);
        const QList<QPointF> points{{10, 5}, {-30, 7}, {25, -4}};
        // The projections on the x axis run from -30 to 25, hence 55. The origin (100, 100) shifts
        // both ends alike and drops out, as does the one in the next check, where 7 - (-4) = 11.
        QCOMPARE(computeTs(points, cv::Point2f(100, 100), cv::Vec2f(1, 0)), 55.0f);
        QCOMPARE(computeTs(points, cv::Point2f(-3, 9), cv::Vec2f(0, 1)), 11.0f);
    }

    void centreLineRunsBetweenTheWalls_data()
    {
        QTest::addColumn<QPolygonF>("wall0");
        QTest::addColumn<QPolygonF>("wall1");
        QTest::addColumn<QPolygonF>("expected");
        QTest::newRow("parallel walls") << QPolygonF({{left, top}, {right, top}})
                                        << QPolygonF({{left, bottom}, {right, bottom}})
                                        << QPolygonF({{50, 120}, {125, 120}, {200, 120}, {275, 120}, {350, 120}});
        // From the later start to the earlier end, across from the shorter wall's end.
        QTest::newRow("second wall starts later") << QPolygonF({{left, top}, {right, top}})
                                                  << QPolygonF({{150, bottom}, {right, bottom}})
                                                  << QPolygonF({{150, 120}, {200, 120}, {250, 120}, {300, 120},
                                                                {350, 120}});
        // The shared stretch is x = 50 to 250, cut into four steps of 50. Drawing a wall backwards
        // must not change it.
        QTest::newRow("first wall ends earlier, drawn backwards")
            << QPolygonF({{250, top}, {left, top}}) << QPolygonF({{left, bottom}, {right, bottom}})
            << QPolygonF({{50, 120}, {100, 120}, {150, 120}, {200, 120}, {250, 120}});
        // Coordinates are swapped, which fails for code that takes the vessel's direction to be x.
        QTest::newRow("vertical vessel") << QPolygonF({{top, left}, {top, right}})
                                         << QPolygonF({{bottom, left}, {bottom, right}})
                                         << QPolygonF({{120, 50}, {120, 125}, {120, 200}, {120, 275}, {120, 350}});
    }

    void centreLineRunsBetweenTheWalls()
    {
        QFETCH(QPolygonF, wall0);
        QFETCH(QPolygonF, wall1);
        QFETCH(QPolygonF, expected);
        DataProcessor processor;
        ElementSpline* line = processor.computeCenterLine(wall("border_0", wall0), wall("border_1", wall1));
        QVERIFY(line);
        // The processor is the parent and so owns the line; this also matters when QML receives
        // it, see plaqueViewStepsFromQml().
        QCOMPARE(line->parent(), &processor);
        QPolygonF points = line->polygon();
        QCOMPARE(points.size(), 5);
        // Either way along the vessel.
        if (QLineF(points.first(), expected.first()).length() > 1)
            std::reverse(points.begin(), points.end());
        for (qsizetype k = 0; k < 5; ++k)
            QVERIFY2(QLineF(points[k], expected[k]).length() < 1e-3,
                     qPrintable(QStringLiteral("point %1: %2, %3").arg(k).arg(points[k].x()).arg(points[k].y())));
        QCOMPARE(line->controlPoints().size(), size_t(8));
    }

    void tiltedCentreLineStaysMidway()
    {
        // Walls 40 px apart at 30 degrees.
        const QPointF along(std::cos(M_PI / 6), std::sin(M_PI / 6));
        const QPointF across(-along.y(), along.x());
        const QPointF a(100, 100);
        DataProcessor processor;
        ElementSpline* line = processor.computeCenterLine(wall("border_0", {a, a + 300 * along}),
                                                          wall("border_1", {a + 40 * across, a + 40 * across + 300 * along}));
        QVERIFY(line);
        const QPointF mid = a + 20 * across;
        for (const QPointF& p : line->polygon()) {
            const QPointF d = p - mid;
            // The scalar product with `across` is the distance from the midline, which stays 0
            // wherever along the vessel the point lies.
            QVERIFY(near(d.x() * across.x() + d.y() * across.y(), 0, 1e-2));
        }
        const QPointF end = line->polygon().first() - line->polygon().last();
        // Measured end to end so that the direction of the line does not matter; the walls face
        // each other over their full 300 px.
        QVERIFY(near(std::hypot(end.x(), end.y()), 300, 1e-2));
    }

    void centreLineNeedsTwoWalls()
    {
        DataProcessor processor;
        ElementSpline* wall0 = wall("border_0", {{left, top}, {right, top}});
        // An expected message has to be announced before the call that prints it. QTest also fails
        // the test if it does not arrive, so this checks the reason for the refusal too.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("fewer than two samples"));
        QVERIFY(!processor.computeCenterLine(wall0, wall("border_1", {{left, bottom}})));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("needs two wall splines"));
        QVERIFY(!processor.computeCenterLine(wall0, nullptr));
        // A GraphicalElement that is no spline is refused with the same message as null.
        GraphicalElement plain;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("needs two wall splines"));
        QVERIFY(!processor.computeCenterLine(&plain, wall0));
        // A refused call must leave no half-made line behind as a child of the processor.
        QVERIFY(processor.children().isEmpty());
    }

    // --- widths and stenoses -------------------------------------------------------------------

    void parallelWallsGiveRatioOneAndNoStenosis()
    {
        vessel();
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        QVERIFY(view);
        QCOMPARE(view->name(), QStringLiteral("results"));
        QCOMPARE(view->parent(), &processor);
        // The 300 px line is sampled about every 3 px, which gives 100 steps. The last sample at
        // the very end may be lost to rounding, hence 100 or 101.
        QVERIFY2(view->samples().size() >= 100 && view->samples().size() <= 101,
                 qPrintable(QString::number(view->samples().size())));
        for (const ResultPoint& sample : view->samples()) {
            // lumenWidth() is what is left open and wallWidth() the distance from wall to wall;
            // without a plaque they are equal.
            QVERIFY(near(sample.lumenWidth(), 40));
            QVERIFY(near(sample.wallWidth(), 40));
            QVERIFY(near(sample.point.y(), 120));
        }
        // With equal widths no later sample beats the first, so both indices stay at 0.
        QCOMPARE(view->minIndex(), 0);
        QCOMPARE(view->maxIndex(), 0);
        // -1 means that no plaque gave a stenosis, as opposed to 0, and below that no grey-level
        // stretch was made.
        QCOMPARE(view->getStenosi(), -1.0);
        QCOMPARE(view->getStenosiCirc(), -1.0);
        QCOMPARE(view->getBlackValue(), -1);
        QCOMPARE(view->getWhiteValue(), -1);
        // 40 px at 10 px/mm.
        QVERIFY(near(view->getDiameterMin(), 4));
        QVERIFY(near(view->getDiameterMax(), 4));
        QCOMPARE(view->getInfos(), QStringLiteral("min = 4\nmax = 4\n"));
    }

    void plaqueNarrowingTheLumen_data()
    {
        QTest::addColumn<PlaqueData>("data");
        QTest::addColumn<double>("stenosis");
        QTest::addColumn<double>("circular");
        QTest::addColumn<double>("narrowest");
        // 40 px to 10 px: 1 - 10/40 and 1 - (10/40)^2.
        QTest::newRow("first wall, 40 to 10") << plaqueData("border_0", 150, 250, 130) << 75.0 << 93.75 << 1.0;
        // This plaque grows up from y = 140 to y = 110 and leaves 10 px below the first wall, so
        // it gives the same numbers as the first row.
        QTest::newRow("second wall, 40 to 10") << plaqueData("border_1", 150, 250, 110) << 75.0 << 93.75 << 1.0;
        // 20 of 40 px stay open: 1 - 20/40 = 50 % and 1 - (20/40)^2 = 75 %, with a narrowest
        // diameter of 20 / 10 = 2 mm.
        QTest::newRow("first wall, 40 to 20") << plaqueData("border_0", 100, 300, 120) << 50.0 << 75.0 << 2.0;
    }

    void plaqueNarrowingTheLumen()
    {
        QFETCH(PlaqueData, data);
        QFETCH(double, stenosis);
        QFETCH(double, circular);
        QFETCH(double, narrowest);
        vessel();
        ConstrainedSpline* p = plaque(data);
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        // The measures are written into the plaque on the canvas, so they are read from `p` after
        // the run.
        QVERIFY2(near(p->stenosi(), stenosis), qPrintable(QString::number(p->stenosi())));
        QVERIFY2(near(p->stenosi_circ(), circular), qPrintable(QString::number(p->stenosi_circ())));
        QCOMPARE(view->getStenosi(), p->stenosi());
        QCOMPARE(view->getStenosiCirc(), p->stenosi_circ());
        QVERIFY(near(view->getDiameterMin(), narrowest));
        // The widest place lies outside the plaque, where the full 40 px are open.
        QVERIFY(near(view->getDiameterMax(), 4));
        // The narrowest sample lies at the plaque's deepest point.
        QVERIFY(near(view->samples()[size_t(view->minIndex())].point.x(), 200, 1e-2));
    }

    void overallStenosisIsTheLargestPlaque_data()
    {
        QTest::addColumn<bool>("largerFirst");
        QTest::newRow("larger first") << true;
        QTest::newRow("larger second") << false;
    }

    void overallStenosisIsTheLargestPlaque()
    {
        QFETCH(bool, largerFirst);
        vessel();
        // The middles x = 260 and x = 140 lie 210 and 90 px along the line, so both fall on
        // samples. The ranges 230 to 290 and 80 to 200 do not overlap, so each width is narrowed
        // by one plaque.
        const PlaqueData larger = plaqueData("border_1", 230, 290, 110);
        const PlaqueData smaller = plaqueData("border_0", 80, 200, 120);
        ConstrainedSpline* first = plaque(largerFirst ? larger : smaller);
        ConstrainedSpline* second = plaque(largerFirst ? smaller : larger);
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        // Swapping the creation order rules out an overall value that is just that of the first or
        // the last plaque.
        ConstrainedSpline* big = largerFirst ? first : second;
        ConstrainedSpline* small = largerFirst ? second : first;
        QVERIFY(near(big->stenosi(), 75));
        QVERIFY(near(small->stenosi(), 50));
        QVERIFY(near(small->stenosi_circ(), 75));
        QCOMPARE(view->getStenosi(), big->stenosi());
        QCOMPARE(view->getStenosiCirc(), big->stenosi_circ());
    }

    void plaqueNoSampleReachesHasNullStenosis()
    {
        // The first wall runs on past the second; the centre line and its samples end at x = 350.
        vessel(left, 550);
        ConstrainedSpline* beyond = plaque(plaqueData("border_0", 420, 500, 130));
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        // Null tells "not measured" apart from a stenosis of 0.
        QCOMPARE(beyond->stenosi(), ovt::nullValue);
        QCOMPARE(beyond->stenosi_circ(), ovt::nullValue);
        QCOMPARE(view->getStenosi(), -1.0);
        QCOMPARE(view->getStenosiCirc(), -1.0);
        // Its shape is measured all the same.
        QVERIFY(beyond->area() > 0 && ovt::isValid(beyond->area()));

        // Added after the first run. The unreached plaque must not win over the 75 % of this one
        // when the largest value is taken.
        ConstrainedSpline* reached = plaque(plaqueData("border_0", 150, 250, 130));
        view = measure(processor, greyFrame(100));
        QCOMPARE(beyond->stenosi(), ovt::nullValue);
        QVERIFY(near(view->getStenosi(), 75));
        QCOMPARE(view->getStenosi(), reached->stenosi());
    }

    void overlappingPlaquesAreMeasured()
    {
        // Stored plaques may overlap; equal ones too.
        vessel();
        ConstrainedSpline* a = plaque(plaqueData("border_0", 150, 250, 130));
        ConstrainedSpline* b = plaque(plaqueData("border_0", 150, 250, 130));
        // Overlaps the equal pair from x = 150 to 220 but starts earlier, at x = 120, so some
        // samples reach it before the others begin.
        ConstrainedSpline* c = plaque(plaqueData("border_0", 120, 220, 120));
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        QVERIFY(!view->samples().empty());
        // The lumen follows one copy of the equal pair, so the other may go unreached.
        double largest = -1;
        for (ConstrainedSpline* p : {a, b, c}) {
            // Null entries have to be left out before taking the maximum, since they are no
            // stenosis.
            if (ovt::isValid(p->stenosi()))
                largest = std::max(largest, p->stenosi());
        }
        QVERIFY(ovt::isValid(a->stenosi()) || ovt::isValid(b->stenosi()));
        QVERIFY(ovt::isValid(c->stenosi()));
        // The deepest plaque leaves 10 of 40 px, a 75 % stenosis, and the shallower one 50 %; the
        // bounds allow for the way the contour joins overlapping outlines.
        QVERIFY(largest > 50 && largest <= 100);
        QCOMPARE(view->getStenosi(), largest);
    }

    void lumenContourTakesPlaquesInTheirOrderAlongTheWall()
    {
        vessel();
        ConstrainedSpline* later = plaque(plaqueData("border_0", 250, 300, 120));
        ConstrainedSpline* earlier = plaque(plaqueData("border_0", 150, 200, 120));
        LumenContour lumen;
        // The second list holds one index per plaque, in the same order. 7 and 3 are neither
        // sorted nor positions in the list, so a mix-up of index and place would show.
        lumen.build(*element("border_0"), {later, earlier}, {7, 3});
        const std::vector<LumenContour::Stretch>& stretches = lumen.stretches();
        QCOMPARE(stretches.size(), size_t(2));
        QCOMPARE(stretches[0].plaque, 3);
        QCOMPARE(stretches[1].plaque, 7);
        // The perimeter contains the 50 px of wall under the plaque, so this is the length of the
        // curve alone.
        const double length = earlier->computePerimeter() - 50;
        QVERIFY(near(stretches[0].start, 100));
        QVERIFY(near(stretches[0].end, 100 + length, 1e-2));
        // Positions run along the lumen contour, not along the wall: 100 px of wall, the curve,
        // then the 50 px of wall from x = 200 to 250.
        QVERIFY(near(stretches[1].start, 150 + length, 1e-2));
        // The points are 1 px off the contour on purpose, since samples do not hit it exactly. On
        // bare wall the answer is -1.
        QCOMPARE(lumen.plaqueAt(QPointF(175, 119)), 3);
        QCOMPARE(lumen.plaqueAt(QPointF(275, 121)), 7);
        QCOMPARE(lumen.plaqueAt(QPointF(225, 99)), -1);
        QCOMPARE(lumen.polyline().first(), QPointF(left, top));
        QVERIFY(near(lumen.polyline().last().x(), right, 1e-2));
    }

    void manyEqualPlaquesKeepTheirListOrder()
    {
        // An order that is not strict (a plaque before itself) lets a sort run off its range.
        vessel();
        std::vector<const ConstrainedSpline*> plaques;
        std::vector<int> indices;
        for (int k = 0; k < 40; ++k) {
            plaques.push_back(plaque(plaqueData("border_0", 150, 250, 130)));
            indices.push_back(k);
        }
        LumenContour lumen;
        lumen.build(*element("border_0"), plaques, indices);
        // Equal plaques keep a stretch each; none is merged or dropped.
        QCOMPARE(lumen.stretches().size(), size_t(40));
        for (int k = 0; k < 40; ++k)
            QCOMPARE(lumen.stretches()[size_t(k)].plaque, k);
    }

    // --- shape and grey levels -----------------------------------------------------------------

    void plaqueShapeInMillimetres()
    {
        vessel();
        ConstrainedSpline* p = plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        measure(processor, greyFrame(100));
        // The outline's own area (shoelace), in mm2 at 10 px/mm; the mask differs by its edge pixels.
        const QPolygonF outline = p->areaPolygon();
        double twiceArea = 0;
        for (qsizetype k = 0; k < outline.size(); ++k) {
            const QPointF& u = outline[k];
            // The modulo joins the last point to the first, without which the sum would not close.
            const QPointF& v = outline[(k + 1) % outline.size()];
            twiceArea += u.x() * v.y() - v.x() * u.y();
        }
        // The sign of the sum depends on the direction of the outline, so the absolute value is
        // taken. Dividing by 10 x 10 turns px into mm2; the triangle alone would be 100 x 30 / 2 =
        // 1500 px, or 15 mm2.
        const double area = qAbs(twiceArea) / 2 / (calibration * calibration);
        QVERIFY2(qAbs(p->area() - area) < 0.1 * area, qPrintable(QStringLiteral("%1 %2").arg(p->area()).arg(area)));
        QVERIFY(near(p->perimeter(), p->computePerimeter() / calibration, 1e-9));
        // Straight sides would give 2 x 58.3 + 100 = 216.6 px, or 21.7 mm; the curve is somewhat
        // longer.
        QVERIFY(p->perimeter() > 20 && p->perimeter() < 25);
    }

    void greyStatisticsOfAPlaque_data()
    {
        QTest::addColumn<bool>("checkerboard");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("stddev");
        QTest::addColumn<double>("skewness");
        QTest::addColumn<double>("kurtosis");
        // Half the pixels are 10 below and half 10 above the mean of 20, so the deviation is 10,
        // the skewness cancels out and the kurtosis is 10^4 / 10^4 = 1, without 3 subtracted.
        QTest::newRow("10 and 30 in a checkerboard") << true << 20.0 << 10.0 << 0.0 << 1.0;
        // A uniform plaque has no shape.
        QTest::newRow("uniform") << false << 77.0 << 0.0 << ovt::nullValue << ovt::nullValue;
    }

    void greyStatisticsOfAPlaque()
    {
        QFETCH(bool, checkerboard);
        QFETCH(double, mean);
        QFETCH(double, stddev);
        QFETCH(double, skewness);
        QFETCH(double, kurtosis);
        QImage frame = greyFrame(77);
        if (checkerboard) {
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x)
                    setGrey(frame, x, y, (x + y) % 2 ? 30 : 10);
            }
        }
        vessel();
        ConstrainedSpline* p = plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        measure(processor, frame);
        // The plaque need not cover as many light as dark pixels, so the mean may lie a little off
        // 20.
        QVERIFY2(near(p->mean(), mean, 0.5), qPrintable(QString::number(p->mean())));
        QVERIFY2(near(p->stddev(), stddev, 0.05), qPrintable(QString::number(p->stddev())));
        QVERIFY2(near(p->skewness(), skewness, 0.05), qPrintable(QString::number(p->skewness())));
        QVERIFY2(near(p->kurtosis(), kurtosis, 0.01), qPrintable(QString::number(p->kurtosis())));
    }

    void plaqueOffTheFrameHasNoGreyLevels()
    {
        vessel();
        ConstrainedSpline* p = plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        // A frame that ends above the plaque.
        measure(processor, greyFrame(100, QSize(640, 90)));
        // The mask has no pixel inside the frame, which is a measured area of 0, but grey levels
        // of no pixels are null.
        QCOMPARE(p->area(), 0.0);
        QCOMPARE(p->mean(), ovt::nullValue);
        QCOMPARE(p->stddev(), ovt::nullValue);
        QCOMPARE(p->skewness(), ovt::nullValue);
        QCOMPARE(p->kurtosis(), ovt::nullValue);
        // The stenosis comes from the geometry and does not need the frame.
        QVERIFY(near(p->stenosi(), 75));

        // No frame at all: the geometry still counts.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null image"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no grey-level stretch"));
        // Calls the processor directly, which still holds the elements listed by measure(). A
        // stretch is asked for, but without an image none is made.
        ResultsView* view = processor.startComputation(QImage(), calibration, true);
        // Null and not 0 as above: without a frame there is nothing to count the area on.
        QCOMPARE(p->area(), ovt::nullValue);
        QCOMPARE(p->mean(), ovt::nullValue);
        QVERIFY(near(p->stenosi(), 75));
        QCOMPARE(view->getBlackValue(), -1);
        QCOMPARE(view->getWhiteValue(), -1);
    }

    void stretchedGreyLevels_data()
    {
        QTest::addColumn<bool>("firstWallOnTop");
        QTest::newRow("first wall on top") << true;
        QTest::newRow("second wall on top") << false;
    }

    void stretchedGreyLevels()
    {
        QFETCH(bool, firstWallOnTop);
        // Blood as dark as 20 on the centre line, tissue as bright as 200 within 2 mm above the upper
        // wall; darker and brighter pixels farther off; the plaque a uniform 110.
        QImage frame = greyFrame(120);
        // 2 px from the centre line at y = 120, so it counts as blood. The darker 5 at y = 165 is
        // outside the vessel and must not be chosen.
        setGrey(frame, 100, 122, 20);
        setGrey(frame, 100, 165, 5);
        // 15 px, or 1.5 mm, above the upper wall and so inside the 2 mm band. The brighter 250 at
        // y = 60 is 4 mm away and must not be chosen.
        setGrey(frame, 100, 85, 200);
        setGrey(frame, 100, 60, 250);
        // The block reaches 5 px past the plaque on its sides, so edge pixels of the mask also
        // read 110.
        for (int y = 95; y <= 135; ++y) {
            for (int x = 145; x <= 255; ++x)
                setGrey(frame, x, y, 110);
        }
        // The names change places while the geometry stays, so the upper wall has to be found by
        // position and not by name.
        wall(firstWallOnTop ? "border_0" : "border_1", {{left, top}, {right, top}});
        wall(firstWallOnTop ? "border_1" : "border_0", {{left, bottom}, {right, bottom}});
        // Built for "border_0" to get y = 100, then given the name of whichever wall is on top.
        PlaqueData data = plaqueData("border_0", 150, 250, 130);
        data.border = QLatin1String(firstWallOnTop ? "border_0" : "border_1");
        ConstrainedSpline* p = plaque(data);
        QCOMPARE(p->constrainingBorder()->polygon().first().y(), top);

        DataProcessor processor;
        ResultsView* view = measure(processor, frame, true);
        QCOMPARE(view->getBlackValue(), 20);
        QCOMPARE(view->getWhiteValue(), 200);
        // Stretching 20..200 to 0..255 takes 110 to 90 / 180 x 255 = 127.5, kept as the whole
        // level 127.
        QCOMPARE(p->mean(), 127.0);
        QCOMPARE(p->stddev(), 0.0);
        QCOMPARE(p->skewness(), ovt::nullValue);

        // The same processor runs again without the stretch. Black and white go back to -1 and the
        // mean to the frame's own 110, so nothing is carried over.
        view = measure(processor, frame, false);
        QCOMPARE(view->getBlackValue(), -1);
        QCOMPARE(view->getWhiteValue(), -1);
        QCOMPARE(p->mean(), 110.0);
    }

    // --- incomplete drawings -------------------------------------------------------------------

    void withoutCentreLineNothingIsSampled()
    {
        vessel();
        ConstrainedSpline* p = plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        // measure() cannot be used here because it would add the missing centre line.
        for (int k = 0; k < m_canvas->numElements(); ++k)
            processor.fillGraphicalElements(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
        // A null element is accepted and ignored, so the loop in the plaque view need not test for
        // it.
        processor.fillGraphicalElements(nullptr);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("without both walls and the centre line"));
        ResultsView* view = processor.startComputation(greyFrame(100), calibration, false);
        // A view comes back even without samples; minIndex() of -1 says that there is none to look
        // up.
        QVERIFY(view);
        QVERIFY(view->samples().empty());
        QCOMPARE(view->minIndex(), -1);
        QCOMPARE(view->getStenosi(), -1.0);
        QCOMPARE(p->stenosi(), ovt::nullValue);
        // Area needs the outline and the frame alone, so it is measured without a centre line.
        QVERIFY(ovt::isValid(p->area()));
    }

    void elementsDeletedAfterListingAreSkipped()
    {
        vessel();
        plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        ResultsView* view = measure(processor, greyFrame(100));
        QVERIFY(near(view->getStenosi(), 75));
        // The canvas deletes what it removes; the processor's list still names it.
        m_canvas->removeElementByName(QStringLiteral("plaque_0"));
        m_canvas->removeElementByName(QStringLiteral("border_1"));
        // No event loop runs in the test, so deletions put off with deleteLater() have to be
        // carried out here. Otherwise the elements would still be alive in the next run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("without both walls"));
        // The list is deliberately not filled again, so it still has entries for the two deleted
        // elements.
        view = processor.startComputation(greyFrame(100), calibration, false);
        QVERIFY(view->samples().empty());
        QCOMPARE(view->getStenosi(), -1.0);
    }

    void noCalibrationLeavesOutTheMillimetres()
    {
        vessel();
        ConstrainedSpline* p = plaque(plaqueData("border_0", 150, 250, 130));
        DataProcessor processor;
        // Repeats the steps of measure() by hand, as that passes the fixed calibration of 10.
        ElementSpline* line = processor.computeCenterLine(element("border_0"), element("border_1"));
        line->setName(QStringLiteral("centerLine"));
        m_canvas->addElement(line);
        for (int k = 0; k < m_canvas->numElements(); ++k)
            processor.fillGraphicalElements(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("calibration 0 px/mm"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no grey-level stretch"));
        // A stretch is asked for but not made, as the second message says, since the band above
        // the wall is given in millimetres. The mean below is therefore the plain 100.
        ResultsView* view = processor.startComputation(greyFrame(100), 0, true);
        QCOMPARE(p->area(), ovt::nullValue);
        QCOMPARE(p->perimeter(), ovt::nullValue);
        QCOMPARE(view->getDiameterMin(), 0.0);
        // Stenoses are ratios of two widths in px, so the calibration cancels out.
        QVERIFY(near(p->stenosi(), 75));
        QVERIFY(near(p->stenosi_circ(), 93.75));
        QCOMPARE(p->mean(), 100.0);
    }

    // --- from QML, through the window ----------------------------------------------------------

    void plaqueViewStepsFromQml()
    {
        // The plaque view's own calls: the processor and canvas in QML, the plaque drawn with the mouse.
        m_window = std::make_unique<RoiTestWindow>();
        m_canvas = m_window->make<CanvasManager>(R"(CanvasManager {
            id: canvas
            property DataProcessor processor: DataProcessor {}
            function element(name) {
                for (var i = 0; i < numElements; ++i) {
                    var e = getGraphicalElement(i)
                    if (e.name === name)
                        return e
                }
                return null
            }
            function centre() {
                removeElementByName('centerLine')
                var line = processor.computeCenterLine(element('border_0'), element('border_1'))
                line.name = 'centerLine'
                line.color = '#AA0000'
                addElement(line)
            }
            function looseLine() {
                return processor.computeCenterLine(element('border_0'), element('border_1'))
            }
            function recompute() {
                processor.clearGraphicalElements()
                for (var i = 0; i < numElements; ++i)
                    processor.fillGraphicalElements(getGraphicalElement(i))
                var result = processor.startComputation(image, 10, false)
                removeElementByName('results')
                addElement(result)
                return [result.getStenosi(), result.getStenosiCirc(), result.getDiameterMin(),
                        result.getBlackValue(), result.getInfos()]
            }
        })");
        QVERIFY(m_canvas);
        // recompute() reads the canvas's `image` property, so the frame must be set before it is
        // called.
        m_canvas->setImage(greyFrame(100));
        vessel();
        ElementSpline* border0 = element("border_0");
        auto* drawn = qobject_cast<ConstrainedSpline*>(m_canvas->addConstrainedSpline(border0, element("border_1")));
        drawn->setName(QStringLiteral("plaque_0"));
        drawn->setCanvas(m_canvas);
        // The pointer is 6 px below the wall at both ends and is projected onto y = 100, as the
        // polygon check below shows.
        for (const QPoint& p : {QPoint(150, 106), QPoint(200, 130)}) {
            m_window->hover(p);
            m_window->click(p);
        }
        m_window->hover(QPoint(250, 106));
        m_window->click(QPoint(250, 106), Qt::RightButton);
        QCOMPARE(drawn->state(), GraphicalElement::NORMAL);
        QCOMPARE(drawn->polygon(), QPolygonF({{150, top}, {200, 130}, {250, top}}));

        // The centre line has to be on the canvas before recompute() lists the elements.
        QVERIFY(QMetaObject::invokeMethod(m_canvas, "centre"));
        QVariant answer;
        QVERIFY(QMetaObject::invokeMethod(m_canvas, "recompute", Q_RETURN_ARG(QVariant, answer)));
        const QVariantList values = answer.toList();
        QCOMPARE(values.size(), 5);
        QVERIFY(near(values[0].toDouble(), 75));
        QVERIFY(near(values[1].toDouble(), 93.75));
        QVERIFY(near(values[2].toDouble(), 1));
        QCOMPARE(values[3].toInt(), -1);
        QVERIFY(values[4].toString().startsWith(QStringLiteral("min = 1")));
        QVERIFY(near(drawn->stenosi(), 75));

        // What QML was handed stays alive through garbage collection while the canvas holds it.
        QPointer<ElementSpline> line = element("centerLine");
        // recompute() adds the results last, so they are the last element.
        QPointer<GraphicalElement> results = m_canvas->getGraphicalElement(m_canvas->numElements() - 1)
                                                 .value<GraphicalElement*>();
        QVERIFY(line);
        QVERIFY(results);
        QCOMPARE(results->name(), QStringLiteral("results"));
        // QML does not take over an object that has a parent when a method returns it. Without
        // one, the garbage collector could delete an element still on the canvas.
        QVERIFY(line->parent());
        QVERIFY(results->parent());
        for (int round = 0; round < 3; ++round) {
            qmlEngine(m_canvas)->collectGarbage();
            // The collector may put off a deletion to the event loop, so pending ones are carried
            // out before the pointers are looked at.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(line);
        QVERIFY(results);
        // Also one that no canvas took.
        QVariant loose;
        QVERIFY(QMetaObject::invokeMethod(m_canvas, "looseLine", Q_RETURN_ARG(QVariant, loose)));
        QPointer<GraphicalElement> kept = loose.value<GraphicalElement*>();
        QVERIFY(kept);
        // Drops the last reference held here, so that nothing but the line's parent keeps it
        // alive.
        loose.clear();
        for (int round = 0; round < 3; ++round) {
            qmlEngine(m_canvas)->collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(kept);

        // The results paint on the canvas: the narrowest sample's open lumen in magenta.
        // (The frame goes over the drawing, faded; without it the colours stay pure.)
        results->setScaleFactor(6);
        m_canvas->setImage(QImage());
        const QImage picture = paintItem(m_canvas);
        // Puts the frame back, because the second recompute() needs it.
        m_canvas->setImage(greyFrame(100));
        // At x = 200 the plaque ends at y = 130 and the wall is at 140, so y = 135 is open lumen
        // and y = 125 is inside the plaque.
        QVERIFY(paintedLike(picture.pixelColor(200, 135), "#FF00FF"));
        QVERIFY(!paintedLike(picture.pixelColor(200, 125), "#FF00FF"));

        // A new computation replaces the results; the canvas deletes the old ones.
        QVERIFY(QMetaObject::invokeMethod(m_canvas, "recompute", Q_RETURN_ARG(QVariant, answer)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Shows that removing the element from the canvas really destroys it, so repeated
        // computations do not pile up old results.
        QVERIFY(!results);
        QCOMPARE(m_canvas->getGraphicalElement(m_canvas->numElements() - 1).value<GraphicalElement*>()->name(),
                 QStringLiteral("results"));
    }
};

OVT_TEST_MAIN(TestDataProcessor)
#include "tst_dataprocessor.moc"
