// What the stiffness document gives to its report, the whole-study report, the archive's preview, the
// exchange folder and the central-pressure solver.

#include "documents/ovtcarotiddocumentstiffnessandimt.h"

#include "documents/editedseries.h"
#include "documents/reportpicture.h"
#include "documents/reports/carotidreports.h"
#include "study/documentvalues.h"
#include "study/exchangeoutputfile.h"

namespace {

// QT_TRANSLATE_NOOP only marks the texts for the translation files; getPreview translates them
// with tr() at each call. The context given here must stay the class name, because tr() looks the
// texts up under it.
const char* const kPreviewImt = QT_TRANSLATE_NOOP("OVTCarotidDocumentStiffnessAndIMT", "IMT [mm]");
const char* const kPreviewMeanDiameter = QT_TRANSLATE_NOOP("OVTCarotidDocumentStiffnessAndIMT", "Mean Diameter [mm]");
const char* const kPreviewDistension = QT_TRANSLATE_NOOP("OVTCarotidDocumentStiffnessAndIMT", "Distension [mm]");
const char* const kPreviewStiffness = QT_TRANSLATE_NOOP("OVTCarotidDocumentStiffnessAndIMT", "Stiffness [m·s -1]");

} // namespace

QString OVTCarotidDocumentStiffnessAndIMT::getReportTemplateLocation() const
{
    return carotidreports::resourcePath(QStringLiteral("stiffnessAndImtReport.html"));
}

QString OVTCarotidDocumentStiffnessAndIMT::getReportStyleLocation() const
{
    return carotidreports::styleSheetPath();
}

// Fills the map first and paints the pictures afterwards, so on a false result the values are
// already in the map while one or both pictures may be absent from the folder.
bool OVTCarotidDocumentStiffnessAndIMT::fillReport(QVariantMap& values, const QDir& folder)
{
    // A document listed by its study holds only its row until it loads.
    if (!isLoaded() || m_instantDiameter.length() == 0)
        load(id());

    using documentvalues::fixed;
    // The values go in as finished text with a set number of decimals. getDocValues uses the same
    // fourteen keys for the bare numbers, so the two maps are not interchangeable.
    values.insert(QStringLiteral("meanDiameter"), fixed(m_meanDiameter, 2));
    values.insert(QStringLiteral("diastolicDiameter"), fixed(m_meanDiastolicDiameter, 2));
    values.insert(QStringLiteral("systolicDiameter"), fixed(m_meanSystolicDiameter, 2));
    values.insert(QStringLiteral("diastolicPressure"), documentvalues::integer(m_diastolicPressure));
    values.insert(QStringLiteral("systolicPressure"), documentvalues::integer(m_systolicPressure));
    values.insert(QStringLiteral("distension"), fixed(m_distension, 3));
    values.insert(QStringLiteral("compliance"), fixed(m_compliance, 3));
    values.insert(QStringLiteral("distensibility"), fixed(m_distensibility, 2));
    values.insert(QStringLiteral("stiffness"), fixed(m_stiffness, 3));
    values.insert(QStringLiteral("youngsModulus"), fixed(m_youngsModulus, 1));
    values.insert(QStringLiteral("imt"), fixed(m_meanImt, 3));
    values.insert(QStringLiteral("imtmax"), fixed(m_maxImt, 3));
    values.insert(QStringLiteral("imtmin"), fixed(m_minImt, 3));
    values.insert(QStringLiteral("imtstd"), fixed(m_stdImt, 3));

    // The template shows both pictures: a report without one would be printed as if it were whole.
    OVTGraphValues diameter = editedseries::withoutExcludedCycles(m_instantDiameter, m_pulses);
    // The picture is painted from a local series without the excluded cycles, which leaves the
    // document's own series untouched; it must be a variable because save takes a non-const
    // reference. Only this picture has time labels. If it fails, the second one is not tried.
    if (!reportpicture::save(diameter, m_maxDuration, true, folder.filePath(QStringLiteral("graph0.png"))))
        return false;
    // Shows the IMT with the cuts taken out, over the same m_maxDuration seconds as the diameter
    // picture, so the two graphs have the same time span.
    OVTGraphValues imt = editedseries::withoutCuts(m_imt, m_imtEditing);
    return reportpicture::save(imt, m_maxDuration, false, folder.filePath(QStringLiteral("graph1.png")));
}

// Hands over the numbers as they are stored, neither rounded nor replaced by a placeholder, so a
// reader has to deal with null values itself. Only CSV_VALUES is formatted text.
void OVTCarotidDocumentStiffnessAndIMT::getDocValues(QVariantMap& values)
{
    values.insert(QStringLiteral("meanDiameter"), m_meanDiameter);
    values.insert(QStringLiteral("diastolicDiameter"), m_meanDiastolicDiameter);
    values.insert(QStringLiteral("systolicDiameter"), m_meanSystolicDiameter);
    values.insert(QStringLiteral("diastolicPressure"), m_diastolicPressure);
    values.insert(QStringLiteral("systolicPressure"), m_systolicPressure);
    values.insert(QStringLiteral("distension"), m_distension);
    values.insert(QStringLiteral("compliance"), m_compliance);
    values.insert(QStringLiteral("distensibility"), m_distensibility);
    values.insert(QStringLiteral("stiffness"), m_stiffness);
    values.insert(QStringLiteral("youngsModulus"), m_youngsModulus);
    values.insert(QStringLiteral("imt"), m_meanImt);
    values.insert(QStringLiteral("imtmax"), m_maxImt);
    values.insert(QStringLiteral("imtmin"), m_minImt);
    values.insert(QStringLiteral("imtstd"), m_stdImt);

    using documentvalues::fixed;
    const QString separator = QStringLiteral(";");
    // The text holds mean IMT, maximum IMT, distension and distensibility in this order. It begins
    // and ends with the separator, so four values come with five semicolons; a reader that splits
    // it gets an empty field at each end. Distensibility has two decimals and its own placeholder.
    values.insert(QStringLiteral("CSV_VALUES"), separator + fixed(m_meanImt, 3) + separator + fixed(m_maxImt, 3)
                                                    + separator + fixed(m_distension, 3) + separator
                                                    + fixed(m_distensibility, 2, QStringLiteral("--.--"))
                                                    + separator);
}

QString OVTCarotidDocumentStiffnessAndIMT::getPreview()
{
    // The first three lines come from previewLine; the stiffness line is put together by hand
    // below, so a change to the layout of previewLine has to be repeated there.
    QString preview = documentvalues::previewLine(tr(kPreviewImt), m_meanImt, 3)
                      + documentvalues::previewLine(tr(kPreviewMeanDiameter), m_meanDiameter, 2)
                      + documentvalues::previewLine(tr(kPreviewDistension), m_distension, 3);
    // The last line has no break; a stiffness of 0 is no result.
    preview += QStringLiteral("<b>") + tr(kPreviewStiffness) + QStringLiteral(": </b>");
    // Only an exact 0 is caught here; any other value goes to fixed with the same three decimals
    // as in the report.
    preview += m_stiffness == 0 ? documentvalues::placeholder(3) : documentvalues::fixed(m_stiffness, 3);
    return preview;
}

// Collects the entries in file order and writes them in one go at the end; the result is that of
// write(), so nothing added before it reports a failure of its own.
bool OVTCarotidDocumentStiffnessAndIMT::exportToUI()
{
    ExchangeOutputFile file(*this);
    file.addFixed(QStringLiteral("CalibrationValue"), m_calibrationValue, 2);
    file.addFixed(QStringLiteral("MeanIMT"), m_meanImt, 3);
    file.addFixed(QStringLiteral("MinimumIMT"), m_minImt, 3);
    file.addFixed(QStringLiteral("MaximumIMT"), m_maxImt, 3);
    file.addFixed(QStringLiteral("StdDevIMT"), m_stdImt, 3);
    file.addFixed(QStringLiteral("MeanDiameter"), m_meanDiameter, 2);
    file.addFixed(QStringLiteral("SystolicDiameter"), m_meanSystolicDiameter, 2);
    file.addFixed(QStringLiteral("DiastolicDiameter"), m_meanDiastolicDiameter, 2);
    file.addInteger(QStringLiteral("SystolicPressure"), m_systolicPressure);
    file.addInteger(QStringLiteral("DiastolicPressure"), m_diastolicPressure);
    // Distension has two decimals here but three in the report, the preview and the result
    // columns: 0.456 goes out as 0.46.
    file.addFixed(QStringLiteral("Distension"), m_distension, 2);
    file.addFixed(QStringLiteral("Distensibility"), m_distensibility, 2);
    file.addFixed(QStringLiteral("Compliance"), m_compliance, 3);
    file.addFixed(QStringLiteral("Stiffness"), m_stiffness, 3);
    file.addFixed(QStringLiteral("YoungModulus"), m_youngsModulus, 1);
    return file.write();
}

// Uses the semicolon, the separator that CSV_VALUES has too.
QString OVTCarotidDocumentStiffnessAndIMT::getGeneralDocumentData()
{
    return exportGetResultsGeneral(';');
}
