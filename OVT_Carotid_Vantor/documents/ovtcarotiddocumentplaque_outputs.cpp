// What the plaque document gives to the outside: its results columns (one group per plaque), report
// values, summary values, preview and exchange fields.

#include "documents/ovtcarotiddocumentplaque.h"

#include "documents/reports/carotidreports.h"
#include "drawing/plaquedata.h"
#include "study/csvfields.h"
#include "study/documentvalues.h"
#include "study/exchangeoutputfile.h"

namespace {

// All four source texts are translated again by getPreview() when it runs; the export columns use
// the strings built from them once at static initialisation.
const char* const kMinDiamSource = QT_TRANSLATE_NOOP("QObject", "Minimum Diameter [mm]");
const char* const kMaxDiamSource = QT_TRANSLATE_NOOP("QObject", "Maximum Diameter [mm]");
const char* const kLinearStenosisSource = QT_TRANSLATE_NOOP("QObject", "Linear Stenosis [%]");
const char* const kAreaStenosisSource = QT_TRANSLATE_NOOP("QObject", "Area Stenosis [%]");

const QString kCalibrationValue = QObject::tr("Calibration Value [px/mm]");
const QString kMinDiamString = QObject::tr(kMinDiamSource);
const QString kMaxDiamString = QObject::tr(kMaxDiamSource);
const QString kLinearStenosis = QObject::tr(kLinearStenosisSource);
const QString kAreaStenosis = QObject::tr(kAreaStenosisSource);
const QString kNumberPlaques = QObject::tr("Number of Plaques");
const QString kBlackValue = QObject::tr("Black value");
const QString kWhiteValue = QObject::tr("White value");
// From here on the titles describe one plaque and are repeated with a number for each plaque by
// exportGetHeaderDocument().
const QString kAreaPlaque = QObject::tr("Area Plaque [mm2]");
const QString kPerimeterPlaque = QObject::tr("Perimeter Plaque [mm]");
const QString kMeanPlaque = QObject::tr("Mean Plaque []");
const QString kStdDevPlaque = QObject::tr("Std Dev Plaque []");
const QString kSkewnessPlaque = QObject::tr("Skewness Plaque []");
const QString kKurtosisPlaque = QObject::tr("Kurtosis Plaque []");

// The plaque measurement gives -1 for a stenosis it could not measure (no plaque) and 0 for a diameter
// it did not: neither is a result, and the outputs show them as missing.
double measuredStenosis(double value)
{
    // Zero stays a result here, since a stenosis of 0 % can be measured: -1 becomes the null
    // value, while 0 and 42.5 pass unchanged.
    return value < 0 ? ovt::nullValue : value;
}

// Unlike a stenosis, a diameter of exactly 0 also counts as missing. A not-a-number fails the
// comparison and is returned as it came.
double measuredDiameter(double value)
{
    return value <= 0 ? ovt::nullValue : value;
}

// Unpacks the stored variants in their order. An entry that cannot be converted yields a default
// PlaqueData instead of being dropped, so the result has as many items as the list. The outputs
// rely on this, because they take the plaque count from m_plaques and the plaque values from here.
QList<PlaqueData> plaquesOf(const QVariantList& list)
{
    QList<PlaqueData> plaques;
    plaques.reserve(list.size());
    for (const QVariant& entry : list)
        plaques.append(entry.value<PlaqueData>());
    return plaques;
}

// Every field, the last one too, is followed by the separator.
QString terminatedLine(const QStringList& fields, char separator)
{
    QString line;
    // With ';' the plain fields 12.35 and 2 become "12.35;2;" and a line break. Header and results
    // both end this way, so their columns stay level.
    for (const QString& field : fields)
        line += csvfields::field(field, separator) + QLatin1Char(separator);
    return line + u'\n';
}

// A grey level of the analysis; a negative one means there is none.
QString exportLevel(int level)
{
    return level < 0 ? documentvalues::placeholder(0) : documentvalues::exportCount(level);
}

// The report counterpart of exportLevel(): the same test for a missing level, but a present one is
// written by QString::number instead of the export's number writer. Level 0 is a valid grey level
// in both.
QString reportLevel(int level)
{
    return level < 0 ? documentvalues::placeholder(0) : QString::number(level);
}

} // namespace

// The number of columns depends on the document: eight fixed titles and six more for each plaque,
// so two plaques give 20. A header therefore fits only result lines with the same number of
// plaques.
QString OVTCarotidDocumentPlaque::exportGetHeaderDocument(char separator)
{
    QStringList titles = {kCalibrationValue, kMinDiamString, kMaxDiamString, kLinearStenosis,
                          kAreaStenosis,     kNumberPlaques, kBlackValue,    kWhiteValue};
    for (qsizetype k = 1; k <= m_plaques.size(); ++k) {
        // Numbering starts at 1, so the second plaque's first title reads "Area Plaque [mm2] - #2"
        // when untranslated.
        const QString number = QStringLiteral(" - #") + QString::number(k);
        for (const QString& title :
             {kAreaPlaque, kPerimeterPlaque, kMeanPlaque, kStdDevPlaque, kSkewnessPlaque, kKurtosisPlaque})
            titles << title + number;
    }
    return terminatedLine(titles, separator);
}

QString OVTCarotidDocumentPlaque::exportGetResultsDocument(char separator)
{
    using documentvalues::exportFixed;
    // These eight values follow the order of the fixed titles in exportGetHeaderDocument(). The
    // diameters and stenoses pass through the measured... helpers first, so that the marks 0 and
    // -1 are not exported as numbers.
    QStringList values = {exportFixed(m_calibrationValue, 2),
                          exportFixed(measuredDiameter(m_minDiam), 2),
                          exportFixed(measuredDiameter(m_maxDiam), 2),
                          exportFixed(measuredStenosis(m_stenosi), 1),
                          exportFixed(measuredStenosis(m_stenosiCirc), 1),
                          documentvalues::exportCount(m_plaques.size()),
                          exportLevel(m_blackValue),
                          exportLevel(m_whiteValue)};
    for (const PlaqueData& plaque : plaquesOf(m_plaques)) {
        // The six values keep the order of the title loop in the header: area, perimeter, mean,
        // deviation, skewness, kurtosis. The last two carry two decimals, the others one.
        values << exportFixed(plaque.area, 1) << exportFixed(plaque.perimeter, 1) << exportFixed(plaque.mean, 1)
               << exportFixed(plaque.stddev, 1) << exportFixed(plaque.skewness, 2) << exportFixed(plaque.kurtosis, 2);
    }
    return terminatedLine(values, separator);
}

void OVTCarotidDocumentPlaque::getDocValues(QVariantMap& values)
{
    // Diameters and stenosis are inserted as doubles, with the null value for anything not
    // measured. The area stenosis is not among the summary values.
    values.insert(QStringLiteral("minDiameter"), measuredDiameter(m_minDiam));
    values.insert(QStringLiteral("maxDiameter"), measuredDiameter(m_maxDiam));
    values.insert(QStringLiteral("linearStenosis"), measuredStenosis(m_stenosi));
    values.insert(QStringLiteral("plaquesNumber"), qint64(m_plaques.size()));
    const QString separator = QStringLiteral(";");
    // The text holds the linear stenosis, the plaque count, then an area and perimeter pair for
    // each plaque. A stenosis of 42.5 with one plaque of 18.3 and 21.7 gives ";42.5;1;18.3;21.7;";
    // an unmeasured stenosis and no plaque give ";--.-;0;".
    QString text = separator + documentvalues::fixed(measuredStenosis(m_stenosi), 1, QStringLiteral("--.-")) + separator
                   + QString::number(m_plaques.size());
    for (const PlaqueData& plaque : plaquesOf(m_plaques))
        text += separator + documentvalues::fixed(plaque.area, 1) + separator + documentvalues::fixed(plaque.perimeter, 1);
    values.insert(QStringLiteral("CSV_VALUES"), text + separator);
}

QString OVTCarotidDocumentPlaque::getReportTemplateLocation() const
{
    return carotidreports::resourcePath(QStringLiteral("plaqueReport.html"));
}

QString OVTCarotidDocumentPlaque::getReportStyleLocation() const
{
    return carotidreports::styleSheetPath();
}

// Stored values are read only after the possible load(), as it can change the diameters, levels
// and plaques alike. The method returns true whatever load() did, and unmeasured values appear as
// placeholders.
bool OVTCarotidDocumentPlaque::fillReport(QVariantMap& values, const QDir& reportFolder)
{
    Q_UNUSED(reportFolder)
    // A document listed by its study holds only its row until it loads; a measured one has a diameter.
    if (!isLoaded() || m_maxDiam <= 0)
        load(id());
    using documentvalues::fixed;
    const QString twoDecimals = documentvalues::placeholder(2);
    values.insert(QStringLiteral("minDiameter"), fixed(measuredDiameter(m_minDiam), 2));
    values.insert(QStringLiteral("maxDiameter"), fixed(measuredDiameter(m_maxDiam), 2));
    // Both stenoses show one decimal when present but take the two-decimal placeholder when
    // missing, so the placeholder has to be passed explicitly.
    values.insert(QStringLiteral("linearStenosis"), fixed(measuredStenosis(m_stenosi), 1, twoDecimals));
    values.insert(QStringLiteral("areaStenosis"), fixed(measuredStenosis(m_stenosiCirc), 1, twoDecimals));
    values.insert(QStringLiteral("plaquesNumber"), QString::number(m_plaques.size()));
    values.insert(QStringLiteral("blackValue"), reportLevel(m_blackValue));
    values.insert(QStringLiteral("whiteValue"), reportLevel(m_whiteValue));
    int k = 0;
    for (const PlaqueData& plaque : plaquesOf(m_plaques)) {
        // The counter is raised before use, so the keys run plaque1Area, plaque1Perimeter and so
        // on, then plaque2Area. There are no keys beyond the last plaque; plaquesNumber tells a
        // reader where to stop.
        const QString key = QStringLiteral("plaque") + QString::number(++k);
        values.insert(key + QStringLiteral("Area"), fixed(plaque.area, 1));
        values.insert(key + QStringLiteral("Perimeter"), fixed(plaque.perimeter, 1));
        values.insert(key + QStringLiteral("Mean"), fixed(plaque.mean, 1));
        values.insert(key + QStringLiteral("StdDev"), fixed(plaque.stddev, 1));
        values.insert(key + QStringLiteral("Skewness"), fixed(plaque.skewness, 2));
        values.insert(key + QStringLiteral("Kurtosis"), fixed(plaque.kurtosis, 2));
    }
    return true;
}

QString OVTCarotidDocumentPlaque::getPreview()
{
    // The stenoses carry one decimal; the linear one keeps the two-decimal placeholder.
    const QString twoDecimals = documentvalues::placeholder(2);
    // Builds one preview line from an untranslated label. A missing value gets its placeholder and
    // a space before the break, a present one has the break directly after the number.
    const auto line = [](const char* label, double value, int decimals, const QString& missing) {
        const QString head = QStringLiteral("<b>") + tr(label) + QStringLiteral(": </b>");
        if (!documentvalues::isWritable(value))
            return head + missing + QStringLiteral(" <br>");
        return head + documentvalues::fixed(value, decimals) + QStringLiteral("<br>");
    };
    return line(kMinDiamSource, measuredDiameter(m_minDiam), 2, twoDecimals)
           + line(kMaxDiamSource, measuredDiameter(m_maxDiam), 2, twoDecimals)
           + line(kLinearStenosisSource, measuredStenosis(m_stenosi), 1, twoDecimals)
           + line(kAreaStenosisSource, measuredStenosis(m_stenosiCirc), 1, documentvalues::placeholder(1));
}

bool OVTCarotidDocumentPlaque::exportToUI()
{
    ExchangeOutputFile file(*this);
    file.addFixed(QStringLiteral("CalibrationValue"), m_calibrationValue, 2);
    // The raw members are filtered as in the other outputs, so a diameter of 0 or a stenosis of -1
    // reaches the file as a missing value.
    file.addFixed(QStringLiteral("MinimumDiameter"), measuredDiameter(m_minDiam), 2);
    file.addFixed(QStringLiteral("MaximumDiameter"), measuredDiameter(m_maxDiam), 2);
    file.addFixed(QStringLiteral("Linear Stenosis"), measuredStenosis(m_stenosi), 1);
    file.addFixed(QStringLiteral("Area Stenosis"), measuredStenosis(m_stenosiCirc), 1);
    file.addInteger(QStringLiteral("NumberOfPlaques"), int(m_plaques.size()));
    const QList<PlaqueData> plaques = plaquesOf(m_plaques);
    // Statistics of exactly 0 are left empty.
    const auto addStatistic = [&file](const QString& name, double value) {
        if (value == 0)
            file.addText(name, QString());
        else
            file.addGeneral(name, value);
    };
    // Each plaque adds the same six field names without a number, so plaques can be told apart
    // only by their position. Just the mean and the deviation go through addStatistic(); a
    // skewness or kurtosis of 0 is still written as a number.
    for (const PlaqueData& plaque : plaques) {
        file.addFixed(QStringLiteral("AreaPlaque"), plaque.area, 1);
        file.addFixed(QStringLiteral("PerimeterPlaque"), plaque.perimeter, 1);
        addStatistic(QStringLiteral("MeanPlaque"), plaque.mean);
        addStatistic(QStringLiteral("StdDevPlaque"), plaque.stddev);
        file.addFixed(QStringLiteral("Skewness Plaque"), plaque.skewness, 2);
        file.addFixed(QStringLiteral("KurtosisPlaque"), plaque.kurtosis, 2);
    }
    // Without plaques both lines end with the separator, as outside readers of this file expect.
    if (plaques.isEmpty())
        file.addText(QString(), QString());
    return file.write();
}
