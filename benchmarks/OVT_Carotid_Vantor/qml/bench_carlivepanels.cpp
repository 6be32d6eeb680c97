#include "ovt_testmain.h"
#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

// The live graphs of the carotid results strip: a 20 s window at 60 fps (1,200 samples) over a cell of
// the strip, as the diameter and IMT panels set their graphs.
constexpr int kFps = 60;
constexpr double kWindow = 20.0;
constexpr int kSamples = 1200;
const QSizeF kCell(532, 90);

double diameter(int i)
{
    if (i % 400 < 3)
        return OVTGraphValues::nullValue();
    return 6 + 0.4 * std::sin(i * 2 * M_PI / kFps) + 0.05 * std::sin(i * 0.013);
}

std::unique_ptr<OVTGraphItem> panelGraph(bool bands)
{
    auto item = std::make_unique<OVTGraphItem>();
    item->setSize(kCell);
    item->setVisualize(OVTGraphItem::ScrollingVisualize);
    item->setScaling(OVTGraphItem::ComputedOnVisibleScaling);
    item->setInterval(kWindow);
    item->values()->setFps(kFps);
    // Three windows recorded, so that only the visible one should be walked.
    for (int i = 0; i < 3 * kSamples; ++i)
        item->values()->append(diameter(i));
    if (bands) {
        // One heart cycle a second, every band of the recording kept.
        QVariantList cycles;
        for (int s = 0; s < 3 * kWindow; ++s)
            cycles.append(QVariant(QVariantList{s + 0.1, s + 1.1}));
        item->setTimedIntervals(cycles);
        item->setIntervalsLabels(false);
        item->setDrawIntervals(true);
        item->setDrawIntervalsBoundaries(true);
        item->setIntervalEvenColor(QColor("darkGray"));
        item->setIntervalOddColor(QColor("gray"));
    }
    return item;
}

} // namespace

class BenchCarLivePanels : public QObject
{
    Q_OBJECT
private slots:
    void repaint_data()
    {
        QTest::addColumn<bool>("bands");
        QTest::newRow("diameter panel, with its bands") << true;
        QTest::newRow("IMT panel") << false;
    }

    // One repaint of a panel's graph over its visible window; the goal is under 1 ms.
    void repaint()
    {
        QFETCH(bool, bands);
        auto item = panelGraph(bands);
        QImage target(kCell.toSize(), QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            item->paint(&painter);
        }
    }
};

OVT_TEST_MAIN(BenchCarLivePanels)
#include "bench_carlivepanels.moc"
