#include "archive/archivelookup.h"

#include "archive/ovtmodel.h"
#include "archive/ovtquerymodel.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QSignalBlocker>

namespace archive {

QString unusedCode(const QString& table, const QString& code)
{
    if (code.size() < 2)
        return code;
    const QString free = OVTModel::getAvailableID(table, code);
    // The free code drops leading zeros; keep the code as made when it is free.
    return free.mid(1).toLongLong() == code.mid(1).toLongLong() ? code : free;
}

int countReferences(const QString& sql, int id, const QString& where)
{
    if (!OVTModel::isAllowed(OVTModel::Access::Read))
        return -1;
    return firstInteger(where, sql, {{QStringLiteral(":id"), id}});
}

bool adoptOrInsert(OVTModel& object, int storedId, const char* notFoundMessage, const char* foundMessage)
{
    {
        // The row is taken over quietly: nothing shows the object while it is imported.
        const QSignalBlocker blocker(&object);
        object.setId(storedId);
    }
    if (storedId == -1) {
        qDebug() << notFoundMessage;
        return object.save(false);
    }
    qDebug() << foundMessage << storedId;
    return true;
}

OVTQueryModel* listModel(QObject* parent, const QString& baseQuery)
{
    auto* model = new OVTQueryModel(parent);
    if (!model->setBaseQuery(baseQuery)) {
        delete model;
        return nullptr;
    }
    return model;
}

} // namespace archive
