#pragma once

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>

namespace ovt::test::videos {

// `frames` BGRA frames of one size at `fps`, written to `path` by the library's recorder; false when it
// could not be.
bool writeFrames(const QString& path, int frames, double fps, const std::function<cv::Mat(int)>& frame);

} // namespace ovt::test::videos
