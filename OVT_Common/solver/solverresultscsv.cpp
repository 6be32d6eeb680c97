/*
 * Turns the solver's JSON reply into the text of one CSV file. text() makes one pad line and
 * passes it with the separator through the parts, which are joined with nothing in between, so
 * each part brings its own line ends. Titles and values are tied by position alone: the title
 * tables, the result table and the wave row must change together. No method changes the object, so
 * the parts can be asked for in any order. A missing or non-numeric value is written as 0, not
 * reported.
 */
#include "solver/solverresultscsv.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <iterator>

namespace {

// The first 16 titles belong to the values handed in as document data, the last 12 to
// resultColumns, entry by entry.
const char* const titles[] = {
    "Document ID",
    "Document Type",
    "Document Date",
    "Document Time",
    "Document Tags",
    "Patient ID",
    "Patient First Name",
    "Patient Middle Name",
    "Patient Last Name",
    "Patient Birth Date",
    "Patient Sex",
    "Study ID",
    "Study Type",
    "Study Date",
    "Study Time",
    "Study Protocols",
    "Central systolic BP [mmHg]",
    "Central diastolic BP [mmHg]",
    "Stroke Volume [ml]",
    "Heart Rate [1/min]",
    "PWV [m/s]",
    "Aix [%]",
    "Aix@75 [%]",
    "Reflection Magnitude [%]",
    "Ampl Forward Prop Wave [mmHg]",
    "Ampl Backward Prop Wave [mmHg]",
    "Inflection Point BP [mmHg]",
    "Peripheral Resistance [s*mmHg/ml]",
};

const char* const waveTitles[] = {
    "Time [ms]",
    "Central Mean Wave [mmHg]",
    "Central Forward Wave [mmHg]",
    "Central Backward Wave [mmHg]",
};

struct ResultColumn
{
    const char* key; // null: no source in the reply
    int decimals;
};

// The null key holds the place of "Aix@75 [%]"; without it the reflection magnitude and all
// results after it would move one column to the left.
const ResultColumn resultColumns[] = {
    {"cSBP", 1}, {"cDBP", 1}, {"sv", 1},     {"hr", 0},     {"pwv", 3}, {"aix", 3},
    {nullptr, 3}, {"refMag", 3}, {"pf_amp", 2}, {"pb_amp", 2}, {"iBP", 2}, {"rp", 2},
};

constexpr int padSeparators = 21;
constexpr int maxCycleSamples = 6000;

QString number(double value, int decimals)
{
    // The default locale may write a decimal comma, which cannot be taken for the ";" between
    // fields. Group separators are switched off, so 1234.5 stays one plain number.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // 0.0 also for -0.0, which would be written with its sign.
    return locale.toString(std::isfinite(value) && value != 0.0 ? value : 0.0, 'f', decimals);
}

// A missing key, or one that is not a number, counts as 0.
double numberAt(const QJsonObject& object, const char* key)
{
    return key ? object.value(QLatin1String(key)).toDouble(0.0) : 0.0;
}

} // namespace

SolverResultsCsv::SolverResultsCsv(QJsonDocument result, QString documentData, QString serialNumber, QString revision)
    : m_result(std::move(result))
    , m_documentData(std::move(documentData))
    , m_serialNumber(std::move(serialNumber))
    , m_revision(std::move(revision))
{
}

QString SolverResultsCsv::padLine(char sep)
{
    return QString(padSeparators, QLatin1Char(sep)) + u'\n';
}

QString SolverResultsCsv::header(char sep) const
{
    QString row;
    for (const char* title : titles)
        row += QLatin1String(title) + QLatin1Char(sep);
    return row + u'\n';
}

QString SolverResultsCsv::headerData(const QString& padLine, char sep) const
{
    QString row = m_documentData;
    // Without a result object the row stays open, and the wave titles follow on the same line.
    if (!m_result.isObject())
        return row;
    const QJsonObject result = m_result.object();
    for (const ResultColumn& column : resultColumns)
        row += number(numberAt(result, column.key), column.decimals) + QLatin1Char(sep);
    return row + u'\n' + padLine + padLine + padLine;
}

QString SolverResultsCsv::document(const QString& padLine, char sep) const
{
    QString row;
    for (const char* title : waveTitles)
        row += QLatin1String(title) + QLatin1Char(sep);
    return row + padLine;
}

int SolverResultsCsv::waveRowLimit(double heartRate, int samples)
{
    if (!(heartRate > 0.0))
        return std::min(samples, maxCycleSamples);
    // Compared as doubles: a tiny heart rate gives a cycle far beyond any int.
    const double cycle = std::ceil(6000.0 / heartRate);
    return cycle < double(samples) ? int(cycle) : samples;
}

QString SolverResultsCsv::documentData(const QString& padLine, char sep) const
{
    if (!m_result.isObject())
        return {};
    const QJsonObject result = m_result.object();
    const QLatin1String meanKey("cCurve");
    const QLatin1String forwardKey("cForwardWave");
    // Both curves are needed, as the backward wave is worked out from them; if either is missing
    // there are no wave rows.
    if (!result.contains(meanKey) || !result.contains(forwardKey))
        return {};
    const QJsonArray mean = result.value(meanKey).toArray();
    const QJsonArray forward = result.value(forwardKey).toArray();
    // The shorter curve sets the limit, so neither array is read past its end.
    const int rows = waveRowLimit(numberAt(result, "hr"), int(std::min(mean.size(), forward.size())));

    QString text;
    for (int i = 0; i < rows; ++i) {
        const double m = mean.at(i).toDouble(0.0);
        const double f = forward.at(i).toDouble(0.0);
        // Sample i lies at 10 * i ms. The backward wave is mean minus forward: 95.5 and 80.25 give
        // 15.25. The pad line ends the row, so its separators stand on the same line.
        text += number(10.0 * i, 0) + QLatin1Char(sep) + number(m, 2) + QLatin1Char(sep) + number(f, 2) +
                QLatin1Char(sep) + number(m - f, 2) + QLatin1Char(sep) + padLine;
    }
    return text;
}

QString SolverResultsCsv::exportTime(const QDateTime& exportedAt)
{
    // The locale is fixed to English so that month names do not follow the user's language, unlike
    // the numbers.
    return QLocale(QLocale::English).toString(exportedAt, QStringLiteral("d MMMM yyyy h:mm:ss")) + u' ' +
           exportedAt.timeZoneAbbreviation();
}

QString SolverResultsCsv::footer(const QString& padLine, const QDateTime& exportedAt) const
{
    return padLine + padLine + QCoreApplication::translate("VOZIdidezClient", "VOZIdidez version ") +
           m_serialNumber + QCoreApplication::translate("VOZIdidezClient", " Revision ") + m_revision + padLine +
           QCoreApplication::translate("VOZIdidezClient", "Exported on ") + exportTime(exportedAt) + padLine;
}

QString SolverResultsCsv::text(const QDateTime& exportedAt) const
{
    const QString pad = padLine(separator);
    return header(separator) + headerData(pad, separator) + document(pad, separator) + documentData(pad, separator) +
           footer(pad, exportedAt);
}
