#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QSql>
#include <QVariant>

struct sqlite3_stmt;

// One result row kept as the bytes SQLite hands out (text as UTF-8), turned into a QVariant only when a
// column is read. A list model steps every row of its result to count it but shows only a few; building
// QVariants for all of them cost more than the statement itself.
namespace ovtsqlcipherrow {

// Appends the current row of `stmt`, all columns, to `row` (rows of a result share one buffer). Empty
// text of a column marked in `emptyIsNull` is kept as NULL.
void capture(sqlite3_stmt* stmt, QByteArray& row, const QList<bool>& emptyIsNull);

// Column `column` of a captured row; NULL is an invalid-but-typed value of `nullType`. An out-of-range
// column gives an invalid QVariant.
QVariant value(QByteArrayView row, int column, QMetaType nullType, QSql::NumericalPrecisionPolicy precision);

bool isNull(QByteArrayView row, int column);

} // namespace ovtsqlcipherrow
