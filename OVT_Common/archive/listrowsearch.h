#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

// Finds a record's row in an archive list, whatever its place: a list holds only the pages a view
// has fetched, so the search fetches the further pages until the row is found or the list ends.
// QML type "ListRowSearch" of "Nuvrel" 1.0.
class OVT_COMMON_EXPORT ListRowSearch : public QObject
{
    Q_OBJECT

public:
    explicit ListRowSearch(QObject* parent = nullptr);

    // The first row of `list` whose role `role` holds `value` (numbers compare by value, whatever
    // their type); -1 when no row holds it, or with a log line when the list has no such role.
    Q_INVOKABLE int rowOf(QAbstractItemModel* list, const QString& role, const QVariant& value) const;
};
