/*
 * Tests the Cast kit's C calls and the castwire message code with QtTest, partly on bytes in
 * memory and partly over loopback links. In the link tests the kit runs in this process, and its
 * peer is a simulator in a process of its own, a thread that floods a socket, or a bare listener.
 * The kit calls back on its own threads; free functions store what arrives in one global record
 * under a mutex, and the test thread polls that record until a deadline. The kit is global too: it
 * must be initialised before a connect and destroyed before it can be initialised again.
 */
#include "ovt_nonewthreads.h"
#include "ovt_testmain.h"

#include "simulatorprocess.h"

#include "carotidscene.h"
#include "castkit.h"
#include "castwire.h"
#include "probesimulator.h"

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace {

// What the kit's callbacks delivered, recorded from its threads.
struct Delivered
{
    // Guards the lists below. It is not recursive, so a test that holds it must not call
    // imageCount(), connectCount() or errorTexts(), which lock it again and would never return.
    QMutex mutex;
    QList<CusProcessedImageInfo> images;
    // Holds at most eight entries, so an index here matches the same index in images only for the
    // first eight.
    QList<QByteArray> imageBytes;
    QList<CusSpectralImageInfo> spectra;
    QList<int> freezes;
    QStringList errors;
    // Each entry is {port, imuPort, match} from one connect report. A port of zero or less stands
    // for a failed attempt.
    QList<QList<int>> connects;
    // Filled by image and connect reports alike, in order of arrival. Spectra, freezes and errors
    // leave no entry.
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
    // Locks for the read alone, so a QTRY macro can call it over and over while the kit's threads
    // keep appending.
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

// The kit takes plain function pointers, which cannot capture a test object, so the record is a
// global that init() empties before each test.
Delivered delivered;

void recordImage(const void* img, const CusProcessedImageInfo* nfo, int, const void*)
{
    // The info and the pixels are copied during the call, so the tests do not depend on how long
    // the kit keeps its buffers.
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
    // Listening on port 0 makes the system pick a free port. The number is good for a refused
    // connection as long as no other program takes it, so it is used straight away.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The message must hold at least headerSize bytes, or the start of the range would lie past its
// end.
std::vector<std::uint8_t> payloadOf(const std::vector<std::uint8_t>& message)
{
    return {message.begin() + castwire::headerSize, message.end()};
}

// A valid image message of width x height raw 32-bit pixels.
std::vector<std::uint8_t> rawImageMessage(int width, int height)
{
    castwire::Image image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 32;
    // Four bytes a pixel: 640 x 480 gives 1,228,800 bytes, and 32 x 32 gives 4096.
    image.imageSize = width * height * 4;
    image.micronsPerPixel = 83.3;
    image.fps = 30;
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.imageSize), 0x80);
    return castwire::encodeImage(image, pixels.data());
}

// The most a loopback link holds between the two programs, in the kernel: the largest receive and send
// buffers the system grows a TCP socket to (64 MiB when the system does not tell).
qint64 socketBufferCeiling()
{
    // The files hold three numbers: minimum, default and maximum. simplified() turns the tabs and
    // the final newline into single spaces, so the split gives exactly three fields. An unreadable
    // file or another count gives -1.
    const auto largest = [](const char* path) -> qint64 {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        return fields.size() == 3 ? fields.at(2).toLongLong() : -1;
    };
    const qint64 receive = largest("/proc/sys/net/ipv4/tcp_rmem");
    const qint64 send = largest("/proc/sys/net/ipv4/tcp_wmem");
    // Both maxima are needed for a sum; if either is missing, the fixed value replaces both.
    // Maxima of 6 MiB and 4 MiB, for example, give 10 MiB.
    return receive > 0 && send > 0 ? receive + send : 64 * 1024 * 1024;
}

// What the kit delivered of a flood, counted from its thread.
std::atomic<qint64> floodImages{0};

// Takes no lock and copies no pixels, so that counting hardly slows the kit's reading, which is
// what the flood measures.
void countFloodImage(const void*, const CusProcessedImageInfo*, int, const void*)
{
    ++floodImages;
}

// A probe that keeps the socket full: once the kit connects it greets, then sends one valid image message
// over and over, about 1 MiB a write, as fast as the socket takes it, until `total` bytes went. Before
// each write it compares what it wrote with what the kit delivered: when more than `ceiling` bytes are
// on their way, the kit holds them unread, and the flood stops there.
class FloodingProbe
{
public:
    // The message must not be empty, or run() would never finish filling its batch. When the
    // listener cannot be set up, the constructor returns with port 0 and no thread; done() then
    // stays false, so a caller checks port() first.
    FloodingProbe(std::vector<std::uint8_t> message, qint64 total, qint64 ceiling)
        : m_message(std::move(message)), m_total(total), m_ceiling(ceiling)
    {
        // Close-on-exec keeps the socket out of child processes, which would otherwise hold it
        // open after this object closed it.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays zero from the initialisation above, so bind() picks a free one and
        // getsockname() reads it back.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Started last, once the listener and the port are in place, because run() uses the
        // listener at once.
        m_thread = std::thread([this]() { run(); });
    }
    // The order matters. The flag ends the loop between writes, and the shutdown wakes a send()
    // blocked on a full socket. The descriptors are closed after the join, so the thread cannot
    // use a number the system has already given to something else. If no client ever came, the
    // join lasts until the poll in run() times out.
    ~FloodingProbe()
    {
        m_stop = true;
        if (m_link >= 0)
            ::shutdown(m_link, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_link >= 0)
            ::close(m_link);
        if (m_listener >= 0)
            ::close(m_listener);
    }

    quint16 port() const { return m_port; }
    // The flood is over: all of it went, the kit fell behind, or the link failed.
    bool done() const { return m_done; }
    // Tells a flood stopped at the ceiling from one that was sent in full or lost its link; done()
    // is true for all three.
    bool fellBehind() const { return m_fellBehind; }
    qint64 written() const { return m_written; }
    // Counts whole messages, header included, so the result is in the same unit as written() and
    // the two can be compared for equality.
    qint64 delivered() const { return floodImages * qint64(m_message.size()); }

private:
    void run()
    {
        // Limits the wait for a client to 20 seconds; a plain accept would block for good when
        // none connects, and the destructor's join with it.
        pollfd incoming{m_listener, POLLIN, 0};
        if (::poll(&incoming, 1, 20000) == 1)
            m_link = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_link < 0) {
            m_done = true;
            return;
        }
        // The greeting is left out of m_written because it produces no image; counted, it would
        // keep written and delivered bytes apart for ever.
        const auto hello = castwire::encodeHello({});
        // Filled with whole messages until it holds at least 1 MiB. A raw 640 x 480 message is
        // larger than that by itself, so its batch is a single message; small images are packed by
        // the hundred.
        std::vector<std::uint8_t> batch;
        while (batch.size() < 1024 * 1024)
            batch.insert(batch.end(), m_message.begin(), m_message.end());
        bool sent = sendAll(hello.data(), hello.size());
        while (sent && !m_stop && m_written < m_total) {
            // Bytes written but not delivered are in the kernel's buffers or inside the kit. With
            // a ceiling of 40 MiB, 100 MiB written and 55 MiB delivered leave 45 MiB on their way,
            // and the flood stops.
            if (m_written - delivered() > m_ceiling) {
                m_fellBehind = true;
                break;
            }
            // The total is checked before a write, not within it, so the flood may end up to one
            // batch beyond the total.
            sent = sendAll(batch.data(), batch.size());
            if (sent)
                m_written += qint64(batch.size());
        }
        // Set last, so a test that sees done() true reads final values from fellBehind() and
        // written().
        m_done = true;
    }

    // send() may take part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
    // turns a closed peer into an error return; without it SIGPIPE would end the whole test
    // program.
    bool sendAll(const std::uint8_t* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(m_link, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    const std::vector<std::uint8_t> m_message;
    const qint64 m_total;
    const qint64 m_ceiling;
    int m_listener = -1;
    // Atomic because run() sets it on its thread while the destructor reads it on the test's
    // thread; -1 means no client was accepted.
    std::atomic<int> m_link{-1};
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_fellBehind{false};
    // Grows by whole batches that were sent completely. A batch cut off by a failed link is not
    // counted.
    std::atomic<qint64> m_written{0};
};

} // namespace

// Each test starts with the kit destroyed and the record empty, so tests do not depend on their
// order. They share just the store folder.
class TestCastKit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_store;

    void startKit()
    {
        CusInitParams params;
        QCOMPARE(cusCastDefaultInitParams(&params), 0);
        // params keeps a pointer into this array, so it has to live until cusCastInit() has
        // returned.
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
        // A result of 0 means that the attempt has begun. Its outcome comes later through
        // recordConnect, which the next line waits for.
        QCOMPARE(cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        // Locked after the wait and not before: connectCount() takes the same mutex, and so does
        // the callback being waited for.
        QMutexLocker lock(&delivered.mutex);
        QCOMPARE(delivered.connects.first().at(0), int(simulator.port()));
    }

private slots:
    void init()
    {
        // The kit goes first. One still running could add to the record after it was emptied, and
        // the next test would count that as its own.
        cusCastDestroy();
        delivered.clear();
    }
    // Runs after a failed test too, so a check that returns early does not leave the kit
    // connected.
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

        // Both ends are included: a cut at 0 or at the full size makes one of the two feeds empty,
        // which the reader has to accept. The cuts between fall inside headers, fields and pixels
        // as well as between the two messages.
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
            // Nothing may be left over: a stray byte or a message returned twice would show here.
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
        // The size field still says 100 while 99 bytes of data follow it.
        message.payload.pop_back();
        QVERIFY(!castwire::decodeImage(message, image));

        // Spectrum dimensions whose product overflows 32 bits.
        castwire::Spectrum spectrum;
        // 0x10000 x 0x10000 is 2^32, which wraps to 0 in 32 bits. That would agree with the size
        // of 0 and the missing data, so a check that multiplies in 32 bits would accept this
        // message.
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
        // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
        std::mt19937 random(7);
        for (int round = 0; round < 2000; ++round) {
            std::vector<std::uint8_t> bytes(random() % 64);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(random());
            if (bytes.size() >= 8) {
                // Wholly random headers would almost always be refused at once and never reach the
                // decoders. The type is therefore drawn from 1 to 9 and the length kept to its
                // lowest byte. With 40 bytes and a length of 20, the reader returns one message
                // and has 12 random bytes left to judge.
                bytes[4] = static_cast<std::uint8_t>(1 + random() % 9);
                bytes[5] = bytes[6] = bytes[7] = 0;
                bytes[1] = bytes[2] = bytes[3] = 0;
            }
            castwire::Reader reader;
            reader.feed(bytes.data(), bytes.size());
            castwire::Message message;
            // Each message goes to all five decoders whatever its type, and their answers are
            // ignored. The test passes when none of them crashes or loops.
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

    // A reader whose messages are taken out as they come holds at most one message and a read; one fed
    // without being taken apart stops at the bound instead of growing.
    void wireBoundsWhatWaitsUnparsed_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("chunk");
        QTest::newRow("4 KiB images in 64 KiB reads") << 32 << 32 << 64 * 1024;
        QTest::newRow("raw 640 x 480 images in 1 MiB reads") << 640 << 480 << 1024 * 1024;
        // 16 MiB of pixels: the largest image a probe may send.
        QTest::newRow("largest message in 64 KiB reads") << 2048 << 2047 << 64 * 1024;
    }
    void wireBoundsWhatWaitsUnparsed()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, chunk);
        // In the largest row the pixels take 2048 x 2047 x 4 = 16,769,024 bytes, one row of 8192
        // short of 16 MiB. The check below makes sure that the payload with its other fields is
        // still within the limit.
        const std::vector<std::uint8_t> message = rawImageMessage(width, height);
        QVERIFY(message.size() - castwire::headerSize <= castwire::maxPayload);
        std::vector<std::uint8_t> stream;
        while (stream.size() < 2 * castwire::maxUnparsed)
            stream.insert(stream.end(), message.begin(), message.end());

        // Both readers get the same pieces. This one is emptied after each feed, the other is not
        // asked for a message until the stream has ended.
        castwire::Reader taken;
        castwire::Reader untaken;
        castwire::Message out;
        std::size_t messages = 0;
        bool untakenBroke = false;
        for (std::size_t at = 0; at < stream.size(); at += static_cast<std::size_t>(chunk)) {
            const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(chunk), stream.size() - at);
            taken.feed(stream.data() + at, size);
            castwire::Reader::Result result;
            while ((result = taken.next(out)) == castwire::Reader::Result::Message)
                ++messages;
            // The emptied reader must never break, although the bytes it was fed in total pass the
            // bound as well: the bound applies to what waits, not to the sum.
            QCOMPARE(result, castwire::Reader::Result::NeedMore);
            untaken.feed(stream.data() + at, size);
            // at + size is all that the untaken reader has been given so far. The flag proves that
            // the stream was long enough to pass the bound, without calling next(), which would
            // take messages out.
            untakenBroke = untakenBroke || at + size > castwire::maxUnparsed;
        }
        // The stream is made of whole messages, so the division leaves no remainder.
        QCOMPARE(messages, stream.size() / message.size());
        QVERIFY(untakenBroke);
        // The reader is broken even though complete messages stood at its front.
        QCOMPARE(untaken.next(out), castwire::Reader::Result::Broken);
        // Broken for good: nothing fed later is read.
        untaken.feed(message.data(), message.size());
        QCOMPARE(untaken.next(out), castwire::Reader::Result::Broken);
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
        // A negative result means refused on the spot. No attempt was begun, so no connect report
        // may follow either.
        QVERIFY(cusCastConnect(address.toUtf8().constData(), port, "research", recordConnect) < 0);
        // Gives an attempt begun by mistake the time to report itself before the count is checked.
        QTest::qWait(50);
        QCOMPARE(delivered.connectCount(), 0);
    }

    void initNeedsAStoreFolder()
    {
        CusInitParams params;
        cusCastDefaultInitParams(&params);
        QCOMPARE(params.width, 640);
        QCOMPARE(params.height, 480);
        // The defaults name no store folder, and the kit does not start without one.
        QVERIFY(cusCastInit(&params) < 0);
        params.storeDir = "/nonexistent/store";
        QVERIFY(cusCastInit(&params) < 0);
        startKit();
        // Running already: a second start is refused until the kit is destroyed.
        const QByteArray folder = QFile::encodeName(m_store.path());
        params.storeDir = folder.constData();
        QVERIFY(cusCastInit(&params) < 0);
        cusCastDestroy();
        // The same parameters now succeed. Their callbacks were left at the defaults, so the kit
        // starts without any being set here.
        QCOMPARE(cusCastInit(&params), 0);
    }

    void connectionReportsPortsOnAKitThread()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--imu-port"), QStringLiteral("7"), QStringLiteral("--mismatch"),
                              QStringLiteral("--frozen")});
        QMutexLocker lock(&delivered.mutex);
        // The second value is the number given with --imu-port. The third is 1 for a simulator
        // started with --mismatch.
        QCOMPARE(delivered.connects.first(), (QList<int>{int(simulator.port()), 7, 1}));
        QVERIFY(delivered.threads.first() != QThread::currentThreadId());
    }

    void refusedConnectionIsReportedAsFailure()
    {
        startKit();
        // The call itself succeeds because the attempt runs in the background. The refusal arrives
        // as a report with a port of zero or less.
        QCOMPARE(cusCastConnect("127.0.0.1", closedPort(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        QMutexLocker lock(&delivered.mutex);
        QVERIFY(delivered.connects.first().at(0) <= 0);
    }

    // No thread for the session: the connect fails at once and keeps nothing; once threads start again
    // a connect goes through.
    void connectWithoutThreadFailsAndKeepsNoSession()
    {
        // Simulator and kit are started before threads are blocked, so that the session's thread
        // is the one thing that cannot start.
        SimulatorProcess simulator;
        QVERIFY(simulator.start({}));
        startKit();
        bool active = false;
        int result = 0;
        QStringList warnings;
        {
            ovt::test::MessageCatcher log;
            ovt::test::NoNewThreads noThreads;
            // The block does not take effect everywhere. When it is inactive the connect is not
            // tried, and the test is skipped after the block.
            active = noThreads.active();
            if (active)
                result = cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect);
            // The result and the warnings are kept in outer variables and checked once both guards
            // are gone, so the checks run with threads and normal logging restored.
            warnings = log.messages();
        }
        if (!active)
            QSKIP(ovt::test::NoNewThreads::inactiveReason());
        QCOMPARE(result, -1);
        QVERIFY2(!warnings.filter(QStringLiteral("No thread could be started for the Cast session")).isEmpty(),
                 qPrintable(warnings.join(u'\n')));
        QTest::qWait(50);
        QCOMPARE(delivered.connectCount(), 0);
        // Shows that the failed connect left no session behind: the kit answers as it does when it
        // was never connected.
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
        // Read without waiting: the error callback has already run when the refused call returns.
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
        // Waits for several images, which shows a running stream; the checks then look at the
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(delivered.imageCount() >= 3, 10000);
        QMutexLocker lock(&delivered.mutex);
        const CusProcessedImageInfo info = delivered.images.first();
        QCOMPARE(info.width, 640);
        QCOMPARE(info.height, 480);
        QCOMPARE(info.bitsPerPixel, 32);
        QCOMPARE(info.fps, 30.0);
        QCOMPARE(info.micronsPerPixel, 40000.0 / 480);
        if (raw) {
            // 640 x 480 x 4 bytes, the same size for every raw frame.
            QCOMPARE(info.imageSize, 1228800);
        } else {
            // The size is that of the encoded data, while width and height still describe the
            // picture. Loading the bytes explicitly as JPG proves their format.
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
        // The order of the four calls is checked below against the simulator's report: depth 4 is
        // accepted, depth 20 is out of range, 99 is not a known function, and 1 ends the freeze.
        QCOMPARE(cusCastUserFunction(21, 4, nullptr), 0);
        QVERIFY(cusCastUserFunction(21, 20, nullptr) < 0);
        QVERIFY(cusCastUserFunction(99, 0, nullptr) < 0);
        QCOMPARE(cusCastUserFunction(1, 0, nullptr), 0);
        // The simulator started frozen, so images begin after function 1. By then the depth has
        // been set, and the first image already shows its scale.
        QTRY_COMPARE_WITH_TIMEOUT(delivered.imageCount() > 0, true, 10000);
        {
            // Held for this block alone, because errorTexts() below needs the mutex.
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
        // Nine lines of 128 one-byte samples make 1152 bytes for one spectrum.
        QCOMPARE(info.lines, 9);
        QCOMPARE(info.samples, 128);
        QCOMPARE(info.bitsPerSample, 8);
        QVERIFY(info.pw != 0);
    }

    // A probe that writes faster than the kit reads: the kit takes each read apart before the next, so
    // what is on its way stays within the sockets' buffers and one message, and all of it arrives.
    void floodOfImagesIsReadAsItArrives_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("4 KiB images") << 32 << 32;
        QTest::newRow("raw 640 x 480 images") << 640 << 480;
    }
    void floodOfImagesIsReadAsItArrives()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The counter is global and outlives a row, so it is reset here while no kit is running;
        // the images of the first row would otherwise count as delivered in the second.
        floodImages = 0;
        // Does not use startKit(), since recordImage would store an entry for each image, and the
        // small images come to about 65,000.
        CusInitParams params;
        QCOMPARE(cusCastDefaultInitParams(&params), 0);
        const QByteArray folder = QFile::encodeName(m_store.path());
        params.storeDir = folder.constData();
        params.newProcessedImageFn = countFloodImage;
        params.errorFn = recordError;
        QCOMPARE(cusCastInit(&params), 0);

        const std::vector<std::uint8_t> message = rawImageMessage(width, height);
        // The sum of the places where unread bytes may wait: the kernel's buffers, the kit's
        // reader up to its bound, and 1 MiB to spare. More than this under way means that the kit
        // stores data elsewhere.
        const qint64 ceiling = socketBufferCeiling() + qint64(castwire::maxUnparsed) + 1024 * 1024;
        FloodingProbe probe(message, 256 * 1024 * 1024, ceiling);
        QVERIFY(probe.port() != 0);
        QCOMPARE(cusCastConnect("127.0.0.1", probe.port(), "research", recordConnect), 0);
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(probe.done(), 120000);
        QVERIFY2(!probe.fellBehind(), qPrintable(QStringLiteral("%1 bytes written, %2 delivered")
                                                      .arg(probe.written())
                                                      .arg(probe.delivered())));
        // Rules out a link that failed early, which ends the flood without setting fellBehind().
        QVERIFY(probe.written() >= 256 * 1024 * 1024);
        // The end of the flood means that all was handed to the socket. The last megabytes may
        // still be in the buffers, so delivery gets time of its own.
        QTRY_COMPARE_WITH_TIMEOUT(probe.delivered(), probe.written(), 30000);
        // Checked while the probe is still alive, because the kit reports an error once its peer
        // closes the link.
        QCOMPARE(delivered.errorTexts(), QStringList());
    }

    // A client that stops reading gets no more frames queued for it: the simulator lets them pass, as a
    // probe does, and streams again once the client reads.
    void simulatorHoldsFramesBackFromAClientThatDoesNotRead()
    {
        // Raw frames at 100 a second come to about 123 MB a second, which soon fills the buffers
        // between the two programs.
        SimulatorProcess simulator;
        QVERIFY(simulator.start({QStringLiteral("--encoding"), QStringLiteral("raw"), QStringLiteral("--fps"),
                                 QStringLiteral("100")}));
        QTcpSocket client;
        // A full read buffer: the socket takes nothing more from the system, so the client reads nothing.
        client.setReadBufferSize(64 * 1024);
        client.connectToHost(QHostAddress::LocalHost, simulator.port());
        QVERIFY(client.waitForConnected(10000));
        QVERIFY(!simulator.waitForLine(QStringLiteral("client not reading: frames held back"), 60000).isEmpty());

        // Read again until a frame is missing and four have come after it.
        client.setReadBufferSize(0);
        castwire::Reader reader;
        // Frame numbers since the start, and after a gap was found those since the gap. The loop
        // therefore ends with four frames that came after it.
        QList<quint32> numbers;
        qint64 received = 0;
        // Bytes received when the first missing frame was noticed, or -1 while none is missing.
        qint64 beforeGap = -1;
        const QDeadlineTimer deadline(60000);
        while ((beforeGap < 0 || numbers.size() < 4) && !deadline.hasExpired()) {
            // Waits for the socket only when nothing is buffered. A wait that times out goes back
            // to the loop's own deadline instead of failing the test.
            if (client.bytesAvailable() == 0 && !client.waitForReadyRead(1000))
                continue;
            const QByteArray bytes = client.read(64 * 1024);
            received += bytes.size();
            reader.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            castwire::Message message;
            castwire::Reader::Result result;
            while ((result = reader.next(message)) == castwire::Reader::Result::Message) {
                if (message.type != castwire::Type::Image)
                    continue; // the greeting
                castwire::Image image;
                QVERIFY(castwire::decodeImage(message, image));
                // The picture uses the decoded bytes in place without copying them, so it must not
                // be kept beyond this pass of the loop.
                const QImage picture(image.data, image.width, image.height, image.width * 4, QImage::Format_ARGB32);
                const quint32 number = CarotidScene::readFrameNumber(picture);
                // Numbers must rise strictly: frames may be left out, but not repeated or
                // reordered.
                if (!numbers.isEmpty())
                    QVERIFY2(number > numbers.last(), qPrintable(QStringLiteral("%1 after %2").arg(number).arg(numbers.last())));
                // When 97 follows 42, the frames between were let pass. The byte count is taken
                // once, and the list starts again with 97.
                if (beforeGap < 0 && !numbers.isEmpty() && number != numbers.last() + 1) {
                    beforeGap = received;
                    numbers.clear();
                }
                numbers.append(number);
            }
            // The inner loop must end for lack of data. A broken stream would mean that a frame
            // was cut off partway when sending was held back.
            QCOMPARE(result, castwire::Reader::Result::NeedMore);
        }
        // Frames were let pass, not queued: what came before the gap is what the sockets held and the
        // simulator's bound.
        QVERIFY2(beforeGap > 0, qPrintable(QStringLiteral("no frame missing in %1 bytes").arg(received)));
        // Allows for what the sockets hold, the simulator's own queue limit, and four raw frames
        // to spare. A simulator that queued all its frames would show no gap, or one far later.
        QVERIFY2(beforeGap <= socketBufferCeiling() + ProbeSimulator::maxQueuedBytes + 4 * 1228800,
                 qPrintable(QString::number(beforeGap)));
        // Catches a loop that ended at its deadline before four frames had come after the gap.
        QVERIFY(numbers.size() >= 4);
        QVERIFY(!simulator.waitForLine(QStringLiteral("client reading: frames sent again"), 10000).isEmpty());
    }

    void lostPeerIsReportedAndClosesThePort()
    {
        SimulatorProcess simulator;
        connectTo(simulator, {QStringLiteral("--drop-after"), QStringLiteral("3")});
        QTRY_VERIFY_WITH_TIMEOUT(!delivered.errorTexts().isEmpty(), 10000);
        QVERIFY(delivered.errorTexts().first().startsWith(QLatin1String("stream error")));
        // The loss ends the session by itself: calls are refused as on a closed port, without a
        // disconnect from the caller.
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        QCOMPARE(delivered.errorTexts().last(), QStringLiteral("user function error: Port is closed"));
    }

    void killedPeerIsALostPeer()
    {
        SimulatorProcess simulator;
        connectTo(simulator);
        QTRY_VERIFY_WITH_TIMEOUT(delivered.imageCount() > 0, 10000);
        // The process is killed outright, so it sends no farewell; the kit has to notice the loss
        // from the connection alone.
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
        // Taken right after the disconnect returned. At 100 frames a second a running stream would
        // add about 20 images in the 200 ms below, so an equal count shows that it has stopped.
        const int count = delivered.imageCount();
        QTest::qWait(200);
        QCOMPARE(delivered.imageCount(), count);
        QVERIFY(cusCastUserFunction(1, 0, nullptr) < 0);
        // The same probe takes a new connection.
        QCOMPARE(cusCastConnect("127.0.0.1", simulator.port(), "research", recordConnect), 0);
        // Two, because the report of the first connection is still in the record.
        QTRY_COMPARE_WITH_TIMEOUT(delivered.connectCount(), 2, 10000);
    }

    void disconnectWhileConnectingEndsTheAttempt()
    {
        startKit();
        // A listener that never accepts: the attempt waits for the greeting until told to stop.
        QTcpServer server;
        // The system completes the TCP handshake for a listening socket by itself, so the kit gets
        // its link and then waits for a greeting that never comes.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QCOMPARE(cusCastConnect("127.0.0.1", server.serverPort(), "research", recordConnect), 0);
        // Lets the attempt get as far as that wait before it is ended.
        QTest::qWait(50);
        QCOMPARE(cusCastDisconnect(), 0);
        QTest::qWait(50);
        // An attempt ended by the caller makes no report at all, not even one of failure.
        QCOMPARE(delivered.connectCount(), 0);
    }
};

// The class is declared in this source file, so the moc output included below is what gives its
// Q_OBJECT code a definition.
OVT_TEST_MAIN(TestCastKit)
#include "tst_castkit.moc"
