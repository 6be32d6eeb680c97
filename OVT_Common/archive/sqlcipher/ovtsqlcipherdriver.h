#pragma once

#include "ovt_common_global.h"

#include <QList>

#include <functional>
#include <QSqlDriver>

class QSqlQuery;
struct sqlite3;
class OVTSqlCipherResult;

// Qt SQL driver over the SQLCipher C API, registered as "QSQLCIPHER".
// Connection option "OVT_BUSY_TIMEOUT=<ms>" sets how long a statement waits for another
// connection's lock (default 10 s). Transactions begin IMMEDIATE so that two connections
// never deadlock on a read-to-write upgrade.
class OVT_COMMON_EXPORT OVTSqlCipherDriver : public QSqlDriver
{
    Q_OBJECT
public:
    static constexpr const char* driverName = "QSQLCIPHER";
    static constexpr int defaultBusyTimeoutMs = 10000;

    // Makes the driver known to QSqlDatabase; safe to call more than once, from any thread.
    static void registerDriver();

    explicit OVTSqlCipherDriver(QObject* parent = nullptr);
    ~OVTSqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host,
              int port, const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    sqlite3* connection() const { return m_db; }

private:
    friend class OVTSqlCipherResult;
    bool execSimple(const char* sql, const QString& what);
    // Runs `visit` on each row of the table's column list (name at 1, not-null at 3, key position at 5).
    void forEachColumn(const QString& tableName, const std::function<void(const QSqlQuery&)>& visit) const;

    sqlite3* m_db = nullptr;
    mutable QList<OVTSqlCipherResult*> m_results;
};
