#pragma once

#include <array>

// The reference population of the whole-study report: the cIMT and distensibility curves of seven
// percentile levels by age and sex, the percentile of a value against them, and the arterial age of
// a cIMT. Plain C++, so that the chart pictures are drawn from the same numbers
// (tools/make-report-charts.sh).
namespace carotidreference {

enum class Sex { Male, Female, Unknown };

constexpr int levelCount = 7;
// From the highest curve down: index 0 is the 97.5th percentile, index 6 the 2.5th.
constexpr std::array<double, levelCount> levels = {97.5, 90, 75, 50, 25, 10, 2.5};

// Curve values at one age, in the order of `levels`.
using Curves = std::array<float, levelCount>;

// cIMT in mm: the straight line through the values at 15 and at 85 years, at any age (not limited
// to that range). A patient of unknown sex gets the mean of the men's and the women's curves.
Curves imtCurves(Sex sex, double age);
// Distensibility in 10⁻³/kPa: mean + z × SD of the sex's model, x = age / 10.
Curves distensibilityCurves(Sex sex, double age);

// The percentile of `value` against the curves: 2 below the lowest curve, 98 above the highest, and
// linear between the two curves around it.
double percentile(double value, const Curves& curves);

// The age at which a cIMT (mm) is the 50th percentile, to the nearest year (halves away from zero);
// the mean of both sexes' ages for an unknown sex.
int arterialAge(Sex sex, double cImt);

} // namespace carotidreference
