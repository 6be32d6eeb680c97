/*
 * Draws an artery of known diameter frame by frame and tells from the same geometry where its
 * walls lie. The constructor does the work shared by all frames: the tilt's sine and cosine, a
 * table of the blurred edge, a pool of noise and the frame buffer. For each frame, render() turns
 * the curve's diameter into a table of grey level by distance from the axis and looks every pixel
 * up in it. The row functions use the same axis, tilt and curve, so picture and truth agree. Each
 * render() overwrites the buffer behind the view returned before.
 */
#include "brachialsequence.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ovt::test {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int profileSteps = 64; // table entries per pixel
// Must stay a power of two, because render() wraps its index with a bit mask.
constexpr size_t noisePool = size_t(1) << 18;

// Half a cosine from 0 to 1, flat at both ends. Values outside 0..1 are clamped, so callers may
// run past the end of a phase.
double smoothStep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(pi * t);
}

// Gives 0.5 at 0, which puts an interface exactly where its blurred edge has half its contrast.
double normalCdf(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

} // namespace

// With the defaults this is 4.0 mm up to frame 99, 3.96 from frame 125, 4.12 at frame 950, halfway
// through the dilation, and 4.28 from frame 1700 on. The cuff phase should last at least a second,
// since the dilation starts from the full cuff value.
double DiameterCurve::diameterMm(int frame) const
{
    const double cuffMm = baselineMm * (1 + cuffChange);
    if (frame < baselineFrames)
        return baselineMm;
    if (frame < baselineFrames + cuffFrames)
        return baselineMm + (cuffMm - baselineMm) * smoothStep((frame - baselineFrames) / fps);
    // Without dilation frames the end value holds at once, which also avoids a division by zero.
    const double rise = dilationFrames > 0 ? double(frame - baselineFrames - cuffFrames) / dilationFrames : 1;
    return cuffMm + (baselineMm * (1 + dilation) - cuffMm) * smoothStep(rise);
}

// Compares only the baseline and the final value, so it relies on the cuff diameter not exceeding
// both.
double DiameterCurve::largestMm() const
{
    return std::max(baselineMm, baselineMm * (1 + dilation));
}

BrachialSequence::BrachialSequence(const BrachialScene& scene, const DiameterCurve& curve)
    : m_scene(scene)
    , m_curve(curve)
{
    const double tilt = scene.tiltDegrees * pi / 180;
    m_sin = std::sin(tilt);
    m_cos = std::cos(tilt);

    // The floor keeps a scene with unblurred edges from dividing by zero below.
    const double sigma = std::max(scene.edgeSigmaPx, 1e-3);
    // Eight sigmas out, the step is 0 or 1 to within float precision. The default 0.8 px gives a
    // reach of 6.4 px and 821 entries.
    m_stepReach = 8 * sigma;
    const int entries = int(std::ceil(2 * m_stepReach * profileSteps)) + 1;
    m_step.resize(size_t(entries));
    for (int i = 0; i < entries; ++i)
        m_step[size_t(i)] = float(normalCdf((double(i) / profileSteps - m_stepReach) / sigma));

    std::mt19937 random(scene.seed);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    m_noise.resize(noisePool);
    // Unit noise, drawn once and reused for each frame. render() scales it by the scene's sigma.
    for (float& n : m_noise)
        n = normal(random);

    m_frame.create(scene.height, scene.width, CV_8UC4);
}

BrachialScene BrachialSequence::centredScene(double pixelsPerMm, const DiameterCurve& curve, double tiltDegrees,
                                             double regionWidthMm, uint32_t seed)
{
    BrachialScene scene;
    scene.pixelsPerMm = pixelsPerMm;
    scene.tiltDegrees = tiltDegrees;
    scene.seed = seed;
    const double regionWidth = regionWidthMm * pixelsPerMm;
    // How far the tilted axis climbs or falls across the region, which the frame needs as extra
    // height.
    const double rise = regionWidth * std::tan(std::abs(tiltDegrees) * pi / 180);
    // Both walls, and room for the largest centroid square (1.1 mm, at least 11 px) beyond them.
    const double margin = std::max(1.2 * pixelsPerMm, 12.0) + 8;
    // At 10 px/mm, no tilt, a 10 mm region and the default curve, the margin is 20 px, the walls
    // take 74.8 px and the frame becomes 140 x 115.
    const double wallsHeight = (curve.largestMm() + 2 * scene.wallThicknessMm) * pixelsPerMm + rise;
    scene.width = int(std::ceil(regionWidth + 2 * margin));
    scene.height = int(std::ceil(wallsHeight + 2 * margin));
    // Off the pixel grid on purpose: the walls' centres fall between rows.
    scene.axisX = scene.width / 2.0 + 0.31;
    scene.axisY = scene.height / 2.0 + 0.37;
    return scene;
}

double BrachialSequence::diameterPx(int frame) const
{
    return m_curve.diameterMm(frame) * m_scene.pixelsPerMm;
}

// Solves offset = (row - axisY) * cos - (x - axisX) * sin for the row, the same distance render()
// measures. The tilt must stay below 90 degrees, or the cosine reaches zero.
double BrachialSequence::rowAtOffset(double x, double offsetPx) const
{
    return m_scene.axisY + (offsetPx + (x - m_scene.axisX) * m_sin) / m_cos;
}

double BrachialSequence::wallRow(int frame, double x, double side) const
{
    // The lumen interface lies side * D / 2 off the axis, perpendicularly.
    return rowAtOffset(x, side * diameterPx(frame) / 2);
}

double BrachialSequence::nearWallRow(int frame, double x) const
{
    return wallRow(frame, x, -1);
}

double BrachialSequence::farWallRow(int frame, double x) const
{
    return wallRow(frame, x, 1);
}

cv::Rect BrachialSequence::region(double widthMm, double marginMm) const
{
    const double width = widthMm * m_scene.pixelsPerMm;
    const double left = m_scene.axisX - width / 2;
    const double right = left + width;
    const double halfLargest = m_curve.largestMm() * m_scene.pixelsPerMm / 2;
    // Dividing by the cosine turns a perpendicular margin into the vertical one that rows need.
    const double margin = marginMm * m_scene.pixelsPerMm / m_cos;
    // The walls are straight, so their highest and lowest rows lie at the region's ends. Which end
    // depends on the sign of the tilt, hence both are compared.
    const double top = std::min(rowAtOffset(left, -halfLargest), rowAtOffset(right, -halfLargest)) - margin;
    const double bottom = std::max(rowAtOffset(left, halfLargest), rowAtOffset(right, halfLargest)) + margin;
    return cv::Rect(int(std::floor(left)), int(std::floor(top)), int(std::round(width)),
                    int(std::ceil(bottom - top)));
}

double BrachialSequence::step(double offsetPx) const
{
    const double position = (offsetPx + m_stepReach) * profileSteps;
    if (position <= 0)
        return 0;
    // Also keeps i + 1 inside the table for the interpolation below.
    if (position >= double(m_step.size() - 1))
        return 1;
    const size_t i = size_t(position);
    const double t = position - double(i);
    return m_step[i] + (m_step[i + 1] - m_step[i]) * t;
}

ImageBGRA BrachialSequence::render(int index)
{
    // The grey level by distance from the axis, tabulated for this frame's diameter.
    const double halfDiameter = diameterPx(index) / 2;
    const double wallThickness = m_scene.wallThicknessMm * m_scene.pixelsPerMm;
    const double wallStep = m_scene.wallLevel - m_scene.lumenLevel;
    const double tissueStep = m_scene.tissueLevel - m_scene.wallLevel;
    // No pixel lies farther from the axis than the farthest corner from the axis point. The spare
    // entries keep the lookup of i + 1 in range.
    const double farthest = std::hypot(std::max(m_scene.axisX, m_frame.cols - m_scene.axisX),
                                       std::max(m_scene.axisY, m_frame.rows - m_scene.axisY)) + 2;
    m_levels.resize(size_t(std::ceil(farthest * profileSteps)) + 2);
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const double beyondLumen = double(i) / profileSteps - halfDiameter;
        // With a 40 px diameter and the default scene, the level is about 106 at 20 px, midway
        // from lumen to wall, and about 145 at 36 px, midway from wall to tissue.
        m_levels[i] = float(m_scene.lumenLevel + wallStep * step(beyondLumen)
                            + tissueStep * step(beyondLumen - wallThickness));
    }

    // Seeded from scene and index alone, so a frame looks the same in whatever order frames are
    // rendered.
    std::mt19937 random(m_scene.seed * 7919u + uint32_t(index));
    size_t noiseAt = random() % noisePool;
    const float noiseSigma = float(m_scene.noiseSigma);
    for (int r = 0; r < m_frame.rows; ++r) {
        uint8_t* pixel = m_frame.ptr<uint8_t>(r);
        // Perpendicular offset from the axis, stepping along the row.
        double across = m_scene.axisX * m_sin + (r - m_scene.axisY) * m_cos;
        for (int c = 0; c < m_frame.cols; ++c, pixel += 4, across -= m_sin) {
            // Both sides of the axis share one table, as the artery is symmetric.
            const double position = std::abs(across) * profileSteps;
            const size_t i = size_t(position);
            const float t = float(position - double(i));
            const float level = m_levels[i] + (m_levels[i + 1] - m_levels[i]) * t;
            // The added half makes the truncating cast round to nearest. Clamping comes before the
            // cast, as noise can push a level outside 0..255.
            const float grey = level + noiseSigma * m_noise[noiseAt] + 0.5f;
            noiseAt = (noiseAt + 1) & (noisePool - 1);
            pixel[0] = pixel[1] = pixel[2] = uint8_t(std::clamp(grey, 0.0f, 255.0f));
            pixel[3] = 255;
        }
    }
    return ImageBGRA{m_frame.data, m_frame.cols, m_frame.rows};
}

} // namespace ovt::test
