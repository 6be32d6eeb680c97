#include "shell/instancelock.h"
#include "shell/programrun.h"
#include "shell/singleinstancemanager.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

// Start-up lets pending events through on its way (the splash screen does), so a timer may fire before
// the event loop runs; it waits for the loop.
void whenLoopRuns(bool stay)
{
    QTimer::singleShot(0, qApp, [stay] {
        if (QThread::currentThread()->loopLevel() == 0) {
            whenLoopRuns(stay);
            return;
        }
        std::fputs("launcher: event loop running\n", stderr);
        std::fflush(stderr);
        if (!stay)
            QCoreApplication::quit();
    });
}

} // namespace

// The program for the tests: the same start-up, event loop and quit, with the lock in the temporary
// folder of its environment rather than the computer's shared one. Once the event loop runs it says so
// on the standard error stream and quits through the application's quit signal, or, given "--stay",
// keeps running until it is ended.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's data folder is named after its file; this one has another file name.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    const InstanceLock lock(QDir::tempPath() + QLatin1String("/.Orvanta"), SingleInstanceManager::getCurrentUser(),
                            QCoreApplication::applicationPid(), &InstanceLock::lookupProcess);
    const bool stay = QCoreApplication::arguments().contains(QStringLiteral("--stay"));
    whenLoopRuns(stay);
    return runOrvanta(app, lock);
}
