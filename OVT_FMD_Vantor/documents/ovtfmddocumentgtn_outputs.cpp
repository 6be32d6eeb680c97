// The vasodilation document's outputs: the CSV and TSV export parts, the report, the exchange output
// file and the preview.

#include "documents/ovtfmddocumentgtn.h"

#include "documents/fmdexportlabels.h"
#include "documents/reportvalues.h"

#include "archive/ovt_nullvalue.h"
#include "settings/configflags.h"
#include "study/documentvalues.h"
#include "study/exchangeoutputfile.h"

#include <QDir>

namespace {

using namespace fmdexportlabels;
using documentvalues::placeholder;

} // namespace

// Header and results row both come from this list, so labels and values stay in step. The order of
// the calls is the column order, and there are no columns for ischemia, the second ratio or the
// recovery diameter.
ovt::fmd::ResultColumns OVTFMDDocumentGTN::resultColumns() const
{
    // Unlike the FMD document, the diameters and the positive shear values are missing as "-.--".
    ovt::fmd::ResultColumns columns;
    columns.addFixed(kBModeCalibrationValue, m_calibrationValue, 2, placeholder(2));
    columns.addFixed(kDopplerXCalibrationValue, m_calibrationValueDopplerX, 2, placeholder(2));
    // Three decimals for a present value, two places in the text for a missing one.
    columns.addFixed(kDopplerYCalibrationValue, m_calibrationValueDopplerY, 3, placeholder(2));
    columns.addFixed(kBaselineDurationString, m_baselineDuration, 2, placeholder(2));
    columns.addFixed(kVasodilationDurationString, m_vasodilationDuration, 2, placeholder(2));
    // The total covers two phases here and is worked out at each export, not stored.
    columns.addFixed(kTotalDurationString, ovt::fmd::totalOf({m_baselineDuration, m_vasodilationDuration}), 2,
                     placeholder(2));
    // The ratio sits in m_fmd, as in the FMD document, but has its own label. It is shown as a
    // percentage: 0.185 gives 18.50.
    columns.addFixed(kVasodilationString, ovt::fmd::percentOf(m_fmd), 2, placeholder(2));
    columns.addFixed(kBaseLineDiameterString, m_baselineDiameter, 3, placeholder(2));
    columns.addFixed(kMaximumDiameterString, m_maximumDiameter, 3, placeholder(2));
    // An exact 0 is passed on unchanged in this column, while exportToUI replaces it by the null
    // value.
    columns.addFixed(kMaximumDiameterTimeString, m_maximumTimeDiameter, 2, placeholder(0));
    columns.addFixed(kPositiveShearBaselineString, m_baselineShear, 2, placeholder(2));
    columns.addFixed(kPositiveShearMaximumString, m_maximumShear, 2, placeholder(2));
    // Only the whole area is exported; the area up to the maximum, a column of the FMD document,
    // has none here, and the same holds for the velocity below.
    columns.addFixed(kPositiveShearAreaString, m_areaVasodilationShear, 1, placeholder(2));
    columns.addFixed(kNegativeShearBaselineString, m_baselineShearNeg, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityBaselineString, m_baselineVelocity, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityMaximumString, m_maximumVelocity, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityAreaString, m_areaVasodilationVelocity, 1, placeholder(1));
    // Added at the end so that the setting does not move the other columns. It is read at each
    // call, so header and results must be fetched under the same setting to have equally many
    // columns.
    if (ConfigFlags::isOn(QStringLiteral("FMDVANTOR_PRESSURE_IN_FMD"))) {
        columns.addPressure(kSystolicPressureString, m_systolicPressure);
        columns.addPressure(kDiastolicPressureString, m_diastolicPressure);
    }
    return columns;
}

QString OVTFMDDocumentGTN::exportGetHeaderDocument(char separator)
{
    return resultColumns().header(separator);
}

QString OVTFMDDocumentGTN::exportGetResultsDocument(char separator)
{
    return resultColumns().results(separator);
}

QString OVTFMDDocumentGTN::exportGetDataDocument(char separator)
{
    // The data section comes from the shared content and does not depend on the column list above.
    return exportDataSection(separator);
}

QString OVTFMDDocumentGTN::getReportTemplateLocation() const
{
    // There is no partner layout for this document: the report setting is not consulted here or in
    // fillReport.
    return QStringLiteral(":/OVT_FMD_Vantor/vasodilationReport.html");
}

QString OVTFMDDocumentGTN::getReportStyleLocation() const
{
    // The same style sheet as the FMD document's normal report, so a change to it shows in both.
    return QStringLiteral(":/OVT_FMD_Vantor/report.css");
}

// Fills the caller's map first and saves the chart pictures last; the result is that of the
// pictures alone. The load has to precede the inserts, because they read the members it fills.
bool OVTFMDDocumentGTN::fillReport(QVariantMap& values, const QDir& reportFolder)
{
    // Opened from a list, the document may hold only its row; a new one has no data file to read.
    if (m_meanDiameter.values().isEmpty() && id() >= 0)
        load(id());

    namespace report = ovt::fmd::reportvalues;
    report::insertPressures(values, m_systolicPressure, m_diastolicPressure);
    report::insertDiameters(values, *this);
    report::insertPercent(values, QStringLiteral("fmd"), m_fmd);
    report::insertDoppler(values, *this);
    // Two phases, in the order of the recording. The phase ends and the charts get the same list,
    // so they cannot disagree about where a phase stops.
    const QList<qreal> phases{m_baselineDuration, m_vasodilationDuration};
    report::insertPhaseEnds(values, phases);
    return saveReportCharts(phases, reportFolder);
}

// The names are literals independent of the export labels. Both pressures are written regardless
// of the pressure setting, and velocities are left out.
bool OVTFMDDocumentGTN::exportToUI()
{
    ExchangeOutputFile file(*this);
    file.addFixed(QStringLiteral("B-modeCalibrationValue"), m_calibrationValue, 2);
    file.addFixed(QStringLiteral("DopplerXCalibrationValue"), m_calibrationValueDopplerX, 2);
    // Two decimals here, against three in the CSV and TSV column.
    file.addFixed(QStringLiteral("DopplerYCalibrationValue"), m_calibrationValueDopplerY, 2);
    file.addFixed(QStringLiteral("BaselineDuration"), m_baselineDuration, 2);
    file.addFixed(QStringLiteral("VasodilationDuration"), m_vasodilationDuration, 2);
    file.addFixed(QStringLiteral("TotalDuration"), ovt::fmd::totalOf({m_baselineDuration, m_vasodilationDuration}),
                  2);
    // The bare ratio, not a percentage: 0.185 in the member is 18.50 in the export column, but is
    // written here as a fraction with two decimals.
    file.addFixed(QStringLiteral("Vasodilation"), m_fmd, 2);
    // A time of exactly 0 is no maximum found either.
    file.addGeneral(QStringLiteral("MaximumDiameterTime"),
                    m_maximumTimeDiameter == 0 ? ovt::nullValue : m_maximumTimeDiameter);
    file.addFixed(QStringLiteral("BaselineDiameter"), m_baselineDiameter, 3);
    file.addFixed(QStringLiteral("MaximumDiameter"), m_maximumDiameter, 3);
    file.addFixed(QStringLiteral("PositiveShearRateBaseline"), m_baselineShear, 1);
    file.addFixed(QStringLiteral("PositiveShearRateMaximum"), m_maximumShear, 1);
    file.addFixed(QStringLiteral("PositiveShearRateArea"), m_areaVasodilationShear, 1);
    file.addFixed(QStringLiteral("NegativeShearRateBaseline"), m_baselineShearNeg, 1);
    file.addInteger(QStringLiteral("SystolicPressure"), m_systolicPressure);
    file.addInteger(QStringLiteral("DiastolicPressure"), m_diastolicPressure);
    // The only outcome the caller sees; the calls above report nothing by themselves.
    return file.write();
}

QString OVTFMDDocumentGTN::getPreview()
{
    using documentvalues::previewLine;
    // Three dashes after the point for the missing ratio, unlike the FMD preview.
    return previewLine(tr("Vasodilation"), ovt::fmd::percentOf(m_fmd), 2, QStringLiteral(" %<br>"),
                       QStringLiteral("-.--- <br>"))
           + previewLine(tr("Baseline Diameter [mm]"), m_baselineDiameter, 3, QString(),
                         QStringLiteral("-.--- <br>"));
}
