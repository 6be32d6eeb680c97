#pragma once

#include "archive/rowset.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QSqlDatabase;

namespace archive {
struct ListChanges;
}

// The rows a list has counted, each by its statement and bound values. A count is kept while the
// archive stays as it was (see archive::changeStamp): a rebuild that changes only the order, or
// nothing, or goes back to a recent search counts no row again. The count of a list that follows the
// archive's changes is a set of the ids of its rows, kept as of one change of the list log
// (archive::ListChangeLog): after a save only the rows that the changes since touched are tested
// again, and the set is kept in step with them. A count of another list is dropped by any change.
//
// Nothing read inside a transaction of the connection is kept (its rollback would bring back the rows
// read before its changes); a set kept from before is brought up to the transaction's changes for the
// count at hand only.
class ListCounts
{
public:
    // One count of a list.
    struct Count
    {
        QString statement;   // its one value: the number of rows, or the set of their ids (RowSet::function)
        QVariantList values; // the values it binds, in the order of their names
        bool set = false;
        // For a set: the statement whose one value is the set of the rows among `ids` ("1, 2, ...")
        // that pass.
        std::function<QString(const QString& ids)> among;
    };
    struct Counted
    {
        qint64 rows = -1; // -1 when it could not be read
        RowSet set;       // the ids, for a set
    };
    // Runs a statement of the list with its values: its first value, invalid when it fails.
    using Run = std::function<QVariant(const QString& sql)>;
    // The rows of the list the changes may have moved, as ListStatement::changedRows gives them.
    using Changed = std::function<bool(const archive::ListChanges& changes, QSet<qint64>* ids, QStringList* statements)>;

    // The rows of `count` on `database`, kept or read through `run`. `stamp` is archive::changeStamp
    // read before anything of the rebuild (empty: nothing read now is kept); `serial` the connection's
    // (archive::connectionSerial), which a kept set must have been read on.
    Counted count(QSqlDatabase& database, const Count& count, const QString& stamp, qint64 serial, const Run& run,
                  const Changed& changed);

    // The rows of the list `changes` may have moved (`changed`, its statements run through `run`); false
    // when they cannot be told or are more than rowLimit.
    static bool touchedRows(const archive::ListChanges& changes, const Run& run, const Changed& changed,
                            QSet<qint64>* touched);

    // The counts kept: a few recent searches, the list's whole count and the rows a name sort's walk
    // does not reach.
    static constexpr int kept = 8;
    // More changes than these since a kept set, or more rows touched, and the rows are counted anew.
    static constexpr int changeLimit = 4000;
    static constexpr int rowLimit = 2000;

private:
    struct Entry
    {
        QString statement;
        QVariantList values;
        QString stamp;    // the state of the archive it holds for
        qint64 serial = 0;
        qint64 change = -1; // for a set: the last change of the log it holds for
        Counted counted;
    };
    Entry* find(const QString& statement, const QVariantList& values);
    void keep(Entry entry);
    // `entry`'s set brought up to the changes since its change; false when they cannot be followed.
    bool follow(QSqlDatabase& database, const Entry& entry, const Count& count, const Run& run, const Changed& changed,
                Entry* followed) const;

    QList<Entry> m_entries; // the most recent first
};
