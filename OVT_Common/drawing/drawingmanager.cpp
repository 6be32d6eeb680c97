/*
 * Paints dots and lines into frame pixels and converts overlay names and points. drawOverlay
 * checks the matrix, wraps its memory as an image and lets the type choose between one dot per
 * point and a single line. Dots on 32-bit ARGB images are blended by fillDisc, while lines and
 * other image formats go through a QPainter. Points are pixel indices, so both ways add 0.5 to
 * reach the pixel's middle.
 */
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
    // Alpha 80 of 255 leaves these dots about 31 % opaque, so the tissue below stays visible.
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

// x * a / 255, rounded to the nearest, for 8-bit x and a.
inline uint mul255(uint x, uint a)
{
    // The two shifts replace the division: for x = 200 and a = 128, t is 25728, t >> 8 is 100, and
    // 25828 >> 8 gives 100 (exactly 100.39).
    const uint t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// One antialiased disc blended source over into 32-bit pixels, without a painter: a painter's set-up
// and curve flattening per shape cost more than the few pixels a dot covers, and an envelope is a
// thousand dots a frame. A pixel's coverage is how far its centre lies inside the edge (distance
// below radius + 0.5), which gives the disc's area and centre as the painter's fill does.
void fillDisc(uchar* bits, qsizetype bytesPerLine, int width, int height, bool premultiplied, double cx, double cy,
              double radius, const QColor& color)
{
    const double reach = radius + 0.5;
    // Also keeps the far points' bounds inside int.
    if (cx + reach < 0 || cy + reach < 0 || cx - reach > width || cy - reach > height)
        return;
    // Clipping to the image keeps every write inside the buffer. A dot of radius 1.5 on pixel
    // index 10 has cx = 10.5 and reach 2, so columns 8 to 13 are visited.
    const int x0 = std::max(0, int(std::floor(cx - reach)));
    const int x1 = std::min(width - 1, int(std::ceil(cx + reach)));
    const int y0 = std::max(0, int(std::floor(cy - reach)));
    const int y1 = std::min(height - 1, int(std::ceil(cy + reach)));
    const double outside = reach * reach;
    // Pixels this near the centre are fully covered and need no square root. With radius 1.5 the
    // limit is 1: the direct neighbour (squared 1) gets 255, the diagonal one (squared 2) gets
    // 149. At radius 0.5 or less, -1 switches the shortcut off.
    const double inner = radius > 0.5 ? (radius - 0.5) * (radius - 0.5) : -1;
    const uint red = uint(color.red());
    const uint green = uint(color.green());
    const uint blue = uint(color.blue());
    const uint alpha = uint(color.alpha());
    for (int y = y0; y <= y1; ++y) {
        // On a little-endian machine a QRgb lies in memory as B, G, R, A, which is the frame's
        // channel order.
        auto* row = reinterpret_cast<QRgb*>(bits + qsizetype(y) * bytesPerLine);
        const double dy = y + 0.5 - cy;
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx;
            const double squared = dx * dx + dy * dy;
            if (squared >= outside)
                continue;
            const uint coverage = squared <= inner ? 255u : uint((reach - std::sqrt(squared)) * 255 + 0.5);
            const uint a = mul255(alpha, std::min(coverage, 255u));
            if (a == 0)
                continue;
            // The blend below holds only for premultiplied colours, so plain ARGB32 pixels are
            // converted here and back again when stored.
            const QRgb destination = premultiplied ? row[x] : qPremultiply(row[x]);
            const uint keep = 255 - a;
            // Each sum stays within 255, as its parts are at most a and 255 - a. Cyan at alpha 80
            // fully covering opaque black gives green 80 + 0 and alpha 80 + 175 = 255, so an
            // opaque frame stays opaque.
            const QRgb blended = qRgba(int(mul255(red, a) + mul255(uint(qRed(destination)), keep)),
                                       int(mul255(green, a) + mul255(uint(qGreen(destination)), keep)),
                                       int(mul255(blue, a) + mul255(uint(qBlue(destination)), keep)),
                                       int(a + mul255(uint(qAlpha(destination)), keep)));
            row[x] = premultiplied ? blended : qUnpremultiply(blended);
        }
    }
}

int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double lowest = double(std::numeric_limits<int>::min());
    constexpr double highest = double(std::numeric_limits<int>::max());
    // Clamping comes before the cast because converting a double outside int's range is undefined:
    // 3e10 becomes 2147483647, and -2.7 becomes -2.
    return int(std::trunc(std::clamp(value, lowest, highest)));
}

} // namespace

DrawingManager::DrawingManager(QObject* parent) : QObject(parent) {}

// The image borrows the matrix's memory, so the matrix must outlive it. Passing step[0] as the row
// length keeps rows aligned when the matrix is a view into a wider one, whose rows lie further
// apart than cols * 4 bytes.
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
    // The range test relies on the dot types being numbered without gaps from 0 to 11; a new dot
    // type needs a place in this range and a case in dotStyle.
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
    const bool direct = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32;
    if (direct && radius > 0) {
        const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
        // Taken once before the loop: bits() detaches an image that shares its data, so other
        // copies stay unpainted. A fresh wrapper shares with no other image, and the writes land
        // in the matrix.
        uchar* bits = image.bits();
        for (const QVariant& entry : points) {
            const QPointF p = entry.toPointF();
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            fillDisc(bits, image.bytesPerLine(), image.width(), image.height(), premultiplied, p.x() + 0.5,
                     p.y() + 0.5, radius, color);
        }
        return;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    // An outline would widen the dot beyond its radius.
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
    // A horizontal line at row 100 runs along y = 100.5. At width 1.5 it spans 99.75 to 101.25,
    // filling row 100 and a quarter of rows 99 and 101.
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
    // "ZeroLine" gives 12, while "DrawingManager::ZeroLine" and "zeroline" give -1.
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
