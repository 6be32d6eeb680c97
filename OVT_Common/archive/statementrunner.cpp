/*
 * Chains preparing, binding and executing for archive code, so that a failure at either stage is
 * reported once, under the caller's where-text.
 */
#include "archive/statementrunner.h"

#include "archive/ovt_storage.h"

#include <QSqlQuery>

namespace archive {

bool prepareStatement(QSqlQuery& query, const QString& where, const QString& sql)
{
    if (query.prepare(sql))
        return true;
    storage::queryFailed(where, query);
    return false;
}

bool execStatement(QSqlQuery& query, const QString& where, const Bindings& bindings)
{
    // Values are set by name on each call, so one prepared query can be executed repeatedly with
    // new ones.
    for (const auto& binding : bindings)
        query.bindValue(binding.first, binding.second);
    if (query.exec())
        return true;
    storage::queryFailed(where, query);
    return false;
}

bool runStatement(QSqlQuery& query, const QString& where, const QString& sql, const Bindings& bindings)
{
    return prepareStatement(query, where, sql) && execStatement(query, where, bindings);
}

bool runStatement(const QString& where, const QString& sql, const Bindings& bindings)
{
    QSqlQuery query(*storage::db());
    return runStatement(query, where, sql, bindings);
}

int firstInteger(const QString& where, const QString& sql, const Bindings& bindings)
{
    QSqlQuery query(*storage::db());
    if (!runStatement(query, where, sql, bindings) || !query.next())
        return -1;
    bool ok = false;
    // A count of 0 is returned as 0; text that is no number, such as abc, clears ok and gives -1.
    const int value = query.value(0).toInt(&ok);
    return ok ? value : -1;
}

} // namespace archive
