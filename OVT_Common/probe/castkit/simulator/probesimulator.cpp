/*
 * Serves one client at a time over TCP: it greets the client, then sends images and spectrum
 * packets from two timers while it answers requests as they arrive. Everything runs on the event
 * loop, so the methods share their state without locks. Frame times are counted from a stream
 * start that is set anew on connecting and on each freeze change. Before a frame or packet is
 * made, the socket's unsent bytes are checked, and it is skipped if the client reads too slowly.
 * Freeze, mode, depth, gain and frame number are kept from one client to the next.
 */
#include "probesimulator.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageWriter>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// The user functions a probe answers.
enum UserFunction
{
    ToggleFreeze = 1,
    GainDown = 6,
    GainUp = 7,
    BMode = 12,
    BPwMode = 16,
    Depth = 21,
    DynamicDown = 26,
    DynamicUp = 27,
};

constexpr int stepLimit = 10;
constexpr int spectrumIntervalMs = 20; // 9 lines every 20 ms: 450 lines per second

} // namespace

ProbeSimulator::ProbeSimulator(const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_frozen(options.frozen), m_pw(options.pw)
{
    m_uptime.start();
    // Single shot, because scheduleFrame() works out a new wait for each frame.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &ProbeSimulator::sendFrame);
    m_spectrumTimer.setInterval(spectrumIntervalMs);
    m_spectrumTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_spectrumTimer, &QTimer::timeout, this, &ProbeSimulator::sendSpectrum);
    connect(&m_server, &QTcpServer::newConnection, this, &ProbeSimulator::onNewConnection);
}

bool ProbeSimulator::listen()
{
    // Bound to the loopback address, so only programs on this machine can connect.
    if (!m_server.listen(QHostAddress::LocalHost, m_options.port)) {
        say(QStringLiteral("cannot listen: %1").arg(m_server.errorString()));
        return false;
    }
    // The server's own port is printed, since with port 0 the system chooses it.
    say(QStringLiteral("listening on port %1").arg(m_server.serverPort()));
    return true;
}

void ProbeSimulator::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_client) {
            // One kit at a time, as a probe serves one.
            say(QStringLiteral("busy: refused a second client"));
            // Its signals are not connected yet, so this does not reach onDisconnected(), which
            // would drop the client being served.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        // Half a message or a broken state left by the last client must not reach this one.
        m_reader = castwire::Reader();
        m_linkFrames = 0;
        m_holdingBack = false;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &ProbeSimulator::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &ProbeSimulator::onDisconnected);
        say(QStringLiteral("client connected"));
        castwire::Hello hello;
        hello.imuPort = m_options.imuPort;
        hello.swMatch = m_options.mismatch ? 1 : 0;
        // The greeting has to be the first message. The frame timer only fires from the event
        // loop, so no image can overtake it.
        send(castwire::encodeHello(hello));
        m_streamStart = m_uptime.elapsed();
        m_streamFrames = 0;
        scheduleFrame();
        updateSpectrumTimer();
    }
}

void ProbeSimulator::onDisconnected()
{
    say(QStringLiteral("client disconnected"));
    if (m_client)
        m_client->deleteLater();
    // Cleared at once, while the socket itself is deleted later because its own signal may still
    // be running.
    m_client = nullptr;
    m_frameTimer.stop();
    m_spectrumTimer.stop();
}

void ProbeSimulator::onReadyRead()
{
    // A read at a time, taken apart before the next, so that the reader holds a message and a read at most.
    while (m_client && m_client->bytesAvailable() > 0) {
        const QByteArray bytes = m_client->read(64 * 1024);
        m_reader.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        castwire::Message message;
        castwire::Reader::Result result;
        while ((result = m_reader.next(message)) == castwire::Reader::Result::Message)
            handle(message);
        if (result == castwire::Reader::Result::Broken) {
            say(QStringLiteral("unreadable request: closing the link"));
            // abort() emits disconnected, so m_client is already null afterwards and must not be
            // used.
            m_client->abort();
            return;
        }
    }
}

// Each decoder checks the type first, so trying them in turn picks the right one. A known type
// with a malformed payload ends in the last branch, and the link stays open.
void ProbeSimulator::handle(const castwire::Message& message)
{
    castwire::Request request;
    std::uint32_t id = 0;
    if (castwire::decodeUserFunction(message, request)) {
        castwire::Reply reply;
        reply.id = request.id;
        // Runs before the reply is sent, so a freeze or error message it causes reaches the client
        // ahead of the result.
        reply.result = runUserFunction(request.code, request.value);
        say(QStringLiteral("user function %1 %2 -> %3").arg(request.code).arg(request.value).arg(reply.result));
        send(castwire::encodeReply(reply));
    } else if (castwire::decodeProbeInfoRequest(message, id)) {
        castwire::ProbeInfoReply reply;
        reply.id = id;
        reply.version = 3;
        reply.elements = 192;
        reply.pitch = 200;
        reply.radius = 0;
        say(QStringLiteral("probe information"));
        send(castwire::encodeProbeInfoReply(reply));
    } else {
        say(QStringLiteral("unexpected message %1").arg(static_cast<int>(message.type)));
    }
}

// Returns 0 when done and -1 when refused; a refused call leaves the settings as they were.
int ProbeSimulator::runUserFunction(int code, double value)
{
    switch (code) {
    case ToggleFreeze:
        setFrozen(!m_frozen);
        return 0;
    case GainDown:
    case GainUp: {
        const int step = m_scene.gainStep() + (code == GainUp ? 1 : -1);
        // At step 10 another GainUp would give 11 and is refused.
        if (std::abs(step) > stepLimit)
            return -1;
        m_scene.setGainStep(step);
        return 0;
    }
    case DynamicDown:
    case DynamicUp: {
        const int step = m_scene.dynamicStep() + (code == DynamicUp ? 1 : -1);
        if (std::abs(step) > stepLimit)
            return -1;
        m_scene.setDynamicStep(step);
        return 0;
    }
    case BMode:
        m_pw = false;
        updateSpectrumTimer();
        return 0;
    case BPwMode:
        m_pw = true;
        updateSpectrumTimer();
        return 0;
    case Depth: {
        // Fractions are cut off: 4.9 sets 4 cm, 11.5 sets 11 and 0.9 is refused. The negated test
        // also refuses NaN.
        const double cm = std::trunc(value);
        if (!(cm >= 1 && cm <= 11)) {
            send(castwire::encodeError("user function error: depth out of range"));
            return -1;
        }
        m_scene.setDepthCm(static_cast<int>(cm));
        return 0;
    }
    default:
        send(castwire::encodeError("user function error: unknown function"));
        return -1;
    }
}

void ProbeSimulator::setFrozen(bool frozen)
{
    m_frozen = frozen;
    send(castwire::encodeFreeze(frozen));
    say(frozen ? QStringLiteral("frozen") : QStringLiteral("imaging"));
    // Without a new start, all frames due during a 10 s freeze, 300 at 30 fps, would be sent in a
    // burst.
    m_streamStart = m_uptime.elapsed();
    m_streamFrames = 0;
    scheduleFrame();
    updateSpectrumTimer();
}

void ProbeSimulator::scheduleFrame()
{
    if (!m_client || m_frozen || m_options.silent) {
        m_frameTimer.stop();
        return;
    }
    // Due times from the start of the stream, so that a late timer does not slow the rate down.
    const double due = m_streamStart + m_streamFrames * 1000.0 / m_options.fps;
    // At 30 fps frame 3 is due 100 ms after the start; at 95 ms the wait is 5 ms. A late frame
    // gives a negative wait, which becomes 0. Rounding up keeps the timer from firing early.
    const double wait = due - static_cast<double>(m_uptime.elapsed());
    m_frameTimer.start(std::max(0, static_cast<int>(std::ceil(wait))));
}

void ProbeSimulator::sendFrame()
{
    if (!m_client)
        return;
    if (clientFallsBehind()) {
        // The frame passes unmade: its number is gone, as a probe's frame is that nobody took.
        ++m_frameNumber;
        ++m_streamFrames;
        scheduleFrame();
        return;
    }
    const double t = m_uptime.elapsed() / 1000.0;
    // The number moves on with every frame, sent or skipped, so a receiver sees skipped ones as
    // gaps.
    const QImage image = m_scene.render(t, m_frameNumber++);
    const auto rawSize = static_cast<std::int32_t>(image.sizeInBytes());

    QByteArray jpeg;
    if (m_options.encoding != Encoding::Raw) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(m_options.jpegQuality);
        // With no JPEG the frame goes out raw, even when JPEG was asked for.
        if (!writer.write(image))
            jpeg.clear();
    }
    const bool asJpeg = !jpeg.isEmpty() && (m_options.encoding == Encoding::Jpeg || jpeg.size() < rawSize);

    castwire::Image info;
    info.width = image.width();
    info.height = image.height();
    info.bitsPerPixel = 32;
    info.micronsPerPixel = m_scene.micronsPerPixel();
    info.originY = 0;
    info.fps = m_options.fps;
    info.tm = static_cast<std::int64_t>(t * 1e9);
    if (asJpeg) {
        // Set before encoding, because encodeImage() copies exactly this many bytes.
        info.imageSize = static_cast<std::int32_t>(jpeg.size());
        send(castwire::encodeImage(info, reinterpret_cast<const std::uint8_t*>(jpeg.constData())));
    } else {
        info.imageSize = rawSize;
        send(castwire::encodeImage(info, image.constBits()));
    }
    ++m_streamFrames;
    ++m_linkFrames;
    if (m_options.dropAfterFrames >= 0 && m_linkFrames >= m_options.dropAfterFrames) {
        say(QStringLiteral("dropping the link"));
        // abort() throws away unsent data, so what the system will take is pushed out first.
        m_client->flush();
        m_client->abort();
        return;
    }
    scheduleFrame();
}

void ProbeSimulator::updateSpectrumTimer()
{
    if (m_client && m_pw && !m_frozen && !m_options.silent) {
        // Starting a running timer would restart its interval and delay the next packet.
        if (!m_spectrumTimer.isActive())
            m_spectrumTimer.start();
    } else {
        m_spectrumTimer.stop();
    }
}

void ProbeSimulator::sendSpectrum()
{
    if (!m_client || clientFallsBehind()) {
        // Skipped lines still count, so the next packet's time stamp shows the gap.
        m_spectrumLines += CarotidScene::spectrumLines;
        return;
    }
    std::uint8_t samples[CarotidScene::spectrumLines * CarotidScene::spectrumSamples];
    // Time comes from the line count, not the clock, so packets join without overlap however the
    // timer jitters: the third starts at 18 / 450 = 0.04 s.
    const double t0 = static_cast<double>(m_spectrumLines) * CarotidScene::linePeriod;
    m_scene.spectrumPacket(t0, samples);
    m_spectrumLines += CarotidScene::spectrumLines;
    castwire::Spectrum info;
    info.lines = CarotidScene::spectrumLines;
    info.samples = CarotidScene::spectrumSamples;
    info.bitsPerSample = 8;
    info.pw = 1;
    info.period = CarotidScene::linePeriod;
    info.tm = static_cast<std::int64_t>(t0 * 1e9);
    info.size = sizeof samples;
    send(castwire::encodeSpectrum(info, samples));
}

void ProbeSimulator::send(const std::vector<std::uint8_t>& bytes)
{
    // Without a connected client the message is dropped. write() only queues, and the queue is
    // what clientFallsBehind() measures.
    if (m_client && m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

bool ProbeSimulator::clientFallsBehind()
{
    const bool behind = m_client && m_client->bytesToWrite() > maxQueuedBytes;
    // Prints only when the state changes, not for every frame.
    if (behind != m_holdingBack) {
        m_holdingBack = behind;
        say(behind ? QStringLiteral("client not reading: frames held back")
                   : QStringLiteral("client reading: frames sent again"));
    }
    return behind;
}

void ProbeSimulator::say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Flushed per line, so a program reading the output through a pipe sees the port at once.
    std::fflush(stdout);
}
