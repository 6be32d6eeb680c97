/*
 * Stores the state of a combined stiffness and IMT measurement: value series over time, timed
 * lists of drawn items, and single results. Nothing is calculated in these methods; a caller sets
 * each result itself, and related values are not brought into line with each other. Series and
 * timed lists are replaced by reference, copied through a pointer or cleared, all without a
 * signal. Most single values go through archive::assign and announce a change only when it returns
 * true, while a few are stored silently. The constructor ties the start time signal to the end
 * time and the maximum duration.
 */
#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "archive/archivelookup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>

namespace {

// Content is copied in only when it differs; the series and lists emit nothing of the document's.
template <typename T>
void copyIfDifferent(T& member, const T& value)
{
    // The test needs operator!= on T and saves the copy when both sides are equal. Assigning the
    // same series twice therefore leaves the member untouched the second time.
    if (member != value)
        member = value;
}

template <typename T>
void copyFrom(T& member, const T* value)
{
    // A null pointer means no change, not an empty value: the member keeps its content, and
    // clearing needs the matching reset method. The source is only read and copied; the pointer is
    // neither kept nor deleted, so ownership stays with the caller.
    if (value)
        member = *value;
}

} // namespace

const QString OVTCarotidDocumentStiffnessAndIMT::m_documentType = QStringLiteral("StiffnessAndIMT");
// The text is translated once, at static initialisation, under this class's own context. Code that
// needs a stable name should use m_documentType, which is not translated.
const QString OVTCarotidDocumentStiffnessAndIMT::m_documentFriendlyType =
    QCoreApplication::translate("OVTCarotidDocumentStiffnessAndIMT", "Stiffness and IMT");
const QStringList OVTCarotidDocumentStiffnessAndIMT::m_supportedFiles = {
    QStringLiteral("MP4"), QStringLiteral("AVI"), QStringLiteral("DCM"), QString(), QStringLiteral("MOV")};

// A new document passes -1 for the four integer arguments of the base, a null image and the
// current time in UTC twice. The two times come from separate calls and may differ slightly.
OVTCarotidDocumentStiffnessAndIMT::OVTCarotidDocumentStiffnessAndIMT(QObject* parent)
    : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), false)
{
    // Signal is chained to signal, so listeners of the start time are told whenever one of the two
    // values it is tied to changes. Without these connections they would keep showing an old start
    // time, as no setter here emits startTimeChanged itself.
    connect(this, &OVTCarotidDocumentStiffnessAndIMT::maxDurationChanged, this,
            &OVTCarotidDocumentStiffnessAndIMT::startTimeChanged);
    // This connection is made before any outside one, so with direct connections startTimeChanged
    // reaches its listeners before later listeners of endTimeChanged are called.
    connect(this, &OVTCarotidDocumentStiffnessAndIMT::endTimeChanged, this,
            &OVTCarotidDocumentStiffnessAndIMT::startTimeChanged);
}

OVTCarotidDocumentStiffnessAndIMT::~OVTCarotidDocumentStiffnessAndIMT() = default;

quint32 OVTCarotidDocumentStiffnessAndIMT::getClassMagic() const
{
    return kClassMagic;
}

quint32 OVTCarotidDocumentStiffnessAndIMT::getClassVersion() const
{
    return kClassVersion;
}

QString OVTCarotidDocumentStiffnessAndIMT::getDocumentType() const
{
    return m_documentType;
}

QString OVTCarotidDocumentStiffnessAndIMT::getDocumentFriendlyType() const
{
    return m_documentFriendlyType;
}

// Replaces the whole series and emits nothing, so a view that shows it has to be refreshed by
// other means. The other series and timed list setters below work the same way.
void OVTCarotidDocumentStiffnessAndIMT::setInstantDiameter(const OVTGraphValues& value)
{
    copyIfDifferent(m_instantDiameter, value);
}

// Copies without comparing first, unlike the reference setter, so an equal series is copied again.
// Later changes to the caller's object need another call to reach the document, as far as the
// type's assignment copies its content.
void OVTCarotidDocumentStiffnessAndIMT::setInstantDiameterPtr(OVTGraphValues* value)
{
    copyFrom(m_instantDiameter, value);
}

// Clears the series in place and, like its setters, sends no signal.
void OVTCarotidDocumentStiffnessAndIMT::resetInstantDiameter()
{
    m_instantDiameter.clear();
}

// The thickness series is independent of the single IMT results: setting it does not update the
// mean, maximum, minimum or deviation stored by setMeanImt() and its neighbours.
void OVTCarotidDocumentStiffnessAndIMT::setImt(const OVTGraphValues& value)
{
    copyIfDifferent(m_imt, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setImtPtr(OVTGraphValues* value)
{
    copyFrom(m_imt, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetImt()
{
    m_imt.clear();
}

// The velocity series are stored one by one, with no check that they have equal lengths or cover
// the same times. A caller that replaces one after a new analysis has to replace or clear the
// others too.
void OVTCarotidDocumentStiffnessAndIMT::setVelocityPositive(const OVTGraphValues& value)
{
    copyIfDifferent(m_velocityPositive, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityPositivePtr(OVTGraphValues* value)
{
    copyFrom(m_velocityPositive, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetVelocityPositive()
{
    m_velocityPositive.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityNegative(const OVTGraphValues& value)
{
    copyIfDifferent(m_velocityNegative, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityNegativePtr(OVTGraphValues* value)
{
    copyFrom(m_velocityNegative, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetVelocityNegative()
{
    m_velocityNegative.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityMax(const OVTGraphValues& value)
{
    copyIfDifferent(m_velocityMax, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityMaxPtr(OVTGraphValues* value)
{
    copyFrom(m_velocityMax, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetVelocityMax()
{
    m_velocityMax.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityMin(const OVTGraphValues& value)
{
    copyIfDifferent(m_velocityMin, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityMinPtr(OVTGraphValues* value)
{
    copyFrom(m_velocityMin, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetVelocityMin()
{
    m_velocityMin.clear();
}

// Only the series is stored here; the single value that belongs with it is set by setEdVel().
void OVTCarotidDocumentStiffnessAndIMT::setVelocityEd(const OVTGraphValues& value)
{
    copyIfDifferent(m_velocityEd, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setVelocityEdPtr(OVTGraphValues* value)
{
    copyFrom(m_velocityEd, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetVelocityEd()
{
    m_velocityEd.clear();
}

// This buffer goes with the start and end times set by setPwVelStartTime() and setPwVelEndTime().
// None of the three setters adjusts the other two, so they have to be updated together.
void OVTCarotidDocumentStiffnessAndIMT::setPwVelBuffer(const OVTGraphValues& value)
{
    copyIfDifferent(m_pwVelBuffer, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setPwVelBufferPtr(OVTGraphValues* value)
{
    copyFrom(m_pwVelBuffer, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetPwVelBuffer()
{
    m_pwVelBuffer.clear();
}

// The value is stored before the signal goes out, so a slot that reads it back gets the new
// pressure. No range is checked, nor is it compared with the systolic pressure, and no result
// derived from pressure is updated here.
void OVTCarotidDocumentStiffnessAndIMT::setDiastolicPressure(int value)
{
    if (archive::assign(m_diastolicPressure, value))
        emit diastolicPressureChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setSystolicPressure(int value)
{
    if (archive::assign(m_systolicPressure, value))
        emit systolicPressureChanged();
}

// Unlike the timed lists, the editing data has a change signal, emitted only when archive::assign
// returns true.
void OVTCarotidDocumentStiffnessAndIMT::setImtEditing(const QVariantList& value)
{
    if (archive::assign(m_imtEditing, value))
        emit imtEditingChanged();
}

// Goes through the setter instead of clearing the member directly, so that listeners hear of the
// reset by the same rule as for any other change.
void OVTCarotidDocumentStiffnessAndIMT::resetImtEditing()
{
    setImtEditing(QVariantList());
}

// Replaces the complete list; to change one pulse, a caller passes a full list with that entry
// altered. Mean values taken from the pulses are left as they were.
void OVTCarotidDocumentStiffnessAndIMT::setPulses(const QVariantList& value)
{
    if (archive::assign(m_pulses, value))
        emit pulsesChanged();
}

// An empty list is handed to the setter so that pulsesChanged can be emitted; calling clear() on
// the member would leave listeners with the old pulses.
void OVTCarotidDocumentStiffnessAndIMT::resetPulses()
{
    setPulses(QVariantList());
}

// One successful change leads to two signals, endTimeChanged and, through the constructor's
// connection, startTimeChanged.
void OVTCarotidDocumentStiffnessAndIMT::setEndTime(double value)
{
    if (archive::assign(m_endTime, value))
        emit endTimeChanged();
}

// Also leads to startTimeChanged. Moving the end time from 5 to 8 and then the duration from 2 to
// 3 announces the start time twice, and at the first signal the duration is still 2.
void OVTCarotidDocumentStiffnessAndIMT::setMaxDuration(double value)
{
    if (archive::assign(m_maxDuration, value))
        emit maxDurationChanged();
}

// Stored without comparison or signal, and not checked against the end time; the same holds for
// setPwVelEndTime().
void OVTCarotidDocumentStiffnessAndIMT::setPwVelStartTime(double value)
{
    m_pwVelStartTime = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setPwVelEndTime(double value)
{
    m_pwVelEndTime = value;
}

// The regions, the LI and MA points, the centre points and the calibration lines are separate
// lists. Replacing one does not trim or shift the others, so entries that belong to the same
// moment have to be kept in step by the caller.
void OVTCarotidDocumentStiffnessAndIMT::setRoisDiameter(const TimedList& value)
{
    copyIfDifferent(m_roisDiameter, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setRoisDiameterPtr(TimedList* value)
{
    copyFrom(m_roisDiameter, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetRoisDiameter()
{
    m_roisDiameter.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDiameterLI(const TimedList& value)
{
    copyIfDifferent(m_pointsDiameterLI, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDiameterLIPtr(TimedList* value)
{
    copyFrom(m_pointsDiameterLI, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetPointsDiameterLI()
{
    m_pointsDiameterLI.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDiameterMA(const TimedList& value)
{
    copyIfDifferent(m_pointsDiameterMA, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDiameterMAPtr(TimedList* value)
{
    copyFrom(m_pointsDiameterMA, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetPointsDiameterMA()
{
    m_pointsDiameterMA.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setCalibrationLines(const TimedList& value)
{
    copyIfDifferent(m_calibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setCalibrationLinesPtr(TimedList* value)
{
    copyFrom(m_calibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetCalibrationLines()
{
    m_calibrationLines.clear();
}

// The factor is stored silently and independently of the calibration lines. Neither setter derives
// one from the other, and diameters already stored are not rescaled.
void OVTCarotidDocumentStiffnessAndIMT::setCalibrationValue(double value)
{
    m_calibrationValue = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setCenterPoints(const TimedList& value)
{
    copyIfDifferent(m_centerPoints, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setCenterPointsPtr(TimedList* value)
{
    copyFrom(m_centerPoints, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetCenterPoints()
{
    m_centerPoints.clear();
}

// Only archive::assign returning true leads to the signal, which spares listeners a refresh for a
// value that was not written.
void OVTCarotidDocumentStiffnessAndIMT::setMeanDiameter(double value)
{
    if (archive::assign(m_meanDiameter, value))
        emit meanDiameterChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMeanImt(double value)
{
    if (archive::assign(m_meanImt, value))
        emit meanImtChanged();
}

// Maximum, minimum and mean are accepted in any order and are not compared, so for a moment
// between two calls the minimum may exceed the maximum. A listener should not assume that the set
// is complete at the first signal.
void OVTCarotidDocumentStiffnessAndIMT::setMaxImt(double value)
{
    if (archive::assign(m_maxImt, value))
        emit maxImtChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMinImt(double value)
{
    if (archive::assign(m_minImt, value))
        emit minImtChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setStdImt(double value)
{
    if (archive::assign(m_stdImt, value))
        emit stdImtChanged();
}

// Diastolic and systolic mean diameters do not feed setDistension(); whoever changes them also has
// to supply the new distension.
void OVTCarotidDocumentStiffnessAndIMT::setMeanDiastolicDiameter(double value)
{
    if (archive::assign(m_meanDiastolicDiameter, value))
        emit meanDiastolicDiameterChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMeanSystolicDiameter(double value)
{
    if (archive::assign(m_meanSystolicDiameter, value))
        emit meanSystolicDiameterChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setDistension(double value)
{
    if (archive::assign(m_distension, value))
        emit distensionChanged();
}

// This result has no signal, unlike the distension before it and the area variation after it. A
// listener has to read it when another result changes, so it is best set before those.
void OVTCarotidDocumentStiffnessAndIMT::setPressureVariation(double value)
{
    m_pressureVariation = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setLumenAreaVariation(double value)
{
    if (archive::assign(m_lumenAreaVariation, value))
        emit lumenAreaVariationChanged();
}

// Distensibility, compliance, stiffness and Young's modulus are each given from outside and
// announced separately. After a new pressure or diameter all four stay at their old values until
// they are set again.
void OVTCarotidDocumentStiffnessAndIMT::setDistensibility(double value)
{
    if (archive::assign(m_distensibility, value))
        emit distensibilityChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setCompliance(double value)
{
    if (archive::assign(m_compliance, value))
        emit complianceChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setStiffness(double value)
{
    if (archive::assign(m_stiffness, value))
        emit stiffnessChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setYoungsModulus(double value)
{
    if (archive::assign(m_youngsModulus, value))
        emit youngsModulusChanged();
}

// Kept apart from the instant diameter series: setting or clearing either one leaves the other as
// it is.
void OVTCarotidDocumentStiffnessAndIMT::setUnfilteredDiameter(const OVTGraphValues& value)
{
    copyIfDifferent(m_unfilteredDiameter, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setUnfilteredDiameterPtr(OVTGraphValues* value)
{
    copyFrom(m_unfilteredDiameter, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetUnfilteredDiameter()
{
    m_unfilteredDiameter.clear();
}

// The single velocities have signals although the velocity series do not, so these signals are the
// notice a listener gets when new Doppler results are stored.
void OVTCarotidDocumentStiffnessAndIMT::setMeanPosVel(double value)
{
    if (archive::assign(m_meanPosVel, value))
        emit meanPosVelChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMeanNegVel(double value)
{
    if (archive::assign(m_meanNegVel, value))
        emit meanNegVelChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMaxVel(double value)
{
    if (archive::assign(m_maxVel, value))
        emit maxVelChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setMinVel(double value)
{
    if (archive::assign(m_minVel, value))
        emit minVelChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::setEdVel(double value)
{
    if (archive::assign(m_edVel, value))
        emit edVelChanged();
}

// Sets only the flag. Turning it off does not clear the Doppler series, lists or velocities, so a
// reader has to test the flag before it uses them.
void OVTCarotidDocumentStiffnessAndIMT::setDopplerEnabled(bool value)
{
    m_dopplerEnabled = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setRoisDoppler(const TimedList& value)
{
    copyIfDifferent(m_roisDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setRoisDopplerPtr(TimedList* value)
{
    copyFrom(m_roisDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetRoisDoppler()
{
    m_roisDoppler.clear();
}

// The X and Y calibration lines are held separately, each with its own factor below; resetting the
// lines does not reset the factor.
void OVTCarotidDocumentStiffnessAndIMT::setDopplerX_CalibrationLines(const TimedList& value)
{
    copyIfDifferent(m_dopplerX_CalibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setDopplerX_CalibrationLinesPtr(TimedList* value)
{
    copyFrom(m_dopplerX_CalibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetDopplerX_CalibrationLines()
{
    m_dopplerX_CalibrationLines.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setDopplerY_CalibrationLines(const TimedList& value)
{
    copyIfDifferent(m_dopplerY_CalibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setDopplerY_CalibrationLinesPtr(TimedList* value)
{
    copyFrom(m_dopplerY_CalibrationLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetDopplerY_CalibrationLines()
{
    m_dopplerY_CalibrationLines.clear();
}

// Both Doppler factors are stored silently and without a check for zero, so code that divides by
// them has to test them first.
void OVTCarotidDocumentStiffnessAndIMT::setCalibrationValueDopplerX(double value)
{
    m_calibrationValueDopplerX = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setCalibrationValueDopplerY(double value)
{
    m_calibrationValueDopplerY = value;
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDoppler(const TimedList& value)
{
    copyIfDifferent(m_pointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setPointsDopplerPtr(TimedList* value)
{
    copyFrom(m_pointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetPointsDoppler()
{
    m_pointsDoppler.clear();
}

// Positive, negative and end peaks each have their own list, apart from the points of
// setPointsDoppler(). Clearing those points does not clear the peaks, so a full reset calls each
// reset method.
void OVTCarotidDocumentStiffnessAndIMT::setPosPeakPointsDoppler(const TimedList& value)
{
    copyIfDifferent(m_posPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setPosPeakPointsDopplerPtr(TimedList* value)
{
    copyFrom(m_posPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetPosPeakPointsDoppler()
{
    m_posPeakPointsDoppler.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setNegPeakPointsDoppler(const TimedList& value)
{
    copyIfDifferent(m_negPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setNegPeakPointsDopplerPtr(TimedList* value)
{
    copyFrom(m_negPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetNegPeakPointsDoppler()
{
    m_negPeakPointsDoppler.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setEdPeakPointsDoppler(const TimedList& value)
{
    copyIfDifferent(m_edPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setEdPeakPointsDopplerPtr(TimedList* value)
{
    copyFrom(m_edPeakPointsDoppler, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetEdPeakPointsDoppler()
{
    m_edPeakPointsDoppler.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setUpdateLines(const TimedList& value)
{
    copyIfDifferent(m_updateLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::setUpdateLinesPtr(TimedList* value)
{
    copyFrom(m_updateLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetUpdateLines()
{
    m_updateLines.clear();
}

void OVTCarotidDocumentStiffnessAndIMT::setZeroLines(const TimedList& value)
{
    copyIfDifferent(m_zeroLines, value);
}

// As with the other pointer setters, null leaves the present lines in place; a caller that wants
// none has to call resetZeroLines().
void OVTCarotidDocumentStiffnessAndIMT::setZeroLinesPtr(TimedList* value)
{
    copyFrom(m_zeroLines, value);
}

void OVTCarotidDocumentStiffnessAndIMT::resetZeroLines()
{
    m_zeroLines.clear();
}
