#include "instancelock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int psTimeoutMs = 30000;
// A lock holds two short members; anything longer is not ours.
constexpr qint64 maxLockSize = 4096;
// Far above any account entry; the lookup gives up there.
constexpr size_t maxEntrySize = size_t(1) << 20;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

constexpr int notRegular = -2;

// Opened without following a symbolic link and without blocking on a pipe; kept only when it is a
// regular file with no other name (else notRegular): in a folder others can write to, a hard link
// could point the write at somebody's own file.
int openRegular(const QString& path, int flags, mode_t mode = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return notRegular;
    }
    return fd;
}

// The JSON object of the lock read through `fd`, which it closes; empty when it does not read.
QJsonObject readLock(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QJsonObject();
    }
    const QByteArray text = file.read(maxLockSize);
    file.close();
    return QJsonDocument::fromJson(text).object();
}

} // namespace

InstanceLock::InstanceLock(const QString& folder, const QString& user, qint64 pid, Lookup lookup)
    : m_folder(folder), m_user(user), m_pid(pid), m_lookup(std::move(lookup))
{
}

ProcessInfo InstanceLock::lookupProcess(qint64 pid)
{
    ProcessInfo info;
    // A negative id would reach ps as an option.
    if (pid <= 0)
        return info;
    QProcess ps;
    ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("pid=,uid=,comm="), QStringLiteral("-p"),
                                    QString::number(pid)});
    if (!ps.waitForFinished(psTimeoutMs)) {
        qDebug() << "ps did not answer for process" << pid << ps.errorString();
        ps.kill();
        ps.waitForFinished();
        return info;
    }
    const QStringList fields = QString::fromUtf8(ps.readAllStandardOutput()).simplified().split(u' ');
    if (fields.size() < 3 || fields.at(0) != QString::number(pid))
        return info;
    bool uidOk = false;
    info.uid = fields.at(1).toLongLong(&uidOk);
    if (!uidOk)
        return ProcessInfo();
    info.running = true;
    info.command = fields.mid(2).join(u' ');
    return info;
}

QString InstanceLock::filePath() const
{
    if (!QDir().mkpath(m_folder))
        qDebug() << "Lock folder cannot be created:" << m_folder;
    const QFileInfo folder(m_folder);
    if (folder.isSymLink() || (folder.exists() && !folder.isDir())) {
        qWarning() << "Lock folder is not a plain folder, no lock is used:" << m_folder;
        return QString();
    }
    return m_folder + QLatin1String("/orvanta_app.lock");
}

LockHolder InstanceLock::holder() const
{
    const QString path = filePath();
    if (path.isEmpty())
        return LockHolder();
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) {
        // No lock at all is the usual case; anything else is said, then the start goes on, so that
        // a lock nobody can read never keeps the only user out.
        if (fd == notRegular)
            qWarning() << "Lock file is not a plain file (a folder, a pipe or a hard link), the start goes on:" << path;
        else if (errno == ELOOP)
            qWarning() << "Lock file is a symbolic link and is not followed, the start goes on:" << path;
        else if (errno != ENOENT)
            qWarning() << "Lock file cannot be read, the start goes on:" << path << errnoText();
        return LockHolder();
    }
    const QJsonObject lock = readLock(fd);
    const QString user = lock.value(QLatin1String("user")).toString();
    const qint64 pid = lock.value(QLatin1String("pid")).toInteger();

    // A lock naming this very process is a stale one of an earlier process that had the same id.
    if (pid == m_pid)
        return LockHolder();
    const ProcessInfo holder = m_lookup(pid);
    if (!holder.running)
        return LockHolder();
    const ProcessInfo self = m_lookup(m_pid);
    if (holder.uid == self.uid) {
        if (user != m_user)
            qDebug() << "Lock names" << user << "but its process runs under this account";
        // Another instance of this user keeps the lock, and with it the other users out until it quits.
        if (holder.command == self.command) {
            qDebug() << "Lock is held by this account's instance" << pid << "and stays with it";
            return LockHolder{std::nullopt, true};
        }
        qDebug() << "Lock names process" << pid << "of this account which is not this program; it is taken over";
        return LockHolder();
    }
    // A lock pointing at some other program's process would keep everybody out for as long as that
    // process lives.
    if (holder.command != self.command) {
        qWarning() << "Lock names process" << pid << "which is not this program; the lock is ignored";
        return LockHolder();
    }
    if (user == m_user)
        qWarning() << "Lock names this user, but its instance runs under another account; the start is refused";
    // The refusal always names somebody: a lock without a name (forged, or of an older program) is
    // named by the account its process runs under.
    return LockHolder{user.isEmpty() ? accountName(holder.uid) : user, false};
}

std::optional<QString> InstanceLock::otherUser() const
{
    return holder().otherUser;
}

bool InstanceLock::write() const
{
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    bool created = true;
    int fd = openRegular(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = openRegular(path, O_WRONLY);
    }
    if (fd < 0) {
        qDebug() << "Lock file cannot be written, the start goes on without a lock:" << path
                 << (fd == notRegular ? QStringLiteral("not a plain file") : errnoText());
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QJsonObject lock{{QLatin1String("user"), m_user}, {QLatin1String("pid"), m_pid}};
    const QByteArray text = QJsonDocument(lock).toJson(QJsonDocument::Indented);
    bool ok = ::ftruncate(fd, 0) == 0 && file.write(text) == text.size() && file.flush();
    // Through the handle, whatever the file-creation mask: the name may have changed meanwhile.
    if (ok && created)
        ok = ::fchmod(fd, 0666) == 0;
    if (!ok)
        qDebug() << "Lock file could not be written whole:" << path << errnoText();
    file.close();
    return ok;
}

void InstanceLock::remove() const
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0)
        return;
    const qint64 pid = readLock(fd).value(QLatin1String("pid")).toInteger();
    if (pid != m_pid) {
        qDebug() << "Lock is held by process" << pid << "and stays";
        return;
    }
    QFile::remove(path);
    QDir().rmdir(m_folder);
}

QString InstanceLock::accountName(qint64 uid)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : size_t(16384));
    struct passwd entry = {};
    struct passwd* found = nullptr;
    int result = 0;
    while ((result = ::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < maxEntrySize)
        buffer.resize(buffer.size() * 2);
    if (result == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}
