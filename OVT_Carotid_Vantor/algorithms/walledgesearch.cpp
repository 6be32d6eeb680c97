/*
 * Finds the two edges of one vessel wall in a frame and judges whether they form a usable pair of
 * lines. processWall checks the input, has planColumns lay sampling columns over the sub-region
 * and load the pixels they need, and lets searchColumn add at most one LI and one MA point per
 * column. The points are then cleaned, and decide fits the lines, computes the IMT and picks the
 * result. The column geometry and sample buffers are members shared by both walls, so one search
 * must finish before the next begins. The near wall's checks read farImt, which the caller keeps
 * up to date.
 */
#include "algorithms/walledgesearch.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
// Kernel scale: 0.1417 mm in pixels.
constexpr float kernelMillimetres = 0.1417f;
constexpr long maxKernelRadius = 16; // side 33
constexpr int minRegion = 10;
constexpr int maxRegion = 500;
constexpr double maxRotation = 60;
constexpr size_t minLinePoints = 10;
constexpr float minImt = 0.15f; // mm
constexpr float degreesPerRadian = 57.295826f;
// Near-wall pairs may differ this much (px) from the far wall's IMT.
constexpr float pairSlack = 2;

// Four bytes per pixel with red third, rows packed without padding: at width 640, pixel (3, 2) is
// byte 5134. There is no bounds check, so callers must have tested the window.
uint8_t redAt(const ImageBGRA& frame, int x, int y)
{
    return frame.data[(size_t(y) * size_t(frame.width) + size_t(x)) * 4 + 2];
}

} // namespace

WallEdgeSearch::WallEdgeSearch()
{
    m_columns.reserve(64);
    m_firstLI.reserve(64);
    m_firstMA.reserve(64);
}

void WallEdgeSearch::initGaussian(std::vector<float>& kernel, unsigned size, float sigma)
{
    if (size == 0 || size % 2 == 0) {
        kernel.clear();
        return;
    }
    kernel.assign(size_t(size) * size, 0.0f);
    const int r = int(size - 1) / 2;
    float sum = 0;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const int squared = i * i + j * j;
            // Corners outside the disc stay 0 and are skipped by computeFOAM. For size 5 the
            // radius is 2: offset (2, 0) is kept, (2, 1) with 5 > 4 is not.
            if (squared > r * r)
                continue;
            // A zero sigma is the limit of the Gaussian: the centre alone.
            const float value = sigma > 0 ? std::exp(-float(squared) / (2 * sigma * sigma)) : (squared == 0 ? 1 : 0);
            kernel[size_t(j + r) * size + size_t(i + r)] = value;
            sum += value;
        }
    }
    // The centre contributes 1 to the sum, so the division is never by zero.
    for (float& value : kernel)
        value /= sum;
}

// Takes a weighted mean of the red values, then the weighted mean of their absolute distance from
// it. A flat window gives 0; one weighted half on 100 and half on 200 has mean 150 and strength
// 50. Real strengths are not negative, which leaves -1 free for failure.
float WallEdgeSearch::computeFOAM(const ImageBGRA& frame, int x, int y, const std::vector<float>& meanKernel,
                                  const std::vector<float>& momentKernel, int size)
{
    if (!frame.data || size < 1 || size % 2 == 0 || meanKernel.size() != size_t(size) * size_t(size)
        || momentKernel.size() != meanKernel.size())
        return -1;
    const int r = (size - 1) / 2;
    if (x - r < 0 || y - r < 0 || x + r >= frame.width || y + r >= frame.height)
        return -1;

    float mean = 0;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const float w = meanKernel[size_t(j + r) * size_t(size) + size_t(i + r)];
            if (w != 0)
                mean += w * float(redAt(frame, x + i, y + j));
        }
    }
    float moment = 0;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const float w = momentKernel[size_t(j + r) * size_t(size) + size_t(i + r)];
            if (w != 0)
                moment += w * std::abs(float(redAt(frame, x + i, y + j)) - mean);
        }
    }
    return moment;
}

// At 10 px/mm, s is 1.417, the radius lround(2.834) = 3 and the side 7. With distanceScale 1 the
// fit tolerance is then 3 px and the LI and MA tolerances 2.4 px.
void WallEdgeSearch::setWallPar(IMTWallParams& wall, float kernelCalibration) const
{
    const float s = kernelMillimetres * kernelCalibration;
    // From about 58 px/mm on the radius stays at 16 while the sigmas keep growing. A zero or
    // non-finite scale gives a single-pixel kernel.
    const long radius = s > 0 && std::isfinite(s) ? std::min(std::lround(2.0f * s), maxKernelRadius) : 0;
    wall.kernelSize = unsigned(2 * radius + 1);
    wall.kernelRadius = unsigned(radius);
    initGaussian(wall.meanKernel, wall.kernelSize, 0.5f * s);
    initGaussian(wall.momentKernel, wall.kernelSize, s);
    wall.fitTolerance = (calibration * (wall.distanceScale * 3.0f)) / 10;
    wall.liTolerance = (calibration * (wall.distanceScale * 2.4f)) / 10;
    wall.maTolerance = wall.liTolerance;
}

int WallEdgeSearch::processFarWall(const ImageBGRA& frame, IMTOutParams& out)
{
    return processWall(frame, farWall, m_farField, out, WallSide::Far);
}

int WallEdgeSearch::processNearWall(const ImageBGRA& frame, IMTOutParams& out)
{
    return processWall(frame, nearWall, m_nearField, out, WallSide::Near);
}

// Establishes what the later steps rely on without testing again: matching kernel sizes, a
// sub-region whose windows fit the frame before rotation, and a column step of at least 1, without
// which the loop in planColumns would not end.
bool WallEdgeSearch::searchable(const ImageBGRA& frame, const IMTWallParams& wall) const
{
    if (!frame.data || frame.width <= 0 || frame.height <= 0 || !(calibration > 0) || !std::isfinite(calibration))
        return false;
    // Widened to long long so that the sums and products below cannot wrap. The size limit is
    // tested before size * size is used.
    const long long size = wall.kernelSize;
    if (size % 2 == 0 || size > 2 * maxKernelRadius + 1 || wall.kernelRadius != (size - 1) / 2
        || wall.meanKernel.size() != size_t(size * size) || wall.momentKernel.size() != wall.meanKernel.size()
        || !WallLineFit::knownDistType(wall.fitDistType))
        return false;

    const long long r = wall.kernelRadius;
    const long long x = wall.roiX;
    const long long y = wall.roiY;
    const long long w = wall.roiWidth;
    const long long h = wall.roiHalfHeight;
    // A NaN rotation fails both comparisons and is refused.
    return x >= r && y >= r && w >= minRegion && h >= minRegion && w <= maxRegion && h <= maxRegion
           && wall.columnStep >= 1 && w >= 3LL * wall.columnStep && x + w < frame.width - r
           && y + h < frame.height - r && rotation >= -maxRotation && rotation <= maxRotation;
}

bool WallEdgeSearch::planColumns(const ImageBGRA& frame, const IMTWallParams& wall, EdgeStrengthField& field)
{
    // With a rotation of 10 degrees and a half height of 60, across is 59.09, giving 59 samples
    // and a drift of about 0.18 px per row. searchable limits the angle to 60 degrees and the
    // height to at least 10, so across is about 5 or more and the divisor cannot reach 0.
    const double theta = rotation * pi / 180;
    const double c = std::cos(theta);
    const double t = std::tan(theta);
    const double across = c * wall.roiHalfHeight;
    m_samples = int(across);
    // Sideways drift per sample (one row per sample), so that a column runs perpendicular to the
    // rotated upper edge.
    m_drift = t * across / int(across - 1);
    const int span = int(wall.roiWidth * c);

    // The edge operator's window and the gradient rows above and below stay inside the frame; a rotated
    // sub-region can reach past its unrotated bounds, so its columns are clipped to that.
    const int r = int(wall.kernelRadius);
    // At least one row even for a radius of 0, because the gradient reads the rows above and below
    // each sample.
    const int rows = std::max(r, 1);
    const auto inside = [&](int x, int y) {
        return x - r >= 0 && x + r < frame.width && y - rows >= 0 && y + rows < frame.height;
    };

    m_columns.clear();
    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;
    for (int e = 0; e < span; e += wall.columnStep) {
        // The column starts on the tilted upper edge: at 10 degrees, e = 40 starts 7 rows lower.
        const int f = int(std::lround(t * e));
        const auto xAt = [&](int i) { return wall.roiX + int(e - i * m_drift); };
        const auto yAt = [&](int i) { return wall.roiY + f + i; };
        // Both coordinates move monotonically along a column, so the samples inside form one run.
        int first = 0;
        while (first < m_samples && !inside(xAt(first), yAt(first)))
            ++first;
        if (first == m_samples)
            continue;
        int last = m_samples - 1;
        // Needs no lower bound: sample `first` is known to be inside, so the loop stops there at
        // the latest.
        while (!inside(xAt(last), yAt(last)))
            --last;
        m_columns.push_back({e, f, first, last});
        // The extremes lie at the ends of the run. The drift can have either sign, so x needs both
        // ends; y only grows, so first and last suffice.
        minX = std::min({minX, xAt(first), xAt(last)});
        maxX = std::max({maxX, xAt(first), xAt(last)});
        minY = std::min(minY, yAt(first));
        maxY = std::max(maxY, yAt(last));
    }
    if (m_columns.empty())
        return false;
    return field.load(frame, minX - r, minY - rows, maxX + r, maxY + rows);
}

void WallEdgeSearch::searchColumn(const Column& column, const IMTWallParams& wall, EdgeStrengthField& field,
                                  IMTOutParams& out, WallSide side)
{
    const int first = column.first;
    const int last = column.last;
    // A peak needs a neighbour on each side, so fewer than three samples cannot hold one.
    if (last - first < 2)
        return;
    const auto pointAt = [&](int i) {
        return cv::Point(wall.roiX + int(column.e - i * m_drift), wall.roiY + column.f + i);
    };

    float* strength = m_strength.data();
    float* gradient = m_gradient.data();
    int* xs = m_xs.data();
    for (int i = first; i <= last; ++i)
        xs[i] = pointAt(i).x;
    const int y0 = wall.roiY + column.f;
    field.foamAlong(xs + first, y0 + first, last - first + 1, strength + first);
    float strongest = 0;
    for (int i = first; i <= last; ++i) {
        const float below = field.red(xs[i], y0 + i + 1);
        const float above = field.red(xs[i], y0 + i - 1);
        // Signed so that brightening away from the lumen is positive on both walls. On the far
        // wall, 40 above and 90 below give +50.
        gradient[i] = side == WallSide::Far ? below - above : above - below;
        // Only samples with a sufficient gradient set the reference, so a strong edge of the
        // opposite direction does not raise the LI threshold.
        if (strength[i] > strongest && gradient[i] > wall.minGradient)
            strongest = strength[i];
    }
    // The first and last sample are never candidates.
    const auto candidate = [&](int i) {
        // Strict on both sides: two equal neighbouring samples form no peak.
        return strength[i] > strength[i - 1] && strength[i] > strength[i + 1]
               && (!wall.checkGradient || gradient[i] > wall.minGradient);
    };

    int li = -1;
    int ma = -1;
    if (side == WallSide::Far) {
        // From the lumen downward.
        for (int i = first + 1; i < last && li < 0; ++i) {
            // The first peak that is strong enough wins, not the strongest one. With liFraction
            // 0.4 and a strongest value of 20, a peak of 8 is accepted.
            if (candidate(i) && strength[i] >= wall.liFraction * strongest)
                li = i;
        }
        // The MA is measured against the LI just found, not the column's maximum. Testing li in
        // the condition keeps the loop from starting when there is no LI.
        for (int j = li + 1; li >= 0 && j < last && ma < 0; ++j) {
            if (candidate(j) && strength[j] >= wall.maFraction * strength[li])
                ma = j;
        }
    } else {
        // From the lumen upward.
        for (int j = last - 1; j > first && li < 0; --j) {
            if (candidate(j) && strength[j] >= wall.liFraction * strongest)
                li = j;
        }
        for (int i = li - 1; li >= 0 && i > first && ma < 0; --i) {
            if (candidate(i) && strength[i] >= wall.maFraction * strength[li])
                ma = i;
        }
    }
    if (li < 0)
        return;
    const cv::Point liPoint = pointAt(li);
    if (ma < 0) {
        // A single edge is taken for the MA.
        out.pointsMA.push_back(liPoint);
        return;
    }
    const cv::Point maPoint = pointAt(ma);
    if (side == WallSide::Near && wall.checkFarImt) {
        // The far IMT is rounded to whole pixels: 0.62 mm at 10 px/mm gives 6. A pair 8 px apart
        // is kept; one 3 px apart is off by 3, so its LI point is recorded as MA instead.
        const float farPixels = std::trunc(farImt * calibration + 0.5f);
        if (std::abs(float(liPoint.y - maPoint.y) - farPixels) > pairSlack) {
            out.pointsMA.push_back(liPoint);
            return;
        }
    }
    out.pointsLI.push_back(liPoint);
    out.pointsMA.push_back(maPoint);
}

int WallEdgeSearch::processWall(const ImageBGRA& frame, IMTWallParams& wall, EdgeStrengthField& field,
                                IMTOutParams& out, WallSide side)
{
    // Only the point lists are cleared. Lines, IMT and statistics in `out` may date from an
    // earlier call, so the caller must go by the result.
    out.pointsLI.clear();
    out.pointsMA.clear();
    if (!searchable(frame, wall))
        return WallNoSearch;
    // Kernels are handed over again only when they differ from those the field holds, as after a
    // new calibration.
    if (!field.hasKernels(wall.meanKernel, wall.momentKernel)
        && !field.setKernels(wall.meanKernel, wall.momentKernel, int(wall.kernelSize)))
        return WallNoSearch;

    // If no column can be planned, the lists stay empty and decide returns WallNotFound.
    if (planColumns(frame, wall, field)) {
        m_strength.resize(size_t(m_samples));
        m_gradient.resize(size_t(m_samples));
        m_xs.resize(size_t(m_samples));
        for (const Column& column : m_columns)
            searchColumn(column, wall, field, out, side);
    }

    // The copies are taken before cleaning changes the lists; as members they reuse their storage
    // from frame to frame.
    m_firstLI = out.pointsLI;
    m_firstMA = out.pointsMA;
    m_fitLI.clean(out.pointsLI, m_firstLI, wall, wall.liTolerance);
    m_fitMA.clean(out.pointsMA, m_firstMA, wall, wall.maTolerance);
    return decide(wall, out, side);
}

// The MA line is the one that counts: without it the result is WallNotFound, even with plenty of
// LI points. A missing or doubtful LI line only lowers the result to WallOnlyMA.
int WallEdgeSearch::decide(const IMTWallParams& wall, IMTOutParams& out, WallSide side)
{
    float interceptMA = 0;
    float slopeMA = 0;
    if (out.pointsLI.size() < minLinePoints) {
        if (out.pointsMA.size() < minLinePoints || !m_fitMA.fit(out.pointsMA, wall.fitDistType, interceptMA, slopeMA))
            return WallNotFound;
        out.interceptMA = interceptMA;
        out.slopeMA = slopeMA;
        return WallOnlyMA;
    }
    if (out.pointsMA.size() < minLinePoints || !m_fitMA.fit(out.pointsMA, wall.fitDistType, interceptMA, slopeMA))
        return WallNotFound;
    out.interceptMA = interceptMA;
    out.slopeMA = slopeMA;
    float interceptLI = 0;
    float slopeLI = 0;
    if (!m_fitLI.fit(out.pointsLI, wall.fitDistType, interceptLI, slopeLI))
        return WallOnlyMA;
    out.interceptLI = interceptLI;
    out.slopeLI = slopeLI;

    // Both lines are compared at the middle column of the sub-region. The factor turns the
    // vertical gap into the distance perpendicular to the MA line: 7 px at slope 0.1 and 10 px/mm
    // give about 0.697 mm. Lines in the wrong order give a negative IMT.
    const float xc = float(wall.roiX + wall.roiWidth / 2);
    const float yLI = interceptLI + slopeLI * xc;
    const float yMA = interceptMA + slopeMA * xc;
    const float gap = side == WallSide::Far ? yMA - yLI : yLI - yMA;
    out.imt = gap / std::sqrt(slopeMA * slopeMA + 1) / calibration;

    const float angleDifference = (std::atan(slopeLI) - std::atan(slopeMA)) * degreesPerRadian;
    bool disagree = angleDifference > wall.maxAngleDiff || angleDifference < -wall.maxAngleDiff;
    if (side == WallSide::Far && wall.checkMinImt && out.imt < minImt)
        disagree = true;
    // Also refuses every near LI line while no far-wall IMT exists.
    if (side == WallSide::Near && wall.checkFarImt && (out.imt > 1.2f * farImt || out.imt < 0.8f * farImt))
        disagree = true;
    // The LI line and IMT are already in `out` here but do not count. For a far IMT of 0.6 mm the
    // near check accepts 0.48 to 0.72 mm.
    if (disagree)
        return WallOnlyMA;

    // Runs only for an accepted pair, so the statistics never describe lines that failed the
    // checks.
    if (side == WallSide::Far && staticAnalysis)
        m_statistics.compute(out.pointsLI, out.pointsMA, slopeMA, calibration, out.imtMin, out.imtMax, out.imtStd);
    return WallFound;
}
