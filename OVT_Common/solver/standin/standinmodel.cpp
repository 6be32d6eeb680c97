/*
 * Validates a request's diameter wave and pressures, scales the wave to pressure, resamples it
 * evenly and derives the reply's numbers from that curve, with age and sex for a few of them. No
 * state is kept between calls, so equal requests give equal results. A negative status is returned
 * before the result is assigned, which leaves the caller's object untouched.
 */
#include "standinmodel.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shared by resample and heartRate: a sample's index times this step is its time from the start of
// the wave.
constexpr double stepMs = 10.0;
constexpr double forwardShare = 0.6;
constexpr double inflectionShare = 0.8;

// The wave at every 10 ms from its first time to its last, by linear interpolation.
std::vector<double> resample(const std::vector<double>& times, const std::vector<double>& values)
{
    // Needs at least two times in rising order, which calculate checks first. The last time is
    // sampled only when it falls on the grid: a wave from 0 to 25 ms gives samples at 0, 10 and
    // 20.
    std::vector<double> samples;
    size_t j = 0;
    for (double t = times.front(); t <= times.back(); t += stepMs) {
        // Both t and j only move forward, so one pass is enough, and the bound keeps j + 1 a valid
        // index. With times 0, 15, 30 and t = 20, j becomes 1 and f is 5 / 15.
        while (j + 2 < times.size() && times[j + 1] < t)
            ++j;
        const double span = times[j + 1] - times[j];
        const double f = span > 0.0 ? std::clamp((t - times[j]) / span, 0.0, 1.0) : 0.0;
        samples.push_back(values[j] + f * (values[j + 1] - values[j]));
    }
    return samples;
}

// Beats per minute from the upward crossings of the mean; 0 with fewer than two.
double heartRate(const std::vector<double>& samples)
{
    double mean = 0.0;
    for (double v : samples)
        mean += v;
    mean /= double(samples.size());
    std::vector<double> crossings;
    // A crossing is placed between two samples by interpolation: with a mean of 100, samples of 98
    // at index 4 and 102 at index 5 cross at 4.5. Pairing < with >= keeps a sample equal to the
    // mean from counting twice.
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < mean && samples[i] >= mean)
            crossings.push_back(double(i - 1) + (mean - samples[i - 1]) / (samples[i] - samples[i - 1]));
    }
    if (crossings.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods. Crossings at 0.5 and 80.5 give 80 * 10 / 1 = 800 ms,
    // which is 75 beats per minute.
    const double periodMs = (crossings.back() - crossings.front()) * stepMs / double(crossings.size() - 1);
    return 60000.0 / periodMs;
}

QJsonArray toArray(const std::vector<double>& values)
{
    QJsonArray array;
    for (double v : values)
        array.append(std::round(v * 100.0) / 100.0);
    return array;
}

} // namespace

int standinmodel::calculate(const QJsonObject& request, QJsonObject& result)
{
    const QJsonArray diameters = request.value(QLatin1String("diameterWave")).toArray();
    const QJsonArray times = request.value(QLatin1String("tDiameterWave")).toArray();
    const double sbp = request.value(QLatin1String("sbp")).toDouble();
    const double dbp = request.value(QLatin1String("dbp")).toDouble();
    // A missing pressure reads as 0 and fails here. The negated comparisons also turn away a NaN.
    if (diameters.size() < 2 || diameters.size() != times.size() || !(sbp > dbp) || !(dbp > 0.0))
        return -5;
    std::vector<double> t;
    std::vector<double> d;
    for (qsizetype i = 0; i < diameters.size(); ++i) {
        if (!diameters.at(i).isDouble() || !times.at(i).isDouble())
            return -5;
        // Equal times are refused too, so each span that resample divides by is positive.
        if (!t.empty() && times.at(i).toDouble() <= t.back())
            return -5;
        t.push_back(times.at(i).toDouble());
        d.push_back(diameters.at(i).toDouble());
    }
    // Ten minutes at most: the resampled wave stays small.
    if (t.back() - t.front() > 600000.0)
        return -5;
    const auto [low, high] = std::minmax_element(d.begin(), d.end());
    const double dMin = *low;
    const double dMax = *high;
    // A flat wave would make the scaling below divide by zero.
    if (!(dMax > dMin))
        return -1;

    // With 80 and 120 as pressures and diameters from 5.0 to 6.0, a diameter of 5.5 becomes 100.
    std::vector<double> pressures;
    for (double v : d)
        pressures.push_back(dbp + (sbp - dbp) * (v - dMin) / (dMax - dMin));
    const std::vector<double> curve = resample(t, pressures);
    // The extremes are looked up again because the 10 ms grid can step over a peak, which leaves
    // cSBP below the requested sbp.
    const auto [cLow, cHigh] = std::minmax_element(curve.begin(), curve.end());
    const double cDbp = *cLow;
    const double cSbp = *cHigh;
    const double pulse = cSbp - cDbp;
    std::vector<double> forward;
    double mean = 0.0;
    for (double p : curve) {
        forward.push_back(cDbp + forwardShare * (p - cDbp));
        mean += p;
    }
    mean /= double(curve.size());

    const double hr = heartRate(curve);
    const double age = request.value(QLatin1String("age")).toDouble();
    // Age 50 with sex 1 gives 70 - 10 + 8 = 68.
    const double sv = 70.0 - 0.2 * age + (request.value(QLatin1String("sex")).toInt() == 1 ? 8.0 : 0.0);
    const double iBp = cDbp + inflectionShare * pulse;

    // "rp" divides by the heart rate, so it is set to 0 when no rate was found.
    result = QJsonObject{
        {QStringLiteral("cSBP"), cSbp},
        {QStringLiteral("cDBP"), cDbp},
        {QStringLiteral("sv"), sv},
        {QStringLiteral("hr"), hr},
        {QStringLiteral("pwv"), 4.0 + 0.08 * age},
        {QStringLiteral("aix"), (cSbp - iBp) / pulse},
        {QStringLiteral("refMag"), (1.0 - forwardShare) / forwardShare},
        {QStringLiteral("pf_amp"), forwardShare * pulse},
        {QStringLiteral("pb_amp"), (1.0 - forwardShare) * pulse},
        {QStringLiteral("iBP"), iBp},
        {QStringLiteral("rp"), hr > 0.0 ? mean / (sv * hr / 60.0) : 0.0},
        {QStringLiteral("cCurve"), toArray(curve)},
        {QStringLiteral("cForwardWave"), toArray(forward)},
        {QStringLiteral("quality"), 90},
    };
    return 0;
}
