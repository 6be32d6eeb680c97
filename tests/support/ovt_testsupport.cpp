/*
 * Gives tests a private environment and direct access to the archive. isolateUserFolders() comes
 * first, as the environment variables it sets decide where later code puts its files. The scope
 * classes change something that holds for the whole process (message handler, time zone, file size
 * limit, permission check) in their constructor and put the saved value back in their destructor,
 * so nested ones must end in reverse order. The archive helpers either open a connection of their
 * own to a file by path or use the one storage::db() gives.
 */
#include "ovt_testsupport.h"

#include "archive/ovt_storage.h"
#include "archive/ovtmodel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QTemporaryDir*& rootDir()
{
    static QTemporaryDir* dir = nullptr;
    return dir;
}

// Guards the two list pointers and the lists behind them, since messages can come from any thread.
QMutex s_catchMutex;
QStringList* s_caught = nullptr;
QList<QtMsgType>* s_caughtTypes = nullptr;
QtMessageHandler s_previous = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&s_catchMutex);
        if (s_caught) {
            s_caught->append(message);
            s_caughtTypes->append(type);
        }
    }
    // Called after the lock is released, so the earlier handler does not run under the mutex.
    if (s_previous)
        s_previous(type, context, message);
}

} // namespace

namespace ovt::test {

QString isolateUserFolders()
{
    // Only the first call creates the folders and sets the variables; later ones return the same
    // path.
    if (!rootDir()) {
        // The folder is created before TMPDIR is changed below, so it lies in the system's
        // temporary folder and not inside itself.
        rootDir() = new QTemporaryDir(QDir::tempPath() + QLatin1String("/ovt-test-XXXXXX"));
        // Removed when the test program ends, so that runs leave nothing behind in the system's folder.
        std::atexit([] {
            delete rootDir();
            rootDir() = nullptr;
        });
        const QString root = rootDir()->path();
        for (const char* sub : {"data", "config", "cache", "tmp", "home", "runtime"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        // The runtime folder must be accessible to its owner alone, as the XDG base directory
        // rules demand.
        QFile::setPermissions(root + QLatin1String("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (root + QLatin1String("/runtime")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + QLatin1String("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QLatin1String("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (root + QLatin1String("/cache")).toLocal8Bit());
        qputenv("HOME", (root + QLatin1String("/home")).toLocal8Bit());
        qputenv("TMPDIR", (root + QLatin1String("/tmp")).toLocal8Bit());
        // A platform chosen by the caller is kept. The variable has to be set before the
        // QApplication is constructed, which reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return rootDir()->path();
}

QString userFoldersRoot()
{
    return rootDir() ? rootDir()->path() : QString();
}

void removeDataFolder()
{
    // Deletes whatever folder the function names at this moment, so the isolation has to be in
    // place before.
    QDir(getDataLocationDirectory()).removeRecursively();
}

struct MessageCatcher::Private
{
    QStringList messages;
    QList<QtMsgType> types;
};

// There is one set of global pointers, so only one catcher may live at a time. Installing the
// handler under the lock makes a message from another thread wait until s_previous is set.
MessageCatcher::MessageCatcher() : d(new Private)
{
    QMutexLocker lock(&s_catchMutex);
    s_caught = &d->messages;
    s_caughtTypes = &d->types;
    s_previous = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher()
{
    {
        QMutexLocker lock(&s_catchMutex);
        // Detached before the handler is restored and the lists are deleted: a message arriving in
        // between is passed on but no longer stored.
        s_caught = nullptr;
        s_caughtTypes = nullptr;
    }
    qInstallMessageHandler(s_previous);
    delete d;
}

QStringList MessageCatcher::messages() const
{
    QMutexLocker lock(&s_catchMutex);
    return d->messages;
}

bool MessageCatcher::contains(const QString& text) const
{
    // Searches a copy taken under the lock. The mutex is not recursive, so it must not be held
    // when messages() is called.
    const QStringList all = messages();
    for (const QString& message : all) {
        if (message.contains(text))
            return true;
    }
    return false;
}

bool MessageCatcher::caught(QtMsgType type, const QString& message) const
{
    QMutexLocker lock(&s_catchMutex);
    // Both lists grow together in catchMessage(), so one index gives a message and its type.
    for (qsizetype i = 0; i < d->messages.size(); ++i) {
        if (d->types.at(i) == type && d->messages.at(i) == message)
            return true;
    }
    return false;
}

// Runs `call` while a named pipe stands at `path`, so that code opening it for reading gets an
// empty stream instead of waiting for a writer. Something already at the path makes mkfifo() fail;
// the result is then false and `call` has not run.
bool runWithPipeAt(const QString& path, const std::function<void()>& call)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || ::mkfifo(name.constData(), 0600) != 0)
        return false;
    std::atomic<bool> done{false};
    // Opening the write end succeeds only while a reader has the pipe open; closing it at once ends
    // that reader's stream.
    std::thread releaser([&done, &name] {
        while (!done.load()) {
            // Without O_NONBLOCK this open would wait for a reader, and the thread could not see
            // `done` if none ever came.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    call();
    done.store(true);
    // The thread uses `done` and `name` by reference, so it must end before they go out of scope.
    releaser.join();
    return QFile::remove(path);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether TZ was set is kept apart from its value, because an unset zone and an empty one mean
// different things to the C library.
TimeZone::TimeZone(const QByteArray& posixZone)
    : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_saved(qgetenv("TZ"))
{
    qputenv("TZ", posixZone);
    // Makes the C library take up the changed variable.
    tzset();
}

TimeZone::~TimeZone()
{
    if (m_hadZone)
        qputenv("TZ", m_saved);
    else
        qunsetenv("TZ");
    tzset();
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // By default this signal ends the process; ignored, a write beyond the limit fails with an
    // error that the code under test can handle.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_savedLimit = limit.rlim_cur;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_savedLimit);
    // The limit is lifted before the signal's handler comes back, so no write meets the limit with
    // the default action in force.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_savedHandler);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool inOrder(const QByteArray& output, const QList<QByteArray>& texts, QByteArray* missing)
{
    qsizetype from = 0;
    for (const QByteArray& text : texts) {
        const qsizetype at = output.indexOf(text, from);
        if (at < 0) {
            *missing = text;
            return false;
        }
        // The search goes on behind the match, so texts may not overlap: "ab" then "b" is not
        // found in "ab", but is in "abb". `missing` is written only on failure and must not be
        // null then.
        from = at + text.size();
    }
    return true;
}

// Judges by the environment alone, without contacting the service. An empty string means no reason
// to skip was found.
QString secretServiceMissing()
{
    if (qEnvironmentVariableIsSet("OVT_NO_KEYRING"))
        return QStringLiteral("No secret service: ") + qEnvironmentVariable("OVT_NO_KEYRING");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("No secret service: no D-Bus session (run through tools/keyring-session.sh)");
    return QString();
}

} // namespace ovt::test

#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// Runs `work` on a keyed connection of its own to `path`.
template <typename Work>
auto withConnection(const QString& path, Work work)
{
    OVTSqlCipherDriver::registerDriver();
    const QString name = QStringLiteral("ovt-test-fixture");
    // The inner function ends the life of the QSqlDatabase copies before removeDatabase(), which
    // needs the connection to be unused. The name is fixed, so `work` must not call
    // withConnection() itself, and its result must not depend on the open connection.
    auto run = [&] {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name);
        database.setDatabaseName(path);
        database.open();
        QString key = storage::archiveKey();
        key.replace(u'\'', QLatin1String("''"));
        QSqlQuery(database).exec(QStringLiteral("PRAGMA key = '%1'").arg(key));
        auto result = work(database);
        database.close();
        return result;
    };
    auto result = run();
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

namespace ovt::test {

bool openFreshArchive()
{
    removeDataFolder();
    QDir().mkpath(getDataLocationDirectory());
    // The database is set up only when the directories could be made.
    return storage::initDirectories() && storage::initDatabase();
}

void closeArchive()
{
    storage::backupDatabase();
}

bool writeArchive(const QString& path, int userVersion, bool withDicomServer)
{
    QFile::remove(path);
    return withConnection(path, [&](QSqlDatabase& database) {
        if (!storage::runScript(database, QStringLiteral(":/sql/create.sql"), QStringLiteral("fixture"), "fixture"))
            return false;
        QSqlQuery query(database);
        if (!withDicomServer && !query.exec(QStringLiteral("DROP TABLE dicom_server")))
            return false;
        // Set after the script, so this version is the one that stays in the file.
        return query.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    });
}

int readUserVersion(const QString& path)
{
    return withConnection(path, [](QSqlDatabase& database) {
        QSqlQuery query(database);
        // -1 stands for a failed query, as 0 is the version of a database that never had one set.
        return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() ? query.value(0).toInt() : -1;
    });
}

QStringList readTables(const QString& path)
{
    return withConnection(path, [](QSqlDatabase& database) {
        QStringList tables = database.tables();
        tables.sort();
        return tables;
    });
}

} // namespace ovt::test

namespace ovt::test {

PermissionScope::PermissionScope(bool read, bool write) : m_previous(OVTModel::permissionCheck())
{
    OVTModel::setPermissionCheck([read, write](OVTModel::Access access) {
        // Any access other than Read is answered with the `write` setting.
        return access == OVTModel::Access::Read ? read : write;
    });
}

PermissionScope::~PermissionScope()
{
    OVTModel::setPermissionCheck(m_previous);
}

NoPermissionCheck::NoPermissionCheck() : m_previous(OVTModel::permissionCheck())
{
    // Installs no check at all, unlike PermissionScope, which installs one with fixed answers.
    OVTModel::setPermissionCheck(nullptr);
}

namespace {

// Per thread: the mark affects a commit made on the thread that called failNextCommit().
thread_local bool s_failCommit = false;

int refuseMarkedCommit(void*)
{
    const bool refuse = s_failCommit;
    // Cleared on use, so one commit is refused and the next goes through, although the hook stays
    // installed. A non-zero return makes SQLite turn the commit into a rollback.
    s_failCommit = false;
    return refuse ? 1 : 0;
}

} // namespace

bool failNextCommit()
{
    auto* handle = static_cast<sqlite3*>(storage::db()->driver()->handle().value<void*>());
    if (!handle)
        return false;
    s_failCommit = true;
    // A connection has a single commit hook, so this replaces any set before.
    sqlite3_commit_hook(handle, refuseMarkedCommit, nullptr);
    return true;
}

NoPermissionCheck::~NoPermissionCheck()
{
    OVTModel::setPermissionCheck(m_previous);
}

bool execSql(const QString& sql)
{
    QSqlQuery query(*storage::db());
    if (query.exec(sql))
        return true;
    qWarning() << "fixture statement failed:" << sql << query.lastError().text();
    return false;
}

int rowCount(const QString& table)
{
    QSqlQuery query(*storage::db());
    // Table names cannot be bound as values, so the name goes into the text and must come from the
    // test itself. -1 marks a failure, apart from the 0 of an empty table.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QVariant columnValue(const QString& table, int id, const char* column)
{
    QSqlQuery query(*storage::db());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id = :id").arg(QLatin1String(column), table));
    query.bindValue(QStringLiteral(":id"), id);
    // A failed statement and a missing row both give an invalid QVariant.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

} // namespace ovt::test
