/*
 * Draws a green square and three lines of text straight into the caller's pixels; nothing is
 * copied or returned.
 */
#include "player/debugstamp.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

void stampDebugMarks(cv::Mat& frame, double frameTimeMs, double fps)
{
    if (frame.empty() || frame.type() != CV_8UC4)
        return;
    // Written as a whole 32-bit word, which a little-endian machine stores with the blue byte
    // first.
    constexpr uint32_t green = 0xFF00FF00u; // bytes B 0, G 255, R 0, A 255
    const int rowEnd = std::min(50, frame.rows);
    const int columnEnd = std::min(50, frame.cols);
    for (int y = 20; y < rowEnd; ++y) {
        auto* row = frame.ptr<uint32_t>(y);
        // A frame 30 columns wide fills columns 20 to 29; in one 10 wide both ends become 10 and
        // nothing is filled.
        std::fill(row + std::min(20, columnEnd), row + columnEnd, green);
    }
    const cv::Scalar blue(255, 0, 0, 255);
    const auto line = [&](const std::string& text, int y) {
        cv::putText(frame, text, cv::Point(20, y), cv::FONT_HERSHEY_PLAIN, 1.0, blue, 1, cv::LINE_8);
    };
    line("size: " + std::to_string(frame.cols) + " x " + std::to_string(frame.rows), 100);
    line("time: " + std::to_string(frameTimeMs), 120);
    line("fps: " + std::to_string(fps), 140);
}
