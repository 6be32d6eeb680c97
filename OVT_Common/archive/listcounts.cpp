#include "archive/listcounts.h"

std::optional<qint64> ListCounts::find(const QString& stamp, const QString& statement,
                                       const QVariantList& values) const
{
    if (stamp.isEmpty() || stamp != m_stamp)
        return std::nullopt;
    for (const Count& count : m_counts) {
        if (count.statement == statement && count.values == values)
            return count.rows;
    }
    return std::nullopt;
}

void ListCounts::keep(const QString& stamp, const QString& statement, const QVariantList& values, qint64 rows)
{
    if (stamp != m_stamp) {
        m_counts.clear();
        m_stamp = stamp;
    }
    if (stamp.isEmpty())
        return;
    for (qsizetype i = 0; i < m_counts.size(); ++i) {
        if (m_counts.at(i).statement == statement && m_counts.at(i).values == values) {
            m_counts.removeAt(i);
            break;
        }
    }
    m_counts.prepend(Count{statement, values, rows});
    while (m_counts.size() > kept)
        m_counts.removeLast();
}
