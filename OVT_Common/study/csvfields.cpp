/*
 * Turns lists of values into CSV lines: line() sends each value through field(), which quotes it
 * only where needed, then joins the results.
 */
#include "study/csvfields.h"

#include <QLocale>

namespace csvfields {

char separator()
{
    // Half written in a German locale is "0,5": its second character is the comma, so the answer
    // is ';'.
    const QString half = QLocale().toString(0.5, 'g', 6);
    return half.size() > 1 && half.at(1) == u',' ? ';' : ',';
}

QString field(const QString& value, char separator)
{
    const bool needsQuotes = value.contains(QLatin1Char(separator)) || value.contains(u'"')
                             || value.contains(u'\n') || value.contains(u'\r');
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // The value a"b becomes "a""b" once the outer quotes are added.
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString line(const QStringList& values, char separator)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QString& value : values)
        fields << field(value, separator);
    return fields.join(QLatin1Char(separator)) + u'\n';
}

} // namespace csvfields
