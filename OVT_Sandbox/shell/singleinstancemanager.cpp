#include "singleinstancemanager.h"

#include "instancelock.h"

#include <QCoreApplication>
#include <QMessageBox>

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
    const std::optional<QString> user = lock.otherUser();
    if (user) {
        qDebug() << "Refused: the program runs for" << *user;
        QMessageBox::warning(nullptr, QCoreApplication::translate("SingleInstanceManager", "Already Running"),
                             alreadyRunningText(*user));
        return true;
    }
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
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

void SingleInstanceManager::cleanUp()
{
    cleanUp(systemLock());
}

void SingleInstanceManager::cleanUp(const InstanceLock& lock)
{
    lock.remove();
}
