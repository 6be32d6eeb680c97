#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <utility>
#include <vector>

// Initial brachial wall finder: on one B-mode frame, matches a near-wall template (bright over dark)
// and a far-wall template (dark over bright) against 20 vertical profiles across the region and
// gives, for each profile where both walls were found 1 to 6 mm apart, one near-wall and one far-wall
// point. Rows grow with depth, so the near wall has the smaller row. Intensity is the red byte.
class OVTAlgoDiameterInit
{
public:
    using points = std::vector<cv::Point>;
    using profile = std::vector<uint8_t>;
    using wallTemplate = std::vector<uint8_t>;
    using scoreCurve = std::vector<int32_t>;
    // (score, window position) and (value, index), each ordered by its first member.
    using pair_i = std::pair<int32_t, int32_t>;
    using pair_f = std::pair<float, int32_t>;

    static constexpr int profileCount = 20;
    static constexpr int templateLength = 15;

    // Pixels per millimetre; not checked.
    void setCalibration(float pixelsPerMm) { m_calibration = pixelsPerMm; }
    float calibration() const { return m_calibration; }

    // Empties both lists, then fills them with one point per profile on which both walls were found,
    // left to right; both lists always have the same length. Only the part of the region inside the
    // frame is read: columns off the frame give no point, rows are cut to the frame.
    void computeInitialBModeBorders(const ImageBGRA& image, points& nearPoints, points& farPoints,
                                    ROI_int roi) const;

    // True with the sample indices of the two walls; false with both set to 0.
    bool bModeBordersFind(const profile& p, int* nearIndex, int* farIndex) const;

    // Fills the two 15-sample templates from the profile's range; the caller sizes them to 15.
    static void bModeBordersTemplate(const profile& p, wallTemplate& nearTemplate, wallTemplate& farTemplate);

    // Appends the minima of s that the curve falls to and rises from by more than delta.
    static void bModeBordersPeakDetect(const scoreCurve& s, float delta, std::vector<pair_i>& minima);

    // Largest sample (from 0), smallest (from 255) and the mean rounded half away from zero
    // (0 for an empty profile).
    static void bModeBordersMaxMinMean(const profile& p, int& max, int& min, int& mean);

    static bool bModeBordersCompareI(const pair_i& a, const pair_i& b) { return a.first < b.first; }
    static bool bModeBordersCompareF(const pair_f& a, const pair_f& b) { return a.first < b.first; }

private:
    float m_calibration = 1.0f;
};
