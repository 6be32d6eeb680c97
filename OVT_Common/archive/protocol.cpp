#include "archive/protocol.h"

#include "archive/archivelookup.h"

#include <QSqlQuery>

Protocol::Protocol(QObject* parent) : OVTModel(parent, -1) {}

Protocol::~Protocol() = default;

void Protocol::set_name(const QString& value)
{
    if (archive::assign(m_name, value))
        emit nameChanged();
}

void Protocol::set_description(const QString& value)
{
    if (archive::assign(m_description, value))
        emit descriptionChanged();
}

int Protocol::search(const Protocol* object)
{
    if (!object)
        return -1;
    return archive::findId(QStringLiteral("SELECT id FROM protocols WHERE name = :name"), QStringLiteral(":name"),
                           object->name(), QStringLiteral("Protocol::search()"));
}

bool Protocol::import()
{
    return archive::adoptOrInsert(*this, search(this), "Protocol::import: protocol not found in db, creating one",
                                  "Protocol::import: protocol already in db with id");
}

int Protocol::countStudies()
{
    return archive::countReferences(QStringLiteral("SELECT COUNT(*) FROM studies_protocols WHERE protocol_id = :id"),
                                    id(), QStringLiteral("Protocol::countStudies()"));
}

bool Protocol::saveImage(QUrl url)
{
    if (!isAllowed(Access::Write))
        return false;
    return OVTModel::saveImage(url);
}

// The table holds each code once.
QString Protocol::computeIdDate() const
{
    return archive::unusedCode(getTable(), OVTModel::computeIdDate());
}

OVTQueryModel* Protocol::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from protocols"));
}

QString Protocol::getTable() const
{
    return QStringLiteral("protocols");
}

QString Protocol::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO protocols (id_ovt, name, description, creation_date, modification_date) "
                          "VALUES (:id_ovt, :name, :description, :creation_date, :modification_date)");
}

// The id code, once stored, stays.
QString Protocol::getUpdateQuery() const
{
    return QStringLiteral("UPDATE protocols SET name = :name, description = :description, "
                          "creation_date = :creation_date, "
                          "modification_date = :modification_date WHERE id = :id");
}

QString Protocol::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, description "
                          "FROM protocols WHERE id = :id");
}

QString Protocol::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM protocols WHERE id = :id");
}

void Protocol::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":name"), m_name);
    query.bindValue(QStringLiteral(":description"), m_description);
}

void Protocol::fillObjectValues(QSqlQuery& query)
{
    m_name = query.value(3).toString();
    m_description = query.value(4).toString();
    emit nameChanged();
    emit descriptionChanged();
}
