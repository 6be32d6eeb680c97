#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// What the process table says of one process id.
struct ProcessInfo
{
    bool running = false;
    qint64 uid = -1;
    QString command;
};

// What a start finds in the lock file.
struct LockHolder
{
    // Set when another user's instance runs: the user the refusal names.
    std::optional<QString> otherUser;
    // Another instance of this program under this account holds the lock; it stays with that instance,
    // which alone removes it at its quit.
    bool thisAccount = false;
};

// The lock file that keeps a second operating-system user from running the program beside the first.
// Who holds the lock is decided by the account and the program of the process the file names, not by
// the user name written in it: anyone can rewrite the file, and a name is only a hint.
class InstanceLock
{
public:
    using Lookup = std::function<ProcessInfo(qint64 pid)>;

    // `user` and `pid` describe this instance; `lookup` asks the process table.
    InstanceLock(const QString& folder, const QString& user, qint64 pid, Lookup lookup);

    // The system tool ps, asked for one process; not running when the tool cannot tell within 30 s.
    static ProcessInfo lookupProcess(qint64 pid);

    // The folder followed by "/orvanta_app.lock"; creates the folder when missing. Empty when the
    // folder is a symbolic link or not a folder (logged).
    QString filePath() const;

    // Who holds the lock: another user when its process runs this program under another account (the
    // name in the file, else that account's name), this account when its process runs this program
    // under this account; nobody otherwise.
    LockHolder holder() const;
    // holder().otherUser: nothing when this instance may start.
    std::optional<QString> otherUser() const;

    // Writes {"pid", "user"} of this instance. A file it creates gets rw-rw-rw-, so that another
    // user's instance can read and rewrite it; an existing file keeps its mode. Symbolic links and
    // anything but a regular file are refused.
    bool write() const;

    // Removes the lock file and, when empty, the folder, if the file names this instance's process:
    // a lock that another instance took stays with it.
    void remove() const;

    // The name of the account `uid`, else the number as text (an account without a name).
    static QString accountName(qint64 uid);

private:
    QString m_folder;
    QString m_user;
    qint64 m_pid;
    Lookup m_lookup;
};
