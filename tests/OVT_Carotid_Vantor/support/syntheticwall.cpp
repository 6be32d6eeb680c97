/*
 * Renders grey-level pictures of a straight, possibly tilted vessel and supplies the exact
 * geometry that a measurement on them can be compared with. For a sequence, a frame number becomes
 * a time, the time a pulse between 0 and 1, and the pulse a shifted copy of the diastolic scene,
 * which drawWallScene turns into pixels. The diameter comes from that same shifted scene, so
 * picture and expected value cannot drift apart. No state is kept between calls: the noise depends
 * on the scene's seed alone.
 */
#include "syntheticwall.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>

namespace ovt::test {

namespace {

constexpr double degree = 3.141592653589793 / 180;

double phi(double z)
{
    // Far from the interface the step is whole (to double precision), without the costly erfc.
    if (z < -9)
        return 0;
    if (z > 9)
        return 1;
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

} // namespace

void WallScene::tilt(double degrees)
{
    for (WallInterface* interface : {&nearMA, &nearLI, &farLI, &farMA})
        interface->tiltDegrees = degrees;
}

double WallScene::rowAt(const WallInterface& interface, double x) const
{
    // Rows grow downward, so a positive tilt lowers the line to the right: row 60 at 45 degrees is
    // row 70 ten columns past the pivot.
    return interface.row + std::tan(interface.tiltDegrees * degree) * (x - pivotX);
}

double WallScene::thickness(const WallInterface& upper, const WallInterface& lower) const
{
    // The row gap is vertical, and the cosine makes it perpendicular: rows 60 and 180 tilted by 60
    // degrees are 120 * 0.5 = 60 px apart. Only the upper tilt is read, so both must be equal.
    return (lower.row - upper.row) * std::cos(upper.tiltDegrees * degree);
}

void SyntheticFrame::copyColumns(const SyntheticFrame& from, int x0, int x1)
{
    for (int y = 0; y < height; ++y) {
        const size_t begin = (size_t(y) * size_t(width) + size_t(x0)) * 4;
        // The + 1 makes x1 inclusive: x0 == x1 copies one pixel, four bytes, per row.
        const size_t end = (size_t(y) * size_t(width) + size_t(x1) + 1) * 4;
        std::copy(from.pixels.begin() + std::ptrdiff_t(begin), from.pixels.begin() + std::ptrdiff_t(end),
                  pixels.begin() + std::ptrdiff_t(begin));
    }
}

SyntheticFrame drawWallScene(const WallScene& scene)
{
    SyntheticFrame frame;
    frame.width = scene.width;
    frame.height = scene.height;
    frame.pixels.resize(size_t(scene.width) * size_t(scene.height) * 4);
    cv::RNG rng(scene.seed);

    // Signed distance below an interface line, in px: (y - row(x)) * cos(tilt).
    struct Line
    {
        double row;
        double slope;
        double cosine;
        double below(double x, double y) const { return (y - row - slope * x) * cosine; }
    };
    const auto lineOf = [&scene](const WallInterface& interface) {
        const double tilt = interface.tiltDegrees * degree;
        // Moves the reference from the pivot to column 0, so that below() can use x directly.
        return Line{interface.row - std::tan(tilt) * scene.pivotX, std::tan(tilt), std::cos(tilt)};
    };
    const Line nearMA = lineOf(scene.nearMA);
    const Line nearLI = lineOf(scene.nearLI);
    const Line farLI = lineOf(scene.farLI);
    const Line farMA = lineOf(scene.farMA);
    // Each interface crossed adds or takes one step. With the default levels the column runs 215,
    // 95, 15, 95, 215 from top to bottom.
    const double outerStep = scene.adventitia - scene.intimaMedia;
    const double innerStep = scene.intimaMedia - scene.lumen;
    const double s = scene.edgeSigma;
    uint8_t* pixel = frame.pixels.data();
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            double level = scene.adventitia - outerStep * phi(nearMA.below(x, y) / s)
                           - innerStep * phi(nearLI.below(x, y) / s) + innerStep * phi(farLI.below(x, y) / s)
                           + outerStep * phi(farMA.below(x, y) / s);
            if (scene.noiseSigma > 0)
                level += rng.gaussian(scene.noiseSigma);
            // Noise can push the level outside a byte; without the clamp, -3 would wrap to 253
            // instead of becoming 0.
            const auto red = uint8_t(std::clamp(std::lround(level), 0L, 255L));
            // Blue and green carry other pictures: only red may be read.
            pixel[0] = uint8_t(255 - red);
            pixel[1] = uint8_t((x * 7 + y * 3) & 0xff);
            pixel[2] = red;
            pixel[3] = 255;
            pixel += 4;
        }
    }
    return frame;
}

double WallSequence::pulse(double time) const
{
    // fmod keeps the sign of its first argument, so times before the first foot come out negative
    // and need one period added. By default time 0 gives -0.3, then about 0.533 s into the cycle.
    double t = std::fmod(time - firstFoot, period());
    if (t < 0)
        t += period();
    if (t < upstroke)
        return 0.5 * (1 - std::cos(3.141592653589793 * t / upstroke));
    // Both branches give 1 at t == upstroke, so the curve has no jump there. The upstroke must lie
    // between 0 and the period.
    return 0.5 * (1 + std::cos(3.141592653589793 * (t - upstroke) / (period() - upstroke)));
}

WallScene WallSequence::sceneAt(int frame) const
{
    WallScene scene = diastole;
    scene.seed = diastole.seed + unsigned(frame);
    // Each wall takes half the distension. Dividing by the cosine below turns this perpendicular
    // shift into rows; both interfaces of a wall move alike, so its thickness stays the same.
    const double shift = 0.5 * distension * pulse(timeOf(frame));
    for (WallInterface* wall : {&scene.nearMA, &scene.nearLI})
        wall->row -= shift / std::cos(wall->tiltDegrees * degree);
    for (WallInterface* wall : {&scene.farLI, &scene.farMA})
        wall->row += shift / std::cos(wall->tiltDegrees * degree);
    return scene;
}

double WallSequence::diameterAt(int frame) const
{
    const WallScene scene = sceneAt(frame);
    return scene.thickness(scene.nearMA, scene.farMA);
}

} // namespace ovt::test
