/*
 * Checks how a graph item maps time and value to pixels, picks the visible samples, tracks its
 * series and paints. The tests fill a series, set the item's properties and then either call the
 * mapping methods directly or paint into a transparent image and read single pixels back. That
 * makes the expected positions plain arithmetic on size, interval and value range, with 15 % of
 * the height left free above and below the range. Change notices and repaints arrive through the
 * event loop, so those tests process events before they count.
 */
#include "ovt_testmain.h"
#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

using namespace ovt::test;

namespace {

// Marks a missing sample: scaling skips it and the trace has a gap there.
const double N = OVTGraphValues::nullValue();

using Item = OVTGraphItem;

// `count` samples at `fps`, all `value` but the null ones in [nullFrom, nullTo).
void fill(OVTGraphValues* series, int count, double fps, double value, int nullFrom = -1, int nullTo = -1)
{
    // Clearing first lets a test fill the same series a second time without keeping the old
    // samples.
    series->clear();
    series->setFps(fps);
    // The default bounds of -1 make the null range empty, since no index is both at least -1 and
    // below -1.
    for (int i = 0; i < count; ++i)
        series->append(i >= nullFrom && i < nullTo ? N : value);
}

// An item as a report makes one: no parent, no window, a size and properties through its setters.
std::unique_ptr<Item> reportItem(double width, double height)
{
    // Nothing here starts a scene graph, so what a test sees comes from direct calls on the item.
    auto item = std::make_unique<Item>();
    item->setSize(QSizeF(width, height));
    return item;
}

// Starts from a fully transparent image, so a pixel with alpha 0 afterwards is one the item left
// unpainted. The painter is ended before the image is returned, because an image must not be
// handed on while a painter is active on it.
QImage paintOffScreen(Item& item)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    return image;
}

bool isTransparent(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// A test item that counts its paints inside a window.
class CountingItem : public OVTGraphItem
{
public:
    // Counts calls of paint(), so a test can tell one repaint after many changes from several.
    int paints = 0;
    void paint(QPainter* painter) override
    {
        ++paints;
        OVTGraphItem::paint(painter);
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH, so names and
// types must agree in both.
class TestOVTGraphItem : public QObject
{
    Q_OBJECT
private slots:
    // An empty series still yields a positive interval, 1/30 s. With samples, the full range is
    // count / fps: 101 samples at 25 fps give 4.04 s, not the 4 s between the first and the last
    // sample.
    void newItemMapsWithAThirtiethOfASecond()
    {
        Item item;
        QVERIFY(item.values());
        QCOMPARE(item.fps(), 25.0);
        QCOMPARE(item.interval(), Item::FullRange);
        QCOMPARE(item.getCurrentInterval(), 1.0 / 30.0);
        fill(item.values(), 101, 25, 1);
        QCOMPARE(item.getCurrentInterval(), 101 / 25.0);
    }

    // In the wrapped rows 576 samples give L = 23 s, so the page that began at 20 s is filled up
    // to 3 s. 22 s lies 2 s into it, at 80 px. 15 s lies 5 s into the page before, at 200 px,
    // which the head has not reached yet.
    void timeMapping_data()
    {
        QTest::addColumn<int>("visualize");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("width");

        // 25 fps throughout; L = (samples - 1) / 25.
        QTest::newRow("fixed 10 s on 400 px: 5 s") << int(Item::FixedVisualize) << 0 << 10.0 << 1000 << 5.0
                                                   << 200.0 << 400.0;
        QTest::newRow("fixed 10 s on 400 px: 2.5 s") << int(Item::FixedVisualize) << 0 << 10.0 << 1000 << 2.5
                                                     << 100.0 << 400.0;
        // Inverted direction mirrors the position in the width: 2.5 s would be at 100 px, so it
        // lands at 400 - 100 = 300 px.
        QTest::newRow("fixed, inverted") << int(Item::FixedVisualize) << 1 << 10.0 << 1000 << 2.5 << 300.0
                                         << 400.0;
        QTest::newRow("wrapped L 23 s: head page") << int(Item::WrappedVisualize) << 0 << 10.0 << 576 << 22.0
                                                   << 80.0 << 400.0;
        QTest::newRow("wrapped L 23 s: previous page") << int(Item::WrappedVisualize) << 0 << 10.0 << 576
                                                       << 15.0 << 200.0 << 400.0;
        QTest::newRow("wrapped clear L 23 s") << int(Item::WrappedClearVisualize) << 0 << 10.0 << 576 << 22.0
                                              << 80.0 << 400.0;
        // The window ends at the newest sample: with L = 23 s and an interval of 10 s it spans 13
        // s to 23 s.
        QTest::newRow("scrolling: newest at the right edge") << int(Item::ScrollingVisualize) << 0 << 10.0
                                                             << 576 << 23.0 << 400.0 << 400.0;
        QTest::newRow("scrolling: one interval back") << int(Item::ScrollingVisualize) << 0 << 10.0 << 576
                                                      << 13.0 << 0.0 << 400.0;
    }

    void timeMapping()
    {
        QFETCH(int, visualize);
        QFETCH(int, direction);
        QFETCH(double, interval);
        QFETCH(int, samples);
        QFETCH(double, seconds);
        QFETCH(double, pixels);
        QFETCH(double, width);
        auto item = reportItem(width, 100);
        fill(item->values(), samples, 25, 1);
        item->setVisualize(Item::Visualize(visualize));
        item->setDirection(Item::Direction(direction));
        item->setInterval(interval);
        // qFuzzyCompare works relative to the size of its arguments and fails against zero, so
        // both sides are moved by 1. The row that expects 0 px depends on it.
        QVERIFY(qFuzzyCompare(item->timeToPx(seconds) + 1, pixels + 1));
        QVERIFY(qFuzzyCompare(item->timeToPx(seconds, width) + 1, pixels + 1));
        // The way back must pick the right page in wrapped mode: 80 px could be 2 s, 12 s or 22 s,
        // and the newest one not past L is expected.
        QVERIFY(qFuzzyCompare(item->pxToTime(pixels) + 1, seconds + 1));
    }

    // The remainder keeps the sign of the time: -2.5 s of 10 s on 400 px is -100 px. Wrapping it
    // into the page would give 300 px.
    void wrappedNegativeTimeGivesANegativePosition()
    {
        auto item = reportItem(400, 100);
        item->setVisualize(Item::WrappedVisualize);
        item->setInterval(10);
        QCOMPARE(item->timeToPx(-2.5), -100.0);
    }

    // The cast forces a value that none of the modes tested here has; both directions of the
    // mapping must answer -1 instead of a position.
    void unknownModeMapsToMinusOne()
    {
        auto item = reportItem(400, 100);
        item->setVisualize(Item::Visualize(7));
        QCOMPARE(item->timeToPx(1), -1.0);
        QCOMPARE(item->pxToTime(10), -1.0);
    }

    // At 10.02 s, F is 250.5. Wrapped rounds down and starts at 999 - 250 = 749, the other two
    // round up and start at 999 - 251 = 748. Fixed counts from sample 0 and ends at F + 1. All are
    // held to the samples that exist, so a series of 100 ends at 99.
    void visibleFrames_data()
    {
        QTest::addColumn<int>("visualize");
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // F = interval x 25.
        QTest::newRow("fixed: F + 1") << int(Item::FixedVisualize) << 10.0 << 1000 << 0 << 251;
        QTest::newRow("fixed: short series") << int(Item::FixedVisualize) << 10.0 << 100 << 0 << 99;
        QTest::newRow("wrapped: floor F") << int(Item::WrappedVisualize) << 10.02 << 1000 << 749 << 999;
        QTest::newRow("wrapped clear: ceil F") << int(Item::WrappedClearVisualize) << 10.02 << 1000 << 748
                                               << 999;
        QTest::newRow("scrolling: ceil F") << int(Item::ScrollingVisualize) << 10.02 << 1000 << 748 << 999;
        QTest::newRow("scrolling: short series") << int(Item::ScrollingVisualize) << 10.0 << 100 << 0 << 99;
    }

    void visibleFrames()
    {
        QFETCH(int, visualize);
        QFETCH(double, interval);
        QFETCH(int, samples);
        QFETCH(int, first);
        QFETCH(int, last);
        Item item;
        fill(item.values(), samples, 25, 1);
        item.setVisualize(Item::Visualize(visualize));
        item.setInterval(interval);
        int f = 0;
        int l = 0;
        item.computeVisibleFrames(f, l);
        QCOMPARE(f, first);
        QCOMPARE(l, last);
    }

    void valueMapping_data()
    {
        QTest::addColumn<int>("scaling");
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");

        // The null sample between 2 and 8 must not count as an extreme.
        QTest::newRow("computed: the series' extremes")
            << int(Item::ComputedScaling) << QList<double>{2, N, 8, 4} << 2.0 << 8.0;
        QTest::newRow("computed: flat series") << int(Item::ComputedScaling) << QList<double>{5, 5, N, 5} << 4.5
                                               << 5.5;
        // A flat range is opened by factors of 0.9 and 1.1, as 5 becoming 4.5 .. 5.5 shows. For -5
        // the same factors give a low end of -4.5 above the high end of -5.5, so code that uses
        // the range must not assume lo < hi.
        QTest::newRow("computed: flat negative series")
            << int(Item::ComputedScaling) << QList<double>{-5, -5} << -4.5 << -5.5;
        // The range is 0 + 1 to 2 + 1; the samples at 100 and 200 have no say in it.
        QTest::newRow("fixed: min and max moved by the translation")
            << int(Item::FixedScaling) << QList<double>{100, 200} << 1.0 << 3.0;
        // Samples 0 .. 2 are visible (F + 1 = 2 with interval 0.04 s at 25 fps).
        QTest::newRow("on visible: only the visible samples")
            << int(Item::ComputedOnVisibleScaling) << QList<double>{3, 1, 2, 50, -50} << 1.0 << 3.0;
    }

    // Checks the range first and then the pixel mapping built on it. Min, max and translation are
    // set in all rows, so the computed modes also have to show that they ignore them.
    void valueMapping()
    {
        QFETCH(int, scaling);
        QFETCH(QList<double>, samples);
        QFETCH(double, lo);
        QFETCH(double, hi);
        auto item = reportItem(400, 300);
        for (const double v : samples)
            item->values()->append(v);
        item->setScaling(Item::Scaling(scaling));
        item->setMin(0);
        item->setMax(2);
        item->setTranslation(1);
        // The series keeps its initial 25 fps, so 0.04 s is one frame and the visible samples end
        // at index 2.
        item->setInterval(0.04);

        int first = 0;
        int last = 0;
        item->computeVisibleFrames(first, last);
        double l = 0;
        double h = 0;
        item->computeScaling(l, h, first, last);
        QCOMPARE(l, lo);
        QCOMPARE(h, hi);

        const double height = 300;
        // The last value lies outside the range on purpose: the mapping continues past the margins
        // and is not clamped.
        for (const double v : {lo, hi, (lo + hi) / 2, lo - 1.5}) {
            // For the range 2 .. 8 on 300 px, 8 lands at 45, 5 at 150 and 2 at 255; 0.5 lands at
            // 307.5, below the item.
            const double expected = (0.15 + 0.7 * (1 - (v - lo) / (hi - lo))) * height;
            QVERIFY2(qFuzzyCompare(item->valueToPx(v) + 1, expected + 1), qPrintable(QString::number(v)));
            // A height passed in replaces the item's own, so twice the height doubles the
            // position.
            QVERIFY(qFuzzyCompare(item->valueToPx(v, 600) + 1, 2 * expected + 1));
            QVERIFY(qFuzzyCompare(item->pxToValue(expected) + 1, v + 1));
        }
        QVERIFY(qFuzzyCompare(item->pxToValue(0.15 * height), hi));
        QVERIFY(qFuzzyCompare(item->pxToValue(0.85 * height), lo));
    }

    // With nothing to measure, the result matches a flat range at the largest double: 0.9 times it
    // is still finite, 1.1 times it overflows to infinity. Code that uses computeScaling() has to
    // expect such a range.
    void noValidSampleGivesNoFiniteRange()
    {
        Item item;
        fill(item.values(), 10, 25, N);
        double lo = 0;
        double hi = 0;
        item.computeScaling(lo, hi, 0, 9);
        QCOMPARE(lo, 0.9 * std::numeric_limits<double>::max());
        QVERIFY(std::isinf(hi));
    }

    // An item may have no series at all. The frame rate is then -1, the interval falls back to
    // 1/30 s, and painting leaves the image untouched, without even the ticks that a series of
    // nulls gets.
    void withoutSeries()
    {
        auto item = reportItem(400, 100);
        item->setValues(nullptr);
        QCOMPARE(item->fps(), -1.0);
        QCOMPARE(item->getCurrentInterval(), 1.0 / 30.0);
        // Start values that no computation would leave by chance: without a series
        // computeVisibleFrames() does not write its outputs, so callers must initialise them.
        int first = 3;
        int last = 4;
        item->computeVisibleFrames(first, last);
        QCOMPARE(first, 3);
        QCOMPARE(last, 4);
        const QImage image = paintOffScreen(*item);
        QImage empty(image.size(), image.format());
        empty.fill(Qt::transparent);
        QCOMPARE(image, empty);
    }

    // The item drops its own series through a deferred deletion, so pointers to it stay valid
    // until that event runs.
    void ownSeriesGoesWhenReplaced()
    {
        Item item;
        QPointer<OVTGraphValues> own = item.values();
        OVTGraphValues outside;
        QSignalSpy changed(&item, &Item::valuesChanged);
        item.setValues(&outside);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(item.values(), &outside);
        QVERIFY(own);
        // Asking for DeferredDelete events by type runs the pending deletion here, as no event
        // loop is running to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!own);

        // Setting the same series again still signals; the setter does not compare.
        item.setValues(&outside);
        QCOMPARE(changed.count(), 2);
        item.setValues(nullptr);
        QCOMPARE(changed.count(), 3);
        // The item has not made itself the parent of an outside series, whose lifetime stays with
        // its creator.
        QCOMPARE(outside.parent(), nullptr);
    }

    // An outside series can be destroyed while the item still uses it. The item must notice at
    // once, without an event being processed, and fall back to the state of having no series.
    void outsideSeriesThatGoesAwayLeavesNoSeries()
    {
        auto item = reportItem(400, 100);
        auto outside = std::make_unique<OVTGraphValues>();
        fill(outside.get(), 50, 25, 1);
        item->setValues(outside.get());
        // Created after setValues(), so the one signal counted below comes from the destruction.
        QSignalSpy changed(item.get(), &Item::valuesChanged);
        outside.reset();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(item->values(), nullptr);
        QCOMPARE(item->fps(), -1.0);
        // There is no check on the picture: the call itself would use a dangling pointer if the
        // item had kept one.
        paintOffScreen(*item);
    }

    // A post-processing pass appends thousands of samples: one notice after them, not one each.
    void seriesChangesAreGathered()
    {
        Item item;
        QSignalSpy changed(&item, &Item::valuesChanged);
        for (int i = 0; i < 5000; ++i)
            item.values()->append(i);
        // Nothing is announced while the appends run, since the notice waits for the event loop.
        QCOMPARE(changed.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        // A second round shows that no further notice was still queued.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        // Removing samples goes through the same gathering, and the next change after a notice
        // arms a new one.
        item.values()->deleteInterval(1, 2);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 2);
    }

    void manyAppendsPaintOnce()
    {
        // The backend has to be chosen before the first window sets up its scene graph.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickWindow window;
        window.resize(400, 200);
        auto* item = new CountingItem;
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(400, 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Exposure does not mean that a frame has been painted, so the first paint is waited for;
        // otherwise it could be counted with the one after the appends.
        QTRY_COMPARE(item->paints, 1);

        for (int i = 0; i < 5000; ++i)
            item->values()->append(std::sin(i * 0.01));
        QTRY_COMPARE(item->paints, 2);
        // Gives a surplus repaint the chance to show up before the count is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(item->paints, 2);
    }

    void addIntervalsAppendsOneEntry()
    {
        Item item;
        // The QVariant around the inner list keeps it a single nested entry instead of letting the
        // braces be taken for the list itself.
        item.setTimedIntervals({QVariant(QVariantList{0.0, 1.0})});
        // The two numbers are one start and end pair, so the list grows by one entry, not by two.
        item.addIntervals({2.0, 3.5});
        const QVariantList intervals = item.timedIntervals();
        QCOMPARE(intervals.size(), 2);
        QCOMPARE(intervals.last().toList(), (QVariantList{2.0, 3.5}));
    }

    void mappingSignalsOnEveryWrite_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("interval") << QByteArray("interval");
        QTest::newRow("min") << QByteArray("min");
        QTest::newRow("max") << QByteArray("max");
        QTest::newRow("translation") << QByteArray("translation");
    }

    // Writes the same value twice and expects two signals, so a handler that writes the property
    // back would go round in a loop. The notify signal is looked up by the property's name, which
    // lets one test serve all rows.
    void mappingSignalsOnEveryWrite()
    {
        QFETCH(QByteArray, property);
        Item item;
        const QMetaProperty meta = item.metaObject()->property(item.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&item, meta.notifySignal());
        QVERIFY(item.setProperty(property, 3.0));
        QVERIFY(item.setProperty(property, 3.0));
        QCOMPARE(spy.count(), 2);
    }

    // The report picture: 1800 x 400, bands of 30 s and 20 s on a fixed minute, a thick flat curve at
    // mid height with a gap, and the value labels, all without a window.
    void reportPicturePaintsOffScreen()
    {
        auto item = reportItem(1800, 400);
        // 1501 samples cover exactly 60 s, so one second is 30 px wide. Samples 500 to 624 are
        // null.
        fill(item->values(), 60 * 25 + 1, 25, 5, 20 * 25, 25 * 25);
        item->setInterval(60);
        item->setScaling(Item::FixedScaling);
        item->setMin(0);
        item->setMax(10);
        item->setThickness(4);
        item->setColor(QColor(0, 0, 255));
        // The zero entry takes no width and does not advance the colours: the 20 s band still gets
        // the odd colour, although it stands at index 2.
        item->setIntervals({30, 0, 20});
        item->setIntervalEvenColor(QColor(64, 64, 64));
        item->setIntervalOddColor(QColor(32, 32, 32));
        item->setValueLabelsColor(QColor(255, 0, 0));
        item->setValueLabelsSize(20);
        item->setTimeLabelsSize(20);
        item->setTimeLabelsColor(Qt::white);
        const QImage image = paintOffScreen(*item);

        QCOMPARE(image.size(), QSize(1800, 400));
        // Bands: 0 .. 30 s on 0 .. 900 px even, 30 .. 50 s on 900 .. 1500 px odd, then nothing.
        QCOMPARE(image.pixel(450, 100), qRgb(64, 64, 64));
        QCOMPARE(image.pixel(1200, 100), qRgb(32, 32, 32));
        QVERIFY(isTransparent(image, 1700, 100));
        // The curve at 5 on [0, 10]: y = 200, 4 px thick, over bands and past them.
        for (const int x : {100, 800, 1200, 1700}) {
            // A 4 px stroke centred on y = 200 covers rows 198 to 201. Only the two middle rows
            // are read, away from its edges.
            QCOMPARE(image.pixel(x, 199), qRgb(0, 0, 255));
            QCOMPARE(image.pixel(x, 200), qRgb(0, 0, 255));
        }
        // The gap from 20 s to 25 s (600 .. 750 px) shows the band.
        QCOMPARE(image.pixel(675, 200), qRgb(64, 64, 64));
        // Value ticks at 0.15 h and 0.85 h; their texts right of them, above the band.
        QVERIFY(qRed(image.pixel(5, 60)) > 100);
        // The thresholds accept a tick that antialiasing has blended with the band behind it.
        QVERIFY(qRed(image.pixel(5, 340)) > 100);
        // Glyph shapes depend on the installed font, so the test looks for one clearly red pixel
        // in the area of the text instead of at a fixed point.
        bool labelText = false;
        for (int x = 12; x < 60 && !labelText; ++x) {
            for (int y = 45; y < 60 && !labelText; ++y)
                labelText = qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100;
        }
        QVERIFY(labelText);
        // The band labels "30s" and "20s" sit centred at the bottom of their bands.
        const auto whiteIn = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                for (int y = 370; y < 400; ++y) {
                    const QRgb pixel = image.pixel(x, y);
                    if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
                        return true;
                }
            }
            return false;
        };
        // The bands are centred on 450 px and 1200 px, so each label is looked for within 30 px of
        // its centre.
        QVERIFY(whiteIn(420, 480));
        QVERIFY(whiteIn(1170, 1230));
        // Left of the first label the bottom strip must hold no white, which rules out text
        // aligned to the band's start.
        QVERIFY(!whiteIn(0, 380));
    }

    void timedIntervalColours()
    {
        auto item = reportItem(1000, 100);
        // Two null samples keep a curve out of the picture, and with the value labels off there
        // are no ticks either.
        fill(item->values(), 2, 25, N);
        item->setInterval(10);
        item->setValueLabels(false);
        item->setIntervalsLabels(false);
        item->setIntervalEvenColor(QColor(10, 10, 10));
        item->setIntervalOddColor(QColor(20, 20, 20));
        item->setIntervalHoverColor(QColor(200, 200, 200));
        // One second is 100 px. Integers and doubles both serve as bounds; a list with one number
        // and a string are the malformed entries.
        item->setTimedIntervals({QVariant(QVariantList{1, 2}), QVariant(QVariantList{3.0, 4.0}),
                                 QVariant(QVariantList{5.0, 6.0}), QVariant(QVariantList{7.0}),
                                 QVariant(QStringLiteral("8, 9")), QVariant(QVariantList{8.5, 9.5})});
        // An index picks the colour, 0 for even and 1 for odd. Entry 2 has index 0, but the hover
        // colour wins over it. Entry 5 has no index, because malformed entries keep their place in
        // the count.
        item->setIntervalIndices({0, 1, 0});
        item->setHoverInterval(2);
        item->setDrawIntervalsBoundaries(true);
        item->setIntervalBoundaryColor(QColor(0, 255, 0));
        const QImage image = paintOffScreen(*item);
        QCOMPARE(image.pixel(150, 50), qRgb(10, 10, 10));
        QCOMPARE(image.pixel(350, 50), qRgb(20, 20, 20));
        QCOMPARE(image.pixel(550, 50), qRgb(200, 200, 200));
        // Malformed entries draw nothing; an entry past the indices takes the odd colour.
        QVERIFY(isTransparent(image, 750, 50));
        // 820 px is 8.2 s, inside the span the string would name if it were parsed, and left of
        // the last entry's start at 850 px.
        QVERIFY(isTransparent(image, 820, 50));
        QCOMPARE(image.pixel(900, 50), qRgb(20, 20, 20));
        // Boundaries, 1 px green at both ends of each valid entry.
        QVERIFY(qGreen(image.pixel(100, 50)) > 100);
        QVERIFY(qGreen(image.pixel(950, 50)) > 100);
    }

    void wrappedTraceAndSweepMarker_data()
    {
        QTest::addColumn<int>("visualize");
        QTest::addColumn<bool>("previousPageShown");
        QTest::newRow("wrapped keeps the previous page") << int(Item::WrappedVisualize) << true;
        QTest::newRow("wrapped clear drops it") << int(Item::WrappedClearVisualize) << false;
    }

    // I = 10 s, L = 23 s on 1000 px: the sweep head at 300 px.
    void wrappedTraceAndSweepMarker()
    {
        // One page is 1000 px for 10 s. 100 px and 250 px belong to the current page, at 21 s and
        // 22.5 s; 600 px and 990 px lie past the head and can only show 16 s and 19.9 s of the
        // page before.
        QFETCH(int, visualize);
        QFETCH(bool, previousPageShown);
        auto item = reportItem(1000, 200);
        fill(item->values(), 576, 25, 5);
        item->setVisualize(Item::Visualize(visualize));
        item->setInterval(10);
        item->setScaling(Item::FixedScaling);
        item->setMin(0);
        item->setMax(10);
        item->setThickness(4);
        item->setColor(QColor(0, 0, 255));
        item->setValueLabels(false);
        item->setMarker(true);
        item->setMarkerColor(QColor(255, 0, 0));
        const QImage image = paintOffScreen(*item);
        QCOMPARE(image.pixel(100, 100), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(250, 100), qRgb(0, 0, 255));
        // Comparing with the flag makes one line check that the old trace is there in one mode and
        // gone in the other.
        QCOMPARE(image.pixel(600, 100) == qRgb(0, 0, 255), previousPageShown);
        QCOMPARE(image.pixel(990, 100) == qRgb(0, 0, 255), previousPageShown);
        // Row 20 is far above the curve at y = 100, so red here can only come from the marker.
        QVERIFY(qRed(image.pixel(300, 20)) > 100);
        QVERIFY(isTransparent(image, 200, 20));
    }

    // A hundred samples a pixel column: a single high sample and a gap still show where they lie.
    void denseSeriesKeepsSpikesAndGaps()
    {
        auto item = reportItem(400, 100);
        // 40000 samples at 25 fps last 1600 s, so on 400 px one column holds 4 s. The nulls from
        // 1200 s to 1220 s cover about columns 300 to 305.
        fill(item->values(), 40000, 25, 5, 30000, 30500);
        // The value comes first and the index second. Sample 20000 is at 800 s, column 200, and
        // the insertion moves the gap by one sample only.
        item->values()->insert(9.0, 20000);
        item->setInterval(1600);
        item->setScaling(Item::FixedScaling);
        item->setMin(5);
        item->setMax(9);
        item->setValueLabels(false);
        item->setColor(QColor(0, 0, 255));
        const QImage image = paintOffScreen(*item);
        // 5 lies at 85 % of the height, 9 at 15 %.
        QVERIFY(qBlue(image.pixel(100, 85)) > 100);
        QVERIFY(qBlue(image.pixel(200, 15)) > 100);
        // The spike must be joined to the trace: its line passes the middle height on the way from
        // 85 % to 15 %.
        QVERIFY(qBlue(image.pixel(200, 50)) > 100);
        QVERIFY(isTransparent(image, 100, 15));
        QVERIFY(isTransparent(image, 302, 85));
        QVERIFY(qBlue(image.pixel(310, 85)) > 100);
    }

    // Fewer than two samples: neither a trace nor the sweep marker.
    void sweepMarkerNeedsTwoSamples_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
    }

    void sweepMarkerNeedsTwoSamples()
    {
        QFETCH(int, samples);
        auto item = reportItem(400, 200);
        item->values()->setFps(25);
        for (int i = 0; i < samples; ++i)
            item->values()->append(5);
        // Mode, interval and marker are all set as for a visible sweep, so only the number of
        // samples can keep the marker away.
        item->setVisualize(Item::WrappedVisualize);
        item->setInterval(8);
        item->setValueLabels(false);
        item->setMarker(true);
        item->setMarkerColor(QColor(255, 0, 0));
        const QImage image = paintOffScreen(*item);
        // A vertical marker would cross all sampled rows, so reading one row in ten, over the full
        // width, is enough to find it.
        for (int y = 0; y < 200; y += 10) {
            for (int x = 0; x < 400; ++x)
                QVERIFY(isTransparent(image, x, y));
        }
    }

    void invertedDirectionMirrorsTheCurve()
    {
        auto item = reportItem(1000, 200);
        // Only the first 5 s have values. Mirrored, they fill the right half: 900 px shows 1 s,
        // while 100 px shows 9 s, which is null.
        fill(item->values(), 251, 25, 5, 125, 251);
        item->setInterval(10);
        item->setDirection(Item::InvertedDirection);
        item->setValueLabels(false);
        item->setThickness(4);
        item->setColor(QColor(0, 0, 255));
        const QImage image = paintOffScreen(*item);
        QCOMPARE(image.pixel(900, 100), qRgb(0, 0, 255));
        QVERIFY(isTransparent(image, 100, 100));
    }

    // No valid sample: the ticks, but neither a curve nor the value texts.
    void seriesWithoutValuesDrawsTicksOnly()
    {
        auto item = reportItem(400, 200);
        fill(item->values(), 100, 25, N);
        item->setValueLabelsColor(QColor(255, 0, 0));
        const QImage image = paintOffScreen(*item);
        // The ticks keep their places at 15 % and 85 % of the height, 30 px and 170 px, although
        // no range exists to label them.
        QVERIFY(qAlpha(image.pixel(5, 30)) > 0);
        QVERIFY(qAlpha(image.pixel(5, 170)) > 0);
        // The ticks end before column 11; the value texts would start to the right of it.
        for (int y = 0; y < 200; ++y) {
            for (int x = 11; x < 400; ++x)
                QVERIFY(isTransparent(image, x, y));
        }
    }

    // Samples the range cannot map (not a number) are gaps; nothing is logged.
    void unmappableSamplesAreGaps()
    {
        auto item = reportItem(400, 200);
        item->values()->append(1);
        item->values()->append(std::numeric_limits<double>::quiet_NaN());
        item->values()->append(2);
        item->setScaling(Item::FixedScaling);
        // Created after the setup, so it collects what is logged from here on. Both paints must
        // leave it empty.
        MessageCatcher catcher;
        paintOffScreen(*item);
        QCOMPARE(catcher.messages(), QStringList());
        // With all samples at zero the extremes coincide, and a range opened by a share of the
        // value would stay empty. Painting has to cope without logging.
        item->setScaling(Item::ComputedScaling);
        fill(item->values(), 20, 25, 0);
        paintOffScreen(*item);
        QCOMPARE(catcher.messages(), QStringList());
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in this source file
// and not in a header.
OVT_TEST_MAIN(TestOVTGraphItem)
#include "tst_ovtgraphitem.moc"
