#pragma once

#include "plugin/imagebgra.h"

#include <cstddef>
#include <vector>

// The first-order absolute moment (FOAM) edge strength of a pair of disc kernels, evaluated on the red
// channel of one box of a frame. The box is copied column by column into a float plane kept between
// frames, so that the samples of a search column lie next to each other: a run of samples down one
// column is evaluated a block at a time, each kernel weight applied to the whole block in SIMD lanes.
class EdgeStrengthField
{
public:
    // With `wideLanes` the operator runs in the AVX2 build where the processor has it (x86-64), else in
    // the portable build; both give the same strengths to the bit.
    explicit EdgeStrengthField(bool wideLanes = true);

    // Kernels of side `size` (odd), size * size values row by row, both with the same disc support.
    // False, with nothing set, for kernels that do not fit the size.
    bool setKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel, int size);
    // Whether these are the kernels last set.
    bool hasKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel) const;
    int radius() const { return m_radius; }

    // Copies the red channel of the frame pixels x0 ... x1, y0 ... y1; false when the box leaves the frame.
    bool load(const ImageBGRA& frame, int x0, int y0, int x1, int y1);

    // The edge strength at (x, y), (x, y + 1), ... (x, y + count - 1) into strength[0 ... count - 1]; the
    // caller keeps the kernel windows inside the loaded box.
    void foamDown(int x, int y, int count, float* strength);
    // The edge strength at (xs[s], y + s) for s = 0 ... count - 1, down a column that steps sideways (a
    // rotated region), into strength[0 ... count - 1]; the caller keeps the windows inside the loaded box.
    void foamAlong(const int* xs, int y, int count, float* strength);
    float foam(int x, int y)
    {
        float strength = 0;
        foamDown(x, y, 1, &strength);
        return strength;
    }
    float red(int x, int y) const { return m_plane[offset(x, y)]; }

    // Partial sums of a window: the disc's weight k (row by row, zero corners left out) goes to sum
    // k % sums, and the sums are added in order.
    static constexpr int sums = 16;
    // Samples evaluated together, at most.
    static constexpr int largestBlock = 16;

private:
    std::size_t offset(int x, int y) const
    {
        return std::size_t(x - m_x0) * std::size_t(m_height) + std::size_t(y - m_y0);
    }

    // The disc's weights and their places in the window, partial sum by partial sum (see Taps).
    std::vector<float> m_meanWeights;
    std::vector<float> m_momentWeights;
    std::vector<int> m_dx;
    std::vector<int> m_dy;
    std::vector<std::ptrdiff_t> m_planeOffsets; // from the window's centre, in the loaded plane
    std::size_t m_perSum = 0;                   // weights in each partial sum
    std::vector<float> m_meanKernel;
    std::vector<float> m_momentKernel;
    int m_radius = 0;

    std::vector<float> m_plane; // column by column
    int m_x0 = 0;
    int m_y0 = 0;
    int m_height = 0;
    bool m_wideLanes = false;
};
