// Live recording speed: 1280 x 720 BGRA frames at 30 fps through the recorder on one thread.
// The recorder must keep well ahead of the source: the goal is three times real time (90 fps).

#include "ovt_testmain.h"

#include "media/encoder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// A few distinct frames used in turn. `imageArea` true: an ultrasound-like picture, a speckled
// image region on a black screen; false: noise over the whole frame, the hardest case for the
// constant quantizer.
std::vector<cv::Mat> makeFrames(bool imageArea)
{
    std::vector<cv::Mat> frames;
    cv::RNG rng(7);
    for (int i = 0; i < 8; ++i) {
        cv::Mat grey(720, 1280, CV_8UC1);
        for (int y = 0; y < grey.rows; ++y) {
            auto* row = grey.ptr<uchar>(y);
            for (int x = 0; x < grey.cols; ++x)
                row[x] = static_cast<uchar>(40 + (((x + 8 * i) / 6 + y / 4) & 0x7f));
        }
        cv::Mat noise(grey.size(), CV_8UC1);
        rng.fill(noise, cv::RNG::NORMAL, 0, 6);
        grey += noise;
        if (imageArea) {
            cv::Mat screen = cv::Mat::zeros(grey.size(), CV_8UC1);
            const cv::Rect region(240, 80, 800, 560);
            grey(region).copyTo(screen(region));
            grey = screen;
        }
        cv::Mat frame;
        cv::cvtColor(grey, frame, cv::COLOR_GRAY2BGRA);
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

class BenchEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveRecording_data();
    void liveRecording();
};

void BenchEncoder::initTestCase()
{
    // One core: OpenCV's colour conversion would otherwise spread over its worker threads.
    cv::setNumThreads(0);
}

void BenchEncoder::liveRecording_data()
{
    QTest::addColumn<bool>("imageArea");
    QTest::addColumn<int>("frames");
    // 10 s at 30 fps; a few frames in the short run, only to keep it building and running.
    const int frames = qEnvironmentVariableIntValue("OVT_BENCHMARK_SHORT") != 0 ? 15 : 300;
    QTest::newRow("ultrasound-like picture") << true << frames;
    QTest::newRow("noise over the whole frame") << false << frames;
}

void BenchEncoder::liveRecording()
{
    QFETCH(bool, imageArea);
    QFETCH(int, frames);
    const std::vector<cv::Mat> images = makeFrames(imageArea);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qint64 nanoseconds = 0;
    qint64 encoded = 0;
    QBENCHMARK {
        Encoder encoder;
        encoder.setFrameRate(30);
        encoder.outputFile.setFileName(dir.filePath(QStringLiteral("bench.mp4")));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i)
            encoder.processCvFrame(images[static_cast<size_t>(i) % images.size()], i * 1000.0 / 30.0);
        encoder.stopRecording();
        nanoseconds += timer.nsecsElapsed();
        encoded += frames;
    }
    const double fps = static_cast<double>(encoded) * 1e9 / static_cast<double>(nanoseconds);
    qInfo("encoder: %.1f frames per second, %.1f x real time at 30 fps", fps, fps / 30.0);
    QTest::setBenchmarkResult(fps, QTest::FramesPerSecond);
}

OVT_TEST_MAIN(BenchEncoder)
#include "bench_encoder.moc"
