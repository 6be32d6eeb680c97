#include "archive/listrowsearch.h"

#include <QAbstractItemModel>
#include <QDebug>

ListRowSearch::ListRowSearch(QObject* parent) : QObject(parent) {}

int ListRowSearch::rowOf(QAbstractItemModel* list, const QString& role, const QVariant& value) const
{
    if (!list)
        return -1;
    const int roleId = list->roleNames().key(role.toUtf8(), -1);
    if (roleId < 0) {
        qDebug() << "ListRowSearch: the list has no role" << role;
        return -1;
    }
    int row = 0;
    for (;;) {
        const int loaded = list->rowCount();
        for (; row < loaded; ++row) {
            if (list->data(list->index(row, 0), roleId) == value)
                return row;
        }
        if (!list->canFetchMore(QModelIndex()))
            return -1;
        list->fetchMore(QModelIndex());
        // A page that brings nothing ends the search rather than asking again for ever.
        if (list->rowCount() <= loaded)
            return -1;
    }
}
