#pragma once

#include <QByteArray>
#include <QEvent>
#include <QString>

// What the Cast kit's callbacks hand the bridge: each event owns a copy of the kit's bytes, so the kit's
// buffers are free once the callback returns.
namespace event {

enum EventType
{
    ImageType = 1001,
    SpectrumType = 1002,
    FreezeType = 1003,
    ErrorType = 1004,
    ConnectResultType = 1005,
};

class Image : public QEvent
{
public:
    Image(QByteArray bytes, qint32 width, qint32 height, qint32 bitsPerPixel, qint32 size, double depthOffset,
          double micronsPerPixel, qint32 fps, int type = ImageType);

    QByteArray bytes;
    qint32 width;
    qint32 height;
    qint32 bitsPerPixel;
    qint32 size;
    double depthOffset;      // micrometres
    double micronsPerPixel;
    qint32 fps;
};

class Spectrum : public Image
{
public:
    Spectrum(QByteArray bytes, qint32 lines, qint32 samplesPerLine, qint32 bitsPerSample, bool pw);

    qint32 lines;
    qint32 samplesPerLine;
    qint32 bitsPerSample;
    bool pw;
};

class Freeze : public QEvent
{
public:
    explicit Freeze(bool frozen) : QEvent(static_cast<QEvent::Type>(FreezeType)), frozen(frozen) {}

    bool frozen;
};

class Error : public QEvent
{
public:
    explicit Error(QString message) : QEvent(static_cast<QEvent::Type>(ErrorType)), message(std::move(message)) {}

    QString message;
};

// The outcome of a connection attempt, taken to the GUI thread like everything else the kit reports.
class ConnectResult : public QEvent
{
public:
    ConnectResult(int streamPort, int imuPort)
        : QEvent(static_cast<QEvent::Type>(ConnectResultType)), streamPort(streamPort), imuPort(imuPort)
    {
    }

    int streamPort;
    int imuPort;
};

} // namespace event
