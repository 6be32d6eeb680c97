#pragma once

#include "ovt_common_global.h"

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

class QIODevice;

// One input mode of a capture device: what the player opens and asks the device for, and how many
// of its frames it lets through (one in fpsDecimator).
class OVT_COMMON_EXPORT GrabberDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString friendlyName READ friendlyName CONSTANT)
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString source READ getSource CONSTANT)
    Q_PROPERTY(double frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(int fpsDecimator READ fpsDecimator WRITE setfpsDecimator NOTIFY fpsDecimatorChanged)
    Q_PROPERTY(QSize frameSize READ frameSize WRITE setFrameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(QString pixelFormat READ pixelFormat WRITE setPixelFormat NOTIFY pixelFormatChanged)

public:
    explicit GrabberDevice(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString friendlyName() const { return m_friendlyName; }
    void setFriendlyName(const QString& name) { m_friendlyName = name; }
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    // The URL the player opens (grabberSourceUrl); virtual so that a test can put another input there.
    virtual QString getSource() const;

    double frameRate() const { return m_frameRate; }
    void setFrameRate(double rate);
    int fpsDecimator() const { return m_fpsDecimator; }
    void setfpsDecimator(int decimator);
    QSize frameSize() const { return m_frameSize; }
    void setFrameSize(const QSize& size);
    QString pixelFormat() const { return m_pixelFormat; }
    void setPixelFormat(const QString& format);

    Q_INVOKABLE bool keepAspectRatio() const { return m_keepAspectRatio; }
    Q_INVOKABLE bool alreadyResized() const { return m_forcedFrameSize.width() != -1; }
    Q_INVOKABLE QSize forcedFrameSize() const { return m_forcedFrameSize; }
    Q_INVOKABLE void setForcedFrameSize(QSize size) { m_forcedFrameSize = size; }

    // Puts the frame size, rate and pixel format the device is asked for into the options of its URL
    // ("video_size", "framerate", "pixel_format"), leaving out what is not set.
    void setOptionsForDevice(QHash<QString, QVariant>& options) const;

    // The player opens the device itself: these do nothing.
    void play() {}
    void stop() {}
    void pause() {}
    bool open() { return true; }
    bool close() { return true; }
    QIODevice* getIODevice() { return nullptr; }

signals:
    void frameRateChanged();
    void fpsDecimatorChanged();
    void frameSizeChanged();
    void pixelFormatChanged();

private:
    QSize m_forcedFrameSize{-1, -1};
    bool m_keepAspectRatio = true;
    QSize m_frameSize{-1, -1};
    double m_frameRate = -1.0;
    int m_fpsDecimator = 1;
    QString m_pixelFormat;
    QString m_id;
    QString m_name;
    QString m_friendlyName;
};
