#pragma once

#include "archive/ovtmodel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace ovt::test {

// Points the per-user data, config, cache and temporary locations at a folder of this process's
// own; call before the application object exists. Returns that folder.
QString isolateUserFolders();

// The folder isolateUserFolders() made.
QString userFoldersRoot();

// Removes the versioned data folder and everything in it.
void removeDataFolder();

// Collects the messages logged while it lives, then restores the previous handler.
class MessageCatcher
{
public:
    MessageCatcher();
    ~MessageCatcher();
    QStringList messages() const;
    bool contains(const QString& text) const;
    // Whether exactly this message was logged at this level.
    bool caught(QtMsgType type, const QString& message) const;

private:
    struct Private;
    Private* d;
};

QByteArray readFile(const QString& path);
// Puts a named pipe at `path` while `call` runs, then removes it. A reader that waits on the pipe is
// let go with an empty stream, so that a call that opens it returns instead of hanging.
bool runWithPipeAt(const QString& path, const std::function<void()>& call);
// The process's time zone (a POSIX TZ text, e.g. "UTC0") while it lives, restored afterwards.
class TimeZone
{
public:
    explicit TimeZone(const QByteArray& posixZone);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool m_hadZone;
    QByteArray m_saved;
};

// While it lives, no file of this process may grow past `bytes`: writes beyond fail as on a full disk
// (the size-limit signal is ignored, so the write itself reports the failure).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    quint64 m_savedLimit = 0;
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

// Writes `bytes` as the whole file at `path`, making missing folders; false when any of it fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// True when every text occurs in `output`, each after the one before; otherwise false with the first
// text not found in `missing`.
bool inOrder(const QByteArray& output, const QList<QByteArray>& texts, QByteArray* missing);

// Why the desktop's secret service cannot be used here: the reason tools/keyring-session.sh gave in
// OVT_NO_KEYRING, or no D-Bus session. Empty when it can.
QString secretServiceMissing();

} // namespace ovt::test

namespace ovt::test {

// An archive for a test: the data folder is emptied and a new archive created and opened.
bool openFreshArchive();
// Closes the archive as the program's exit does (with its backup).
void closeArchive();

// Writes an encrypted archive file at `path` from the creation script, then sets its schema version;
// `withDicomServer` false drops the table an older schema lacks. No archive connection stays open.
bool writeArchive(const QString& path, int userVersion, bool withDicomServer = true);
// Schema version and table names of an archive file, read through a connection of its own.
int readUserVersion(const QString& path);
QStringList readTables(const QString& path);

} // namespace ovt::test

namespace ovt::test {

// Lets archive objects read and write only as given while it lives; afterwards the check before it
// (the login service's, or none: nothing allowed) applies again.
class PermissionScope
{
public:
    PermissionScope(bool read, bool write);
    ~PermissionScope();
    PermissionScope(const PermissionScope&) = delete;
    PermissionScope& operator=(const PermissionScope&) = delete;

private:
    OVTModel::PermissionCheck m_previous;
};

// While it lives no permission check is installed, as before the login service starts or after it
// has ended: nobody is logged in.
class NoPermissionCheck
{
public:
    NoPermissionCheck();
    ~NoPermissionCheck();
    NoPermissionCheck(const NoPermissionCheck&) = delete;
    NoPermissionCheck& operator=(const NoPermissionCheck&) = delete;

private:
    OVTModel::PermissionCheck m_previous;
};

// A fixture statement on the archive; false, with the driver's error as a warning, when it fails.
bool execSql(const QString& sql);
// Makes the next commit on the calling thread's archive connection fail as a commit the database
// refuses does (the transaction is rolled back), whatever the connection's settings.
bool failNextCommit();
// Rows of an archive table; -1 when the count fails.
int rowCount(const QString& table);
// One column of the row `id` of an archive table; invalid when there is no such row.
QVariant columnValue(const QString& table, int id, const char* column);

} // namespace ovt::test
