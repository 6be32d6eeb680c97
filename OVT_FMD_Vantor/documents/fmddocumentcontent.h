#pragma once

#include "archive/ovt_nullvalue.h"
#include "documents/documentfields.h"
#include "documents/implicitvalues.h"
#include "documents/phaseresults.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <QList>
#include <QVariantList>

class QDir;

// What the FMD and the vasodilation document both hold: the per-frame series and overlay lists of
// the recording, the calibrations, the phase durations and the derived values. Each document
// publishes these fields as properties in its own order and adds what only it has.
class FMDDocumentContent
{
public:
    FMDDocumentContent() = default;
    FMDDocumentContent(const FMDDocumentContent&) = delete;
    FMDDocumentContent& operator=(const FMDDocumentContent&) = delete;

    OVT_FMD_RECORDED_FIELD(OVTGraphValues, instantDiameter, InstantDiameter)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, meanDiameter, MeanDiameter)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, shearPositive, ShearPositive)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, shearNegative, ShearNegative)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, velocityPositive, VelocityPositive)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, velocityNegative, VelocityNegative)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, velocityMax, VelocityMax)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, velocityMin, VelocityMin)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, velocityEd, VelocityEd)
    OVT_FMD_RECORDED_FIELD(OVTGraphValues, pwVelBuffer, PwVelBuffer)

    OVT_FMD_RECORDED_FIELD(TimedList, roisDiameter, RoisDiameter)
    OVT_FMD_RECORDED_FIELD(TimedList, roisDoppler, RoisDoppler)
    OVT_FMD_RECORDED_FIELD(TimedList, calibrationLines, CalibrationLines)
    OVT_FMD_RECORDED_FIELD(TimedList, dopplerX_CalibrationLines, DopplerX_CalibrationLines)
    OVT_FMD_RECORDED_FIELD(TimedList, dopplerY_CalibrationLines, DopplerY_CalibrationLines)
    OVT_FMD_RECORDED_FIELD(TimedList, pointsDiameter, PointsDiameter)
    OVT_FMD_RECORDED_FIELD(TimedList, pointsDoppler, PointsDoppler)
    OVT_FMD_RECORDED_FIELD(TimedList, posPeakPointsDoppler, PosPeakPointsDoppler)
    OVT_FMD_RECORDED_FIELD(TimedList, negPeakPointsDoppler, NegPeakPointsDoppler)
    OVT_FMD_RECORDED_FIELD(TimedList, edPeakPointsDoppler, EdPeakPointsDoppler)
    OVT_FMD_RECORDED_FIELD(TimedList, zeroLines, ZeroLines)
    OVT_FMD_RECORDED_FIELD(TimedList, updateLines, UpdateLines)

public:
    // Intervals [from, to] in seconds cut out of the mean diameter in review.
    QVariantList meanDiameterEditing() const { return m_meanDiameterEditing; }
    void setMeanDiameterEditing(const QVariantList& cuts);
    void resetMeanDiameterEditing() { m_meanDiameterEditing.clear(); }

    OVT_FMD_VALUE_FIELD(double, calibrationValue, CalibrationValue, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, calibrationValueDopplerX, CalibrationValueDopplerX, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, calibrationValueDopplerY, CalibrationValueDopplerY, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, fmd, Fmd, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, baselineDuration, BaselineDuration, 0)
    OVT_FMD_VALUE_FIELD(double, vasodilationDuration, VasodilationDuration, 0)
    OVT_FMD_VALUE_FIELD(double, baselineDiameter, BaselineDiameter, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, maximumDiameter, MaximumDiameter, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, maximumTimeDiameter, MaximumTimeDiameter, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, baselineShear, BaselineShear, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, maximumShear, MaximumShear, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, areaVasodilationShear, AreaVasodilationShear, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, areaVasodilationToMaxShear, AreaVasodilationToMaxShear, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, baselineShearNeg, BaselineShearNeg, ovt::nullValue)
    // -1 until the analysis view sets them, as it does while no Doppler data has arrived.
    OVT_FMD_VALUE_FIELD(double, pwVelStartTime, PwVelStartTime, -1)
    OVT_FMD_VALUE_FIELD(double, pwVelEndTime, PwVelEndTime, -1)
    OVT_FMD_VALUE_FIELD(bool, dopplerEnabled, DopplerEnabled, false)
    OVT_FMD_VALUE_FIELD(double, originalBaselineDuration, OriginalBaselineDuration, 0)
    OVT_FMD_VALUE_FIELD(double, originalVasodilationDuration, OriginalVasodilationDuration, 0)
    OVT_FMD_VALUE_FIELD(double, baselineVelocity, BaselineVelocity, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, maximumVelocity, MaximumVelocity, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, areaVasodilationVelocity, AreaVasodilationVelocity, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, areaVasodilationToMaxVelocity, AreaVasodilationToMaxVelocity, ovt::nullValue)
    OVT_FMD_VALUE_FIELD(double, minMeanDiameterChartValue, MinMeanDiameterChartValue, 0)
    OVT_FMD_VALUE_FIELD(double, maxMeanDiameterChartValue, MaxMeanDiameterChartValue, 0)

protected:
    ~FMDDocumentContent() = default;

    // The mean diameter with the review's cuts applied; the document's own series stays as it is.
    OVTGraphValues editedMeanDiameter() const;
    // The values the phase computations read and write; the recovery is the FMD document's.
    ovt::fmd::ImplicitValues implicitValues() const;
    void storeImplicitValues(const ovt::fmd::ImplicitValues& values);
    void storeResults(const ovt::fmd::PhaseResults& results);
    ovt::fmd::ImplicitValues computeImplicitValuesFor(const ovt::fmd::PhaseTiming& timing,
                                                      const ovt::fmd::PhaseFlags& flags) const;
    ovt::fmd::PhaseResults computeResultsFor(const ovt::fmd::PhaseTiming& timing,
                                             const ovt::fmd::ImplicitValues& values) const;

    // The data section of the exports, the same in both documents for the same series; the flags
    // "DOPPLER_PEAKS" and "EXPORT_DOPPLER_ENVELOPE" are read now.
    QString exportDataSection(char separator) const;
    // The chart pictures of the normal report layout with these phase bands; false when one cannot
    // be saved.
    bool saveReportCharts(const QList<qreal>& phases, const QDir& folder);

    QVariantList m_meanDiameterEditing;
};
