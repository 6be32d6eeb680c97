/*
 * Draws a synthetic vessel with plaques on a real canvas, measures it, copies the measurement into
 * the plaque document by property name, and checks the exported text, the named document values
 * and the way back from a data file. The canvas in m_canvas is the shared state: init() makes a
 * new one for each test and cleanup() drops it. Within a test measure() has to run before fill(),
 * because fill() looks up the walls and the centre line by the names measure() gave them and takes
 * over the areas it computed.
 */
#include "ovt_testmain.h"

#include "documenttestsupport.h"

#include "documents/ovtcarotiddocumentplaque.h"

#include "../../OVT_Common/drawing/roitestwindow.h"

#include "drawing/canvasmanager.h"
#include "drawing/constrainedspline.h"
#include "drawing/dataprocessor.h"
#include "drawing/drawingregistration.h"
#include "drawing/elementspline.h"
#include "drawing/plaquedata.h"
#include "drawing/resultsview.h"
#include "study/documentvalues.h"
#include "study/studytypes.h"

using namespace ovt::test;
using Document = OVTCarotidDocumentPlaque;

namespace {

// Walls along y = 100 and y = 140 from x = 50 to x = 350 at 10 px/mm: a lumen of 4 mm.
constexpr double top = 100;
constexpr double bottom = 140;
constexpr double left = 50;
constexpr double right = 350;
constexpr double calibration = 10;

// t0 and t1 are pixel distances from the wall's left end: x from 100 to 300 gives 50 and 250. The
// depth is an absolute y for the tip of the triangle, not a thickness. On the upper wall a depth
// of 120 reaches 20 px into the 40 px lumen; on the lower wall 110 reaches 30 px.
PlaqueData plaqueOn(const char* wall, double x0, double x1, double depth)
{
    // Any name other than border_0 puts the plaque on the lower wall.
    const double y = QLatin1String(wall) == QLatin1String("border_0") ? top : bottom;
    PlaqueData data;
    data.t0 = float(x0 - left);
    data.t1 = float(x1 - left);
    data.polygon = {{x0, y}, {(x0 + x1) / 2, depth}, {x1, y}};
    data.border = QLatin1String(wall);
    return data;
}

QImage greyFrame(int level)
{
    QImage frame(QSize(640, 480), QImage::Format_RGB32);
    frame.fill(QColor(level, level, level));
    return frame;
}

} // namespace

// The plaque document filled from the plaque canvas and its measurement as the analysis view fills it,
// and the plaques read back onto a canvas as the review view does.
class TestPlaqueDocumentFromCanvas : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Made through m_window and used only while that window lives; nothing here deletes it.
    CanvasManager* m_canvas = nullptr;

    // Returns the first spline of that name, skipping elements of other types, or null. fill() and
    // the tests use the result without a check, so the walls and the centre line must exist by
    // then.
    ElementSpline* element(const char* name) const
    {
        for (int k = 0; k < m_canvas->numElements(); ++k) {
            auto* spline = qobject_cast<ElementSpline*>(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
            if (spline && spline->name() == QLatin1String(name))
                return spline;
        }
        return nullptr;
    }

    // The name is the link to the rest: element() searches for it, and PlaqueData::border refers
    // to a wall by it.
    void wall(const char* name, const QPolygonF& points)
    {
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        spline->setName(QLatin1String(name));
        spline->setPolygon(points);
        m_canvas->deselectAll();
    }

    // The vessel with its plaques, measured; the results view of the measurement.
    ResultsView* measure(DataProcessor& processor, const QList<PlaqueData>& plaques)
    {
        wall("border_0", {{left, top}, {right, top}});
        wall("border_1", {{left, bottom}, {right, bottom}});
        int n = 0;
        for (const PlaqueData& data : plaques) {
            // Both walls have to be on the canvas already, as the plaque is attached to them. The
            // plaques are named by their place in the list, starting at plaque_0.
            auto* plaque = qobject_cast<ConstrainedSpline*>(
                m_canvas->loadConstrainedSpline(element("border_0"), element("border_1"), data));
            plaque->setName(QStringLiteral("plaque_%1").arg(n++));
            m_canvas->deselectAll();
        }
        // Without a centre line there is nothing to measure; the null travels up to the
        // QVERIFY(view) of the calling test, which then fails there.
        ElementSpline* line = processor.computeCenterLine(element("border_0"), element("border_1"));
        if (!line)
            return nullptr;
        line->setName(QStringLiteral("centerLine"));
        m_canvas->addElement(line);
        // Runs after addElement(), so the processor receives the centre line together with the
        // walls and the plaques.
        for (int k = 0; k < m_canvas->numElements(); ++k)
            processor.fillGraphicalElements(m_canvas->getGraphicalElement(k).value<GraphicalElement*>());
        return processor.startComputation(greyFrame(100), calibration, false);
    }

    // The view has to come from measure() on the current canvas. setProperty() with a name the
    // class does not declare only returns false, which is not looked at here, so a renamed
    // property shows up in the tests' comparisons.
    void fill(Document& document, ResultsView& view)
    {
        // A line of 100 px for a logical length of 10 gives the 10 px per unit of the calibration
        // constant.
        document.setCalibrationLine(QPointF(20, 20), QPointF(20, 120));
        document.setProperty("calibrationLogicalLength", 10.0);
        document.setProperty("calibrationValue", calibration);
        document.setProperty("border0", QVariant::fromValue(element("border_0")->polygon()));
        document.setProperty("border1", QVariant::fromValue(element("border_1")->polygon()));
        document.setProperty("centerLine", QVariant::fromValue(element("centerLine")->polygon()));
        document.setProperty("minDiam", view.getDiameterMin());
        document.setProperty("maxDiam", view.getDiameterMax());
        document.setProperty("stenosi", view.getStenosi());
        document.setProperty("stenosiCirc", view.getStenosiCirc());
        document.setProperty("blackValue", view.getBlackValue());
        document.setProperty("whiteValue", view.getWhiteValue());
        document.setProperty("plaques", m_canvas->plaquesData());
    }

private slots:
    void initTestCase()
    {
        // Qt wants the graphics API chosen before the first QQuickWindow exists; this slot runs
        // once, ahead of every init(). The US locale fixes the point as decimal separator for the
        // expected texts.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        studytypes::registerTypes();
        drawing::registerTypes();
        QLocale::setDefault(usLocale());
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_canvas = m_window->make<CanvasManager>("CanvasManager {}");
        QVERIFY(m_canvas);
    }

    void cleanup()
    {
        m_window.reset();
        m_canvas = nullptr;
    }

    // A plaque halving the lumen: 50 % linear and 75 % area stenosis, the narrowest lumen 2 mm.
    void measuredPlaqueReachesEveryOutput()
    {
        DataProcessor processor;
        ResultsView* view = measure(processor, {plaqueOn("border_0", 100, 300, 120)});
        QVERIFY(view);
        Document document;
        fill(document, *view);

        // The export ends with a separator and a line feed; left in place, they would add a
        // further field to the split.
        const QStringList results = document.exportGetResultsDocument(',').chopped(2).split(u',');
        // Eight fields are there even without a plaque, as vesselWithoutPlaques() shows; one
        // plaque adds six.
        QCOMPARE(results.size(), 8 + 6);
        // The plaque leaves 20 of 40 px, 2 mm of 4 mm: linear (4 - 2) / 4 = 50 %, by area 1 - (2 /
        // 4)² = 75 %. The last field is the number of plaques.
        QCOMPARE(results.mid(0, 6), (QStringList{"10.00", "2.00", "4.00", "50.0", "75.0", "1"}));
        // Area and perimeter are taken from the canvas rather than written as numbers, so the
        // comparisons below test their transport and rounding, not the measurement itself.
        const PlaqueData measured = m_canvas->plaquesData().at(0).value<PlaqueData>();
        QVERIFY(measured.area > 0 && measured.perimeter > 0);
        QCOMPARE(results.at(8), documentvalues::exportFixed(measured.area, 1));
        QCOMPARE(results.at(9), documentvalues::exportFixed(measured.perimeter, 1));
        QCOMPARE(results.at(10), QStringLiteral("100.0"));

        QVariantMap values;
        document.getDocValues(values);
        QCOMPARE(values.value("linearStenosis").toDouble(), view->getStenosi());
        QCOMPARE(values.value("CSV_VALUES").toString(),
                 QStringLiteral(";50.0;1;") + documentvalues::fixed(measured.area, 1) + u';'
                     + documentvalues::fixed(measured.perimeter, 1) + u';');
        QVERIFY(document.getPreview().contains(QLatin1String("<b>Linear Stenosis [%]: </b>50.0<br>")));
    }

    // The plaques travel through the data file and come back onto a canvas in their place.
    void storedPlaquesRebuildTheCanvas()
    {
        DataProcessor processor;
        // One plaque on each wall, so that a mix-up of the borders or of the plaques' order would
        // show.
        ResultsView* view =
            measure(processor, {plaqueOn("border_0", 80, 200, 120), plaqueOn("border_1", 230, 290, 110)});
        QVERIFY(view);
        Document written;
        fill(written, *view);
        const QByteArray bytes = dataFileOf(written);

        Document read;
        QDataStream in(bytes);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(read.getBorder0Size(), int(element("border_0")->polygon().size()));
        QCOMPARE(read.getCenterLineSize(), int(element("centerLine")->polygon().size()));
        QCOMPARE(read.exportGetResultsDocument(';'), written.exportGetResultsDocument(';'));

        RoiTestWindow reviewWindow;
        auto* review = reviewWindow.make<CanvasManager>("CanvasManager {}");
        QVERIFY(review);
        // The walls are rebuilt from the stored polygons first, since the plaques are loaded
        // against them.
        auto* border0 = qobject_cast<ElementSpline*>(review->createSpline());
        border0->setName(QStringLiteral("border_0"));
        border0->setPolygon(read.property("border0").value<QPolygonF>());
        auto* border1 = qobject_cast<ElementSpline*>(review->createSpline());
        border1->setName(QStringLiteral("border_1"));
        border1->setPolygon(read.property("border1").value<QPolygonF>());
        review->deselectAll();
        int n = 0;
        for (const QVariant& stored : read.property("plaques").toList()) {
            GraphicalElement* plaque = review->loadConstrainedSpline(border0, border1, stored.value<PlaqueData>());
            QVERIFY(plaque);
            plaque->setName(QStringLiteral("plaque_%1").arg(n++));
        }
        // No DataProcessor runs on the review canvas, so the areas compared below are expected to
        // be the stored ones.
        review->setPlaquesData(read.property("plaques").toList());
        const QVariantList rebuilt = review->plaquesData();
        // Stops the test before the loop would index a list that is too short.
        QCOMPARE(rebuilt.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const PlaqueData before = written.property("plaques").toList().at(k).value<PlaqueData>();
            const PlaqueData after = rebuilt.at(k).value<PlaqueData>();
            QCOMPARE(after.border, before.border);
            QCOMPARE(after.t0, before.t0);
            QCOMPARE(after.t1, before.t1);
            QCOMPARE(after.area, before.area);
        }
    }

    // Without a plaque the measurement has no stenosis; the document shows none.
    void vesselWithoutPlaques()
    {
        DataProcessor processor;
        ResultsView* view = measure(processor, {});
        QVERIFY(view);
        // -1 marks a missing stenosis in the view; the document must turn it into dashes and not
        // print the number.
        QCOMPARE(view->getStenosi(), -1.0);
        Document document;
        fill(document, *view);
        // Minimum and maximum diameter are both the full 4 mm. The placeholders differ by output:
        // -.- for a stenosis here, --.- in CSV_VALUES below.
        QCOMPARE(document.exportGetResultsDocument(','), QStringLiteral("10.00,4.00,4.00,-.-,-.-,0,---,---,\n"));
        QVariantMap values;
        document.getDocValues(values);
        QCOMPARE(values.value("CSV_VALUES").toString(), QStringLiteral(";--.-;0;"));
    }
};

OVT_TEST_MAIN(TestPlaqueDocumentFromCanvas)
#include "tst_plaquedocumentfromcanvas.moc"
