#pragma once

#include "plugin/imagebgra.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <cstdint>
#include <vector>

namespace ovt::test {

// A flow-mediated dilation diameter curve, in mm per frame: a flat baseline, the cuff phase (the
// diameter eases by cuffChange of the baseline over its first second and stays), then a smooth
// dilation by `dilation` of the baseline over dilationFrames (a half cosine from the cuff value).
struct DiameterCurve
{
    double baselineMm = 4.0;
    int baselineFrames = 100;
    int cuffFrames = 100;
    double cuffChange = -0.01;
    int dilationFrames = 1500;
    double dilation = 0.07;
    double fps = 25;

    int frameCount() const { return baselineFrames + cuffFrames + dilationFrames; }
    double diameterMm(int frame) const;
    double largestMm() const;
};

// How a synthetic B-mode brachial artery looks: a dark lumen between two bright walls, grey tissue
// beyond them, every interface a Gaussian-blurred step (edgeSigmaPx) at a sub-pixel position; the
// axis runs through (axisX, axisY) tilted by tiltDegrees (positive: deeper to the right); mild
// Gaussian noise from a fixed seed. The walls are thicker than the tracker's centroid reach
// (1.1 mm), so each lumen interface is the only edge its squares see.
struct BrachialScene
{
    double pixelsPerMm = 10;
    int width = 0;
    int height = 0;
    double axisX = 0;
    double axisY = 0;
    double tiltDegrees = 0;
    double wallThicknessMm = 1.6;
    double edgeSigmaPx = 0.8;
    int lumenLevel = 12;
    int wallLevel = 200;
    int tissueLevel = 90;
    double noiseSigma = 2;
    uint32_t seed = 1;
};

// Renders the frames of a scene whose lumen diameter follows a curve, with the truth of every frame:
// the distance between the two lumen interfaces (their half-contrast lines), perpendicular to them.
// Both walls move by half the change each.
class BrachialSequence
{
public:
    BrachialSequence(const BrachialScene& scene, const DiameterCurve& curve);

    // A scene for the curve at this calibration: the artery in the middle of a frame that holds a
    // region regionWidthMm wide around it, the walls and margins for the tracker's largest mask.
    static BrachialScene centredScene(double pixelsPerMm, const DiameterCurve& curve, double tiltDegrees,
                                      double regionWidthMm, uint32_t seed);

    const BrachialScene& scene() const { return m_scene; }
    const DiameterCurve& curve() const { return m_curve; }
    int frameCount() const { return m_curve.frameCount(); }

    double diameterPx(int frame) const;
    // Row of the near / far lumen interface at column x.
    double nearWallRow(int frame, double x) const;
    double farWallRow(int frame, double x) const;
    // A region `widthMm` wide centred on the axis, reaching `marginMm` into both walls beyond their
    // lumen interfaces at the largest diameter of the curve, at every column of the region.
    cv::Rect region(double widthMm, double marginMm) const;

    // Draws frame `index` into the sequence's frame buffer (kept between calls) and returns its view.
    ImageBGRA render(int index);
    const cv::Mat& frame() const { return m_frame; }

private:
    // The blurred unit step at offsetPx from its edge.
    double step(double offsetPx) const;
    double wallRow(int frame, double x, double side) const;
    // Row at column x of the line parallel to the axis, offsetPx off it perpendicularly.
    double rowAtOffset(double x, double offsetPx) const;

    BrachialScene m_scene;
    DiameterCurve m_curve;
    double m_sin = 0;
    double m_cos = 1;
    // The blurred unit step, tabulated finely around its edge.
    std::vector<float> m_step;
    double m_stepReach = 0;
    std::vector<float> m_noise;
    std::vector<float> m_levels;
    cv::Mat m_frame;
};

} // namespace ovt::test
