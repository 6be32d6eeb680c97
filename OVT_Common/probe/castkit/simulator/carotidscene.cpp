/*
 * Draws the simulated artery and its velocity spectrum from one heart curve, pulse(), so wall
 * positions and velocities at a given time always agree. render() and spectrumPacket() depend only
 * on their arguments and the depth, gain and dynamic range steps, and speckle() is a hash rather
 * than a random source, so the same input gives the same output. readFrameNumber() undoes the
 * marking that render() puts in the top rows, and both must use the same cell layout.
 */
#include "carotidscene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// A fixed speckle value in [0, 1) for a tissue cell: the picture moves only where the artery does.
double speckle(quint32 x, quint32 y)
{
    quint32 h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffu) / 65536.0;
}

// Fraction of the pixel row [top, top + size) that lies beyond `edge`, for smooth, sub-pixel edges.
double coverageBelow(double top, double size, double edge)
{
    // A row from 1.0 to 1.1 mm with the edge at 1.025 mm gives 0.75.
    return std::clamp((top + size - edge) / size, 0.0, 1.0);
}

} // namespace

double CarotidScene::pulse(double t)
{
    // fmod keeps the sign of t, so a negative time is shifted up into the cycle.
    double p = std::fmod(t, heartPeriod) / heartPeriod;
    if (p < 0)
        p += 1.0;
    // The four pieces meet at 1, 0.3 and 0.3 and end at 0, so the walls never jump. Halfway up, at
    // p = 0.05, the value is 0.5; the second bump reaches 0.45 at p = 0.35.
    if (p < 0.1) {
        const double s = std::sin(pi / 2 * p / 0.1);
        return s * s;
    }
    if (p < 0.3)
        return 1.0 - 0.7 * (p - 0.1) / 0.2;
    if (p < 0.4)
        return 0.3 + 0.15 * std::sin(pi * (p - 0.3) / 0.1);
    return 0.3 * (1.0 - (p - 0.4) / 0.6);
}

double CarotidScene::nearWallMm(double t)
{
    return centreDepthMm - (diastolicDiameterMm + distensionMm * pulse(t)) / 2;
}

double CarotidScene::farWallMm(double t)
{
    return centreDepthMm + (diastolicDiameterMm + distensionMm * pulse(t)) / 2;
}

int CarotidScene::velocityBins(double t)
{
    // At pulse 0.5 this is 12 + 20 = 32 bins.
    return diastolicVelocityBins
           + static_cast<int>(std::lround((systolicVelocityBins - diastolicVelocityBins) * pulse(t)));
}

QImage CarotidScene::render(double t, quint32 frameNumber) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    const double mmPerRow = micronsPerPixel() / 1000.0;
    const double nearEdge = nearWallMm(t);
    const double farEdge = farWallMm(t);
    const double gain = std::pow(1.08, m_gainStep);
    const double contrast = 1.0 + 0.05 * m_dynamicStep;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y < markRows) {
            for (int x = 0; x < width; ++x) {
                // Cells are 640 / 32 = 20 pixels wide, with the highest bit on the left.
                const int bit = x * markBits / width;
                const bool on = (frameNumber >> (markBits - 1 - bit)) & 1u;
                row[x] = on ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            }
            continue;
        }
        const double top = y * mmPerRow;
        // How much of this row is lumen, near wall or far wall.
        const double lumen = coverageBelow(top, mmPerRow, nearEdge) - coverageBelow(top, mmPerRow, farEdge);
        const double nearWall = coverageBelow(top, mmPerRow, nearEdge - wallThicknessMm)
                                - coverageBelow(top, mmPerRow, nearEdge);
        const double farWall = coverageBelow(top, mmPerRow, farEdge)
                               - coverageBelow(top, mmPerRow, farEdge + wallThicknessMm);
        const double tissue = std::max(0.0, 1.0 - lumen - nearWall - farWall);
        // Speckle cells are 0.1 mm deep and two pixels wide.
        const auto depthCell = static_cast<quint32>(top * 10);
        for (int x = 0; x < width; ++x) {
            const double noise = speckle(static_cast<quint32>(x / 2), depthCell);
            const double value = tissue * (60 + 50 * noise) + lumen * (6 + 6 * noise)
                                 + (nearWall + farWall) * (190 + 40 * noise);
            // Contrast stretches around mid grey 128 before the gain multiplies; the clamp keeps
            // bright walls from wrapping.
            const int v = std::clamp(static_cast<int>(((value - 128) * contrast + 128) * gain), 0, 255);
            row[x] = qRgb(v, v, v);
        }
    }
    return image;
}

// The out buffer must hold 9 x 128 = 1152 bytes.
void CarotidScene::spectrumPacket(double t0, std::uint8_t* out) const
{
    for (int line = 0; line < spectrumLines; ++line) {
        std::uint8_t* samples = out + line * spectrumSamples;
        std::fill(samples, samples + spectrumSamples, std::uint8_t(0));
        const double t = t0 + line * linePeriod;
        const int envelope = velocityBins(t);
        const auto lineIndex = static_cast<quint32>(std::llround(t / linePeriod));
        for (int k = 0; k <= envelope; ++k) {
            const double noise = speckle(lineIndex, static_cast<quint32>(k));
            // At most 249, so it fits a byte. Bin 1 lands in sample 127, bin 52 in sample 76.
            samples[sampleOfBin(k)] = static_cast<std::uint8_t>(90 + 160 * noise);
        }
    }
}

quint32 CarotidScene::readFrameNumber(const QImage& image)
{
    if (image.width() < width || image.height() < markRows)
        return 0;
    quint32 number = 0;
    for (int bit = 0; bit < markBits; ++bit) {
        // The middle of each cell, 10, 30, 50 and so on, stays clear of edges that JPEG blurs.
        const int x = bit * width / markBits + width / markBits / 2;
        number = (number << 1) | (qGray(image.pixel(x, markRows / 2)) > 127 ? 1u : 0u);
    }
    return number;
}
