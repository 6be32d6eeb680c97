#pragma once

#include "ovt_common_global.h"
#include "series/seriesextremes.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariantList>

class QDataStream;

// One measured quantity over time: a double per video frame on an axis of `fps` frames per second,
// with a running envelope (`min`, `max`) of the valid values and statistics over time windows.
// The null value marks a frame without a value. Not thread-safe: one thread at a time.
class OVT_COMMON_EXPORT OVTGraphValues : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(double length READ length)
    Q_PROPERTY(QVariantList validIntervals READ validIntervals NOTIFY updated)

public:
    static constexpr quint32 streamMagic = 0x79B10A0D;
    static constexpr quint32 streamVersion = 1;

    explicit OVTGraphValues(QObject* parent = nullptr);
    // Same parent, fps, values and envelope; an empty backup.
    OVTGraphValues(const OVTGraphValues& other);
    OVTGraphValues& operator=(const OVTGraphValues& other);
    bool operator!=(const OVTGraphValues& other) const;

    double fps() const { return m_fps; }
    void setFps(double fps);
    double min() const { return m_min; }
    void setMin(double value);
    double max() const { return m_max; }
    void setMax(double value);

    // Direct read access for the graphs and the documents.
    const QList<double>& values() const { return m_values; }

    Q_INVOKABLE double length() const;
    Q_INVOKABLE double datasize() const;
    Q_INVOKABLE double actual_length() const;
    Q_INVOKABLE int frameFromTime(double secs) const;
    Q_INVOKABLE double timeFromFrame(int frameSeqNo) const;
    Q_INVOKABLE double valueAt(double secs) const;
    Q_INVOKABLE double valueAtPosition(int pos) const;
    Q_INVOKABLE void append(double val);
    Q_INVOKABLE void insert(double val, double secs);
    Q_INVOKABLE void insert(double val, int frameSeqNo);
    Q_INVOKABLE bool deleteInterval(double fromSecs, double toSecs);
    Q_INVOKABLE bool deleteIntervalOpenRight(double fromSecs, double toSecs);
    Q_INVOKABLE bool restoreIntervalOpenRight(double fromSecs, double toSecs);
    Q_INVOKABLE double computeAverage(double fromSecs, double toSecs, bool includeLast = true) const;
    Q_INVOKABLE double computeStd(double fromSecs, double toSecs, bool includeLast = true) const;
    Q_INVOKABLE double computeMin(double fromSecs, double toSecs) const;
    Q_INVOKABLE double computeMax(double fromSecs, double toSecs) const;
    Q_INVOKABLE double computeMaxTime(double fromSecs, double toSecs) const;
    Q_INVOKABLE double computeArea(double fromSecs, double toSecs, double zero = 0) const;
    Q_INVOKABLE int countValidData(double fromSecs, double toSecs, bool includeLast = true) const;
    Q_INVOKABLE void clear();
    Q_INVOKABLE void resize(int numberOfValues);
    Q_INVOKABLE void resizeWithDuration(double length);
    Q_INVOKABLE int trimToEnd(int numberOfValues);
    Q_INVOKABLE int trimToEndWithDuration(double length);
    Q_INVOKABLE double getFirstValidValue() const;
    Q_INVOKABLE void removeInvalidValuesFromTheBeggining();
    Q_INVOKABLE QVariantList validIntervals() const;
    Q_INVOKABLE void removeInvalidValuesFromTheEnd();
    Q_INVOKABLE static double nullValue();
    Q_INVOKABLE static bool isValid(double value);
    Q_INVOKABLE void copyFrom(OVTGraphValues* other);
    Q_INVOKABLE void copyFromInterval(OVTGraphValues* other, double toSecs, double durationSecs);
    Q_INVOKABLE OVTGraphValues* clone() const;

signals:
    void updated();
    void fpsChanged();
    void firstValueInserted(double val);
    void minChanged();
    void maxChanged();

private:
    friend OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& out, const OVTGraphValues& series);
    friend OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& in, OVTGraphValues& series);

    struct Window
    {
        qsizetype first;
        qsizetype last; // inclusive; the window is empty when first > last
    };
    Window window(double fromSecs, double toSecs, bool includeLast) const;
    // Smallest and largest valid value of the window; false when it has none.
    bool windowExtremes(double fromSecs, double toSecs, double& lo, double& hi) const;
    // The bounds of the interval edits: first and end, or false when first >= end.
    bool editBounds(double fromSecs, double toSecs, qsizetype& first, qsizetype& end) const;
    bool nullRange(qsizetype first, qsizetype last);
    void foldIn(double val);
    void recomputeMinMax();

    double m_fps = 25;
    QList<double> m_values;
    QMap<int, double> m_backup;
    double m_min = SeriesExtremes::initialMin;
    double m_max = SeriesExtremes::initialMax;
    SeriesExtremes m_extremes;
};

OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& out, const OVTGraphValues& series);
OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& in, OVTGraphValues& series);
