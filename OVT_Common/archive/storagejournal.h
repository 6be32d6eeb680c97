#pragma once

#include "ovt_common_global.h"

#include <QString>

class QFile;
class QSqlDatabase;

namespace storage {

// Files of the storage folder that change with a unit of archive changes (TransactionScope), so that
// the commit decides for the rows and the files at once, also when the program is killed half-way.
//
// While the unit runs, the next content of a file is written under a pending name in the ".pending"
// folder beside it, and the unit records in the archive's journal what is to happen to the files once
// it commits (a pending file taking its place, a file or folder going). After the commit the work is
// done and its journal rows dropped. A run that ends between the commit and that work leaves the
// journal rows committed: the next start finishes the work (recover), and clears what units that
// never committed left behind: pending files, and empty study folders without a row.
class OVT_COMMON_EXPORT StorageJournal
{
public:
    // Inside a unit: a new path to write the next content of `target` (a file in a folder of the
    // storage folder) to; that file replaces `target` once the unit commits. Empty (logged) outside a
    // unit, for a target outside the storage folder or when the journal refuses it. A unit that fails
    // removes the pending file.
    static QString stage(const QString& target);
    // Inside a unit: the file `path` (inside the storage folder) is removed once the unit commits.
    // False (logged) outside a unit, for a path outside the storage folder or when the journal
    // refuses it.
    static bool removeAfterCommit(const QString& path);
    // The same for a folder and everything in it.
    static bool removeFolderAfterCommit(const QString& path);
    // Flushes a pending file to the disk and closes it; false when any of it fails.
    static bool syncAndClose(QFile& file);

    // At start-up, on the open archive before anything else uses it: makes the journal table when
    // missing, finishes the work of committed units and clears what cut units left. False (logged)
    // when the journal cannot be read; the archive is usable all the same.
    static bool recover(QSqlDatabase& database);
    // The statement that makes the journal table when missing.
    static QString tableStatement();

    // The journal table of the archive.
    static constexpr const char* tableName = "storage_journal";
    // The folder of the pending files in each study folder.
    static constexpr const char* pendingFolderName = ".pending";

private:
    static bool removeAfterCommit(const QString& path, bool folder);
};

} // namespace storage
