#include "archive/ovtquerymodel.h"

#include "archive/archivestamp.h"
#include "archive/listchanges.h"
#include "archive/ovt_storage.h"
#include "archive/querycondition.h"
#include "archive/rowset.h"
#include "archive/statementrunner.h"
#include "services/assign.h"

#include <QDateTime>
#include <QDebug>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

// The values every list binds, by placeholder, and each list's last executed statement: a list that
// takes another's statement as its inner clause binds that statement's values from here.
struct PublishedQueries
{
    QMutex mutex;
    QMap<QString, QString> values;
    // By placeholder prefix: a list's statement, and the statement that selects the same rows for
    // another list to restrict itself by (no order, only the joins its conditions need).
    QHash<QString, QPair<QString, QString>> statements;
    QHash<QString, QString> kept; // by placeholder prefix: getKeptCondition
};

PublishedQueries& published()
{
    static PublishedQueries table;
    return table;
}

void unpublish(PublishedQueries& table, const QString& prefix)
{
    const QString placeholderStart = u':' + prefix;
    for (auto it = table.values.begin(); it != table.values.end();) {
        if (it.key().startsWith(placeholderStart))
            it = table.values.erase(it);
        else
            ++it;
    }
    table.statements.remove(prefix);
    table.kept.remove(prefix);
}

std::atomic<int> placeholderCounter{0};

// The placeholder names a statement holds, each once.
QSet<QString> placeholdersIn(const QString& sql)
{
    static const QRegularExpression placeholderPattern(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> names;
    QRegularExpressionMatchIterator matches = placeholderPattern.globalMatch(sql);
    while (matches.hasNext())
        names.insert(matches.next().captured(0));
    return names;
}

// Rows of one page: a rebuild loads one, the views fetch the others on demand.
constexpr int rowsLoadedAtOnce = 512;

// First pages kept for a rebuild after a save: those of a few recent orders and searches.
constexpr qsizetype keptPages = 4;

// The placeholder of the ids a list counted, which its pages test their rows against.
const QString& rowSetName()
{
    static const QString name = QStringLiteral(":ovt_counted_rows");
    return name;
}

} // namespace

OVTQueryModel::OVTQueryModel(QObject* parent)
    : QSqlQueryModel(parent),
      m_placeholderPrefix(QLatin1Char('q') + QString::number(++placeholderCounter) + QLatin1Char('_'))
{
    connectRebuildQuery();
}

OVTQueryModel::~OVTQueryModel()
{
    PublishedQueries& table = published();
    QMutexLocker lock(&table.mutex);
    unpublish(table, m_placeholderPrefix);
}

QVariant OVTQueryModel::data(const QModelIndex& item, int role) const
{
    if (!item.isValid())
        return QVariant();
    int column = item.column();
    if (role >= Qt::UserRole)
        column = role - Qt::UserRole - 1;
    else if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (column < 0 || column >= m_columns.count())
        return QVariant();
    return rows().value(item.row(), column);
}

int OVTQueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows().count();
}

int OVTQueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.count();
}

QVariant OVTQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.count())
        return m_columns.fieldName(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}

bool OVTQueryModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_statement)
        return false;
    const int loaded = rows().count(); // the base query's first page comes first
    if (m_plan.cursor.atEnd())
        return false;
    return !m_plan.built || loaded < m_count;
}

void OVTQueryModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    ListRows more;
    if (!loadPage(m_plan, more)) {
        m_plan.cursor.finish();
        return;
    }
    if (more.count() == 0)
        return;
    beginInsertRows(QModelIndex(), m_rows.count(), m_rows.count() + more.count() - 1);
    m_rows.append(std::move(more));
    endInsertRows();
}

QVariantMap OVTQueryModel::get(int idx) const
{
    QVariantMap row;
    const QModelIndex item = index(idx, 0);
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it)
        row.insert(QString::fromUtf8(it.value()), data(item, it.key()));
    return row;
}

void OVTQueryModel::connectRebuildQuery()
{
    connect(this, &OVTQueryModel::sortColumnChanged, this, &OVTQueryModel::rebuildQuery, Qt::DirectConnection);
    connect(this, &OVTQueryModel::sortOrderChanged, this, &OVTQueryModel::rebuildQuery, Qt::DirectConnection);
    connect(this, &OVTQueryModel::sortCaseSensitiveChanged, this, &OVTQueryModel::rebuildQuery,
            Qt::DirectConnection);
    connect(this, &OVTQueryModel::andPolicyChanged, this, &OVTQueryModel::rebuildQuery, Qt::DirectConnection);
    connect(this, &OVTQueryModel::conditionsChanged, this, &OVTQueryModel::rebuildQuery, Qt::DirectConnection);
}

void OVTQueryModel::disconnectRebuildQuery()
{
    disconnect(this, &OVTQueryModel::sortColumnChanged, this, &OVTQueryModel::rebuildQuery);
    disconnect(this, &OVTQueryModel::sortOrderChanged, this, &OVTQueryModel::rebuildQuery);
    disconnect(this, &OVTQueryModel::sortCaseSensitiveChanged, this, &OVTQueryModel::rebuildQuery);
    disconnect(this, &OVTQueryModel::andPolicyChanged, this, &OVTQueryModel::rebuildQuery);
    disconnect(this, &OVTQueryModel::conditionsChanged, this, &OVTQueryModel::rebuildQuery);
}

void OVTQueryModel::clear()
{
    if (!m_conditions.isEmpty()) {
        m_conditions.clear();
        emit conditionsChanged();
    }
    if (!m_andPolicy) {
        m_andPolicy = true;
        emit andPolicyChanged();
    }
}

void OVTQueryModel::refresh()
{
    rebuildQuery();
}

QString OVTQueryModel::getLastExecutedQuery() const
{
    return m_lastExecutedQuery;
}

const ListRows& OVTQueryModel::rows() const
{
    if (m_statement && !m_plan.built && !m_baseRowsRead) {
        // The base query's first rows, read when something first looks at them: to whoever looks,
        // the list has always held them, so nothing is announced.
        auto* self = const_cast<OVTQueryModel*>(this);
        self->m_baseRowsRead = true;
        if (!self->loadPage(self->m_plan, self->m_rows))
            self->m_plan.cursor.finish();
    }
    return m_rows;
}

bool OVTQueryModel::setBaseQuery(const QString& baseQuery)
{
    return takeColumns(baseQuery, std::make_unique<PlainListStatement>(baseQuery));
}

bool OVTQueryModel::setListStatement(std::unique_ptr<ListStatement> statement)
{
    const QString baseQuery = statement->baseQuery();
    return takeColumns(baseQuery, std::move(statement));
}

bool OVTQueryModel::takeColumns(const QString& baseQuery, std::unique_ptr<ListStatement> statement)
{
    m_baseQuery.clear();
    // The columns without the rows: a list is not run before a view asks for it.
    QSqlQuery query(*storage::db());
    if (!archive::runStatement(query, QStringLiteral("OVTQueryModel::setBaseQuery()"),
                               baseQuery + QLatin1String(" LIMIT 0")))
        return false;
    beginResetModel();
    m_rows.clear();
    m_columns = query.record();
    m_statement = std::move(statement);
    m_plan = Plan();
    m_firstPages.clear();
    m_baseRowsRead = false;
    m_baseQuery = baseQuery;
    m_roleNames.clear();
    for (int i = 0; i < m_columns.count(); ++i)
        m_roleNames.insert(Qt::UserRole + 1 + i, m_columns.fieldName(i).toUtf8());
    endResetModel();
    queryChange();
    return true;
}

void OVTQueryModel::rebuildQuery()
{
    m_lastExecutedQuery.clear();
    if (m_baseQuery.isEmpty()) {
        qDebug() << "No base query set!";
        return;
    }
    if (m_roleNames.isEmpty()) {
        qDebug() << "No roles available!";
        return;
    }
    const QString text = modifyQueryString(m_baseQuery);
    m_lastExecutedQuery = replaceInnerClauseMarker(text, QString());
    publish();

    Plan plan = newPlan();
    const int rows = countRows(plan);
    if (rows < 0)
        return;
    plan.dense = isDense(plan, rows);
    plan.order.walk = walks(plan);
    ListRows firstPage;
    if (!reusePage(plan, firstPage)) {
        // Kept for the next rebuild only where the changes since can be followed, as of the log's last
        // change before it is read: a change committed in between is tested again then.
        FirstPage kept;
        const bool keep = !plan.stamp.isEmpty() && !plan.order.walk && m_statement->followsChanges();
        if (keep)
            kept.change = archive::ListChangeLog::last(*storage::db());
        if (!loadPage(plan, firstPage, keep && kept.change >= 0 ? &kept : nullptr))
            return;
        if (!kept.statement.isEmpty()) {
            kept.values = plan.values;
            kept.values.remove(rowSetName());
            kept.serial = plan.serial;
            kept.cursor = plan.cursor;
            kept.rows = firstPage;
            m_firstPages.prepend(std::move(kept));
            while (m_firstPages.size() > keptPages)
                m_firstPages.removeLast();
        }
    }
    m_count = rows;
    emit countChanged();

    beginResetModel();
    m_rows = std::move(firstPage);
    m_plan = std::move(plan);
    endResetModel();
    queryChange();
    emit queryChanged();
}

OVTQueryModel::Plan OVTQueryModel::newPlan() const
{
    Plan plan;
    plan.built = true;
    plan.stamp = archive::changeStamp(*storage::db());
    plan.serial = archive::connectionSerial(*storage::db());
    plan.filter.where = m_built.where;
    plan.filter.linked = m_built.linked;
    plan.countFilter.where = m_builtCount.where;
    plan.countFilter.linked = m_builtCount.linked;
    plan.filter.inner = getInnerClause();
    plan.countFilter.inner = getInnerCountClause();
    if (plan.countFilter.inner.isEmpty())
        plan.searchRows = m_searchRows;
    plan.order.key = m_built.sortKey;
    plan.order.ascending = m_sortOrder == Qt::AscendingOrder;
    plan.order.caseSensitive = m_sortCaseSensitive;
    plan.key = m_statement->keyExpression(plan.order.key, plan.filter.linked);
    if (!plan.key.isEmpty() && !plan.order.caseSensitive)
        plan.key += QLatin1String(" COLLATE NOCASE");
    plan.cursor = ListCursor(plan.order.ascending, !plan.key.isEmpty());

    for (auto it = m_boundValues.cbegin(); it != m_boundValues.cend(); ++it)
        plan.values.insert(it.key(), it.value());
    if (!m_innerClause.isEmpty()) {
        // The values of the statement taken in, as its list published them: later pages bind the
        // same ones, whatever that list does meanwhile.
        PublishedQueries& table = published();
        QMutexLocker lock(&table.mutex);
        for (const QString& name : placeholdersIn(m_innerClause)) {
            const auto value = table.values.constFind(name);
            if (value != table.values.cend() && !plan.values.contains(name))
                plan.values.insert(name, value.value());
        }
    }
    return plan;
}

bool OVTQueryModel::runPlanned(QSqlQuery& query, const QString& sql, const Plan& plan)
{
    const QString where = QStringLiteral("OVTQueryModel::rebuildQuery()");
    if (!archive::prepareStatement(query, where, sql))
        return false;
    m_running = &plan;
    bindQueryValues(query);
    m_running = nullptr;
    return archive::execStatement(query, where);
}

namespace {

bool restricts(const ListFilter& filter)
{
    return (filter.where != QLatin1String(" WHERE 1") && !filter.where.isEmpty()) || !filter.linked.isEmpty() ||
           !filter.inner.isEmpty();
}

} // namespace

ListCounts::Counted OVTQueryModel::counted(ListCounts::Count count, const Plan& plan)
{
    QStringList names = placeholdersIn(count.statement).values();
    names.sort();
    for (const QString& name : names)
        count.values.append(plan.values.value(name));
    // Conditions on today's date hold for the day they were counted on.
    if (count.statement.contains(QLatin1String("'now'")))
        count.values.append(QDateTime::currentDateTimeUtc().date());
    const auto run = [this, &plan](const QString& sql) {
        QSqlQuery query(*storage::db());
        query.setForwardOnly(true);
        if (!runPlanned(query, sql, plan))
            return QVariant();
        if (!query.next()) {
            storage::queryFailed(QStringLiteral("OVTQueryModel::rebuildQuery()"), query);
            return QVariant();
        }
        return query.value(0);
    };
    const ListStatement* statement = m_statement.get();
    return m_counts.count(*storage::db(), count, plan.stamp, plan.serial, run,
                          [statement](const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements) {
                              return statement->changedRows(changes, ids, statements);
                          });
}

ListCounts::Count OVTQueryModel::rowsCount(const ListFilter& countFilter, const ListFilter& filter) const
{
    ListCounts::Count count;
    // A whole table is counted from its pages alone, faster than its ids are collected.
    count.set = m_statement->followsChanges() && restricts(countFilter) && RowSet::prepare(*storage::db());
    if (!count.set) {
        count.statement = m_statement->countStatement(countFilter);
        return count;
    }
    const QString set = QLatin1String("SELECT ") + QLatin1String(RowSet::function) + QLatin1String("(ovt_row_id) FROM (");
    count.statement = set + m_statement->rowsStatement(countFilter) + u')';
    // The rows touched are tested one by one, as a page tests them.
    const ListStatement* statement = m_statement.get();
    count.among = [statement, filter, set](const QString& ids) {
        ListFilter among = filter;
        among.inOrder = false;
        among.keyset = statement->rowId() + QLatin1String(" IN (") + ids + u')';
        return set + statement->rowsStatement(among) + u')';
    };
    return count;
}

int OVTQueryModel::countRows(Plan& plan)
{
    if (!plan.searchRows.isEmpty()) {
        // A search counted ahead by the archive reads none of its rows; the pages test theirs against
        // the search itself.
        QMap<QString, QVariant> values;
        ListCounts::Count ahead;
        ahead.statement =
            getCustomCount(m_searchPlaceholder, plan.values.value(m_searchPlaceholder).toString(), &values);
        if (!ahead.statement.isEmpty()) {
            plan.values.insert(values);
            const ListCounts::Counted rows = counted(ahead, plan);
            if (rows.rows >= 0)
                return int(rows.rows);
        }
    }
    // Counts kept ahead of the writes, where they can tell this one. Fewer rows are still collected as
    // the set the pages test their rows against and the counts after a save follow; more would cost the
    // collection more than the pages gain.
    if (const QString kept = getKeptCount(); !kept.isEmpty()) {
        // Once a set, the same statement with the same values stays one: the set follows the saves.
        QStringList names = placeholdersIn(kept).values();
        names.sort();
        QString choice = kept;
        for (const QString& name : names)
            choice += u'\n' + plan.values.value(name).toString();
        if (choice != m_keptSetChoice && spanExceeds(m_keptSetRows)) {
            ListCounts::Count count;
            count.statement = kept;
            const qint64 rows = counted(count, plan).rows;
            if (rows > m_keptSetRows)
                return int(rows);
            if (rows >= 0)
                m_keptSetChoice = choice;
        }
    }
    ListCounts::Count count = rowsCount(plan.countFilter, plan.filter);
    if (count.set && !plan.searchRows.isEmpty())
        count.statement = QLatin1String("SELECT ") + QLatin1String(RowSet::function) +
                          QLatin1String("(ovt_row_id) FROM (") + plan.searchRows + u')';
    const ListCounts::Counted rows = counted(count, plan);
    // The pages read in order test each row against the rows counted, not the conditions again.
    if (count.set && rows.rows >= 0)
        plan.values.insert(rowSetName(), rows.set.toBytes());
    return int(rows.rows);
}

bool OVTQueryModel::spanExceeds(qint64 rows)
{
    // No more ids between the table's first and last than `rows`: no more rows either.
    const QString span = m_statement->idSpanStatement();
    return span.isEmpty() || archive::firstInteger(QStringLiteral("OVTQueryModel::rebuildQuery()"), span) > rows;
}

bool OVTQueryModel::isDense(const Plan& plan, int rows)
{
    if (!restricts(plan.filter))
        return true;
    // The list's rows are at most as many as the ids between its first and last: rows that fill an eighth
    // of that span are dense without the whole table counted.
    const QString span = m_statement->idSpanStatement();
    if (!span.isEmpty()) {
        const int most = archive::firstInteger(QStringLiteral("OVTQueryModel::rebuildQuery()"), span);
        if (most > 0 && qint64(rows) * 8 >= most)
            return true;
    }
    const qint64 all = counted(rowsCount(ListFilter(), ListFilter()), plan).rows;
    return all < 0 || qint64(rows) * 8 >= all;
}

bool OVTQueryModel::walks(const Plan& plan)
{
    // A walk finds a page of a few rows only after most of the others: those are sorted instead.
    const QStringList indexes = m_statement->walkIndexes(plan.order.key);
    if (indexes.isEmpty() || !plan.order.caseSensitive || !plan.dense)
        return false;
    auto present = m_walkIndexes.find(plan.order.key);
    if (present == m_walkIndexes.end()) {
        // Without its indexes a walk would read a whole table for every row it comes from.
        QStringList names;
        archive::Bindings bindings;
        for (int i = 0; i < indexes.size(); ++i) {
            names.append(QStringLiteral(":index%1").arg(i));
            bindings.append({names.last(), indexes.at(i)});
        }
        const int found = archive::firstInteger(
            QStringLiteral("OVTQueryModel::rebuildQuery()"),
            QLatin1String("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN (") +
                names.join(QLatin1String(", ")) + u')',
            bindings);
        present = m_walkIndexes.insert(plan.order.key, found == indexes.size());
    }
    return present.value();
}

namespace {

// More ids than this are selected by their statement rather than listed.
constexpr int listedOrphans = 2000;

} // namespace

QString OVTQueryModel::orphanIds(const Plan& plan)
{
    const QString statement = m_statement->orphanStatement(plan.order.key);
    if (!RowSet::prepare(*storage::db()))
        return statement;
    ListCounts::Count count;
    count.set = true;
    const QString set = QLatin1String("SELECT ") + QLatin1String(RowSet::function) + QLatin1String("(id) FROM (");
    count.statement = set + statement + u')';
    const QString rowId = m_statement->rowId();
    ListFilter test;
    test.where = QLatin1String(" WHERE ") + m_statement->orphanTest(plan.order.key);
    const ListStatement* list = m_statement.get();
    count.among = [list, rowId, test](const QString& ids) {
        ListFilter among = test;
        among.keyset = rowId + QLatin1String(" IN (") + ids + u')';
        return QLatin1String("SELECT ") + QLatin1String(RowSet::function) + QLatin1String("(ovt_row_id) FROM (") +
               list->rowsStatement(among) + u')';
    };
    // Read through the connection's own statement when the set cannot be kept.
    const ListCounts::Counted orphans = counted(count, plan);
    if (orphans.rows < 0 || orphans.rows > listedOrphans)
        return statement;
    QStringList ids;
    for (const qint64 id : orphans.set.ids())
        ids.append(QString::number(id));
    return ids.join(QLatin1String(", "));
}

bool OVTQueryModel::reachesOrphans(const Plan& plan, ListCursor::Segment segment, int got, int limit,
                                   const QVariant& lastKey)
{
    if (got < limit)
        return true;
    const bool ascending = plan.order.ascending;
    QSqlQuery query(*storage::db());
    // The key of the rows the walk does not reach, and whether the page's last key lies beyond it.
    const QString orphanKey = m_statement->orphanKey(plan.order.key);
    const QString sql = QLatin1String("SELECT ") + orphanKey + QLatin1String(" IS NULL, :ovt_last_key ") +
                        (ascending ? u'<' : u'>') + u' ' + orphanKey;
    if (!archive::runStatement(query, QStringLiteral("OVTQueryModel::rebuildQuery()"), sql,
                               {{QStringLiteral(":ovt_last_key"), lastKey}}) ||
        !query.next())
        return true;
    if (query.value(0).toBool()) {
        // NULL keys are a segment of their own: first in ascending order, last in descending.
        return segment == ListCursor::Segment::NullKeys ||
               (segment == ListCursor::Segment::All && (ascending || lastKey.isNull()));
    }
    if (segment == ListCursor::Segment::NullKeys)
        return false;
    if (lastKey.isNull())
        return !ascending;
    return !query.value(1).toBool();
}

ListFilter OVTQueryModel::pageFilter(const Plan& plan) const
{
    // A page of many passing rows is read in its order, each row tested as it comes; one of few, as the
    // count finds them.
    ListFilter filter = plan.dense ? plan.filter : plan.countFilter;
    filter.inOrder = plan.dense && plan.built && !plan.filter.where.isEmpty();
    if (filter.inOrder && plan.values.contains(rowSetName()))
        filter.rows = QLatin1String(RowSet::containsFunction) + u'(' + m_statement->rowId() + QLatin1String(", ") +
                      rowSetName() + u')';
    return filter;
}

namespace {

const QString& afterKeyName()
{
    static const QString name = QStringLiteral(":ovt_after_key");
    return name;
}

const QString& afterRowName()
{
    static const QString name = QStringLiteral(":ovt_after_row");
    return name;
}

} // namespace

bool OVTQueryModel::reusePage(Plan& plan, ListRows& rows)
{
    if (m_firstPages.isEmpty() || plan.stamp.isEmpty() || plan.order.walk || !m_statement->followsChanges())
        return false;
    const ListFilter filter = pageFilter(plan);
    const QString statement = m_statement->pageStatement(filter, plan.order, rowsLoadedAtOnce);
    // Conditions on today's date hold for the day the page was read on.
    if (statement.contains(QLatin1String("'now'")))
        return false;
    QMap<QString, QVariant> values = plan.values;
    values.remove(rowSetName());
    qsizetype at = 0;
    while (at < m_firstPages.size() &&
           (m_firstPages.at(at).statement != statement || m_firstPages.at(at).values != values))
        ++at;
    if (at == m_firstPages.size())
        return false;
    // Taken again or read anew: either way this one goes.
    FirstPage kept = m_firstPages.takeAt(at);
    if (kept.serial != plan.serial)
        return false;
    QSqlDatabase& database = *storage::db();
    if (!RowSet::prepare(database))
        return false;
    const archive::ListChanges changes = archive::ListChangeLog::since(database, kept.change, ListCounts::changeLimit);
    const auto run = [&database](const QString& sql) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!archive::runStatement(query, QStringLiteral("OVTQueryModel::rebuildQuery()"), sql) || !query.next())
            return QVariant();
        return query.value(0);
    };
    const ListStatement* list = m_statement.get();
    QSet<qint64> touched;
    if (!changes.complete ||
        !ListCounts::touchedRows(changes, run,
                                 [list](const archive::ListChanges& changed, QSet<qint64>* ids, QStringList* statements) {
                                     return list->changedRows(changed, ids, statements);
                                 },
                                 &touched))
        return false;
    QStringList ids;
    for (const qint64 id : std::as_const(touched)) {
        // A row of the page may have changed or left it.
        if (kept.ids.contains(id))
            return false;
        ids.append(QString::number(id));
    }
    if (!ids.isEmpty()) {
        // Nor may a touched row have come into it: none of them passes at a place before the page's end.
        const QString rest = kept.cursor.condition(plan.key, m_statement->rowId(), afterKeyName(), afterRowName());
        if (rest.isEmpty())
            return false;
        ListFilter touchedRows = filter;
        touchedRows.keyset = m_statement->rowId() + QLatin1String(" IN (") + ids.join(QLatin1String(", ")) +
                             QLatin1String(") AND (NOT ") + rest +
                             // NULL keys come first in ascending order: on the page.
                             (plan.order.ascending && !plan.key.isEmpty()
                                  ? QLatin1String(" OR ") + plan.key + QLatin1String(" IS NULL)")
                                  : QStringLiteral(")"));
        Plan probe = plan;
        probe.cursor = kept.cursor;
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!runPlanned(query,
                        QLatin1String("SELECT COUNT(*) FROM (") +
                            m_statement->pageStatement(touchedRows, plan.order, 0) + u')',
                        probe) ||
            !query.next() || query.value(0).toLongLong() != 0)
            return false;
    }
    rows = kept.rows;
    plan.cursor = kept.cursor;
    kept.change = changes.last;
    m_firstPages.prepend(std::move(kept));
    return true;
}

bool OVTQueryModel::loadPage(Plan& plan, ListRows& rows, FirstPage* first)
{
    const QString& keyName = afterKeyName();
    const QString& rowName = afterRowName();
    const QString rowId = m_statement->rowId();
    int wanted = rowsLoadedAtOnce;
    while (wanted > 0 && !plan.cursor.atEnd()) {
        ListFilter filter = pageFilter(plan);
        filter.keyset = plan.cursor.condition(plan.key, rowId, keyName, rowName);
        ListOrder order = plan.order;
        if (order.walk)
            filter.orphanKeyset =
                plan.cursor.condition(m_statement->orphanKey(order.key), rowId, keyName, rowName);
        const int limit = rowId.isEmpty() ? 0 : wanted;
        QSqlQuery query(*storage::db());
        int got = 0;
        QVariant lastKey;
        qlonglong lastRow = 0;
        // A walk reads the rows it does not reach only for a page that gets to their key.
        for (int pass = 0; pass < 2; ++pass) {
            query = QSqlQuery(*storage::db());
            if (!runPlanned(query, m_statement->pageStatement(filter, order, limit), plan))
                return false;
            // Stepping to the end resets the statement: the page keeps its rows, not the read.
            got = query.last() ? query.at() + 1 : 0;
            if (query.lastError().isValid()) {
                storage::queryFailed(QStringLiteral("OVTQueryModel::rebuildQuery()"), query);
                return false;
            }
            lastKey = QVariant();
            lastRow = 0;
            if (got > 0) {
                const QSqlRecord record = query.record();
                int keyColumn = record.indexOf(QStringLiteral("ovt_sort_key"));
                if (keyColumn < 0 && !plan.order.key.isEmpty())
                    keyColumn = record.indexOf(plan.order.key);
                if (keyColumn >= 0)
                    lastKey = query.value(keyColumn);
                lastRow = query.value(record.indexOf(QStringLiteral("ovt_row_id"))).toLongLong();
            }
            if (!order.walk || pass > 0 || !reachesOrphans(plan, plan.cursor.segment(), got, limit, lastKey))
                break;
            order.orphans = orphanIds(plan);
            if (order.orphans.isEmpty())
                break;
        }
        const bool whole = first && wanted == rowsLoadedAtOnce && !order.walk && got == limit && limit > 0 &&
                           plan.cursor.segment() == ListCursor::Segment::All;
        if (whole) {
            const int idColumn = query.record().indexOf(QStringLiteral("ovt_row_id"));
            for (int i = 0; i < got && idColumn >= 0; ++i) {
                if (query.seek(i))
                    first->ids.insert(query.value(idColumn).toLongLong());
            }
            if (idColumn >= 0 && first->ids.size() == got)
                first->statement = m_statement->pageStatement(filter, order, limit);
        }
        rows.append(std::move(query), got);
        plan.cursor.advance(got, limit > 0 && got == limit, lastKey, lastRow);
        // A page that ends among the NULL keys is not kept: where a touched row falls is told by the key.
        if (first && plan.cursor.segment() != ListCursor::Segment::Keys)
            first->statement.clear();
        wanted -= got;
    }
    return true;
}

QHash<int, QByteArray> OVTQueryModel::roleNames() const
{
    return m_roleNames;
}

void OVTQueryModel::setSortColumn(const QString& column)
{
    if (ovt::assign(m_sortColumn, column))
        emit sortColumnChanged();
}

void OVTQueryModel::setSortOrder(Qt::SortOrder order)
{
    if (ovt::assign(m_sortOrder, order))
        emit sortOrderChanged();
}

void OVTQueryModel::setSortCaseSensitive(bool sensitive)
{
    if (ovt::assign(m_sortCaseSensitive, sensitive))
        emit sortCaseSensitiveChanged();
}

void OVTQueryModel::setCount(int count)
{
    if (ovt::assign(m_count, count))
        emit countChanged();
}

void OVTQueryModel::setConditions(const QVariantList& conditions)
{
    if (ovt::assign(m_conditions, conditions))
        emit conditionsChanged();
}

void OVTQueryModel::setAndPolicy(bool andPolicy)
{
    if (ovt::assign(m_andPolicy, andPolicy))
        emit andPolicyChanged();
}

void OVTQueryModel::setInnerClause(const QString& innerClause)
{
    if (m_innerClause == innerClause)
        return;
    if (!innerClause.isEmpty()) {
        // Only a statement that a list built itself, with its values bound, may restrict another
        // list; what goes into this list's statements is the one that list published with it.
        PublishedQueries& table = published();
        QMutexLocker lock(&table.mutex);
        QString restriction;
        QString kept;
        for (auto it = table.statements.cbegin(); it != table.statements.cend() && restriction.isEmpty(); ++it) {
            if (it.value().first == innerClause) {
                restriction = it.value().second;
                kept = table.kept.value(it.key());
            }
        }
        if (restriction.isEmpty()) {
            qWarning().noquote() << "Inner clause refused, not the statement of an archive list:" << innerClause;
            return;
        }
        m_innerRestriction = restriction;
        m_innerKept = kept;
    } else {
        m_innerRestriction.clear();
        m_innerKept.clear();
    }
    m_innerClause = innerClause;
    emit innerClauseChanged();
}

bool OVTQueryModel::isKnownColumn(const QString& name) const
{
    if (name.isEmpty())
        return false;
    for (const QByteArray& role : m_roleNames) {
        if (QLatin1String(role) == name)
            return true;
    }
    const QStringList parts = name.split(u'.');
    if (parts.size() != 2)
        return false;
    QString table = parts.at(0);
    if (table == QLatin1String("creators") || table == QLatin1String("modifiers"))
        table = QStringLiteral("operators");
    auto it = m_tableColumns.find(table);
    if (it == m_tableColumns.end()) {
        QStringList columns;
        QSqlDatabase* database = storage::db();
        if (database->tables().contains(table)) {
            const QSqlRecord fields = database->record(table);
            for (int i = 0; i < fields.count(); ++i)
                columns.append(fields.fieldName(i));
        }
        // An unknown table is not cached: the archive may not be open yet.
        if (columns.isEmpty())
            return false;
        it = m_tableColumns.insert(table, columns);
    }
    return it->contains(parts.at(1));
}

void OVTQueryModel::queryChange()
{
    emit updated();
}

QString OVTQueryModel::modifyQueryString(QString baseQuery)
{
    QueryTextInput input;
    input.conditions = m_conditions;
    input.andPolicy = m_andPolicy;
    input.placeholderPrefix = m_placeholderPrefix;
    input.sortColumn = m_sortColumn;
    input.sortAscending = m_sortOrder == Qt::AscendingOrder;
    input.sortCaseSensitive = m_sortCaseSensitive;
    input.customCondition = [this](const QString& placeholder) { return getCustomCondition(placeholder); };
    input.knownColumn = [this](const QString& name) { return isKnownColumn(name); };
    if (m_statement) {
        const ListStatement* statement = m_statement.get();
        input.linkedTable = [statement](const QString& table) { return statement->isLinkedTable(table); };
        input.linkedClause = [statement](const QString& linked) { return statement->linkedClause(linked); };
    }
    m_built = buildQueryText(baseQuery, input);
    m_boundValues = m_built.boundValues;
    // The same conditions with the same placeholders in the count's form: the custom one's, and those on
    // joined tables on the list's own rows.
    QString customPlaceholder;
    QString customCount;
    input.customCondition = [&](const QString& placeholder) {
        customPlaceholder = placeholder;
        customCount = getCustomCountCondition(placeholder);
        return customCount;
    };
    if (m_statement) {
        const ListStatement* statement = m_statement.get();
        input.joinedCondition = [statement](const QString& table, const QString& condition) {
            return statement->joinedCondition(table, condition);
        };
    }
    m_builtCount = buildQueryText(baseQuery, input);
    // A search that is the list's only condition is counted as the union of its sets.
    m_searchRows.clear();
    m_searchPlaceholder.clear();
    if (!customCount.isEmpty() && m_builtCount.linked.isEmpty() &&
        m_builtCount.where == QLatin1String(" WHERE 1 AND (") + customCount + u')') {
        m_searchRows = getCustomRows(customPlaceholder);
        m_searchPlaceholder = customPlaceholder;
    }
    if (m_statement && !m_built.linked.isEmpty() && m_built.text.startsWith(baseQuery)) {
        // Columns that show linked rows show those that pass the linked conditions.
        m_built.text = m_statement->baseQuery(m_built.linked) + m_built.text.mid(baseQuery.size());
    }
    return m_built.text;
}

void OVTQueryModel::bindQueryValues(QSqlQuery& query)
{
    if (!m_running)
        return;
    // Only the placeholders the statement holds are bound, each under its whole name (":q1_pattern1"
    // is not ":q1_pattern10").
    static const QString keyName = QStringLiteral(":ovt_after_key");
    static const QString rowName = QStringLiteral(":ovt_after_row");
    for (const QString& name : placeholdersIn(query.lastQuery())) {
        if (name == keyName)
            query.bindValue(name, m_running->cursor.lastKey());
        else if (name == rowName)
            query.bindValue(name, m_running->cursor.lastRow());
        else if (const auto value = m_running->values.constFind(name); value != m_running->values.cend())
            query.bindValue(name, value.value());
    }
}

QString OVTQueryModel::getInnerClause() const
{
    return QString();
}

QString OVTQueryModel::getInnerCountClause() const
{
    return getInnerClause();
}

QString OVTQueryModel::getCustomCondition(const QString& placeholder) const
{
    Q_UNUSED(placeholder)
    return QString();
}

QString OVTQueryModel::getCustomRows(const QString& placeholder) const
{
    Q_UNUSED(placeholder)
    return QString();
}

QString OVTQueryModel::getCustomCount(const QString& placeholder, const QString& pattern,
                                      QMap<QString, QVariant>* values) const
{
    Q_UNUSED(placeholder)
    Q_UNUSED(pattern)
    Q_UNUSED(values)
    return QString();
}

QString OVTQueryModel::getCustomCountCondition(const QString& placeholder) const
{
    return getCustomCondition(placeholder);
}

void OVTQueryModel::publish()
{
    PublishedQueries& table = published();
    QMutexLocker lock(&table.mutex);
    unpublish(table, m_placeholderPrefix);
    for (auto it = m_boundValues.cbegin(); it != m_boundValues.cend(); ++it)
        table.values.insert(it.key(), it.value());
    // The rows for another list to restrict itself by, in the count's form: sets that it looks into.
    ListFilter filter;
    filter.where = m_builtCount.where;
    filter.linked = m_builtCount.linked;
    const QString restriction = m_statement ? m_statement->restrictionStatement(filter) : m_lastExecutedQuery;
    table.statements.insert(m_placeholderPrefix, qMakePair(m_lastExecutedQuery, restriction));
    if (const QString kept = getKeptCondition(); !kept.isEmpty())
        table.kept.insert(m_placeholderPrefix, kept);
}

QString OVTQueryModel::getKeptCount() const
{
    return QString();
}

QString OVTQueryModel::getKeptCondition() const
{
    return QString();
}
