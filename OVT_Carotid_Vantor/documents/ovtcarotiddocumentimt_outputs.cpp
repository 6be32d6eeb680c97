// What the IMT document gives to the outside: its results columns, report values, summary values,
// preview and exchange fields.

#include "documents/ovtcarotiddocumentimt.h"

#include "documents/reports/carotidreports.h"
#include "study/csvfields.h"
#include "study/documentvalues.h"
#include "study/exchangeoutputfile.h"


namespace {

const char* const kCalibrationValueSource = QT_TRANSLATE_NOOP("QObject", "Calibration Value [px/mm]");
// getPreview() passes this text and the next one to tr() at each call, so their source form has to
// stay available beside the finished strings below.
const char* const kMeanIMTSource = QT_TRANSLATE_NOOP("QObject", "Mean IMT [mm]");
const char* const kMeanDiameterSource = QT_TRANSLATE_NOOP("QObject", "Mean Diameter [mm]");

// These titles are built once, during static initialisation, and later calls reuse them; a
// translator installed afterwards does not change them.
const QString kCalibrationValue = QObject::tr(kCalibrationValueSource);
const QString kMeanIMTString = QObject::tr(kMeanIMTSource);
const QString kMinIMTString = QObject::tr("Minimum IMT [mm]");
const QString kMaxIMTString = QObject::tr("Maximum IMT [mm]");
const QString kStdDevIMTString = QObject::tr("Std Dev IMT [mm]");
const QString kMeanDiameterString = QObject::tr(kMeanDiameterSource);

} // namespace

// The order of the six titles is a contract with exportGetResultsDocument(). A column added, moved
// or removed here needs the same change there, or values end up under the wrong title.
QString OVTCarotidDocumentIMT::exportGetHeaderDocument(char separator)
{
    return csvfields::line({kCalibrationValue, kMeanIMTString, kMinIMTString, kMaxIMTString, kStdDevIMTString,
                            kMeanDiameterString},
                           separator);
}

QString OVTCarotidDocumentIMT::exportGetResultsDocument(char separator)
{
    using documentvalues::exportFixed;
    // Thicknesses are asked for with three decimals, the calibration and the diameter with two: a
    // mean IMT of 0.6124 is written to the third place, a diameter of 6.482 to the second.
    return csvfields::line({exportFixed(m_diameter_CalibrationValue, 2), exportFixed(m_meanIMT, 3),
                            exportFixed(m_minIMT, 3), exportFixed(m_maxIMT, 3), exportFixed(m_stdDevIMT, 3),
                            exportFixed(m_meanDiameter, 2)},
                           separator);
}

void OVTCarotidDocumentIMT::getDocValues(QVariantMap& values)
{
    // The five measurements go in as plain doubles, with any null mark still in them, so the
    // reader of the map has to test for it. Only CSV_VALUES is text.
    values.insert(QStringLiteral("meanDiameter"), m_meanDiameter);
    values.insert(QStringLiteral("meanIMT"), m_meanIMT);
    values.insert(QStringLiteral("minIMT"), m_minIMT);
    values.insert(QStringLiteral("maxIMT"), m_maxIMT);
    values.insert(QStringLiteral("stdDevIMT"), m_stdDevIMT);
    const QString separator = QStringLiteral(";");
    // The text starts and ends with the separator and holds just the mean and the maximum: 0.612
    // and 0.845 give ";0.612;0.845;".
    values.insert(QStringLiteral("CSV_VALUES"), separator + documentvalues::fixed(m_meanIMT, 3) + separator
                                                    + documentvalues::fixed(m_maxIMT, 3) + separator);
}

QString OVTCarotidDocumentIMT::getReportTemplateLocation() const
{
    return carotidreports::resourcePath(QStringLiteral("imtReport.html"));
}

QString OVTCarotidDocumentIMT::getReportStyleLocation() const
{
    return carotidreports::styleSheetPath();
}

// Loading has to come before the first insert, because load() may replace the members read below.
// The result is true in every case and does not say whether a measurement was found.
bool OVTCarotidDocumentIMT::fillReport(QVariantMap& values, const QDir& reportFolder)
{
    Q_UNUSED(reportFolder)
    // A document listed by its study holds only its row until it loads; a measured one has a diameter.
    if (!isLoaded() || m_meanDiameter <= 0)
        load(id());
    // The keys match those of getDocValues(), but here the values are formatted text, so one map
    // cannot stand in for the other.
    values.insert(QStringLiteral("meanDiameter"), documentvalues::fixed(m_meanDiameter, 2));
    values.insert(QStringLiteral("meanIMT"), documentvalues::fixed(m_meanIMT, 3));
    values.insert(QStringLiteral("minIMT"), documentvalues::fixed(m_minIMT, 3));
    values.insert(QStringLiteral("maxIMT"), documentvalues::fixed(m_maxIMT, 3));
    values.insert(QStringLiteral("stdDevIMT"), documentvalues::fixed(m_stdDevIMT, 3));
    return true;
}

QString OVTCarotidDocumentIMT::getPreview()
{
    QString preview = documentvalues::previewLine(tr(kMeanDiameterSource), m_meanDiameter, 2);
    // The last line has no break when the value is missing.
    preview += QStringLiteral("<b>") + tr(kMeanIMTSource) + QStringLiteral(": </b>");
    preview += documentvalues::isWritable(m_meanIMT) ? documentvalues::fixed(m_meanIMT, 3) + QStringLiteral("<br>")
                                                     : documentvalues::placeholder(3);
    return preview;
}

bool OVTCarotidDocumentIMT::exportToUI()
{
    // Fields are collected in the order of the calls, and write() at the end decides the result.
    // The names are fixed literals rather than the translated column titles, so they do not vary
    // with the language.
    ExchangeOutputFile file(*this);
    file.addFixed(QStringLiteral("CalibrationValue"), m_diameter_CalibrationValue, 2);
    file.addFixed(QStringLiteral("MeanIMT"), m_meanIMT, 3);
    file.addFixed(QStringLiteral("MinimumIMT"), m_minIMT, 3);
    file.addFixed(QStringLiteral("MaximumIMT"), m_maxIMT, 3);
    file.addFixed(QStringLiteral("StdDevIMT"), m_stdDevIMT, 3);
    file.addFixed(QStringLiteral("MeanDiameter"), m_meanDiameter, 2);
    return file.write();
}
