#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QVariantList>

// How a graph draws: pens, fonts, interval bands and the switches of its parts.
struct GraphLook
{
    QColor color = QColor(0, 0, 223);
    double thickness = 1;
    QColor markerColor = QColor(192, 0, 0);
    QColor valueLabelsColor = QColor(192, 0, 0);
    QFont valueLabelsFont;
    QColor timeLabelsColor = QColor(Qt::white);
    QFont timeLabelsFont;
    QColor intervalEvenColor = QColor(64, 64, 64);
    QColor intervalOddColor = QColor(32, 32, 32);
    QColor intervalHoverColor = QColor(200, 200, 200);
    QColor intervalBoundaryColor = QColor(0, 128, 0);
    int hoverInterval = -1;

    // Durations laid end to end from time 0.
    QList<qreal> intervals;
    // Entries [start, end] in seconds, with the colour index of each in intervalIndices.
    QVariantList timedIntervals;
    QList<int> intervalIndices;

    bool intervalsLabels = true;
    bool drawIntervals = true;
    bool drawIntervalsBoundaries = false;
    bool marker = false;
    bool valueLabels = true;
    bool timeLabels = false;
};
