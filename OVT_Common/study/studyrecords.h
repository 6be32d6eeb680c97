#pragma once

#include "archive/authenticationmanager.h"

#include <QObject>
#include <QVariant>

// Small pieces that the study, its documents and its media files share.
namespace studyrecords {

// The related record of row `id` as a new child of `parent`; null (nothing left behind) when `id` is
// -1 or the row does not load.
template <typename T>
T* loadChild(QObject* parent, int id)
{
    // No row has an id below 1: a NULL reference (read back as 0) names nothing to load.
    if (id < 1)
        return nullptr;
    auto* object = new T(parent);
    if (object->load(id))
        return object;
    delete object;
    return nullptr;
}

// A reference to another row. No row has an id below 1; a NULL column read back as 0 is written as
// NULL again, so that the row's references stay valid.
inline QVariant idOrNull(int id)
{
    return id < 1 ? QVariant(QMetaType::fromType<int>()) : QVariant(id);
}

// The logged operator's id; -1 when nobody is logged in.
inline int loggedOperatorId()
{
    AuthenticationManager* manager = authenticationManager();
    return manager ? manager->loggedId() : -1;
}

} // namespace studyrecords
