// The archive connections: the GUI thread's "ovtdb" and one keyed connection of the archive file per
// worker thread.
//
// Worker connections belong to the registry below, not to their threads. Closing the archive ends them
// all, in order, on the closing thread; a thread that ends only marks its connection as left behind,
// and the next opening or closing removes it. Pool threads end during the process's exit, possibly
// after the SQL module's own state is gone, so nothing that runs at a thread's end may touch
// QSqlDatabase.

#include "archive/ovt_storage.h"
#include "archive/archivekeying.h"
#include "archive/ovt_storage_p.h"
#include "archive/ovt_secretvalue.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct WorkerConnection
{
    QString name;
    QSqlDatabase database;
    bool threadEnded = false;
};

struct ArchiveState
{
    std::mutex mutex; // a plain mutex: thread ends take it, also after Qt's own statics are gone
    QString path;
    bool open = false;
    quint64 generation = 0;
    QThread* owner = nullptr;
    int counter = 0;
    quint64 lastThreadToken = 0;
    std::unordered_map<quint64, WorkerConnection*> workers; // by thread token
};

// Never destroyed: threads may end after the process's static destructors have run.
ArchiveState& state()
{
    static auto* s = new ArchiveState;
    return *s;
}

QSqlDatabase& mainDb()
{
    static auto* database = new QSqlDatabase;
    return *database;
}

// What db() gives where no archive is open: every statement on it fails. Never destroyed, as above.
QSqlDatabase& closedDb()
{
    static auto* database = new QSqlDatabase;
    return *database;
}

// The calling worker thread's place in the registry. Its destructor runs at the thread's end and only
// marks the connection; the connection itself is ended by whoever opens or closes next.
struct ThreadSlot
{
    quint64 token = 0;
    WorkerConnection* connection = nullptr; // valid while `generation` is the archive's
    quint64 generation = 0;

    ~ThreadSlot()
    {
        if (token == 0)
            return;
        ArchiveState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.workers.find(token);
        if (it != s.workers.end())
            it->second->threadEnded = true;
    }
};

void endConnection(WorkerConnection* connection)
{
    connection->database.close();
    connection->database = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection->name);
    delete connection;
}

void endConnections(const std::vector<WorkerConnection*>& connections)
{
    for (WorkerConnection* connection : connections)
        endConnection(connection);
}

// Takes the registry's connections out, all of them or those of ended threads; the caller ends them
// after letting go of the lock.
std::vector<WorkerConnection*> takeWorkers(ArchiveState& s, bool all)
{
    std::vector<WorkerConnection*> taken;
    for (auto it = s.workers.begin(); it != s.workers.end();) {
        if (all || it->second->threadEnded) {
            taken.push_back(it->second);
            it = s.workers.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// Ends every worker connection of the archive that is closing or reopening. No worker may run an
// archive statement meanwhile (OVTCommon::uninit waits for the pool first).
void endWorkers(std::unique_lock<std::mutex>& lock)
{
    const std::vector<WorkerConnection*> taken = takeWorkers(state(), true);
    lock.unlock();
    endConnections(taken);
}

} // namespace

namespace storage::detail {

QSqlDatabase& mainConnection()
{
    return mainDb();
}

OpenResult openKeyed(QSqlDatabase& database, const QString& name, const QString& path, QString* error)
{
    OVTSqlCipherDriver::registerDriver();
    database = QSqlDatabase::addDatabase(QLatin1String(OVTSqlCipherDriver::driverName), name);
    database.setDatabaseName(path);
    if (!database.open()) {
        if (error)
            *error = database.lastError().text();
        return OpenResult::OpenFailed;
    }
    // The key is derived once per archive file and process (archivekeying.h), not per connection.
    QSqlQuery query(database);
    if (!query.exec(keyStatement(archiveKey(), path))) {
        if (error)
            *error = query.lastError().text();
        return OpenResult::KeyFailed;
    }
    qDebug().noquote() << "Archive connection" << name << "keyed";
    return OpenResult::Ok;
}

ReadResult firstRead(QSqlDatabase& database, QString* error)
{
    // The schema version lives in the first page's header: this reads the first page and no other.
    QSqlQuery query(database);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return ReadResult::Readable;
    const QSqlError failure = query.lastError();
    if (error)
        *error = failure.text();
    // Extended codes: the primary code is the low byte.
    switch (failure.nativeErrorCode().toInt() & 0xff) {
    case 26: // SQLITE_NOTADB: the key does not authenticate the first page
        return ReadResult::NotReadableWithKey;
    case 11: // SQLITE_CORRUPT: the page authenticated, so the key is right and the content damaged
        return ReadResult::Damaged;
    default:
        return ReadResult::Inaccessible;
    }
}

bool configureConnection(QSqlDatabase& database, QString* error)
{
    // Every page read is decrypted: a larger cache keeps the lists' lookups from decrypting again.
    // Foreign keys are not enforced on any connection: the archive classes remove dependent rows
    // themselves, and rows of older runs may name rows that are gone.
    static const char* const settings[] = {"PRAGMA cache_size = -32768", "PRAGMA temp_store = MEMORY",
                                           "PRAGMA foreign_keys = OFF"};
    QSqlQuery query(database);
    for (const char* setting : settings) {
        if (!query.exec(QLatin1String(setting))) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    // Write-ahead logging, so that one thread's open read never blocks another's write.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

bool cacheWholeArchive(QSqlDatabase& database)
{
    // A page read from the file is decrypted and authenticated again: the archive connection keeps
    // every page it has read, up to an archive of 256 MB (a cache page costs about half again its size).
    constexpr qint64 smallest = 32768;
    constexpr qint64 largest = 393216;
    const qint64 kib = QFileInfo(database.databaseName()).size() / 1024;
    const qint64 cache = qBound(smallest, kib * 3 / 2, largest);
    QSqlQuery query(database);
    return query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(cache));
}

void setArchiveOpen(const QString& path)
{
    ArchiveState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.path = path;
    s.open = true;
    s.owner = QThread::currentThread();
    ++s.generation;
    endWorkers(lock);
}

void setArchiveClosed()
{
    ArchiveState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.open = false;
    ++s.generation;
    endWorkers(lock);
}

} // namespace storage::detail

namespace storage {

QSqlDatabase* db()
{
    ArchiveState& s = state();
    thread_local ThreadSlot slot;
    QString path;
    quint64 generation = 0;
    int number = 0;
    std::vector<WorkerConnection*> leftBehind;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (QThread::currentThread() == s.owner)
            return &mainDb();
        if (!s.open)
            return &closedDb();
        if (slot.connection && slot.generation == s.generation)
            return &slot.connection->database;
        path = s.path;
        generation = s.generation;
        if (slot.token == 0)
            slot.token = ++s.lastThreadToken;
        number = ++s.counter;
        leftBehind = takeWorkers(s, false);
    }
    endConnections(leftBehind);

    auto* connection = new WorkerConnection;
    connection->name = QStringLiteral("%1-%2").arg(QLatin1String(archiveConnectionName)).arg(number);
    QString error;
    const detail::OpenResult result = detail::openKeyed(connection->database, connection->name, path, &error);
    if (result != detail::OpenResult::Ok || !detail::configureConnection(connection->database, &error)) {
        // Not kept: the thread's next call tries again.
        qWarning() << "Unable to open the archive on a worker thread:" << error;
        endConnection(connection);
        return &closedDb();
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.open && s.generation == generation) {
            s.workers[slot.token] = connection;
            slot.connection = connection;
            slot.generation = generation;
            return &connection->database;
        }
    }
    // The archive closed while this connection opened.
    endConnection(connection);
    return &closedDb();
}

bool transaction()
{
    return db()->transaction();
}

bool commit()
{
    return db()->commit();
}

bool rollback()
{
    return db()->rollback();
}

void queryFailed(const QString& where, QSqlQuery& query)
{
    qDebug() << "Error executing query: " << query.lastQuery();
    qDebug() << "Error details: " << where << " - " << query.lastError();
    const QVariantList values = query.boundValues();
    for (const QVariant& value : values) {
        if (isSecret(value))
            qDebug() << "Bound value: " << "********";
        else
            qDebug() << "Bound value: " << value.toString();
    }
}

} // namespace storage
