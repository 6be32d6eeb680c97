/*
 * Measures the distance between two vessel walls frame by frame and carries the wall lines from
 * one frame to the next. computeDiameter checks the setup, searches for the lines once after
 * clear(), refines each wall separately and pushes the distance and the far wall's end rows into
 * histories whose means place the next start. Lines, histories and distances are in pixels; only
 * the final results are divided by the calibration. The frame size it stores is also what
 * centroidOffset and centerRegion rely on.
 */
#include "algorithms/brachialdiametertracker.h"

#include "algorithms/frameregion.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovt::fmd {

namespace {

cv::Point roundedPoint(const cv::Point2f& p)
{
    return cv::Point(static_cast<int>(std::round(p.x)), static_cast<int>(std::round(p.y)));
}

cv::Point2f startOf(const WallLine& line)
{
    return cv::Point2f(float(line.x0), float(line.y0));
}

cv::Point2f endOf(const WallLine& line)
{
    return cv::Point2f(float(line.x1), float(line.y1));
}

} // namespace

// A calibration the masks refuse is still stored here while the old masks stay; setupValid then
// keeps computeDiameter from measuring with that mismatch.
void BrachialDiameterTracker::setCalibration(float pixelsPerMm)
{
    m_calibration = pixelsPerMm;
    m_finder.setCalibration(pixelsPerMm);
    m_masks.initBaricenterMasks(pixelsPerMm);
}

void BrachialDiameterTracker::clear()
{
    m_distances.clear();
    m_farLeft.clear();
    m_farRight.clear();
    m_searching = true;
}

// Touches the results only. Histories and lines stay, so after a bad frame tracking goes on from
// the last measured one.
void BrachialDiameterTracker::setInvalid()
{
    m_results.nearContour.clear();
    m_results.farContour.clear();
    m_results.nearCentral = cv::Point2f(0, 0);
    m_results.farCentral = cv::Point2f(0, 0);
    m_results.meanDiameter = float(ovt::nullValue);
    m_results.currDiameter = float(ovt::nullValue);
}

bool BrachialDiameterTracker::setupValid() const
{
    auto sideValid = [](int side) { return side >= minRegionSide && side <= maxRegionSide; };
    return sideValid(m_region.width) && sideValid(m_region.height) && m_calibration >= minCalibration
           && m_calibration <= maxCalibration;
}

void BrachialDiameterTracker::computeDiameter(const ImageBGRA& frame)
{
    if (!setupValid()) {
        setInvalid();
        return;
    }
    if (!frame.data || frame.width <= 0 || frame.height <= 0) {
        qWarning() << "Brachial diameter: empty frame";
        setInvalid();
        return;
    }
    // A region partly off the frame is measured on its part inside the frame.
    const ROI_int area = clampToFrame(m_region, frame.width, frame.height);
    if (area.width < minRegionSide || area.height < minRegionSide) {
        setInvalid();
        return;
    }
    m_frameWidth = frame.width;
    m_frameHeight = frame.height;

    // The region places the lines only in this search. Later frames start from the stored lines,
    // so a region moved sideways has no effect on them until clear() is called.
    if (m_searching) {
        startLines(frame, area);
        m_searching = false;
    }

    const int largeHalf = (m_masks.large().size - 1) / 2;
    const double firstColumn = std::min({m_nearLine.x0, m_nearLine.x1, m_farLine.x0, m_farLine.x1});
    const double lastColumn = std::max({m_nearLine.x0, m_nearLine.x1, m_farLine.x0, m_farLine.x1});
    // The plane has to hold the large mask around every point. The points keep to the columns
    // between the line ends in all passes, so half a mask on each side is enough, with one column
    // more for rounding.
    m_grey.attach(frame, static_cast<int>(std::floor(firstColumn)) - largeHalf - 1,
                  static_cast<int>(std::ceil(lastColumn)) + largeHalf + 1);

    const WallFit nearWall = refineWall(m_nearLine, m_nearRefined);
    const WallFit farWall = refineWall(m_farLine, m_farRefined);

    // Middle of the near wall, projected perpendicularly onto the far wall.
    const WallLine& nearEnds = nearWall.ends;
    const cv::Point2f nearCentral(float(nearEnds.x0 + (nearEnds.x1 - nearEnds.x0) * 0.5),
                                  float(nearEnds.y0 + (nearEnds.y1 - nearEnds.y0) * 0.5));
    const double m = farWall.line.slope;
    const double b = farWall.line.intercept;
    // Foot of the perpendicular from the near point to y = m * x + b. With m = 0.5, b = 50 and the
    // near point (100, 20), farX is (100 - 15) / 1.25 = 68 and the far point (68, 84). The
    // distance is about 71.6, where the vertical gap of 80 would overstate it.
    const double farX = (nearCentral.x + m * (nearCentral.y - b)) / (1 + m * m);
    const cv::Point2f farCentral(float(farX), float(m * farX + b));
    const cv::Point2f between = farCentral - nearCentral;
    const float distance = std::sqrt(between.x * between.x + between.y * between.y);

    // Reached only by frames that passed the checks above, so rejected frames never enter the
    // means. The mean taken below includes this frame.
    m_distances.push(distance);
    m_farLeft.push(float(farWall.ends.y0));
    m_farRight.push(float(farWall.ends.y1));
    const float meanDistance = m_distances.meanSingle();

    // The next frame starts on the far wall's mean rows, the near wall the mean distance above it.
    const float dx = float(farWall.ends.x1 - farWall.ends.x0);
    const float dy = float(farWall.ends.y1 - farWall.ends.y0);
    const float length = std::sqrt(dx * dx + dy * dy);
    // Only the rows follow the mean; the far line keeps the columns that the search gave it.
    m_farLine.y0 = m_farLeft.meanDouble();
    m_farLine.y1 = m_farRight.meanDouble();
    if (length > 0) {
        const double shiftX = meanDistance * dy / length;
        const double shiftY = -meanDistance * dx / length;
        m_nearLine = WallLine{m_farLine.x0 + shiftX, m_farLine.y0 + shiftY, m_farLine.x1 + shiftX,
                              m_farLine.y1 + shiftY};
    }

    // resize reuses the storage of the previous frame's contours.
    m_results.nearContour.resize(m_nearRefined.size());
    std::transform(m_nearRefined.begin(), m_nearRefined.end(), m_results.nearContour.begin(), roundedPoint);
    m_results.farContour.resize(m_farRefined.size());
    std::transform(m_farRefined.begin(), m_farRefined.end(), m_results.farContour.begin(), roundedPoint);
    m_results.meanDiameter = meanDistance / m_calibration;
    m_results.currDiameter = distance / m_calibration;
    m_results.nearCentral = nearCentral;
    m_results.farCentral = farCentral;
}

void BrachialDiameterTracker::startLines(const ImageBGRA& frame, const ROI_int& area)
{
    m_finder.computeInitialBModeBorders(frame, m_nearFound, m_farFound, area);
    SlopeLine nearFit;
    SlopeLine farFit;
    // Both walls must be found and fitted; if either fails, both fall back to the fixed level
    // lines. The L1 distance keeps single stray points from tilting the fit as much as least
    // squares would.
    if (int(m_nearFound.size()) >= minSearchPoints && int(m_farFound.size()) >= minSearchPoints
        && fitSlopeLine(m_nearFound, cv::DIST_L1, nearFit) && fitSlopeLine(m_farFound, cv::DIST_L1, farFit)) {
        const double left = area.x;
        const double right = double(area.x) + area.width - 1;
        m_nearLine = nearFit.between(left, right);
        m_farLine = farFit.between(left, right);
        return;
    }
    const double left = area.x;
    const double right = double(area.x) + area.width;
    const double nearRow = double(area.y) + fallbackInset;
    const double farRow = double(area.y) + area.height - fallbackInset;
    m_nearLine = WallLine{left, nearRow, right, nearRow};
    m_farLine = WallLine{left, farRow, right, farRow};
}

// Alternates between spacing points along the current line, moving each by its centroid offset and
// refitting the line. The offsets go into `refined` while m_points stays on the line, so points do
// not bunch up or drift along the wall between passes.
BrachialDiameterTracker::WallFit BrachialDiameterTracker::refineWall(const WallLine& start,
                                                                     std::vector<cv::Point2f>& refined)
{
    WallFit fit;
    fit.ends = start;
    const double run = start.x1 - start.x0;
    // A start line without horizontal run is treated as level, which avoids dividing by zero.
    fit.line.slope = run != 0 ? float((start.y1 - start.y0) / run) : 0.0f;
    fit.line.intercept = float(start.y0 - double(fit.line.slope) * start.x0);

    equispaceRow(m_points, pointsPerWall, startOf(start), endOf(start));
    refined.resize(m_points.size());
    for (int pass = 0; pass < refinementPasses; ++pass) {
        // Once the line settles most points repeat: a point refined with the same masks in the pass
        // before keeps that result instead of computing the same centroid again.
        const bool sameMasks = pass > 0 && (pass < largeMaskPasses) == (pass - 1 < largeMaskPasses);
        for (size_t i = 0; i < m_points.size(); ++i) {
            if (!sameMasks || m_points[i] != m_previousPoints[i])
                refined[i] = cv::Point2f(m_points[i]) + centroidOffset(m_points[i], pass);
        }
        // Has to come before equispaceRow below overwrites m_points.
        m_previousPoints = m_points;
        SlopeLine line;
        // A fit without a finite slope keeps the line the points came from.
        if (fitSlopeLine(refined, cv::DIST_L2, line)) {
            fit.line = line;
            // Evaluated at the start line's columns, so the ends change rows but never leave the
            // columns attached in m_grey.
            fit.ends = line.between(start.x0, start.x1);
        }
        // Skipped after the last pass, as no centroids follow.
        if (pass + 1 < refinementPasses)
            equispaceRow(m_points, pointsPerWall, startOf(fit.ends), endOf(fit.ends));
    }
    return fit;
}

// A zero offset leaves the point where it is on the line, so it still takes part in the fit and
// holds the line in place.
cv::Point2f BrachialDiameterTracker::centroidOffset(cv::Point p, int pass)
{
    // The large square decides in every pass whether a point is too near the frame's border.
    const int largeHalf = (m_masks.large().size - 1) / 2;
    // With a half size of 11 in a frame 640 wide, columns 11 to 628 pass; at 628 the square ends
    // exactly on the last column, 639.
    if (p.x < largeHalf || p.y < largeHalf || m_frameHeight - p.y <= largeHalf || m_frameWidth - p.x <= largeHalf)
        return cv::Point2f(0, 0);
    const bool large = pass < largeMaskPasses;
    const CentroidMasks& masks = large ? m_masks.large() : m_masks.small();
    cv::Mat1f square;
    if (!m_grey.square(p.x, p.y, (masks.size - 1) / 2, square))
        return cv::Point2f(0, 0);
    return computeBaricenter(square, masks);
}

void BrachialDiameterTracker::centerRegion()
{
    // Central rows 120 and 180 with a region 100 high give (300 - 100) / 2 = 100, so the region
    // covers rows 100 to 199 around row 150.
    const double centred =
        (double(m_results.nearCentral.y) + double(m_results.farCentral.y) - m_region.height) * 0.5;
    // Kept on the rows of the last frame, so the next search reads only the frame.
    double y = std::trunc(centred);
    // Before any frame is measured the height is 0 and sets no limit.
    if (m_frameHeight > 0)
        y = std::min(y, double(m_frameHeight) - m_region.height);
    // Applied after the lower limit, so a region taller than the frame starts at row 0 instead of
    // above it.
    y = std::max(y, 0.0);
    m_region.y = static_cast<int>(std::min(y, double(std::numeric_limits<int>::max())));
}

// The history is kept in pixels, so the calibration has to be set first: 4 mm at 15 px/mm is
// stored as 60. The lines, the far wall's rows and the search state stay as they are.
void BrachialDiameterTracker::setBuffer(const std::vector<double>& valuesMm)
{
    std::vector<float> pixels;
    pixels.reserve(valuesMm.size());
    for (const double value : valuesMm)
        pixels.push_back(float(value * double(m_calibration)));
    m_distances.assign(pixels);
}

} // namespace ovt::fmd
