#pragma once

#include "ovt_common_global.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <array>

struct CusProcessedImageInfo;
struct CusSpectralImageInfo;

// The bridge between the Cast kit and the GUI thread. The kit's callbacks (below) copy what they get into
// an event posted to the current bridge; on the GUI thread the bridge loads images into its 640 x 480
// picture, writes spectrum packets into its 512 x 128 ring strip, and turns the rest into signals. It also
// starts connections and derives the calibration and the depth from each image.
class OVT_COMMON_EXPORT ClariusCast : public QObject
{
    Q_OBJECT

public:
    static constexpr int stripWidth = 512;
    static constexpr int stripHeight = 128;
    static constexpr int linesPerPacket = 9;
    static constexpr int samplesPerLine = 128;
    static constexpr int ringSlots = 56; // 56 x 9 = 504 columns; the last 8 stay 0

    // Becomes the current bridge of the callbacks (an earlier one is no longer reached).
    explicit ClariusCast(QObject* parent = nullptr);
    // Stops being the current bridge before anything else goes.
    ~ClariusCast() override;

    // The bridge the callbacks post to, or null.
    static ClariusCast* current();

    // The port text read in base 10; 0 when it is not a number or does not fit in 32 bits.
    static int portNumber(const QString& port);

    void connectProbe(const QString& ipAddress, const QString& port);
    void isProbeConnected(int streamPort, int imuPort);
    void loadImage(const void* data, int width, int height, int bitsPerPixel, int size);
    void newProcessedImage(const void* data, int width, int height, int bitsPerPixel, int size);
    void setFreeze(bool frozen);
    void setError(const QString& message);

    bool event(QEvent* e) override;

    // For tests and the probe: the last values taken from the images.
    uint fps() const { return m_fps; }
    double depth() const { return m_depth; }
    double calibration() const { return m_calibration; }
    int ringSlot() const { return m_slot; }

signals:
    void loadedImageAvailable(QImage image);
    void spectrumImageAvailable(QImage image, bool pw);
    void frozenStateChanged(bool frozen);
    void connectionStatusChanged(bool connected);
    void connectionLost();
    void fpsChanged(uint fps);
    void depthChanged(double depth);
    void calibrationChanged(double calibration);

private:
    // Returns whether the image was loaded into the bridge picture.
    bool load(const void* data, int width, int height, int bitsPerPixel, int size);
    void takeImageValues(int height, double depthOffset, double micronsPerPixel, int fps);
    void takeSpectrum(const QByteArray& bytes, int lines, int samples, int bitsPerSample, bool pw);

    uint m_fps = 0;
    double m_depth = 0;
    double m_calibration = 0;
    QImage m_image;
    QImage m_spectrumImage;
    QMutex m_imageLock;
    std::array<uchar, stripWidth * stripHeight> m_spectrum{};
    int m_slot = 0;
};

// The kit's callbacks: they reach the current bridge through one process-wide pointer, under its lock.
extern "C" {
OVT_COMMON_EXPORT void onCastProcessedImage(const void* img, const CusProcessedImageInfo* nfo, int npos,
                                            const void* pos);
OVT_COMMON_EXPORT void onCastSpectralImage(const void* img, const CusSpectralImageInfo* nfo);
OVT_COMMON_EXPORT void onCastFreeze(int frozen);
OVT_COMMON_EXPORT void onCastError(const char* msg);
OVT_COMMON_EXPORT void onCastConnectResult(int streamPort, int imuPort, int swMatch);
}
