#include "singleinstancemanager.h"

#include "instancelock.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <unistd.h>

namespace {

// Fixed rather than the temporary folder of the user: every user of the computer must find it.
const char lockFolder[] = "/tmp/.Orvanta";

} // namespace

InstanceLock SingleInstanceManager::systemLock()
{
    return InstanceLock(QString::fromLatin1(lockFolder), getCurrentUser(), QCoreApplication::applicationPid(),
                        &InstanceLock::lookupProcess);
}

bool SingleInstanceManager::checkIfAlreadyRunning()
{
    return checkIfAlreadyRunning(systemLock());
}

bool SingleInstanceManager::checkIfAlreadyRunning(const InstanceLock& lock)
{
    const LockHolder holder = lock.holder();
    if (holder.otherUser) {
        qDebug() << "Refused: the program runs for" << *holder.otherUser;
        QMessageBox::warning(nullptr, QCoreApplication::translate("SingleInstanceManager", "Already Running"),
                             alreadyRunningText(*holder.otherUser));
        return true;
    }
    // The lock stays with this user's instance that holds it: this one's quit leaves it in place.
    if (!holder.thisAccount)
        lock.write();
    return false;
}

QString SingleInstanceManager::alreadyRunningText(const QString& user)
{
    return QCoreApplication::translate("SingleInstanceManager", "The software is already used by ") + user
           + QCoreApplication::translate("SingleInstanceManager", " on this computer.") + u' '
           + QCoreApplication::translate("SingleInstanceManager",
                                         "Please ask the other user to close the software and try again.");
}

bool SingleInstanceManager::createLockFile()
{
    return systemLock().write();
}

bool SingleInstanceManager::isProcessRunning(qint64 pid)
{
    return InstanceLock::lookupProcess(pid).running;
}

QString SingleInstanceManager::getLockFilePath()
{
    return systemLock().filePath();
}

QString SingleInstanceManager::getCurrentUser()
{
    // The account the process runs under, which the environment need not tell (or may tell wrongly).
    return InstanceLock::accountName(::geteuid());
}

void SingleInstanceManager::cleanUp()
{
    cleanUp(systemLock());
}

void SingleInstanceManager::cleanUp(const InstanceLock& lock)
{
    lock.remove();
}
