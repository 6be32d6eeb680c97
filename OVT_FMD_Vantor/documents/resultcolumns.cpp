/*
 * Collects titles and formatted values in two parallel lists and joins each into one CSV line.
 * Every add function must append to both lists, or values would end up under the wrong titles.
 */
#include "documents/resultcolumns.h"

#include "archive/ovt_nullvalue.h"
#include "study/csvfields.h"
#include "study/documentvalues.h"

namespace ovt::fmd {

void ResultColumns::addFixed(const QString& title, double value, int decimals, const QString& missing)
{
    m_titles << title;
    m_values << documentvalues::exportFixed(value, decimals, missing);
}

void ResultColumns::addPressure(const QString& title, int mmHg)
{
    m_titles << title;
    m_values << documentvalues::exportInteger(mmHg);
}

QString ResultColumns::header(char separator) const
{
    return csvfields::line(m_titles, separator);
}

QString ResultColumns::results(char separator) const
{
    return csvfields::line(m_values, separator);
}

double percentOf(double ratio)
{
    // Tested before multiplying, because a scaled null value might no longer be recognised as
    // missing.
    return documentvalues::isWritable(ratio) ? ratio * 100 : ovt::nullValue;
}

double totalOf(std::initializer_list<double> durations)
{
    // An empty list gives 0, not the null value.
    double total = 0;
    for (const double duration : durations) {
        if (!documentvalues::isWritable(duration))
            return ovt::nullValue;
        total += duration;
    }
    return total;
}

} // namespace ovt::fmd
