#include "algorithms/diameterpostprocessing.h"

#include "algorithms/ovtalgodistension.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QDebug>

#include <cmath>

namespace DiameterPostProcessing {

namespace {

// Values that are missing, or not numbers (they would spread over the whole kernel), are repaired.
bool usable(double value)
{
    return ovt::isValid(value) && std::isfinite(value);
}

// Fills the missing entries of x in place; returns the indices of the runs longer than `half`.
std::vector<int> repair(std::vector<double>& x, int half, int& firstValid)
{
    const int size = int(x.size());
    int first = size - 1;
    for (int i = 0; i < size; ++i) {
        if (usable(x[size_t(i)])) {
            first = i;
            break;
        }
    }
    int last = 0;
    for (int i = size - 1; i >= 0; --i) {
        if (usable(x[size_t(i)])) {
            last = i;
            break;
        }
    }
    for (int i = 0; i < first; ++i)
        x[size_t(i)] = x[size_t(first)];
    for (int i = last + 1; i < size; ++i)
        x[size_t(i)] = x[size_t(last)];

    std::vector<int> longGaps;
    for (int a = first + 1; a < last; ++a) {
        if (usable(x[size_t(a)]))
            continue;
        int b = a;
        while (!usable(x[size_t(b + 1)]))
            ++b;
        const double before = x[size_t(a - 1)];
        const double after = x[size_t(b + 1)];
        const int span = b - a + 2;
        for (int m = 1; m <= b - a + 1; ++m)
            x[size_t(a - 1 + m)] = before + m * (after - before) / span;
        if (b - a + 1 > half) {
            for (int g = a; g <= b; ++g)
                longGaps.push_back(g);
        }
        a = b;
    }
    firstValid = first;
    return longGaps;
}

} // namespace

bool run(const std::vector<double>& kernel, const OVTGraphValues* unfiltered, OVTGraphValues* filtered,
         TimedList* pulses)
{
    if (!unfiltered || !filtered || !pulses) {
        qWarning() << "Diameter post-processing needs the unfiltered and filtered series and the pulse list";
        return false;
    }
    if (kernel.empty() || kernel.size() % 2 == 0) {
        qWarning() << "Diameter post-processing without a filter kernel of odd length:" << kernel.size();
        return false;
    }
    const int n = int(kernel.size());
    const int half = (n - 1) / 2;
    const QList<double>& samples = unfiltered->values();
    const int count = int(samples.size());

    std::vector<double> x(size_t(count + 2 * half), ovt::nullValue);
    for (int i = 0; i < count; ++i)
        x[size_t(half + i)] = samples[i];
    int firstValid = 0;
    const std::vector<int> longGaps = repair(x, half, firstValid);

    filtered->clear();
    for (int t = half; t < count + half; ++t) {
        double y = 0;
        for (int i = 0; i < n; ++i)
            y += kernel[size_t(i)] * x[size_t(t - half + i)];
        // Leading missing values stay missing (also every value of a series without any).
        filtered->append(t < firstValid ? ovt::nullValue : y);
    }

    pulses->clear();
    OVTAlgoDistension detector;
    detector.algoDistensioInit(filtered->fps());
    const QList<double>& output = filtered->values();
    for (int k = 0; k < count; ++k) {
        detector.algoDistensionProcess(float(output[k]), filtered->timeFromFrame(k));
        if (detector.distensibilityAvailable()) {
            pulses->append(detector.timeLocalMin());
            pulses->append(detector.timeLocalMax());
        }
    }

    std::vector<double> gapTimes;
    gapTimes.reserve(longGaps.size());
    for (int g : longGaps) {
        filtered->insert(ovt::nullValue, g - half);
        gapTimes.push_back(filtered->timeFromFrame(g - half));
    }

    // From the last entry back; a pair that touches a long gap goes as a whole.
    for (int k = pulses->listSize() - 1; k >= 0; --k) {
        const double time = pulses->at(k).toDouble();
        bool inGap = false;
        for (double gapTime : gapTimes) {
            if (time == gapTime) {
                inGap = true;
                break;
            }
        }
        if (!inGap)
            continue;
        const int first = k % 2 == 0 ? k : k - 1;
        pulses->removeAt(uint(first + 1));
        pulses->removeAt(uint(first));
        k = first;
    }
    return true;
}

} // namespace DiameterPostProcessing
