#pragma once

#include "ovt_common_global.h"

#include "drawing/abstractroi.h"

// The rectangular region: the base's geometry, hit test and mask, drawn as its turned outline.
class OVT_COMMON_EXPORT ROI_Rectangle : public AbstractROI
{
    Q_OBJECT

public:
    explicit ROI_Rectangle(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    double computeArea() const override;
    double computePerimeter() const override;
};
