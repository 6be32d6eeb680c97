/*
 * Turns the plug-in's result maps into entries of the view's series and overlay lists at the
 * frame's time, and keeps the current values for display. A diameter result sets the mean diameter
 * by which the following Doppler results divide for their shear rates, so the order in which the
 * two kinds arrive matters. The flags set by the view decide whether a frame is recorded; the
 * current values change for a refused frame too. A missing measurement is carried as the null
 * value, so that a gap keeps its place in time.
 */
#include "plugin/fmdframerecorder.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/abstractroi.h"
#include "plugin/ovtfmdvantor.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QPointF>
#include <QVariantList>

namespace {

double number(const QVariantMap& map, const char* key)
{
    bool ok = false;
    const double value = map.value(QLatin1String(key)).toDouble(&ok);
    return ok ? value : ovt::nullValue;
}

// A missing key gives an empty list, which pointsOrNull then records as a null entry.
QVariantList list(const QVariantMap& map, const char* key)
{
    return map.value(QLatin1String(key)).toList();
}

// A point list, or the list's null entry when it has no point.
QVariant pointsOrNull(const QVariantList& points)
{
    return points.isEmpty() ? TimedList::nullValue() : QVariant(points);
}

// {"p0", "p1", "logicalLength", "value"} of a calibration line at this frame.
QVariant calibrationRecord(const QObject* line)
{
    if (!line)
        return TimedList::nullValue();
    // The line is known only as a QObject, so its values are read by property name; a name the
    // object lacks gives 0, not the null value.
    const auto real = [line](const char* name) { return line->property(name).toDouble(); };
    return QVariantMap{{QStringLiteral("p0"), QPointF(real("x1"), real("y1"))},
                       {QStringLiteral("p1"), QPointF(real("x2"), real("y2"))},
                       {QStringLiteral("logicalLength"), real("logicalLength")},
                       {QStringLiteral("value"), real("value")}};
}

// Takes the region as it stands when the result is handled, since the result map itself is not
// asked for it.
QVariant geometry(const AbstractROI* roi)
{
    return roi ? QVariant::fromValue(roi->getRectExt()) : TimedList::nullValue();
}

// Series the view has not connected are skipped, so callers need no null checks. For a graph
// series and a double the plain overload below is chosen, which avoids the conversion to QVariant.
template <class Series>
void insert(Series* series, const QVariant& value, double t)
{
    if (series)
        series->insert(value, t);
}

void insert(OVTGraphValues* series, double value, double t)
{
    if (series)
        series->insert(value, t);
}

} // namespace

FMDFrameRecorder::FMDFrameRecorder(QObject* parent) : QObject(parent) {}

FMDFrameRecorder::~FMDFrameRecorder() = default;

QObject* FMDFrameRecorder::plugin() const
{
    return m_plugin;
}

void FMDFrameRecorder::setPlugin(QObject* plugin)
{
    // An object of another class casts to null and so detaches the recorder, like a null argument.
    auto* fmd = qobject_cast<OVTFMDVantor*>(plugin);
    if (fmd == m_plugin)
        return;
    // Without this the former plug-in's frames would still be written into the same series.
    if (m_plugin)
        disconnect(m_plugin, nullptr, this, nullptr);
    m_plugin = fmd;
    if (m_plugin) {
        connect(m_plugin, &OVTFMDVantor::diameterReady, this, &FMDFrameRecorder::onDiameterReady);
        connect(m_plugin, &OVTFMDVantor::dopplerReady, this, &FMDFrameRecorder::onDopplerReady);
    }
    emit pluginChanged();
}

void FMDFrameRecorder::setInstantDiameter(double value)
{
    m_instantDiameterValue = value;
    emit valuesChanged();
}

// The value set here also serves the shear rates of Doppler results until the next diameter result
// replaces it.
void FMDFrameRecorder::setMeanDiameter(double value)
{
    m_meanDiameterValue = value;
    emit valuesChanged();
}

// A negative time marks the start as unset: the next recorded Doppler frame then sets it again.
void FMDFrameRecorder::setPwVelocityStartTime(double t)
{
    m_pwStart = t;
    emit valuesChanged();
}

void FMDFrameRecorder::setPwVelocityEndTime(double t)
{
    m_pwEnd = t;
    emit valuesChanged();
}

double FMDFrameRecorder::computeShear(double vel, double diameter)
{
    // The zero test has to precede the division. Example: 50 cm/s in a vessel of 4 mm gives 40 *
    // 50 / 4 = 500 1/s; a negative velocity keeps its sign.
    if (vel == ovt::nullValue || diameter == 0 || diameter == ovt::nullValue)
        return ovt::nullValue;
    return 40 * vel / diameter;
}

bool FMDFrameRecorder::alertCrossed(double t0, double t1) const
{
    // The interval is open at its start so that neighbouring frames cannot both claim a boundary:
    // with an alert time of 58, the step from 57.9 to 58 crosses it and the step from 58 to 58.1
    // does not.
    return (t0 < m_alertTime1 && m_alertTime1 <= t1) || (m_fmdMode && t0 < m_alertTime2 && m_alertTime2 <= t1);
}

bool FMDFrameRecorder::diameterRecorded(double t) const
{
    // A video file counts as recording by itself while the view collects; other sources must be
    // recording as well.
    return m_collecting && t >= 0 && (m_sourceRecording || m_videoFileSource);
}

// A grabber is judged by its recording flag, other sources by whether the time differs from the
// noted one. Only the last time is compared, so a video that jumps back is recorded again.
bool FMDFrameRecorder::dopplerRecorded(double t) const
{
    if (!m_collecting || !m_dopplerEnabled || t < 0)
        return false;
    // A video may give one time twice in a row: its envelope is taken once.
    return m_grabberSource ? m_sourceRecording : t != m_dopplerLastFrameProcessed;
}

void FMDFrameRecorder::showRecordedDiameter(double value, double t)
{
    if (!m_instantDiameterViz || !m_instantDiameter)
        return;
    // Inserting the one new value is enough only while the copy is known to follow the series and
    // is not shorter than it. Otherwise the whole series is copied; it already holds the new value
    // because onDiameterReady inserts there first.
    if (m_vizFollowsRecording && m_recordedSamples <= qsizetype(m_instantDiameterViz->datasize())) {
        m_instantDiameterViz->insert(value, t);
    } else {
        m_instantDiameterViz->copyFrom(m_instantDiameter);
        m_vizFollowsRecording = true;
    }
    m_instantDiameterViz->resizeWithDuration(t);
}

void FMDFrameRecorder::onDiameterReady(const QVariantMap& results)
{
    emit diameterArriving();
    const double t = number(results, "timestamp");
    const double current = number(results, "currDiameter");
    if (t != ovt::nullValue && diameterRecorded(t)) {
        // The decision to record has already been made, so a slot that stops the collecting on
        // this signal does not lose the frame.
        if (m_onlineSource && t >= m_total)
            emit totalReached();
        // The previous frame's time is the lower end of the interval, so it may be replaced only
        // after this test. For the first frame it is the initial -10, unless the view has set it.
        if (m_alertEnabled && alertCrossed(m_lastFrameProcessed, t))
            emit alert();
        m_lastFrameProcessed = t;
        if (m_instantDiameter) {
            // A count other than the one noted after the last insertion means that something else
            // changed the series, for instance by emptying it; the display copy is then rebuilt.
            if (qsizetype(m_instantDiameter->datasize()) != m_recordedSamples)
                m_vizFollowsRecording = false;
            m_instantDiameter->insert(current, t);
            m_recordedSamples = qsizetype(m_instantDiameter->datasize());
        }
        showRecordedDiameter(current, t);
        // Asked after the insertion, so that the series already includes this frame. Without a
        // plug-in or a series the mean is null, and so are the shear rates that follow.
        m_meanDiameterValue = m_plugin && m_instantDiameter ? m_plugin->currentMeanDiameter(m_instantDiameter, t)
                                                            : ovt::nullValue;
        insert(m_meanDiameterData, m_meanDiameterValue, t);
        insert(m_diameterRects, geometry(m_diameterRoi), t);
        insert(m_diameterPoints, pointsOrNull(list(results, "contour1") + list(results, "contour2")), t);
        insert(m_diameterLines, calibrationRecord(m_diameterLine), t);
        emit recorded();
    } else {
        // Outside a recording the series does not grow, so the mean comes from the result itself.
        m_meanDiameterValue = number(results, "meanDiameter");
        // A frame with a negative time is written into no series.
        if (t != ovt::nullValue && t >= 0 && m_instantDiameterViz) {
            // This sample goes into the display copy alone, so the two series part here and the
            // next recorded frame has to copy the whole series.
            m_instantDiameterViz->insert(current, t);
            m_instantDiameterViz->resizeWithDuration(t);
            m_vizFollowsRecording = false;
        }
    }
    m_instantDiameterValue = current;
    emit valuesChanged();
}

void FMDFrameRecorder::onDopplerReady(const QVariantMap& results)
{
    const double t = number(results, "timestamp");
    const double velPos = number(results, "meanVelPos");
    const double velNeg = number(results, "meanVelNeg");
    if (t != ovt::nullValue && dopplerRecorded(t)) {
        if (m_videoFileSource)
            m_dopplerLastFrameProcessed = t;
        insert(m_velocityPos, velPos, t);
        insert(m_velocityNeg, velNeg, t);
        insert(m_velocityMax, number(results, "maxVel"), t);
        insert(m_velocityMin, number(results, "minVel"), t);
        insert(m_velocityEd, number(results, "edVel"), t);
        // One missing input makes both recorded shear rates null, whereas the current values at
        // the end judge each direction by itself.
        if (m_meanDiameterValue == ovt::nullValue || velPos == ovt::nullValue || velNeg == ovt::nullValue) {
            insert(m_shearPos, ovt::nullValue, t);
            insert(m_shearNeg, ovt::nullValue, t);
        } else {
            insert(m_shearPos, computeShear(velPos, m_meanDiameterValue), t);
            insert(m_shearNeg, computeShear(velNeg, m_meanDiameterValue), t);
        }
        // This buffer grows over all recorded frames and takes its values without a time, while
        // the extra buffer below is emptied first and holds the latest frame's values only.
        if (m_pwBuffer) {
            for (const QVariant& value : list(results, "pwdBuffer"))
                m_pwBuffer->append(value.toDouble());
        }
        if (m_pwExtraBuffer) {
            m_pwExtraBuffer->clear();
            for (const QVariant& value : list(results, "pwdExtraBuffer"))
                m_pwExtraBuffer->append(value.toDouble());
        }
        // Recorded times are never negative, so the start stays at the first recorded frame while
        // the end moves on with each one.
        if (m_pwStart < 0)
            m_pwStart = t;
        m_pwEnd = t;
        insert(m_dopplerRects, geometry(m_dopplerRoi), t);
        insert(m_dopplerPoints, pointsOrNull(list(results, "pwdContour")), t);
        insert(m_posPeaks, pointsOrNull(list(results, "peakPos")), t);
        insert(m_negPeaks, pointsOrNull(list(results, "peakNeg")), t);
        insert(m_edPeaks, pointsOrNull(list(results, "peakED")), t);
        insert(m_dopplerXLines, calibrationRecord(m_dopplerXLine), t);
        insert(m_dopplerYLines, calibrationRecord(m_dopplerYLine), t);
        insert(m_zeroLines, results.value(QStringLiteral("zeroLine")), t);
        insert(m_updateLines, results.value(QStringLiteral("updateLine")), t);
    }
    m_velocityPosValue = velPos;
    // Uses the mean of the latest diameter result, recorded or not, so it is also up to date in a
    // preview.
    m_shearPosValue = computeShear(velPos, m_meanDiameterValue);
    m_velocityNegValue = velNeg;
    m_shearNegValue = computeShear(velNeg, m_meanDiameterValue);
    m_maxVelocityValue = number(results, "maxVel");
    m_minVelocityValue = number(results, "minVel");
    m_edVelocityValue = number(results, "edVel");
    emit valuesChanged();
}
