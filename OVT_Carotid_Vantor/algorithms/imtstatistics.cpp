#include "algorithms/imtstatistics.h"

#include <QVector2D>

#include <cmath>
#include <limits>

namespace {

// The spline is sampled every half pixel.
constexpr double splineStep = 0.5;

} // namespace

void ImtStatistics::compute(const std::vector<cv::Point>& pointsLI, const std::vector<cv::Point>& pointsMA,
                            float slopeMA, float calibration, float& imtMin, float& imtMax, float& imtStd)
{
    m_spline.points.clear();
    for (const cv::Point& p : pointsMA)
        m_spline.points.append(QPointF(p.x, p.y));
    m_spline.computeCPs();

    const QVector2D normal = QVector2D(-slopeMA, 1).normalized();
    m_samples.clear();
    for (const cv::Point& p : pointsLI) {
        double t = 0;
        if (m_spline.intersectsLine(QPointF(p.x, p.y), normal, t, splineStep))
            m_samples.push_back(t / calibration);
    }

    imtMin = std::numeric_limits<float>::infinity();
    imtMax = 0;
    imtStd = 0;
    if (m_samples.empty())
        return;

    double smallest = std::numeric_limits<double>::max();
    double largest = 0;
    double sum = 0;
    for (const double v : m_samples) {
        if (std::abs(v) < std::abs(smallest))
            smallest = v;
        if (std::abs(v) > std::abs(largest))
            largest = v;
        sum += v;
    }
    const double mean = sum / double(m_samples.size());
    double squares = 0;
    for (const double v : m_samples)
        squares += (v - mean) * (v - mean);
    imtMin = float(smallest);
    imtMax = float(largest);
    imtStd = float(std::sqrt(squares / double(m_samples.size())));
}
