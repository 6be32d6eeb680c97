#pragma once

#include "brachialsequence.h"
#include "ovt_dopplerstrip.h"

#include <opencv2/core.hpp>

namespace ovt::test {

// Frames of an FMD examination as a scanner shows them: the brachial artery of a BrachialSequence
// in the upper part and, in a region below it, a pulsed-wave strip of a DopplerStrip, both
// with their truth.
struct ExamLayout
{
    int width = 640;
    int height = 480;
    double pixelsPerMm = 10;
    double tiltDegrees = 0;
    // Where the artery's axis crosses, in frame pixels.
    double axisX = 200.31;
    double axisY = 150.37;
    double regionWidthMm = 10;
    double regionMarginMm = 1.0;
    DiameterCurve curve;
    uint32_t seed = 1;

    cv::Rect dopplerRegion{40, 300, 560, 160};
    int baselineRow = 120;
    double dopplerCx = 150; // px/s
    double dopplerCy = 1;   // px per cm/s
    // 0: a scrolling display; otherwise a sweeping one with this many erased columns ahead.
    int sweepGap = 0;
    DopplerWaveform waveform{90, 20, 72, 0.1};
};

class ExamFrames
{
public:
    explicit ExamFrames(const ExamLayout& layout);

    const ExamLayout& layout() const { return m_layout; }
    int frameCount() const { return m_artery.frameCount(); }
    double fps() const { return m_layout.curve.fps; }
    double timeOf(int index) const { return index / fps(); }

    // Frame `index`, a matrix of its own (B, G, R, A).
    cv::Mat frame(int index);

    // The tracker's region: the region's width across the artery, reaching into both walls.
    cv::Rect diameterRegion() const;
    double diameterPx(int index) const { return m_artery.diameterPx(index); }
    const BrachialSequence& artery() const { return m_artery; }
    const DopplerStrip& strip() const { return m_strip; }

private:
    static BrachialScene sceneOf(const ExamLayout& layout);
    static DopplerStripLayout stripOf(const ExamLayout& layout);

    ExamLayout m_layout;
    BrachialSequence m_artery;
    DopplerStrip m_strip;
};

} // namespace ovt::test
