#include "archive/listcounts.h"

#include "archive/listchanges.h"

#include <QSqlDatabase>

ListCounts::Entry* ListCounts::find(const QString& statement, const QVariantList& values)
{
    for (Entry& entry : m_entries) {
        if (entry.statement == statement && entry.values == values)
            return &entry;
    }
    return nullptr;
}

void ListCounts::keep(Entry entry)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).statement == entry.statement && m_entries.at(i).values == entry.values) {
            m_entries.removeAt(i);
            break;
        }
    }
    m_entries.prepend(std::move(entry));
    while (m_entries.size() > kept)
        m_entries.removeLast();
}

bool ListCounts::touchedRows(const archive::ListChanges& changes, const Run& run, const Changed& changed,
                             QSet<qint64>* touched)
{
    QStringList statements;
    if (!changed || !changed(changes, touched, &statements))
        return false;
    for (const QString& statement : statements) {
        const std::optional<RowSet> rows = RowSet::fromBytes(run(statement).toByteArray());
        if (!rows)
            return false;
        for (const qint64 id : rows->ids())
            touched->insert(id);
        if (touched->size() > rowLimit)
            return false;
    }
    return true;
}

bool ListCounts::follow(QSqlDatabase& database, const Entry& entry, const Count& count, const Run& run,
                        const Changed& changed, Entry* followed) const
{
    const archive::ListChanges changes = archive::ListChangeLog::since(database, entry.change, changeLimit);
    QSet<qint64> touched;
    if (!changes.complete || !touchedRows(changes, run, changed, &touched))
        return false;
    *followed = entry;
    followed->change = changes.last;
    if (touched.isEmpty())
        return true;
    QList<qint64> ids = touched.values();
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    const QVariant passing = run(count.among(texts.join(QLatin1String(", "))));
    const std::optional<RowSet> passed = passing.isValid() ? RowSet::fromBytes(passing.toByteArray()) : std::nullopt;
    if (!passed)
        return false;
    RowSet& set = followed->counted.set;
    for (const qint64 id : ids)
        set.remove(id);
    for (const qint64 id : passed->ids())
        set.insert(id);
    followed->counted.rows = set.count();
    return true;
}

ListCounts::Counted ListCounts::count(QSqlDatabase& database, const Count& count, const QString& stamp, qint64 serial,
                                      const Run& run, const Changed& changed)
{
    Entry* kept = find(count.statement, count.values);
    if (kept && !stamp.isEmpty() && kept->stamp == stamp)
        return kept->counted;
    if (kept && count.set && serial != 0 && kept->serial == serial && kept->change >= 0) {
        Entry followed;
        if (follow(database, *kept, count, run, changed, &followed)) {
            Counted counted = followed.counted;
            if (!stamp.isEmpty()) {
                followed.stamp = stamp;
                keep(std::move(followed));
            }
            return counted;
        }
    }
    Entry entry{count.statement, count.values, stamp, serial, -1, Counted()};
    // The log's last change before the rows: a change committed in between is tested again later,
    // which finds the rows as they are.
    if (count.set)
        entry.change = archive::ListChangeLog::last(database);
    const QVariant value = run(count.statement);
    if (!value.isValid())
        return Counted();
    if (count.set) {
        std::optional<RowSet> rows = RowSet::fromBytes(value.toByteArray());
        if (!rows)
            return Counted();
        entry.counted.set = std::move(*rows);
        entry.counted.rows = entry.counted.set.count();
    } else {
        bool ok = false;
        entry.counted.rows = value.toLongLong(&ok);
        if (!ok)
            return Counted();
    }
    Counted counted = entry.counted;
    if (!stamp.isEmpty())
        keep(std::move(entry));
    return counted;
}
