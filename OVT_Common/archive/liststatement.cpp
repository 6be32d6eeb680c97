#include "archive/liststatement.h"

#include <QRegularExpression>
#include <QSet>

namespace {

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Calls `take(word, qualifies)` for every identifier of `sql` outside quotes that is not a
// placeholder and does not follow a dot; `qualifies` is true when a dot follows it ("table.").
template <typename Take>
void forEachName(const QString& sql, Take take)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            i = sql.indexOf(c, i + 1);
            if (i < 0)
                return;
            ++i;
            continue;
        }
        if (!isIdentifierStart(c)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isIdentifierPart(sql.at(end)))
            ++end;
        const QChar before = i > 0 ? sql.at(i - 1) : QChar();
        if (before != u':' && before != u'.' && !(i > 0 && isIdentifierPart(before)))
            take(sql.mid(i, end - i), end < n && sql.at(end) == u'.');
        i = end;
    }
}

// The position of the top-level FROM of a SELECT text, -1 when there is none.
qsizetype topLevelFrom(const QString& sql)
{
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            i = sql.indexOf(c, i + 1);
            if (i < 0)
                return -1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !isIdentifierPart(sql.at(i - 1))) &&
                   sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                   (i + 4 >= n || !isIdentifierPart(sql.at(i + 4)))) {
            return i;
        }
    }
    return -1;
}

// The name the first table after FROM goes by (its alias when it has one).
QString firstTableName(const QString& tables)
{
    QStringList words;
    forEachName(tables, [&words](const QString& word, bool) { words.append(word); });
    if (words.size() < 2)
        return QString();
    static const QSet<QString> notAliases{"WHERE", "LEFT", "INNER", "CROSS", "NATURAL", "JOIN", "ON",
                                          "USING", "GROUP", "ORDER", "LIMIT", "AS"};
    if (words.size() >= 4 && words.at(2).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        return words.at(3);
    if (words.size() >= 3 && !notAliases.contains(words.at(2).toUpper()))
        return words.at(2);
    return words.at(1);
}

QString limitText(int limit)
{
    return limit > 0 ? QLatin1String(" LIMIT ") + QString::number(limit) : QString();
}

} // namespace

bool ListStatement::isLinkedTable(const QString& table) const
{
    Q_UNUSED(table)
    return false;
}

QString ListStatement::linkedClause(const QString& linked) const
{
    Q_UNUSED(linked)
    return QString();
}

QString ListStatement::joinedCondition(const QString& table, const QString& condition) const
{
    Q_UNUSED(table)
    Q_UNUSED(condition)
    return QString();
}

QString ListStatement::idSpanStatement() const
{
    return QString();
}

QStringList ListStatement::walkIndexes(const QString& key) const
{
    Q_UNUSED(key)
    return QStringList();
}

QString ListStatement::orphanKey(const QString& key) const
{
    Q_UNUSED(key)
    return QString();
}

QString ListStatement::orphanStatement(const QString& key) const
{
    Q_UNUSED(key)
    return QString();
}

QString ListStatement::orphanTest(const QString& key) const
{
    Q_UNUSED(key)
    return QString();
}

bool ListStatement::changedRows(const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) const
{
    Q_UNUSED(changes)
    Q_UNUSED(ids)
    Q_UNUSED(statements)
    return false;
}

bool ListStatement::followsChanges() const
{
    return false;
}

QString ListStatement::orderBy(const QString& key, const ListOrder& order) const
{
    const QLatin1String direction = order.ascending ? QLatin1String(" ASC") : QLatin1String(" DESC");
    QStringList terms;
    if (!key.isEmpty())
        terms.append(key + (order.caseSensitive ? QString() : QStringLiteral(" COLLATE NOCASE")) + direction);
    // Without a sort key the rows keep the order of their ids.
    if (!rowId().isEmpty())
        terms.append(rowId() + (key.isEmpty() ? QLatin1String(" ASC") : direction));
    return terms.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + terms.join(QLatin1String(", "));
}

QString ListStatement::restriction(const ListFilter& filter, bool withKeyset) const
{
    QString body = filter.rows.isEmpty() ? filter.where : filter.rows;
    if (body.startsWith(QLatin1String(" WHERE ")))
        body = body.mid(7);
    if (filter.rows.isEmpty()) {
        if (!filter.linked.isEmpty())
            body += linkedClause(filter.linked);
        body += filter.inner;
    }
    QStringList parts;
    // The conditions as the list's statement has them, in parentheses so that the keyset holds
    // whatever their policy; as one value, which no index serves, for rows read in order.
    if (!body.isEmpty() && body != QLatin1String("1"))
        parts.append((filter.inOrder ? QLatin1String("+(") : QLatin1String("(")) + body + u')');
    if (withKeyset && !filter.keyset.isEmpty())
        parts.append(filter.keyset);
    return parts.isEmpty() ? QString() : QLatin1String(" WHERE ") + parts.join(QLatin1String(" AND "));
}

PlainListStatement::PlainListStatement(const QString& baseQuery) : m_baseQuery(baseQuery)
{
    const qsizetype from = topLevelFrom(baseQuery);
    if (from < 0) {
        m_columns = baseQuery;
        return;
    }
    m_columns = baseQuery.left(from).trimmed();
    m_tables = baseQuery.mid(from);
    const QString table = firstTableName(m_tables);
    if (!table.isEmpty())
        m_rowId = table + QLatin1String(".rowid");
}

QString PlainListStatement::baseQuery(const QString& linked) const
{
    Q_UNUSED(linked)
    return m_baseQuery;
}

QString PlainListStatement::rowId() const
{
    return m_rowId;
}

QString PlainListStatement::keyExpression(const QString& key, const QString& linked) const
{
    Q_UNUSED(linked)
    return key;
}

QString PlainListStatement::countStatement(const ListFilter& filter) const
{
    return QLatin1String("SELECT COUNT(*) FROM (") + m_baseQuery + restriction(filter, false) + u')';
}

QString PlainListStatement::rowsStatement(const ListFilter& filter) const
{
    if (m_rowId.isEmpty())
        return QString();
    return QLatin1String("SELECT ") + m_rowId + QLatin1String(" AS ovt_row_id ") + m_tables + restriction(filter, true);
}

QString PlainListStatement::restrictionStatement(const ListFilter& filter) const
{
    return m_baseQuery + restriction(filter, false);
}

QString PlainListStatement::pageStatement(const ListFilter& filter, const ListOrder& order, int limit) const
{
    if (m_rowId.isEmpty())
        return m_baseQuery + restriction(filter, false) + orderBy(order.key, order);
    // A result column is read from the row itself; the select list cannot name it again.
    const bool hiddenKey = order.key.contains(u'.');
    return m_columns + (hiddenKey ? QLatin1String(", ") + order.key + QLatin1String(" AS ovt_sort_key") : QString()) +
           QLatin1String(", ") + m_rowId + QLatin1String(" AS ovt_row_id ") + m_tables + restriction(filter, true) +
           orderBy(order.key, order) + limitText(limit);
}

JoinedListStatement::JoinedListStatement(const QString& table, const QString& rowId, const QList<Join>& joins,
                                         const QList<Column>& columns, const Link& link, const QList<Walk>& walks)
    : m_table(table), m_rowId(rowId), m_joins(joins), m_columns(columns), m_link(link), m_walks(walks)
{
}

QString JoinedListStatement::columns(const QString& linked) const
{
    const QString filled = linked.isEmpty() ? QString() : QLatin1String(" AND (") + linked + u')';
    QStringList parts;
    for (const Column& column : m_columns) {
        QString expression = column.expression;
        expression.replace(QLatin1String(linkedMarker), filled);
        parts.append(expression + QLatin1String(" AS ") + column.alias);
    }
    return parts.join(QLatin1String(", "));
}

QString JoinedListStatement::baseQuery(const QString& linked) const
{
    QString text = QLatin1String("SELECT ") + columns(linked) + QLatin1String(" FROM ") + m_table;
    for (const Join& join : m_joins)
        text += join.text;
    return text;
}

bool JoinedListStatement::isLinkedTable(const QString& table) const
{
    return m_link.tables.contains(table);
}

QString JoinedListStatement::linkedClause(const QString& linked) const
{
    if (m_link.rows.isEmpty())
        return QString();
    // Like the join it replaces: a list row passes when one of its linked rows does.
    return QLatin1String(" AND EXISTS (SELECT 1 ") + m_link.rows + QLatin1String(" AND (") + linked +
           QLatin1String("))");
}

QString JoinedListStatement::joinedCondition(const QString& table, const QString& condition) const
{
    // " LEFT JOIN <table> [AS <alias>] ON <alias>.<key> = <reference>", each joined row the only one of
    // its key.
    static const QRegularExpression shape(QStringLiteral(
        "^ LEFT JOIN ([A-Za-z_]+)(?: AS ([A-Za-z_]+))? ON ([A-Za-z_]+)\\.([A-Za-z_]+) = ([A-Za-z_]+)\\.([A-Za-z_]+)$"));
    for (const Join& join : m_joins) {
        if (join.alias != table)
            continue;
        const QRegularExpressionMatch match = shape.match(join.text);
        if (!match.hasMatch() || match.captured(3) != table)
            return QString();
        // Named apart from the join, so that the count takes no join for it.
        const QString inner = QLatin1String("in_") + table;
        QString renamed = condition;
        renamed.replace(QRegularExpression(QLatin1String("(?<![A-Za-z0-9_:.])") + table + QLatin1String("\\.")),
                        inner + u'.');
        const QString referenceTable = match.captured(5);
        const QString own = match.captured(5) + u'.' + match.captured(6) + QLatin1String(" IN (SELECT ") + inner +
                            u'.' + match.captured(4) + QLatin1String(" FROM ") + match.captured(1) +
                            QLatin1String(" AS ") + inner + QLatin1String(" WHERE ") + renamed + u')';
        if (referenceTable == m_table)
            return own;
        // A join made on another one: its condition in turn.
        return joinedCondition(referenceTable, own);
    }
    return QString();
}

QString JoinedListStatement::rowId() const
{
    return m_rowId;
}

QString JoinedListStatement::keyExpression(const QString& key, const QString& linked) const
{
    for (const Column& column : m_columns) {
        if (column.alias != key)
            continue;
        QString expression = column.expression;
        expression.replace(QLatin1String(linkedMarker),
                           linked.isEmpty() ? QString() : QLatin1String(" AND (") + linked + u')');
        return u'(' + expression + u')';
    }
    return key;
}

QString JoinedListStatement::rowsNamedBy(const QStringList& texts, bool joinFree, const Walk* walk) const
{
    QSet<QString> joins;
    QSet<QString> named;
    for (const QString& text : texts) {
        forEachName(text, [&](const QString& word, bool qualifies) {
            if (qualifies)
                joins.insert(word);
            else
                named.insert(word);
        });
    }
    QString select = QLatin1String("SELECT ") + m_rowId + QLatin1String(" AS ovt_row_id");
    QSet<QString> taken;
    for (const Column& column : m_columns) {
        // The conditions may name result columns, which SQLite finds by their aliases.
        const bool wanted = named.contains(column.alias) || (joinFree && column.join.isEmpty());
        if (!wanted || taken.contains(column.alias))
            continue;
        taken.insert(column.alias);
        QString expression = column.expression;
        expression.replace(QLatin1String(linkedMarker), QString());
        select += QLatin1String(", ") + expression + QLatin1String(" AS ") + column.alias;
        if (!column.join.isEmpty())
            joins.insert(column.join);
    }
    // A join needs the one it is made on; they are listed in that order.
    for (auto it = m_joins.crbegin(); it != m_joins.crend(); ++it) {
        if (joins.contains(it->alias) && !it->after.isEmpty())
            joins.insert(it->after);
    }
    if (walk) {
        // The walk's tables stand for their joins, as inner joins in its order.
        select += QLatin1String(" FROM ") + walk->from;
        for (const QString& alias : walk->joins)
            joins.remove(alias);
    } else {
        select += QLatin1String(" FROM ") + m_table;
    }
    for (const Join& join : m_joins) {
        if (joins.contains(join.alias))
            select += join.text;
    }
    return select;
}

QStringList JoinedListStatement::namedBy(const ListFilter& filter)
{
    return filter.rows.isEmpty() ? QStringList{filter.where, filter.linked} : QStringList{filter.rows};
}

const JoinedListStatement::Walk* JoinedListStatement::walkOf(const QString& key) const
{
    for (const Walk& walk : m_walks) {
        if (walk.column == key)
            return &walk;
    }
    return nullptr;
}

QString JoinedListStatement::idSpanStatement() const
{
    // One row per row of the main table, each with its own row id: each end read from its key alone
    // (SQLite seeks a lone MIN or MAX, and scans for the two together).
    return QLatin1String("SELECT (SELECT MAX(rowid) FROM ") + m_table + QLatin1String(") - (SELECT MIN(rowid) FROM ") +
           m_table + QLatin1String(") + 1");
}

QStringList JoinedListStatement::walkIndexes(const QString& key) const
{
    const Walk* walk = walkOf(key);
    return walk ? walk->indexes : QStringList();
}

QString JoinedListStatement::orphanKey(const QString& key) const
{
    const Walk* walk = walkOf(key);
    return walk ? walk->orphanKey : QString();
}

QString JoinedListStatement::orphanStatement(const QString& key) const
{
    const Walk* walk = walkOf(key);
    return walk ? walk->orphans : QString();
}

QString JoinedListStatement::orphanTest(const QString& key) const
{
    const Walk* walk = walkOf(key);
    return walk ? walk->orphanTest : QString();
}

bool JoinedListStatement::changedRows(const archive::ListChanges& changes, QSet<qint64>* ids,
                                      QStringList* statements) const
{
    return m_changedRows && m_changedRows(changes, ids, statements);
}

QString JoinedListStatement::walkedIds(const Walk& walk, const QString& key, const ListFilter& filter,
                                       const ListOrder& order, int limit) const
{
    // The rows that reach the key's table, in the order of its index (the rest of the order, the row
    // id, sorted within each key).
    const QString where = restriction(filter, true);
    QString walked = rowsNamedBy(namedBy(filter), false, &walk) + QLatin1String(" WHERE ") + walk.links;
    if (!where.isEmpty())
        walked += QLatin1String(" AND ") + where.mid(7);
    walked += orderBy(key, order) + limitText(limit);
    QString ids = QLatin1String("SELECT ovt_row_id FROM (") + walked + u')';
    if (order.orphans.isEmpty())
        return ids;
    // The rows that do not, at the key they all share.
    ListFilter orphanFilter = filter;
    orphanFilter.keyset = filter.orphanKeyset;
    const QString orphanWhere = restriction(orphanFilter, true);
    QString orphans = rowsNamedBy(namedBy(filter)) + QLatin1String(" WHERE ") + m_rowId +
                      QLatin1String(" IN (") + order.orphans + u')';
    if (!orphanWhere.isEmpty())
        orphans += QLatin1String(" AND ") + orphanWhere.mid(7);
    orphans += orderBy(walk.orphanKey, order) + limitText(limit);
    return ids + QLatin1String(" UNION ALL SELECT ovt_row_id FROM (") + orphans + u')';
}

QString JoinedListStatement::countStatement(const ListFilter& filter) const
{
    return QLatin1String("SELECT COUNT(*) FROM (") + rowsNamedBy({filter.where, filter.linked}) +
           restriction(filter, false) + u')';
}

QString JoinedListStatement::rowsStatement(const ListFilter& filter) const
{
    return rowsNamedBy(namedBy(filter)) + restriction(filter, true);
}

QString JoinedListStatement::restrictionStatement(const ListFilter& filter) const
{
    // SQLite folds this statement into the taker's, but still reads every column it names from the
    // table rather than an index that holds the ones the conditions and the taker need.
    if (!m_offered.isEmpty())
        return rowsNamedBy(QStringList{filter.where, filter.linked} + m_offered) + restriction(filter, false);
    return rowsNamedBy({filter.where, filter.linked}, true) + restriction(filter, false);
}

QString JoinedListStatement::pageStatement(const ListFilter& filter, const ListOrder& order, int limit) const
{
    // The ids of the page first, with only the joins their conditions and key need; then the shown
    // columns of those rows alone.
    const QString key = keyExpression(order.key, filter.linked);
    const Walk* walk = order.walk ? walkOf(order.key) : nullptr;
    QString ids;
    if (walk) {
        ids = walkedIds(*walk, key, filter, order, limit);
    } else {
        ids = QLatin1String("SELECT ovt_row_id FROM (") + rowsNamedBy(namedBy(filter) << key) +
              restriction(filter, true) + orderBy(key, order) + limitText(limit) + u')';
    }
    QString text = QLatin1String("SELECT ") + columns(filter.linked);
    if (!key.isEmpty())
        text += QLatin1String(", ") + key + QLatin1String(" AS ovt_sort_key");
    text += QLatin1String(", ") + m_rowId + QLatin1String(" AS ovt_row_id FROM ") + m_table;
    for (const Join& join : m_joins)
        text += join.text;
    text += QLatin1String(" WHERE ") + m_rowId + QLatin1String(" IN (") + ids + u')' + orderBy(key, order);
    // A walk with the rows outside it gives up to two pages of ids.
    return walk && !order.orphans.isEmpty() ? text + limitText(limit) : text;
}
