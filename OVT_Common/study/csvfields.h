#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QStringList>

// Fields of the CSV files the archive writes for spreadsheets.
namespace csvfields {

// ';' where the default locale writes the decimal point as ',' (so that numbers stay one field),
// ',' otherwise.
OVT_COMMON_EXPORT char separator();

// `value` as one field: unchanged unless it holds the separator, a double quote or a line break; then
// in double quotes with its quotes doubled, so that a name or a note never shifts the columns after it.
OVT_COMMON_EXPORT QString field(const QString& value, char separator);

// The fields joined by the separator, each made safe as above, and the line end.
OVT_COMMON_EXPORT QString line(const QStringList& values, char separator);

} // namespace csvfields
