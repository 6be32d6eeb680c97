#pragma once

#include "plugin/imagebgra.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovt::test {

// A straight interface between two layers: its row at the scene's pivot column and its tilt in degrees
// (clockwise on the screen, y downward).
struct WallInterface
{
    double row = 0;
    double tiltDegrees = 0;
};

// A B-mode picture of a straight artery with known interfaces. From top to bottom: adventitia, near
// media (between near MA and near LI), lumen, far intima-media (far LI to far MA), adventitia. Each
// interface is a smooth step level * Phi(d / edgeSigma) of the signed distance d of the pixel centre
// from its line, so a sub-pixel row is a real position. Only the red channel carries the picture.
struct WallScene
{
    int width = 240;
    int height = 240;
    double pivotX = 120;
    WallInterface nearMA{60, 0};
    WallInterface nearLI{70, 0};
    WallInterface farLI{170, 0};
    WallInterface farMA{180, 0};
    double edgeSigma = 0.7; // px
    double noiseSigma = 0;  // grey levels, Gaussian, from `seed`
    unsigned seed = 1;
    double lumen = 15;
    double intimaMedia = 95;
    double adventitia = 215;

    // Gives all four interfaces one tilt.
    void tilt(double degrees);
    // Row of an interface at column x.
    double rowAt(const WallInterface& interface, double x) const;
    // Perpendicular distance between two parallel interfaces.
    double thickness(const WallInterface& upper, const WallInterface& lower) const;
};

// A frame of exactly width * height BGRA pixels, so that the address sanitizer catches any read past it.
struct SyntheticFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    ImageBGRA view() { return {pixels.data(), width, height}; }
    // Red channel at (x, y).
    uint8_t red(int x, int y) const { return pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 2]; }
    // Takes columns x0 ... x1 from another frame of the same size.
    void copyColumns(const SyntheticFrame& from, int x0, int x1);
};

SyntheticFrame drawWallScene(const WallScene& scene);

// A pulsating artery: from the diastolic scene, the near and the far wall move apart along their normal
// by half the distension each, following an asymmetric pulse (a raised-cosine upstroke from the foot to
// the peak, then a raised-cosine fall over the rest of the cycle), periodic in time, with a foot at
// `firstFoot`. Frame k is taken at k / fps; its noise seed is the scene's seed plus k.
struct WallSequence
{
    WallScene diastole;
    double fps = 25;
    double bpm = 72;
    double upstroke = 0.12;  // s, foot to peak
    double distension = 5;   // px, perpendicular to the walls
    double firstFoot = 0.3;  // s

    double period() const { return 60 / bpm; }
    // 0 at every foot, 1 at every peak.
    double pulse(double time) const;
    double footTime(int cycle) const { return firstFoot + cycle * period(); }
    double peakTime(int cycle) const { return footTime(cycle) + upstroke; }
    double timeOf(int frame) const { return frame / fps; }
    WallScene sceneAt(int frame) const;
    // Near MA to far MA, perpendicular to the walls (px).
    double diameterAt(int frame) const;
    SyntheticFrame frame(int k) const { return drawWallScene(sceneAt(k)); }
};

} // namespace ovt::test
