#pragma once

#include "ovt_common_global.h"

#include <QQuickPaintedItem>

// The root item of the live probe panel; it draws nothing of its own.
class OVT_COMMON_EXPORT ProbeContainer : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit ProbeContainer(QQuickItem* parent = nullptr);

    Q_INVOKABLE void findWinID();
    void paint(QPainter* painter) override;
};
