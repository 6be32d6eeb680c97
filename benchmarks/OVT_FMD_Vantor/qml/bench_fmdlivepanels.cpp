#include "ovt_testmain.h"
#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

// The charts of the FMD graph strip at the end of a long examination: 60,000 samples (40 minutes at
// 25 fps) over a cell of the strip, set as the panels set their graphs. The goal is under 8 ms a repaint.
constexpr int kFps = 25;
constexpr int kSamples = 60000;
constexpr double kDuration = double(kSamples) / kFps;
const QSizeF kCell(400, 90);

double sample(int i)
{
    if (i % 500 < 5)
        return OVTGraphValues::nullValue();
    return 4 + 0.3 * std::sin(i * 0.25) + 0.4 * double(i) / kSamples;
}

enum class Chart { MeanDiameter, Shear, InstantDiameter };

std::unique_ptr<OVTGraphItem> chart(Chart kind)
{
    auto item = std::make_unique<OVTGraphItem>();
    item->setSize(kCell);
    item->values()->setFps(kFps);
    for (int i = 0; i < kSamples; ++i)
        item->values()->append(sample(i));
    item->setColor(QColor("cyan"));
    if (kind == Chart::InstantDiameter) {
        item->setVisualize(OVTGraphItem::WrappedVisualize);
        item->setScaling(OVTGraphItem::ComputedOnVisibleScaling);
        item->setInterval(8);
        item->setMarker(true);
        return item;
    }
    // The phases of the whole examination behind the curve, labelled.
    item->setVisualize(OVTGraphItem::FixedVisualize);
    item->setInterval(kDuration);
    item->setIntervals({kDuration / 10, kDuration / 2, 2 * kDuration / 5});
    item->setIntervalEvenColor(QColor(0x25, 0x25, 0x25));
    item->setIntervalOddColor(QColor(0x20, 0x20, 0x20));
    item->setTimeLabelsSize(12);
    if (kind == Chart::MeanDiameter) {
        item->setScaling(OVTGraphItem::FixedScaling);
        item->setMin(4);
        item->setMax(4.6);
    } else {
        item->setScaling(OVTGraphItem::ComputedScaling);
    }
    return item;
}

} // namespace

class BenchFmdLivePanels : public QObject
{
    Q_OBJECT
private slots:
    void repaint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("mean diameter, fixed range") << int(Chart::MeanDiameter);
        QTest::newRow("shear rate, computed range") << int(Chart::Shear);
        QTest::newRow("instant diameter, 8 s sweep") << int(Chart::InstantDiameter);
    }

    void repaint()
    {
        QFETCH(int, kind);
        auto item = chart(Chart(kind));
        QImage target(kCell.toSize(), QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            item->paint(&painter);
        }
    }
};

OVT_TEST_MAIN(BenchFmdLivePanels)
#include "bench_fmdlivepanels.moc"
