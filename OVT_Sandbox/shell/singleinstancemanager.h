#pragma once

#include <QString>
#include <QtGlobal>

class InstanceLock;

// Keeps a second operating-system user from starting the program while another user's instance runs
// on this computer. The same user is never blocked: a second start goes on and leaves the lock with
// the instance that holds it.
class SingleInstanceManager
{
public:
    SingleInstanceManager() = delete;

    // True when another user's instance runs, after the warning was shown and closed; otherwise
    // false, after this instance's lock file was written unless another instance of this user holds it.
    static bool checkIfAlreadyRunning();
    static bool checkIfAlreadyRunning(const InstanceLock& lock);
    static bool createLockFile();
    static bool isProcessRunning(qint64 pid);
    // "/tmp/.Orvanta/orvanta_app.lock"; creates the folder when missing.
    static QString getLockFilePath();
    // The name of the account the process runs under (its effective user id), else that id as text.
    static QString getCurrentUser();
    // Removes the lock file and, when empty, its folder, when the lock is this process's.
    static void cleanUp();
    static void cleanUp(const InstanceLock& lock);

    // The lock in "/tmp/.Orvanta" for this process and user, as the program uses it.
    static InstanceLock systemLock();

    // The text of the warning that refuses a start.
    static QString alreadyRunningText(const QString& user);
};
