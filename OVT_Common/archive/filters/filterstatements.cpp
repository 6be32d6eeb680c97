/*
 * Runs read statements on the archive's connection and turns their rows into variants, and builds
 * the text of a LIKE search.
 */
#include "archive/filters/filterstatements.h"

#include "archive/ovt_storage.h"

#include <QSqlQuery>
#include <QVariantList>

namespace filterstatements {

QVariant list(const QString& where, const QString& sql, const Bindings& bindings,
              const std::function<QVariant(const QSqlQuery&)>& item)
{
    QVariantList items;
    QSqlQuery query(*storage::db());
    // The rows are walked once with next(), so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (archive::runStatement(query, where, sql, bindings)) {
        while (query.next())
            items.append(item(query));
    }
    return items;
}

QVariantMap singleRecord(const QString& where, const QString& sql, const Bindings& bindings,
                         const QStringList& keys)
{
    const QVariantMap missing{{QStringLiteral("id"), -1}};
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, where, sql, bindings) || !query.next())
        return missing;
    QVariantMap row;
    // Keys are matched to columns by position, so they must follow the order of the SELECT: with
    // keys id, id_ovt, column 0 becomes a number and column 1 a text.
    for (int i = 0; i < keys.size(); ++i)
        row.insert(keys.at(i), i == 0 ? QVariant(query.value(i).toInt()) : QVariant(query.value(i).toString()));
    return row;
}

QString searchExpression(const QStringList& columns, const QString& placeholder)
{
    QStringList parts;
    // The same placeholder is repeated for each column, so one bound value serves them.
    for (const QString& column : columns)
        parts.append(column + QLatin1String(" LIKE ") + placeholder);
    return u'(' + parts.join(QLatin1String(" OR ")) + u')';
}

} // namespace filterstatements
