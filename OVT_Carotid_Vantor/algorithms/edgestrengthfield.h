#pragma once

#include "plugin/imagebgra.h"

#include <cstddef>
#include <vector>

// The first-order absolute moment (FOAM) edge strength of a pair of disc kernels, evaluated on the red
// channel of one box of a frame. The box is copied into a float plane kept between frames; a window is
// gathered from it run by run (the disc's rows, never its zero corners) into one contiguous block, over
// which both sums run in SIMD lanes.
class EdgeStrengthField
{
public:
    // Kernels of side `size` (odd), size * size values row by row, both with the same disc support.
    // False, with nothing set, for kernels that do not fit the size.
    bool setKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel, int size);
    // Whether these are the kernels last set.
    bool hasKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel) const;
    int radius() const { return m_radius; }

    // Copies the red channel of the frame pixels x0 ... x1, y0 ... y1; false when the box leaves the frame.
    bool load(const ImageBGRA& frame, int x0, int y0, int x1, int y1);

    // At frame pixel (x, y); the caller keeps the kernel window inside the loaded box.
    float foam(int x, int y);
    float red(int x, int y) const { return m_plane[offset(x, y)]; }

private:
    struct Run
    {
        int dy;     // row offset from the centre
        int dx;     // column offset of the run's first entry
        int length;
        int weights; // index of its first weight
        std::ptrdiff_t planeOffset; // from the centre, in the loaded plane
    };

    std::size_t offset(int x, int y) const { return std::size_t(y - m_y0) * std::size_t(m_width) + std::size_t(x - m_x0); }

    std::vector<Run> m_runs;
    // The disc's weights in run order, padded with zeros to whole SIMD blocks.
    std::vector<float> m_meanWeights;
    std::vector<float> m_momentWeights;
    std::vector<float> m_window;
    std::vector<float> m_meanKernel;
    std::vector<float> m_momentKernel;
    int m_radius = 0;

    std::vector<float> m_plane;
    int m_x0 = 0;
    int m_y0 = 0;
    int m_width = 0;
};
