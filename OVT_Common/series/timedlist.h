#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QObject>
#include <QVariant>

class QDataStream;

// Per-frame data that is not a single number (regions, lines, points ...) on the frame axis of
// OVTGraphValues: one QVariant per frame, the null QVariant marking a frame without data. Content
// changes emit nothing. Not thread-safe: one thread at a time.
class OVT_COMMON_EXPORT TimedList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double fps READ fps WRITE setFps NOTIFY fpsChanged)

public:
    static constexpr quint32 streamMagic = 0x43BFE8FC;
    static constexpr quint32 streamVersion = 1;

    explicit TimedList(QObject* parent = nullptr);
    // Same fps and entries, without a parent: a copy held by value must not belong to another object.
    TimedList(const TimedList& other);
    TimedList& operator=(const TimedList& other);
    bool operator!=(const TimedList& other) const;

    double fps() const { return m_fps; }
    void setFps(double fps);

    const QList<QVariant>& entries() const { return m_entries; }

    Q_INVOKABLE double length() const;
    Q_INVOKABLE double actual_length() const;
    Q_INVOKABLE int listSize() const;
    Q_INVOKABLE int frameFromTime(double secs) const;
    Q_INVOKABLE double timeFromFrame(int seqNo) const;
    Q_INVOKABLE QVariant at(int i) const;
    Q_INVOKABLE void append(const QVariant& val);
    Q_INVOKABLE void insert(const QVariant& val, double secs);
    Q_INVOKABLE void insert(const QVariant& val, int seqNo);
    Q_INVOKABLE bool deleteInterval(double fromSecs, double toSecs);
    Q_INVOKABLE void resize(int numberOfValues);
    Q_INVOKABLE void resizeWithDuration(double length);
    Q_INVOKABLE void removeAt(uint i);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void copyFrom(TimedList* other);
    Q_INVOKABLE void copyFromInterval(TimedList* other, double toSecs, double durationSecs);
    Q_INVOKABLE void removeInvalidValuesFromTheBeggining();
    Q_INVOKABLE void removeInvalidValuesFromTheEnd();
    Q_INVOKABLE static QVariant nullValue();
    Q_INVOKABLE static bool isValid(const QVariant& value);
    // The fps and entries of `other`, its entry i at the frame of `fromSecs` (raised to 0) + i and null
    // entries before: a list that starts at a later frame put back on the frames it belongs to.
    Q_INVOKABLE void copyFromAt(TimedList* other, double fromSecs);

signals:
    void fpsChanged();

private:
    // What the list keeps of a value for `frame`: the entry of the frame before when equal, sharing its
    // payload, and a list (a tracker's contour, a script's array) without the spare room it was built
    // with. A long recording of unchanged regions and lines costs a handle a frame.
    QVariant kept(const QVariant& value, qsizetype frame) const;

    friend OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& out, const TimedList& list);
    friend OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& in, TimedList& list);

    double m_fps = 25;
    QList<QVariant> m_entries;
};

OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& out, const TimedList& list);
OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& in, TimedList& list);
