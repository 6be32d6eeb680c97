/*
 * Stands in for the cast kit by calling its callbacks directly with made-up pictures, spectra,
 * errors and connection results, then checks what the bridge signals. The callbacks take no bridge
 * argument and reach whichever bridge is alive, so a test creates its bridge before sending
 * anything it wants to see. What they deliver arrives through the event loop, which is why the
 * checks wait with QTRY_COMPARE or qWait instead of reading a spy straight after the call. The
 * last tests cover data that comes with no bridge alive, or while one is being destroyed.
 */
#include "ovt_testmain.h"

#include "probe/castkit/castkit.h"
#include "probe/clariuscast.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <thread>

namespace {

// A picture with something in every row and column, so that a copy shows where each pixel went.
QImage testPicture(int width, int height)
{
    // Red follows the column, green the row and blue their sum, each wrapped at 256: pixel (300,
    // 10) becomes red 44, green 10, blue 54. A mirrored or transposed copy therefore compares
    // unequal.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
}

// Lengths are in micrometres. The byte count is separate from the dimensions because the bridge
// tells a raw picture from a compressed one by it: 640 by 480 pixels may come as 1228800 raw bytes
// or as a much shorter JPEG.
CusProcessedImageInfo infoFor(int width, int height, int size, double micronsPerPixel = 100, double originY = 0,
                              double fps = 30)
{
    CusProcessedImageInfo info{};
    info.width = width;
    info.height = height;
    info.bitsPerPixel = 32;
    info.imageSize = size;
    info.micronsPerPixel = micronsPerPixel;
    info.originY = originY;
    info.fps = fps;
    return info;
}

void sendRaw(const QImage& image, double micronsPerPixel = 100, double originY = 0, double fps = 30)
{
    const auto info = infoFor(image.width(), image.height(), static_cast<int>(image.sizeInBytes()), micronsPerPixel,
                              originY, fps);
    // `info` is a local and the pixels belong to the caller, so the callback has to take what it
    // needs before it returns; the signal follows later from the event loop.
    onCastProcessedImage(image.constBits(), &info, 0, nullptr);
}

// One spectrum packet whose every sample is `value`.
void sendPacket(uchar value, int lines = 9, int samples = 128, int bits = 8, int pw = 1)
{
    // The buffer grows with the bit depth, 9 * 128 * 2 = 2304 bytes at 16 bits, so even a packet
    // the bridge refuses is backed by as much memory as its header claims.
    QByteArray bytes(lines * samples * (bits / 8), char(value));
    CusSpectralImageInfo info{};
    info.lines = lines;
    info.samples = samples;
    info.bitsPerSample = bits;
    info.pw = pw;
    onCastSpectralImage(bytes.constData(), &info);
}

} // namespace

// Qt Test runs the private slots one after another; a slot with a twin ending in _data runs once
// per row of that twin's table. Bridges are locals of the slots, so none is left as the current
// one when the next slot starts.
class TestClariusCast : public QObject
{
    Q_OBJECT

private slots:
    void rawImageIsCopiedAsItStands()
    {
        ClariusCast bridge;
        QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
        const QImage picture = testPicture(640, 480);
        // 640 * 480 pixels of 4 bytes, the size at which the bridge copies pixels instead of
        // decoding them.
        QCOMPARE(picture.sizeInBytes(), qsizetype(1228800));
        sendRaw(picture);
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().first().value<QImage>(), picture);
    }

    // If the bridge wrote the second picture into memory it shares with the first, `shown` would
    // change under its holder.
    void nextRawImageLeavesTheShownOneAsItWas()
    {
        ClariusCast bridge;
        QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
        const QImage first = testPicture(640, 480);
        sendRaw(first);
        QTRY_COMPARE(loaded.count(), 1);
        // Still held, as the probe holds the picture it shows.
        const QImage shown = loaded.first().first().value<QImage>();
        const QImage second = first.mirrored(true, true);
        sendRaw(second);
        QTRY_COMPARE(loaded.count(), 2);
        QCOMPARE(shown, first);
        QCOMPARE(loaded.last().first().value<QImage>(), second);
    }

    void smallerImageIsDecodedAsJpeg()
    {
        ClariusCast bridge;
        QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
        QImage picture(640, 480, QImage::Format_ARGB32);
        picture.fill(qRgb(200, 40, 90));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPG", 95));
        QVERIFY(jpeg.size() < 1228800);
        // The header gives the full dimensions but fewer than 1228800 bytes, which sends the data
        // to the image decoder.
        const auto info = infoFor(640, 480, int(jpeg.size()));
        onCastProcessedImage(jpeg.constData(), &info, 0, nullptr);
        QTRY_COMPARE(loaded.count(), 1);
        const QImage shown = loaded.first().first().value<QImage>();
        QCOMPARE(shown.size(), QSize(640, 480));
        // JPEG is lossy, so each channel may be off by up to 5.
        const QColor centre = shown.pixelColor(320, 240);
        QVERIFY(qAbs(centre.red() - 200) < 6 && qAbs(centre.green() - 40) < 6 && qAbs(centre.blue() - 90) < 6);
    }

    void undecodableImageIsNoNewFrame()
    {
        ClariusCast bridge;
        QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
        QSignalSpy fps(&bridge, &ClariusCast::fpsChanged);
        const QByteArray junk(5000, 'x');
        const auto info = infoFor(640, 480, int(junk.size()));
        // ignoreMessage also fails the test when the message does not come, so this checks that
        // the failure is logged with its byte count.
        QTest::ignoreMessage(QtDebugMsg, "Could not decode the probe image of 5000 bytes");
        onCastProcessedImage(junk.constData(), &info, 0, nullptr);
        // The rate is signalled after the image, so once it has come a loaded image would have
        // come too, and the zero below is conclusive.
        QTRY_COMPARE(fps.count(), 1);
        QCOMPARE(loaded.count(), 0);
    }

    // 320 * 240 * 4 = 307200 bytes are neither the raw size nor a readable JPEG, so no picture
    // comes out, yet rate, calibration and depth are still taken from the header.
    void imageOfAnotherSizeStillUpdatesItsValues()
    {
        ClariusCast bridge;
        QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
        QSignalSpy fps(&bridge, &ClariusCast::fpsChanged);
        QSignalSpy calibration(&bridge, &ClariusCast::calibrationChanged);
        QSignalSpy depth(&bridge, &ClariusCast::depthChanged);
        sendRaw(testPicture(320, 240), 100, 0, 25);
        // Depth comes last of the four signals, so waiting for it covers the others.
        QTRY_COMPARE(depth.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(fps.first().first().toUInt(), 25u);
        QCOMPARE(calibration.first().first().toDouble(), 10.0);
        // From its own height, 240 rows of 100 micrometres.
        QCOMPARE(depth.first().first().toDouble(), 24.0);
    }

    // The second, identical picture adds just "image", because the three values are signalled on
    // change. The order matters as well: other tests wait for fps or depth as the sign that the
    // earlier signals are done.
    void repeatedValuesAreSignalledOnce()
    {
        ClariusCast bridge;
        QList<QString> order;
        connect(&bridge, &ClariusCast::loadedImageAvailable, this, [&]() { order << "image"; });
        connect(&bridge, &ClariusCast::fpsChanged, this, [&]() { order << "fps"; });
        connect(&bridge, &ClariusCast::calibrationChanged, this, [&]() { order << "calibration"; });
        connect(&bridge, &ClariusCast::depthChanged, this, [&]() { order << "depth"; });
        const QImage picture = testPicture(640, 480);
        sendRaw(picture);
        sendRaw(picture);
        QTRY_COMPARE(order.count(), 5);
        QCOMPARE(order, (QList<QString>{"image", "fps", "calibration", "depth", "image"}));
    }

    // Calibration is pixels per millimetre: 1000 / 100 = 10, or 1000 / 50 = 20. Depth is rows
    // times pixel size, 480 * 0.1 = 48 mm, plus the offset: -1000 um is taken off twice, 48 - 2 =
    // 46, while +1000 um is added once, 48 + 1 = 49. The rate is cut to whole frames, so 29.97
    // gives 29.
    void valuesFromTheImageInformation_data()
    {
        QTest::addColumn<double>("micronsPerPixel");
        QTest::addColumn<double>("originY");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("depth");
        QTest::addColumn<uint>("wholeFps");
        QTest::newRow("no offset") << 100.0 << 0.0 << 30.0 << 10.0 << 48.0 << 30u;
        QTest::newRow("negative offset counts twice") << 100.0 << -1000.0 << 30.0 << 10.0 << 46.0 << 30u;
        QTest::newRow("positive offset counts once") << 100.0 << 1000.0 << 30.0 << 10.0 << 49.0 << 30u;
        QTest::newRow("29.97 fps") << 100.0 << 0.0 << 29.97 << 10.0 << 48.0 << 29u;
        QTest::newRow("50 um per pixel") << 50.0 << 0.0 << 30.0 << 20.0 << 24.0 << 30u;
    }
    void valuesFromTheImageInformation()
    {
        QFETCH(double, micronsPerPixel);
        QFETCH(double, originY);
        QFETCH(double, fps);
        QFETCH(double, calibration);
        QFETCH(double, depth);
        QFETCH(uint, wholeFps);
        ClariusCast bridge;
        QSignalSpy depthSpy(&bridge, &ClariusCast::depthChanged);
        sendRaw(testPicture(640, 480), micronsPerPixel, originY, fps);
        QTRY_COMPARE(depthSpy.count(), 1);
        QCOMPARE(bridge.fps(), wholeFps);
        QCOMPARE(bridge.calibration(), calibration);
        QCOMPARE(bridge.depth(), depth);
    }

    void nonsenseFrameRateIsNoRate()
    {
        ClariusCast bridge;
        QSignalSpy depth(&bridge, &ClariusCast::depthChanged);
        // Neither NaN nor 1e300 fits an unsigned integer, and converting such a double is
        // undefined in C++, so the bridge has to catch both beforehand and report 0.
        sendRaw(testPicture(640, 480), 100, 0, std::nan(""));
        sendRaw(testPicture(640, 480), 100, 0, 1e300);
        // Both pictures have the same depth, so one signal comes for the two; the extra wait lets
        // the second be handled before the rate is read.
        QTRY_COMPARE(depth.count(), 1);
        QTest::qWait(20);
        QCOMPARE(bridge.fps(), 0u);
    }

    // The strip is 512 columns wide and a packet fills 9, so 56 slots cover 504 columns and 8 stay
    // black. Packet n is filled with the value n: columns 0 to 8 read 1, column 9 reads 2, and
    // columns 495 to 503 read 56.
    void spectrumRingWrapsAndLeavesTheLastColumnsBlack()
    {
        ClariusCast bridge;
        QSignalSpy spectrum(&bridge, &ClariusCast::spectrumImageAvailable);
        for (int packet = 1; packet <= 56; ++packet)
            sendPacket(uchar(packet));
        QTRY_COMPARE(spectrum.count(), 56);
        QCOMPARE(bridge.ringSlot(), 0);
        QImage strip = spectrum.last().first().value<QImage>().copy();
        QCOMPARE(strip.size(), QSize(512, 128));
        QVERIFY(spectrum.last().at(1).toBool());
        for (int row : {0, 64, 127}) {
            const uchar* line = strip.constScanLine(row);
            QCOMPARE(int(line[0]), 1);
            QCOMPARE(int(line[8]), 1);
            QCOMPARE(int(line[9]), 2);
            QCOMPARE(int(line[495]), 56);
            QCOMPARE(int(line[503]), 56);
            for (int column = 504; column < 512; ++column)
                QCOMPARE(int(line[column]), 0);
        }
        // Packet 57 lands on slot 0 and replaces packet 1, while column 9 keeps packet 2. It has
        // pw = 0, so the signal's second argument must follow the packet and turn false.
        sendPacket(uchar(57), 9, 128, 8, 0);
        QTRY_COMPARE(spectrum.count(), 57);
        strip = spectrum.last().first().value<QImage>().copy();
        QVERIFY(!spectrum.last().at(1).toBool());
        QCOMPARE(int(strip.constScanLine(10)[0]), 57);
        QCOMPARE(int(strip.constScanLine(10)[8]), 57);
        QCOMPARE(int(strip.constScanLine(10)[9]), 2);
        QCOMPARE(int(strip.constScanLine(10)[504]), 0);
        QCOMPARE(bridge.ringSlot(), 1);
    }

    // A line arrives as 128 consecutive samples and has to end up as one column. Sample j of line
    // i carries i * 20 + j % 7: for i = 3 and j = 10 that is 63, expected at row 10, column 3.
    void linesBecomeColumns()
    {
        ClariusCast bridge;
        QSignalSpy spectrum(&bridge, &ClariusCast::spectrumImageAvailable);
        QByteArray bytes(9 * 128, 0);
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 128; ++j)
                bytes[128 * i + j] = char(i * 20 + (j % 7));
        CusSpectralImageInfo info{};
        info.lines = 9;
        info.samples = 128;
        info.bitsPerSample = 8;
        info.pw = 1;
        onCastSpectralImage(bytes.constData(), &info);
        QTRY_COMPARE(spectrum.count(), 1);
        const QImage strip = spectrum.first().first().value<QImage>().copy();
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 128; ++j)
                QCOMPARE(int(strip.constScanLine(j)[i]), i * 20 + (j % 7));
    }

    // Each row departs from the accepted 9 lines, 128 samples and 8 bits in one value, so a
    // missing check shows by name.
    void packetOfOtherDimensionsIsDropped_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::newRow("8 lines") << 8 << 128 << 8;
        QTest::newRow("64 samples") << 9 << 64 << 8;
        QTest::newRow("16 bits") << 9 << 128 << 16;
    }
    void packetOfOtherDimensionsIsDropped()
    {
        QFETCH(int, lines);
        QFETCH(int, samples);
        QFETCH(int, bits);
        ClariusCast bridge;
        QSignalSpy spectrum(&bridge, &ClariusCast::spectrumImageAvailable);
        QTest::ignoreMessage(QtDebugMsg, "Unexpected packet dimensions or bit depth");
        sendPacket(1, lines, samples, bits);
        // There is no signal to wait for, so a short fixed wait gives a wrong one time to show up.
        QTest::qWait(20);
        QCOMPARE(spectrum.count(), 0);
        QCOMPARE(bridge.ringSlot(), 0);
    }

    // The kit reports a closed port as plain text, so the bridge looks for the phrase anywhere in
    // the message, with its exact case.
    void closedPortIsALostConnection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");
        QTest::newRow("port closed") << "user function error: Port is closed" << true;
        QTest::newRow("within a longer text") << "cast: user function error: Port is closed (5)" << true;
        QTest::newRow("other case") << "user function error: port is closed" << false;
        QTest::newRow("other error") << "stream error: the probe closed the connection" << false;
    }
    void closedPortIsALostConnection()
    {
        QFETCH(QString, text);
        QFETCH(bool, lost);
        ClariusCast bridge;
        QSignalSpy lostSpy(&bridge, &ClariusCast::connectionLost);
        // qDebug puts quotes round a QString, hence the quotes in the expected line.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Error: \"%1\"").arg(text)));
        onCastError(text.toUtf8().constData());
        QTest::qWait(20);
        QCOMPARE(lostSpy.count(), lost ? 1 : 0);
    }

    void freezeChangesAreSignalled()
    {
        ClariusCast bridge;
        QSignalSpy frozen(&bridge, &ClariusCast::frozenStateChanged);
        // Two changes made before the event loop runs must arrive as two signals in the order
        // sent, not merged into the last state.
        onCastFreeze(1);
        onCastFreeze(0);
        QTRY_COMPARE(frozen.count(), 2);
        QCOMPARE(frozen.at(0).first().toBool(), true);
        QCOMPARE(frozen.at(1).first().toBool(), false);
    }

    // Text that is not a decimal number within int gives 0: 99999999999 is above 2147483647, and
    // "0x10" would be 16 if the base were taken from the prefix.
    void portTextIsReadInBase10_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("number") << "5828" << 5828;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large for 32 bits") << "99999999999" << 0;
        QTest::newRow("hexadecimal") << "0x10" << 0;
    }
    void portTextIsReadInBase10()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(ClariusCast::portNumber(text), port);
    }

    void letterPortFailsTheAttemptAtOnce()
    {
        ClariusCast bridge;
        QSignalSpy status(&bridge, &ClariusCast::connectionStatusChanged);
        QTest::ignoreMessage(QtDebugMsg, "Connection attempt failed");
        bridge.connectProbe(QStringLiteral("127.0.0.1"), QStringLiteral("abc"));
        // No wait here: the failure is signalled before connectProbe returns.
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.first().first().toBool(), false);
    }

    // A match alone is not enough: with stream port 0 the result still counts as a failed
    // connection.
    void connectionResultReachesTheGuiThread_data()
    {
        QTest::addColumn<int>("streamPort");
        QTest::addColumn<int>("match");
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << 5828 << 0 << true;
        QTest::newRow("stream port 0") << 0 << 0 << false;
        QTest::newRow("failed, mismatch") << -1 << 1 << false;
    }
    void connectionResultReachesTheGuiThread()
    {
        QFETCH(int, streamPort);
        QFETCH(int, match);
        QFETCH(bool, connected);
        ClariusCast bridge;
        QList<bool> results;
        QList<QThread*> threads;
        // Direct, so the lambda runs in whichever thread emits. With the default connection Qt
        // itself would move the call to the thread of `this`, and the last check would pass even
        // if the bridge emitted from the kit's thread.
        connect(&bridge, &ClariusCast::connectionStatusChanged, this, [&](bool ok) {
            results << ok;
            threads << QThread::currentThread();
        }, Qt::DirectConnection);
        QTest::ignoreMessage(QtDebugMsg, match == 0 ? "Matches" : "Mismatch");
        std::thread kitThread([&]() { onCastConnectResult(streamPort, 9, match); });
        kitThread.join();
        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(results.first(), connected);
        QCOMPARE(threads.first(), QThread::currentThread());
    }

    // Data sent before there is a bridge must not turn up in one made later, and data posted to a
    // bridge must not be handled once that bridge is gone.
    void callbacksWithoutABridgeDropTheirData()
    {
        QVERIFY(!ClariusCast::current());
        sendRaw(testPicture(640, 480));
        sendPacket(1);
        onCastFreeze(1);
        onCastError(nullptr);
        onCastConnectResult(1, 1, 0);
        {
            ClariusCast bridge;
            QVERIFY(ClariusCast::current() == &bridge);
            QSignalSpy loaded(&bridge, &ClariusCast::loadedImageAvailable);
            QTest::qWait(20);
            QCOMPARE(loaded.count(), 0);
            // Posted, but the bridge goes before the events are handled.
            sendRaw(testPicture(640, 480));
        }
        QVERIFY(!ClariusCast::current());
        QTest::qWait(20);
    }

    // There is nothing to compare: the test passes if no round crashes or hangs. One thread keeps
    // sending while 50 bridges come and go, and qWait runs the event loop so that posted data is
    // handled during their short lives too.
    void callbacksFromManyThreadsWhileBridgesComeAndGo()
    {
        std::atomic<bool> stop{false};
        const QImage picture = testPicture(640, 480);
        std::thread kitThread([&]() {
            while (!stop) {
                sendRaw(picture);
                sendPacket(3);
                onCastFreeze(0);
            }
        });
        for (int round = 0; round < 50; ++round) {
            ClariusCast bridge;
            QTest::qWait(1);
        }
        // Stop and join before the locals go: the thread uses `stop` and `picture` by reference,
        // and destroying a std::thread that is still joinable ends the program.
        stop = true;
        kitThread.join();
        QCoreApplication::processEvents();
    }
};

// The class is declared in a source file, not a header, so the code moc generates for it has to be
// included after it.
OVT_TEST_MAIN(TestClariusCast)
#include "tst_clariuscast.moc"
