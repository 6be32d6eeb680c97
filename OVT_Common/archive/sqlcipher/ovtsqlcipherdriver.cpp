/*
 * Connects Qt's SQL classes to SQLCipher through SQLite's C interface. The driver owns one sqlite3
 * connection, m_db, from open to close; results come from createResult, and close finalizes the
 * ones listed in m_results before it lets the connection go. Transactions run through execSimple,
 * while the table and column lists are read with queries on the driver's own results. Failures are
 * turned into QSqlError by makeError, which reads the connection's latest error and so must run
 * before another call on it.
 */
#include "ovtsqlcipherdriver.h"

#include "ovtsqlcipherresult.h"

#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <mutex>

// Must stand before the include: the header declares SQLCipher's key functions under this macro.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

QSqlError makeError(sqlite3* db, const QString& what, QSqlError::ErrorType type)
{
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
    return QSqlError(what, text, type, QString::number(code));
}

int busyTimeoutFrom(const QString& options)
{
    const QStringList parts = options.split(u';', Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.startsWith(QLatin1String("OVT_BUSY_TIMEOUT="))) {
            bool ok = false;
            // 17 is the length of "OVT_BUSY_TIMEOUT=", so "OVT_BUSY_TIMEOUT=250" gives 250. A
            // negative or unreadable number is passed over, and the default holds if no later part
            // gives a valid one.
            const int ms = part.mid(17).toInt(&ok);
            if (ok && ms >= 0)
                return ms;
        }
    }
    return OVTSqlCipherDriver::defaultBusyTimeoutMs;
}

} // namespace

void OVTSqlCipherDriver::registerDriver()
{
    static std::once_flag once;
    // Qt takes ownership of the creator, and further calls from any thread do nothing.
    std::call_once(once, [] {
        QSqlDatabase::registerSqlDriver(QLatin1String(driverName),
                                        new QSqlDriverCreator<OVTSqlCipherDriver>());
    });
}

OVTSqlCipherDriver::OVTSqlCipherDriver(QObject* parent) : QSqlDriver(parent) {}

OVTSqlCipherDriver::~OVTSqlCipherDriver()
{
    close();
}

bool OVTSqlCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case BLOB:
    case Unicode:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    // NamedPlaceholders falls here, so Qt rewrites names such as :id to question marks before a
    // statement is prepared.
    default:
        return false;
    }
}

bool OVTSqlCipherDriver::open(const QString& db, const QString&, const QString&, const QString&, int,
                              const QString& connOpts)
{
    if (isOpen())
        close();
    const QByteArray path = db.toUtf8();
    // A missing file is created instead of refused. NOMUTEX leaves out SQLite's own lock on the
    // connection, so two threads must not use it at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails: it carries the error
        // text, so it is read first, and it still has to be closed.
        setLastError(makeError(m_db, tr("Error opening database"), QSqlError::ConnectionError));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        setOpenError(true);
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutFrom(connOpts));
    setOpen(true);
    setOpenError(false);
    return true;
}

void OVTSqlCipherDriver::close()
{
    if (!m_db)
        return;
    // The statements go before their connection, so that they do not keep the file open after the
    // close below.
    for (OVTSqlCipherResult* result : std::as_const(m_results))
        result->finalize();
    m_results.clear();
    // A statement prepared past this driver would make a plain close fail and keep the file open;
    // close_v2 closes as soon as that statement is finalized.
    if (sqlite3_close_v2(m_db) != SQLITE_OK)
        setLastError(makeError(m_db, tr("Error closing database"), QSqlError::ConnectionError));
    m_db = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* OVTSqlCipherDriver::createResult() const
{
    return new OVTSqlCipherResult(this);
}

bool OVTSqlCipherDriver::execSimple(const char* sql, const QString& what)
{
    if (!m_db) {
        setLastError(QSqlError(what, tr("Database not open"), QSqlError::TransactionError));
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is taken from the connection; `message` is a copy allocated by sqlite3_exec
        // that the caller has to free.
        setLastError(makeError(m_db, what, QSqlError::TransactionError));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool OVTSqlCipherDriver::beginTransaction()
{
    // IMMEDIATE takes the write lock at once. A database in use is then waited for, and if need be
    // reported, here and not at a write in the middle of the transaction.
    return execSimple("BEGIN IMMEDIATE", tr("Unable to begin transaction"));
}

bool OVTSqlCipherDriver::commitTransaction()
{
    return execSimple("COMMIT", tr("Unable to commit transaction"));
}

bool OVTSqlCipherDriver::rollbackTransaction()
{
    return execSimple("ROLLBACK", tr("Unable to rollback transaction"));
}

QStringList OVTSqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!isOpen())
        return names;
    QString sql;
    if (type == QSql::Tables)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
    else if (type == QSql::Views)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='view'");
    else if (type == QSql::SystemTables)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'sqlite_%'");
    else if (type == QSql::AllTables)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')");
    if (sql.isEmpty())
        return names;
    // The query takes ownership of the result, and built this way it needs no QSqlDatabase for
    // this driver.
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (query.exec(sql)) {
        while (query.next())
            names << query.value(0).toString();
    }
    return names;
}

void OVTSqlCipherDriver::forEachColumn(const QString& tableName,
                                       const std::function<void(const QSqlQuery&)>& visit) const
{
    if (!isOpen())
        return;
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    // An unknown table gives no rows and no error, so record and primaryIndex come back empty for
    // it. In each row, column 1 is the name, 3 the NOT NULL flag and 5 the place in the primary
    // key.
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(escapeIdentifier(tableName, TableName))))
        return;
    while (query.next())
        visit(query);
}

QSqlRecord OVTSqlCipherDriver::record(const QString& tableName) const
{
    QSqlRecord rec;
    forEachColumn(tableName, [&](const QSqlQuery& column) {
        QSqlField field(column.value(1).toString(), QMetaType(), tableName);
        field.setRequired(column.value(3).toInt() != 0);
        rec.append(field);
    });
    return rec;
}

QSqlIndex OVTSqlCipherDriver::primaryIndex(const QString& tableName) const
{
    QSqlIndex index(tableName);
    forEachColumn(tableName, [&](const QSqlQuery& column) {
        // The place in the key counts from 1; 0 marks a column outside it.
        if (column.value(5).toInt() > 0)
            index.append(QSqlField(column.value(1).toString(), QMetaType(), tableName));
    });
    return index;
}

QString OVTSqlCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    QString escaped = identifier;
    // A quote inside the name is doubled, so a"b becomes "a""b". The name is quoted as a whole:
    // main.t stays one name with a dot, not a table of the schema main.
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

QVariant OVTSqlCipherDriver::handle() const
{
    // Stored as void*, so it must be read back as void* and then cast. It is null while closed,
    // and a pointer taken earlier is no longer valid after close.
    return QVariant::fromValue(static_cast<void*>(m_db));
}
