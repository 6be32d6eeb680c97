#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace ovt::test {

// A blood-velocity waveform with known truth, periodic at `bpm`: a monotonic upstroke from EDV to PSV
// over `upstroke` seconds, a flat systolic top of 0.04 s (so that every cycle peaks at exactly PSV
// whatever the sampling), a systolic decline and a linear diastolic run-off back to EDV.
struct DopplerWaveform
{
    double psv = 100;      // cm/s
    double edv = 20;       // cm/s
    double bpm = 72;
    double upstroke = 0.1; // s

    double period() const { return 60.0 / bpm; }
    // Velocity in cm/s at a time in seconds (any sign: the waveform repeats).
    double velocity(double seconds) const;
};

// Where a synthetic spectral strip sits and how it is scaled.
struct DopplerStripLayout
{
    int frameWidth = 1280;
    int frameHeight = 720;
    cv::Rect region{100, 100, 800, 300};
    int baselineRow = 250;       // row offset of the baseline inside the region
    uint8_t baselineLevel = 200; // grey level of the baseline, one value over the region's width
    double cx = 150;             // pixels per second
    double cy = 1;               // pixels per cm/s
    bool negative = false;       // flow away from the probe: the spectrum lies below the baseline
    uint8_t noiseGreen = 0;      // green level of the background (red stays 0), for the noise level
    uint32_t seed = 1;           // texture of the spectrum
};

// Draws pulsed-wave spectral strips of a known waveform into B, G, R, A frames: black background,
// the baseline row, and a textured grey spectrum (levels 60 to 250) from the baseline out to the
// envelope. Strip column a (any integer) shows the time a / cx; its envelope lies round(v * cy) pixels
// from the baseline.
class DopplerStrip
{
public:
    DopplerStrip(const DopplerStripLayout& layout, const DopplerWaveform& waveform);

    const DopplerStripLayout& layout() const { return m_layout; }
    const DopplerWaveform& waveform() const { return m_waveform; }

    double velocity(long long column) const;
    // Envelope height of a strip column in pixels (kept inside the region).
    int height(long long column) const;

    // A scrolling display: strip column `newest` is the region's last column, older ones to its left.
    cv::Mat scrolling(long long newest);
    // A sweeping display: strip column `newest` was written last, at region column newest mod width;
    // the `gap` region columns after it (wrapping round to the start) are erased to black, the baseline
    // staying; the others right of it still show the previous pass.
    cv::Mat sweeping(long long newest, int gap);

    // Strip column shown by each region column of the last frame made; -1 where erased.
    const std::vector<long long>& shownColumns() const { return m_shown; }

private:
    cv::Mat blankFrame() const;
    void drawColumn(cv::Mat& frame, int regionColumn, long long stripColumn) const;

    DopplerStripLayout m_layout;
    DopplerWaveform m_waveform;
    std::vector<long long> m_shown;
};

} // namespace ovt::test
