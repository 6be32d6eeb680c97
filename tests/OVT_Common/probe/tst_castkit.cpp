#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"

#include "simulatorprocess.h"

#include "castkit.h"
#include "castwire.h"

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <random>

namespace {

// What the kit's callbacks delivered, recorded from its threads.
struct Delivered
{
    QMutex mutex;
    QList<CusProcessedImageInfo> images;
    QList<QByteArray> imageBytes;
    QList<CusSpectralImageInfo> spectra;
    QList<int> freezes;
    QStringList errors;
    QList<QList<int>> connects;
    QList<Qt::HANDLE> threads;

    void clear()
    {
        QMutexLocker lock(&mutex);
        images.clear();
        imageBytes.clear();
        spectra.clear();
        freezes.clear();
        errors.clear();
        connects.clear();
        threads.clear();
    }
    int imageCount()
    {
        QMutexLocker lock(&mutex);
        return images.size();
    }
    int connectCount()
    {
        QMutexLocker lock(&mutex);
        return connects.size();
    }
    QStringList errorTexts()
    {
        QMutexLocker lock(&mutex);
        return errors;
    }
};

Delivered delivered;

void recordImage(const void* img, const CusProcessedImageInfo* nfo, int, const void*)
{
    QMutexLocker lock(&delivered.mutex);
    delivered.images.append(*nfo);
    // Only the first few are kept whole; a test needs no more.
    if (delivered.imageBytes.size() < 8)
        delivered.imageBytes.append(QByteArray(static_cast<const char*>(img), nfo->imageSize));
    delivered.threads.append(QThread::currentThreadId());
}

void recordSpectrum(const void*, const CusSpectralImageInfo* nfo)
{
    QMutexLocker lock(&delivered.mutex);
    delivered.spectra.append(*nfo);
}

void recordFreeze(int frozen)
{
    QMutexLocker lock(&delivered.mutex);
    delivered.freezes.append(frozen);
}

void recordError(const char* text)
{
    QMutexLocker lock(&delivered.mutex);
    delivered.errors.append(QString::fromUtf8(text));
}

void recordConnect(int port, int imuPort, int match)
{
    QMutexLocker lock(&delivered.mutex);
    delivered.connects.append({port, imuPort, match});
    delivered.threads.append(QThread::currentThreadId());
}

// A loopback port nobody listens on: bound, then let go.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

std::vector<std::uint8_t> payloadOf(const std::vector<std::uint8_t>& message)
{
    return {message.begin() + castwire::headerSize, message.end()};
}

} // namespace

class TestCastKit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_store;

    void startKit()
    {
        CusInitParams params;
        QCOMPARE(cusCastDefaultInitParams(&params), 0);
        const QByteArray folder = QFile::encodeName(m_store.path());
        params.storeDir = folder.constData();
        params.newProcessedImageFn = recordImage;
        params.newSpectralImageFn = recordSpectrum;
        params.freezeFn = recordFreeze;
        params.errorFn = recordError;
        QCOMPARE(cusCastInit(&params), 0);
    }

    // The kit connected to a simulator started with `arguments`.
    void connectTo(SimulatorProcess& simulator, const QStringList& arguments = {})
    {
        QVERIFY(simulator.start(arguments));
        startKit();
        QCOMPARE(cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        QMutexLocker lock(&delivered.mutex);
        QCOMPARE(delivered.connects.first().at(0), int(simulator.port()));
    }

private slots:
    void init()
    {
        cusCastDestroy();
        delivered.clear();
    }
    void cleanup() { cusCastDestroy(); }

    void wireMessagesSurviveAnySplit()
    {
        castwire::Image image;
        image.width = 2;
        image.height = 1;
        image.bitsPerPixel = 32;
        image.imageSize = 8;
        image.micronsPerPixel = 83.5;
        image.fps = 29.97;
        const std::uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::vector<std::uint8_t> stream = castwire::encodeImage(image, pixels);
        const auto freeze = castwire::encodeFreeze(true);
        stream.insert(stream.end(), freeze.begin(), freeze.end());

        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            castwire::Reader reader;
            reader.feed(stream.data(), cut);
            reader.feed(stream.data() + cut, stream.size() - cut);
            castwire::Message message;
            QCOMPARE(reader.next(message), castwire::Reader::Result::Message);
            castwire::Image read;
            QVERIFY(castwire::decodeImage(message, read));
            QCOMPARE(read.micronsPerPixel, 83.5);
            QCOMPARE(read.fps, 29.97);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data), read.imageSize),
                     QByteArray(reinterpret_cast<const char*>(pixels), 8));
            QCOMPARE(reader.next(message), castwire::Reader::Result::Message);
            bool frozen = false;
            QVERIFY(castwire::decodeFreeze(message, frozen));
            QVERIFY(frozen);
            QCOMPARE(reader.next(message), castwire::Reader::Result::NeedMore);
        }
    }

    void wireRefusesMessagesThatDoNotAddUp()
    {
        castwire::Message message;
        castwire::Image image;
        // A size field that promises more (or less) than the payload holds.
        image.width = 640;
        image.height = 480;
        image.bitsPerPixel = 32;
        image.imageSize = 100;
        const std::vector<std::uint8_t> pixels(100, 0);
        message.type = castwire::Type::Image;
        message.payload = payloadOf(castwire::encodeImage(image, pixels.data()));
        message.payload.pop_back();
        QVERIFY(!castwire::decodeImage(message, image));

        // Spectrum dimensions whose product overflows 32 bits.
        castwire::Spectrum spectrum;
        spectrum.lines = 0x10000;
        spectrum.samples = 0x10000;
        spectrum.bitsPerSample = 8;
        spectrum.size = 0;
        message.type = castwire::Type::Spectrum;
        message.payload = payloadOf(castwire::encodeSpectrum(spectrum, nullptr));
        QVERIFY(!castwire::decodeSpectrum(message, spectrum));

        // A header announcing more than any probe message, or an unknown type, breaks the stream.
        castwire::Reader reader;
        const std::uint8_t huge[8] = {0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0};
        reader.feed(huge, sizeof huge);
        QCOMPARE(reader.next(message), castwire::Reader::Result::Broken);
        castwire::Reader other;
        const std::uint8_t unknown[8] = {0, 0, 0, 0, 99, 0, 0, 0};
        other.feed(unknown, sizeof unknown);
        QCOMPARE(other.next(message), castwire::Reader::Result::Broken);
    }

    void wireReadsRandomBytesWithoutHarm()
    {
        std::mt19937 random(7);
        for (int round = 0; round < 2000; ++round) {
            std::vector<std::uint8_t> bytes(random() % 64);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(random());
            if (bytes.size() >= 8) {
                bytes[4] = static_cast<std::uint8_t>(1 + random() % 9);
                bytes[5] = bytes[6] = bytes[7] = 0;
                bytes[1] = bytes[2] = bytes[3] = 0;
            }
            castwire::Reader reader;
            reader.feed(bytes.data(), bytes.size());
            castwire::Message message;
            while (reader.next(message) == castwire::Reader::Result::Message) {
                castwire::Image image;
                castwire::Spectrum spectrum;
                castwire::Hello hello;
                castwire::Request request;
                castwire::ProbeInfoReply info;
                castwire::decodeImage(message, image);
                castwire::decodeSpectrum(message, spectrum);
                castwire::decodeHello(message, hello);
                castwire::decodeUserFunction(message, request);
                castwire::decodeProbeInfoReply(message, info);
            }
        }
    }

    void callsFailAtOnceWithoutWhatTheyNeed_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("address");
        QTest::addColumn<uint>("port");
        QTest::newRow("kit not started") << false << "127.0.0.1" << 5828u;
        QTest::newRow("port 0") << true << "127.0.0.1" << 0u;
        QTest::newRow("port above 65535") << true << "127.0.0.1" << 70000u;
        QTest::newRow("not an address") << true << "probe.local" << 5828u;
        QTest::newRow("empty address") << true << "" << 5828u;
    }
    void callsFailAtOnceWithoutWhatTheyNeed()
    {
        QFETCH(bool, started);
        QFETCH(QString, address);
        QFETCH(uint, port);
        if (started)
            startKit();
        QVERIFY(cusCastConnect(address.toUtf8().constData(), port, "research", recordConnect) < 0);
        QTest::qWait(50);
        QCOMPARE(delivered.connectCount(), 0);
    }

    void initNeedsAStoreFolder()
    {
        CusInitParams params;
        cusCastDefaultInitParams(&params);
        QCOMPARE(params.width, 640);
        QCOMPARE(params.height, 480);
        QVERIFY(cusCastInit(&params) < 0);
        params.storeDir = "/nonexistent/store";
        QVERIFY(cusCastInit(&params) < 0);
        startKit();
        // Running already: a second start is refused until the kit is destroyed.
        const QByteArray folder = QFile::encodeName(m_store.path());
        params.storeDir = folder.constData();
        QVERIFY(cusCastInit(&params) < 0);
        cusCastDestroy();
        QCOMPARE(cusCastInit(&params), 0);
    }

    void connectionReportsPortsOnAKitThread()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--imu-port"), QStringLiteral("7"), QStringLiteral("--mismatch"),
                              QStringLiteral("--frozen")});
        QMutexLocker lock(&delivered.mutex);
        QCOMPARE(delivered.connects.first(), (QList<int>{int(simulator.port()), 7, 1}));
        QVERIFY(delivered.threads.first() != QThread::currentThreadId());
    }

    void refusedConnectionIsReportedAsFailure()
    {
        startKit();
        QCOMPARE(cusCastConnect("127.0.0.1", closedPort(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        QMutexLocker lock(&delivered.mutex);
        QVERIFY(delivered.connects.first().at(0) <= 0);
    }

    // No thread for the session: the connect fails at once and keeps nothing; once threads start again
    // a connect goes through.
    void connectWithoutThreadFailsAndKeepsNoSession()
    {
        SimulatorProcess simulator;
        QVERIFY(simulator.start({}));
        startKit();
        bool active = false;
        int result = 0;
        QStringList warnings;
        {
            ovt::test::MessageCatcher log;
            ovt::test::NoNewThreads noThreads;
            active = noThreads.active();
            if (active)
                result = cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect);
            warnings = log.messages();
        }
        if (!active)
            QSKIP(ovt::test::NoNewThreads::inactiveReason());
        QCOMPARE(result, -1);
        QVERIFY2(!warnings.filter(QStringLiteral("No thread could be started for the Cast session")).isEmpty(),
                 qPrintable(warnings.join(u'\n')));
        QTest::qWait(50);
        QCOMPARE(delivered.connectCount(), 0);
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        QCOMPARE(delivered.errorTexts(), QStringList{QStringLiteral("user function error: Port is closed")});

        QCOMPARE(cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        QMutexLocker lock(&delivered.mutex);
        QCOMPARE(delivered.connects.first().at(0), int(simulator.port()));
    }

    void userFunctionWithoutLinkReportsAClosedPort()
    {
        startKit();
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        QCOMPARE(delivered.errorTexts(), QStringList{QStringLiteral("user function error: Port is closed")});
        CusProbeInfo info{};
        QVERIFY(cusCastProbeInfo(&info) < 0);
    }

    void imagesComeRawOrAsJpeg_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("raw");
        QTest::newRow("raw") << "raw" << true;
        QTest::newRow("JPEG when smaller") << "auto" << false;
    }
    void imagesComeRawOrAsJpeg()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, raw);
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--encoding"), encoding});
        QTRY_VERIFY_WITH_TIMEOUT(delivered.imageCount() >= 3, 10000);
        QMutexLocker lock(&delivered.mutex);
        const CusProcessedImageInfo info = delivered.images.first();
        QCOMPARE(info.width, 640);
        QCOMPARE(info.height, 480);
        QCOMPARE(info.bitsPerPixel, 32);
        QCOMPARE(info.fps, 30.0);
        QCOMPARE(info.micronsPerPixel, 40000.0 / 480);
        if (raw) {
            QCOMPARE(info.imageSize, 1228800);
        } else {
            QVERIFY(info.imageSize < 1228800);
            QImage picture;
            QVERIFY(picture.loadFromData(delivered.imageBytes.first(), "JPG"));
            QCOMPARE(picture.size(), QSize(640, 480));
        }
        QVERIFY(delivered.threads.first() != QThread::currentThreadId());
    }

    void userFunctionsAreAnswered()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--frozen")});
        QCOMPARE(cusCastUserFunction(21, 4, nullptr), 0);
        QVERIFY(cusCastUserFunction(21, 20, nullptr) < 0);
        QVERIFY(cusCastUserFunction(99, 0, nullptr) < 0);
        QCOMPARE(cusCastUserFunction(1, 0, nullptr), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.imageCount() > 0, true, 10000);
        {
            QMutexLocker lock(&delivered.mutex);
            QCOMPARE(delivered.freezes, QList<int>{0});
            // Depth 4 cm over 480 rows.
            QCOMPARE(delivered.images.first().micronsPerPixel, 40000.0 / 480);
        }
        QTRY_VERIFY(delivered.errorTexts().contains(QStringLiteral("user function error: depth out of range")));
        // The simulator's report lines come on their own pipe.
        QTRY_COMPARE_WITH_TIMEOUT(simulator.userFunctions().mid(0, 4),
                                  (QStringList{"21 4 -> 0", "21 20 -> -1", "99 0 -> -1", "1 0 -> 0"}), 10000);
        CusProbeInfo info{};
        QCOMPARE(cusCastProbeInfo(&info), 0);
        QCOMPARE(info.version, 3);
        QCOMPARE(info.elements, 192);
    }

    void spectraComeInPulsedWaveMode()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--pw")});
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.spectra.isEmpty(), 10000);
        QMutexLocker lock(&delivered.mutex);
        const CusSpectralImageInfo info = delivered.spectra.first();
        QCOMPARE(info.lines, 9);
        QCOMPARE(info.samples, 128);
        QCOMPARE(info.bitsPerSample, 8);
        QVERIFY(info.pw != 0);
    }

    void lostPeerIsReportedAndClosesThePort()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--drop-after"), QStringLiteral("3")});
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.errorTexts().isEmpty(), 10000);
        QVERIFY(delivered.errorTexts().first().startsWith(QLatin1String("stream error")));
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        QCOMPARE(delivered.errorTexts().last(), QStringLiteral("user function error: Port is closed"));
    }

    void killedPeerIsALostPeer()
    {
        SimulatorProcess simulator;
        connectTo(simulator);
        QTRY_VERIFY_WITH_TIMEOUT(delivered.imageCount() > 0, 10000);
        simulator.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.errorTexts().isEmpty(), 10000);
        QVERIFY(cusCastUserFunction(7, 0, nullptr) < 0);
    }

    void nothingArrivesAfterDisconnect()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--fps"), QStringLiteral("100")});
        QTRY_VERIFY_WITH_TIMEOUT(delivered.imageCount() > 2, 10000);
        QCOMPARE(cusCastDisconnect(), 0);
        const int count = delivered.imageCount();
        QTest::qWait(200);
        QCOMPARE(delivered.imageCount(), count);
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        // The same probe takes a new connection.
        QCOMPARE(cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 2, 10000);
    }

    void disconnectWhileConnectingEndsTheAttempt()
    {
        startKit();
        // A listener that never accepts: the attempt waits for the greeting until told to stop.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QCOMPARE(cusCastConnect("127.0.0.1", server.serverPort(), "research", recordConnect), 0);
        QTest::qWait(50);
        QCOMPARE(cusCastDisconnect(), 0);
        QTest::qWait(50);
        QCOMPARE(delivered.connectCount(), 0);
    }
};

OVT_TEST_MAIN(TestCastKit)
#include "tst_castkit.moc"
