#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QSqlQuery;

// The one-statement archive operations that the list filters carry: prepare, bind every argument
// unchanged, execute, and on failure log through storage::queryFailed with the operation's where-text.
namespace filterstatements {

using Bindings = QList<QPair<QString, QVariant>>;

// Runs `sql` on the calling thread's archive connection; false (logged) when it fails.
bool run(QSqlQuery& query, const QString& where, const QString& sql, const Bindings& bindings);
bool run(const QString& where, const QString& sql, const Bindings& bindings);

// The first column of the first row as a whole number; -1 when the statement fails, gives no row or
// no whole number.
int count(const QString& where, const QString& sql, const Bindings& bindings);

// Every row turned into one item, in the order the database gives them; empty on failure.
QVariant list(const QString& where, const QString& sql, const Bindings& bindings,
              const std::function<QVariant(const QSqlQuery&)>& item);

// The first row as a map of `keys` (the first key holds the row id as a whole number, the rest texts);
// only "id" = -1 when there is no row or the statement fails.
QVariantMap singleRecord(const QString& where, const QString& sql, const Bindings& bindings,
                         const QStringList& keys);

// "(a LIKE :p OR b LIKE :p)" over `columns`, the search expression of a list's free-text condition.
QString searchExpression(const QStringList& columns, const QString& placeholder);

} // namespace filterstatements
