#include "services/savefile.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ovt {

namespace {

// Forces what was written to `path` (a file, or a folder's entries) onto the disk.
bool syncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

bool syncTree(const QString& root, QString& failed)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry = it.fileInfo();
        if (entry.isSymLink() || (!entry.isFile() && !entry.isDir()))
            continue;
        if (!syncPath(path, entry.isDir())) {
            failed = path;
            return false;
        }
    }
    if (!syncPath(root, true)) {
        failed = root;
        return false;
    }
    return true;
}

// Exchanges the two names in one step; false where the system or the file system cannot.
bool exchangeNames(const QString& first, const QString& second)
{
#ifdef RENAME_EXCHANGE
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD,
                       QFile::encodeName(second).constData(), RENAME_EXCHANGE) == 0;
#else
    Q_UNUSED(first);
    Q_UNUSED(second);
    return false;
#endif
}

bool renamePath(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool commitSaveFile(QSaveFile& file)
{
    // An uncommitted save file is removed with its object, so a failure leaves nothing beside.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return false;
    return file.commit();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && commitSaveFile(file);
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool commitFolder(const QString& built, const QString& target, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    QString unsynced;
    if (!syncTree(built, unsynced))
        return fail(QStringLiteral("cannot sync ") + unsynced);
    const QString parent = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(target)) {
        if (!renamePath(built, target))
            return fail(QStringLiteral("cannot rename ") + built);
    } else if (exchangeNames(built, target)) {
        // `built` names the earlier folder now.
        QDir(built).removeRecursively();
    } else {
        // Two steps: a cut between them leaves the earlier folder aside, whole, and the new one built.
        const QString aside = built + QStringLiteral(".replaced");
        QDir(aside).removeRecursively();
        if (!renamePath(target, aside))
            return fail(QStringLiteral("cannot move aside ") + target);
        if (!renamePath(built, target)) {
            const QString reason = QStringLiteral("cannot rename ") + built;
            renamePath(aside, target);
            return fail(reason);
        }
        QDir(aside).removeRecursively();
    }
    if (!syncPath(parent, true))
        return fail(QStringLiteral("cannot sync ") + parent);
    return true;
}

} // namespace ovt
