#pragma once

#include "graphs/graphlook.h"
#include "graphs/graphmapping.h"

#include <QSizeF>

class QPainter;

// Draws one graph picture: interval bands and their boundaries, the curve over the visible samples,
// the sweep marker and the value labels, with every text on top. Reads only what it is given, so the
// same drawing serves the scene and report pictures painted off screen.
class GraphPainter
{
public:
    // The mapping must hold a series.
    GraphPainter(const GraphLook& look, const GraphMapping& mapping, QSizeF size);

    void paint(QPainter* painter) const;

private:
    struct Text;
    class TextList;

    void paintIntervals(QPainter* painter, TextList& texts) const;
    void paintTimedIntervals(QPainter* painter, TextList& texts) const;
    void paintCurve(QPainter* painter, int first, int last, double lo, double hi) const;
    void paintMarker(QPainter* painter, int last) const;
    void paintValueLabels(QPainter* painter, double lo, double hi, TextList& texts) const;
    void addBandLabel(QPainter* painter, const QRectF& band, const QString& label, TextList& texts) const;
    void verticalLine(QPainter* painter, double x) const;
    QRectF band(double x0, double x1) const;

    const GraphLook& m_look;
    const GraphMapping& m_mapping;
    double m_width;
    double m_height;
};
