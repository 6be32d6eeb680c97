#include "archive/storagejournal.h"

#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

#include <unistd.h>

namespace storage {

namespace {

const QString pendingFolder = QLatin1String(StorageJournal::pendingFolderName);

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

// Replaces `target` by `pending` in one step.
bool moveInPlace(const QString& pending, const QString& target)
{
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    qDebug().noquote() << QStringLiteral("StorageJournal: unable to move ") + pending + QStringLiteral(" to ") + target;
    return false;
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

void removeEmptyPendingFolder(const QString& pendingFile)
{
    QDir().rmdir(QFileInfo(pendingFile).absolutePath());
}

// Records the work in the unit; the row id, or -1 (logged).
qint64 addEntry(Action action, const QString& pending, const QString& target)
{
    QSqlQuery query(*db());
    if (!query.prepare(QStringLiteral("INSERT INTO %1 (action, pending, target) VALUES (:action, :pending, :target)")
                           .arg(QLatin1String(StorageJournal::tableName)))) {
        queryFailed(QStringLiteral("StorageJournal::addEntry"), query);
        return -1;
    }
    query.bindValue(QStringLiteral(":action"), actionName(action));
    query.bindValue(QStringLiteral(":pending"), pending.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : pending);
    query.bindValue(QStringLiteral(":target"), target);
    if (!query.exec()) {
        queryFailed(QStringLiteral("StorageJournal::addEntry"), query);
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

// Once its work is done. A row left by a failure here only repeats work that is already done.
void dropEntry(qint64 entry)
{
    QSqlQuery query(*db());
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(QLatin1String(StorageJournal::tableName)));
    query.bindValue(QStringLiteral(":id"), entry);
    if (!query.exec())
        queryFailed(QStringLiteral("StorageJournal::dropEntry"), query);
}

bool insideUnit(const char* operation)
{
    if (TransactionScope::active())
        return true;
    qDebug() << "StorageJournal::" << operation << ": called outside an archive unit";
    return false;
}

struct Entry
{
    qint64 id = -1;
    QString action;
    QString pending;
    QString target;
};

// Committed work that no run finished, in the order it was committed.
bool readEntries(QSqlDatabase& database, QList<Entry>& entries)
{
    QSqlQuery query(database);
    const QString table = QLatin1String(StorageJournal::tableName);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "action VARCHAR NOT NULL, pending VARCHAR, target VARCHAR NOT NULL)")
                        .arg(table))
        || !query.exec(QStringLiteral("SELECT id, action, pending, target FROM %1 ORDER BY id").arg(table))) {
        queryFailed(QStringLiteral("StorageJournal::recover"), query);
        return false;
    }
    while (query.next())
        entries << Entry{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString()};
    return true;
}

// Finishes the entries; the pending files of those that could not be finished stay in `kept`.
QList<qint64> finishEntries(const QList<Entry>& entries, QSet<QString>& kept)
{
    // Only the newest entry of a target holds what the archive committed last for it.
    QHash<QString, qint64> newest;
    for (const Entry& entry : entries)
        newest.insert(entry.target, entry.id);
    QList<qint64> done;
    for (const Entry& entry : entries) {
        const QString target = fromJournal(entry.target);
        const bool replaces = entry.action == actionName(Action::Replace);
        const QString pending = replaces ? fromJournal(entry.pending) : QString();
        if (target.isEmpty() || (replaces && pending.isEmpty())) {
            qDebug() << "StorageJournal::recover: entry" << entry.id << "names a path outside the storage folder";
            done << entry.id;
            continue;
        }
        const bool newestOfTarget = newest.value(entry.target) == entry.id;
        bool finished = true;
        if (!replaces) {
            if (newestOfTarget) {
                const Action action =
                    entry.action == actionName(Action::RemoveFolder) ? Action::RemoveFolder : Action::RemoveFile;
                finished = removePath(target, action);
                qDebug().noquote() << QStringLiteral("StorageJournal::recover: removed ") + entry.target;
            }
        } else if (QFileInfo::exists(pending)) {
            if (newestOfTarget) {
                finished = moveInPlace(pending, target);
                qDebug().noquote() << QStringLiteral("StorageJournal::recover: finished the save of ") + entry.target;
            } else {
                finished = QFile::remove(pending);
            }
            if (!finished)
                kept.insert(pending);
        }
        if (finished)
            done << entry.id;
    }
    return done;
}

bool dropEntries(QSqlDatabase& database, const QList<qint64>& done)
{
    bool ok = true;
    for (qint64 id : done) {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(QLatin1String(StorageJournal::tableName)));
        query.bindValue(QStringLiteral(":id"), id);
        if (!query.exec()) {
            queryFailed(QStringLiteral("StorageJournal::recover"), query);
            ok = false;
        }
    }
    return ok;
}

bool studyRowExists(QSqlDatabase& database, qint64 id)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT 1 FROM studies WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    // A failed look-up keeps the folder.
    return !query.exec() || query.next();
}

// What units that never committed left: their pending files, and study folders they made.
void clearCutUnits(QSqlDatabase& database, const QSet<QString>& kept)
{
    const QDir root(storageRoot());
    const QFileInfoList folders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        const QDir pending(folder.absoluteFilePath() + u'/' + pendingFolder);
        if (pending.exists()) {
            const QFileInfoList files = pending.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                              | QDir::System);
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
        if (QDir(folder.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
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
    const QString absoluteTarget = info.absoluteFilePath();
    const qint64 entry = addEntry(Action::Replace, storageRelative(pending), relativeTarget);
    if (entry < 0)
        return QString();
    TransactionScope::onRollback([pending] {
        QFile::remove(pending);
        removeEmptyPendingFolder(pending);
    });
    TransactionScope::afterCommit([pending, absoluteTarget, entry] {
        // On failure the entry stays: the next start moves the committed content in.
        if (!moveInPlace(pending, absoluteTarget))
            return;
        dropEntry(entry);
        removeEmptyPendingFolder(pending);
    });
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
    const Action action = folder ? Action::RemoveFolder : Action::RemoveFile;
    const qint64 entry = addEntry(action, QString(), relative);
    if (entry < 0)
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    TransactionScope::afterCommit([absolute, action, entry] {
        if (removePath(absolute, action))
            dropEntry(entry);
    });
    return true;
}

bool StorageJournal::syncAndClose(QFile& file)
{
    const bool synced = file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return synced && file.error() == QFileDevice::NoError;
}

bool StorageJournal::recover(QSqlDatabase& database)
{
    QList<Entry> entries;
    if (!readEntries(database, entries))
        return false;
    QSet<QString> kept;
    const QList<qint64> done = finishEntries(entries, kept);
    const bool dropped = dropEntries(database, done);
    clearCutUnits(database, kept);
    return dropped;
}

} // namespace storage
