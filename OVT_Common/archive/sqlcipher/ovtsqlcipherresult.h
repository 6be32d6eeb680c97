#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class OVTSqlCipherDriver;

// One statement of an OVTSqlCipherDriver connection. Rows are stepped on demand and kept in their
// compact form, so that a query can also move backwards.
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
    void keepCurrentRow();
    qsizetype keptRows() const;
    // The row at at(); a null view when it is not kept.
    QByteArrayView currentRow() const;
    void setError(const QString& text, int type);

    // A list model may keep its last statement after the archive connection is gone.
    QPointer<const OVTSqlCipherDriver> m_driver;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_prepared = false;
    QSqlRecord m_record;
    QList<QMetaType> m_nullTypes; // per column, the type a NULL value carries
    QList<bool> m_emptyIsNull;    // per column, whether empty text reads as NULL (date columns)
    QByteArray m_rowData;         // the kept rows one after the other, see ovtsqlcipherrow
    QList<qsizetype> m_rowStarts; // where each kept row starts in m_rowData
    int m_firstRow = 0;           // row index of the first kept row; forward-only queries keep one row
    bool m_done = true;     // the statement has no more rows to step
    int m_rowsAffected = -1;
    qint64 m_lastInsertId = 0;
};
