#include "archive/ovtquerymodel.h"

#include "archive/ovt_storage.h"
#include "archive/querycondition.h"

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
    QHash<QString, QString> statements; // by placeholder prefix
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
}

std::atomic<int> placeholderCounter{0};

// Rows loaded by a rebuild before the view fetches the rest on demand.
constexpr int rowsLoadedAtOnce = 512;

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
    if (role < Qt::UserRole)
        return QSqlQueryModel::data(item, role);
    const int column = role - Qt::UserRole - 1;
    if (column < 0)
        return QVariant();
    return QSqlQueryModel::data(index(item.row(), column), Qt::DisplayRole);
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

bool OVTQueryModel::setBaseQuery(const QString& baseQuery)
{
    m_baseQuery.clear();
    QSqlQuery query(*storage::db());
    if (!query.exec(baseQuery)) {
        storage::queryFailed(QStringLiteral("OVTQueryModel::setBaseQuery()"), query);
        return false;
    }
    setQuery(std::move(query));
    if (lastError().isValid())
        return false;
    m_baseQuery = baseQuery;
    m_roleNames.clear();
    const QSqlRecord columns = record();
    for (int i = 0; i < columns.count(); ++i)
        m_roleNames.insert(Qt::UserRole + 1 + i, columns.fieldName(i).toUtf8());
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
    QSqlQuery query(*storage::db());
    const bool prepared = query.prepare(replaceInnerClauseMarker(text, getInnerClause()));
    if (prepared)
        bindQueryValues(query);
    m_lastExecutedQuery = replaceInnerClauseMarker(text, QString());
    publish();
    if (!prepared || !query.exec()) {
        storage::queryFailed(QStringLiteral("OVTQueryModel::rebuildQuery()"), query);
        return;
    }

    int rows = 0;
    if (query.driver()->hasFeature(QSqlDriver::QuerySize))
        rows = query.size();
    else if (query.last())
        rows = query.at() + 1;
    m_count = rows;
    emit countChanged();

    setQuery(std::move(query));
    while (rowCount() < rowsLoadedAtOnce && canFetchMore())
        fetchMore();
    emit queryChanged();
}

QHash<int, QByteArray> OVTQueryModel::roleNames() const
{
    return m_roleNames;
}

void OVTQueryModel::setSortColumn(const QString& column)
{
    if (m_sortColumn == column)
        return;
    m_sortColumn = column;
    emit sortColumnChanged();
}

void OVTQueryModel::setSortOrder(Qt::SortOrder order)
{
    if (m_sortOrder == order)
        return;
    m_sortOrder = order;
    emit sortOrderChanged();
}

void OVTQueryModel::setSortCaseSensitive(bool sensitive)
{
    if (m_sortCaseSensitive == sensitive)
        return;
    m_sortCaseSensitive = sensitive;
    emit sortCaseSensitiveChanged();
}

void OVTQueryModel::setCount(int count)
{
    if (m_count == count)
        return;
    m_count = count;
    emit countChanged();
}

void OVTQueryModel::setConditions(const QVariantList& conditions)
{
    if (m_conditions == conditions)
        return;
    m_conditions = conditions;
    emit conditionsChanged();
}

void OVTQueryModel::setAndPolicy(bool andPolicy)
{
    if (m_andPolicy == andPolicy)
        return;
    m_andPolicy = andPolicy;
    emit andPolicyChanged();
}

void OVTQueryModel::setInnerClause(const QString& innerClause)
{
    if (m_innerClause == innerClause)
        return;
    if (!innerClause.isEmpty()) {
        // The text goes into the statement as it is: only a statement that a list built itself,
        // with its values bound, may restrict another list.
        PublishedQueries& table = published();
        QMutexLocker lock(&table.mutex);
        bool isListStatement = false;
        for (auto it = table.statements.cbegin(); it != table.statements.cend() && !isListStatement; ++it)
            isListStatement = it.value() == innerClause;
        if (!isListStatement) {
            qWarning().noquote() << "Inner clause refused, not the statement of an archive list:" << innerClause;
            return;
        }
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
    input.groupingSuffix = m_groupingSuffix;
    input.sortColumn = m_sortColumn;
    input.sortAscending = m_sortOrder == Qt::AscendingOrder;
    input.sortCaseSensitive = m_sortCaseSensitive;
    input.customCondition = [this](const QString& placeholder) { return getCustomCondition(placeholder); };
    input.knownColumn = [this](const QString& name) { return isKnownColumn(name); };
    QueryText built = buildQueryText(baseQuery, input);
    m_boundValues = built.boundValues;
    return built.text;
}

void OVTQueryModel::bindQueryValues(QSqlQuery& query)
{
    // Only the placeholders the statement holds are bound, each under its whole name (":q1_pattern1"
    // is not ":q1_pattern10").
    static const QRegularExpression placeholderPattern(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> names;
    QRegularExpressionMatchIterator matches = placeholderPattern.globalMatch(query.lastQuery());
    while (matches.hasNext())
        names.insert(matches.next().captured(0));

    for (auto it = m_boundValues.cbegin(); it != m_boundValues.cend(); ++it) {
        if (names.contains(it.key()))
            query.bindValue(it.key(), it.value());
    }
    if (m_innerClause.isEmpty())
        return;
    PublishedQueries& table = published();
    QMutexLocker lock(&table.mutex);
    for (const QString& name : std::as_const(names)) {
        if (m_boundValues.contains(name) || !m_innerClause.contains(name))
            continue;
        const auto value = table.values.constFind(name);
        if (value != table.values.cend())
            query.bindValue(name, value.value());
    }
}

QString OVTQueryModel::getInnerClause() const
{
    return QString();
}

QString OVTQueryModel::getCustomCondition(const QString& placeholder) const
{
    Q_UNUSED(placeholder)
    return QString();
}

void OVTQueryModel::publish()
{
    PublishedQueries& table = published();
    QMutexLocker lock(&table.mutex);
    unpublish(table, m_placeholderPrefix);
    for (auto it = m_boundValues.cbegin(); it != m_boundValues.cend(); ++it)
        table.values.insert(it.key(), it.value());
    table.statements.insert(m_placeholderPrefix, m_lastExecutedQuery);
}
