#pragma once

#include "ovt_common_global.h"
#include "services/assign.h"

#include <QString>
#include <QVariant>

class OVTModel;
class OVTQueryModel;
class QObject;

// Small statements that several archive entities share: finding a row by a unique value, counting the
// rows that refer to an entity, and adopting or storing an imported record.
namespace archive {

// The setter rule's helper under its earlier name, for the documents' setters.
using ovt::assign;

// `code`, or the next code of the same letter that no row of `table` holds: objects made within one
// millisecond would otherwise share the code that a unique column refuses.
OVT_COMMON_EXPORT QString unusedCode(const QString& table, const QString& code);

// The count that `sql` gives with `id` bound to ":id"; -1 without the read permission, when the
// statement fails (logged under `where`) or gives no integer.
OVT_COMMON_EXPORT int countReferences(const QString& sql, int id, const QString& where);

// Import of a record: takes `storedId` as the object's row when it is not -1 (the stored row stays as
// it is), else stores the object as a new row. The messages go to the log.
OVT_COMMON_EXPORT bool adoptOrInsert(OVTModel& object, int storedId, const char* notFoundMessage,
                                     const char* foundMessage);

// The list model of `baseQuery` under `parent`; null (and nothing left behind) when the query fails.
OVT_COMMON_EXPORT OVTQueryModel* listModel(QObject* parent, const QString& baseQuery);

} // namespace archive
