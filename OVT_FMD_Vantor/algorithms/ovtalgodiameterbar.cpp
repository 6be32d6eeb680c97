#include "algorithms/ovtalgodiameterbar.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <QDebug>

#include <algorithm>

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

double OVTAlgoDiameterBar::currentMeanDiameter(OVTGraphValues* series, double time) const
{
    if (!series) {
        qWarning() << "Mean diameter of no series";
        return ovt::nullValue;
    }
    const int last = series->frameFromTime(time);
    if (last < 0)
        return ovt::nullValue;
    const int first = std::max(0, last - (meanWindowFrames - 1));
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
    return count > 0 ? sum / count : ovt::nullValue;
}
