/*
 * Restores, saves and computes one document with baseline, ischemia and vasodilation phases. The
 * computation is a chain over stored members: computeAlerts fills m_flags, computeImplicitValues
 * combines them with the phase timing, and computeResults works from the values that step stored.
 * Run out of order, a step uses whatever the members held before. Importing chooses a list of
 * absent properties by record version, and saving checks the values before the base class writes.
 */
#include "documents/ovtfmddocumentfmd.h"

#include "documents/datafilecheck.h"
#include "documents/reportresources.h"
#include "archive/olderrecord.h"

#include <QDataStream>
#include <QDateTime>
#include <QImage>

namespace {

// What the export records of the older class versions do not hold.
const QByteArrayList lackingInVersion2 = {
    "selected", "minMeanDiameterChartValue", "maxMeanDiameterChartValue", "posPeakPointsDoppler",
    "negPeakPointsDoppler", "updateLines", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer",
    "pwVelStartTime", "pwVelEndTime", "edPeakPointsDoppler"};
// Not a superset of the version 2 list: "selected" and the two chart bounds are not named here, so
// they are read from a version 1 record.
const QByteArrayList lackingInVersion1 = {
    "id_ovt", "creator_id", "last_modifier_id", "picture", "notes", "calibrationLines",
    "dopplerX_CalibrationLines", "dopplerY_CalibrationLines", "calibrationValue", "calibrationValueDopplerX",
    "calibrationValueDopplerY", "posPeakPointsDoppler", "negPeakPointsDoppler", "updateLines", "velocityMax",
    "velocityMin", "velocityEd", "pwVelBuffer", "pwVelStartTime", "pwVelEndTime", "edPeakPointsDoppler"};

} // namespace

OVTFMDDocumentFMD::OVTFMDDocumentFMD(QObject* parent)
    : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), false)
{
    // The report templates travel with the document class.
    ovt::fmd::initReportResources();
}

bool OVTFMDDocumentFMD::importVersion(QDataStream& stream, int version)
{
    if (version == 2) {
        // QDataStream decodes by its version, so this has to come before the first read. The
        // setting stays on the caller's stream; the version 1 branch reads with whatever the
        // caller chose.
        stream.setVersion(QDataStream::Qt_5_12);
        return archive::readRecordLacking(stream, *this, lackingInVersion2);
    }
    if (version == 1) {
        // A failed read returns before the calibration is touched. After a good one the three
        // values are cleared by hand, because skipped properties would keep what the object held
        // before.
        if (!archive::readRecordLacking(stream, *this, lackingInVersion1))
            return false;
        // The first version kept no calibration of its own.
        m_calibrationValue = ovt::nullValue;
        m_calibrationValueDopplerX = ovt::nullValue;
        m_calibrationValueDopplerY = ovt::nullValue;
        return true;
    }
    return StudyDocument::importVersion(stream, version);
}

QDataStream& OVTFMDDocumentFMD::CustomSave(QDataStream& stream) const
{
    // Has to come before the base class call: a QDataStream with an error status ignores further
    // writes.
    ovt::fmd::DataFileCheck::markUnwritableValues(stream, *this);
    return StudyDocument::CustomSave(stream);
}

ovt::fmd::PhaseTiming OVTFMDDocumentFMD::timing() const
{
    return ovt::fmd::PhaseTiming::flowMediated(m_baselineDuration, m_ischemiaDuration, m_vasodilationDuration);
}

void OVTFMDDocumentFMD::computeAlerts()
{
    // Replaces all flags at once, those set through the setters included, before the first signal,
    // so a slot already sees the whole new set.
    m_flags = ovt::fmd::PhaseFlags::compute(timing(), editedMeanDiameter());
    // Every run tells the views, whether or not a flag changed.
    emit baselineAlertChanged();
    emit baselineFaultChanged();
    emit maximumFaultChanged();
    emit recoveryAlertChanged();
    emit recoveryFaultChanged();
    emit videoDurationFaultChanged();
}

void OVTFMDDocumentFMD::computeImplicitValues()
{
    const ovt::fmd::ImplicitValues values = computeImplicitValuesFor(timing(), m_flags);
    storeImplicitValues(values);
    m_recoveryDiameter = values.recoveryDiameter;
}

void OVTFMDDocumentFMD::computeResults()
{
    ovt::fmd::ImplicitValues values = implicitValues();
    // The recovery diameter is a member of this class, so it is added to the shared values before
    // the results are computed.
    values.recoveryDiameter = m_recoveryDiameter;
    const ovt::fmd::PhaseResults results = computeResultsFor(timing(), values);
    storeResults(results);
    m_fmdr = results.fmdr;
}

void OVTFMDDocumentFMD::setDiastolicPressure(int mmHg)
{
    if (m_diastolicPressure == mmHg)
        return;
    m_diastolicPressure = mmHg;
    emit diastolicPressureChanged();
}

void OVTFMDDocumentFMD::setSystolicPressure(int mmHg)
{
    if (m_systolicPressure == mmHg)
        return;
    m_systolicPressure = mmHg;
    emit systolicPressureChanged();
}

void OVTFMDDocumentFMD::setBaselineAlert(bool set)
{
    // A flag set here counts in the next computeImplicitValues, but lasts only until computeAlerts
    // runs again.
    ovt::fmd::setFlag(this, m_flags.baselineAlert, set, &OVTFMDDocumentFMD::baselineAlertChanged);
}

void OVTFMDDocumentFMD::setBaselineFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.baselineFault, set, &OVTFMDDocumentFMD::baselineFaultChanged);
}

void OVTFMDDocumentFMD::setMaximumFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.maximumFault, set, &OVTFMDDocumentFMD::maximumFaultChanged);
}

void OVTFMDDocumentFMD::setRecoveryAlert(bool set)
{
    ovt::fmd::setFlag(this, m_flags.recoveryAlert, set, &OVTFMDDocumentFMD::recoveryAlertChanged);
}

void OVTFMDDocumentFMD::setRecoveryFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.recoveryFault, set, &OVTFMDDocumentFMD::recoveryFaultChanged);
}

void OVTFMDDocumentFMD::setVideoDurationFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.videoDurationFault, set, &OVTFMDDocumentFMD::videoDurationFaultChanged);
}
