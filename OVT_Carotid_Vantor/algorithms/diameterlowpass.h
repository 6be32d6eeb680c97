#pragma once

#include <vector>

// The on-line low-pass step of the diameter: a causal FIR window over the last raw values, h = (n - 1) / 2
// frames late, published with the current frame's time. Missing frames are filled by interpolation;
// a long gap, or a time that does not advance by half a frame, restarts the window with a prefill.
class DiameterLowPass
{
public:
    DiameterLowPass();

    // A new kernel (n odd, normalised) and frame rate; the window is kept.
    void setKernel(const std::vector<double>& coefficients, double fps);
    // Empties the window; the next value starts it again.
    void reset();

    // Feeds the raw value of the frame at `time` (s); returns the filtered value, or `value` itself
    // until the window is full.
    float step(float value, double time);

    const std::vector<double>& coefficients() const { return m_coefficients; }
    double fps() const { return m_fps; }
    const std::vector<float>& history() const { return m_history; }
    double lastFrameTime() const { return m_lastFrameTime; }

private:
    void prefill(float value, double time);

    std::vector<double> m_coefficients;
    double m_fps = -1;
    std::vector<float> m_history; // oldest first
    double m_lastFrameTime = -1;
};
