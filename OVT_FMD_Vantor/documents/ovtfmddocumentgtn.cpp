/*
 * Restores, saves and computes the vasodilation document, which has a baseline and a vasodilation
 * but no ischemia phase and no recovery values. The three compute steps pass their work on through
 * members: the flags feed the implicit values, and the stored implicit values feed the results, so
 * they have to run in that order. Older records are read by leaving out the properties their
 * version lacked, and a save is checked before the base class writes.
 */
#include "documents/ovtfmddocumentgtn.h"

#include "documents/datafilecheck.h"
#include "documents/reportresources.h"
#include "archive/olderrecord.h"

#include <QDataStream>
#include <QDateTime>
#include <QImage>

namespace {

// What the export records of the older class versions do not hold. Unlike the FMD document's, the
// peak lists, the sweep lines and the chart bounds are in them.
const QByteArrayList lackingInVersion2 = {"selected", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer",
                                          "pwVelStartTime", "pwVelEndTime", "edPeakPointsDoppler"};
// "selected" is left out only for version 2; a version 1 record is read as holding it.
const QByteArrayList lackingInVersion1 = {
    "id_ovt", "creator_id", "last_modifier_id", "picture", "notes", "calibrationLines",
    "dopplerX_CalibrationLines", "dopplerY_CalibrationLines", "calibrationValue", "calibrationValueDopplerX",
    "calibrationValueDopplerY", "velocityMax", "velocityMin", "velocityEd", "pwVelBuffer", "pwVelStartTime",
    "pwVelEndTime", "edPeakPointsDoppler"};

} // namespace

OVTFMDDocumentGTN::OVTFMDDocumentGTN(QObject* parent)
    : StudyDocument(parent, -1, -1, -1, -1, QImage(), QDateTime::currentDateTimeUtc(),
                    QDateTime::currentDateTimeUtc(), false)
{
    // The report templates travel with the document class.
    ovt::fmd::initReportResources();
}

bool OVTFMDDocumentGTN::importVersion(QDataStream& stream, int version)
{
    if (version == 2) {
        // Set before the first read, since it decides how Qt types are decoded, and not put back
        // afterwards.
        stream.setVersion(QDataStream::Qt_5_12);
        return archive::readRecordLacking(stream, *this, lackingInVersion2);
    }
    if (version == 1) {
        // On failure the calibration members stay untouched. On success they are set to null
        // explicitly, as the skipped properties would otherwise show values from before the
        // import.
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

QDataStream& OVTFMDDocumentGTN::CustomSave(QDataStream& stream) const
{
    // The check works through the stream's status, so it has to precede the base class call;
    // writes to a failed QDataStream do nothing.
    ovt::fmd::DataFileCheck::markUnwritableValues(stream, *this);
    return StudyDocument::CustomSave(stream);
}

ovt::fmd::PhaseTiming OVTFMDDocumentGTN::timing() const
{
    // Built from the current durations at each call. If a duration changes, all three compute
    // steps have to run again to agree with each other.
    return ovt::fmd::PhaseTiming::vasodilationOnly(m_baselineDuration, m_vasodilationDuration);
}

void OVTFMDDocumentGTN::computeAlerts()
{
    // The whole set is replaced before any signal goes out, which also discards flags set by hand.
    // Only four signals follow, as this document announces no recovery flags.
    m_flags = ovt::fmd::PhaseFlags::compute(timing(), editedMeanDiameter());
    // Every run tells the views, whether or not a flag changed.
    emit baselineAlertChanged();
    emit baselineFaultChanged();
    emit maximumFaultChanged();
    emit videoDurationFaultChanged();
}

void OVTFMDDocumentGTN::computeImplicitValues()
{
    storeImplicitValues(computeImplicitValuesFor(timing(), m_flags));
}

void OVTFMDDocumentGTN::computeResults()
{
    // Works from the stored implicit values, not from a fresh computation, so values changed since
    // computeImplicitValues are the ones used.
    storeResults(computeResultsFor(timing(), implicitValues()));
}

void OVTFMDDocumentGTN::setDiastolicPressure(int mmHg)
{
    // An unchanged value emits nothing, so a view that writes back what it was just told does not
    // start a loop.
    if (m_diastolicPressure == mmHg)
        return;
    m_diastolicPressure = mmHg;
    emit diastolicPressureChanged();
}

void OVTFMDDocumentGTN::setSystolicPressure(int mmHg)
{
    if (m_systolicPressure == mmHg)
        return;
    m_systolicPressure = mmHg;
    emit systolicPressureChanged();
}

void OVTFMDDocumentGTN::setBaselineAlert(bool set)
{
    ovt::fmd::setFlag(this, m_flags.baselineAlert, set, &OVTFMDDocumentGTN::baselineAlertChanged);
}

void OVTFMDDocumentGTN::setBaselineFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.baselineFault, set, &OVTFMDDocumentGTN::baselineFaultChanged);
}

void OVTFMDDocumentGTN::setMaximumFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.maximumFault, set, &OVTFMDDocumentGTN::maximumFaultChanged);
}

void OVTFMDDocumentGTN::setVideoDurationFault(bool set)
{
    ovt::fmd::setFlag(this, m_flags.videoDurationFault, set, &OVTFMDDocumentGTN::videoDurationFaultChanged);
}
