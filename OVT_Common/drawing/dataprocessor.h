#pragma once

#include "ovt_common_global.h"

#include "drawing/elementspline.h"
#include "drawing/graphicalelement.h"
#include "drawing/resultsview.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <vector>

// Measures the plaques of one still frame from the canvas's elements: the walls "border_0" and
// "border_1", the centre line "centerLine" and the plaques "plaque_<n>" (other names are ignored; of
// several elements of one name the last counts). Along the centre line it measures the wall-to-wall and
// the open lumen width; each plaque gets its diameter and area stenosis at its narrowest sample, its
// area (mm2), perimeter (mm) and grey-level statistics, written into its properties. A plaque that no
// sample reaches gets the null value as its stenoses; a plaque without pixels on the frame the null
// value as its grey statistics. With `bNormalized` the frame's grey scale is first stretched between
// the darkest blood and the brightest wall tissue.
//
// The objects handed back (centre line, results view) are children of the processor, so that no
// garbage collector ends one the canvas holds; the canvas deletes them when it removes them.
class OVT_COMMON_EXPORT DataProcessor : public QObject
{
    Q_OBJECT

public:
    explicit DataProcessor(QObject* parent = nullptr);

    // A new centre line between the two walls; null, with a log line, unless both are splines with at
    // least two samples.
    Q_INVOKABLE ElementSpline* computeCenterLine(GraphicalElement* pBordo0, GraphicalElement* pBordo1);
    // Measures the element list on the frame (`calibrationValue` in pixels per millimetre) and returns a
    // new results view, never null.
    Q_INVOKABLE ResultsView* startComputation(const QImage& qimage, double calibrationValue, bool bNormalized);
    // Appends the element (no duplicate check); null is ignored. The list does not own its elements.
    Q_INVOKABLE void fillGraphicalElements(GraphicalElement* object);
    Q_INVOKABLE void clearGraphicalElements();

private:
    // Keeps a handed-out object alive for as long as the processor, whatever QML does with its reference.
    void adopt(QObject* object);

    // Held for a whole computation: two never overlap on one processor.
    QMutex m_mutex;
    // Guarded: the canvas deletes removed elements while they may still be listed here.
    std::vector<QPointer<GraphicalElement>> m_elements;
};
