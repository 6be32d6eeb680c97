#include "drawing/drawingmanager.h"

#include <QDebug>
#include <QHash>
#include <QMetaEnum>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct DotStyle
{
    QColor color;
    double radius;
};

// Colour and radius of the dot types 0-11.
DotStyle dotStyle(DrawingManager::Type type)
{
    const QColor cyan(0, 255, 255);
    const QColor red(255, 0, 0);
    const QColor cyanT(0, 255, 255, 80);
    const QColor redT(255, 0, 0, 80);
    switch (type) {
    case DrawingManager::DiameterPointsLI: return {cyan, 1.5};
    case DrawingManager::DiameterTPointsLI: return {cyanT, 1.5};
    case DrawingManager::DiameterPointsMA: return {red, 1.5};
    case DrawingManager::DiameterTPointsMA: return {redT, 1.5};
    case DrawingManager::CenterPoints: return {red, 3.0};
    case DrawingManager::CenterTPoints: return {redT, 3.0};
    case DrawingManager::DiameterPoints: return {cyan, 1.5};
    case DrawingManager::DiameterTPoints: return {cyanT, 1.5};
    case DrawingManager::DopplerPoints: return {QColor(0, 255, 0), 1.0};
    case DrawingManager::DopplerPosPeakPoints: return {red, 2.0};
    case DrawingManager::DopplerNegPeakPoints: return {QColor(0, 174, 239), 2.0};
    case DrawingManager::DopplerEDPeakPoints: return {QColor(0, 0, 255), 2.0};
    default: return {QColor(), 0.0};
    }
}

int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double lowest = double(std::numeric_limits<int>::min());
    constexpr double highest = double(std::numeric_limits<int>::max());
    return int(std::trunc(std::clamp(value, lowest, highest)));
}

} // namespace

DrawingManager::DrawingManager(QObject* parent) : QObject(parent) {}

QImage DrawingManager::wrapFrame(const cv::Mat& frame)
{
    return QImage(frame.data, frame.cols, frame.rows, qsizetype(frame.step[0]), frameFormat);
}

void DrawingManager::drawOverlay(const cv::Mat& frame, Type type, const QVariantList& points)
{
    if (frame.empty()) {
        qWarning("Frame is empty. Cannot draw on it.");
        return;
    }
    // Wrapping anything but four 8-bit channels would paint past the matrix's rows.
    if (frame.type() != CV_8UC4 || frame.dims != 2) {
        qWarning() << "DrawingManager::drawOverlay: the frame is not a B, G, R, A matrix, type" << frame.type();
        return;
    }
    if (points.isEmpty())
        return;
    if (type >= DiameterPointsLI && type <= DopplerEDPeakPoints) {
        QImage image = wrapFrame(frame);
        const DotStyle style = dotStyle(type);
        drawPoints(image, points, style.color, style.radius);
    } else if ((type == ZeroLine || type == UpdateLine) && points.size() == 2) {
        QImage image = wrapFrame(frame);
        drawLine(image, points.at(0).toPointF(), points.at(1).toPointF(), QColor(255, 255, 0), 1.5);
    }
}

void DrawingManager::drawPoints(QImage& image, const QVariantList& points, const QColor& color, double radius)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    const double diameter = 2 * radius;
    for (const QVariant& entry : points) {
        const QPointF p = entry.toPointF();
        // The painter would draw nothing for them, but log each one.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        painter.drawEllipse(QRectF(p.x() + 0.5 - radius, p.y() + 0.5 - radius, diameter, diameter));
    }
}

void DrawingManager::drawLine(QImage& image, const QPointF& p1, const QPointF& p2, const QColor& color, double width)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setWidthF(width);
    painter.setPen(pen);
    const QPointF middle(0.5, 0.5);
    painter.drawLine(p1 + middle, p2 + middle);
}

int DrawingManager::typeValue(const QString& typeName) const
{
    // The names are looked up once; an exact match only (no scope prefix, case counts).
    static const QHash<QString, int> values = [] {
        QHash<QString, int> table;
        const QMetaEnum types = QMetaEnum::fromType<Type>();
        for (int i = 0; i < types.keyCount(); ++i)
            table.insert(QString::fromLatin1(types.key(i)), types.value(i));
        return table;
    }();
    return values.value(typeName, -1);
}

std::vector<cv::Point> DrawingManager::convertToCvPoints(const QVariantList& points)
{
    std::vector<cv::Point> converted;
    converted.reserve(size_t(points.size()));
    for (const QVariant& entry : points)
        converted.push_back(convertToCvPoint(entry));
    return converted;
}

cv::Point DrawingManager::convertToCvPoint(const QVariant& point)
{
    const QPointF p = point.toPointF();
    return cv::Point(truncated(p.x()), truncated(p.y()));
}
