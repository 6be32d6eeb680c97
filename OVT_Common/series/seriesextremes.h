#pragma once

#include "ovt_common_global.h"

#include <QList>

#include <limits>

// Smallest and largest valid value of a series, kept per block of samples so that overwriting the
// current extreme costs one block and one pass over the block extremes instead of a rescan of every
// sample. Null values are skipped; a NaN never replaces an extreme (the comparisons are false), so
// the fold gives the same result as one pass over the samples in frame order.
class OVT_COMMON_EXPORT SeriesExtremes
{
public:
    static constexpr double initialMin = std::numeric_limits<double>::max();
    static constexpr double initialMax = -std::numeric_limits<double>::max();
    static constexpr qsizetype blockSize = 256;

    static void fold(double value, double& lo, double& hi)
    {
        if (value < lo)
            lo = value;
        if (hi < value)
            hi = value;
    }

    // The extremes of all samples given to it; the initial pair when none is valid.
    void extremes(double& lo, double& hi) const;

    // Whole-series operations.
    void rebuild(const QList<double>& samples);
    void clear();
    // The sample at the end was appended (valid or not).
    void appended(const QList<double>& samples);
    // The series grew or shrank at its end.
    void resized(const QList<double>& samples);
    // Samples first..last (inclusive) were overwritten in place.
    void changed(const QList<double>& samples, qsizetype first, qsizetype last);

private:
    void refreshBlock(const QList<double>& samples, qsizetype block);

    QList<double> m_lo;
    QList<double> m_hi;
};
