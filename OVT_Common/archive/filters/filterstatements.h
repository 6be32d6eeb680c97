#pragma once

#include "archive/statementrunner.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QSqlQuery;

// The reads that the list filters carry, on the archive's statement runner.
namespace filterstatements {

using archive::Bindings;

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
