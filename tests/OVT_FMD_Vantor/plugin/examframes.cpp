/*
 * Composes examination frames from two generators: the artery is rendered first, then the Doppler
 * strip is copied over its region. The two static helpers translate the one layout into the
 * settings each generator takes, so both share frame size and seed.
 */
#include "examframes.h"

#include <cmath>

namespace ovt::test {

ExamFrames::ExamFrames(const ExamLayout& layout)
    : m_layout(layout), m_artery(sceneOf(layout), layout.curve), m_strip(stripOf(layout), layout.waveform)
{
}

BrachialScene ExamFrames::sceneOf(const ExamLayout& layout)
{
    BrachialScene scene = BrachialSequence::centredScene(layout.pixelsPerMm, layout.curve, layout.tiltDegrees,
                                                         layout.regionWidthMm, layout.seed);
    scene.width = layout.width;
    scene.height = layout.height;
    scene.axisX = layout.axisX;
    scene.axisY = layout.axisY;
    return scene;
}

DopplerStripLayout ExamFrames::stripOf(const ExamLayout& layout)
{
    DopplerStripLayout strip;
    strip.frameWidth = layout.width;
    strip.frameHeight = layout.height;
    strip.region = layout.dopplerRegion;
    strip.baselineRow = layout.baselineRow;
    strip.cx = layout.dopplerCx;
    strip.cy = layout.dopplerCy;
    strip.seed = layout.seed;
    return strip;
}

cv::Mat ExamFrames::frame(int index)
{
    m_artery.render(index);
    cv::Mat frame = m_artery.frame().clone();
    // The strip moves on by cx / fps columns a frame, from well into the recording.
    const auto newest = static_cast<long long>(std::llround(4000 + index * m_layout.dopplerCx / fps()));
    const cv::Mat strip = m_layout.sweepGap > 0 ? m_strip.sweeping(newest, m_layout.sweepGap) : m_strip.scrolling(newest);
    // Clipped to the picture, since OpenCV refuses a submatrix that reaches outside.
    const cv::Rect region = m_layout.dopplerRegion & cv::Rect(0, 0, frame.cols, frame.rows);
    strip(region).copyTo(frame(region));
    return frame;
}

cv::Rect ExamFrames::diameterRegion() const
{
    return m_artery.region(m_layout.regionWidthMm, m_layout.regionMarginMm);
}

} // namespace ovt::test
