/*
 * Drives one frame processor through a wall clock that the tests set by hand, so that frame times
 * come out exact and nothing waits for real time. Images pass through present, which returns the
 * image to show; on the way the processor moves its own clock, emits its signals, lets a plug-in
 * draw and feeds the recorder. Rig holds the processor with that clock and collects the times sent
 * to the recorder, while DrawingPlugin notes what it was handed. Recording tests set the output,
 * initialize the encoder and switch recording on, then check signals, frame times and the written
 * file.
 */
#include "ovt_testmain.h"

#include "../media/mediafixtures.h"
#include "../media/mediaprobe.h"
#include "../study/inprocessplugin.h"

#include "probe/probeprocessor.h"

#include <QFileInfo>
#include <QQmlParserStatus>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <memory>
#include <optional>

using namespace ovt::test;

namespace {

constexpr int frameWidth = 64;
constexpr int frameHeight = 48;

QImage probeImage(int index, QImage::Format format = QImage::Format_ARGB32)
{
    return media_fixture::dicomImage(frameWidth, frameHeight, index).convertToFormat(format);
}

// Where the plug-in draws, in B, G, R, A: a red box.
const cv::Rect drawnBox(2, 3, 5, 4);

// The test plug-in, drawing into every frame it gets and keeping what it was handed. It casts by the
// interface id as a loaded plug-in does.
class DrawingPlugin : public InProcessPlugin
{
    Q_OBJECT
    Q_INTERFACES(OVTPluginInterface)

public:
    struct Call
    {
        int type = -1;
        QSize size;
        double time = 0;
        bool valid = false;
        const uchar* pixels = nullptr;
    };

    void onFrameReceived(const cv::Mat& img, double timestamp, bool bValid) override
    {
        // The data pointer is kept for comparing addresses with the shown image, not for reading
        // pixels later: the buffer belongs to the image.
        calls.append({img.type(), QSize(img.cols, img.rows), timestamp, bValid, img.data});
        // Copying a cv::Mat copies its header and shares the pixels, so the drawing below reaches
        // the caller's buffer although img is const.
        cv::Mat target = img;
        cv::rectangle(target, drawnBox, cv::Scalar(0, 0, 255, 255), cv::FILLED);
    }

    QList<Call> calls;
};

// A processor made as QML makes it, with a wall clock the test moves, and the recording times it hands
// to the recorder.
struct Rig
{
    explicit Rig(double fps = 25)
    {
        processor.setTimeSource([this]() { return now; });
        processor.setFrameRate(fps);
        processor.setkBitRate(1200);
        auto& status = static_cast<QQmlParserStatus&>(processor);
        // Called through the interface, as the QML engine calls them, after the frame rate and bit
        // rate are set, so the processor completes with both values known.
        status.classBegin();
        status.componentComplete();
        // The direct connection appends the time within the emitting call, so a test can check the
        // list as soon as present returns, without an event loop. These times are in milliseconds,
        // while frameTime() is in seconds: 40 here is 0.04 there.
        QObject::connect(&processor, &ProbeProcessor::processFrame, &processor,
                         [this](cv::Mat, double timestamp) { recorded.append(timestamp); }, Qt::DirectConnection);
    }

    // A frame presented when the wall clock reads `at`.
    QImage present(qint64 at, QImage::Format format = QImage::Format_ARGB32)
    {
        now = at;
        // The running count picks the picture, so the second presented frame equals probeImage(1),
        // which the plug-in tests rely on.
        return processor.present(probeImage(count++, format));
    }

    // Frames on time, one period apart, until the clock reads `until`.
    void presentOnTime(qint64 until, qint64 period = 40)
    {
        // The first frame comes one period after the current reading and `until` itself is
        // included: from 570 to 770 the frames come at 610, 650, 690, 730 and 770. With `until`
        // less than one period ahead nothing is presented.
        for (qint64 at = now + period; at <= until; at += period)
            present(at);
    }

    void startRecording(const QString& file)
    {
        // Every new recording takes all three steps. After stopRecording, setRecording(true) alone
        // sends no frames to the recorder.
        processor.setOutput(QUrl::fromLocalFile(file));
        processor.initializeEncoder();
        processor.setRecording(true);
    }

    // Declared before the processor, so it is initialized first and destroyed last: the
    // processor's time source reads it through this object.
    qint64 now = 0;
    int count = 0;
    ProbeProcessor processor;
    QList<double> recorded;
};

QStringList clockLines(const QStringList& messages)
{
    QStringList lines;
    for (const QString& m : messages) {
        // The match is case-sensitive: it takes "2 FRAMES MISSING" and leaves out the first
        // frame's ". frame resolution" lines.
        if (m.contains(QLatin1String("FRAMES")))
            lines.append(m);
    }
    return lines;
}

} // namespace

class TestProbeProcessor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clockCorrections_data();
    void clockCorrections();
    void clockStandsStillWithoutFrameRate();
    void recordingOffsetAcrossAPause();
    void stopRecordingStartsTheTimeAgain();
    void firstFrameSignalsInOrder();
    void resetRepeatsTheFirstFrameSignals();
    void nullImageOnlyAdvancesTheClock();
    void pluginDrawsIntoTheShownImage_data();
    void pluginDrawsIntoTheShownImage();
    void pluginChoice();
    void destroyedPluginIsNotCalled();
    void encoderErrorStopsTheRecordingOnly();
    void recorderFailureIsToldOnce_data();
    void recorderFailureIsToldOnce();
    void liveRecordingKeepsEveryFrameAndItsTime();
    void recorderProperties();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProbeProcessor::init()
{
    // Runs before each test function and each data row. Replacing the pointer deletes the previous
    // folder with its files, so a name such as clock.mp4 can be used again in the next row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// At 25 frames per second the clock lets 64 ms of drift pass either way and otherwise moves by whole
// periods towards the wall clock.
void TestProbeProcessor::clockCorrections_data()
{
    // `delta` is how many milliseconds the eleventh frame comes after its due time of 440 ms,
    // negative when early; `shift` is how far the clock is expected to move for it.
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("shift");
    QTest::addColumn<QStringList>("logged");
    // 100 ms are 2.5 periods of 40 ms and the part period is cut off, not rounded up: the clock
    // moves 80 ms, to 520.
    QTest::newRow("100 ms late") << 100 << 80.0 << QStringList{"2 FRAMES MISSING (deltaTime = 100 ms)"};
    // The clock goes back to 360 ms, which is before the 400 ms of the frame recorded last.
    QTest::newRow("100 ms early") << -100 << -80.0 << QStringList{"2 FRAMES DROPPED (deltaTime = -100 ms)"};
    QTest::newRow("60 ms late") << 60 << 0.0 << QStringList();
    QTest::newRow("60 ms early") << -60 << 0.0 << QStringList();
    QTest::newRow("63 ms late") << 63 << 0.0 << QStringList();
    QTest::newRow("63 ms early") << -63 << 0.0 << QStringList();
    // Just past the limit: 65 ms hold one whole period, so the clock moves 40 ms to 480 and 25 ms
    // of drift stay.
    QTest::newRow("65 ms late") << 65 << 40.0 << QStringList{"1 FRAMES MISSING (deltaTime = 65 ms)"};
    QTest::newRow("one second late") << 1000 << 1000.0 << QStringList{"25 FRAMES MISSING (deltaTime = 1000 ms)"};
}

void TestProbeProcessor::clockCorrections()
{
    QFETCH(int, delta);
    QFETCH(double, shift);
    QFETCH(QStringList, logged);
    Rig rig;
    rig.startRecording(path(QStringLiteral("clock.mp4")));
    rig.presentOnTime(400);
    QCOMPARE(rig.processor.frameTime(), 0.4);

    // Created after the ten frames on time, so that it sees the messages of the shifted frame and
    // none from the start of the recording.
    MessageCatcher log;
    rig.present(440 + delta);
    QCOMPARE(clockLines(log.messages()), logged);
    QCOMPARE(rig.processor.frameTime(), (440 + shift) / 1000);
    // A frame whose time the muxer refuses (the clock pulled back) is lost alone: the recording goes on.
    QVERIFY(rig.processor.recording());
    rig.present(rig.now + 40);
    QVERIFY(rig.processor.recording());
}

void TestProbeProcessor::clockStandsStillWithoutFrameRate()
{
    Rig rig(0);
    QCOMPARE(rig.processor.frameRate(), 0.0);
    MessageCatcher log;
    // With a positive rate such jumps, forwards and back, would call for corrections. A rate of 0
    // gives no period to count in, so no correction may be logged.
    for (qint64 at : {0, 5000, 100, 20000})
        rig.present(at);
    QVERIFY(clockLines(log.messages()).isEmpty());
    // Switching on and off at an expected time of 0 leaves a frame time of 0.
    rig.processor.setRecording(true);
    rig.processor.setRecording(false);
    rig.present(30000);
    QCOMPARE(rig.processor.frameTime(), 0.0);
}

// On at 1000 ms, off at 3000 ms, on again at 5000 ms: the frame time stays at 2 s while paused and the
// recording time goes on from there.
void TestProbeProcessor::recordingOffsetAcrossAPause()
{
    Rig rig;
    QSignalSpy times(&rig.processor, &ProbeProcessor::frameTimeChanged);
    QSignalSpy recording(&rig.processor, &ProbeProcessor::recordingChanged);
    rig.processor.setOutput(QUrl::fromLocalFile(path(QStringLiteral("pause.mp4"))));
    // The encoder is ready from the start but recording is switched on 25 frames later, so the
    // start offset is 1000 ms and not 0; a frame time that left the offset out would show.
    rig.processor.initializeEncoder();
    rig.presentOnTime(1000);
    QCOMPARE(rig.processor.frameTime(), 0.0);

    rig.processor.setRecording(true);
    rig.present(1040);
    QCOMPARE(rig.processor.frameTime(), 0.04);
    rig.presentOnTime(3000);
    QCOMPARE(rig.processor.frameTime(), 2.0);

    rig.processor.setRecording(false);
    rig.presentOnTime(5000);
    QCOMPARE(rig.processor.frameTime(), 2.0);

    rig.processor.setRecording(true);
    // Switching on again while already on must neither move the start offset nor signal: the next
    // frame is still at 2.04 s and the signal count below stays at 3.
    rig.processor.setRecording(true);
    rig.present(5040);
    QCOMPARE(rig.processor.frameTime(), 2.04);
    // The signal carries the same value that the property returns.
    QCOMPARE(times.last().first().toDouble(), rig.processor.frameTime());

    QCOMPARE(recording.count(), 3);
    QCOMPARE(recording.at(0).first().toBool(), true);
    QCOMPARE(recording.at(1).first().toBool(), false);
    QCOMPARE(recording.at(2).first().toBool(), true);
    // The recorder got the frames of both parts, one period apart and without the pause.
    QCOMPARE(rig.recorded.size(), 51);
    for (int i = 0; i < rig.recorded.size(); ++i)
        QCOMPARE(rig.recorded.at(i), 40.0 * (i + 1));
}

void TestProbeProcessor::stopRecordingStartsTheTimeAgain()
{
    Rig rig;
    rig.startRecording(path(QStringLiteral("stop.mp4")));
    rig.presentOnTime(400);
    QCOMPARE(rig.processor.frameTime(), 0.4);
    QSignalSpy recording(&rig.processor, &ProbeProcessor::recordingChanged);
    rig.processor.stopRecording();
    QCOMPARE(recording.count(), 1);
    QCOMPARE(recording.first().first().toBool(), false);
    QVERIFY(!rig.processor.recording());
    rig.present(440);
    QCOMPARE(rig.processor.frameTime(), 0.0);
    // Without a new feed, switching on sends nothing to the recorder.
    rig.processor.setRecording(true);
    rig.present(480);
    QCOMPARE(rig.recorded.size(), 10);
    // The file is read while the processor still exists, so stopRecording itself must have
    // finished it. The ten frames are those from 40 to 400 ms.
    QCOMPARE(ffprobeFrameCount(path(QStringLiteral("stop.mp4"))), 10);

    // stop() does the same and leaves the processor not running.
    rig.processor.stop();
    // Recording was switched on again above, so stop() really has something to switch off.
    QVERIFY(!rig.processor.recording());
    QVERIFY(!rig.processor.isRunning());
}

void TestProbeProcessor::firstFrameSignalsInOrder()
{
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    rig.startRecording(path(QStringLiteral("first.mp4")));
    QStringList order;
    QObject::connect(&rig.processor, &ProbeProcessor::frameSizeChanged, &rig.processor,
                     [&](QSize) { order.append(QStringLiteral("frameSizeChanged")); });
    QObject::connect(&rig.processor, &ProbeProcessor::frameTimeChanged, &rig.processor,
                     [&](double) { order.append(QStringLiteral("frameTimeChanged")); });
    QObject::connect(&rig.processor, &ProbeProcessor::firstFrameReceived, &rig.processor,
                     [&]() { order.append(QStringLiteral("firstFrameReceived")); });
    QObject::connect(&rig.processor, &ProbeProcessor::processFrame, &rig.processor,
                     [&](cv::Mat, double) { order.append(QStringLiteral("processFrame")); });
    QObject::connect(&rig.processor, &ProbeProcessor::analyzeFrame, &rig.processor,
                     [&](cv::Mat, double, bool) { order.append(QStringLiteral("analyzeFrame")); });
    MessageCatcher log;
    rig.present(40);
    // Size and time are announced before firstFrameReceived, so a receiver of that signal can
    // already read both. The frame goes to the recorder before it goes to analysis.
    QCOMPARE(order, (QStringList{"frameSizeChanged", "frameTimeChanged", "firstFrameReceived", "processFrame",
                                 "analyzeFrame"}));
    // The catcher was created after the recording was set up, so the list must match the first
    // frame's messages exactly, order included.
    QCOMPARE(log.messages(),
             (QStringList{". frame resolution = [ 64 x 48 ]", "-------------------",
                          "Actual data received from camera:", ". frame resolution = [ 64 x 48 ]",
                          "-------------------", "After resize, scaled frame size:", ". resolution = [ 64 x 48 ]"}));
    QCOMPARE(rig.processor.frameSize(), QSize(frameWidth, frameHeight));

    order.clear();
    rig.present(80);
    // The size has not changed and the first frame is past, so what is left are the three signals
    // of an ordinary recorded frame.
    QCOMPARE(order, (QStringList{"frameTimeChanged", "processFrame", "analyzeFrame"}));
}

void TestProbeProcessor::resetRepeatsTheFirstFrameSignals()
{
    Rig rig;
    QSignalSpy sizes(&rig.processor, &ProbeProcessor::frameSizeChanged);
    QSignalSpy firsts(&rig.processor, &ProbeProcessor::firstFrameReceived);
    // Three frames, yet one signal of each kind: they belong to the first frame after a start or a
    // reset, not to every frame.
    rig.presentOnTime(120);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(firsts.count(), 1);
    QCOMPARE(sizes.first().first().toSize(), QSize(frameWidth, frameHeight));

    rig.processor.reset();
    QCOMPARE(rig.processor.frameSize(), QSize(0, 0));
    rig.presentOnTime(240);
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(firsts.count(), 2);
    QCOMPARE(rig.processor.frameSize(), QSize(frameWidth, frameHeight));
}

void TestProbeProcessor::nullImageOnlyAdvancesTheClock()
{
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    rig.startRecording(path(QStringLiteral("null.mp4")));
    QSignalSpy times(&rig.processor, &ProbeProcessor::frameTimeChanged);
    QSignalSpy firsts(&rig.processor, &ProbeProcessor::firstFrameReceived);
    rig.now = 40;
    // The null image comes back null and reaches neither the plug-in nor the recorder.
    QVERIFY(rig.processor.present(QImage()).isNull());
    QVERIFY(times.isEmpty());
    QVERIFY(firsts.isEmpty());
    QVERIFY(plugin->calls.isEmpty());
    QVERIFY(rig.recorded.isEmpty());

    rig.present(80);
    // Shows that the null image used up a period. Had the clock stood still, this frame would be
    // due at 40 ms, its 40 ms of drift would pass uncorrected and the time would be 0.04.
    QCOMPARE(rig.processor.frameTime(), 0.08);
    QCOMPARE(firsts.count(), 1);
    QCOMPARE(plugin->calls.size(), 1);
}

void TestProbeProcessor::pluginDrawsIntoTheShownImage_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
    QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8);
}

void TestProbeProcessor::pluginDrawsIntoTheShownImage()
{
    QFETCH(int, format);
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    QCOMPARE(rig.processor.plugin(), plugin.get());

    const QImage stored = probeImage(0, static_cast<QImage::Format>(format));
    // A deep copy is needed. QImage shares its pixels between plain copies, so a drawing that went
    // past the sharing into `stored` would change a plain copy too and the comparison below would
    // still succeed.
    const QImage before = stored.copy();
    rig.now = 40;
    const QImage shown = rig.processor.present(stored);

    QCOMPARE(plugin->calls.size(), 1);
    const DrawingPlugin::Call call = plugin->calls.first();
    // Whatever the source format, even 8-bit grey, the plug-in gets four channels of 8 bits.
    QCOMPARE(call.type, CV_8UC4);
    QCOMPARE(call.size, QSize(frameWidth, frameHeight));
    QCOMPARE(call.time, rig.processor.frameTime());
    QVERIFY(call.valid);
    // The frame was the shown image's own buffer, never the probe's stored image.
    QCOMPARE(call.pixels, shown.constBits());
    QCOMPARE(stored, before);

    QCOMPARE(shown.format(), QImage::Format_ARGB32);
    // The expected picture is converted from the untouched copy, so the loop checks the conversion
    // outside the box as well as the drawing inside it.
    const QImage expected = before.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            // Rect::contains leaves out the right and bottom edges, as the filled drawing does:
            // the box covers x from 2 to 6 and y from 3 to 6. qRgba takes red first, whereas the
            // plug-in's cv::Scalar has blue first.
            const bool drawn = drawnBox.contains(cv::Point(x, y));
            const QRgb want = drawn ? qRgba(255, 0, 0, 255) : expected.pixel(x, y);
            if (shown.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestProbeProcessor::pluginChoice()
{
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    // A null plug-in is ignored and the earlier one stays in use, whereas an object that is no
    // plug-in, set further down, clears the choice.
    rig.processor.setPlugin(nullptr);
    QCOMPARE(rig.processor.plugin(), plugin.get());
    rig.present(40);
    QCOMPARE(plugin->calls.size(), 1);

    QObject notAPlugin;
    rig.processor.setPlugin(&notAPlugin);
    QCOMPARE(rig.processor.plugin(), nullptr);
    QSignalSpy analyzed(&rig.processor, &ProbeProcessor::analyzeFrame);
    const QImage shown = rig.present(80);
    // analyzeFrame is emitted even without a plug-in, and the image then comes back undrawn.
    QCOMPARE(analyzed.count(), 1);
    QCOMPARE(plugin->calls.size(), 1);
    QCOMPARE(shown, probeImage(1));
}

void TestProbeProcessor::destroyedPluginIsNotCalled()
{
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    rig.present(40);
    // The test owns the plug-in, not the processor, which must notice the destruction by itself:
    // plugin() turns null and the next frame passes undrawn.
    plugin.reset();
    QCOMPARE(rig.processor.plugin(), nullptr);
    QCOMPARE(rig.present(80), probeImage(1));
}

// A recorder that cannot open its file ends the recording; the plug-in keeps getting frames, and a new
// recording works.
void TestProbeProcessor::encoderErrorStopsTheRecordingOnly()
{
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    QSignalSpy recording(&rig.processor, &ProbeProcessor::recordingChanged);
    rig.startRecording(path(QStringLiteral("no-such-folder/error.mp4")));
    rig.present(40);
    // One signal for switching on in startRecording and one for switching off, which has happened
    // by the time present returns.
    QCOMPARE(recording.count(), 2);
    QCOMPARE(recording.last().first().toBool(), false);
    QVERIFY(!rig.processor.recording());
    QCOMPARE(plugin->calls.size(), 1);

    rig.present(80);
    QCOMPARE(rig.processor.frameTime(), 0.0);
    QCOMPARE(plugin->calls.size(), 2);
    QCOMPARE(plugin->calls.last().time, 0.0);
    // The first frame was handed over before the failure showed; the second was not, as recording
    // had ended.
    QCOMPARE(rig.recorded.size(), 1);

    const QString file = path(QStringLiteral("after-error.mp4"));
    rig.startRecording(file);
    // The clock reads 80, so five frames follow from 120 to 280 ms. With the two earlier ones the
    // plug-in has 7 calls, while the new file holds 5 frames.
    rig.presentOnTime(rig.now + 200);
    rig.processor.stopRecording();
    QCOMPARE(plugin->calls.size(), 7);
    QCOMPARE(ffprobeFrameCount(file), 5);
}

// A recording that cannot be written, from its first frame (no folder) or once the written bytes reach
// the device (a device that is always full), ends with a warning and one recordingFailed naming the
// file: never a short or empty file that nobody hears of. The plug-in keeps getting every frame.
void TestProbeProcessor::recorderFailureIsToldOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("inTestFolder");
    QTest::addColumn<qint64>("sizeLimit");
    // Tells how far the recorder gets: when false, exactly one frame is handed over before the
    // recording ends; when true, more than one.
    QTest::addColumn<bool>("opened");
    QTest::newRow("folder missing") << QStringLiteral("no-such-folder/failed.mp4") << true << qint64(0) << false;
    QTest::newRow("device full") << QStringLiteral("/dev/full") << false << qint64(0) << false;
    QTest::newRow("file size limit") << QStringLiteral("limited.mp4") << true << qint64(64 * 1024) << true;
}

void TestProbeProcessor::recorderFailureIsToldOnce()
{
    QFETCH(QString, file);
    QFETCH(bool, inTestFolder);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, opened);
    // Systems without this device skip the row instead of failing it.
    if (!inTestFolder && !QFileInfo(file).isWritable())
        QSKIP("no writable /dev/full on this system");
    const QString target = inTestFolder ? path(file) : file;
    Rig rig;
    auto plugin = std::make_unique<DrawingPlugin>();
    rig.processor.setPlugin(plugin.get());
    QSignalSpy failed(&rig.processor, &ProbeProcessor::recordingFailed);
    QSignalSpy recording(&rig.processor, &ProbeProcessor::recordingChanged);
    MessageCatcher log;
    rig.startRecording(target);
    {
        // A file that may grow no further, as on a full disk: writes past the limit fail.
        std::optional<FileSizeLimit> limit;
        // The limit starts after the recording is set up and ends with the enclosing block, before
        // the results are checked.
        if (sizeLimit > 0) {
            limit.emplace(sizeLimit);
            QVERIFY(limit->active());
        }
        // Noise does not compress: the muxer's buffer fills and reaches the file within a few frames.
        cv::RNG rng(7);
        for (int i = 1; i <= 60; ++i) {
            QImage noise(320, 240, QImage::Format_ARGB32);
            // The matrix wraps the image's own memory, so filling it fills the image. The row step
            // must be bytesPerLine, which QImage determines.
            cv::Mat pixels(noise.height(), noise.width(), CV_8UC4, noise.bits(),
                           static_cast<size_t>(noise.bytesPerLine()));
            rng.fill(pixels, cv::RNG::UNIFORM, 0, 256);
            rig.now = 40 * i;
            rig.processor.present(noise);
        }
    }
    // Many of the 60 frames come after the failure, so a count of 1 shows that later frames do not
    // report it again.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), target);
    QVERIFY(log.caught(QtWarningMsg, QStringLiteral("ProbeProcessor: the recording to \"%1\" failed and has ended").arg(target)));
    QVERIFY(!rig.processor.recording());
    QCOMPARE(recording.count(), 2);
    QCOMPARE(plugin->calls.size(), 60);
    // Opened: the failure came while frames were being written, not at the file's opening.
    if (opened)
        QVERIFY2(rig.recorded.size() > 1, qPrintable(QString::number(rig.recorded.size())));
    else
        QCOMPARE(rig.recorded.size(), 1);
}

// Every presented frame of a recording is in the file at its recording time, across late frames, a
// pause and early frames.
void TestProbeProcessor::liveRecordingKeepsEveryFrameAndItsTime()
{
    Rig rig;
    const QString file = path(QStringLiteral("live.mp4"));
    rig.startRecording(file);
    rig.presentOnTime(400);
    // Due at 440 ms, so the drift is 130 ms: three whole periods, 120 ms, are added and 10 ms
    // stay, which is under the limit.
    rig.present(570); // three frames missing: the clock moves on to 560 ms
    rig.presentOnTime(770);
    rig.processor.setRecording(false);
    // Eleven frames pass while paused. The clock runs on from 760 to 1200 ms, but the recording
    // time waits at 760 and goes on with 800 after the pause.
    rig.presentOnTime(1210);
    rig.processor.setRecording(true);
    rig.presentOnTime(1410);
    rig.processor.stopRecording();

    QList<double> expected;
    for (int ms = 40; ms <= 400; ms += 40)
        expected.append(ms);
    // Eleven frames: the late one at 560, five up to 760 before the pause and five from 800 to 960
    // after it.
    for (int ms = 560; ms <= 960; ms += 40)
        expected.append(ms);
    QCOMPARE(rig.recorded, expected);

    const QList<double> times = ffprobeFrameTimes(file);
    QCOMPARE(times.size(), expected.size());
    // ffprobe gives seconds and the recorder milliseconds; rounding to whole milliseconds absorbs
    // the fractions of the file's time units.
    for (int i = 0; i < times.size(); ++i)
        QCOMPARE(qRound(times.at(i) * 1000), qRound(expected.at(i)));
}

void TestProbeProcessor::recorderProperties()
{
    ProbeProcessor processor;
    QVERIFY(!processor.isRunning());
    QCOMPARE(processor.frameRate(), 0.0);
    QCOMPARE(processor.kbitRate(), 0u);

    QSignalSpy bitRates(&processor, &ProbeProcessor::kbitRateChanged);
    // Set by name through the meta-object, as QML does, so the property declaration is tested
    // along with the setter. Setting the same value twice must signal once.
    processor.setProperty("kbitRate", 1200u);
    processor.setProperty("kbitRate", 1200u);
    QCOMPARE(bitRates.count(), 1);
    QCOMPARE(bitRates.first().first().toUInt(), 1200u);
    QCOMPARE(processor.kbitRate(), 1200u);

    QSignalSpy rates(&processor, &ProbeProcessor::frameRateChanged);
    processor.setProperty("frameRate", 30.0);
    // So small a difference counts as no change: no second signal, and the stored rate stays at
    // 30.
    processor.setProperty("frameRate", 30.000001);
    QCOMPARE(rates.count(), 1);
    QCOMPARE(rates.first().first().toDouble(), 30.0);
    QCOMPARE(processor.frameRate(), 30.0);

    processor.setProperty("deviceName", QStringLiteral("probe 1"));
    QCOMPARE(processor.deviceName(), QStringLiteral("probe 1"));
    const QUrl url = QUrl::fromLocalFile(path(QStringLiteral("out.mp4")));
    processor.setProperty("output", url);
    QCOMPARE(processor.output(), url);
}

OVT_TEST_MAIN(TestProbeProcessor)
#include "tst_probeprocessor.moc"
