#include "ovt_testmain.h"
#include "graphs/graphareacolumns.h"
#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

// A recording long enough that painting all of it would show: 40 minutes at 25 fps, a tenth of it in
// the short mode of the test runs.
int recordingFrames()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1 ? 6000 : 60000;
}

// A diameter-like wave with a gap every 20 s.
double sample(int i)
{
    if (i % 500 < 5)
        return OVTGraphValues::nullValue();
    return 6 + 0.4 * std::sin(i * 0.25) + 0.05 * std::sin(i * 0.013);
}

void fill(OVTGraphValues* series, int count)
{
    series->clear();
    series->setFps(25);
    for (int i = 0; i < count; ++i)
        series->append(sample(i));
}

// A live graph: the last 1,200 samples (48 s) scrolling over 1200 x 400.
std::unique_ptr<OVTGraphItem> liveGraph(double thickness)
{
    auto item = std::make_unique<OVTGraphItem>();
    item->setSize(QSizeF(1200, 400));
    item->setVisualize(OVTGraphItem::ScrollingVisualize);
    item->setInterval(48);
    item->setThickness(thickness);
    item->setIntervals({10, 20, 30});
    fill(item->values(), recordingFrames());
    return item;
}

} // namespace

class BenchGraphs : public QObject
{
    Q_OBJECT
private slots:
    void paintVisibleWindow_data()
    {
        QTest::addColumn<double>("thickness");
        QTest::newRow("1 px") << 1.0;
        QTest::newRow("2 px") << 2.0;
    }

    // One repaint of a live graph: only the visible samples are walked.
    void paintVisibleWindow()
    {
        QFETCH(double, thickness);
        auto item = liveGraph(thickness);
        QImage target(1200, 400, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        QBENCHMARK {
            item->paint(&painter);
        }
    }

    // The report picture: 1,200 samples over 1800 x 400, painted off screen.
    void paintReportPicture()
    {
        OVTGraphItem item;
        item.setSize(QSizeF(1800, 400));
        item.setIntervals({12, 18, 18});
        item.setThickness(2);
        fill(item.values(), 1200);
        QImage target(1800, 400, QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            item.paint(&painter);
        }
    }

    // A post-processing pass writes thousands of samples into an attached series: the graph notes
    // them once.
    void postProcessingPass()
    {
        OVTGraphItem item;
        QSignalSpy changed(&item, &OVTGraphItem::valuesChanged);
        const int count = recordingFrames();
        QBENCHMARK {
            item.values()->clear();
            for (int i = 0; i < count; ++i)
                item.values()->append(sample(i));
            QCoreApplication::processEvents();
        }
        QVERIFY(changed.count() >= 1);
    }

    // The area of a graph 1200 px wide, column by column.
    void paintArea()
    {
        auto item = liveGraph(1);
        GraphAreaColumns area;
        area.setGraph(item.get());
        area.setSize(QSizeF(1200, 400));
        area.setLineNumber(1200);
        area.setAreaFrom(0);
        area.setAreaTo(1200);
        area.setBaselineY(300);
        area.setShowHighlight(true);
        area.setHighlightFrom(300);
        area.setHighlightTo(600);
        QImage target(1200, 400, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        QBENCHMARK {
            area.paint(&painter);
        }
    }
};

OVT_TEST_MAIN(BenchGraphs)
#include "bench_graphs.moc"
