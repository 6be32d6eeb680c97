#pragma once

#include "ovt_common_global.h"

#include "drawing/abstractroi.h"

// The ellipse inscribed in the region's rectangle, turned with it: its own painting, measures, hit
// test, mask and bounding box.
class OVT_COMMON_EXPORT ROI_Ellipse : public AbstractROI
{
    Q_OBJECT

public:
    explicit ROI_Ellipse(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    double computeArea() const override;
    // Ramanujan's second approximation.
    double computePerimeter() const override;
    bool isPointInside(const QPoint& point) const override;
    void fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const override;
    QRectF getXformedBB(const QPointF& center, double width, double height, double rotation) const override;
    using AbstractROI::getXformedBB;
};
