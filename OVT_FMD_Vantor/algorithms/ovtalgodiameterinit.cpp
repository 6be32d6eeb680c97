/*
 * Finds a first pair of wall points on each of 20 vertical profiles through a region of one frame.
 * computeInitialBModeBorders() copies a column of red bytes and hands it to bModeBordersFind(),
 * which builds two templates from the column's own brightness range, slides them along it and
 * takes the best-matching dip of each score curve. A pair is kept only if its distance fits the
 * calibration, so setCalibration() has to come before the search. Profiles are independent of each
 * other: one that fails just adds no point.
 */
#include "algorithms/ovtalgodiameterinit.h"

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Turns a window's start into the sample at its middle, 7 samples further on.
constexpr int windowMiddle = OVTAlgoDiameterInit::templateLength / 2;

// Sum of squared differences, so 0 is a perfect match and lower is better. The largest possible
// sum, 15 x 255 x 255 = 975375, fits easily in 32 bits. The caller keeps start + 14 inside the
// profile.
int32_t squaredDistance(const OVTAlgoDiameterInit::wallTemplate& t, const OVTAlgoDiameterInit::profile& p,
                        size_t start)
{
    int32_t sum = 0;
    for (int k = 0; k < OVTAlgoDiameterInit::templateLength; ++k) {
        const int32_t diff = int32_t(t[k]) - int32_t(p[start + k]);
        sum += diff * diff;
    }
    return sum;
}

} // namespace

void OVTAlgoDiameterInit::computeInitialBModeBorders(const ImageBGRA& image, points& nearPoints,
                                                     points& farPoints, ROI_int roi) const
{
    nearPoints.clear();
    farPoints.clear();
    nearPoints.reserve(profileCount);
    farPoints.reserve(profileCount);
    if (!image.data || image.width <= 0 || image.height <= 0) {
        qWarning() << "Brachial wall search on an empty frame";
        return;
    }

    // A region at y = -10 with height 100 is cut to rows 0 to 89. The sum is formed in long long
    // so that y + height cannot overflow.
    const long long firstRow = std::max(roi.y, 0);
    const long long endRow = std::min<long long>(static_cast<long long>(roi.y) + roi.height, image.height);
    if (endRow <= firstRow)
        return;

    profile column(static_cast<size_t>(endRow - firstRow));
    for (int k = 0; k < profileCount; ++k) {
        // Dividing by 19 puts the first profile on x and the last on x + width: a width of 190
        // gives steps of 10 columns. When the region ends at the right frame edge, that last
        // column is off the frame and is skipped.
        const float offset = float(k) * float(roi.width) / float(profileCount - 1);
        const long long c = std::llround(offset + float(roi.x));
        if (c < 0 || c >= image.width)
            continue;
        // Starts at the red byte of the first kept row; each step of width x 4 bytes then moves
        // one row down.
        const uint8_t* pixel = image.data + (firstRow * image.width + c) * 4 + 2;
        for (uint8_t& sample : column) {
            sample = *pixel;
            pixel += static_cast<size_t>(image.width) * 4;
        }
        int nearIndex = 0;
        int farIndex = 0;
        if (!bModeBordersFind(column, &nearIndex, &farIndex))
            continue;
        const int n = static_cast<int>(column.size());
        if (nearIndex < 0 || nearIndex >= n || farIndex < 0 || farIndex >= n)
            continue;
        // The indices count from the first kept row, so it is added back to get frame rows.
        nearPoints.emplace_back(static_cast<int>(c), static_cast<int>(firstRow) + nearIndex);
        farPoints.emplace_back(static_cast<int>(c), static_cast<int>(firstRow) + farIndex);
    }
}

bool OVTAlgoDiameterInit::bModeBordersFind(const profile& p, int* nearIndex, int* farIndex) const
{
    // Either pointer may be null, for a caller that wants only one wall or only the verdict.
    auto fail = [&] {
        if (nearIndex)
            *nearIndex = 0;
        if (farIndex)
            *farIndex = 0;
        return false;
    };
    // At least 16 samples, which means at least two window positions.
    if (p.size() < templateLength + 1)
        return fail();

    wallTemplate nearTemplate(templateLength);
    wallTemplate farTemplate(templateLength);
    bModeBordersTemplate(p, nearTemplate, farTemplate);

    // A profile of 100 samples has 86 window positions, 0 to 85.
    const size_t windows = p.size() - templateLength + 1;
    scoreCurve nearScores(windows);
    scoreCurve farScores(windows);
    for (size_t start = 0; start < windows; ++start) {
        nearScores[start] = squaredDistance(nearTemplate, p, start);
        farScores[start] = squaredDistance(farTemplate, p, start);
    }

    // Scores are whole numbers, so with this delta a change of 1 already counts as a fall or a
    // rise.
    constexpr float delta = 0.1f;
    std::vector<pair_i> farMinima;
    std::vector<pair_i> nearMinima;
    bModeBordersPeakDetect(farScores, delta, farMinima);
    bModeBordersPeakDetect(nearScores, delta, nearMinima);
    // A uniform profile ends here: its score curves are flat and have no minimum.
    if (farMinima.empty() || nearMinima.empty())
        return fail();

    // Sorted by score, so the front is the best match; the order among equal scores is not
    // defined.
    std::sort(farMinima.begin(), farMinima.end(), bModeBordersCompareI);
    std::sort(nearMinima.begin(), nearMinima.end(), bModeBordersCompareI);
    const int a = nearMinima.front().second;
    const int b = farMinima.front().second;

    // A lumen of more than 1 mm and less than 6 mm, the far wall below the near wall.
    const int separation = b - a;
    // At 10 pixels per mm, separations of 11 to 59 pass. Window starts can be compared directly,
    // since both walls are shifted by the same half window afterwards.
    const long long shortest = std::llround(m_calibration);
    const long long longest = std::llround(6.0f * m_calibration);
    if (!(shortest < separation && separation < longest))
        return fail();

    if (nearIndex)
        *nearIndex = a + windowMiddle;
    if (farIndex)
        *farIndex = b + windowMiddle;
    return true;
}

void OVTAlgoDiameterInit::bModeBordersTemplate(const profile& p, wallTemplate& nearTemplate,
                                               wallTemplate& farTemplate)
{
    if (nearTemplate.size() < templateLength || farTemplate.size() < templateLength)
        return;
    int max = 0;
    int min = 255;
    for (const uint8_t sample : p) {
        max = std::max<int>(max, sample);
        min = std::min<int>(min, sample);
    }
    // The near template falls from max towards min in five samples and then stays at min. For max
    // 200 and min 50 the step is 30, giving 200, 170, 140, 110, 80 and then ten times 50.
    const float step = float(max - min) / 5.0f;
    constexpr int rampLength = 5;
    for (int k = 0; k < templateLength; ++k) {
        const int value = k < rampLength ? static_cast<int>(float(max) - float(k) * step) : min;
        nearTemplate[k] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    // The far template is the near one mirrored: dark first, then rising to max.
    for (int k = 0; k < templateLength; ++k)
        farTemplate[templateLength - 1 - k] = nearTemplate[k];
}

// Walks the curve once, looking in turn for a fall from the running maximum and a rise from the
// running minimum. The scores 9, 4, 2, 6 give the pair (2, 2), reported when 6 is reached. A low
// at either end of the curve is not reported, because the fall before it or the rise after it is
// absent. On a level bottom the first index is kept.
void OVTAlgoDiameterInit::bModeBordersPeakDetect(const scoreCurve& s, float delta, std::vector<pair_i>& minima)
{
    int32_t mn = INT32_MAX;
    int32_t mnPosition = 0;
    int32_t mx = INT32_MIN;
    bool lookForMax = true;
    for (size_t i = 0; i < s.size(); ++i) {
        const int32_t v = s[i];
        if (v > mx)
            mx = v;
        if (v < mn) {
            mn = v;
            mnPosition = static_cast<int32_t>(i);
        }
        if (lookForMax) {
            if (float(v) < float(mx) - delta) {
                // The running minimum may still hold an earlier, deeper dip; without this restart
                // that dip would be reported again in place of the new one.
                mn = v;
                mnPosition = static_cast<int32_t>(i);
                lookForMax = false;
            }
        } else if (float(v) > float(mn) + delta) {
            minima.emplace_back(mn, mnPosition);
            mx = v;
            lookForMax = true;
        }
    }
}

void OVTAlgoDiameterInit::bModeBordersMaxMinMean(const profile& p, int& max, int& min, int& mean)
{
    max = 0;
    min = 255;
    float sum = 0;
    for (const uint8_t sample : p) {
        max = std::max<int>(max, sample);
        min = std::min<int>(min, sample);
        sum += float(sample);
    }
    // An empty profile keeps max at 0 and min at 255, and the test avoids dividing by zero.
    mean = p.empty() ? 0 : static_cast<int>(std::round(sum / float(p.size())));
}
