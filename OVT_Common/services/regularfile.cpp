#include "services/regularfile.h"

#include <QDebug>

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

} // namespace ovt
