/*
 * Finds, counts and loads the tags of the tags table, matching them by name on import.
 */
#include "archive/tag.h"

#include "archive/archivelookup.h"

#include <QSqlQuery>

namespace {

// The row id follows the own columns; the system flag is read from it.
constexpr int rowIdColumn = 5;

} // namespace

Tag::Tag(QObject* parent) : DescribedModel(parent) {}

Tag::~Tag() = default;

void Tag::set_system(bool system)
{
    m_system = system;
}

int Tag::search(const Tag* object)
{
    // A null object gives the same -1 as a name without a row.
    return object ? object->searchName() : -1;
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

OVTQueryModel* Tag::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from tags"));
}

QString Tag::getTable() const
{
    return QStringLiteral("tags");
}

QString Tag::getSelectQuery() const
{
    // The id stands sixth, at index 5, where fillObjectValues() reads it through rowIdColumn; the
    // two must change together.
    return QStringLiteral("SELECT id_ovt, creation_date, modification_date, name, description, id FROM tags "
                          "WHERE id = :id");
}

void Tag::fillObjectValues(QSqlQuery& query)
{
    DescribedModel::fillObjectValues(query);
    // Row id -3 gives true, 0 and 7 give false. Loading a row overwrites whatever set_system()
    // stored before.
    m_system = query.value(rowIdColumn).toInt() < 0;
}
