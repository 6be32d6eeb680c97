#include "ovt_testmain.h"

#include "graphs/graphtypes.h"
#include "graphs/qwtgraphitem.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

// A test item that counts its paints inside a window.
class CountingPlot : public QwtGraphItem
{
public:
    int paints = 0;
    void paint(QPainter* painter) override
    {
        ++paints;
        QwtGraphItem::paint(painter);
    }
};

// Pressure waves over two seconds, as the central-pressure results show them.
const QList<double> waveTimes = {0, 0.5, 1, 1.5, 2};
const QList<double> meanWave = {60, 70, 90, 80, 65};

QImage paintOffScreen(QwtGraphItem& item)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether a pixel of `colour` lies within `radius` of the point.
bool colourAround(const QImage& image, QPointF point, const QColor& colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = point.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && near(image.pixelColor(p), colour))
                return true;
        }
    }
    return false;
}

} // namespace

class TestQwtGraphItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        graphtypes::registerTypes();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    // Eight colours in turn, the line style changing every eight curves, always 3 wide, square cap and
    // bevel join.
    void curvePens_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("style");
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray, Qt::white};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << colours[i] << int(Qt::SolidLine);
        QTest::newRow("8: dashed red") << 8 << QColor(Qt::red) << int(Qt::DashLine);
        QTest::newRow("17: dotted green") << 17 << QColor(Qt::green) << int(Qt::DotLine);
        QTest::newRow("26: dash-dot blue") << 26 << QColor(Qt::blue) << int(Qt::DashDotLine);
        QTest::newRow("39: dash-dot-dot white") << 39 << QColor(Qt::white) << int(Qt::DashDotDotLine);
        QTest::newRow("40: solid red again") << 40 << QColor(Qt::red) << int(Qt::SolidLine);
    }
    void curvePens()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        QFETCH(int, style);
        const QPen pen = QwtGraphItem::nextCurvePen(index);
        QCOMPARE(pen.color(), colour);
        QCOMPARE(int(pen.style()), style);
        QCOMPARE(pen.widthF(), 3.0);
        QCOMPARE(pen.capStyle(), Qt::SquareCap);
        QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    }

    void curvesAreNumberedInOrder()
    {
        QwtGraphItem item;
        QCOMPARE(item.addCurve("Mean wave"), 0);
        QCOMPARE(item.addCurve("Forward wave"), 1);
        QCOMPARE(item.addCurve("Backward wave"), 2);
        QCOMPARE(item.curveCount(), 3);
        QCOMPARE(item.curveTitle(1), QStringLiteral("Forward wave"));
        QCOMPARE(item.curvePen(2), QwtGraphItem::nextCurvePen(2));
        item.clearAll();
        QCOMPARE(item.curveCount(), 0);
        // The next curve is the first again, with the first pen.
        QCOMPARE(item.addCurve("Mean wave"), 0);
        QCOMPARE(item.curvePen(0).color(), QColor(Qt::red));
    }

    // The axes fit every finite sample with 1-2-5 ticks; samples pair up to the shorter list.
    void axesFitTheData()
    {
        QwtGraphItem item;
        item.setSize(QSizeF(400, 300));
        QCOMPARE(item.xScale().lower(), 0.0);
        QCOMPARE(item.xScale().upper(), 1.0);
        const int mean = item.addCurve("Mean wave");
        const int forward = item.addCurve("Forward wave");
        item.setData(mean, waveTimes, meanWave);
        item.setData(forward, {0.2, 1.9, 2.6, 9}, {-3, 41, NAN});
        QCOMPARE(item.xScale().lower(), 0.0);
        QCOMPARE(item.xScale().upper(), 3.0);
        QCOMPARE(item.xScale().step(), 0.5);
        QCOMPARE(item.yScale().lower(), -20.0);
        QCOMPARE(item.yScale().upper(), 100.0);
        QCOMPARE(item.yScale().step(), 20.0);
        // The canvas lies inside the item and maps the bounds to its edges.
        const QRectF canvas = item.canvasRect();
        QVERIFY(canvas.left() > 0 && canvas.top() > 0);
        QVERIFY(canvas.right() < 400 && canvas.bottom() < 300);
        QCOMPARE(item.itemPoint(0, -20), QPointF(canvas.left(), canvas.top() + canvas.height() - 1));
        QCOMPARE(item.itemPoint(3, 100), QPointF(canvas.left() + canvas.width() - 1, canvas.top()));
    }

    // Only data that changes repaints: an unknown index and a new empty curve do not.
    void onlyKnownCurvesRepaint()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto* item = new CountingPlot;
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(400, 300));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(item->paints, 1);

        const int mean = item->addCurve("Mean wave");
        item->setData(-1, waveTimes, meanWave);
        item->setData(1, waveTimes, meanWave);
        QTest::qWait(50);
        QCOMPARE(item->paints, 1);
        QCOMPARE(item->xScale().upper(), 1.0);

        item->setData(mean, waveTimes, meanWave);
        QTRY_COMPARE(item->paints, 2);
        QCOMPARE(item->xScale().upper(), 2.0);
        item->clearAll();
        QTRY_COMPARE(item->paints, 3);
    }

    // Painted off screen as on screen: black plot, dotted grey grid at the ticks, the curves in their
    // pens, the legend in the top right corner of the canvas and the title under the bottom axis.
    void offScreenPaint()
    {
        QwtGraphItem item;
        item.setSize(QSizeF(480, 320));
        const int mean = item.addCurve("Mean wave");
        const int forward = item.addCurve("Forward wave");
        item.setData(mean, waveTimes, meanWave);
        item.setData(forward, waveTimes, {20, 30, 40, 30, 20});
        const QImage image = paintOffScreen(item);
        const QRectF canvas = item.canvasRect();

        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(479, 319), QColor(Qt::black));
        // Halfway along a segment of each curve.
        QVERIFY(colourAround(image, item.itemPoint(0.25, 65), Qt::red));
        QVERIFY(colourAround(image, item.itemPoint(1.25, 35), Qt::green));
        // A vertical grid line at x = 0.5 s, below the curves: dotted, dark grey between black.
        const int gridX = qRound(item.itemPoint(0.5, 0).x());
        int grey = 0;
        int black = 0;
        for (int y = qRound(item.itemPoint(0, 55).y()); y < qRound(item.itemPoint(0, 45).y()); ++y) {
            bool dot = false;
            for (int x = gridX - 1; x <= gridX + 1; ++x)
                dot = dot || near(image.pixelColor(x, y), Qt::darkGray, 10);
            grey += dot ? 1 : 0;
            black += image.pixelColor(gridX, y) == QColor(Qt::black) ? 1 : 0;
        }
        QVERIFY2(grey > 3 && black > 3, qPrintable(QStringLiteral("%1 grey, %2 black").arg(grey).arg(black)));
        // The legend: its grey border near the canvas's top right corner, the line samples inside it.
        const QPointF corner(canvas.left() + canvas.width() - 11, canvas.top() + 14);
        QVERIFY(colourAround(image, corner, Qt::gray, 3));
        int legendRed = 0;
        for (int x = qRound(canvas.center().x()); x < qRound(canvas.right()); ++x)
            legendRed += near(image.pixelColor(x, qRound(canvas.top() + 10 + 6 + 7)), Qt::red, 30) ? 1 : 0;
        QVERIFY2(legendRed > 10, qPrintable(QString::number(legendRed)));
        // Texts in white: the tick labels left of the canvas and the title at the right under the axis.
        int titleInk = 0;
        for (int y = qRound(canvas.bottom()) + 26; y < 320; ++y) {
            for (int x = qRound(canvas.right()) - 60; x < qRound(canvas.right()); ++x)
                titleInk += image.pixelColor(x, y).lightness() > 128 ? 1 : 0;
        }
        QVERIFY2(titleInk > 30, qPrintable(QString::number(titleInk)));
        int leftOfTitle = 0;
        for (int y = qRound(canvas.bottom()) + 26; y < 320; ++y) {
            for (int x = qRound(canvas.left()); x < qRound(canvas.center().x()); ++x)
                leftOfTitle += image.pixelColor(x, y).lightness() > 128 ? 1 : 0;
        }
        QCOMPARE(leftOfTitle, 0);
        int labelInk = 0;
        for (int y = qRound(canvas.top()); y < qRound(canvas.bottom()); ++y) {
            for (int x = 0; x < qRound(canvas.left()) - 8; ++x)
                labelInk += image.pixelColor(x, y).lightness() > 128 ? 1 : 0;
        }
        QVERIFY(labelInk > 30);
    }

    void emptyPlotPaintsItsFrame()
    {
        QwtGraphItem item;
        item.setSize(QSizeF(200, 120));
        const QImage image = paintOffScreen(item);
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
        // No legend without curves: the canvas's top right corner is plain black.
        const QRectF canvas = item.canvasRect();
        QCOMPARE(image.pixelColor(qRound(canvas.right()) - 12, qRound(canvas.top()) + 5), QColor(Qt::black));
        QwtGraphItem tiny;
        tiny.setSize(QSizeF(10, 5));
        QCOMPARE(paintOffScreen(tiny).pixelColor(2, 2), QColor(Qt::black));
    }

    // The hover text of the sample under the pointer, through real mouse moves over a window, as the
    // central-pressure results popup forwards them.
    void hoverTextThroughTheWindow()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Nuvrel 1.0
            Item {
                width: 480; height: 320
                property string tip: "unset"
                property int hovers: 0
                property alias plot: plot
                QwtGraphItem {
                    id: plot
                    anchors.fill: parent
                    onPointHovered: (text) => { parent.tip = text; parent.hovers++ }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onPositionChanged: (mouse) => plot.handleHoverAt(mouse.x, mouse.y)
                    }
                }
            })",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* rootItem = qobject_cast<QQuickItem*>(root.get());
        auto* plot = qobject_cast<QwtGraphItem*>(root->property("plot").value<QObject*>());
        QVERIFY(plot);
        QQuickWindow window;
        window.resize(480, 320);
        rootItem->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // No curve: nothing is said.
        QTest::mouseMove(&window, QPoint(200, 150));
        QTest::mouseMove(&window, QPoint(201, 151));
        QCoreApplication::processEvents();
        QCOMPARE(root->property("hovers").toInt(), 0);

        QVERIFY(QMetaObject::invokeMethod(plot, "addCurve", Q_ARG(QString, "Mean wave")));
        plot->setData(0, waveTimes, meanWave);
        const auto hoverAt = [&](double x, double y) {
            const QPoint point = plot->itemPoint(x, y).toPoint();
            QTest::mouseMove(&window, point + QPoint(1, 0));
            QTest::mouseMove(&window, point);
        };
        hoverAt(1.5, 80);
        QTRY_COMPARE(root->property("tip").toString(), QStringLiteral("Mean wave: (1.500, 80.000)"));
        // Far from every sample: an empty text.
        hoverAt(2.0, 75);
        QTRY_COMPARE(root->property("tip").toString(), QString());
        // The limit is in plot units: a second to the left is far in pixels but near in the plot.
        hoverAt(0.0, 89.5);
        QTRY_COMPARE(root->property("tip").toString(), QStringLiteral("Mean wave: (1.000, 90.000)"));
    }

    // Nearest sample in plot units over every curve; the first on a tie; none beyond 2 units.
    void hoverLookup()
    {
        QwtGraphItem item;
        item.setSize(QSizeF(480, 320));
        QSignalSpy hovered(&item, &QwtGraphItem::pointHovered);
        item.handleHoverAt(100, 100);
        QCOMPARE(hovered.count(), 0);

        item.addCurve("Mean wave");
        item.addCurve("Forward wave");
        item.addCurve("Backward wave");
        item.setData(0, waveTimes, meanWave);
        item.setData(1, waveTimes, {20, 30, 40, 30, 20});
        item.setData(2, waveTimes, {20, 30, 40, 30, 20});
        const auto textAt = [&](double x, double y) {
            const QPointF point = item.itemPoint(x, y);
            item.handleHoverAt(point.x(), point.y());
            return hovered.isEmpty() ? QStringLiteral("none") : hovered.takeLast().first().toString();
        };
        QCOMPARE(textAt(1.5, 80), QStringLiteral("Mean wave: (1.500, 80.000)"));
        // One and a half seconds off in x, a fraction of a unit in y: still within 2 units.
        QCOMPARE(textAt(0.0, 89.8), QStringLiteral("Mean wave: (1.000, 90.000)"));
        // Curves 1 and 2 share their samples: the first one is named.
        QCOMPARE(textAt(1.0, 40.3), QStringLiteral("Forward wave: (1.000, 40.000)"));
        // Three units off in y: too far, however close in pixels.
        QCOMPARE(textAt(1.0, 43.0), QString());
        QCOMPARE(textAt(2.0, 75.0), QString());
    }
};

OVT_TEST_MAIN(TestQwtGraphItem)
#include "tst_qwtgraphitem.moc"
