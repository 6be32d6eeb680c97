#include "archive/listrowsearch.h"

#include <QAbstractItemModel>
#include <QDebug>

ListRowSearch::ListRowSearch(QObject* parent) : QObject(parent) {}

namespace {

// One further page; false when the list has none or the page brings nothing (which ends a walk
// rather than asking again for ever).
bool fetchPage(QAbstractItemModel* list)
{
    const int loaded = list->rowCount();
    if (!list->canFetchMore(QModelIndex()))
        return false;
    list->fetchMore(QModelIndex());
    return list->rowCount() > loaded;
}

} // namespace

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
        if (!fetchPage(list))
            return -1;
    }
}

bool ListRowSearch::fetchRow(QAbstractItemModel* list, int row) const
{
    if (!list || row < 0)
        return false;
    while (list->rowCount() <= row) {
        if (!fetchPage(list))
            return false;
    }
    return true;
}
