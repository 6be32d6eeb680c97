/*
 * Ties protocol records to the archive's shared helpers: it supplies the name lookup, the SQL and
 * the log texts, while the helpers do the database work.
 */
#include "archive/protocol.h"

#include "archive/archivelookup.h"

Protocol::Protocol(QObject* parent) : DescribedModel(parent) {}

Protocol::~Protocol() = default;

int Protocol::search(const Protocol* object)
{
    // A null object gives -1, the same answer as a name that is not stored.
    return object ? object->searchName() : -1;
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

OVTQueryModel* Protocol::getDataModel(QObject* parent)
{
    return archive::listModel(parent, QStringLiteral("SELECT * from protocols"));
}

QString Protocol::getTable() const
{
    return QStringLiteral("protocols");
}
