#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QSqlQuery;

// The one way archive code runs a statement: prepare, bind every value unchanged by its placeholder
// name, execute, and on failure log through storage::queryFailed (bound secrets masked) under the
// caller's where-text. Nothing throws; a failure is false or -1. The overloads without a query use a
// query of their own on the calling thread's archive connection (storage::db()).
namespace archive {

using Bindings = QList<QPair<QString, QVariant>>;

// Prepares `sql` on `query`; false (logged under `where`) when it does not prepare.
OVT_COMMON_EXPORT bool prepareStatement(QSqlQuery& query, const QString& where, const QString& sql);
// Binds `bindings` to the prepared `query` and executes it; false (logged under `where`) when it fails.
OVT_COMMON_EXPORT bool execStatement(QSqlQuery& query, const QString& where, const Bindings& bindings = {});
// prepareStatement, then execStatement: the rows are read from `query` afterwards.
OVT_COMMON_EXPORT bool runStatement(QSqlQuery& query, const QString& where, const QString& sql,
                                    const Bindings& bindings = {});
// For statements whose rows nobody reads.
OVT_COMMON_EXPORT bool runStatement(const QString& where, const QString& sql, const Bindings& bindings = {});

// The first column of the first row as a whole number (a row id, a count); -1 when the statement fails
// (logged), gives no row or no whole number.
OVT_COMMON_EXPORT int firstInteger(const QString& where, const QString& sql, const Bindings& bindings = {});

} // namespace archive
