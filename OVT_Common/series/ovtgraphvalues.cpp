/*
 * Edits a series of per-frame doubles and computes figures over stretches of it given in seconds.
 * Times become frame numbers through frameFromTime, and the window statistics then scan a clamped
 * range of frames, skipping null values. An edit goes first into m_values, then into the block
 * extremes of m_extremes, and only then, where the envelope is recounted, into m_min and m_max,
 * because the later stages read the earlier ones. Interval deletions save the old values in
 * m_backup by frame number, where restoreIntervalOpenRight finds them.
 */
#include "series/ovtgraphvalues.h"

#include "archive/ovt_nullvalue.h"
#include "series/frameaxis.h"
#include "series/frameaxisstream.h"
#include "services/assign.h"

#include <QDataStream>
#include <QDebug>
#include <QVariantMap>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Calls f(frame, value) for each valid value of frames first..last.
template <typename F>
void forEachValid(const QList<double>& values, qsizetype first, qsizetype last, F f)
{
    // The pointer is taken once and the range is not checked, so callers clamp it first and f must
    // not modify the list. With first > last nothing is called.
    const double* data = values.constData();
    for (qsizetype i = first; i <= last; ++i) {
        if (ovt::isValid(data[i]))
            f(i, data[i]);
    }
}

} // namespace

OVTGraphValues::OVTGraphValues(QObject* parent)
    : QObject(parent)
{
}

OVTGraphValues::OVTGraphValues(const OVTGraphValues& other)
    : QObject(other.parent()),
      m_fps(other.m_fps),
      m_values(other.m_values),
      m_min(other.m_min),
      m_max(other.m_max),
      m_extremes(other.m_extremes)
{
}

OVTGraphValues& OVTGraphValues::operator=(const OVTGraphValues& other)
{
    if (this == &other)
        return *this;
    m_fps = other.m_fps;
    m_min = other.m_min;
    m_max = other.m_max;
    m_values = other.m_values;
    m_extremes = other.m_extremes;
    emit updated();
    return *this;
}

// Compares fps and values only; the envelope and the backup do not count.
bool OVTGraphValues::operator!=(const OVTGraphValues& other) const
{
    if (m_fps != other.m_fps || m_values.size() != other.m_values.size())
        return true;
    // Implicitly shared copies point at the same buffer, which settles equality without a scan.
    // The empty case leaves here too, so memcmp is not handed the pointer of an empty list.
    if (m_values.isEmpty() || m_values.constData() == other.m_values.constData())
        return false;
    // A comparison of bits: a NaN equals the same NaN, while 0 and -0 differ.
    return std::memcmp(m_values.constData(), other.m_values.constData(),
                       size_t(m_values.size()) * sizeof(double))
           != 0;
}

// The values keep their frame numbers, so their times move: frame 50 lies at 2 s with 25 fps and
// at 1 s with 50 fps.
void OVTGraphValues::setFps(double fps)
{
    if (ovt::assign(m_fps, fps))
        emit fpsChanged();
}

// Sets the envelope by hand, without looking at the values. The next recomputeMinMax() replaces
// it.
void OVTGraphValues::setMin(double value)
{
    if (ovt::assign(m_min, value))
        emit minChanged();
}

void OVTGraphValues::setMax(double value)
{
    if (ovt::assign(m_max, value))
        emit maxChanged();
}

// Counts a full frame period for the last value as well: 50 values at 25 fps give 2 s, where
// actual_length() gives 49 / 25 = 1.96 s.
double OVTGraphValues::length() const
{
    return double(m_values.size()) / m_fps;
}

double OVTGraphValues::datasize() const
{
    return double(m_values.size());
}

double OVTGraphValues::actual_length() const
{
    return ovt::frameaxis::actualLength(m_values.size(), m_fps);
}

int OVTGraphValues::frameFromTime(double secs) const
{
    return ovt::frameaxis::frameFromTime(secs, m_fps);
}

double OVTGraphValues::timeFromFrame(int frameSeqNo) const
{
    return double(frameSeqNo) / m_fps;
}

// A time before the first or after the last frame gives the null value, also when its frame
// saturated at the int range.
double OVTGraphValues::valueAt(double secs) const
{
    return valueAtPosition(frameFromTime(secs));
}

double OVTGraphValues::valueAtPosition(int pos) const
{
    if (pos < 0 || pos >= m_values.size())
        return ovt::nullValue;
    return m_values.at(pos);
}

void OVTGraphValues::append(double val)
{
    m_values.append(val);
    // The block extremes read the last sample, so the value must already be in m_values.
    m_extremes.appended(m_values);
    if (ovt::isValid(val)) {
        // The initial envelope is inverted (min above max) until a valid value is folded in. This
        // has to be read before foldIn() puts the pair in order.
        const bool first = m_max < m_min;
        foldIn(val);
        if (first)
            emit firstValueInserted(val);
    }
    emit updated();
}

void OVTGraphValues::insert(double val, double secs)
{
    insert(val, frameFromTime(secs));
}

// Overwrites a frame, appends when the frame is the next one, or fills the gap up to a later frame
// with null values.
void OVTGraphValues::insert(double val, int frameSeqNo)
{
    if (frameSeqNo < 0) {
        qWarning() << "OVTGraphValues::insert: frame" << frameSeqNo << "lies before the series";
        return;
    }
    if (frameSeqNo == m_values.size()) {
        append(val);
        return;
    }
    if (frameSeqNo > m_values.size()) {
        // frameFromTime saturates here, and the + 1 below would overflow.
        if (frameSeqNo == INT_MAX) {
            qWarning() << "OVTGraphValues::insert: frame" << frameSeqNo << "lies beyond any series";
            return;
        }
        // This already emits updated() for the longer series; the new frame is null until the
        // assignment below, so the write takes the branch for an invalid old value.
        resize(frameSeqNo + 1);
    }

    const double old = m_values.at(frameSeqNo);
    m_values[frameSeqNo] = val;
    // Must come before recomputeMinMax(), which reads the block extremes and not the samples.
    m_extremes.changed(m_values, frameSeqNo, frameSeqNo);
    if (ovt::isValid(old)) {
        // Overwriting a current extreme may narrow the envelope, which folding cannot do. With 1,
        // 5, 3 and the 5 replaced by 2, the recount brings max down to 3.
        if (old == m_max || old == m_min)
            recomputeMinMax();
        else if (ovt::isValid(val))
            foldIn(val);
    } else if (ovt::isValid(val)) {
        const bool first = m_max < m_min;
        foldIn(val);
        if (first)
            emit firstValueInserted(val);
    }
    emit updated();
}

// Clamps the interval to the series. An interval whose two ends fall on the same frame is refused.
bool OVTGraphValues::editBounds(double fromSecs, double toSecs, qsizetype& first, qsizetype& end) const
{
    first = qMax(0, frameFromTime(fromSecs));
    end = qMin<qsizetype>(frameFromTime(toSecs), m_values.size() - 1);
    return first < end;
}

// Nulls first..last inclusive and saves what was there, null frames included. Listeners are told
// only if a valid value was lost. m_min and m_max are not touched.
bool OVTGraphValues::nullRange(qsizetype first, qsizetype last)
{
    bool anyValid = false;
    for (qsizetype i = first; i <= last; ++i) {
        const double old = m_values.at(i);
        m_backup.insert(int(i), old);
        if (ovt::isValid(old)) {
            anyValid = true;
            m_values[i] = ovt::nullValue;
        }
    }
    if (anyValid) {
        m_extremes.changed(m_values, first, last);
        emit updated();
    }
    return anyValid;
}

// Includes the end frame: with 100 values at 25 fps, 1 s to 2 s nulls frames 25 to 50, while the
// open-right form stops at 49.
bool OVTGraphValues::deleteInterval(double fromSecs, double toSecs)
{
    qsizetype first = 0;
    qsizetype end = 0;
    if (!editBounds(fromSecs, toSecs, first, end))
        return false;
    return nullRange(first, end);
}

bool OVTGraphValues::deleteIntervalOpenRight(double fromSecs, double toSecs)
{
    qsizetype first = 0;
    qsizetype end = 0;
    if (!editBounds(fromSecs, toSecs, first, end))
        return false;
    return nullRange(first, end - 1);
}

// Puts back the saved values of frames first..end - 1. The backup keeps its entries, so a repeated
// call finds equal bits and returns false.
bool OVTGraphValues::restoreIntervalOpenRight(double fromSecs, double toSecs)
{
    qsizetype first = 0;
    qsizetype end = 0;
    if (!editBounds(fromSecs, toSecs, first, end))
        return false;
    bool changed = false;
    // The map is sorted by frame, so the walk starts at the first saved frame of the interval.
    // Keys stay below end, which editBounds holds under the series size, so frames cut off since
    // the deletion are not touched.
    for (auto it = m_backup.lowerBound(int(first)); it != m_backup.cend() && it.key() < end; ++it) {
        const double saved = it.value();
        // Bit for bit, so that a NaN put back over a NaN is no change and -0 over 0 is one.
        if (std::memcmp(&saved, &m_values.at(it.key()), sizeof(double)) != 0) {
            m_values[it.key()] = saved;
            changed = true;
        }
    }
    if (changed) {
        m_extremes.changed(m_values, first, end - 1);
        emit updated();
    }
    return changed;
}

// Turns a time span into inclusive frame bounds inside the series.
OVTGraphValues::Window OVTGraphValues::window(double fromSecs, double toSecs, bool includeLast) const
{
    Window w;
    w.first = qMax(0, frameFromTime(fromSecs));
    // Widened before the subtraction, since the frame can be INT_MIN. The end frame is dropped
    // before clamping: with 100 values at 25 fps, an end of 2 s gives last = 49, but an end of 10
    // s still gives 99.
    w.last = qsizetype(frameFromTime(toSecs)) - (includeLast ? 0 : 1);
    w.last = qMin(w.last, m_values.size() - 1);
    return w;
}

double OVTGraphValues::computeAverage(double fromSecs, double toSecs, bool includeLast) const
{
    const Window w = window(fromSecs, toSecs, includeLast);
    double sum = 0;
    qsizetype count = 0;
    forEachValid(m_values, w.first, w.last, [&](qsizetype, double v) {
        sum += v;
        ++count;
    });
    return count == 0 ? ovt::nullValue : sum / double(count);
}

// Divides by the number of values, not by one less: 2 and 4 have mean 3, squares 1 + 1 and result
// 1.
double OVTGraphValues::computeStd(double fromSecs, double toSecs, bool includeLast) const
{
    const double mean = computeAverage(fromSecs, toSecs, includeLast);
    // A null mean stands for a window without valid values; leaving here keeps the division below
    // from having a zero count.
    if (!ovt::isValid(mean))
        return ovt::nullValue;
    const Window w = window(fromSecs, toSecs, includeLast);
    double squares = 0;
    qsizetype count = 0;
    forEachValid(m_values, w.first, w.last, [&](qsizetype, double v) {
        squares += (v - mean) * (v - mean);
        ++count;
    });
    return std::sqrt(squares / double(count));
}

// Scans the samples themselves, since a window need not line up with the blocks of m_extremes.
bool OVTGraphValues::windowExtremes(double fromSecs, double toSecs, double& lo, double& hi) const
{
    const Window w = window(fromSecs, toSecs, true);
    lo = SeriesExtremes::initialMin;
    hi = SeriesExtremes::initialMax;
    bool any = false;
    forEachValid(m_values, w.first, w.last, [&](qsizetype, double v) {
        SeriesExtremes::fold(v, lo, hi);
        any = true;
    });
    return any;
}

double OVTGraphValues::computeMin(double fromSecs, double toSecs) const
{
    double lo = 0;
    double hi = 0;
    return windowExtremes(fromSecs, toSecs, lo, hi) ? lo : ovt::nullValue;
}

double OVTGraphValues::computeMax(double fromSecs, double toSecs) const
{
    double lo = 0;
    double hi = 0;
    return windowExtremes(fromSecs, toSecs, lo, hi) ? hi : ovt::nullValue;
}

// Without a value above 0 the result is the time of the window's first frame, the same as for a
// maximum lying there.
double OVTGraphValues::computeMaxTime(double fromSecs, double toSecs) const
{
    const Window w = window(fromSecs, toSecs, true);
    double best = 0; // values <= 0 never win; ties keep the earliest frame
    qsizetype bestFrame = w.first;
    forEachValid(m_values, w.first, w.last, [&](qsizetype i, double v) {
        if (v > best) {
            best = v;
            bestFrame = i;
        }
    });
    return double(bestFrame) / m_fps;
}

// Sums one rectangle per frame, 1 / fps wide and as high as the value lies above zero; values
// below it add nothing. With zero = 1 at 25 fps, the values 2, null, 4 give (1 + 1 + 3) / 25 =
// 0.2. A gap at the window's start adds 0.
double OVTGraphValues::computeArea(double fromSecs, double toSecs, double zero) const
{
    const Window w = window(fromSecs, toSecs, true);
    if (w.first > w.last)
        return 0;
    const double* data = m_values.constData();
    double sum = 0;
    double held = 0; // a gap repeats the term of the last valid value
    for (qsizetype i = w.first; i <= w.last; ++i) {
        if (ovt::isValid(data[i]))
            held = std::max(0.0, data[i] - zero);
        sum += held;
    }
    return sum / m_fps;
}

int OVTGraphValues::countValidData(double fromSecs, double toSecs, bool includeLast) const
{
    const Window w = window(fromSecs, toSecs, includeLast);
    int count = 0;
    forEachValid(m_values, w.first, w.last, [&](qsizetype, double) { ++count; });
    return count;
}

// The fps stays. Resetting the envelope to its inverted pair makes the next valid value emit
// firstValueInserted again.
void OVTGraphValues::clear()
{
    m_values.clear();
    // The saved values belong to frames that no longer exist.
    m_backup.clear();
    m_extremes.clear();
    m_min = SeriesExtremes::initialMin;
    m_max = SeriesExtremes::initialMax;
    emit updated();
}

void OVTGraphValues::resize(int numberOfValues)
{
    if (numberOfValues < 0) {
        qWarning() << "OVTGraphValues::resize: refused a negative size" << numberOfValues;
        return;
    }
    const qsizetype oldSize = m_values.size();
    if (numberOfValues == oldSize)
        return;
    // Growth adds only nulls and cannot move the envelope; a cut may remove an extreme, so the
    // envelope is recounted.
    if (numberOfValues > oldSize) {
        m_values.insert(oldSize, numberOfValues - oldSize, ovt::nullValue);
        m_extremes.resized(m_values);
    } else {
        m_values.resize(numberOfValues);
        m_extremes.resized(m_values);
        recomputeMinMax();
    }
    emit updated();
}

// Makes the frame at the given time the last one: 2 s at 25 fps gives 51 values, whose
// actual_length() is 2 s.
void OVTGraphValues::resizeWithDuration(double length)
{
    const int frame = frameFromTime(length);
    if (frame == INT_MAX) {
        qWarning() << "OVTGraphValues::resizeWithDuration: refused the length" << length;
        return;
    }
    resize(frame + 1);
}

// Changes the size at the front, keeping the newest values at the end. The result is the shift of
// the frame numbers: going from 100 to 60 values returns -40, and old frame 40 becomes frame 0.
int OVTGraphValues::trimToEnd(int numberOfValues)
{
    if (numberOfValues < 0) {
        qWarning() << "OVTGraphValues::trimToEnd: refused a negative size" << numberOfValues;
        return 0;
    }
    const qsizetype oldSize = m_values.size();
    if (numberOfValues == oldSize)
        return 0;
    if (numberOfValues > oldSize) {
        m_values.insert(0, numberOfValues - oldSize, ovt::nullValue);
        // All samples moved to other frame numbers, so no block still covers the samples it was
        // counted from.
        m_extremes.rebuild(m_values);
    } else {
        m_values.remove(0, oldSize - numberOfValues);
        m_extremes.rebuild(m_values);
        recomputeMinMax();
    }
    emit updated();
    return int(numberOfValues - oldSize);
}

// Without the extra frame of resizeWithDuration: 2 s at 25 fps leaves 50 values, so length() is 2
// s.
int OVTGraphValues::trimToEndWithDuration(double length)
{
    return trimToEnd(frameFromTime(length));
}

double OVTGraphValues::getFirstValidValue() const
{
    // An inverted envelope means that no valid value was folded in, which spares the scan.
    if (m_values.isEmpty() || m_min > m_max)
        return ovt::nullValue;
    for (const double value : m_values) {
        if (ovt::isValid(value))
            return value;
    }
    return ovt::nullValue;
}

// Moves the first valid value to frame 0. Only nulls go, so the envelope holds.
void OVTGraphValues::removeInvalidValuesFromTheBeggining()
{
    // Written as a negation so that a NaN bound also leaves the series alone.
    if (m_values.isEmpty() || !(m_max >= m_min))
        return;
    const double* data = m_values.constData();
    qsizetype leading = 0;
    // The envelope can outlast its values, as after deleteInterval, so the size check is needed to
    // stop in a series of nulls.
    while (leading < m_values.size() && !ovt::isValid(data[leading]))
        ++leading;
    if (leading == 0)
        return;
    m_values.remove(0, leading);
    m_extremes.rebuild(m_values);
}

// Lists the runs of valid values as start and end times. A run ends at the time of the null frame
// after it, the last run at actual_length().
QVariantList OVTGraphValues::validIntervals() const
{
    QVariantList runs;
    auto addRun = [&](double start, double end) {
        // Drops a run without extent, which is what a single valid value on the last frame gives.
        if (start == end)
            return;
        runs.append(QVariantMap{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
    };
    const double* data = m_values.constData();
    qsizetype runStart = -1;
    for (qsizetype i = 0, n = m_values.size(); i < n; ++i) {
        if (ovt::isValid(data[i])) {
            if (runStart < 0)
                runStart = i;
        } else if (runStart >= 0) {
            addRun(double(runStart) / m_fps, double(i) / m_fps);
            runStart = -1;
        }
    }
    if (runStart >= 0)
        addRun(double(runStart) / m_fps, actual_length());
    return runs;
}

void OVTGraphValues::removeInvalidValuesFromTheEnd()
{
    if (m_values.isEmpty() || !(m_max >= m_min))
        return;
    const double* data = m_values.constData();
    qsizetype keep = m_values.size();
    while (keep > 0 && !ovt::isValid(data[keep - 1]))
        --keep;
    if (keep == m_values.size())
        return;
    m_values.resize(keep);
    // The remaining frames kept their numbers, so only the block at the cut needs a recount.
    m_extremes.resized(m_values);
}

double OVTGraphValues::nullValue()
{
    return ovt::nullValue;
}

bool OVTGraphValues::isValid(double value)
{
    return ovt::isValid(value);
}

void OVTGraphValues::copyFrom(OVTGraphValues* other)
{
    if (!other || other == this)
        return;
    *this = *other;
}

// Takes the frames before toSecs, the end frame excluded, and renumbers them from 0. At 25 fps,
// toSecs 4 and a duration of 2 give frames 50 to 99.
void OVTGraphValues::copyFromInterval(OVTGraphValues* other, double toSecs, double durationSecs)
{
    if (!other || other == this)
        return;
    // Must come first: frameFromTime below works with this object's fps.
    m_fps = other->m_fps;
    const qsizetype first = qMax(0, frameFromTime(toSecs - durationSecs));
    const qsizetype end = qMin<qsizetype>(frameFromTime(toSecs), other->m_values.size());
    if (first < end)
        m_values = other->m_values.mid(first, end - first);
    else
        m_values.clear();
    m_extremes.rebuild(m_values);
    recomputeMinMax();
    emit updated();
}

// The copy gets the same parent, which will delete it; without a parent the caller owns it.
OVTGraphValues* OVTGraphValues::clone() const
{
    return new OVTGraphValues(*this);
}

// Can only widen the envelope.
void OVTGraphValues::foldIn(double val)
{
    SeriesExtremes::fold(val, m_min, m_max);
}

// Correct only once m_extremes has been told of the latest change to the values.
void OVTGraphValues::recomputeMinMax()
{
    m_extremes.extremes(m_min, m_max);
}

QDataStream& operator<<(QDataStream& out, const OVTGraphValues& series)
{
    // Restores the caller's precision on return.
    const ovt::frameaxis::DoublePrecisionScope precision(out);
    out << OVTGraphValues::streamMagic << OVTGraphValues::streamVersion;
    out << series.m_fps << series.m_min << series.m_max;
    ovt::frameaxis::writeList(out, series.m_values);
    return out;
}

QDataStream& operator>>(QDataStream& in, OVTGraphValues& series)
{
    const ovt::frameaxis::DoublePrecisionScope precision(in);
    if (!ovt::frameaxis::readHeader(in, OVTGraphValues::streamMagic, OVTGraphValues::streamVersion))
        return in;
    double fps = 0;
    double min = 0;
    double max = 0;
    QList<double> values;
    in >> fps >> min >> max;
    // A stream cut short leaves the series as it was.
    if (in.status() != QDataStream::Ok || !ovt::frameaxis::readList(in, values))
        return in;
    // Assigned only after everything was read. The envelope is taken as stored, but the block
    // extremes are not in the stream and have to be rebuilt.
    series.m_fps = fps;
    series.m_min = min;
    series.m_max = max;
    series.m_values = std::move(values);
    series.m_extremes.rebuild(series.m_values);
    return in;
}
