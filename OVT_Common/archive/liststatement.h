#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace archive {
struct ListChanges;
}

// What restricts a list: its WHERE clause (" WHERE 1 ..." as the condition builder writes it), the
// conditions on its linked tables, the inner clause taken from another list, and the keyset condition
// of the page asked for.
struct ListFilter
{
    QString where;
    QString linked;
    QString inner;
    QString keyset;
    QString orphanKeyset; // the keyset condition on the key that rows without the key's table row have
    // The rows are read in the order of the key, each tested as it comes: no condition leads to them
    // through an index of its own (for rows that pass often, a page ends after a few of all).
    bool inOrder = false;
    // A test that stands for `where`, `linked` and `inner` in the WHERE clause (the rows that pass them,
    // as a set of ids); the linked conditions still fill the columns that show linked rows.
    QString rows;
};

// The order of a list: a sort key (empty for none) with its direction and case rule; the row id
// breaks ties in the same direction, so that every row has one place.
struct ListOrder
{
    QString key;
    bool ascending = true;
    bool caseSensitive = true;
    // The rows in the order of the key's own table, walked through its index (a key that can be
    // walked, see ListStatement::walkIndexes), rather than every row sorted. The rows that have no row
    // of that table come in at their key as the ids that `orphans` selects (a list of ids or a
    // statement); empty for none.
    bool walk = false;
    QString orphans;
};

// How the statements of one archive list are written: its base query (its columns and tables), the
// count of its rows, and a page of its rows in order. A page statement gives the list's columns, then
// "ovt_row_id" and, where the key is no result column, "ovt_sort_key".
class OVT_COMMON_EXPORT ListStatement
{
public:
    virtual ~ListStatement() = default;

    // The columns and tables without conditions; `linked` fills the columns that show linked rows.
    virtual QString baseQuery(const QString& linked = QString()) const = 0;
    // A table of many rows per list row, reached through a link table rather than joined.
    virtual bool isLinkedTable(const QString& table) const;
    // The condition that stands for the linked conditions in the list's WHERE clause.
    virtual QString linkedClause(const QString& linked) const;
    // `condition` on the joined table `table` written on the list's own rows (their keys among those
    // of the joined rows that pass it), so that a count needs no join; empty for a table not joined.
    virtual QString joinedCondition(const QString& table, const QString& condition) const;
    // The expression of a row's id, unique in the list; empty when the rows have none.
    virtual QString rowId() const = 0;
    // The expression the statements sort by for `key` (a result column or "table.column"), with the
    // linked conditions where the key shows linked rows.
    virtual QString keyExpression(const QString& key, const QString& linked) const = 0;

    virtual QString countStatement(const ListFilter& filter) const = 0;
    // The ids of the rows that pass `filter` (with its keyset condition) as "ovt_row_id", in no order.
    virtual QString rowsStatement(const ListFilter& filter) const = 0;
    // The rows that pass `filter`, in no order, for another list to restrict itself by: it selects
    // from them any column that needs no join.
    virtual QString restrictionStatement(const ListFilter& filter) const = 0;
    virtual QString pageStatement(const ListFilter& filter, const ListOrder& order, int limit) const = 0;

    // The statement of one whole number that is at least the number of the list's rows without any
    // condition, read without going through them (the span of their ids); empty when there is none.
    virtual QString idSpanStatement() const;

    // The indexes a walk in the order of `key` needs; empty when the key cannot be walked.
    virtual QStringList walkIndexes(const QString& key) const;
    // For a key that can be walked: the key of the rows without its table's row, and the statement that
    // selects their ids.
    virtual QString orphanKey(const QString& key) const;
    virtual QString orphanStatement(const QString& key) const;
    // The same rows as orphanStatement, as a condition on one row of the list's main table.
    virtual QString orphanTest(const QString& key) const;

    // The rows whose place in the list `changes` may have changed: the ids they name themselves are
    // added to `ids`, statements that select the others (each giving them in RowSet::function's one
    // value) to `statements`. False for a list that does not follow the changes row by row.
    virtual bool changedRows(const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) const;
    // Whether changedRows follows the changes.
    virtual bool followsChanges() const;

    // " ORDER BY key dir, id dir" of `order` with `key` written as given.
    QString orderBy(const QString& key, const ListOrder& order) const;

protected:
    // " WHERE (...)" of the filter, with its keyset or without; empty when it restricts nothing.
    QString restriction(const ListFilter& filter, bool withKeyset) const;
};

// The statements of a list given as one "SELECT ... FROM table ..." text: its rows are told apart by
// the row id of the first table after the top-level FROM.
class OVT_COMMON_EXPORT PlainListStatement : public ListStatement
{
public:
    explicit PlainListStatement(const QString& baseQuery);

    QString baseQuery(const QString& linked = QString()) const override;
    QString rowId() const override;
    QString keyExpression(const QString& key, const QString& linked) const override;
    QString countStatement(const ListFilter& filter) const override;
    QString rowsStatement(const ListFilter& filter) const override;
    QString restrictionStatement(const ListFilter& filter) const override;
    QString pageStatement(const ListFilter& filter, const ListOrder& order, int limit) const override;

private:
    QString m_baseQuery;
    QString m_columns; // "SELECT ..." up to the top-level FROM
    QString m_tables;  // from the top-level FROM on
    QString m_rowId;
};

// The statements of a list described column by column over one main table and the tables it joins
// (each at most one row per list row). Counts and row ids take only the joins their conditions and
// sort key name; the shown columns are fetched for the rows of one page only.
class OVT_COMMON_EXPORT JoinedListStatement : public ListStatement
{
public:
    struct Join
    {
        QString alias;
        QString text;  // " LEFT JOIN ..."
        QString after; // the alias of a join this one needs, or empty
    };
    struct Column
    {
        QString alias;
        QString expression; // may hold linkedMarker where the linked conditions go
        QString join;       // the alias of the join it needs, or empty
    };
    struct Link
    {
        QStringList tables; // the link table and the linked one
        QString rows;       // "FROM ... WHERE <link>.<key> = <main id>", the linked rows of one list row
    };
    // A column whose value comes from one joined table, sorted by walking that table through an index
    // on the column's expression and going from each of its rows to the list rows that reach it.
    struct Walk
    {
        QString column;    // the column's alias
        QString from;      // the key's table first, then the tables to the main one ("... CROSS JOIN ...")
        QString links;     // the conditions that tie them
        QStringList joins; // the joins these tables stand for
        QStringList indexes;
        QString orphanKey; // the column's value where the key's table has no row
        QString orphans;   // the statement of the ids of the rows where it has none
        QString orphanTest; // the same as a condition on one row of the main table
    };
    // The rows of the list that changes may have moved, as ListStatement::changedRows gives them.
    using ChangedRows =
        std::function<bool(const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements)>;

    // Where a column's expression takes the linked conditions (" AND (...)" or nothing).
    static constexpr const char* linkedMarker = "{linked}";

    JoinedListStatement(const QString& table, const QString& rowId, const QList<Join>& joins,
                        const QList<Column>& columns, const Link& link = Link(), const QList<Walk>& walks = {});

    // The columns other lists take from this list's rows to restrict themselves by: the restriction
    // statement selects only these (and the row id), so that SQLite reads no more of the rows than
    // the conditions and these columns need. Without any, it selects every column that needs no join.
    void setOfferedColumns(const QStringList& aliases) { m_offered = aliases; }
    // How the rows the archive's changes touched are found (none: the list counts again after any change).
    void setChangedRows(ChangedRows changedRows) { m_changedRows = std::move(changedRows); }

    QString baseQuery(const QString& linked = QString()) const override;
    bool isLinkedTable(const QString& table) const override;
    QString linkedClause(const QString& linked) const override;
    QString joinedCondition(const QString& table, const QString& condition) const override;
    QString rowId() const override;
    QString keyExpression(const QString& key, const QString& linked) const override;
    QString countStatement(const ListFilter& filter) const override;
    QString rowsStatement(const ListFilter& filter) const override;
    QString restrictionStatement(const ListFilter& filter) const override;
    QString pageStatement(const ListFilter& filter, const ListOrder& order, int limit) const override;
    QString idSpanStatement() const override;
    QStringList walkIndexes(const QString& key) const override;
    QString orphanKey(const QString& key) const override;
    QString orphanStatement(const QString& key) const override;
    QString orphanTest(const QString& key) const override;
    bool changedRows(const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) const override;
    bool followsChanges() const override { return bool(m_changedRows); }

private:
    // The select list of every column, with the linked conditions filled in.
    QString columns(const QString& linked) const;
    // "SELECT id AS ovt_row_id[, columns named] FROM table joins named" for what `texts` name; with
    // `joinFree`, also every column that needs no join. Through `walk`, from its tables, in their order.
    QString rowsNamedBy(const QStringList& texts, bool joinFree = false, const Walk* walk = nullptr) const;
    const Walk* walkOf(const QString& key) const;
    // The texts whose names choose the joins of the rows that pass `filter`.
    static QStringList namedBy(const ListFilter& filter);
    // The ids of one page in the order of a walk, and of the rows without the walk's table among them.
    QString walkedIds(const Walk& walk, const QString& key, const ListFilter& filter, const ListOrder& order,
                      int limit) const;

    QString m_table;
    QString m_rowId;
    QList<Join> m_joins;
    QList<Column> m_columns;
    Link m_link;
    QList<Walk> m_walks;
    QStringList m_offered;
    ChangedRows m_changedRows;
};
