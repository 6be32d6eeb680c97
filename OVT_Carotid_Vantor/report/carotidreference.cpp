/*
 * Computes reference curves for cIMT and distensibility from fixed tables and formulas, and places
 * a patient's value among them. The curve functions fill seven values from the highest level down,
 * and percentile() relies on that order when it searches for the two neighbours of a value. An
 * unknown sex runs both models and takes the mean. Nothing is stored between calls, so they may
 * come in any order and from any thread.
 */
#include "report/carotidreference.h"

#include <algorithm>
#include <cmath>

namespace carotidreference {

namespace {

// cIMT in mm at 15 and at 85 years, per level.
constexpr Curves menAt15 = {0.540f, 0.492f, 0.449f, 0.401f, 0.354f, 0.311f, 0.263f};
constexpr Curves menAt85 = {1.028f, 0.937f, 0.856f, 0.766f, 0.675f, 0.594f, 0.503f};
constexpr Curves womenAt15 = {0.527f, 0.482f, 0.441f, 0.396f, 0.351f, 0.311f, 0.265f};
constexpr Curves womenAt85 = {0.989f, 0.904f, 0.828f, 0.744f, 0.660f, 0.585f, 0.500f};

// Standard scores of the levels, single precision as the reference tables give them.
constexpr Curves zScores = {1.96f, 1.28f, 0.67f, 0.0f, -0.67f, -1.28f, -1.96f};

// Interpolates each level over the 70 years between the tables and extends the line outside them.
// Men's median at 50: 0.401 + (0.766 - 0.401) * 35 / 70 = 0.5835 mm.
Curves imtLine(const Curves& at15, const Curves& at85, double age)
{
    const float years = static_cast<float>(age) - 15.0f;
    Curves curves{};
    for (int i = 0; i < levelCount; ++i)
        curves[i] = at15[i] + (at85[i] - at15[i]) * years / 70.0f;
    return curves;
}

// The scores run from high to low, so the curves descend only while sd is positive.
Curves normalCurves(double mean, double sd)
{
    Curves curves{};
    for (int i = 0; i < levelCount; ++i)
        curves[i] = static_cast<float>(mean + zScores[i] * sd);
    return curves;
}

// At 50 years x is 5, the mean about 18.8 and the SD about 5.6. Age 0 divides by zero and a
// negative age has no real root; percentile() turns such curves into 0.
Curves menDistensibility(double age)
{
    const double x = age / 10.0;
    return normalCurves(70.85 / std::sqrt(x) - 12.85, 154.3 / age + 2.51);
}

Curves womenDistensibility(double age)
{
    const double x = age / 10.0;
    return normalCurves(4.958 + (1.399 + 218.2 * std::log(x)) / (x * x), 21.55 / std::sqrt(x) - 3.664);
}

Curves average(const Curves& men, const Curves& women)
{
    Curves curves{};
    for (int i = 0; i < levelCount; ++i)
        curves[i] = (men[i] + women[i]) / 2.0f;
    return curves;
}

// Inverts the line micrometres = 323.5 + 5.201 * age: 583.5 gives 49.99, in step with the median
// of 0.5835 mm that imtLine() gives men at 50.
double menArterialAge(double micrometres)
{
    return (micrometres - 323.5) / 5.201;
}

double womenArterialAge(double micrometres)
{
    return (micrometres - 321.7) / 4.971;
}

} // namespace

Curves imtCurves(Sex sex, double age)
{
    switch (sex) {
    case Sex::Male:
        return imtLine(menAt15, menAt85, age);
    case Sex::Female:
        return imtLine(womenAt15, womenAt85, age);
    case Sex::Unknown:
        break;
    }
    return average(imtLine(menAt15, menAt85, age), imtLine(womenAt15, womenAt85, age));
}

Curves distensibilityCurves(Sex sex, double age)
{
    switch (sex) {
    case Sex::Male:
        return menDistensibility(age);
    case Sex::Female:
        return womenDistensibility(age);
    case Sex::Unknown:
        break;
    }
    return average(menDistensibility(age), womenDistensibility(age));
}

double percentile(double value, const Curves& curves)
{
    // Curves of an age the models do not reach (0 and below) give no percentile.
    if (!std::isfinite(value) || !std::all_of(curves.begin(), curves.end(), [](float v) { return std::isfinite(v); }))
        return 0;
    if (value < curves[levelCount - 1])
        return 2;
    if (value > curves[0])
        return 98;
    // The first curve at or below the value is its lower neighbour. For a man of 50, 0.618 mm lies
    // halfway between 0.5835 (50) and 0.6525 (75), which gives 62.5. A value on the lowest curve
    // gives 2.5, not 2.
    for (int a = 1; a < levelCount; ++a) {
        if (curves[a] <= value) {
            const double span = double(curves[a - 1]) - double(curves[a]);
            // Happens only when the value equals both top curves; further down, the previous pass
            // has already shown the upper curve to be above the value.
            if (span == 0)
                return levels[a];
            return levels[a] + (value - curves[a]) * (levels[a - 1] - levels[a]) / span;
        }
    }
    // Only curves out of order get here: the value lies on the highest one.
    return levels[0];
}

// The result may be negative: a cIMT of 0 gives -62 for men, so a caller has to tell a missing
// cIMT apart itself.
int arterialAge(Sex sex, double cImt)
{
    const double micrometres = 1000.0 * cImt;
    double age = 0;
    switch (sex) {
    case Sex::Male:
        age = menArterialAge(micrometres);
        break;
    case Sex::Female:
        age = womenArterialAge(micrometres);
        break;
    case Sex::Unknown:
        age = (menArterialAge(micrometres) + womenArterialAge(micrometres)) / 2.0;
        break;
    }
    // std::clamp lets a NaN through, and converting that to int would be undefined.
    if (!std::isfinite(age))
        return 0;
    // Far outside what the report shows ("< 15", "> 85"), and inside the range of an int.
    return static_cast<int>(std::round(std::clamp(age, -1.0e6, 1.0e6)));
}

} // namespace carotidreference
