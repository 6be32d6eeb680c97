/*
 * Formats single numbers as text for the exchange file, the exports and the reports. The three
 * families differ in their locale: the exchange functions build an en_US one, the export functions
 * take the default one, and the rest use QString::number(), which ignores locales. The functions
 * for doubles ask isWritable() before they format, while those for integers compare with 0, except
 * exportCount().
 */
#include "study/documentvalues.h"

#include "archive/ovt_nullvalue.h"

#include <QLocale>

#include <cmath>

namespace {

QLocale withoutGroups(QLocale locale)
{
    // Adds to the locale's other number options instead of replacing them: in en_US 1234.5 gives
    // "1234.5", not "1,234.5".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

const QString missingInteger = QStringLiteral("---");

} // namespace

namespace documentvalues {

QString placeholder(int decimals)
{
    // Zero or fewer decimals mean a whole number; 2 gives "-." and two more dashes, "-.--".
    if (decimals <= 0)
        return missingInteger;
    return QStringLiteral("-.") + QString(decimals, u'-');
}

bool isWritable(double value)
{
    return ovt::isValid(value) && std::isfinite(value);
}

QString exchangeFixed(double value, int decimals)
{
    if (!isWritable(value))
        return QString();
    return withoutGroups(QLocale(QLocale::English, QLocale::UnitedStates)).toString(value, 'f', decimals);
}

QString exchangeGeneral(double value)
{
    if (!isWritable(value))
        return QString();
    // The exponent stays as the locale writes it; only exportGeneral() changes its case.
    return withoutGroups(QLocale(QLocale::English, QLocale::UnitedStates)).toString(value, 'g', 6);
}

QString exchangeInteger(int value)
{
    // Only 0 counts as missing, so a negative number is written.
    return value == 0 ? QString() : QString::number(value);
}

QString exportFixed(double value, int decimals)
{
    return exportFixed(value, decimals, placeholder(decimals));
}

QString exportFixed(double value, int decimals, const QString& missing)
{
    if (!isWritable(value))
        return missing;
    return withoutGroups(QLocale()).toString(value, 'f', decimals);
}

QString exportInteger(int value)
{
    return value == 0 ? missingInteger : withoutGroups(QLocale()).toString(value);
}

QString exportCount(qint64 value)
{
    return withoutGroups(QLocale()).toString(value);
}

QString exportGeneral(double value, const QString& missing)
{
    if (!isWritable(value))
        return missing;
    const QLocale locale = withoutGroups(QLocale());
    // With six significant digits 1234567 becomes "1.23457E+06", and the replacement below then
    // gives "1.23457e+06".
    QString text = locale.toString(value, 'g', 6);
    // Qt's locales write the exponent as "E".
    if (locale.exponential() == QLatin1String("E"))
        text.replace(u'E', u'e');
    return text;
}

QString fixed(double value, int decimals)
{
    return fixed(value, decimals, placeholder(decimals));
}

QString fixed(double value, int decimals, const QString& missing)
{
    return isWritable(value) ? QString::number(value, 'f', decimals) : missing;
}

QString integer(int value)
{
    return value == 0 ? missingInteger : QString::number(value);
}

QString previewLine(const QString& label, double value, int decimals, const QString& unit)
{
    const QString head = QStringLiteral("<b>") + label + QStringLiteral(": </b>");
    // The unit is left out here: a missing value with one decimal ends in "-.- <br>".
    if (!isWritable(value))
        return head + placeholder(decimals) + QStringLiteral(" <br>");
    return head + QString::number(value, 'f', decimals) + unit + QStringLiteral("<br>");
}

} // namespace documentvalues
