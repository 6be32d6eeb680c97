#pragma once

#include "ovt_common_global.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <opencv2/core.hpp>

#include <vector>

// Paints the analysis overlays (wall contours, diameter end points, Doppler envelope, peaks, zero line
// and sweep line) straight into the pixels of a B, G, R, A frame, without copying it. Holds no state
// that drawing changes: every call makes its own image wrapper and painter, so calls from the thread
// that processes a frame are safe as long as nothing else writes that frame meanwhile.
class OVT_COMMON_EXPORT DrawingManager : public QObject
{
    Q_OBJECT

public:
    enum Type {
        DiameterPointsLI = 0,
        DiameterTPointsLI = 1,
        DiameterPointsMA = 2,
        DiameterTPointsMA = 3,
        CenterPoints = 4,
        CenterTPoints = 5,
        DiameterPoints = 6,
        DiameterTPoints = 7,
        DopplerPoints = 8,
        DopplerPosPeakPoints = 9,
        DopplerNegPeakPoints = 10,
        DopplerEDPeakPoints = 11,
        ZeroLine = 12,
        UpdateLine = 13,
    };
    Q_ENUM(Type)

    explicit DrawingManager(QObject* parent = nullptr);

    // Dots of types 0-11 at each point (frame pixel indices), or one line between exactly two points
    // for types 12 and 13. An empty frame is refused with a warning; other types draw nothing.
    void drawOverlay(const cv::Mat& frame, Type type, const QVariantList& points);

    // One filled, antialiased circle of `radius` per point, centred on the middle of the pixel the point
    // indexes; ARGB32 images (premultiplied or not) are filled directly, others through a painter.
    static void drawPoints(QImage& image, const QVariantList& points, const QColor& color, double radius);
    // One line from the middle of pixel p1 to the middle of pixel p2.
    static void drawLine(QImage& image, const QPointF& p1, const QPointF& p2, const QColor& color, double width);

    // The Type value of an enumerator name, matched exactly; -1 for any other string.
    Q_INVOKABLE int typeValue(const QString& typeName) const;

    // Each entry's point with its coordinates truncated toward zero; (0, 0) for an entry that is not a
    // point.
    static std::vector<cv::Point> convertToCvPoints(const QVariantList& points);
    static cv::Point convertToCvPoint(const QVariant& point);

    // The frame's pixels as an image that paints into them (no copy). Premultiplied ARGB32: on the
    // opaque frames the sources deliver it holds the same bytes as ARGB32 and paints the same pixels,
    // with fewer conversions (benchmark bench_drawingmanager).
    static QImage wrapFrame(const cv::Mat& frame);
    static constexpr QImage::Format frameFormat = QImage::Format_ARGB32_Premultiplied;
};
