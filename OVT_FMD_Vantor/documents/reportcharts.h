#pragma once

#include <QList>
#include <QString>

class OVTGraphValues;
class QDir;
class QImage;

namespace ovt::fmd {

// One chart picture of a report: a series against the time of the test, with the phases as bands
// (white, light grey, white, ...) without labels.
struct ReportChart
{
    // Only read; the caller keeps it alive while the picture is painted.
    OVTGraphValues* values = nullptr;
    // Phase durations in seconds from time 0.
    QList<qreal> phases;
    // The value axis from `min` to `max`; otherwise it spans the series.
    bool fixedRange = false;
    double min = 0;
    double max = 0;
};

// The report's chart pictures are this size.
constexpr int reportChartWidth = 1800;
constexpr int reportChartHeight = 400;

// Paints the chart into `canvas` (made transparent first) with an off-screen graph item and saves it
// as PNG at `path`. False, with a log line, when the picture cannot be saved.
bool saveReportChart(const ReportChart& chart, QImage& canvas, const QString& path);

// The charts of the normal report layout: "graph0.png" from the mean diameter (with the review's cuts)
// on its chart range, and "graph1.png" from the positive shear rate when the test has Doppler. False
// when a picture cannot be saved.
bool saveReportCharts(OVTGraphValues& editedMeanDiameter, OVTGraphValues& shearPositive,
                      const QList<qreal>& phases, double minDiameter, double maxDiameter, bool doppler,
                      const QDir& folder);

} // namespace ovt::fmd
