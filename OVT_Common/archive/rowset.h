#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

class QSqlDatabase;

// A set of row ids, as a list keeps the rows that pass its conditions: a bit for each id from 0 on
// (the archive gives row ids in order, so those of a table lie close together), any other id kept on
// its own.
class OVT_COMMON_EXPORT RowSet
{
public:
    void insert(qint64 id);
    void remove(qint64 id);
    bool contains(qint64 id) const;
    qint64 count() const { return m_count; }
    // The ids in ascending order.
    QList<qint64> ids() const;

    // The SQL aggregate function(id): the set of the ids of its rows (NULL left out), as fromBytes
    // reads it; a statement over many rows collects them in its one value.
    static constexpr const char* function = "ovt_row_set";
    // The SQL function contains(id, bytes): 1 when the set of `bytes` (toBytes) holds the id, else 0;
    // the set is read once for each run of a statement that binds it.
    static constexpr const char* containsFunction = "ovt_row_in";
    // Makes the functions known to the connection where they are not yet; false when they cannot be.
    static bool prepare(QSqlDatabase& database);
    QByteArray toBytes() const;
    // Nothing for bytes that are no set.
    static std::optional<RowSet> fromBytes(const QByteArray& bytes);

private:
    // Ids from 0 below this have their bit: at most 512 KB of words for a set.
    static constexpr qint64 denseLimit = qint64(1) << 22;

    std::vector<quint64> m_words;
    QSet<qint64> m_other;
    qint64 m_count = 0;
};
