#pragma once

#include <QImage>
#include <QtGlobal>

#include <cstdint>

// What the probe simulator shows, with its truth known: a common carotid artery seen lengthwise, its
// lumen centred at 20 mm depth and widening with every heart beat (one per second), and the pulsed-wave
// spectrum of its centre line following one known velocity waveform. Every image carries its frame
// number in a row of black and white cells at the top, which a receiver reads back to count frames.
class CarotidScene
{
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr double heartPeriod = 1.0; // s
    static constexpr double centreDepthMm = 20.0;
    static constexpr double diastolicDiameterMm = 6.0;
    static constexpr double distensionMm = 0.6;
    static constexpr double wallThicknessMm = 0.8;  // intima and media, brighter than the tissue
    static constexpr int markRows = 8;               // the frame number cells
    static constexpr int markBits = 32;

    static constexpr int spectrumLines = 9;
    static constexpr int spectrumSamples = 128;
    static constexpr double linePeriod = 1.0 / 450.0; // s per spectrum line
    static constexpr int diastolicVelocityBins = 12;
    static constexpr int systolicVelocityBins = 52;

    // The shape of one heart cycle at time t (s): 0 at end-diastole, 1 at the systolic peak.
    static double pulse(double t);
    // Depth (mm) of the near wall's lumen edge and of the far wall's.
    static double nearWallMm(double t);
    static double farWallMm(double t);
    // Velocity of the spectrum's envelope in spectrum bins (flow towards the probe).
    static int velocityBins(double t);
    // The sample of a line that holds velocity bin k (0 <= k < 64): flow towards the probe is stored
    // as a transform does, bin 0 first and the positive bins from the end backwards.
    static int sampleOfBin(int k) { return k == 0 ? 0 : spectrumSamples - k; }

    // Imaging depth of the whole picture, in whole centimetres (1 to 11).
    void setDepthCm(int cm) { m_depthCm = cm; }
    int depthCm() const { return m_depthCm; }
    double micronsPerPixel() const { return m_depthCm * 10000.0 / height; }
    // Gain and dynamic range steps (0 neutral); each gain step brightens by 8 %.
    void setGainStep(int step) { m_gainStep = step; }
    int gainStep() const { return m_gainStep; }
    void setDynamicStep(int step) { m_dynamicStep = step; }
    int dynamicStep() const { return m_dynamicStep; }

    // The picture at time t, 32-bit (B, G, R, A in memory).
    QImage render(double t, quint32 frameNumber) const;
    // One packet of spectrumLines lines starting at time t0, line after line.
    void spectrumPacket(double t0, std::uint8_t* out) const;

    // The frame number written into an image by render(); survives JPEG.
    static quint32 readFrameNumber(const QImage& image);

private:
    int m_depthCm = 4;
    int m_gainStep = 0;
    int m_dynamicStep = 0;
};
