#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What an archive file holds of the schema its version names. The tables a version needs are those of
// the creation script, less those the upgrade script adds when the version is below this program's.
namespace storage::detail {

constexpr const char* creationScript = ":/sql/create.sql";
constexpr const char* upgradeScript = ":/sql/update500.sql";

enum class SchemaState {
    Complete,   // every table its version needs; also a newer program's archive that holds rows
    NotCreated, // tables missing and no row in any table: a creation that did not finish
    Incomplete, // tables missing, rows present: damaged
};

struct SchemaCheck
{
    SchemaState state = SchemaState::Complete;
    QStringList missing; // the tables its version needs that the file lacks
};

// Reads the version and the tables of the file on `database` (keyed, readable). A file whose version
// or tables cannot be read counts as complete: the version step reports it.
SchemaCheck checkSchema(QSqlDatabase& database);

// The tables a schema script creates, in its order; empty when the resource cannot be read.
QStringList tablesOfScript(const QString& resource);

} // namespace storage::detail
