/*
 * Renders the report's charts off screen through a graph item and stores them as PNG files. Both
 * charts are painted one after the other into a single canvas, which is cleared before each. The
 * diameter chart comes first and its failure ends the run; the shear chart follows only for a test
 * with Doppler.
 */
#include "documents/reportcharts.h"

#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace ovt::fmd {

namespace {

const QColor phaseColour(230, 230, 230);
constexpr int labelPixels = 32;
constexpr int fontPoints = 24;

// Configures the item completely from the chart; the series stays the caller's and must outlive
// the painting.
void setUp(OVTGraphItem& item, const ReportChart& chart)
{
    item.setClip(true);
    item.setSize(QSizeF(reportChartWidth, reportChartHeight));
    item.setVisualize(OVTGraphItem::FixedVisualize);
    item.setScaling(chart.fixedRange ? OVTGraphItem::FixedScaling : OVTGraphItem::ComputedScaling);
    qreal total = 0;
    for (const qreal phase : chart.phases)
        total += phase;
    // The time axis covers the sum of the phases: 60, 300 and 180 s give 540.
    item.setInterval(total);
    item.setIntervals(chart.phases);
    item.setColor(Qt::black);
    item.setValueLabelsColor(Qt::black);
    item.setValueLabelsSize(labelPixels);
    item.setTimeLabelsColor(Qt::black);
    item.setTimeLabelsSize(labelPixels);
    item.setThickness(2.0);
    item.setIntervalEvenColor(Qt::white);
    item.setIntervalOddColor(phaseColour);
    // A band's length at its foot reads as a time mark there; the template's legend says where each
    // phase begins and ends instead.
    item.setIntervalsLabels(false);
    // The item only reads the series; it never takes it over.
    item.setValues(chart.values);
    // With computed scaling, min and max of the chart are ignored.
    if (chart.fixedRange) {
        item.setMin(chart.min);
        item.setMax(chart.max);
    }
}

} // namespace

bool saveReportChart(const ReportChart& chart, QImage& canvas, const QString& path)
{
    {
        // The inner block ends the item and the painter before the canvas is saved.
        OVTGraphItem item;
        setUp(item, chart);
        // Without this the previous chart would show through, as the canvas is reused.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        QFont font = painter.font();
        font.setPointSize(fontPoints);
        painter.setFont(font);
        item.paint(&painter);
        painter.end();
        // Detaches the caller's series before the item is destroyed.
        item.setValues(nullptr);
    }
    if (!canvas.save(path, "PNG")) {
        qWarning().noquote() << "FMD report: cannot save the chart picture" << path;
        return false;
    }
    return true;
}

bool saveReportCharts(OVTGraphValues& editedMeanDiameter, OVTGraphValues& shearPositive,
                      const QList<qreal>& phases, double minDiameter, double maxDiameter, bool doppler,
                      const QDir& folder)
{
    QImage canvas(reportChartWidth, reportChartHeight, QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image rather than by an exception.
    if (canvas.isNull()) {
        qWarning() << "FMD report: no memory for the chart pictures";
        return false;
    }
    ReportChart diameter;
    diameter.values = &editedMeanDiameter;
    diameter.phases = phases;
    diameter.fixedRange = true;
    diameter.min = minDiameter;
    diameter.max = maxDiameter;
    if (!saveReportChart(diameter, canvas, folder.filePath(QStringLiteral("graph0.png"))))
        return false;
    // A test without Doppler is complete with one picture, so this is success.
    if (!doppler)
        return true;
    // The range stays unfixed, so the value axis follows the shear series.
    ReportChart shear;
    shear.values = &shearPositive;
    shear.phases = phases;
    return saveReportChart(shear, canvas, folder.filePath(QStringLiteral("graph1.png")));
}

} // namespace ovt::fmd
