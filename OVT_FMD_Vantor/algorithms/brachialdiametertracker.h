#pragma once

#include "algorithms/baricenter.h"
#include "algorithms/baricentermasks.h"
#include "algorithms/greyplane.h"
#include "algorithms/ovtalgodiameterinit.h"
#include "algorithms/recentvalues.h"
#include "region/roi_int.h"
#include "algorithms/walllines.h"
#include "archive/ovt_nullvalue.h"
#include "plugin/imagebgra.h"

#include <opencv2/core/types.hpp>

#include <vector>

namespace ovt::fmd {

// One frame's measurement: the two wall contours (integer pixels, left to right), the central points
// and the wall distance of this frame and its mean over the recent frames, in millimetres.
struct DiameterResults
{
    std::vector<cv::Point> nearContour;
    std::vector<cv::Point> farContour;
    float meanDiameter = float(ovt::nullValue);
    float currDiameter = float(ovt::nullValue);
    cv::Point2f nearCentral{0, 0};
    cv::Point2f farCentral{0, 0};
};

// Follows the near and far walls of the brachial artery from frame to frame inside the region: starts
// from the wall finder's lines (or fixed lines when it finds too little), refines 20 points per wall
// with Gaussian-weighted centroids in five passes, fits a line to each wall and measures the distance
// from the middle of the near wall perpendicular to the far wall. The next frame starts from the far
// wall's mean position over the recent frames and the mean distance above it. Not thread-safe.
class BrachialDiameterTracker
{
public:
    static constexpr int pointsPerWall = 20;
    static constexpr int refinementPasses = 5;
    static constexpr int largeMaskPasses = 3;
    static constexpr int minRegionSide = 10;
    static constexpr int maxRegionSide = 400;
    static constexpr float minCalibration = 1.0f;
    static constexpr float maxCalibration = 1000.0f;
    static constexpr int minSearchPoints = 5;
    // Rows between the region's border and a fixed wall line when the search finds too little.
    static constexpr int fallbackInset = 10;

    // Pixels per millimetre; also the finder's, and the masks follow it. Buffers and lines stay.
    void setCalibration(float pixelsPerMm);
    float calibration() const { return m_calibration; }
    // Builds the masks for the calibration, when they are not built for it already.
    void initBaricenterMasks() { m_masks.initBaricenterMasks(m_calibration); }

    void setRegion(const ROI_int& roi) { m_region = roi; }
    void resetRegion() { m_region = ROI_int{}; }
    const ROI_int& region() const { return m_region; }

    // Empties the buffers; the next valid frame starts with a wall search.
    void clear();
    bool searching() const { return m_searching; }

    // Measures one frame. A region side outside 10 ... 400 px (also once cut to the frame), a
    // calibration outside 1 ... 1000 px/mm or an empty frame gives the invalid results and changes
    // nothing else. Only pixels inside the frame are read.
    void computeDiameter(const ImageBGRA& frame);

    // Empty contours, central points (0, 0), null diameters.
    void setInvalid();

    // Moves the region vertically to be centred on the two central points, kept inside the rows of
    // the last frame measured.
    void centerRegion();

    int bufferLength() const { return m_distances.size(); }
    // Replaces the distance history by these wall distances (mm), however many.
    void setBuffer(const std::vector<double>& valuesMm);

    const DiameterResults& results() const { return m_results; }
    const BaricenterMasks& masks() const { return m_masks; }
    // The lines the next frame starts from.
    const WallLine& nearLine() const { return m_nearLine; }
    const WallLine& farLine() const { return m_farLine; }

private:
    struct WallFit
    {
        SlopeLine line;
        WallLine ends;
    };

    bool setupValid() const;
    void startLines(const ImageBGRA& frame, const ROI_int& area);
    WallFit refineWall(const WallLine& start, std::vector<cv::Point2f>& refined);
    cv::Point2f centroidOffset(cv::Point p, int pass);

    float m_calibration = 1.0f;
    ROI_int m_region;
    bool m_searching = true;
    RecentValues m_distances;
    RecentValues m_farLeft;
    RecentValues m_farRight;
    BaricenterMasks m_masks;
    WallLine m_nearLine;
    WallLine m_farLine;
    DiameterResults m_results;
    OVTAlgoDiameterInit m_finder;

    // Per-frame working state, kept so that tracking allocates nothing after the first frame.
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    GreyPlane m_grey;
    std::vector<cv::Point> m_points;
    std::vector<cv::Point> m_previousPoints;
    std::vector<cv::Point2f> m_nearRefined;
    std::vector<cv::Point2f> m_farRefined;
    std::vector<cv::Point> m_nearFound;
    std::vector<cv::Point> m_farFound;
};

} // namespace ovt::fmd
