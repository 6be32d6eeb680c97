#include "archive/tag.h"

#include "archive/archivelookup.h"

#include <QSqlQuery>

Tag::Tag(QObject* parent) : OVTModel(parent, -1) {}

Tag::~Tag() = default;

void Tag::set_name(const QString& value)
{
    if (archive::assign(m_name, value))
        emit nameChanged();
}

void Tag::set_description(const QString& value)
{
    if (archive::assign(m_description, value))
        emit descriptionChanged();
}

void Tag::set_system(bool system)
{
    m_system = system;
}

int Tag::search(const Tag* object)
{
    if (!object)
        return -1;
    return archive::findId(QStringLiteral("SELECT id FROM tags WHERE name = :name"), QStringLiteral(":name"),
                           object->name(), QStringLiteral("Tag::search()"));
}

bool Tag::import()
{
    return archive::adoptOrInsert(*this, search(this), "Tag::import: tag not found in db, creating one",
                                  "Tag::import: tag already in db with id");
}

int Tag::countDocuments()
{
    return archive::countReferences(QStringLiteral("SELECT COUNT(*) FROM documents_tags WHERE tag_id = :id"), id(),
                                    QStringLiteral("Tag::countDocuments()"));
}

bool Tag::saveImage(QUrl url)
{
    if (!isAllowed(Access::Write))
        return false;
    return OVTModel::saveImage(url);
}

// The table holds each code once.
QString Tag::computeIdDate() const
{
    return archive::unusedCode(getTable(), OVTModel::computeIdDate());
}

OVTQueryModel* Tag::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from tags"));
}

QString Tag::getTable() const
{
    return QStringLiteral("tags");
}

QString Tag::getInsertQuery() const
{
    return QStringLiteral("INSERT INTO tags (id_ovt, name, description, creation_date, modification_date) "
                          "VALUES (:id_ovt, :name, :description, :creation_date, :modification_date)");
}

// The id code, once stored, stays.
QString Tag::getUpdateQuery() const
{
    return QStringLiteral("UPDATE tags SET name = :name, description = :description, "
                          "creation_date = :creation_date, "
                          "modification_date = :modification_date WHERE id = :id");
}

QString Tag::getSelectQuery() const
{
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, description, id "
                          "FROM tags WHERE id = :id");
}

QString Tag::getDeleteQuery() const
{
    return QStringLiteral("DELETE FROM tags WHERE id = :id");
}

void Tag::bindObjectValues(QSqlQuery& query) const
{
    query.bindValue(QStringLiteral(":name"), m_name);
    query.bindValue(QStringLiteral(":description"), m_description);
}

void Tag::fillObjectValues(QSqlQuery& query)
{
    m_name = query.value(3).toString();
    m_description = query.value(4).toString();
    m_system = query.value(5).toInt() < 0;
    emit nameChanged();
    emit descriptionChanged();
}
