#include "probe/clariuscast.h"

#include "probe/castevents.h"
#include "probe/castkit/castkit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The bridge the kit's callbacks post to. The GUI thread replaces or clears it under the lock, and the
// callbacks post under it, so no event goes to a bridge that is being destroyed.
QMutex bridgeLock;
ClariusCast* bridge = nullptr;

void post(QEvent* e)
{
    QMutexLocker lock(&bridgeLock);
    if (bridge)
        QCoreApplication::postEvent(bridge, e, Qt::NormalEventPriority);
    else
        delete e;
}

// "Differs" as the bridge counts it: a NaN on either side is a change.
bool differs(double a, double b)
{
    return !(a == b);
}

// The kit's frame rate as the whole number the event carries; nonsense rates (NaN, beyond int) give 0.
qint32 wholeFps(double fps)
{
    if (!(fps > -2147483648.0 && fps < 2147483648.0))
        return 0;
    return static_cast<qint32>(fps);
}

const char* const portClosedText = "user function error: Port is closed";

} // namespace

ClariusCast::ClariusCast(QObject* parent)
    : QObject(parent), m_image(640, 480, QImage::Format_ARGB32),
      m_spectrumImage(m_spectrum.data(), stripWidth, stripHeight, stripWidth, QImage::Format_Grayscale8)
{
    m_image.fill(Qt::black);
    QMutexLocker lock(&bridgeLock);
    bridge = this;
}

ClariusCast::~ClariusCast()
{
    QMutexLocker lock(&bridgeLock);
    if (bridge == this)
        bridge = nullptr;
}

ClariusCast* ClariusCast::current()
{
    QMutexLocker lock(&bridgeLock);
    return bridge;
}

int ClariusCast::portNumber(const QString& port)
{
    bool ok = false;
    const int number = port.toInt(&ok, 10);
    return ok ? number : 0;
}

void ClariusCast::connectProbe(const QString& ipAddress, const QString& port)
{
    const QByteArray address = ipAddress.toUtf8();
    const int number = portNumber(port);
    // A negative port is no port; the kit takes it unsigned, so it goes as 0 rather than wrapping.
    const unsigned int kitPort = number > 0 ? static_cast<unsigned int>(number) : 0u;
    if (cusCastConnect(address.constData(), kitPort, "research", onCastConnectResult) < 0) {
        qDebug() << "Connection attempt failed";
        emit connectionStatusChanged(false);
    }
}

void ClariusCast::isProbeConnected(int streamPort, int imuPort)
{
    if (streamPort <= 0) {
        emit connectionStatusChanged(false);
        qDebug() << "Could not connect to the specified device";
        return;
    }
    emit connectionStatusChanged(true);
    qDebug() << "Connection successful, streaming port:" << streamPort << ", imu port:" << imuPort;
}

void ClariusCast::loadImage(const void* data, int width, int height, int bitsPerPixel, int size)
{
    if (load(data, width, height, bitsPerPixel, size))
        emit loadedImageAvailable(m_image);
}

void ClariusCast::newProcessedImage(const void* data, int width, int height, int bitsPerPixel, int size)
{
    loadImage(data, width, height, bitsPerPixel, size);
}

bool ClariusCast::load(const void* data, int width, int height, int bitsPerPixel, int size)
{
    if (width != m_image.width() || height != m_image.height() || !data || size <= 0)
        return false;
    QMutexLocker lock(&m_imageLock);
    const qint64 rawSize = qint64(width) * height * (bitsPerPixel / 8);
    if (rawSize == size) {
        // A picture the probe still shows would be copied before being overwritten: one that every
        // byte replaces is made anew instead.
        if (!m_image.isDetached() && size >= m_image.sizeInBytes())
            m_image = QImage(m_image.size(), QImage::Format_ARGB32);
        // Raw pixels as they stand; never more than the picture holds.
        std::memcpy(m_image.bits(), data, static_cast<size_t>(qMin<qint64>(size, m_image.sizeInBytes())));
        return true;
    }
    QImage decoded;
    if (!decoded.loadFromData(static_cast<const uchar*>(data), size, "JPG") || decoded.size() != m_image.size()) {
        // Showing the previous picture again as a new frame would be a lie: the frame is dropped.
        qDebug() << "Could not decode the probe image of" << size << "bytes";
        return false;
    }
    m_image = decoded.convertToFormat(QImage::Format_ARGB32);
    return true;
}

void ClariusCast::takeImageValues(int height, double depthOffset, double micronsPerPixel, int fps)
{
    if (fps >= 0 && static_cast<uint>(fps) != m_fps) {
        m_fps = static_cast<uint>(fps);
        emit fpsChanged(m_fps);
    }
    const double calibration = 1000.0 / micronsPerPixel;
    if (differs(calibration, m_calibration)) {
        m_calibration = calibration;
        emit calibrationChanged(calibration);
    }
    // The offset counts once when positive and twice when zero or negative, as the kit's images need.
    const double depth = (depthOffset + std::min(depthOffset, 0.0) + height * micronsPerPixel) / 1000.0;
    if (differs(depth, m_depth)) {
        m_depth = depth;
        emit depthChanged(depth);
    }
}

void ClariusCast::takeSpectrum(const QByteArray& bytes, int lines, int samples, int bitsPerSample, bool pw)
{
    if (lines != linesPerPacket || samples != samplesPerLine || bitsPerSample != 8
        || bytes.size() < linesPerPacket * samplesPerLine) {
        qDebug() << "Unexpected packet dimensions or bit depth";
        return;
    }
    const auto* packet = reinterpret_cast<const uchar*>(bytes.constData());
    const int firstColumn = linesPerPacket * m_slot;
    for (int i = 0; i < linesPerPacket; ++i)
        for (int j = 0; j < samplesPerLine; ++j)
            m_spectrum[static_cast<size_t>(firstColumn + i + stripWidth * j)] = packet[samplesPerLine * i + j];
    m_slot = (m_slot + 1) % ringSlots;
    emit spectrumImageAvailable(m_spectrumImage, pw);
}

void ClariusCast::setFreeze(bool frozen)
{
    emit frozenStateChanged(frozen);
}

void ClariusCast::setError(const QString& message)
{
    if (message.contains(QLatin1String(portClosedText)))
        emit connectionLost();
    qDebug() << "Error:" << message;
}

bool ClariusCast::event(QEvent* e)
{
    switch (static_cast<int>(e->type())) {
    case event::ImageType: {
        const auto* image = static_cast<event::Image*>(e);
        loadImage(image->bytes.constData(), image->width, image->height, image->bitsPerPixel, image->size);
        takeImageValues(image->height, image->depthOffset, image->micronsPerPixel, image->fps);
        return true;
    }
    case event::SpectrumType: {
        const auto* spectrum = static_cast<event::Spectrum*>(e);
        takeSpectrum(spectrum->bytes, spectrum->lines, spectrum->samplesPerLine, spectrum->bitsPerSample,
                     spectrum->pw);
        return true;
    }
    case event::FreezeType:
        setFreeze(static_cast<event::Freeze*>(e)->frozen);
        return true;
    case event::ErrorType:
        setError(static_cast<event::Error*>(e)->message);
        return true;
    case event::ConnectResultType: {
        const auto* result = static_cast<event::ConnectResult*>(e);
        isProbeConnected(result->streamPort, result->imuPort);
        return true;
    }
    default:
        return QObject::event(e);
    }
}

extern "C" {

void onCastProcessedImage(const void* img, const CusProcessedImageInfo* nfo, int, const void*)
{
    if (!nfo || nfo->imageSize < 0 || (nfo->imageSize > 0 && !img))
        return;
    QByteArray bytes(static_cast<const char*>(img), nfo->imageSize);
    post(new event::Image(std::move(bytes), nfo->width, nfo->height, nfo->bitsPerPixel, nfo->imageSize,
                          nfo->originY, nfo->micronsPerPixel, wholeFps(nfo->fps)));
}

void onCastSpectralImage(const void* img, const CusSpectralImageInfo* nfo)
{
    if (!nfo || nfo->lines < 0 || nfo->samples < 0 || nfo->bitsPerSample < 0)
        return;
    // In 64 bits: a packet's three dimensions can overflow an int.
    const qint64 size = qint64(nfo->lines) * nfo->samples * (nfo->bitsPerSample / 8);
    if (size > std::numeric_limits<int>::max() || (size > 0 && !img))
        return;
    QByteArray bytes(static_cast<const char*>(img), static_cast<qsizetype>(size));
    post(new event::Spectrum(std::move(bytes), nfo->lines, nfo->samples, nfo->bitsPerSample, nfo->pw != 0));
}

void onCastFreeze(int frozen)
{
    post(new event::Freeze(frozen != 0));
}

void onCastError(const char* msg)
{
    post(new event::Error(msg ? QString::fromUtf8(msg) : QString()));
}

void onCastConnectResult(int streamPort, int imuPort, int swMatch)
{
    qDebug() << (swMatch == 0 ? "Matches" : "Mismatch");
    post(new event::ConnectResult(streamPort, imuPort));
}

} // extern "C"
