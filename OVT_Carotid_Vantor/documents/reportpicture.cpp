/*
 * Sets up a graph item in code, lets it paint into an image in memory and writes that image to
 * disk. The item works on the caller's series through a pointer that is set and cleared within the
 * call.
 */
#include "documents/reportpicture.h"

#include "graphs/ovtgraphitem.h"
#include "study/ovtgraphvalues.h"

#include <QDebug>
#include <QImage>
#include <QPainter>

namespace reportpicture {

bool save(OVTGraphValues& series, double interval, bool timeLabels, const QString& path)
{
    OVTGraphItem graph;
    graph.setClip(true);
    graph.setSize(QSizeF(width, height));
    graph.setVisualize(OVTGraphItem::ScrollingVisualize);
    graph.setScaling(OVTGraphItem::ComputedOnVisibleScaling);
    graph.setInterval(interval);
    graph.setColor(Qt::black);
    graph.setThickness(2.0);
    graph.setValueLabelsColor(Qt::black);
    graph.setValueLabelsSize(32);
    graph.setIntervalsLabels(false);
    graph.setTimeLabels(timeLabels);
    graph.setValues(&series);

    QImage picture(width, height, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be filled before anything is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    graph.paint(&painter);
    painter.end();
    // Detaches the series, which belongs to the caller, before the item is destroyed.
    graph.setValues(nullptr);

    if (!picture.save(path, "PNG")) {
        qWarning().noquote() << "Error saving the report picture" << path;
        return false;
    }
    return true;
}

} // namespace reportpicture
