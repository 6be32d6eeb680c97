#include "ovtsqlcipherrow.h"

#include <QString>
#include <QVarLengthArray>

#include <cstring>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

// Layout per column: one type byte (SQLite's fundamental type), then 8 bytes for an integer or a
// float, a 4-byte length and the bytes for text or a blob, nothing for NULL.
namespace ovtsqlcipherrow {

namespace {

template<typename T>
T readAt(const char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The start of column `column` (its type byte), or null when the row has fewer columns.
const char* find(QByteArrayView row, int column)
{
    const char* at = row.data();
    const char* const end = at + row.size();
    for (int c = 0; at < end; ++c) {
        if (c == column)
            return at;
        switch (*at) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: at += 1 + 8; break;
        case SQLITE_NULL: at += 1; break;
        default: at += 1 + 4 + readAt<qint32>(at + 1); break;
        }
    }
    return nullptr;
}

} // namespace

void capture(sqlite3_stmt* stmt, QByteArray& row, const QList<bool>& emptyIsNull)
{
    // Each column is asked once (every call into SQLite costs), then the row is written in one go.
    struct Column
    {
        int type;
        qint64 number; // integer value, or the bits of a float
        const void* bytes;
        qint32 length;
    };
    const int columns = sqlite3_column_count(stmt);
    QVarLengthArray<Column, 32> values(columns);
    qsizetype size = 0;
    for (int c = 0; c < columns; ++c) {
        Column& v = values[c];
        v.type = sqlite3_column_type(stmt, c);
        switch (v.type) {
        case SQLITE_INTEGER:
            v.number = sqlite3_column_int64(stmt, c);
            size += 1 + 8;
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, c);
            std::memcpy(&v.number, &d, 8);
            size += 1 + 8;
            break;
        }
        case SQLITE_NULL: size += 1; break;
        default:
            v.bytes = v.type == SQLITE_BLOB ? sqlite3_column_blob(stmt, c)
                                            : static_cast<const void*>(sqlite3_column_text(stmt, c));
            v.length = sqlite3_column_bytes(stmt, c);
            if (v.type == SQLITE_TEXT && v.length == 0 && c < emptyIsNull.size() && emptyIsNull.at(c)) {
                v.type = SQLITE_NULL;
                size += 1;
                break;
            }
            size += 1 + 4 + v.length;
            break;
        }
    }
    const qsizetype start = row.size();
    row.resize(start + size);
    char* at = row.data() + start;
    for (const Column& v : values) {
        *at++ = char(v.type);
        switch (v.type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            std::memcpy(at, &v.number, 8);
            at += 8;
            break;
        case SQLITE_NULL: break;
        default:
            std::memcpy(at, &v.length, 4);
            at += 4;
            if (v.length > 0)
                std::memcpy(at, v.bytes, size_t(v.length));
            at += v.length;
            break;
        }
    }
}

QVariant value(QByteArrayView row, int column, QMetaType nullType, QSql::NumericalPrecisionPolicy precision)
{
    const char* at = column < 0 ? nullptr : find(row, column);
    if (!at)
        return QVariant();
    switch (*at) {
    case SQLITE_INTEGER: {
        const qint64 v = readAt<qint64>(at + 1);
        if (precision == QSql::LowPrecisionInt32)
            return QVariant(int(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT: {
        const double v = readAt<double>(at + 1);
        switch (precision) {
        case QSql::LowPrecisionInt32: return QVariant(int(v));
        case QSql::LowPrecisionInt64: return QVariant(qlonglong(v));
        default: return QVariant(v);
        }
    }
    case SQLITE_NULL: return QVariant(nullType);
    case SQLITE_BLOB: return QVariant(QByteArray(at + 5, readAt<qint32>(at + 1)));
    default: return QVariant(QString::fromUtf8(at + 5, readAt<qint32>(at + 1)));
    }
}

bool isNull(QByteArrayView row, int column)
{
    const char* at = column < 0 ? nullptr : find(row, column);
    return !at || *at == SQLITE_NULL;
}

} // namespace ovtsqlcipherrow
