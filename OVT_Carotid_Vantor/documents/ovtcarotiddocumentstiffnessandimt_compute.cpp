// The analysis window, the heart cycles that count, and the means and elastic results.

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "documents/diametermeans.h"
#include "documents/documentnumbers.h"
#include "documents/imtwindowstatistics.h"
#include "documents/stiffnessformulas.h"

#include <QDebug>

// Worked out anew on each call from the end time and the maximum duration, so the window used by
// the means, the cycle list and the exports moves as soon as either changes.
double OVTCarotidDocumentStiffnessAndIMT::startTime() const
{
    return heartcycles::windowStart(m_endTime, m_maxDuration);
}

// Gives one start time for all the frame lists together: a single list with more entries than its
// window has frames makes the answer 0 for every list.
double OVTCarotidDocumentStiffnessAndIMT::frameListsStartTime() const
{
    const double start = startTime();
    const TimedList* lists[] = {&m_roisDiameter, &m_roisDoppler, &m_calibrationLines, &m_dopplerX_CalibrationLines,
                                &m_dopplerY_CalibrationLines, &m_pointsDiameterLI, &m_pointsDiameterMA,
                                &m_centerPoints, &m_pointsDoppler, &m_posPeakPointsDoppler,
                                &m_negPeakPointsDoppler, &m_edPeakPointsDoppler, &m_zeroLines, &m_updateLines};
    for (const TimedList* list : lists) {
        // Both end frames belong to the window, hence the + 1: frames 100 to 250 make 151, so 151
        // entries still fit and 152 do not. Each list converts the times with its own
        // frameFromTime, so the count is taken per list.
        const qint64 windowFrames = qint64(list->frameFromTime(m_endTime)) - list->frameFromTime(start) + 1;
        if (list->listSize() > windowFrames)
            return 0;
    }
    return start;
}

int OVTCarotidDocumentStiffnessAndIMT::MinValidPulses()
{
    return 1;
}

QList<HeartCycle> OVTCarotidDocumentStiffnessAndIMT::getValidPulses() const
{
    return heartcycles::validCycles(m_pulses, startTime(), m_endTime);
}

// Built from getValidPulses over the same window, so the sections change together with the cycles
// that count.
QList<TimeSection> OVTCarotidDocumentStiffnessAndIMT::getInvalidDiameterSections() const
{
    return heartcycles::uncoveredSections(getValidPulses(), startTime(), m_endTime, m_instantDiameter);
}

// Must run before computeResults whenever the series, the cycles or the window change, because
// that method reads the systolic and diastolic diameters and the mean IMT stored here. It does not
// call computeResults itself.
void OVTCarotidDocumentStiffnessAndIMT::computeImplicitValues()
{
    const double from = startTime();
    const double to = m_endTime;

    const QList<HeartCycle> cycles = getValidPulses();
    const DiameterMeans diameters = diametermeans::compute(m_instantDiameter, cycles);
    m_meanDiameter = diameters.mean;
    m_meanSystolicDiameter = diameters.systolic;
    m_meanDiastolicDiameter = diameters.diastolic;
    if (!cycles.isEmpty())
        qDebug().noquote() << QStringLiteral("nPulsesDiameter: ") + QString::number(diameters.meanCycles)
                                  + QStringLiteral("     nPulsesSysDiast: ") + QString::number(diameters.peakCycles);

    // The IMT statistics and the velocity means cover the whole window; only the diameters are
    // taken cycle by cycle.
    const ImtWindowStatistics imt = imtwindowstatistics::compute(m_imt, m_imtEditing, from, to);
    m_meanImt = imt.mean;
    m_maxImt = imt.max;
    m_minImt = imt.min;
    m_stdImt = imt.std;

    // Means of each velocity series, its maxima and minima included.
    const auto windowMean = [from, to](const OVTGraphValues& series) {
        return documentnumbers::knownOrNull(series.computeAverage(from, to, true));
    };
    m_meanPosVel = windowMean(m_velocityPositive);
    m_meanNegVel = windowMean(m_velocityNegative);
    m_maxVel = windowMean(m_velocityMax);
    m_minVel = windowMean(m_velocityMin);
    m_edVel = windowMean(m_velocityEd);

    // The signals come after the last assignment, so a slot that reads several of these values
    // finds them all from the same computation.
    emit meanDiameterChanged();
    emit meanImtChanged();
    emit maxImtChanged();
    emit minImtChanged();
    emit stdImtChanged();
    emit meanDiastolicDiameterChanged();
    emit meanSystolicDiameterChanged();
    emit meanPosVelChanged();
    emit meanNegVelChanged();
    emit maxVelChanged();
    emit minVelChanged();
    emit edVelChanged();
}

void OVTCarotidDocumentStiffnessAndIMT::computeResults()
{
    // The inputs are matched to the fields of StiffnessInputs by position. Systolic comes before
    // diastolic in both pairs; a swap would still compile but reverse the sign of the differences.
    const StiffnessResults results = stiffnessformulas::compute(
        {m_meanSystolicDiameter, m_meanDiastolicDiameter, m_meanImt, m_systolicPressure, m_diastolicPressure});
    m_distension = results.distension;
    m_pressureVariation = results.pressureVariation;
    m_lumenAreaVariation = results.lumenAreaVariation;
    m_compliance = results.compliance;
    m_distensibility = results.distensibility;
    m_stiffness = results.stiffness;
    m_youngsModulus = results.youngsModulus;

    emit distensionChanged();
    emit lumenAreaVariationChanged();
    emit distensibilityChanged();
    emit complianceChanged();
    emit stiffnessChanged();
    emit youngsModulusChanged();
}
