/*
 * Holds a graph's look and axis settings, repaints when they change and answers coordinate
 * questions. Most setters store a value and ask for an update, while changes of the series'
 * samples pass through a queued flush that gathers them. Painting and the coordinate methods build
 * a new GraphMapping from the current settings, series and width, so there is no cached mapping to
 * invalidate.
 */
#include "graphs/ovtgraphitem.h"

#include "graphs/graphpainter.h"
#include "series/ovtgraphvalues.h"

#include <QDebug>

OVTGraphItem::OVTGraphItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
    setAntialiasing(true);
    // The item is the parent of this first series, which is how setValues later knows that it may
    // delete it.
    setValues(new OVTGraphValues(this));
}

OVTGraphItem::~OVTGraphItem() = default;

void OVTGraphItem::setValues(OVTGraphValues* values)
{
    // Setting the same series again must not connect a second time, or each signal would arrive
    // twice.
    if (values != m_values) {
        if (m_values) {
            // Also drops the `destroyed` connection, so the later deletion of the old series is
            // not announced as the loss of the current one.
            disconnect(m_values, nullptr, this, nullptr);
            if (m_values->parent() == this) {
                m_values->setParent(nullptr);
                // Deferred, because the old series may still be in use further up the call stack.
                m_values->deleteLater();
            }
        }
        m_values = values;
        if (m_values) {
            connect(m_values, &OVTGraphValues::updated, this, &OVTGraphItem::seriesUpdated);
            connect(m_values, &OVTGraphValues::fpsChanged, this, &OVTGraphItem::fpsChanged);
            // An outside series that goes away leaves the item without one, not with a dangling one.
            connect(m_values, &QObject::destroyed, this, [this] {
                // QPointer is already null when `destroyed` is emitted, so handlers of these
                // signals see no series and an fps of -1.
                update();
                emit fpsChanged();
                emit valuesChanged();
            });
        }
        update();
        emit fpsChanged();
    }
    emit valuesChanged();
}

// The first change posts a flush and the ones after it return at the flag until that flush has
// run.
void OVTGraphItem::seriesUpdated()
{
    if (m_flushPending)
        return;
    m_flushPending = true;
    // Queued, so it runs from the event loop; Qt discards the call if the item is destroyed first.
    QMetaObject::invokeMethod(this, &OVTGraphItem::flushSeriesUpdate, Qt::QueuedConnection);
}

void OVTGraphItem::flushSeriesUpdate()
{
    // Cleared before the signal, so that a handler which changes the series again gets a new flush
    // instead of being ignored.
    m_flushPending = false;
    update();
    emit valuesChanged();
}

double OVTGraphItem::fps() const
{
    return m_values ? m_values->fps() : -1;
}

// As with the other look setters, equal values are not filtered out and no signal follows, so QML
// bindings that read the property are not re-evaluated.
void OVTGraphItem::setColor(const QColor& color)
{
    m_look.color = color;
    update();
}

void OVTGraphItem::setThickness(double thickness)
{
    m_look.thickness = thickness;
    update();
}

void OVTGraphItem::setMarkerColor(const QColor& color)
{
    m_look.markerColor = color;
    update();
}

void OVTGraphItem::setValueLabelsColor(const QColor& color)
{
    m_look.valueLabelsColor = color;
    update();
}

void OVTGraphItem::setValueLabelsSize(int pixelSize)
{
    // QFont takes only pixel sizes above zero; a refused size leaves the old one in place.
    if (pixelSize <= 0) {
        qDebug() << "OVTGraphItem: refused the value label size" << pixelSize;
        return;
    }
    m_look.valueLabelsFont.setPixelSize(pixelSize);
    update();
}

void OVTGraphItem::setValueLabelsFont(const QString& family)
{
    m_look.valueLabelsFont.setFamily(family);
    update();
}

void OVTGraphItem::setTimeLabelsColor(const QColor& color)
{
    m_look.timeLabelsColor = color;
    update();
}

void OVTGraphItem::setTimeLabelsSize(int pixelSize)
{
    if (pixelSize <= 0) {
        qDebug() << "OVTGraphItem: refused the time label size" << pixelSize;
        return;
    }
    m_look.timeLabelsFont.setPixelSize(pixelSize);
    update();
}

void OVTGraphItem::setTimeLabelsFont(const QString& family)
{
    m_look.timeLabelsFont.setFamily(family);
    update();
}

void OVTGraphItem::setIntervalEvenColor(const QColor& color)
{
    m_look.intervalEvenColor = color;
    update();
}

void OVTGraphItem::setIntervalOddColor(const QColor& color)
{
    m_look.intervalOddColor = color;
    update();
}

void OVTGraphItem::setIntervalHoverColor(const QColor& color)
{
    m_look.intervalHoverColor = color;
    update();
}

// The enum shares its values with graphaxis, so it is stored as a plain int that the mapping can
// compare directly.
void OVTGraphItem::setDirection(Direction direction)
{
    m_settings.direction = direction;
    update();
}

void OVTGraphItem::setVisualize(Visualize visualize)
{
    m_settings.visualize = visualize;
    update();
}

void OVTGraphItem::setScaling(Scaling scaling)
{
    m_settings.scaling = scaling;
    update();
}

void OVTGraphItem::setIntervalBoundaryColor(const QColor& color)
{
    m_look.intervalBoundaryColor = color;
}

// The interval, range and translation setters neither compare nor skip: every write repaints and
// signals.
void OVTGraphItem::setInterval(double seconds)
{
    // Exactly 0 selects the whole series; the mapping then works out the length itself.
    m_settings.interval = seconds;
    update();
    emit intervalChanged();
}

void OVTGraphItem::setMin(double value)
{
    m_settings.min = value;
    update();
    emit minChanged();
}

void OVTGraphItem::setMax(double value)
{
    m_settings.max = value;
    update();
    emit maxChanged();
}

void OVTGraphItem::setTranslation(double value)
{
    m_settings.translation = value;
    update();
    emit translationChanged();
}

void OVTGraphItem::setMarker(bool on)
{
    m_look.marker = on;
    update();
}

void OVTGraphItem::setValueLabels(bool on)
{
    m_look.valueLabels = on;
    update();
}

void OVTGraphItem::setTimeLabels(bool on)
{
    m_look.timeLabels = on;
    update();
}

void OVTGraphItem::setIntervals(const QList<qreal>& durations)
{
    m_look.intervals = durations;
    update();
}

void OVTGraphItem::setTimedIntervals(const QVariantList& intervals)
{
    // Stored without a check; entries that cannot be read as a time pair are skipped when
    // painting.
    m_look.timedIntervals = intervals;
    update();
}

void OVTGraphItem::setIntervalIndices(const QList<int>& indices)
{
    // May be shorter than the list of timed intervals, since the painter has a fallback for
    // missing indices.
    m_look.intervalIndices = indices;
    update();
}

void OVTGraphItem::setIntervalsLabels(bool on)
{
    m_look.intervalsLabels = on;
    update();
}

void OVTGraphItem::setDrawIntervals(bool on)
{
    m_look.drawIntervals = on;
    update();
}

void OVTGraphItem::setDrawIntervalsBoundaries(bool on)
{
    m_look.drawIntervalsBoundaries = on;
    update();
}

void OVTGraphItem::setHoverInterval(int index)
{
    m_look.hoverInterval = index;
}

// The result copies the settings but only points at the series, so it must not be kept beyond a
// change or the end of that series.
GraphMapping OVTGraphItem::mapping() const
{
    return GraphMapping(m_settings, m_values, width());
}

double OVTGraphItem::getCurrentInterval() const
{
    return mapping().currentInterval();
}

void OVTGraphItem::computeVisibleFrames(int& first, int& last) const
{
    mapping().visibleFrames(first, last);
}

void OVTGraphItem::computeScaling(double& lo, double& hi, int first, int last) const
{
    mapping().valueRange(lo, hi, first, last);
}

void OVTGraphItem::addIntervals(const QVariantList& interval)
{
    // Wrapped in a QVariant so that the pair becomes one nested entry; appending the list itself
    // would add its two numbers as separate entries.
    m_look.timedIntervals.append(QVariant(interval));
    update();
}

double OVTGraphItem::timeToPx(double seconds, double w) const
{
    return mapping().timeToPx(seconds, w);
}

double OVTGraphItem::timeToPx(double seconds) const
{
    return timeToPx(seconds, width());
}

double OVTGraphItem::pxToTime(double x, double w) const
{
    return mapping().pxToTime(x, w);
}

double OVTGraphItem::pxToTime(double x) const
{
    return pxToTime(x, width());
}

// Works out the value range on each call, which scans the visible samples when scaling follows
// them. For many points, take mapping() and its range once.
double OVTGraphItem::valueToPx(double value, double h) const
{
    double lo = 0;
    double hi = 0;
    mapping().valueRange(lo, hi);
    return GraphMapping::valueToPx(value, h, lo, hi);
}

double OVTGraphItem::valueToPx(double value) const
{
    return valueToPx(value, height());
}

// Uses the same range as valueToPx, so the two undo each other while the series and settings stay
// unchanged, unless the range is zero.
double OVTGraphItem::pxToValue(double y, double h) const
{
    double lo = 0;
    double hi = 0;
    mapping().valueRange(lo, hi);
    return GraphMapping::pxToValue(y, h, lo, hi);
}

double OVTGraphItem::pxToValue(double y) const
{
    return pxToValue(y, height());
}

void OVTGraphItem::paint(QPainter* painter)
{
    if (!m_values || !painter)
        return;
    // Needs a name of its own, because GraphPainter keeps only references to the mapping and the
    // look and both must live until paint returns.
    const GraphMapping graphMapping = mapping();
    GraphPainter(m_look, graphMapping, size()).paint(painter);
}

// The item's own set-up on completion (anchors, states) still has to run.
void OVTGraphItem::classBegin()
{
    QQuickPaintedItem::classBegin();
}

void OVTGraphItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
}
