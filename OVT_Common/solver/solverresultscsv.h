#pragma once

#include "ovt_common_global.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QString>

// The results CSV of a central-pressure calculation, read by other programs: every field is followed by
// the separator (";" whatever the locale), numbers are fixed point in the program's default locale
// without group separators, and the rows are padded with a line of 21 separators. In order:
//   title row     the 16 general document columns, then the 12 result columns
//   value row     the document's general values as the popup gave them, then the 12 results and three
//                 pad lines; only the general values (with no line end) when there is no result object
//   wave title    "Time [ms]", mean, forward and backward wave, then a pad line
//   wave rows     one a 10 ms sample, at most one heart cycle, each then a pad line
//   footer        two pad lines, the service's serial number and revision, the export time with the
//                 machine's own time-zone abbreviation, each then a pad line
// "Aix [%]" and "Reflection Magnitude [%]" carry the fractions as the service gives them (0.254, not
// 25.4), and "Aix@75 [%]" has no source in the reply and is always 0: readers of these files rely on
// the columns as they stand.
class OVT_COMMON_EXPORT SolverResultsCsv
{
public:
    static constexpr char separator = ';';

    // `result` is the last reply; `documentData` the 16 general values, each followed by ";".
    SolverResultsCsv(QJsonDocument result, QString documentData, QString serialNumber, QString revision);

    // 21 separators and the line end.
    static QString padLine(char sep = separator);

    QString header(char sep) const;
    QString headerData(const QString& padLine, char sep) const;
    QString document(const QString& padLine, char sep) const;
    QString documentData(const QString& padLine, char sep) const;
    QString footer(const QString& padLine, const QDateTime& exportedAt) const;

    // The whole file, exported at `exportedAt`.
    QString text(const QDateTime& exportedAt) const;

    // "d MMMM yyyy h:mm:ss" with English month names, then the abbreviation of the time's own zone.
    static QString exportTime(const QDateTime& exportedAt);

    // The most wave rows one result gives: one heart cycle at 100 samples a second, 60 s when the heart
    // rate is not positive.
    static int waveRowLimit(double heartRate, int samples);

private:
    QJsonDocument m_result;
    QString m_documentData;
    QString m_serialNumber;
    QString m_revision;
};
