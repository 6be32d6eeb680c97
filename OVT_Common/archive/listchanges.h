#pragma once

#include "ovt_common_global.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace archive {

// The rows of the archive written after one change of the list log, as the archive lists read them.
struct ListChanges
{
    // False when the log cannot tell every change since then: it is missing, was trimmed past it, holds
    // more changes than were asked for, or names a change of a table it does not follow row by row.
    bool complete = false;
    qint64 last = 0;                // the last change read
    QSet<qint64> documents;         // documents written, and those whose tags were
    QSet<qint64> documentStudies;   // the studies those documents are in, and were in before
    QSet<qint64> studies;           // studies written, and those whose protocols were
    QSet<qint64> patients;          // patients written
};

// The log of the writes that may move rows into or out of an archive list: triggers of the archive
// write one row for each written row of the tables the lists read, in the same transaction as the
// write, so that any connection's commit (also of an older build, the triggers being part of the
// archive) brings its log rows with it and a rollback takes them back. Changes are numbered in the
// order of their commits; a list that keeps the rows it counted reads the changes after the last one
// it saw and tests only the rows they touched again.
//
// Documents, studies, patients and the tag and protocol links are logged by row; the operators,
// institutes, plug-ins, tags and protocols, written rarely, only as "something changed" (the lists
// count again).
class OVT_COMMON_EXPORT ListChangeLog
{
public:
    // At start-up, on the open archive: makes the log table and its triggers where missing (a trigger
    // of another text is made anew) in one transaction, and drops every logged change but the last;
    // `made` tells whether anything had to be made. False (logged) when they could not be made: the
    // lists then count again after every change.
    static bool prepare(QSqlDatabase& database, bool* made = nullptr);
    // The number of the last change the connection sees; -1 when the log cannot be read.
    static qint64 last(QSqlDatabase& database);
    // The changes after change `after`, when there are at most `limit` of them.
    static ListChanges since(QSqlDatabase& database, qint64 after, int limit);

    static constexpr const char* tableName = "list_changes";
    // The names of the triggers that write the log.
    static QStringList triggerNames();
};

} // namespace archive
