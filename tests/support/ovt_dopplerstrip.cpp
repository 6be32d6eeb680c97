/*
 * Computes spectral frames from a formula, so the expected envelope of a drawn column can be asked
 * for without reading pixels. Both display modes start from a blank frame, map region columns to
 * strip columns and draw each from its strip column number alone. That mapping is kept in m_shown,
 * which the next frame made overwrites.
 */
#include "ovt_dopplerstrip.h"

#include <algorithm>
#include <cmath>

namespace ovt::test {

namespace {

constexpr double flatTop = 0.04;
constexpr double systolicDecline = 0.15;
constexpr double pi = 3.14159265358979323846;

// A texture level in 60..250 per strip column and row, so that a scrolled column keeps its look.
uint8_t textureLevel(long long column, int row, uint32_t seed)
{
    // Stateless mixing: the same column, row and seed give the same grey in every frame. The
    // remainder runs from 0 to 190, hence levels 60 to 250.
    uint64_t h = uint64_t(column) * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(row)) << 32) ^ seed;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return uint8_t(60 + h % 191);
}

} // namespace

double DopplerWaveform::velocity(double seconds) const
{
    const double t = period();
    // fmod keeps the sign of its argument, so a negative time is shifted up by one period into the
    // cycle.
    double tau = std::fmod(seconds, t);
    if (tau < 0)
        tau += t;
    const double diastolic = edv + 0.45 * (psv - edv);
    if (tau < upstroke)
        return edv + (psv - edv) * std::sin(0.5 * pi * tau / upstroke);
    tau -= upstroke;
    if (tau < flatTop)
        return psv;
    tau -= flatTop;
    if (tau < systolicDecline)
        return psv - (psv - diastolic) * 0.5 * (1 - std::cos(pi * tau / systolicDecline));
    tau -= systolicDecline;
    // What the other phases leave of the period: at 72 bpm with a 0.1 s upstroke, 0.833 - 0.29 =
    // 0.543 s. The period must be longer than those phases for the curve to come back to EDV.
    const double runOff = t - upstroke - flatTop - systolicDecline;
    return diastolic - (diastolic - edv) * tau / runOff;
}

DopplerStrip::DopplerStrip(const DopplerStripLayout& layout, const DopplerWaveform& waveform)
    : m_layout(layout), m_waveform(waveform)
{
}

double DopplerStrip::velocity(long long column) const
{
    return m_waveform.velocity(double(column) / m_layout.cx);
}

int DopplerStrip::height(long long column) const
{
    // Rows between the baseline and the region's edge on the spectrum's side. With the default
    // layout that is 250 above, but 300 - 1 - 250 = 49 below, where a peak of 100 pixels is cut to
    // 49.
    const int room = m_layout.negative ? m_layout.region.height - 1 - m_layout.baselineRow : m_layout.baselineRow;
    return std::clamp(int(std::lround(velocity(column) * m_layout.cy)), 0, room);
}

cv::Mat DopplerStrip::blankFrame() const
{
    const DopplerStripLayout& l = m_layout;
    cv::Mat frame(l.frameHeight, l.frameWidth, CV_8UC4, cv::Scalar(0, l.noiseGreen, 0, 255));
    const cv::Rect baseline(l.region.x, l.region.y + l.baselineRow, l.region.width, 1);
    frame(baseline).setTo(cv::Scalar(l.baselineLevel, l.baselineLevel, l.baselineLevel, 255));
    return frame;
}

void DopplerStrip::drawColumn(cv::Mat& frame, int regionColumn, long long stripColumn) const
{
    const DopplerStripLayout& l = m_layout;
    const int x = l.region.x + regionColumn;
    const int extent = height(stripColumn);
    // Starting at 1 leaves the baseline row itself untouched.
    for (int d = 1; d <= extent; ++d) {
        const int row = l.baselineRow + (l.negative ? d : -d);
        const uint8_t v = textureLevel(stripColumn, d, l.seed);
        frame.at<cv::Vec4b>(l.region.y + row, x) = cv::Vec4b(v, v, v, 255);
    }
}

cv::Mat DopplerStrip::scrolling(long long newest)
{
    cv::Mat frame = blankFrame();
    const int w = m_layout.region.width;
    m_shown.assign(size_t(w), -1);
    for (int i = 0; i < w; ++i) {
        const long long column = newest - (w - 1) + i;
        m_shown[size_t(i)] = column;
        drawColumn(frame, i, column);
    }
    return frame;
}

cv::Mat DopplerStrip::sweeping(long long newest, int gap)
{
    cv::Mat frame = blankFrame();
    const long long w = m_layout.region.width;
    const long long written = ((newest % w) + w) % w;
    const long long passStart = newest - written;
    m_shown.assign(size_t(w), -1);
    for (long long i = 0; i < w; ++i) {
        // The erase gap wraps round to the region's start, as the sweep itself does.
        const long long ahead = ((i - written) % w + w) % w;
        // The column just written has distance 0 and stays. With width 800, written 795 and gap
        // 10, columns 796 to 799 and 0 to 5 are erased.
        if (ahead >= 1 && ahead <= gap) {
            m_shown[size_t(i)] = -1;
            continue;
        }
        // For newest 1000 and width 800, written is 200 and the pass starts at 800: region column
        // 100 shows 900, while column 300 still shows 300 from the pass before.
        const long long column = i <= written ? passStart + i : passStart - w + i;
        m_shown[size_t(i)] = column;
        drawColumn(frame, int(i), column);
    }
    return frame;
}

} // namespace ovt::test
