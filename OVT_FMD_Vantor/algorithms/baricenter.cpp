/*
 * Measures how far the contrast centroid of a grey square lies from its centre. A first pass takes
 * the masked local mean; a second weighs each pixel by its distance from that mean and averages
 * the column and row offsets with those weights. Both passes visit only the columns that discStart
 * marks as inside the disc, by eights, then fours, then singly. The last loop therefore finishes
 * what the vectors left, or does the whole row where there are none.
 */
#include "algorithms/baricenter.h"

#include <opencv2/core/hal/intrin.hpp>

#include <cmath>

namespace ovt::fmd {

namespace {

// Both masks are zero outside their disc: each row is summed over its disc columns only, four at a
// time where the processor has vectors.
float weightedMean(const cv::Mat1f& square, const CentroidMasks& masks)
{
    double total = 0;
    for (int r = 0; r < masks.size; ++r) {
        const int first = masks.discStart[size_t(r)];
        // The disc is symmetric, so one start gives both ends: in a 23-pixel square the top row
        // starts at 11 and ends before 12, a single column.
        const int end = masks.size - first;
        const float* grey = square.ptr<float>(r);
        const float* mask = masks.mean.ptr<float>(r);
        int c = first;
        float rowSum = 0;
#if CV_SIMD128
        // Two sums side by side: the additions of one do not wait for the other's.
        cv::v_float32x4 sum0 = cv::v_setzero_f32();
        cv::v_float32x4 sum1 = cv::v_setzero_f32();
        // A full row of 23 columns takes 0 to 15 here, 16 to 19 in the next loop and 20 to 22 one
        // by one. No load reaches past the disc's last column.
        for (; c + 8 <= end; c += 8) {
            sum0 = cv::v_fma(cv::v_load(grey + c), cv::v_load(mask + c), sum0);
            sum1 = cv::v_fma(cv::v_load(grey + c + 4), cv::v_load(mask + c + 4), sum1);
        }
        for (; c + 4 <= end; c += 4)
            sum0 = cv::v_fma(cv::v_load(grey + c), cv::v_load(mask + c), sum0);
        rowSum = cv::v_reduce_sum(sum0 + sum1);
#endif
        for (; c < end; ++c)
            rowSum += grey[c] * mask[c];
        total += rowSum;
    }
    // No division is needed: the mean mask sums to 1, so the weighted sum is already the mean.
    return float(total);
}

} // namespace

cv::Point2f computeBaricenter(const cv::Mat1f& square, const CentroidMasks& masks)
{
    // The loops index the square by the masks' size, so another size would read outside its rows.
    if (masks.size <= 0 || square.rows != masks.size || square.cols != masks.size)
        return {0, 0};
    const float localMean = weightedMean(square, masks);
    const int half = (masks.size - 1) / 2;
    const float* columnOffsets = masks.columnOffsets.data();
    double weights = 0;
    double columnMoment = 0;
    double rowMoment = 0;
    for (int r = 0; r < masks.size; ++r) {
        const int first = masks.discStart[size_t(r)];
        const int end = masks.size - first;
        const float* grey = square.ptr<float>(r);
        const float* mask = masks.weight.ptr<float>(r);
        int c = first;
        float rowWeight = 0;
        float rowColumnMoment = 0;
#if CV_SIMD128
        const cv::v_float32x4 mean = cv::v_setall_f32(localMean);
        cv::v_float32x4 weightSum0 = cv::v_setzero_f32();
        cv::v_float32x4 weightSum1 = cv::v_setzero_f32();
        cv::v_float32x4 momentSum0 = cv::v_setzero_f32();
        cv::v_float32x4 momentSum1 = cv::v_setzero_f32();
        // The absolute difference lets pixels darker than the mean pull as strongly as brighter
        // ones.
        auto weightsAt = [&](int column) {
            return cv::v_abs(cv::v_load(grey + column) - mean) * cv::v_load(mask + column);
        };
        for (; c + 8 <= end; c += 8) {
            const cv::v_float32x4 w0 = weightsAt(c);
            const cv::v_float32x4 w1 = weightsAt(c + 4);
            weightSum0 = weightSum0 + w0;
            weightSum1 = weightSum1 + w1;
            momentSum0 = cv::v_fma(w0, cv::v_load(columnOffsets + c), momentSum0);
            momentSum1 = cv::v_fma(w1, cv::v_load(columnOffsets + c + 4), momentSum1);
        }
        for (; c + 4 <= end; c += 4) {
            const cv::v_float32x4 w = weightsAt(c);
            weightSum0 = weightSum0 + w;
            momentSum0 = cv::v_fma(w, cv::v_load(columnOffsets + c), momentSum0);
        }
        rowWeight = cv::v_reduce_sum(weightSum0 + weightSum1);
        rowColumnMoment = cv::v_reduce_sum(momentSum0 + momentSum1);
#endif
        for (; c < end; ++c) {
            const float w = std::abs(grey[c] - localMean) * mask[c];
            rowWeight += w;
            rowColumnMoment += w * columnOffsets[c];
        }
        weights += rowWeight;
        columnMoment += rowColumnMoment;
        // All pixels of a row share one row offset, so the row's total weight is multiplied once.
        rowMoment += double(rowWeight) * (r - half);
    }
    // Written as a negation so that a NaN total is caught as well as zero, before the divisions.
    if (!(weights > 0))
        return {0, 0};
    return {float(columnMoment / weights), float(rowMoment / weights)};
}

} // namespace ovt::fmd
