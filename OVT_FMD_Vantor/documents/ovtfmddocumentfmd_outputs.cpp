// The FMD document's outputs: the CSV and TSV export parts, the report, the exchange output file and
// the preview.

#include "documents/ovtfmddocumentfmd.h"

#include "documents/fmdexportlabels.h"
#include "documents/partnerpictures.h"
#include "documents/reportvalues.h"

#include "archive/ovt_nullvalue.h"
#include "settings/configflags.h"
#include "study/documentvalues.h"
#include "study/exchangeoutputfile.h"

#include <QDir>

namespace {

using namespace fmdexportlabels;
using documentvalues::placeholder;

// Asked anew on each call. Template, style, pictures and fillReport each ask for themselves, so
// the setting must stay the same while one report is produced, or its template and its chart
// pictures would belong to different layouts.
bool partnerLayout()
{
    return ConfigFlags::isOn(QStringLiteral("KORUMI_FMD_REPORT"));
}

} // namespace

// The one list behind both the header and the results row, which keeps each label above its value.
// Every entry gives the label, the value, the decimals and the text for a missing value; the order
// of the calls is the order of the columns, so inserting one in the middle shifts the ones after
// it.
ovt::fmd::ResultColumns OVTFMDDocumentFMD::resultColumns() const
{
    ovt::fmd::ResultColumns columns;
    columns.addFixed(kBModeCalibrationValue, m_calibrationValue, 2, placeholder(2));
    columns.addFixed(kDopplerXCalibrationValue, m_calibrationValueDopplerX, 2, placeholder(2));
    // Three decimals here, but the text for a missing value has only two places; exportToUI writes
    // the same value with two decimals.
    columns.addFixed(kDopplerYCalibrationValue, m_calibrationValueDopplerY, 3, placeholder(2));
    columns.addFixed(kBaselineDurationString, m_baselineDuration, 2, placeholder(2));
    columns.addFixed(kIschemiaDurationString, m_ischemiaDuration, 2, placeholder(2));
    columns.addFixed(kVasodilationDurationString, m_vasodilationDuration, 2, placeholder(2));
    // No total is stored. It is worked out from the three durations at each export, so it follows
    // any change to one of them.
    columns.addFixed(kTotalDurationString,
                     ovt::fmd::totalOf({m_baselineDuration, m_ischemiaDuration, m_vasodilationDuration}), 2,
                     placeholder(2));
    // The member holds a ratio and the column shows a percentage: 0.0734 is exported as 7.34.
    // exportToUI writes the ratio itself, so the same result appears there as 0.07.
    columns.addFixed(kFMDString, ovt::fmd::percentOf(m_fmd), 2, placeholder(2));
    columns.addFixed(kFMDrString, ovt::fmd::percentOf(m_fmdr), 2, placeholder(2));
    columns.addFixed(kBaseLineDiameterString, m_baselineDiameter, 3, placeholder(3));
    columns.addFixed(kMaximumDiameterString, m_maximumDiameter, 3, placeholder(3));
    columns.addFixed(kRecoveryDiameterString, m_recoveryDiameter, 3, placeholder(3));
    // The stored time is passed on as it is, so an exact 0 is not turned into a null value here as
    // it is in exportToUI.
    columns.addFixed(kMaximumDiameterTimeString, m_maximumTimeDiameter, 2, placeholder(0));
    columns.addFixed(kPositiveShearBaselineString, m_baselineShear, 2, placeholder(1));
    columns.addFixed(kPositiveShearMaximumString, m_maximumShear, 2, placeholder(1));
    // The two areas have one decimal, while the baseline and maximum shear before them have two.
    // The velocity columns below follow the same pattern.
    columns.addFixed(kPositiveShearAreaString, m_areaVasodilationShear, 1, placeholder(1));
    columns.addFixed(kPositiveShearAreaToMaxString, m_areaVasodilationToMaxShear, 1, placeholder(1));
    columns.addFixed(kNegativeShearBaselineString, m_baselineShearNeg, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityBaselineString, m_baselineVelocity, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityMaximumString, m_maximumVelocity, 2, placeholder(1));
    columns.addFixed(kPositiveVelocityAreaString, m_areaVasodilationVelocity, 1, placeholder(1));
    columns.addFixed(kPositiveVelocityAreaToMaxString, m_areaVasodilationToMaxVelocity, 1, placeholder(1));
    // The pressures come last, so switching the setting on or off leaves the position of all other
    // columns unchanged. The setting is read at each call: a header and a results row fetched on
    // either side of a change would differ by two columns.
    if (ConfigFlags::isOn(QStringLiteral("FMDVANTOR_PRESSURE_IN_FMD"))) {
        columns.addPressure(kSystolicPressureString, m_systolicPressure);
        columns.addPressure(kDiastolicPressureString, m_diastolicPressure);
    }
    return columns;
}

QString OVTFMDDocumentFMD::exportGetHeaderDocument(char separator)
{
    return resultColumns().header(separator);
}

QString OVTFMDDocumentFMD::exportGetResultsDocument(char separator)
{
    return resultColumns().results(separator);
}

QString OVTFMDDocumentFMD::exportGetDataDocument(char separator)
{
    return exportDataSection(separator);
}

QString OVTFMDDocumentFMD::getReportTemplateLocation() const
{
    // Both paths are Qt resources, hence the leading colon. The constructor calls
    // initReportResources, so a document exists before its templates are asked for.
    return partnerLayout() ? QStringLiteral(":/OVT_FMD_Vantor_report/report_korumi/fmdNoDopplerReport.html")
                           : QStringLiteral(":/OVT_FMD_Vantor/fmdReport.html");
}

QString OVTFMDDocumentFMD::getReportStyleLocation() const
{
    return partnerLayout() ? QStringLiteral(":/OVT_FMD_Vantor_report/report_korumi/report.css")
                           : QStringLiteral(":/OVT_FMD_Vantor/report.css");
}

QString OVTFMDDocumentFMD::getReportImgLocation() const
{
    // Only the partner layout names a picture folder; the normal one returns a null QString.
    return partnerLayout() ? QStringLiteral(":/OVT_FMD_Vantor_report/report_korumi/img") : QString();
}

// Adds to the caller's map and writes the chart pictures. The load comes first because everything
// below reads the members; the mean diameter series alone decides whether it is needed, and a new
// document keeps its negative id and skips it.
bool OVTFMDDocumentFMD::fillReport(QVariantMap& values, const QDir& reportFolder)
{
    // Opened from a list, the document may hold only its row; a new one has no data file to read.
    if (m_meanDiameter.values().isEmpty() && id() >= 0)
        load(id());

    namespace report = ovt::fmd::reportvalues;
    report::insertPressures(values, m_systolicPressure, m_diastolicPressure);
    report::insertDiameters(values, *this);
    report::insertValue(values, QStringLiteral("recoveryDiameter"), m_recoveryDiameter, 3);
    report::insertPercent(values, QStringLiteral("fmd"), m_fmd);
    report::insertPercent(values, QStringLiteral("fmdr"), m_fmdr);
    report::insertDoppler(values, *this);

    // The partner layout leaves here, with its own charts and without the phase ends. The age has
    // to be in the map already, put there by the caller; without it QVariantMap::value hands over
    // an invalid QVariant.
    if (partnerLayout()) {
        return ovt::fmd::partner::savePartnerCharts(values.value(QStringLiteral("patient_age")), m_fmd,
                                                    m_systolicPressure, m_diastolicPressure, reportFolder);
    }
    // One list serves the phase ends and the charts, so both use the same phases in the same
    // order.
    const QList<qreal> phases{m_baselineDuration, m_ischemiaDuration, m_vasodilationDuration};
    report::insertPhaseEnds(values, phases);
    return saveReportCharts(phases, reportFolder);
}

// The entry names are fixed literals, separate from the export labels and not translated, so
// changing a column label leaves this output alone. The pressures are written here whatever the
// pressure setting says, and the velocities are not part of it.
bool OVTFMDDocumentFMD::exportToUI()
{
    ExchangeOutputFile file(*this);
    file.addFixed(QStringLiteral("B-modeCalibrationValue"), m_calibrationValue, 2);
    file.addFixed(QStringLiteral("DopplerXCalibrationValue"), m_calibrationValueDopplerX, 2);
    file.addFixed(QStringLiteral("DopplerYCalibrationValue"), m_calibrationValueDopplerY, 2);
    file.addFixed(QStringLiteral("BaselineDuration"), m_baselineDuration, 2);
    file.addFixed(QStringLiteral("IschemiaDuration"), m_ischemiaDuration, 2);
    file.addFixed(QStringLiteral("VasodilationDuration"), m_vasodilationDuration, 2);
    file.addFixed(QStringLiteral("TotalDuration"),
                  ovt::fmd::totalOf({m_baselineDuration, m_ischemiaDuration, m_vasodilationDuration}), 2);
    file.addFixed(QStringLiteral("FMD"), m_fmd, 2);
    file.addFixed(QStringLiteral("FMDr"), m_fmdr, 2);
    // A time of exactly 0 is no maximum found either.
    file.addGeneral(QStringLiteral("MaximumDiameterTime"),
                    m_maximumTimeDiameter == 0 ? ovt::nullValue : m_maximumTimeDiameter);
    file.addFixed(QStringLiteral("BaselineDiameter"), m_baselineDiameter, 3);
    file.addFixed(QStringLiteral("MaximumDiameter"), m_maximumDiameter, 3);
    file.addFixed(QStringLiteral("RecoveryDiameter"), m_recoveryDiameter, 3);
    // The shear values have one decimal here, against two for the baseline and maximum columns of
    // the CSV and TSV exports.
    file.addFixed(QStringLiteral("PositiveShearRateBaseline"), m_baselineShear, 1);
    file.addFixed(QStringLiteral("PositiveShearRateMaximum"), m_maximumShear, 1);
    file.addFixed(QStringLiteral("PositiveShearRateArea"), m_areaVasodilationShear, 1);
    file.addFixed(QStringLiteral("PositiveShearRateAreatoMaximum"), m_areaVasodilationToMaxShear, 1);
    file.addFixed(QStringLiteral("NegativeShearRateBaseline"), m_baselineShearNeg, 1);
    file.addInteger(QStringLiteral("SystolicPressure"), m_systolicPressure);
    file.addInteger(QStringLiteral("DiastolicPressure"), m_diastolicPressure);
    return file.write();
}

QString OVTFMDDocumentFMD::getPreview()
{
    using documentvalues::previewLine;
    const QString percent = QStringLiteral(" %<br>");
    // The lines are HTML fragments joined without a separator, so the break comes from the suffix
    // or from the missing-value text. The ratios are turned into percentages first, to match the "
    // %" after them: 0.0734 shows as 7.34 %.
    return previewLine(tr("FMD"), ovt::fmd::percentOf(m_fmd), 2, percent, QStringLiteral("-.-- <br>"))
           + previewLine(tr("FMDr"), ovt::fmd::percentOf(m_fmdr), 2, percent, QStringLiteral("-.-- <br>"))
           + previewLine(tr("Baseline Diameter [mm]"), m_baselineDiameter, 3, QString(),
                         QStringLiteral("-.--- <br>"));
}
