#include "archive/storagejournal.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"
#include "archive/transactionscope.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

#include <unistd.h>

namespace storage {

namespace {

const QString pendingFolder = QLatin1String(StorageJournal::pendingFolderName);

QString table()
{
    return QLatin1String(StorageJournal::tableName);
}

QString storageRoot()
{
    return QDir::cleanPath(storageDir().absolutePath());
}

// `path` relative to the storage folder; empty when it is not inside it.
QString storageRelative(const QString& path)
{
    const QString root = storageRoot();
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!clean.startsWith(root + u'/') || clean.size() <= root.size() + 1)
        return QString();
    return clean.mid(root.size() + 1);
}

// A journal path back to an absolute one; empty when it would leave the storage folder.
QString fromJournal(const QString& relative)
{
    const QString path = QDir::cleanPath(storageRoot() + u'/' + relative);
    return storageRelative(path).isEmpty() ? QString() : path;
}

enum class Action { Replace, RemoveFile, RemoveFolder };

QString actionName(Action action)
{
    switch (action) {
    case Action::Replace:
        return QStringLiteral("replace");
    case Action::RemoveFile:
        return QStringLiteral("remove file");
    case Action::RemoveFolder:
        break;
    }
    return QStringLiteral("remove folder");
}

// Replaces `target` by `pending` in one step.
bool moveInPlace(const QString& pending, const QString& target)
{
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    qDebug().noquote() << QStringLiteral("StorageJournal: unable to move ") + pending + QStringLiteral(" to ") + target;
    return false;
}

bool removePath(const QString& path, Action action)
{
    const QFileInfo info(path);
    if (action == Action::RemoveFolder && info.isDir() && !info.isSymLink()) {
        if (QDir(path).removeRecursively())
            return true;
        qDebug().noquote() << QStringLiteral("Unable to remove the folder ") + path;
        return false;
    }
    QFile file(path);
    if ((info.exists() || info.isSymLink()) && !file.remove()) {
        qDebug().noquote() << QStringLiteral("Unable to remove ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Only while the archive's write lock is held: no unit can be staging into the folder then.
void removeEmptyPendingFolder(const QString& pendingFile)
{
    QDir().rmdir(QFileInfo(pendingFile).absolutePath());
}

// Records the work in the unit; the row id, or -1 (logged).
qint64 addEntry(Action action, const QString& pending, const QString& target)
{
    QSqlQuery query(*db());
    if (!archive::runStatement(
            query, QStringLiteral("StorageJournal::addEntry"),
            QStringLiteral("INSERT INTO %1 (action, pending, target) VALUES (:action, :pending, :target)").arg(table()),
            {{QStringLiteral(":action"), actionName(action)},
             {QStringLiteral(":pending"), pending.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : pending},
             {QStringLiteral(":target"), target}}))
        return -1;
    return query.lastInsertId().toLongLong();
}

struct Entry
{
    qint64 id = -1;
    QString action;
    QString pending;
};

// The committed work on one target, and what made it: the entries are in commit order, so the
// newest holds what the archive committed last for the target; older ones are spent.
// Runs under the archive's write lock, so that two units' work on one target never interleaves.
// The pending files that stay because their work failed go into `kept`.
bool applyTarget(QSqlDatabase& database, const QString& relativeTarget, QSet<QString>* kept)
{
    const QString where = QStringLiteral("StorageJournal::applyTarget");
    QSqlQuery query(database);
    if (!archive::runStatement(
            query, where,
            QStringLiteral("SELECT id, action, pending FROM %1 WHERE target = :target ORDER BY id").arg(table()),
            {{QStringLiteral(":target"), relativeTarget}}))
        return false;
    QList<Entry> entries;
    while (query.next())
        entries << Entry{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()};
    query.finish();
    // Another unit's work did it already, with this unit's entries.
    if (entries.isEmpty())
        return true;

    const QString target = fromJournal(relativeTarget);
    const Entry& newest = entries.last();
    bool done = true;
    if (target.isEmpty()) {
        qDebug().noquote() << QStringLiteral("StorageJournal: a journal entry names a path outside the storage "
                                             "folder: ") + relativeTarget;
    } else if (newest.action == actionName(Action::Replace)) {
        const QString pending = fromJournal(newest.pending);
        // A pending file already gone was moved in by an earlier run.
        if (!pending.isEmpty() && QFileInfo::exists(pending)) {
            done = moveInPlace(pending, target);
            if (!done && kept)
                kept->insert(pending);
        }
    } else {
        const Action action = newest.action == actionName(Action::RemoveFolder) ? Action::RemoveFolder
                                                                                 : Action::RemoveFile;
        done = removePath(target, action);
    }
    if (!done)
        return false;
    for (const Entry& entry : std::as_const(entries)) {
        const QString pending = entry.pending.isEmpty() ? QString() : fromJournal(entry.pending);
        if (!pending.isEmpty()) {
            QFile::remove(pending);
            removeEmptyPendingFolder(pending);
        }
    }
    QSqlQuery drop(database);
    return archive::runStatement(drop, where,
                                 QStringLiteral("DELETE FROM %1 WHERE target = :target AND id <= :id").arg(table()),
                                 {{QStringLiteral(":target"), relativeTarget}, {QStringLiteral(":id"), newest.id}});
}

// After a commit, on the committing thread. Left for the next start when the lock cannot be had.
void finishTarget(const QString& relativeTarget)
{
    if (!transaction()) {
        qDebug().noquote() << QStringLiteral("StorageJournal: the work on ") + relativeTarget
                                  + QStringLiteral(" is left for the next start");
        return;
    }
    if (applyTarget(*db(), relativeTarget, nullptr))
        commit();
    else
        rollback();
}

bool insideUnit(const char* operation)
{
    if (TransactionScope::active())
        return true;
    qDebug() << "StorageJournal::" << operation << ": called outside an archive unit";
    return false;
}

// The targets of committed work that no run finished, by their first entry.
bool readTargets(QSqlDatabase& database, QStringList& targets)
{
    const QString where = QStringLiteral("StorageJournal::recover");
    QSqlQuery query(database);
    if (!archive::runStatement(query, where, StorageJournal::tableStatement())
        || !archive::runStatement(
            query, where, QStringLiteral("SELECT target FROM %1 GROUP BY target ORDER BY MIN(id)").arg(table())))
        return false;
    while (query.next())
        targets << query.value(0).toString();
    return true;
}

bool studyRowExists(QSqlDatabase& database, qint64 id)
{
    QSqlQuery query(database);
    // A failed look-up keeps the folder.
    return !archive::runStatement(query, QStringLiteral("StorageJournal::recover"),
                                  QStringLiteral("SELECT 1 FROM studies WHERE id = :id"), {{QStringLiteral(":id"), id}})
        || query.next();
}

// What units that never committed left: their pending files, and study folders they made.
void clearCutUnits(QSqlDatabase& database, const QSet<QString>& kept)
{
    const QDir root(storageRoot());
    const QFileInfoList folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& folder : folders) {
        const QDir pending(folder.absoluteFilePath() + u'/' + pendingFolder);
        if (pending.exists()) {
            const QFileInfoList files = pending.entryInfoList(all);
            for (const QFileInfo& file : files) {
                if (!kept.contains(file.absoluteFilePath()))
                    removePath(file.absoluteFilePath(), file.isDir() ? Action::RemoveFolder : Action::RemoveFile);
            }
            QDir().rmdir(pending.absolutePath());
        }
        bool isNumber = false;
        const qint64 studyId = folder.fileName().toLongLong(&isNumber);
        if (!isNumber || folder.fileName() != QString::number(studyId) || studyRowExists(database, studyId))
            continue;
        // A folder that still holds something keeps it: it is no save's leftover (a study lost with an
        // archive restored from a backup, for one).
        if (QDir(folder.absoluteFilePath()).isEmpty(all)) {
            if (QDir().rmdir(folder.absoluteFilePath()))
                qDebug().noquote() << QStringLiteral("StorageJournal::recover: removed the folder of study ")
                                          + folder.fileName() + QStringLiteral(", which has no row");
        } else {
            qDebug().noquote() << QStringLiteral("StorageJournal::recover: the storage folder ") + folder.fileName()
                                      + QStringLiteral(" has no study row; it is kept");
        }
    }
}

} // namespace

QString StorageJournal::stage(const QString& target)
{
    if (!insideUnit("stage"))
        return QString();
    const QString relativeTarget = storageRelative(target);
    if (relativeTarget.isEmpty()) {
        qDebug().noquote() << QStringLiteral("StorageJournal::stage: not in the storage folder: ") + target;
        return QString();
    }
    const QFileInfo info(target);
    QDir folder = info.absoluteDir();
    if (!folder.mkpath(pendingFolder)) {
        qDebug().noquote() << QStringLiteral("StorageJournal::stage: unable to make ") + folder.filePath(pendingFolder);
        return QString();
    }
    const QString pending = folder.filePath(pendingFolder + u'/' + info.fileName() + u'.'
                                            + QUuid::createUuid().toString(QUuid::Id128));
    if (addEntry(Action::Replace, storageRelative(pending), relativeTarget) < 0)
        return QString();
    TransactionScope::onRollback([pending] {
        QFile::remove(pending);
        removeEmptyPendingFolder(pending);
    });
    TransactionScope::afterCommit([relativeTarget] { finishTarget(relativeTarget); });
    return pending;
}

bool StorageJournal::removeAfterCommit(const QString& path)
{
    return removeAfterCommit(path, false);
}

bool StorageJournal::removeFolderAfterCommit(const QString& path)
{
    return removeAfterCommit(path, true);
}

bool StorageJournal::removeAfterCommit(const QString& path, bool folder)
{
    if (!insideUnit("removeAfterCommit"))
        return false;
    const QString relative = storageRelative(path);
    if (relative.isEmpty()) {
        qDebug().noquote() << QStringLiteral("StorageJournal::removeAfterCommit: not in the storage folder: ") + path;
        return false;
    }
    if (addEntry(folder ? Action::RemoveFolder : Action::RemoveFile, QString(), relative) < 0)
        return false;
    TransactionScope::afterCommit([relative] { finishTarget(relative); });
    return true;
}

bool StorageJournal::syncAndClose(QFile& file)
{
    const bool synced = file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return synced && file.error() == QFileDevice::NoError;
}

QString StorageJournal::tableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "action VARCHAR NOT NULL, pending VARCHAR, target VARCHAR NOT NULL)")
        .arg(table());
}

bool StorageJournal::recover(QSqlDatabase& database)
{
    QStringList targets;
    if (!readTargets(database, targets))
        return false;
    QSet<QString> kept;
    bool finished = true;
    for (const QString& target : std::as_const(targets))
        finished = applyTarget(database, target, &kept) && finished;
    clearCutUnits(database, kept);
    return finished;
}

} // namespace storage
