/*
 * Runs one SQLite statement for a Qt query and serves its rows. prepare compiles the text and
 * notes the column types, exec binds the values and takes the first step, and the fetch methods
 * step further rows on demand. Each stepped row is packed into m_rowData, with its start in
 * m_rowStarts, and data and isNull read that copy instead of the live statement. The end of the
 * rows and a failed step both make a fetch return false; only the last error tells them apart.
 */
#include "ovtsqlcipherresult.h"

#include "archive/ovt_secretvalue.h"
#include "ovtsqlcipherdriver.h"
#include "ovtsqlcipherrow.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QTime>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

// The tests run in order and the first match wins, so VARCHAR gives QString and BIGINT gives
// qlonglong. An expression such as count(*) has no declared type and falls through to QString. The
// result describes the column and types its NULLs; other values follow the type SQLite stored.
QMetaType fieldType(const char* declared)
{
    const QByteArray decl = QByteArray(declared ? declared : "").toUpper();
    if (decl.contains("INT"))
        return QMetaType::fromType<qlonglong>();
    if (decl.contains("CHAR") || decl.contains("TEXT") || decl.contains("CLOB"))
        return QMetaType::fromType<QString>();
    if (decl.contains("BLOB"))
        return QMetaType::fromType<QByteArray>();
    if (decl.contains("REAL") || decl.contains("FLOA") || decl.contains("DOUB"))
        return QMetaType::fromType<double>();
    if (decl.contains("BOOL"))
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

int bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // The length is in bytes, so three UTF-16 units give 6. SQLITE_TRANSIENT makes SQLite copy the
    // text at once, which is needed because callers pass temporaries that die when this returns.
    return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT);
}

// Whether the text after a statement holds nothing but white space, comments and empty statements.
bool onlyCommentsLeft(QStringView rest)
{
    qsizetype i = 0;
    while (i < rest.size()) {
        const QChar c = rest.at(i);
        if (c.isSpace() || c == u';') {
            ++i;
        } else if (rest.mid(i).startsWith(u"--")) {
            const qsizetype end = rest.indexOf(u'\n', i);
            i = end < 0 ? rest.size() : end + 1;
        } else if (rest.mid(i).startsWith(u"/*")) {
            // The search starts after the opening mark, so that its star cannot also serve as the
            // closing one.
            const qsizetype end = rest.indexOf(u"*/", i + 2);
            i = end < 0 ? rest.size() : end + 2; // an unclosed comment runs to the end, as SQLite reads it
        } else {
            return false;
        }
    }
    return true;
}

// Null Qt values stand for SQL NULL. Dates and times that are not valid count as null too: their text
// would be empty.
bool isNullValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    // In Qt 6 QVariant::isNull does not look inside a contained string or byte array, hence the
    // check by type. An empty string that is not null returns false here and is bound as empty
    // text.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    default:
        return false;
    }
}

// Earlier builds stored an unknown date as empty text; such a value of a date column reads as NULL.
bool isDateColumn(const char* declared)
{
    const QByteArray decl = QByteArray(declared ? declared : "").toUpper();
    return decl.contains("DATE") || decl.contains("TIME");
}

} // namespace

OVTSqlCipherResult::OVTSqlCipherResult(const OVTSqlCipherDriver* driver)
    : QSqlResult(driver), m_driver(driver)
{
    // The driver lists its live results so that it can reach their statements when it closes. The
    // list is mutable, which lets a const driver be changed here.
    m_driver->m_results.append(this);
}

OVTSqlCipherResult::~OVTSqlCipherResult()
{
    // m_driver turns null once the driver is destroyed; while it lives, the entry must go or the
    // list would hold a dangling pointer.
    if (m_driver)
        m_driver->m_results.removeOne(this);
    finalize();
}

sqlite3* OVTSqlCipherResult::connection() const
{
    return m_driver ? m_driver->m_db : nullptr;
}

void OVTSqlCipherResult::finalize()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    // With m_stmt null, this flag decides what exec does: false makes it fail, true means the text
    // held nothing to run and exec succeeds.
    m_prepared = false;
    clearRows();
    m_record.clear();
    m_nullTypes.clear();
    m_emptyIsNull.clear();
}

void OVTSqlCipherResult::clearRows()
{
    m_rowData.clear();
    m_rowStarts.clear();
    m_firstRow = 0;
    // Blocks stepRow until exec has bound new values and clears the flag.
    m_done = true;
}

void OVTSqlCipherResult::setError(const QString& text, int type)
{
    // SQLite keeps the code and message per connection and later calls may replace them, so call
    // this straight after the failing call.
    sqlite3* db = connection();
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString dbText = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
    setLastError(QSqlError(text, dbText, QSqlError::ErrorType(type), QString::number(code)));
}

QVariant OVTSqlCipherResult::handle() const
{
    return QVariant::fromValue(static_cast<void*>(m_stmt));
}

bool OVTSqlCipherResult::prepare(const QString& query)
{
    finalize();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!connection()) {
        setLastError(QSqlError(QStringLiteral("Unable to prepare statement"),
                               QStringLiteral("Database not open"), QSqlError::ConnectionError));
        return false;
    }
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v2(connection(), query.utf16(), int(query.size() * sizeof(char16_t)),
                                        &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        setError(QStringLiteral("Unable to prepare statement"), QSqlError::StatementError);
        finalize();
        return false;
    }
    // One statement per query: a second one would silently not run.
    const auto* restStart = static_cast<const char16_t*>(tail);
    // tail points into the query's own buffer, so the difference is an index in UTF-16 units. For
    // "SELECT 1; SELECT 2" it is 9, and the rest, " SELECT 2", is refused.
    const qsizetype restOffset = restStart ? restStart - reinterpret_cast<const char16_t*>(query.utf16()) : query.size();
    if (!onlyCommentsLeft(QStringView(query).mid(restOffset))) {
        finalize();
        setLastError(QSqlError(QStringLiteral("Unable to execute multiple statements at a time"),
                               QStringLiteral("only one statement may be given"), QSqlError::StatementError));
        return false;
    }
    m_prepared = true;
    if (!m_stmt)
        return true; // only white space or comments: nothing to run
    // m_record, m_nullTypes and m_emptyIsNull grow together, one entry per column, so a column
    // number indexes all three.
    const int columns = sqlite3_column_count(m_stmt);
    for (int c = 0; c < columns; ++c) {
        QSqlField field(QString::fromUtf8(sqlite3_column_name(m_stmt, c)),
                        fieldType(sqlite3_column_decltype(m_stmt, c)),
                        QString::fromUtf8(sqlite3_column_table_name(m_stmt, c)));
        m_record.append(field);
        m_nullTypes.append(field.metaType());
        m_emptyIsNull.append(isDateColumn(sqlite3_column_decltype(m_stmt, c)));
    }
    return true;
}

bool OVTSqlCipherResult::bindAll()
{
    const QList<QVariant>& values = boundValues();
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    // SQLite would read a placeholder without a value as NULL, so a differing count is an error
    // here.
    if (expected != values.size()) {
        setLastError(QSqlError(QStringLiteral("Parameter count mismatch"),
                               QStringLiteral("%1 placeholders, %2 values").arg(expected).arg(values.size()),
                               QSqlError::StatementError));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant value = storage::unwrapSecret(values.at(i));
        // SQLite numbers parameters from 1, the value list from 0.
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (isNullValue(value)) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::UChar:
            case QMetaType::SChar:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
                rc = bindText(m_stmt, index, value.toDateTime().toString(Qt::ISODateWithMs));
                break;
            case QMetaType::QTime:
                rc = bindText(m_stmt, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
                break;
            // Strings and QDate values land here; a date becomes text of the form yyyy-MM-dd.
            default:
                rc = bindText(m_stmt, index, value.toString());
                break;
            }
        }
        if (rc != SQLITE_OK) {
            setError(QStringLiteral("Unable to bind parameters"), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

bool OVTSqlCipherResult::stepRow()
{
    if (m_done || !m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        keepCurrentRow();
        return true;
    }
    // Set on failure too: after the reset below, another sqlite3_step would run the statement
    // again from its beginning.
    m_done = true;
    if (rc != SQLITE_DONE)
        setError(QStringLiteral("Unable to fetch row"), QSqlError::StatementError);
    // Ends the statement's read so that no lock outlives the result set.
    sqlite3_reset(m_stmt);
    return false;
}

bool OVTSqlCipherResult::exec()
{
    if (m_prepared && !m_stmt) {
        clearRows();
        setSelect(false);
        setActive(true);
        return true;
    }
    if (!m_stmt) {
        setLastError(QSqlError(QStringLiteral("Unable to execute statement"),
                               QStringLiteral("no prepared statement"), QSqlError::StatementError));
        return false;
    }
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
    // comes before bindAll.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    clearRows();
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    if (!bindAll())
        return false;

    m_done = false;
    // A statement that returns no rows does all its work in this step. For a query the first row
    // is kept now, so a later fetch(0) needs no step.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        keepCurrentRow();
    } else if (rc == SQLITE_DONE) {
        m_done = true;
        sqlite3_reset(m_stmt);
    } else {
        setError(QStringLiteral("Unable to execute statement"), QSqlError::StatementError);
        m_done = true;
        sqlite3_reset(m_stmt);
        return false;
    }
    // Both numbers belong to the connection, so they are read before another statement can change
    // them.
    m_rowsAffected = sqlite3_changes(connection());
    m_lastInsertId = sqlite3_last_insert_rowid(connection());
    setSelect(sqlite3_column_count(m_stmt) > 0);
    setActive(true);
    return true;
}

bool OVTSqlCipherResult::reset(const QString& query)
{
    if (!prepare(query))
        return false;
    return exec();
}

void OVTSqlCipherResult::keepCurrentRow()
{
    // A forward-only query drops the previous row before keeping the next. When row 2 arrives,
    // m_firstRow goes from 1 to 2 and one row stays kept.
    if (isForwardOnly() && !m_rowStarts.isEmpty()) {
        m_rowData.resize(0);
        m_rowStarts.resize(0);
        ++m_firstRow;
    }
    // The start is noted before capture appends. Two integer columns take 18 bytes, so the first
    // rows of such a result start at 0, 18 and 36.
    m_rowStarts.append(m_rowData.size());
    ovtsqlcipherrow::capture(m_stmt, m_rowData, m_emptyIsNull);
}

qsizetype OVTSqlCipherResult::keptRows() const
{
    return m_rowStarts.size();
}

QByteArrayView OVTSqlCipherResult::currentRow() const
{
    // Qt's positions before the first and after the last row are negative, so they give a null
    // view. The view points into m_rowData and holds only until the next row is kept or the rows
    // are cleared.
    const qsizetype row = at() - m_firstRow;
    if (row < 0 || row >= keptRows())
        return {};
    const qsizetype start = m_rowStarts.at(row);
    const qsizetype end = row + 1 < keptRows() ? m_rowStarts.at(row + 1) : m_rowData.size();
    return QByteArrayView(m_rowData.constData() + start, end - start);
}

QVariant OVTSqlCipherResult::data(int field)
{
    const QByteArrayView row = currentRow();
    if (row.isNull() || field < 0 || field >= m_nullTypes.size())
        return QVariant();
    return ovtsqlcipherrow::value(row, field, m_nullTypes.at(field), numericalPrecisionPolicy());
}

bool OVTSqlCipherResult::isNull(int field)
{
    const QByteArrayView row = currentRow();
    return row.isNull() || ovtsqlcipherrow::isNull(row, field);
}

bool OVTSqlCipherResult::fetch(int index)
{
    if (index < m_firstRow)
        return false;
    // With rows 0 and 1 kept, fetch(3) steps twice and then moves to 3. If the rows run out first,
    // the position stays where it was.
    while (m_firstRow + keptRows() <= index && stepRow()) {
    }
    if (index < m_firstRow + keptRows()) {
        setAt(index);
        return true;
    }
    return false;
}

bool OVTSqlCipherResult::fetchFirst()
{
    return fetch(0);
}

bool OVTSqlCipherResult::fetchLast()
{
    while (stepRow()) {
    }
    if (keptRows() == 0)
        return false;
    // After five rows a forward-only query has m_firstRow 4 and one kept row, otherwise 0 and
    // five; both give index 4.
    setAt(m_firstRow + int(keptRows()) - 1);
    return true;
}

int OVTSqlCipherResult::size()
{
    // Tells Qt the size is unknown, as rows are only counted by stepping them.
    return -1;
}

int OVTSqlCipherResult::numRowsAffected()
{
    return m_rowsAffected;
}

QSqlRecord OVTSqlCipherResult::record() const
{
    return isActive() && isSelect() ? m_record : QSqlRecord();
}

QVariant OVTSqlCipherResult::lastInsertId() const
{
    // SQLite reports 0 while the connection has not inserted a row, which becomes an invalid
    // QVariant.
    return m_lastInsertId ? QVariant(m_lastInsertId) : QVariant();
}

void OVTSqlCipherResult::detachFromResultSet()
{
    // Ends the read and its lock but leaves the kept rows in place; m_done then prevents a step
    // that would start the statement over.
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_done = true;
}
