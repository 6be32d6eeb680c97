/*
 * Exposes a graph's series, look and axis settings to QML as properties, signals and invokable
 * mappings. Appearance lives in a GraphLook and the axes in a graphaxis::Settings; getters read
 * these two directly and setters write them. Painting and mapping start from the same two objects,
 * so an overlay that uses the mappings at the item's own size lines up with the picture. Only the
 * properties with a NOTIFY signal can drive QML bindings.
 */
#pragma once

#include "graphs/graphlook.h"
#include "graphs/graphmapping.h"
#include "ovt_common_global.h"
#include "series/ovtgraphvalues.h"

#include <QPointer>
#include <QQuickPaintedItem>

// Draws one OVTGraphValues series as a curve against time, in QML ("GraphItem") or off screen for
// report pictures: painting depends only on the item's size, properties and series, so `paint` can be
// called with any painter by code that never puts the item into a scene. The overlays place
// themselves with the Q_INVOKABLE mappings.
//
// Changes of the series' samples are gathered: however many arrive before the event loop runs again,
// the item repaints and emits `valuesChanged` once after them.
class OVT_COMMON_EXPORT OVTGraphItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(OVTGraphValues* values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(double fps READ fps NOTIFY fpsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double thickness READ thickness WRITE setThickness)
    Q_PROPERTY(QColor markerColor READ markerColor WRITE setMarkerColor)
    Q_PROPERTY(QColor valueLabelsColor READ valueLabelsColor WRITE setValueLabelsColor)
    Q_PROPERTY(int valueLabelsSize READ valueLabelsSize WRITE setValueLabelsSize)
    Q_PROPERTY(QString valueLabelsFont READ valueLabelsFont WRITE setValueLabelsFont)
    Q_PROPERTY(QColor timeLabelsColor READ timeLabelsColor WRITE setTimeLabelsColor)
    Q_PROPERTY(int timeLabelsSize READ timeLabelsSize WRITE setTimeLabelsSize)
    Q_PROPERTY(QString timeLabelsFont READ timeLabelsFont WRITE setTimeLabelsFont)
    Q_PROPERTY(QColor intervalEvenColor READ intervalEvenColor WRITE setIntervalEvenColor)
    Q_PROPERTY(QColor intervalOddColor READ intervalOddColor WRITE setIntervalOddColor)
    Q_PROPERTY(QColor intervalHoverColor READ intervalHoverColor WRITE setIntervalHoverColor)
    Q_PROPERTY(QColor intervalBoundaryColor READ intervalBoundaryColor WRITE setIntervalBoundaryColor)
    Q_PROPERTY(double FullRange READ fullRange CONSTANT)
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(double translation READ translation WRITE setTranslation NOTIFY translationChanged)
    Q_PROPERTY(bool marker READ marker WRITE setMarker)
    Q_PROPERTY(bool valueLabels READ valueLabels WRITE setValueLabels)
    Q_PROPERTY(bool timeLabels READ timeLabels WRITE setTimeLabels)
    Q_PROPERTY(QList<qreal> intervals READ intervals WRITE setIntervals)
    Q_PROPERTY(QVariantList timedIntervals READ timedIntervals WRITE setTimedIntervals)
    Q_PROPERTY(QList<int> intervalIndices READ intervalIndices WRITE setIntervalIndices)
    Q_PROPERTY(bool intervalsLabels READ intervalsLabels WRITE setIntervalsLabels)
    Q_PROPERTY(bool drawIntervals READ drawIntervals WRITE setDrawIntervals)
    Q_PROPERTY(bool drawIntervalsBoundaries READ drawIntervalsBoundaries WRITE setDrawIntervalsBoundaries)
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    Q_PROPERTY(Visualize visualize READ visualize WRITE setVisualize)
    Q_PROPERTY(Scaling scaling READ scaling WRITE setScaling)
    Q_PROPERTY(int hoverInterval READ hoverInterval WRITE setHoverInterval)

public:
    // Values come from graphaxis, so setters can store the enum as an int and getters can cast it
    // back without a table.
    enum Direction { NormalDirection = graphaxis::Normal, InvertedDirection = graphaxis::Inverted };
    Q_ENUM(Direction)
    enum Visualize {
        // In the normal direction time 0 is at the left edge and the view does not move as samples
        // arrive.
        FixedVisualize = graphaxis::Fixed,
        // The newest sample sweeps across the width, and ahead of it the rest of the previous
        // sweep stays visible.
        WrappedVisualize = graphaxis::Wrapped,
        // The same sweep without the remains of the previous one.
        WrappedClearVisualize = graphaxis::WrappedClear,
        // In the normal direction the newest sample stays at the right edge and older ones move
        // left.
        ScrollingVisualize = graphaxis::Scrolling
    };
    Q_ENUM(Visualize)
    enum Scaling {
        // Takes `min` and `max`, both shifted by `translation`.
        FixedScaling = graphaxis::FixedRange,
        // Takes the minimum and maximum that the series itself reports.
        ComputedScaling = graphaxis::Computed,
        // Scans the visible samples, so the scale can change as the view moves on.
        ComputedOnVisibleScaling = graphaxis::ComputedOnVisible
    };
    Q_ENUM(Scaling)

    // The `interval` that shows the whole series.
    static constexpr double FullRange = 0;

    // Starts with a series of its own, so `values` can be filled without setting one first.
    explicit OVTGraphItem(QQuickItem* parent = nullptr);
    ~OVTGraphItem() override;

    // Null after setValues(nullptr) and after an outside series has been destroyed, so callers
    // must check it.
    OVTGraphValues* values() const { return m_values; }
    // Detaches the old series (deleted later when the item owns it) and attaches this one, which may
    // be null; emits `valuesChanged` in every case.
    void setValues(OVTGraphValues* values);

    // Returns -1 without a series.
    virtual double fps() const;
    // Overriding a getter does not change the picture, because the painter reads the stored look
    // and not these methods.
    virtual QColor color() const { return m_look.color; }
    virtual void setColor(const QColor& color);
    virtual double thickness() const { return m_look.thickness; }
    virtual void setThickness(double thickness);
    virtual QColor markerColor() const { return m_look.markerColor; }
    virtual void setMarkerColor(const QColor& color);
    virtual QColor valueLabelsColor() const { return m_look.valueLabelsColor; }
    virtual void setValueLabelsColor(const QColor& color);
    // QFont reports -1 here while its size is given in points, that is, until a pixel size has
    // been set.
    virtual int valueLabelsSize() const { return m_look.valueLabelsFont.pixelSize(); }
    virtual void setValueLabelsSize(int pixelSize);
    virtual QString valueLabelsFont() const { return m_look.valueLabelsFont.family(); }
    virtual void setValueLabelsFont(const QString& family);
    virtual QColor timeLabelsColor() const { return m_look.timeLabelsColor; }
    virtual void setTimeLabelsColor(const QColor& color);
    virtual int timeLabelsSize() const { return m_look.timeLabelsFont.pixelSize(); }
    virtual void setTimeLabelsSize(int pixelSize);
    virtual QString timeLabelsFont() const { return m_look.timeLabelsFont.family(); }
    virtual void setTimeLabelsFont(const QString& family);
    virtual QColor intervalEvenColor() const { return m_look.intervalEvenColor; }
    virtual void setIntervalEvenColor(const QColor& color);
    virtual QColor intervalOddColor() const { return m_look.intervalOddColor; }
    virtual void setIntervalOddColor(const QColor& color);
    virtual QColor intervalHoverColor() const { return m_look.intervalHoverColor; }
    virtual void setIntervalHoverColor(const QColor& color);
    virtual Direction direction() const { return Direction(m_settings.direction); }
    virtual void setDirection(Direction direction);
    virtual Visualize visualize() const { return Visualize(m_settings.visualize); }
    virtual void setVisualize(Visualize visualize);
    virtual Scaling scaling() const { return Scaling(m_settings.scaling); }
    virtual void setScaling(Scaling scaling);

    QColor intervalBoundaryColor() const { return m_look.intervalBoundaryColor; }
    // Stored for the next paint; no repaint of its own.
    void setIntervalBoundaryColor(const QColor& color);
    // Backs the constant `FullRange` property, which lets QML name the value that `interval` takes
    // for the whole series.
    double fullRange() const { return FullRange; }
    // The value as set, so 0 in the full range case; getCurrentInterval gives the seconds actually
    // shown.
    double interval() const { return m_settings.interval; }
    void setInterval(double seconds);
    // `min` and `max` count only with the fixed scaling.
    double min() const { return m_settings.min; }
    void setMin(double value);
    double max() const { return m_settings.max; }
    void setMax(double value);
    // Shifts the fixed range without changing its height: min 0, max 1 and translation 2 show 2 to
    // 3.
    double translation() const { return m_settings.translation; }
    void setTranslation(double value);
    // Has an effect only in the two wrapped modes, and only once the series has two samples.
    bool marker() const { return m_look.marker; }
    void setMarker(bool on);
    bool valueLabels() const { return m_look.valueLabels; }
    void setValueLabels(bool on);
    // Kept for the views; the paint does not consult it.
    bool timeLabels() const { return m_look.timeLabels; }
    void setTimeLabels(bool on);
    // Entries that are not above zero are skipped and take up no time.
    QList<qreal> intervals() const { return m_look.intervals; }
    void setIntervals(const QList<qreal>& durations);
    QVariantList timedIntervals() const { return m_look.timedIntervals; }
    void setTimedIntervals(const QVariantList& intervals);
    // Only the parity counts when painting: 0 and 2 take the even colour, 1 and 3 the odd one.
    QList<int> intervalIndices() const { return m_look.intervalIndices; }
    void setIntervalIndices(const QList<int>& indices);
    // Even when on, a label is left out where its band is too narrow for the text.
    bool intervalsLabels() const { return m_look.intervalsLabels; }
    void setIntervalsLabels(bool on);
    // Governs both kinds of interval together with their labels and boundaries; when off, the
    // switches for those have no effect.
    bool drawIntervals() const { return m_look.drawIntervals; }
    void setDrawIntervals(bool on);
    bool drawIntervalsBoundaries() const { return m_look.drawIntervalsBoundaries; }
    void setDrawIntervalsBoundaries(bool on);
    // A position in `timedIntervals`, not a colour index; -1 highlights none.
    int hoverInterval() const { return m_look.hoverInterval; }
    // Stored for the next paint; the views repaint themselves.
    void setHoverInterval(int index);

    // The mappings of the current state, for overlays that map many points at once.
    GraphMapping mapping() const;
    // Resolves an interval of 0 to the length of the series, with a lower bound that keeps it
    // above zero.
    double getCurrentInterval() const;
    // Both arguments must be initialised by the caller: without a series they are left as they
    // are, and the fixed mode does not write `first`.
    void computeVisibleFrames(int& first, int& last) const;
    // Takes the range that computeVisibleFrames delivers; `first` and `last` matter only when
    // scaling follows the visible samples.
    void computeScaling(double& lo, double& hi, int first, int last) const;

    // Appends [start, end] in seconds as one more timed interval.
    Q_INVOKABLE void addIntervals(const QVariantList& interval);
    // `w` is the width that stands for one interval: in the fixed mode with 2.5 s, time 1 maps to
    // 160 at w = 400 and to 320 at w = 800.
    Q_INVOKABLE double timeToPx(double seconds, double w) const;
    Q_INVOKABLE double timeToPx(double seconds) const;
    // In the wrapped modes one position could stand for many times; the result is the one from the
    // sweep that is shown there.
    Q_INVOKABLE double pxToTime(double x, double w) const;
    Q_INVOKABLE double pxToTime(double x) const;
    // The result depends on the current value range, so overlays must ask again after the samples
    // or the scaling change.
    Q_INVOKABLE double valueToPx(double value, double h) const;
    Q_INVOKABLE double valueToPx(double value) const;
    Q_INVOKABLE double pxToValue(double y, double h) const;
    Q_INVOKABLE double pxToValue(double y) const;

    // Draws nothing without a series.
    void paint(QPainter* painter) override;
    void classBegin() override;
    void componentComplete() override;

signals:
    // Covers both a newly set series and changed samples in the current one, so a handler cannot
    // take it to mean a new object.
    void valuesChanged();
    // Also follows when the series is replaced or destroyed, even if the rate reads the same as
    // before.
    void fpsChanged();
    // Like the three signals below, it follows every write, even of an equal value, so a handler
    // that writes the same property back calls itself again.
    void intervalChanged();
    void minChanged();
    void maxChanged();
    void translationChanged();

private:
    // Receives each change of the series and only schedules flushSeriesUpdate, which does the
    // repaint and the signal.
    void seriesUpdated();
    void flushSeriesUpdate();

    // Clears itself when the series is destroyed, which makes the null tests in fps() and paint()
    // sufficient for an outside series.
    QPointer<OVTGraphValues> m_values;
    GraphLook m_look;
    // Copied into each mapping, so a mapping already handed out does not follow later changes.
    graphaxis::Settings m_settings;
    // True from the first unhandled change of the series until the queued flush starts.
    bool m_flushPending = false;
};
