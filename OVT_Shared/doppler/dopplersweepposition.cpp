/*
 * Reduces the visible part of the region to one smoothed brightness sum per column and returns the
 * column with the lowest sum, counted from the region's left edge.
 */
#include "doppler/dopplersweepposition.h"

#include "doppler/dopplerframe.h"

#include <opencv2/imgproc.hpp>

namespace ovt::doppler {

float SweepPositionFinder::find(const ImageBGRA& image, const ROI_int& roi)
{
    const FrameWindow window = frameWindow(roi, image);
    if (window.empty())
        return -1.0f;
    const cv::Mat frame(image.height, image.width, CV_8UC4, image.data);
    const cv::Rect inside(roi.x + window.colBegin, roi.y + window.rowBegin, window.colEnd - window.colBegin,
                          window.rowEnd - window.rowBegin);
    cv::cvtColor(frame(inside), m_grey, cv::COLOR_BGRA2GRAY);
    // Grey levels up to 30 become 0 and brighter ones keep their value, so faint noise adds
    // nothing to a column's sum.
    cv::threshold(m_grey, m_grey, 30, 255, cv::THRESH_TOZERO);
    cv::reduce(m_grey, m_sums, 0, cv::REDUCE_SUM, CV_32F);
    cv::GaussianBlur(m_sums, m_smoothed, cv::Size(5, 5), 0, 0, cv::BORDER_REFLECT_101);
    cv::Point darkest;
    cv::minMaxLoc(m_smoothed, nullptr, nullptr, &darkest, nullptr);
    return float(window.colBegin + darkest.x);
}

} // namespace ovt::doppler
