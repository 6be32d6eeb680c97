#include "probe/probecontainer.h"

ProbeContainer::ProbeContainer(QQuickItem* parent) : QQuickPaintedItem(parent) {}

// The probe's picture reaches the panel through the probe manager; there is no native window to find.
void ProbeContainer::findWinID() {}

void ProbeContainer::paint(QPainter*) {}
