/*
 * Holds the SQL and the value transfer for a table row with a name and a description; the table
 * comes from getTable(). The insert and update texts share the placeholder names that
 * bindObjectValues() fills, and the select text fixes the column positions that fillObjectValues()
 * reads. A change to one of these texts therefore has to be followed in the matching method.
 */
#include "archive/describedmodel.h"

#include "archive/archivelookup.h"
#include "archive/statementrunner.h"
#include "services/assign.h"

#include <QSqlQuery>

DescribedModel::DescribedModel(QObject* parent) : OVTModel(parent, -1) {}

DescribedModel::~DescribedModel() = default;

void DescribedModel::set_name(const QString& value)
{
    if (ovt::assign(m_name, value))
        emit nameChanged();
}

void DescribedModel::set_description(const QString& value)
{
    if (ovt::assign(m_description, value))
        emit descriptionChanged();
}

bool DescribedModel::saveImage(QUrl url)
{
    // Access is checked first, so a refused call returns false before the base class does
    // anything.
    if (!isAllowed(Access::Write))
        return false;
    return OVTModel::saveImage(url);
}

int DescribedModel::searchName() const
{
    // metaObject() gives the class of the actual object, so the log label names the subclass.
    return archive::firstInteger(QLatin1String(metaObject()->className()) + QLatin1String("::search()"),
                                 QStringLiteral("SELECT id FROM %1 WHERE name = :name").arg(getTable()),
                                 {{QStringLiteral(":name"), m_name}});
}

QString DescribedModel::computeIdDate() const
{
    return archive::unusedCode(getTable(), OVTModel::computeIdDate());
}

QString DescribedModel::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO %1 (id_ovt, name, description, creation_date, modification_date) "
                          "VALUES (:id_ovt, :name, :description, :creation_date, :modification_date)")
        .arg(getTable());
}

// The id code, once stored, stays.
QString DescribedModel::getUpdateQuery() const
{
    return QStringLiteral("UPDATE %1 SET name = :name, description = :description, creation_date = :creation_date, "
                          "modification_date = :modification_date WHERE id = :id")
        .arg(getTable());
}

QString DescribedModel::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, description FROM %1 WHERE id = :id")
        .arg(getTable());
}

QString DescribedModel::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(getTable());
}

void DescribedModel::bindObjectValues(QSqlQuery& query) const
{
    // Only these two placeholders are bound here; the id code, the dates and :id are not.
    query.bindValue(QStringLiteral(":name"), m_name);
    query.bindValue(QStringLiteral(":description"), m_description);
}

void DescribedModel::fillObjectValues(QSqlQuery& query)
{
    // Positions follow getSelectQuery(): 0 to 2 are the id code and the dates. Both members are
    // set before either signal goes out, so a listener never sees the new name beside the old
    // description.
    m_name = query.value(3).toString();
    m_description = query.value(4).toString();
    emit nameChanged();
    emit descriptionChanged();
}
