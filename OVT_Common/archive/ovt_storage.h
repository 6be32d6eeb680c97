#pragma once

#include "ovt_common_global.h"
#include "services/datafolders.h"
#include "services/ovt_log.h"

#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QFile;
class QSqlQuery;

namespace storage {

constexpr int schemaVersion = 501;
constexpr const char* databaseFileName = "ovt5.db";
constexpr const char* archiveConnectionName = "ovtdb";
constexpr const char* testConnectionName = "test_ovtdb";

// The archive file in the data folder.
OVT_COMMON_EXPORT QString databasePath();

// The archive key. Taken from the environment variable ORVANTA_ARCHIVE_KEY when set, else the
// installed default; never logged.
OVT_COMMON_EXPORT QString archiveKey();
OVT_COMMON_EXPORT void setArchiveKey(const QString& key);

// Archive start-up and the process-wide connection. db() gives the calling thread's keyed connection
// of the archive (the GUI thread's is "ovtdb"); transactions are per connection, so a transaction and
// the statements its thread runs until commit or rollback form one unit. A worker connection that
// fails to open is not kept: the thread's next call tries again.
// initDatabase gives false, with a log line that says why and every file left as it was, when the data
// folder cannot be written, the archive key opens neither the archive nor any backup, or a new
// archive cannot be created.
OVT_COMMON_EXPORT bool initDatabase();
// Starts deriving the archive key and, for an archive closed in order, its integrity check on a thread
// of their own: a start that calls it early finds both done when initDatabase opens the archive, which
// takes the check's verdict only for the file as it was checked.
OVT_COMMON_EXPORT void prepareArchive();
OVT_COMMON_EXPORT QSqlDatabase* db();
OVT_COMMON_EXPORT bool transaction();
OVT_COMMON_EXPORT bool commit();
OVT_COMMON_EXPORT bool rollback();
OVT_COMMON_EXPORT void queryFailed(const QString& where, QSqlQuery& query);

// The integrity check of an archive file on a connection of its own (the start-up checks the archive on
// its own connection and uses this for the backups).
OVT_COMMON_EXPORT bool isDBConsistent(const QFile& file);
// Creates the indexes the archive lists need where they are missing (at every start-up), in one
// transaction; `created` (when given) tells how many were missing.
OVT_COMMON_EXPORT bool ensureIndexes(QSqlDatabase& database, int* created = nullptr);
// The statements that make them, each "CREATE INDEX IF NOT EXISTS ...".
OVT_COMMON_EXPORT QStringList indexStatements();
// Drops the indexes earlier builds made that no list uses (at the exit, before the backup).
OVT_COMMON_EXPORT bool dropRetiredIndexes(QSqlDatabase& database);
OVT_COMMON_EXPORT bool updateDB(QSqlDatabase& database, const QString& resource);
OVT_COMMON_EXPORT bool runScript(QSqlDatabase& database, const QString& resource, const QString& where,
                                 const char* fatalText);
// The statements of a schema script as runScript runs them: the parts between its ";" that hold more
// than white space, each as it stands.
OVT_COMMON_EXPORT QStringList scriptStatements(const QString& script);

// Asked when the archive comes from a newer program; false means quit. The program installs its
// warning box; without a handler (null resets to none) the start logs the versions and goes on.
using VersionWarningHandler = std::function<bool(int archiveVersion, int programVersion)>;
OVT_COMMON_EXPORT void setVersionWarningHandler(VersionWarningHandler handler);

// Exit backup at `now` (its file name; one backup per second) and its thinning. Closing ends every
// worker thread's connection too, so no worker may run an archive statement then.
OVT_COMMON_EXPORT void backupDatabase(const QDateTime& now = QDateTime::currentDateTime());
OVT_COMMON_EXPORT void thinBackups(const QDir& folder, const QDateTime& now);

// Developer utilities.
OVT_COMMON_EXPORT void resetDB();
OVT_COMMON_EXPORT void fillDBWithSamples();

} // namespace storage
