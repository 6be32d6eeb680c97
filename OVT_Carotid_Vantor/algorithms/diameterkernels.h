#pragma once

#include <map>
#include <vector>

// The low-pass FIR kernels of the diameter, one per frame rate (frames per second): odd, symmetric
// (linear phase), 7 taps up to 36 fps, 9 up to 66 fps, 11 above.
namespace DiameterKernels {

// The stored kernels by frame rate, as stored (their sums lie near 1, not at 1).
std::map<int, std::vector<double>> table();

// The kernel of the key nearest to fps (a tie goes to the lower key; a frame rate that is not a number
// takes the first key), divided by its sum.
std::vector<double> select(double fps);

} // namespace DiameterKernels
