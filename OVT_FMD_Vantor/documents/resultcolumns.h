#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace ovt::fmd {

// The document's part of a results export, column by column: the title row and the results row come
// from the same list, so that they cannot fall out of step. Numbers use the program's default locale
// without group separators; each field follows the CSV quoting rule of the archive's exports.
class ResultColumns
{
public:
    // A missing value (the null value, or a number the file cannot hold) is written `missing`.
    void addFixed(const QString& title, double value, int decimals, const QString& missing);
    // A blood pressure: "---" when 0 (not entered).
    void addPressure(const QString& title, int mmHg);

    // The titles joined by the separator, ending with a line end.
    QString header(char separator) const;
    // The values in the same order, ending with a line end.
    QString results(char separator) const;
    int count() const { return int(m_titles.size()); }

private:
    QStringList m_titles;
    QStringList m_values;
};

// A stored ratio as percent; the null value when the ratio is missing (its test is on the ratio).
double percentOf(double ratio);
// The sum of phase durations; the null value when one of them is missing, not a sum of sentinels.
double totalOf(std::initializer_list<double> durations);

} // namespace ovt::fmd
