/*
 * Presents the tracker's measurements in Qt types and opens the tracking building blocks to
 * callers that hold plain vectors and raw frame bytes. The getters convert whatever results the
 * tracker holds at the moment of the call, and toObject() gathers the same getters into one map,
 * so the map and the properties agree. The static helpers convert their arguments and pass the
 * work to the functions in ovt::fmd. currentMeanDiameter() stands apart: it averages samples of a
 * graph series and leaves the tracker alone.
 */
#include "algorithms/ovtalgodiameterbar.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <QDebug>

#include <algorithm>
#include <cstddef>

namespace {

QVariantList pointList(const std::vector<cv::Point>& points)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const cv::Point& p : points)
        list.append(QPointF(p.x, p.y));
    return list;
}

} // namespace

OVTAlgoDiameterBar::OVTAlgoDiameterBar(QObject* parent)
    : QObject(parent)
{
}

QVariantList OVTAlgoDiameterBar::contour1() const
{
    return pointList(m_tracker.results().nearContour);
}

QVariantList OVTAlgoDiameterBar::contour2() const
{
    return pointList(m_tracker.results().farContour);
}

QPointF OVTAlgoDiameterBar::fwCentral() const
{
    const cv::Point2f& p = m_tracker.results().farCentral;
    return QPointF(p.x, p.y);
}

QPointF OVTAlgoDiameterBar::nwCentral() const
{
    const cv::Point2f& p = m_tracker.results().nearCentral;
    return QPointF(p.x, p.y);
}

void OVTAlgoDiameterBar::setBuffer(const QVariantList& valuesMm)
{
    std::vector<double> values;
    values.reserve(static_cast<size_t>(valuesMm.size()));
    for (const QVariant& value : valuesMm)
        values.push_back(value.toDouble());
    m_tracker.setBuffer(values);
}

QVariantMap OVTAlgoDiameterBar::toObject() const
{
    return QVariantMap{
        {QStringLiteral("contour1"), contour1()},
        {QStringLiteral("contour2"), contour2()},
        {QStringLiteral("fwCentral"), fwCentral()},
        {QStringLiteral("nwCentral"), nwCentral()},
        {QStringLiteral("meanDiameter"), meanDiameter()},
        {QStringLiteral("currDiameter"), currDiameter()},
    };
}

void OVTAlgoDiameterBar::initGaussian(std::vector<float>& mask, unsigned size, float sigma)
{
    cv::Mat1f values;
    ovt::fmd::initGaussian(values, size, sigma);
    mask.assign(values.begin(), values.end());
}

void OVTAlgoDiameterBar::equispaceRow(std::vector<cv::Point>& out, unsigned n, cv::Point2f a, cv::Point2f b)
{
    ovt::fmd::equispaceRow(out, n, a, b);
}

void OVTAlgoDiameterBar::computeBaricenter(const uint8_t* frame, unsigned width, cv::Point p,
                                           const std::vector<float>& meanMask, const std::vector<float>& weightMask,
                                           uint16_t size, cv::Point2f& offset)
{
    // Set before the checks, so that an early return leaves (0, 0) and not the caller's old value.
    offset = cv::Point2f(0, 0);
    // Widened before multiplying, because 65535 x 65535 would overflow an int. A size of 0 counts
    // as even and is turned away below.
    const size_t values = size_t(size) * size;
    if (!frame || size % 2 == 0 || meanMask.size() != values || weightMask.size() != values)
        return;
    const int half = (size - 1) / 2;
    ovt::fmd::CentroidMasks masks;
    masks.size = size;
    masks.mean = cv::Mat1f(size, size);
    masks.weight = cv::Mat1f(size, size);
    std::copy(meanMask.begin(), meanMask.end(), masks.mean.begin());
    std::copy(weightMask.begin(), weightMask.end(), masks.weight.begin());
    // Masks from outside may reach beyond the disc: every column of every row counts.
    masks.discStart.assign(size, 0);
    // The offsets run from -half to half: size 5 gives -2, -1, 0, 1, 2.
    for (int k = 0; k < size; ++k)
        masks.columnOffsets.push_back(float(k - half));
    cv::Mat1f square(size, size);
    for (int r = 0; r < size; ++r) {
        // Rows follow each other without padding, 4 bytes per pixel, and + 2 picks the red byte.
        // For p = (10, 20) and size 5 the first sample is row 18, column 8. The signed type keeps
        // the differences from wrapping.
        const uint8_t* row = frame + (ptrdiff_t(p.y) - half + r) * ptrdiff_t(width) * 4;
        for (int c = 0; c < size; ++c)
            square(r, c) = row[(ptrdiff_t(p.x) - half + c) * 4 + 2];
    }
    offset = ovt::fmd::computeBaricenter(square, masks);
}

double OVTAlgoDiameterBar::currentMeanDiameter(OVTGraphValues* series, double time) const
{
    if (!series) {
        qWarning() << "Mean diameter of no series";
        return ovt::nullValue;
    }
    const int last = series->frameFromTime(time);
    if (last < 0)
        return ovt::nullValue;
    // Frame 250 averages frames 151 to 250; frame 30 has only 0 to 30 to average.
    const int first = std::max(0, last - (meanWindowFrames - 1));
    // Sample and null value are both narrowed to float before they are compared, so a null that
    // went through single precision is still recognised.
    const float missing = float(ovt::nullValue);
    double sum = 0;
    int count = 0;
    for (int frame = first; frame <= last; ++frame) {
        const float value = float(series->valueAtPosition(frame));
        if (value != missing) {
            sum += value;
            ++count;
        }
    }
    // Divides by the valid samples, not by the window length, so gaps do not pull the mean down.
    return count > 0 ? sum / count : ovt::nullValue;
}
