/*
 * Compares the tables present in an opened archive with those the creation script names, and sorts
 * a shortfall by whether the file holds any row. checkSchema reads the version and the table
 * names, shortens the needed list for an older file, and looks for rows only when a table is
 * missing. It changes nothing in the database. Each early return leaves the default Complete state
 * and an empty missing list.
 */
#include "archive/archiveschema.h"

#include "archive/ovt_storage.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// Whether any of `tables` holds a row. A table that cannot be read counts as holding rows, so that
// nothing is taken for empty that was not seen to be.
bool holdsRows(QSqlDatabase& database, const QStringList& tables)
{
    // Each name is a copy because its quotes are doubled for the quoted identifier: a"b is queried
    // as "a""b".
    for (QString table : tables) {
        table.replace(u'"', QLatin1String("\"\""));
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table)) || query.next())
            return true;
    }
    return false;
}

} // namespace

namespace storage::detail {

QStringList tablesOfScript(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "error opening resource file: " << file.error();
        return {};
    }
    QString script = QString::fromUtf8(file.readAll());
    // Comments go first, or a CREATE TABLE inside one would count as a table.
    script.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    static const QRegularExpression table(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?[\"`\\[]?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = table.globalMatch(script); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

SchemaCheck checkSchema(QSqlDatabase& database)
{
    SchemaCheck check;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return check;
    const int version = query.value(0).toInt();
    query.finish();
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")))
        return check;
    QStringList present;
    while (query.next())
        present << query.value(0).toString();
    query.finish();

    QStringList needed = tablesOfScript(QLatin1String(creationScript));
    if (needed.isEmpty())
        return check;
    // An older file rightly lacks what the upgrade adds: if the creation script makes A, B and C
    // and the upgrade script C, a lower version needs only A and B.
    if (version < schemaVersion) {
        for (const QString& added : tablesOfScript(QLatin1String(upgradeScript)))
            needed.removeAll(added);
    }
    for (const QString& name : std::as_const(needed)) {
        // SQLite table names ignore case, so the comparison does too.
        if (!present.contains(name, Qt::CaseInsensitive))
            check.missing << name;
    }
    if (check.missing.isEmpty())
        return check;
    // A newer program's layout is not this program's to judge once it holds rows.
    if (holdsRows(database, present))
        check.state = version > schemaVersion ? SchemaState::Complete : SchemaState::Incomplete;
    else
        check.state = SchemaState::NotCreated;
    return check;
}

} // namespace storage::detail
