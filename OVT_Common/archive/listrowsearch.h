#pragma once

#include "ovt_common_global.h"

#include <QObject>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

// Finds a record's row in an archive list, whatever its place: a list holds only the pages a view
// has fetched, so the search fetches the further pages until the row is found or the list ends. A
// row given by its place (the next one of a walk through the list) is fetched the same way.
// QML type "ListRowSearch" of "Nuvrel" 1.0.
class OVT_COMMON_EXPORT ListRowSearch : public QObject
{
    Q_OBJECT

public:
    explicit ListRowSearch(QObject* parent = nullptr);

    // The first row of `list` whose role `role` holds `value` (numbers compare by value, whatever
    // their type); -1 when no row holds it, or with a log line when the list has no such role.
    Q_INVOKABLE int rowOf(QAbstractItemModel* list, const QString& role, const QVariant& value) const;
    // Fetches further pages of `list` until it holds row `row`; false when the list ends before it.
    Q_INVOKABLE bool fetchRow(QAbstractItemModel* list, int row) const;
};
