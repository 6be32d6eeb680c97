#pragma once

#include "ovt_common_global.h"

#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QFile;
class QSqlQuery;

// The versioned data folder: the application-local data location with the major version digit.
OVT_COMMON_EXPORT QString getDataLocationDirectory();
// The storage folder of one study (named by its row id), created when missing.
OVT_COMMON_EXPORT QDir getStudyDir(int studyId);
// Renames an existing study folder out of the way; false when there is none.
OVT_COMMON_EXPORT bool moveAsideStudyDir(int studyId);

namespace storage {

// The build version: its first digit names the data folder; settings files record it.
constexpr const char* buildVersion = "5.0.1.125";
constexpr int schemaVersion = 501;
constexpr const char* databaseFileName = "ovt5.db";
constexpr const char* archiveConnectionName = "ovtdb";
constexpr const char* testConnectionName = "test_ovtdb";

// Data folders.
OVT_COMMON_EXPORT bool initDirectories();
OVT_COMMON_EXPORT QString databasePath();
OVT_COMMON_EXPORT QDir storageDir();
OVT_COMMON_EXPORT QDir backupDir();
OVT_COMMON_EXPORT QDir faultyDir();
OVT_COMMON_EXPORT QDir dicomDir();
OVT_COMMON_EXPORT QString getCustomizationsDirPath();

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
OVT_COMMON_EXPORT QSqlDatabase* db();
OVT_COMMON_EXPORT bool transaction();
OVT_COMMON_EXPORT bool commit();
OVT_COMMON_EXPORT bool rollback();
OVT_COMMON_EXPORT void queryFailed(const QString& where, QSqlQuery& query);

// The integrity check of an archive file on a connection of its own (the start-up checks the archive on
// its own connection and uses this for the backups).
OVT_COMMON_EXPORT bool isDBConsistent(const QFile& file);
// Creates the indexes the archive lists need where they are missing (at every start-up).
OVT_COMMON_EXPORT bool ensureIndexes(QSqlDatabase& database);
OVT_COMMON_EXPORT bool updateDB(QSqlDatabase& database, const QString& resource);
OVT_COMMON_EXPORT bool runScript(QSqlDatabase& database, const QString& resource, const QString& where,
                                 const char* fatalText);

// Asked when the archive comes from a newer program; false means quit. The default shows the
// warning box; tests replace it.
using VersionWarningHandler = std::function<bool(int archiveVersion, int programVersion)>;
OVT_COMMON_EXPORT void setVersionWarningHandler(VersionWarningHandler handler);
OVT_COMMON_EXPORT bool showVersionWarningBox(int archiveVersion, int programVersion);

// Exit backup and its thinning. Closing ends every worker thread's connection too, so no worker may run
// an archive statement then.
OVT_COMMON_EXPORT void backupDatabase();
OVT_COMMON_EXPORT void thinBackups(const QDir& folder, const QDateTime& now);

// Developer utilities.
OVT_COMMON_EXPORT void resetDB();
OVT_COMMON_EXPORT void fillDBWithSamples();

// Log file.
OVT_COMMON_EXPORT bool initLog();
OVT_COMMON_EXPORT QString getLogFileName();
OVT_COMMON_EXPORT void myMessageOutput(QtMsgType type, const QMessageLogContext& context,
                                       const QString& message);
OVT_COMMON_EXPORT void closeLog();
OVT_COMMON_EXPORT void thinLogs(const QDir& folder, int keep);

// The playback layer's messages as debug lines with a prefix per level ("MDK_INFO->" and so on);
// stopMDKLog ends them. Defined with the player (player/playbacklogbridge.cpp).
OVT_COMMON_EXPORT bool initMDKLog();
OVT_COMMON_EXPORT void stopMDKLog();

} // namespace storage
