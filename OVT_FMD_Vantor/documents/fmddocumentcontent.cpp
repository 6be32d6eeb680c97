#include "documents/fmddocumentcontent.h"

#include "documents/datasection.h"
#include "documents/editeddiameter.h"
#include "documents/reportcharts.h"

#include "settings/configflags.h"

void FMDDocumentContent::setMeanDiameterEditing(const QVariantList& cuts)
{
    if (m_meanDiameterEditing != cuts)
        m_meanDiameterEditing = cuts;
}

OVTGraphValues FMDDocumentContent::editedMeanDiameter() const
{
    return ovt::fmd::editedDiameter(m_meanDiameter, m_meanDiameterEditing);
}

ovt::fmd::ImplicitValues FMDDocumentContent::implicitValues() const
{
    ovt::fmd::ImplicitValues values;
    values.baselineDiameter = m_baselineDiameter;
    values.maximumDiameter = m_maximumDiameter;
    values.maximumTimeDiameter = m_maximumTimeDiameter;
    values.baselineShear = m_baselineShear;
    values.maximumShear = m_maximumShear;
    values.baselineShearNeg = m_baselineShearNeg;
    values.baselineVelocity = m_baselineVelocity;
    values.maximumVelocity = m_maximumVelocity;
    return values;
}

void FMDDocumentContent::storeImplicitValues(const ovt::fmd::ImplicitValues& values)
{
    m_baselineDiameter = values.baselineDiameter;
    m_maximumDiameter = values.maximumDiameter;
    m_maximumTimeDiameter = values.maximumTimeDiameter;
    m_baselineShear = values.baselineShear;
    m_maximumShear = values.maximumShear;
    m_baselineShearNeg = values.baselineShearNeg;
    m_baselineVelocity = values.baselineVelocity;
    m_maximumVelocity = values.maximumVelocity;
}

void FMDDocumentContent::storeResults(const ovt::fmd::PhaseResults& results)
{
    m_fmd = results.fmd;
    m_areaVasodilationShear = results.areaVasodilationShear;
    m_areaVasodilationToMaxShear = results.areaVasodilationToMaxShear;
    m_areaVasodilationVelocity = results.areaVasodilationVelocity;
    m_areaVasodilationToMaxVelocity = results.areaVasodilationToMaxVelocity;
}

ovt::fmd::ImplicitValues FMDDocumentContent::computeImplicitValuesFor(const ovt::fmd::PhaseTiming& timing,
                                                                      const ovt::fmd::PhaseFlags& flags) const
{
    const OVTGraphValues edited = editedMeanDiameter();
    const ovt::fmd::PhaseSeries series{edited, m_shearPositive, m_shearNegative, m_velocityPositive, m_dopplerEnabled};
    return ovt::fmd::ImplicitValues::compute(timing, flags, series);
}

ovt::fmd::PhaseResults FMDDocumentContent::computeResultsFor(const ovt::fmd::PhaseTiming& timing,
                                                             const ovt::fmd::ImplicitValues& values) const
{
    return ovt::fmd::PhaseResults::compute(timing, values, m_shearPositive, m_velocityPositive);
}

QString FMDDocumentContent::exportDataSection(char separator) const
{
    const OVTGraphValues edited = editedMeanDiameter();
    const ovt::fmd::DataSectionInput input{m_instantDiameter,
                                           edited,
                                           m_shearPositive,
                                           m_shearNegative,
                                           m_velocityPositive,
                                           m_velocityNegative,
                                           m_velocityMax,
                                           m_velocityMin,
                                           m_velocityEd,
                                           m_pwVelBuffer,
                                           m_pwVelStartTime,
                                           m_pwVelEndTime,
                                           ConfigFlags::isOn(QStringLiteral("DOPPLER_PEAKS")),
                                           ConfigFlags::isOn(QStringLiteral("EXPORT_DOPPLER_ENVELOPE"))};
    return ovt::fmd::dataSection(input, separator);
}

bool FMDDocumentContent::saveReportCharts(const QList<qreal>& phases, const QDir& folder)
{
    OVTGraphValues edited = editedMeanDiameter();
    return ovt::fmd::saveReportCharts(edited, m_shearPositive, phases, m_minMeanDiameterChartValue,
                                      m_maxMeanDiameterChartValue, m_dopplerEnabled, folder);
}
