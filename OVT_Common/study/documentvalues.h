#pragma once

#include "ovt_common_global.h"

#include <QString>

// How the analysis documents write one value in each of their outputs. A double is missing when it
// is the null value, and also when it is not finite (a not-a-number or an infinity would reach other
// programs as text they cannot read); an integer (a pressure, a count) is missing when it is 0. No
// output uses a group separator; fixed point always shows exactly the decimals asked for.
namespace documentvalues {

// The placeholder of a missing value, shaped like the number it replaces: "-.-", "-.--", "-.---" for
// one, two, three decimals, "---" for a whole number.
OVT_COMMON_EXPORT QString placeholder(int decimals);

// A double that can be written: neither the null value nor a not-a-number or an infinity.
OVT_COMMON_EXPORT bool isWritable(double value);

// Exchange output file: locale "en_US" whatever the user's locale; an empty field when missing.
OVT_COMMON_EXPORT QString exchangeFixed(double value, int decimals);
// The general form with at most six significant digits.
OVT_COMMON_EXPORT QString exchangeGeneral(double value);
OVT_COMMON_EXPORT QString exchangeInteger(int value);

// CSV and TSV exports: the program's default locale; the placeholder when missing ("---" for an integer).
OVT_COMMON_EXPORT QString exportFixed(double value, int decimals);
OVT_COMMON_EXPORT QString exportFixed(double value, int decimals, const QString& missing);
OVT_COMMON_EXPORT QString exportInteger(int value);
// A count or a level, 0 included.
OVT_COMMON_EXPORT QString exportCount(qint64 value);
// The general form with at most six significant digits and a lower-case exponent ("1e+06"), as the
// files of earlier releases hold it; `missing` when missing.
OVT_COMMON_EXPORT QString exportGeneral(double value, const QString& missing = QString());

// Report values, previews and summary texts: "." as decimal mark whatever the locale; the placeholder
// when missing ("---" for an integer).
OVT_COMMON_EXPORT QString fixed(double value, int decimals);
OVT_COMMON_EXPORT QString fixed(double value, int decimals, const QString& missing);
OVT_COMMON_EXPORT QString integer(int value);

// One line of a preview snippet: "<b>" label ": </b>" value unit "<br>"; a missing value gives its
// placeholder followed by " <br>" and no unit.
OVT_COMMON_EXPORT QString previewLine(const QString& label, double value, int decimals,
                                      const QString& unit = QString());

} // namespace documentvalues
