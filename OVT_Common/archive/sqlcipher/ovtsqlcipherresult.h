#pragma once

#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class OVTSqlCipherDriver;

// One statement of an OVTSqlCipherDriver connection. Rows are stepped on demand and kept, so that
// a query can also move backwards.
class OVTSqlCipherResult : public QSqlResult
{
public:
    explicit OVTSqlCipherResult(const OVTSqlCipherDriver* driver);
    ~OVTSqlCipherResult() override;

    // Called by the driver when the connection closes under a live query.
    void finalize();

    QVariant handle() const override;

protected:
    bool prepare(const QString& query) override;
    bool exec() override;
    bool reset(const QString& query) override;
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    void detachFromResultSet() override;

private:
    sqlite3* connection() const;
    bool bindAll();
    bool stepRow();
    void clearRows();
    QVariant columnValue(int column) const;
    QVariantList currentRow() const;
    void setError(const QString& text, int type);

    // A list model may keep its last statement after the archive connection is gone.
    QPointer<const OVTSqlCipherDriver> m_driver;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_prepared = false;
    QSqlRecord m_record;
    QList<QVariantList> m_rows;
    int m_firstRow = 0;     // row index of m_rows.first(); forward-only queries keep one row
    bool m_done = true;     // the statement has no more rows to step
    int m_rowsAffected = -1;
    qint64 m_lastInsertId = 0;
};
