#pragma once

#include "archive/listcounts.h"
#include "archive/listcursor.h"
#include "archive/listrows.h"
#include "archive/liststatement.h"
#include "archive/querycondition.h"
#include "ovt_common_global.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QSqlQuery;

// The list model behind every archive list: one SELECT built from a fixed base query, the views'
// conditions, an inner clause that restricts it to another list's result, and the sorting. Result
// columns are offered to QML as roles named by their field names.
//
// A rebuild counts the rows with a statement of their own and loads the first page; the views fetch
// further pages, each after the sort key and id of the last row loaded. Every statement is stepped to
// its end at once, so no list holds a read of the connection between events.
class OVT_COMMON_EXPORT OVTQueryModel : public QSqlQueryModel
{
    Q_OBJECT
    Q_PROPERTY(QString sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortColumnChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(bool sortCaseSensitive READ sortCaseSensitive WRITE setSortCaseSensitive
                   NOTIFY sortCaseSensitiveChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(QVariantList conditions READ conditions WRITE setConditions NOTIFY conditionsChanged)
    Q_PROPERTY(bool andPolicy READ andPolicy WRITE setAndPolicy NOTIFY andPolicyChanged)
    Q_PROPERTY(QString innerClause READ innerClause WRITE setInnerClause NOTIFY innerClauseChanged)

public:
    explicit OVTQueryModel(QObject* parent = nullptr);
    ~OVTQueryModel() override;

    Q_INVOKABLE QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;
    Q_INVOKABLE QVariantMap get(int idx) const;
    Q_INVOKABLE void connectRebuildQuery();
    Q_INVOKABLE void disconnectRebuildQuery();
    // Removes the conditions and restores the AND policy; the rows stay.
    Q_INVOKABLE void clear() override;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QString getLastExecutedQuery() const;

    // Reads the columns of `baseQuery` without running it: its rows are read when first looked at.
    bool setBaseQuery(const QString& baseQuery);
    void rebuildQuery();
    QHash<int, QByteArray> roleNames() const override;

    QString sortColumn() const { return m_sortColumn; }
    void setSortColumn(const QString& column);
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(Qt::SortOrder order);
    bool sortCaseSensitive() const { return m_sortCaseSensitive; }
    void setSortCaseSensitive(bool sensitive);
    int count() const { return m_count; }
    void setCount(int count);
    QVariantList conditions() const { return m_conditions; }
    void setConditions(const QVariantList& conditions);
    bool andPolicy() const { return m_andPolicy; }
    void setAndPolicy(bool andPolicy);
    QString innerClause() const { return m_innerClause; }
    // Takes only the statement of a live archive list (or an empty text); anything else is refused.
    void setInnerClause(const QString& innerClause);

    // Placeholder names of this list's statements begin with ":" and this prefix.
    QString placeholderPrefix() const { return m_placeholderPrefix; }
    // The values the last built statement binds, by placeholder.
    QMap<QString, QString> boundValues() const { return m_boundValues; }
    // A result column, or "table.column" of an archive table (creators and modifiers name operators).
    bool isKnownColumn(const QString& name) const;
    // Where the counts the archive keeps tell the list's count: more rows than `rows` are counted from
    // them alone (-1: any number), fewer are still collected as the set of their ids (4,000 unless set).
    void setKeptSetRows(qint64 rows) { m_keptSetRows = rows; }

signals:
    void sortColumnChanged();
    void sortOrderChanged();
    void sortCaseSensitiveChanged();
    void updated();
    void countChanged();
    void conditionsChanged();
    void andPolicyChanged();
    void innerClauseChanged();
    void queryChanged();

protected:
    void queryChange() override;

    // The statement of the list: `baseQuery` with the conditions, the inner clause and the sort order
    // applied; the values it binds are kept for bindQueryValues.
    virtual QString modifyQueryString(QString baseQuery);
    // Binds the values of the statement being run: the list's own and those of its inner clause, as
    // they were when the list was rebuilt.
    virtual void bindQueryValues(QSqlQuery& query);
    // The restriction by `innerClause`; it may name only columns of the list's main table.
    virtual QString getInnerClause() const;
    // The same restriction written for counting every row that passes it (sets collected once), where
    // getInnerClause may test the rows one by one in the order of a page; getInnerClause by default.
    virtual QString getInnerCountClause() const;
    // What the inner clause stands for in this list's statements: the rows of the list that handed it
    // over, in the statement that list published to select them (set with the inner clause).
    QString innerStatement() const { return m_innerRestriction; }
    // The SQL of the list's free-text condition (the "custom" condition), matching the bound pattern
    // `placeholder`; empty when the list has none (the condition is then left out).
    virtual QString getCustomCondition(const QString& placeholder) const;
    // The same condition as getCustomCondition, written for counting every row that passes it (sets of
    // ids collected once, where the other reads the rows one by one in the order of a page).
    virtual QString getCustomCountCondition(const QString& placeholder) const;
    // The rows the free-text condition alone selects, as a statement of their ids ("ovt_row_id", each
    // at least once), for counting a list whose only condition it is: each of its sets read on its
    // own. Empty to count through getCustomCountCondition.
    virtual QString getCustomRows(const QString& placeholder) const;
    // The statement of the number of rows the free-text condition alone finds, read from what the
    // archive keeps counted ahead rather than from the rows, for a list whose only condition it is;
    // `pattern` is the value bound as `placeholder`, and the statement's other values go into
    // `values`. Empty to count the rows.
    virtual QString getCustomCount(const QString& placeholder, const QString& pattern,
                                   QMap<QString, QVariant>* values) const;

    // Takes a list described column by column; its base query is what setBaseQuery takes.
    bool setListStatement(std::unique_ptr<ListStatement> statement);

    // The count of the rows as one whole number read from counts the archive keeps ahead of its writes,
    // -1 where they cannot tell it; empty for conditions of another shape (counted through the rows).
    virtual QString getKeptCount() const;
    // The list's conditions as such a count of a list restricted by this one takes them; empty when
    // they have another shape.
    virtual QString getKeptCondition() const;
    // getKeptCondition of the list whose statement is the inner clause, as it was when that was set.
    QString innerKeptCondition() const { return m_innerKept; }

private:
    // What the rows of the list are read with: the filter, order and values of one rebuild, and
    // where the next page begins.
    struct Plan
    {
        ListFilter filter;
        ListFilter countFilter; // the same rows, as the count reads them
        ListOrder order;
        QString key; // the sort key expression with its collation
        QMap<QString, QVariant> values;
        ListCursor cursor;
        bool built = false; // false: the bare base query, before the first rebuild
        bool dense = true;  // the rows that pass are not a small part of all
        QString searchRows; // the search's own rows, when it is the only condition (getCustomRows)
        QString stamp;      // the state of the archive its counts were read in
        qint64 serial = 0;  // the connection's (archive::connectionSerial)
    };

    // A first page of the list as it was read: what it was read with, the change of the list log it
    // holds for, and its rows and their ids.
    struct FirstPage
    {
        QString statement;
        QMap<QString, QVariant> values; // without the counted set
        qint64 serial = 0;
        qint64 change = -1;
        ListCursor cursor; // after the page
        QSet<qint64> ids;
        ListRows rows;
    };

    bool takeColumns(const QString& baseQuery, std::unique_ptr<ListStatement> statement);
    // The loaded rows; before the first rebuild the base query's first page, read on first use.
    const ListRows& rows() const;
    Plan newPlan() const;
    // The rows of `count` with the plan's values, as the list keeps them (ListCounts); -1 rows when
    // they cannot be read.
    ListCounts::Counted counted(ListCounts::Count count, const Plan& plan);
    // The count of the rows that pass `countFilter`, which a row touched by a change is tested against
    // again in the form of `filter` (the same rows, as a page tests them).
    ListCounts::Count rowsCount(const ListFilter& countFilter, const ListFilter& filter) const;
    // The rows that pass the plan's filter; for a set, its bytes go into the plan's values for the pages.
    int countRows(Plan& plan);
    // Whether the list's table may hold more rows than `rows` (the span of its ids, where it has one).
    bool spanExceeds(qint64 rows);
    // Whether the `rows` that pass the plan's filter are not a small part (an eighth) of the list's.
    bool isDense(const Plan& plan, int rows);
    // Whether the plan's rows are read by walking its key's table: a key that can be walked, with its
    // indexes, and dense rows.
    bool walks(const Plan& plan);
    // The rows a walk does not reach, for the orphans of a page ("id, id, ..." or the statement that
    // selects them), kept as the counts are.
    QString orphanIds(const Plan& plan);
    // Whether a walked page that ends at `lastKey` (after `got` of `limit` rows) may pass the key of
    // the rows the walk does not reach.
    bool reachesOrphans(const Plan& plan, ListCursor::Segment segment, int got, int limit, const QVariant& lastKey);
    // Reads the next page after the plan's cursor; `first`, when given, gets the first page's statement
    // and ids when it was read whole in one statement (else it is left empty).
    bool loadPage(Plan& plan, ListRows& rows, FirstPage* first = nullptr);
    // The filter a page of the plan is read with (the cursor's condition apart).
    ListFilter pageFilter(const Plan& plan) const;
    // A first page read before with the same statement and values, taken again when the rows the changes
    // since touched cannot have changed it (none of them on it or moved into it).
    bool reusePage(Plan& plan, ListRows& rows);
    // Prepares `sql`, binds the plan's values through bindQueryValues and runs it (failures logged).
    bool runPlanned(QSqlQuery& query, const QString& sql, const Plan& plan);
    void publish();

    QHash<int, QByteArray> m_roleNames;
    QString m_baseQuery;
    QString m_sortColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sortCaseSensitive = true;
    int m_count = 0;
    QVariantList m_conditions;
    bool m_andPolicy = true;
    QMap<QString, QString> m_boundValues;
    QString m_innerClause;
    QString m_innerRestriction;
    QString m_innerKept;
    qint64 m_keptSetRows = 4000;
    QString m_keptSetChoice; // the kept count and values last found few enough for a set
    QString m_lastExecutedQuery;
    QString m_placeholderPrefix;
    mutable QHash<QString, QStringList> m_tableColumns;

    std::unique_ptr<ListStatement> m_statement;
    QSqlRecord m_columns;
    QueryText m_built; // the parts of the last statement text
    QueryText m_builtCount; // the same, with the count's form of the custom condition
    QString m_searchRows;   // getCustomRows of the last statement's search, when it is its only condition
    QString m_searchPlaceholder; // the placeholder of that search's pattern
    Plan m_plan;
    const Plan* m_running = nullptr; // the plan whose statement is being bound
    ListCounts m_counts;
    QHash<QString, bool> m_walkIndexes; // by sort key: whether its walk's indexes exist
    ListRows m_rows;
    bool m_baseRowsRead = false;
    QList<FirstPage> m_firstPages; // the most recent first
};
