/*
 * Holds one QVariant per frame and edits the list by frame number or by time in seconds. Times are
 * turned into frames with m_fps, and a null variant fills frames that have no entry. Values that
 * are appended or inserted pass through kept(), which shares equal neighbours to save memory. The
 * copy methods take over the other list's fps together with its entries, so that frames keep their
 * spacing in time.
 */
#include "series/timedlist.h"

#include "series/frameaxis.h"
#include "series/frameaxisstream.h"
#include "services/assign.h"

#include <QDataStream>
#include <QDebug>
#include <QJSValue>

#include <climits>

TimedList::TimedList(QObject* parent)
    : QObject(parent)
{
}

// The copy has no parent, so whoever creates it owns it.
TimedList::TimedList(const TimedList& other)
    : QObject(nullptr),
      m_fps(other.m_fps),
      m_entries(other.m_entries)
{
}

TimedList& TimedList::operator=(const TimedList& other)
{
    if (this == &other)
        return *this;
    m_fps = other.m_fps;
    m_entries = other.m_entries;
    return *this;
}

bool TimedList::operator!=(const TimedList& other) const
{
    if (m_fps != other.m_fps || m_entries.size() != other.m_entries.size())
        return true;
    // Implicitly shared copies have the same buffer and need no comparison entry by entry.
    if (m_entries.constData() == other.m_entries.constData())
        return false;
    for (qsizetype i = 0, n = m_entries.size(); i < n; ++i) {
        if (m_entries.at(i) != other.m_entries.at(i))
            return true;
    }
    return false;
}

void TimedList::setFps(double fps)
{
    if (ovt::assign(m_fps, fps))
        emit fpsChanged();
}

double TimedList::length() const
{
    return double(m_entries.size()) / m_fps;
}

double TimedList::actual_length() const
{
    return ovt::frameaxis::actualLength(m_entries.size(), m_fps);
}

int TimedList::listSize() const
{
    return int(m_entries.size());
}

int TimedList::frameFromTime(double secs) const
{
    return ovt::frameaxis::frameFromTime(secs, m_fps);
}

double TimedList::timeFromFrame(int seqNo) const
{
    return double(seqNo) / m_fps;
}

// Outside the list the result is the int 0 and not a null entry, so isValid() does not tell it
// apart from a stored value.
QVariant TimedList::at(int i) const
{
    if (i < 0 || i >= m_entries.size())
        return QVariant(int(0));
    return m_entries.at(i);
}

// Returns the form in which a value is stored at a frame. If the entry before is equal, that entry
// is returned, so a run of equal values can share one payload.
QVariant TimedList::kept(const QVariant& value, qsizetype frame) const
{
    if (frame > 0 && frame - 1 < m_entries.size()) {
        const QVariant& before = m_entries.at(frame - 1);
        // QVariant can compare across types, an int 1 being equal to a double 1.0, so without the
        // type check a value could come back with its neighbour's type.
        if (before.metaType() == value.metaType() && before == value)
            return before;
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const auto* list = static_cast<const QVariantList*>(value.constData());
        // Copies a list that has spare capacity into one of its exact size, so that the unused
        // room is not held for every frame.
        if (list->capacity() > list->size())
            return QVariant(QVariantList(list->cbegin(), list->cend()));
    }
    return value;
}

void TimedList::append(const QVariant& val)
{
    m_entries.append(kept(val, m_entries.size()));
}

void TimedList::insert(const QVariant& val, double secs)
{
    // A script value is unwrapped first, so that kept() sees the type of its content.
    if (val.metaType() == QMetaType::fromType<QJSValue>())
        insert(val.value<QJSValue>().toVariant(), frameFromTime(secs));
    else
        insert(val, frameFromTime(secs));
}

// Overwrites, appends, or grows the list with nulls up to the frame, depending on where seqNo
// lies.
void TimedList::insert(const QVariant& val, int seqNo)
{
    if (seqNo < 0) {
        qWarning() << "TimedList::insert: frame" << seqNo << "lies before the list";
        return;
    }
    if (seqNo == m_entries.size()) {
        m_entries.append(kept(val, seqNo));
        return;
    }
    if (seqNo > m_entries.size()) {
        // seqNo + 1 would overflow.
        if (seqNo == INT_MAX) {
            qWarning() << "TimedList::insert: frame" << seqNo << "lies beyond any list";
            return;
        }
        resize(seqNo + 1);
    }
    m_entries[seqNo] = kept(val, seqNo);
}

// Nulls the frames of both ends and those between. An interval that falls on a single frame is
// refused. No backup is kept, so the entries are gone.
bool TimedList::deleteInterval(double fromSecs, double toSecs)
{
    const qsizetype first = qMax(0, frameFromTime(fromSecs));
    const qsizetype end = qMin<qsizetype>(frameFromTime(toSecs), m_entries.size() - 1);
    if (first >= end)
        return false;
    const QVariant null;
    bool any = false;
    for (qsizetype i = first; i <= end; ++i) {
        if (m_entries.at(i) != null) {
            any = true;
            m_entries[i] = null;
        }
    }
    return any;
}

void TimedList::resize(int numberOfValues)
{
    if (numberOfValues < 0) {
        qWarning() << "TimedList::resize: refused a negative size" << numberOfValues;
        return;
    }
    if (numberOfValues != m_entries.size())
        m_entries.resize(numberOfValues);
}

// One entry more than the frame number, so that the frame at this time exists: 2 s at 25 fps gives
// 51 entries.
void TimedList::resizeWithDuration(double length)
{
    const int frame = frameFromTime(length);
    if (frame == INT_MAX) {
        qWarning() << "TimedList::resizeWithDuration: refused the length" << length;
        return;
    }
    resize(frame + 1);
}

void TimedList::removeAt(uint i)
{
    if (i >= uint(m_entries.size())) {
        qWarning() << "TimedList::removeAt: no entry" << i << "in a list of" << m_entries.size();
        return;
    }
    // Later entries move up one frame and so lie 1 / fps earlier.
    m_entries.removeAt(i);
}

void TimedList::clear()
{
    m_entries.clear();
}

void TimedList::copyFrom(TimedList* other)
{
    if (!other || other == this)
        return;
    *this = *other;
}

void TimedList::copyFromInterval(TimedList* other, double toSecs, double durationSecs)
{
    if (!other || other == this)
        return;
    // Set before the times are converted, since frameFromTime uses it.
    m_fps = other->m_fps;
    const qsizetype size = other->m_entries.size();
    const qsizetype first = qMax(0, frameFromTime(toSecs - durationSecs));
    // May equal size, one past the last entry. With 100 entries at 25 fps, toSecs 4 and a duration
    // of 2 give first = 50 and end = 100: 50 entries are copied and a null is added, 51 in all.
    const qsizetype end = qMin<qsizetype>(frameFromTime(toSecs), size);
    if (first > end) {
        m_entries.clear();
        return;
    }
    // Both ends belong to the stretch; an end at the buffer's size stands for a frame not yet there.
    m_entries = other->m_entries.mid(first, qMin(end, size - 1) - first + 1);
    if (end == size)
        m_entries.append(QVariant());
}

// Places the other list so that its frame 0 lies at fromSecs, with nulls before it. At 25 fps, a
// start of 2 s puts 50 nulls in front; a negative start counts as 0.
void TimedList::copyFromAt(TimedList* other, double fromSecs)
{
    if (!other || other == this)
        return;
    // Uses the other list's fps directly, because m_fps must stay unchanged if the start is
    // refused.
    const int first = qMax(0, ovt::frameaxis::frameFromTime(fromSecs, other->m_fps));
    // The total size has to fit an int, the type of the frame numbers. Subtracting keeps the check
    // itself from overflowing.
    if (first > INT_MAX - other->m_entries.size()) {
        qWarning() << "TimedList::copyFromAt: refused the start" << fromSecs;
        return;
    }
    m_fps = other->m_fps;
    if (first == 0) {
        m_entries = other->m_entries;
        return;
    }
    QList<QVariant> entries(first);
    entries.append(other->m_entries);
    m_entries = std::move(entries);
}

// A list of nulls only ends up empty, whereas OVTGraphValues leaves a series alone if it never had
// a valid value.
void TimedList::removeInvalidValuesFromTheBeggining()
{
    qsizetype leading = 0;
    while (leading < m_entries.size() && !isValid(m_entries.at(leading)))
        ++leading;
    if (leading > 0)
        m_entries.remove(0, leading);
}

void TimedList::removeInvalidValuesFromTheEnd()
{
    qsizetype keep = m_entries.size();
    while (keep > 0 && !isValid(m_entries.at(keep - 1)))
        --keep;
    if (keep < m_entries.size())
        m_entries.resize(keep);
}

QVariant TimedList::nullValue()
{
    return QVariant();
}

bool TimedList::isValid(const QVariant& value)
{
    // isNull() also covers a variant that holds a null pointer, not just an empty one.
    return !value.isNull();
}

QDataStream& operator<<(QDataStream& out, const TimedList& list)
{
    // Makes the fps an 8-byte value whatever the stream is set to, and puts the setting back on
    // return.
    const ovt::frameaxis::DoublePrecisionScope precision(out);
    out << TimedList::streamMagic << TimedList::streamVersion << list.m_fps;
    ovt::frameaxis::writeList(out, list.m_entries);
    return out;
}

QDataStream& operator>>(QDataStream& in, TimedList& list)
{
    const ovt::frameaxis::DoublePrecisionScope precision(in);
    if (!ovt::frameaxis::readHeader(in, TimedList::streamMagic, TimedList::streamVersion))
        return in;
    double fps = 0;
    QList<QVariant> entries;
    in >> fps;
    // A stream cut short or holding an unknown entry type leaves the list as it was.
    if (in.status() != QDataStream::Ok || !ovt::frameaxis::readList(in, entries))
        return in;
    // Both members change together, after the whole list has been read.
    list.m_fps = fps;
    list.m_entries = std::move(entries);
    return in;
}
