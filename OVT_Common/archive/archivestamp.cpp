/*
 * Works on the SQLite handle beneath the Qt connection to tell whether data read earlier may still
 * be current. changeStamp joins the connection's serial, its data_version and its change count
 * into one text to compare with a later one. serialOf supplies the serial by registering an SQL
 * function on the connection at the first request and calling it from then on.
 */
#include "archive/archivestamp.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

#include <atomic>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

constexpr const char* serialFunction = "ovt_connection_serial";

void answerSerial(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_int64(context, *static_cast<const sqlite3_int64*>(sqlite3_user_data(context)));
}

// SQLite calls this when it drops the function, at the latest when the connection closes, so the
// number is freed exactly once.
void dropSerial(void* serial)
{
    delete static_cast<sqlite3_int64*>(serial);
}

// A number given to the connection the first time it is asked for, kept by the connection itself as
// the value of a function of its own: it ends with the connection.
sqlite3_int64 serialOf(sqlite3* handle)
{
    // Atomic, so connections asked on different threads still get different numbers. The first is
    // 1, which leaves 0 free to mean failure.
    static std::atomic<sqlite3_int64> lastSerial{0};
    const QByteArray sql = QByteArray("SELECT ") + serialFunction + "()";
    // On a new connection the first pass cannot prepare the SELECT, as the function is unknown, so
    // it registers the function and the second pass reads the number back. Later calls succeed in
    // the first pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_int64 serial = 0;
            if (sqlite3_step(statement) == SQLITE_ROW)
                serial = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            return serial;
        }
        sqlite3_finalize(statement);
        if (attempt > 0)
            break;
        auto* serial = new sqlite3_int64(++lastSerial);
        // On failure SQLite hands the value to dropSerial itself.
        if (sqlite3_create_function_v2(handle, serialFunction, 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, serial,
                                       answerSerial, nullptr, nullptr, dropSerial) != SQLITE_OK)
            break;
    }
    return 0;
}

} // namespace

namespace archive {

QString changeStamp(QSqlDatabase& database)
{
    void* handle = database.isOpen() ? database.driver()->handle().value<void*>() : nullptr;
    if (!handle)
        return QString();
    auto* connection = static_cast<sqlite3*>(handle);
    if (!sqlite3_get_autocommit(connection))
        return QString();
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return QString();
    const QString dataVersion = query.value(0).toString();
    const sqlite3_int64 serial = serialOf(connection);
    if (serial == 0)
        return QString();
    // data_version moves only for commits of other connections, so the rows this one changed are
    // counted separately. Serial 3, data_version 2 and 15 changed rows give "3:2:15"; one more
    // inserted row gives "3:2:16".
    return QString::number(serial) + u':' + dataVersion + u':' + QString::number(sqlite3_total_changes(connection));
}

qint64 connectionSerial(QSqlDatabase& database)
{
    void* handle = database.isOpen() ? database.driver()->handle().value<void*>() : nullptr;
    return handle ? serialOf(static_cast<sqlite3*>(handle)) : 0;
}

} // namespace archive
