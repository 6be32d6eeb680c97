#include "ovt_testmain.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QPointF>

#include <cmath>

namespace {

// A 10-minute recording at 60 fps; a tenth of it in the short mode of the test runs.
int frameCount()
{
    return qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") == 1 ? 3600 : 36000;
}

constexpr double fps = 60;

double sample(int i)
{
    return 5 + std::sin(i * 0.05) + (i % 97 == 0 ? 3 : 0);
}

void fill(OVTGraphValues& series, int count)
{
    series.setFps(fps);
    for (int i = 0; i < count; ++i)
        series.append(i % 50 == 49 ? OVTGraphValues::nullValue() : sample(i));
}

} // namespace

class BenchSeries : public QObject
{
    Q_OBJECT
private slots:
    void append()
    {
        const int count = frameCount();
        double last = 0;
        QBENCHMARK {
            OVTGraphValues series;
            fill(series, count);
            last = series.max();
        }
        QVERIFY(last > 0);
    }

    // What a document does with a recording: statistics of every second and of the whole.
    void windowStatistics()
    {
        OVTGraphValues series;
        fill(series, frameCount());
        const double seconds = series.length();
        double sum = 0;
        QBENCHMARK {
            for (double t = 0; t + 1 <= seconds; t += 1) {
                sum += series.computeAverage(t, t + 1, false) + series.computeStd(t, t + 1, false)
                       + series.computeMin(t, t + 1) + series.computeMax(t, t + 1)
                       + series.computeMaxTime(t, t + 1) + series.computeArea(t, t + 1, 5)
                       + series.countValidData(t, t + 1);
            }
            sum += series.computeAverage(0, seconds) + series.computeStd(0, seconds)
                   + series.computeArea(0, seconds, 4);
        }
        QVERIFY(sum > 0);
    }

    // Each write replaces the current maximum with a smaller value: a rescan of the whole series
    // per write would make this quadratic.
    void overwriteExtreme()
    {
        const int count = frameCount();
        OVTGraphValues rising;
        rising.setFps(fps);
        for (int i = 0; i < count; ++i)
            rising.append(i);
        double max = 0;
        QBENCHMARK {
            OVTGraphValues series(rising);
            for (int i = count - 1; i >= 0; --i)
                series.insert(double(-i), i);
            max = series.max();
        }
        QCOMPARE(max, 0.0);
    }

    void timedListAppendAndCopy()
    {
        const int count = frameCount();
        int size = 0;
        QBENCHMARK {
            TimedList buffer;
            buffer.setFps(fps);
            for (int i = 0; i < count; ++i)
                buffer.insert(QVariant(QPointF(i, sample(i))), i);
            TimedList part;
            part.copyFromInterval(&buffer, buffer.actual_length(), buffer.actual_length() / 2);
            size = part.listSize();
        }
        QCOMPARE(size, count / 2);
    }
};

OVT_TEST_MAIN(BenchSeries)
#include "bench_series.moc"
