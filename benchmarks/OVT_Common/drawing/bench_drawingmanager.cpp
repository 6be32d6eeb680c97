#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "drawing/drawingmanager.h"

#include <QtTest>

#include <opencv2/core.hpp>

#include <cmath>

// One overlay paint of a Doppler envelope (1,100 dots) into a full-HD frame, as the plug-ins draw on
// every traced frame; the frame wrapped as the painter's ARGB32 and as premultiplied ARGB32, which
// hold the same bytes for the opaque frames the sources deliver; on one core, the median and the
// 90th percentile of the wall time a paint. Goal: under 2 ms.
class BenchDrawingManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ovt::test::pinToOneCore()); }

    void envelope_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("type");
        QTest::newRow("ARGB32, envelope") << int(QImage::Format_ARGB32) << int(DrawingManager::DopplerPoints);
        QTest::newRow("premultiplied, envelope")
            << int(QImage::Format_ARGB32_Premultiplied) << int(DrawingManager::DopplerPoints);
        QTest::newRow("ARGB32, half-transparent wall")
            << int(QImage::Format_ARGB32) << int(DrawingManager::DiameterTPointsLI);
        QTest::newRow("premultiplied, half-transparent wall")
            << int(QImage::Format_ARGB32_Premultiplied) << int(DrawingManager::DiameterTPointsLI);
        QTest::newRow("drawOverlay, envelope") << -1 << int(DrawingManager::DopplerPoints);
    }

    void envelope()
    {
        QFETCH(int, format);
        QFETCH(int, type);
        cv::Mat frame(1080, 1920, CV_8UC4, cv::Scalar(40, 80, 120, 255));
        QVariantList points;
        for (int i = 0; i < 1100; ++i)
            points.append(QPointF(400 + i, 700 - 150 * std::abs(std::sin(i * 0.02))));
        DrawingManager drawer;
        const QColor color = type == DrawingManager::DopplerPoints ? QColor(0, 255, 0) : QColor(0, 255, 255, 80);
        const double radius = type == DrawingManager::DopplerPoints ? 1.0 : 1.5;
        // A first paint outside the measurement binds the painter's code and its lazy set-up.
        drawer.drawOverlay(frame, DrawingManager::Type(type), points);
        const int frames = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 8 : 1000;
        ovt::test::FrameWallTimes wall;
        for (int i = 0; i < frames; ++i) {
            wall.start();
            if (format < 0) {
                drawer.drawOverlay(frame, DrawingManager::Type(type), points);
            } else {
                QImage image(frame.data, frame.cols, frame.rows, qsizetype(frame.step[0]), QImage::Format(format));
                DrawingManager::drawPoints(image, points, color, radius);
            }
            wall.stop();
        }
        wall.report("overlay paint");
    }
};

OVT_TEST_MAIN(BenchDrawingManager)
#include "bench_drawingmanager.moc"
