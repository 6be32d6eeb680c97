// The archive connections: one keyed connection of the archive file per thread.

#include "archive/ovt_storage.h"
#include "archive/ovt_storage_p.h"
#include "archive/ovt_secretvalue.h"
#include "archive/sqlcipher/ovtsqlcipherdriver.h"

#include <QDebug>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

namespace {

struct ArchiveState
{
    QMutex mutex;
    QString path;
    bool open = false;
    quint64 generation = 0;
    QThread* owner = nullptr;
    std::atomic<int> counter{0};
};

ArchiveState& state()
{
    static ArchiveState s;
    return s;
}

QSqlDatabase& mainDb()
{
    static QSqlDatabase* database = new QSqlDatabase; // lives to the end of the process
    return *database;
}

// A worker thread's own connection; removed when the thread ends or the archive is reopened.
struct ThreadConnection
{
    QString name;
    QSqlDatabase database;
    quint64 generation = 0;

    void drop()
    {
        if (name.isEmpty())
            return;
        database.close();
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        name.clear();
    }
    ~ThreadConnection() { drop(); }
};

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
    QString key = archiveKey();
    key.replace(u'\'', QLatin1String("''"));
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA key = '%1';").arg(key))) {
        if (error)
            *error = query.lastError().text();
        return OpenResult::KeyFailed;
    }
    return OpenResult::Ok;
}

bool enableWal(QSqlDatabase& database, QString* error)
{
    QSqlQuery query(database);
    // Every page read is decrypted: a larger cache keeps the lists' lookups from decrypting again.
    query.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    query.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

void setArchiveOpen(const QString& path)
{
    ArchiveState& s = state();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.open = true;
    s.owner = QThread::currentThread();
    ++s.generation;
}

void setArchiveClosed()
{
    ArchiveState& s = state();
    QMutexLocker lock(&s.mutex);
    s.open = false;
    ++s.generation;
}

} // namespace storage::detail

namespace storage {

QSqlDatabase* db()
{
    ArchiveState& s = state();
    QString path;
    quint64 generation = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (QThread::currentThread() == s.owner)
            return &mainDb();
        if (!s.open) {
            thread_local QSqlDatabase closed; // every statement on it fails
            return &closed;
        }
        path = s.path;
        generation = s.generation;
    }
    thread_local ThreadConnection connection;
    if (connection.name.isEmpty() || connection.generation != generation) {
        connection.drop();
        connection.name = QStringLiteral("%1-%2").arg(QLatin1String(archiveConnectionName)).arg(++s.counter);
        connection.generation = generation;
        QString error;
        const detail::OpenResult result = detail::openKeyed(connection.database, connection.name, path, &error);
        if (result != detail::OpenResult::Ok || !detail::enableWal(connection.database, &error))
            qWarning() << "Unable to open the archive on a worker thread:" << error;
    }
    return &connection.database;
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
