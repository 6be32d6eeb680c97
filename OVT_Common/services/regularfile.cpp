#include "services/regularfile.h"

#include <QDebug>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ovt {

bool openRegularFile(QFile& file, QIODevice::OpenMode mode)
{
    if (mode & QIODevice::WriteOnly) {
        qWarning().noquote() << "openRegularFile: reading only:" << file.fileName();
        return false;
    }
    // Checked on a descriptor opened without waiting, so that a pipe cannot hold the program; then
    // opened by name (the file keeps its name) and confirmed to be the file that was checked.
    const QByteArray path = QFile::encodeName(file.fileName());
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Missing or not readable: the file's own open fails too and leaves its error for the caller.
        if (file.open(mode | QIODevice::ReadOnly))
            file.close();
        return false;
    }
    struct stat checked = {};
    if (::fstat(fd, &checked) != 0 || !S_ISREG(checked.st_mode)) {
        ::close(fd);
        qWarning().noquote() << "Not a regular file, left unread:" << file.fileName();
        return false;
    }
    const bool opened = file.open(mode | QIODevice::ReadOnly);
    ::close(fd);
    if (!opened)
        return false;
    struct stat reopened = {};
    if (::fstat(file.handle(), &reopened) != 0 || reopened.st_dev != checked.st_dev ||
        reopened.st_ino != checked.st_ino) {
        file.close();
        qWarning().noquote() << "Changed while it was opened, left unread:" << file.fileName();
        return false;
    }
    return true;
}

bool withinSizeLimit(const QString& path, qint64 size, qint64 sizeLimit)
{
    if (size <= sizeLimit)
        return true;
    qWarning().noquote() << QStringLiteral("Too large, left unread: %1 (%2 bytes, the limit is %3 bytes)")
                                .arg(path)
                                .arg(size)
                                .arg(sizeLimit);
    return false;
}

bool openRegularFile(QFile& file, qint64 sizeLimit, QIODevice::OpenMode mode)
{
    if (!openRegularFile(file, mode))
        return false;
    // The size of the file that was opened, not of whatever the name holds now.
    if (withinSizeLimit(file.fileName(), file.size(), sizeLimit))
        return true;
    file.close();
    return false;
}

bool readWholeFile(QFile& file, qint64 sizeLimit, QByteArray& content, QIODevice::OpenMode mode)
{
    content.clear();
    if (!openRegularFile(file, sizeLimit, mode))
        return false;
    // What the file held when it was opened; a file that grew since is read no further.
    content = file.read(file.size());
    const bool grew = !file.read(1).isEmpty();
    file.close();
    if (!grew)
        return true;
    content.clear();
    if (withinSizeLimit(file.fileName(), QFileInfo(file.fileName()).size(), sizeLimit))
        qWarning().noquote() << "Changed while it was read, left unread:" << file.fileName();
    return false;
}

} // namespace ovt
