#pragma once

#include <QSqlDatabase>
#include <QString>

// Internal helpers shared by the storage sources.
namespace storage::detail {

// Adds connection `name` on `path`, opens it and sets the archive key. On failure the connection
// stays added (the caller removes it) and `error` holds the driver's text. The key statement never
// fails for a wrong key; that shows at the first read.
enum class OpenResult { Ok, OpenFailed, KeyFailed };
OpenResult openKeyed(QSqlDatabase& database, const QString& name, const QString& path, QString* error);

// The first read of a keyed connection. SQLCipher authenticates every page, so a first page that reads
// proves the key; NotReadableWithKey is a wrong key or a damaged first page, Inaccessible anything
// else (no access, an I/O error, a lock).
enum class ReadResult { Readable, NotReadableWithKey, Damaged, Inaccessible };
ReadResult firstRead(QSqlDatabase& database, QString* error);

// The settings every archive connection runs with (cache, foreign keys off, write-ahead logging).
bool configureConnection(QSqlDatabase& database, QString* error);

// A page cache on `database` that holds its whole archive file (within bounds); false when the setting
// fails. The archive connection and the integrity checks run with it.
bool cacheWholeArchive(QSqlDatabase& database);

// Marks the archive connection of the calling thread as the process's archive. Both end every worker
// connection of the archive before (no worker may be running an archive statement then).
void setArchiveOpen(const QString& path);
void setArchiveClosed();
QSqlDatabase& mainConnection();

} // namespace storage::detail
