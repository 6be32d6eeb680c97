#pragma once

#include <QSqlDatabase>
#include <QString>

// Internal helpers shared by the storage sources.
namespace storage::detail {

// Local time stamp used in the names of backup, faulty and log files.
QString fileTimeStamp();

// Adds connection `name` on `path`, opens it and sets the archive key. On failure the connection
// stays added (the caller removes it) and `error` holds the driver's text.
enum class OpenResult { Ok, OpenFailed, KeyFailed };
OpenResult openKeyed(QSqlDatabase& database, const QString& name, const QString& path, QString* error);

// Turns on write-ahead logging, so that one thread's open read never blocks another's write.
bool enableWal(QSqlDatabase& database, QString* error);

// Marks the archive connection of the calling thread as the process's archive.
void setArchiveOpen(const QString& path);
void setArchiveClosed();
QSqlDatabase& mainConnection();

} // namespace storage::detail
